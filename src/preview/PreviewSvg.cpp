#include "preview/PreviewSvg.h"

namespace kwc2hx {

// A placeholder until the drawing lands: a valid, empty picture.
std::string RenderPreviewSvg(const DesignDocument&, int sizePx) {
  const std::string size = std::to_string(sizePx);
  return "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + size + "\" height=\"" + size + "\"/>\n";
}

}  // namespace kwc2hx
