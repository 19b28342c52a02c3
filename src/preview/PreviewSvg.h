#pragma once

#include <string>

#include "exchange/DesignDocument.h"

namespace kwc2hx {

// A picture of the design as the converter writes it: three orthographic views of the parts that
// go into the project, as one self-contained SVG document about `sizePx` pixels wide.
std::string RenderPreviewSvg(const DesignDocument& document, int sizePx = 1200);

}  // namespace kwc2hx
