#pragma once

#include <string>

#include "design/DesignDocument.h"

namespace kwc2hx {

// The widths a picture can have; others are brought into this range.
inline constexpr int kMinPreviewSize = 300;
inline constexpr int kMaxPreviewSize = 10000;

// A picture of the design as the converter writes it: three orthographic views of the parts that
// go into the project, as one self-contained SVG document about `sizePx` pixels wide.
std::string RenderPreviewSvg(const DesignDocument& document, int sizePx = 1200);

}  // namespace kwc2hx
