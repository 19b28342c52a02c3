#include "export/GluTessellator.h"

namespace kwc2hx {

// glu32.dll comes with every Windows: linked, it is there whenever the program runs.
const GluTessellator& GluTessellatorFunctions() {
  static const GluTessellator glu{
      &gluNewTess,          &gluDeleteTess,       &gluTessProperty, &gluTessCallback,   &gluTessNormal,
      &gluTessBeginPolygon, &gluTessBeginContour, &gluTessVertex,   &gluTessEndContour, &gluTessEndPolygon};
  return glu;
}

}  // namespace kwc2hx
