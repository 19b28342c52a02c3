#pragma once

#include <string>

#include "design/DesignDocument.h"
#include "files/FileSink.h"
#include "writer/ProjectPlan.h"

namespace kwc2hx {

// The widths a picture can have; others are brought into this range.
inline constexpr int kMinPreviewSize = 300;
inline constexpr int kMaxPreviewSize = 10000;

// A picture of the project as `plan` holds it: three orthographic views of its parts as a drawing of an
// aircraft shows them (front, top, side), a legend of the parts' colours and `title` (UTF-8) above, as
// one self-contained SVG document about `sizePx` pixels wide.
std::string RenderPreviewSvg(const ProjectPlan& plan, int sizePx = 1200, const std::string& title = "");
// The picture of the project that `document` gives.
std::string RenderPreviewSvg(const DesignDocument& document, int sizePx = 1200,
                             const std::string& title = "");

// Writes the picture to `path` through `files`; a file that cannot be written throws WriteError.
void WritePreviewSvg(const ProjectPlan& plan, int sizePx, const std::string& path, FileSink& files,
                     const std::string& title = "");

}  // namespace kwc2hx
