#pragma once

#include <GL/glu.h>

namespace kwc2hx {

// The GLU tessellator's functions that the triangulator calls. On Linux the library is loaded only when
// the first polygon is to be cut, so that the program starts and converts on a system without it; on
// Windows glu32.dll is part of the system and linked as usual.
struct GluTessellator {
  decltype(&gluNewTess) newTess;
  decltype(&gluDeleteTess) deleteTess;
  decltype(&gluTessProperty) tessProperty;
  decltype(&gluTessCallback) tessCallback;
  decltype(&gluTessNormal) tessNormal;
  decltype(&gluTessBeginPolygon) tessBeginPolygon;
  decltype(&gluTessBeginContour) tessBeginContour;
  decltype(&gluTessVertex) tessVertex;
  decltype(&gluTessEndContour) tessEndContour;
  decltype(&gluTessEndPolygon) tessEndPolygon;
};

// The tessellator, loaded at the first call and kept for the life of the process. Throws
// MissingLibraryError, naming the library and the system's reason, when it cannot be loaded; a later
// call tries again.
const GluTessellator& GluTessellatorFunctions();

}  // namespace kwc2hx
