#include "export/MillimetreFrame.h"

#include <cmath>
#include <stdexcept>

namespace kwc2hx {

MeshFrame MillimetreFrame(double scale) {
  const double millimetres = scale * 1000.0;
  if (std::isfinite(scale) && !std::isfinite(millimetres))
    throw std::invalid_argument("the scale is too large to be written in millimetres");
  return MeshFrame{&ZUpAxes, millimetres};
}

}  // namespace kwc2hx
