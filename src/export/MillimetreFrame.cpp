#include "export/MillimetreFrame.h"

#include <cmath>
#include <stdexcept>

namespace kwc2hx {

MeshFrame MillimetreFrame(double scale) {
  const double millimetres = scale * 1000.0;
  if (std::isfinite(scale) && !std::isfinite(millimetres))
    throw std::invalid_argument("the scale is too large to be written in millimetres");
  // 3MF readers refuse a coordinate beyond a billion millimetres (a thousand kilometres); STL keeps the
  // same, so that both hold the same triangles.
  return MeshFrame{&ZUpAxes, millimetres, 1e9};
}

}  // namespace kwc2hx
