#pragma once

#include "design/DesignDocument.h"
#include "design/SceneSettings.h"

namespace kwc2hx::test {

// The bundled sample, examples/sample-aircraft.kwc: a small high-wing trainer of nine parts
// (fuselage, two wing halves, two stabiliser halves, fin, three wheels) and a few hundred polygons.
//
// Coordinates are metres in the design's frame: x along the span (positive towards the right wing,
// "Wing R.1"), y along the fuselage (positive towards the nose), z up with the ground at z = 0. The
// converter writes them as (x, z, y). Points are in the design's frame, not relative to their part;
// a part's position is its pivot (a wing's root, a wheel's axle).
//
// The geometry uses only +, -, *, / and sqrt, which IEEE arithmetic rounds the same everywhere, so
// the file is the same byte for byte on every machine.
DesignDocument SampleAircraft();
SceneSettings SampleAircraftScene();

}  // namespace kwc2hx::test
