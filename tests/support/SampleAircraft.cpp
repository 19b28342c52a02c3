/*
 * Computes a small aircraft point by point, and a scene to go with it. Each part function fills a
 * PartBuilder with rings of points, notes the index at which each ring starts and hands these
 * starts to Loft, which adds the side faces and both end caps through AddFace. AddFace looks
 * points up by index, so the points must be in before the faces that use them, and Take comes last
 * because it moves the part out. SampleAircraft puts the fuselage first and links the other parts
 * to it by id and by name.
 */
#include "support/SampleAircraft.h"
#include "support/DesignBuilder.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace kwc2hx::test {
namespace {

struct Vec {
  double x, y, z;
};

// Cosine and sine of the sixteen directions k * 22.5 degrees, from the values of the first octant.
constexpr double kC1 = 0.92387953251128674;  // cos 22.5
constexpr double kC2 = 0.70710678118654757;  // cos 45
constexpr double kC3 = 0.38268343236508978;  // cos 67.5
// The values are literals because std::cos may differ in the last bit from one library to the
// next, and the sample has to come out identical everywhere.
constexpr std::array<double, 16> kCos = {1.0,  kC1,  kC2,  kC3,  0.0, -kC3, -kC2, -kC1,
                                         -1.0, -kC1, -kC2, -kC3, 0.0, kC3,  kC2,  kC1};
// The cosine table a quarter turn back, kSin[k] = kCos[(k + 12) % 16]: kSin[1] is kCos[13],
// 0.3827.
constexpr std::array<double, 16> kSin = {0.0, kC3,  kC2,  kC1,  1.0,  kC1,  kC2,  kC3,
                                         0.0, -kC3, -kC2, -kC1, -1.0, -kC1, -kC2, -kC3};

// Builds one part: points are added ring by ring, faces name them by index.
class PartBuilder {
 public:
  // The pivot goes into the placement and nowhere else. AddPoint does not subtract it.
  PartBuilder(std::uint32_t id, const char* name, std::uint32_t color, Vec pivot) {
    part_.partId = id;
    part_.name = name;
    part_.color = color;
    part_.placement.position.x = pivot.x;
    part_.placement.position.y = pivot.y;
    part_.placement.position.z = pivot.z;
  }

  void LinkTo(const DesignPart& other, int position) {
    part_.linkedPartId = other.partId;
    part_.linkedPartRef = other.name + "." + std::to_string(position);
  }

  // Returns the new point's index, which is the count before the call. The part functions work out
  // their ring starts themselves, so they must add exactly one ring's worth of points per station.
  std::uint32_t AddPoint(Vec v) {
    DesignPoint point;
    point.x = v.x;
    point.y = v.y;
    point.z = v.z;
    part_.points.push_back(point);
    return static_cast<std::uint32_t>(part_.points.size() - 1);
  }

  // A face with the centre, the distance and the normal the host stores with it.
  void AddFace(std::vector<std::uint32_t> indices) {
    // Needs at least three indices, all below the present point count; the lookups below do not
    // check this.
    DesignPolygon polygon;
    polygon.color = part_.color;
    Vec sum{0.0, 0.0, 0.0};
    for (const std::uint32_t index : indices) {
      sum.x += part_.points[index].x;
      sum.y += part_.points[index].y;
      sum.z += part_.points[index].z;
    }
    // The centre is the mean of the corners, not the centroid of the area.
    const auto n = static_cast<double>(indices.size());
    polygon.centre.x = sum.x / n;
    polygon.centre.y = sum.y / n;
    polygon.centre.z = sum.z / n;
    // Measured from the design's origin, not from the part's pivot: a centre at (3, 0, 4) gives 5.
    polygon.centreDistance =
        std::sqrt(polygon.centre.x * polygon.centre.x + polygon.centre.y * polygon.centre.y +
                  polygon.centre.z * polygon.centre.z);
    // b x a with a = P0 - P1 and b = P1 - P2.
    const DesignPoint& p0 = part_.points[indices[0]];
    const DesignPoint& p1 = part_.points[indices[1]];
    const DesignPoint& p2 = part_.points[indices[2]];
    // Only the first three corners count, even on a 16-corner cap. For (0,0,0), (1,0,0), (1,1,0),
    // a is (-1,0,0), b is (0,-1,0) and the normal is (0,0,-1): it points away from a viewer who
    // sees the corners run counter-clockwise.
    const Vec a{p0.x - p1.x, p0.y - p1.y, p0.z - p1.z};
    const Vec b{p1.x - p2.x, p1.y - p2.y, p1.z - p2.z};
    DesignVector& normal = polygon.normal;
    normal.x = a.z * b.y - a.y * b.z;
    normal.y = a.x * b.z - a.z * b.x;
    normal.z = a.y * b.x - a.x * b.y;
    normal.length = std::sqrt(normal.x * normal.x + normal.y * normal.y + normal.z * normal.z);
    // Three corners in a line give a zero vector. Dividing by its length would store NaN, so the
    // unit fields keep their initial values instead.
    if (normal.length != 0.0) {
      normal.unitX = normal.x / normal.length;
      normal.unitY = normal.y / normal.length;
      normal.unitZ = normal.z / normal.length;
    }
    // The move empties the list, so it has to stay after the last read of `indices`.
    polygon.vertexIndices = std::move(indices);
    part_.polygons.push_back(std::move(polygon));
  }

  // Quads between consecutive closed rings of `size` points each, and a cap over the first and last.
  void Loft(const std::vector<std::uint32_t>& firsts, std::uint32_t size) {
    // Needs at least one ring, and each ring's points must have consecutive indices. Eight rings
    // of 16 give 7 * 16 quads and 2 caps, 114 faces.
    for (std::size_t r = 0; r + 1 < firsts.size(); ++r) {
      for (std::uint32_t k = 0; k < size; ++k) {
        // The last point joins the first again: with size 16, k = 15 gives 0.
        const std::uint32_t next = (k + 1) % size;
        AddFace({firsts[r] + k, firsts[r] + next, firsts[r + 1] + next, firsts[r + 1] + k});
      }
    }
    // The first ring is capped in reverse (15, 14, ..., 0 for a start of 0) and the last one
    // forwards. That way two faces sharing an edge walk it in opposite directions, as neighbouring
    // quads do, and the whole skin is wound one way.
    std::vector<std::uint32_t> front, back;
    for (std::uint32_t k = 0; k < size; ++k) {
      front.push_back(firsts.front() + size - 1 - k);
      back.push_back(firsts.back() + k);
    }
    AddFace(front);
    AddFace(back);
  }

  DesignPart Take() { return std::move(part_); }

 private:
  DesignPart part_;
};

// One cross-section: the ellipse around (0, y, centreZ) with these half sizes along x and z.
struct Station {
  double y, halfWidth, halfHeight, centreZ;
};

// The fuselage: elliptic rings from the spinner to the tail post.
DesignPart Fuselage() {
  PartBuilder part(1, "Fuselage", 0x00E6E6E6, {0.0, 0.0, 1.4});
  // Ordered from nose to tail. Reversing the list would flip the winding of every face.
  constexpr std::array<Station, 8> kStations = {{
      {2.00, 0.05, 0.05, 1.30},
      {1.80, 0.35, 0.35, 1.30},
      {1.20, 0.55, 0.60, 1.35},
      {0.00, 0.60, 0.70, 1.40},
      {-1.50, 0.55, 0.65, 1.40},
      {-3.00, 0.40, 0.45, 1.50},
      {-4.30, 0.22, 0.28, 1.60},
      {-5.20, 0.06, 0.12, 1.70},
  }};
  std::vector<std::uint32_t> firsts;
  for (const Station& s : kStations) {
    // The size is read before the push, so the starts are 0, 16, 32, ..., 112.
    firsts.push_back(static_cast<std::uint32_t>(firsts.size() * 16));
    for (std::size_t k = 0; k < 16; ++k) {
      part.AddPoint({s.halfWidth * kCos[k], s.y, s.centreZ + s.halfHeight * kSin[k]});
    }
  }
  part.Loft(firsts, 16);
  DesignPart result = part.Take();
  result.textureSlots[0].textureName = "fuselage skin.bmp";
  result.linkedPartRef = "NONE";
  return result;
}

// An airfoil section as (chord fraction from the leading edge, thickness fraction), trailing edge
// first, over the upper side to the leading edge and back along the lower side.
constexpr std::array<std::array<double, 2>, 8> kWingSection = {{
    {1.00, 0.000},
    {0.75, 0.050},
    {0.40, 0.090},
    {0.15, 0.080},
    {0.00, 0.000},
    {0.15, -0.040},
    {0.40, -0.050},
    {0.75, -0.030},
}};
// Same point order as the wing section, but equally thick above and below.
constexpr std::array<std::array<double, 2>, 6> kTailSection = {{
    {1.00, 0.000},
    {0.60, 0.040},
    {0.20, 0.050},
    {0.00, 0.000},
    {0.20, -0.050},
    {0.60, -0.040},
}};

// A flying surface that spans along x: `side` is -1 for the left half, +1 for the right.
template <std::size_t N>
DesignPart HorizontalSurface(std::uint32_t id, const char* name, std::uint32_t color, double side,
                             const std::array<std::array<double, 2>, N>& section, double rootX, double tipX,
                             double rootChord, double tipChord, double leadingY, double sweep, double z,
                             double dihedral, int stations) {
  PartBuilder part(id, name, color, {side * rootX, leadingY, z});
  std::vector<std::uint32_t> firsts;
  for (int s = 0; s < stations; ++s) {
    // Runs from 0 at the root to 1 at the tip: 0, 0.2, ..., 1 for six stations. At least two are
    // needed, since one would divide zero by zero.
    const double t = static_cast<double>(s) / (stations - 1);
    // rootX and tipX are distances from the centre line; `side` gives them their sign further
    // down. A positive sweep moves the tip towards the tail. The wing's tip has chord 1.2, leading
    // edge at y = 0.4 - 0.15 = 0.25 and height 2.1 + 0.12 = 2.22.
    const double spanX = rootX + (tipX - rootX) * t;
    const double chord = rootChord + (tipChord - rootChord) * t;
    const double lead = leadingY - sweep * t;
    const double lift = z + dihedral * t;
    firsts.push_back(static_cast<std::uint32_t>(s * N));
    // With N = 8 the left half reads the section as 0, 7, 6, ..., 1. The modulo keeps the trailing
    // edge first; without it k = 0 would read element 8, past the end.
    for (std::size_t k = 0; k < N; ++k) {
      // Rings of the left half run the other way round, so that both halves face outwards alike.
      const auto& p = section[side > 0 ? k : (N - k) % N];
      part.AddPoint({side * spanX, lead - p[0] * chord, lift + p[1] * chord});
    }
  }
  part.Loft(firsts, static_cast<std::uint32_t>(N));
  return part.Take();
}

// Rings lie flat and are stacked upwards, with the thickness along x. From root to tip the chord
// shrinks from 1.1 to 0.6, the leading edge moves from y = -4.2 to -4.7 and z climbs from 1.8 to
// 3.1.
DesignPart Fin() {
  PartBuilder part(6, "Fin", 0x0000C0F0, {0.0, -4.3, 1.8});
  std::vector<std::uint32_t> firsts;
  constexpr int kStations = 3;
  for (int s = 0; s < kStations; ++s) {
    const double t = static_cast<double>(s) / (kStations - 1);
    const double chord = 1.1 + (0.6 - 1.1) * t;
    const double lead = -4.2 - 0.5 * t;
    const double z = 1.8 + 1.3 * t;
    firsts.push_back(static_cast<std::uint32_t>(s * kTailSection.size()));
    for (const auto& p : kTailSection) part.AddPoint({p[1] * chord, lead - p[0] * chord, z});
  }
  part.Loft(firsts, static_cast<std::uint32_t>(kTailSection.size()));
  return part.Take();
}

// A wheel: a short cylinder across x, its axle at `hub`.
DesignPart Wheel(std::uint32_t id, const char* name, std::uint32_t color, Vec hub, double radius,
                 double width) {
  // In SampleAircraft each hub is one radius above z = 0, so the point at k = 12 touches the
  // ground: 0.25 - 0.25 = 0.
  PartBuilder part(id, name, color, hub);
  for (int side = 0; side < 2; ++side) {
    const double x = hub.x + (side == 0 ? -width / 2 : width / 2);
    for (std::size_t k = 0; k < 16; ++k)
      part.AddPoint({x, hub.y + radius * kCos[k], hub.z + radius * kSin[k]});
  }
  part.Loft({0, 16}, 16);
  return part.Take();
}

}  // namespace

DesignDocument SampleAircraft() {
  DesignDocument document;
  document.parts.push_back(Fuselage());
  // This reference points into document.parts and would dangle once that vector grows. The other
  // parts therefore wait in `attached` until their links are set.
  const DesignPart& fuselage = document.parts.front();

  std::vector<DesignPart> attached;
  attached.push_back(HorizontalSurface(2, "Wing L.1", 0x002020C0, -1.0, kWingSection, 0.6, 5.2, 1.6, 1.2, 0.4,
                                       0.15, 2.1, 0.12, 6));
  // Every measure matches the left half, and only id, name, colour and side differ. Change both
  // calls together to keep the wings mirrored.
  attached.push_back(HorizontalSurface(3, "Wing R.1", 0x0020A020, 1.0, kWingSection, 0.6, 5.2, 1.6, 1.2, 0.4,
                                       0.15, 2.1, 0.12, 6));
  attached.push_back(HorizontalSurface(4, "H.Stab L", 0x00F09020, -1.0, kTailSection, 0.1, 1.7, 0.9, 0.6,
                                       -4.3, 0.25, 1.7, 0.0, 3));
  attached.push_back(HorizontalSurface(5, "H.Stab R", 0x00C06020, 1.0, kTailSection, 0.1, 1.7, 0.9, 0.6, -4.3,
                                       0.25, 1.7, 0.0, 3));
  attached.push_back(Fin());
  attached.push_back(Wheel(7, "Wheel L.Main", 0x00202020, {-1.1, -0.2, 0.25}, 0.25, 0.15));
  attached.push_back(Wheel(8, "Wheel R.Main", 0x00383838, {1.1, -0.2, 0.25}, 0.25, 0.15));
  attached.push_back(Wheel(9, "Nose Wheel", 0x00505050, {0.0, 1.6, 0.2}, 0.2, 0.12));
  for (DesignPart& part : attached) {
    part.linkedPartId = fuselage.partId;
    part.linkedPartRef = fuselage.name + ".0";
  }
  for (DesignPart& part : attached) document.parts.push_back(std::move(part));
  // One above the highest id used, 9; raise it when adding a part.
  document.nextPartId = 10;
  return document;
}

SceneSettings SampleAircraftScene() {
  // Fields not set below keep the values CurrentScene gives them.
  SceneSettings scene = CurrentScene();
  scene.sceneText1 = "Sample trainer";
  scene.sceneText2 = "kwc2hx";
  scene.sceneText3 = "";
  scene.sceneText4 = "Metres";
  scene.sceneValue = 1.0;
  scene.sceneFlag = 1;
  scene.sceneText5 = "";
  // The loop is bounded by sceneEntries, so there must be a row here for each entry.
  const std::array<std::array<double, 3>, 4> views = {
      {{0.0, 12.0, 3.0}, {12.0, 0.0, 3.0}, {0.0, 0.0, 15.0}, {-8.0, -10.0, 5.0}}};
  for (std::size_t i = 0; i < scene.sceneEntries.size(); ++i) {
    SceneEntry& entry = scene.sceneEntries[i];
    entry.entryWord = static_cast<std::uint32_t>(i + 1);
    entry.entryPoint.Set(views[i][0], views[i][1], views[i][2]);
    entry.entryText = "View " + std::to_string(i + 1);
    entry.entryValue = 1.0;
  }
  return scene;
}

}  // namespace kwc2hx::test
