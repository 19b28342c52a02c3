// Writes a large exchange file for bench/convert through the fixture encoder:
//   make-large-design many-polygons FILE   30 parts x 2000 polygons of 4 to 8 vertices
//   make-large-design many-polygons-moved FILE   the same with the first part moved, its points too:
//                                          its 2000 polygon files and the project file differ
//   make-large-design many-points FILE     5 parts of 1.5 M points each, a few polygons
//   make-large-design one-part M FILE      one part of M million points, a few polygons
//   make-large-design parts N M FILE       N parts of M million points (0.5 and the like too), a few
//                                          polygons each
//   make-large-design preview-parts FILE   30 parts x 20 000 squares of 0.5 to 3 cm over an aircraft-sized
//                                          cloud
//   make-large-design files N P FILE       N parts ("Part 0", ...) of P polygons each over 200 points: a
//                                          project of N * (P + 1) + 1 small files; designs of other N
//                                          or P differ in every file they share a name with
// The header, the document and then each part are written as they are encoded, so that no more than
// one part is held in memory.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <fstream>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "support/ExchangeEncoder.h"

namespace {

using kwc2hx::DesignDocument;
using kwc2hx::DesignPart;
using kwc2hx::DesignPoint;
using kwc2hx::DesignPolygon;
using kwc2hx::SceneSettings;
using kwc2hx::test::ExchangeEncoder;

class LargeDesign {
 public:
  explicit LargeDesign(const char* path) : out_(path, std::ios::binary | std::ios::trunc) {}

  // Version 0.0: no header items after the version, no scene entries after the document.
  void Begin(std::int32_t partCount) {
    DesignDocument document;
    document.nextPartId = static_cast<std::uint32_t>(partCount);
    ExchangeEncoder encoder;
    encoder.Header(SceneSettings{}).Document(document);
    // The parts follow one by one; their count is the document's last item.
    std::vector<std::byte> bytes = encoder.Bytes();
    const auto mark = std::find_if(encoder.Counts().begin(), encoder.Counts().end(),
                                   [](const auto& m) { return m.kind == "part count"; });
    const std::vector<std::byte> count = ExchangeEncoder().SignedInt32(partCount).Bytes();
    std::memcpy(bytes.data() + mark->offset, count.data(), count.size());
    Write(bytes);
  }

  void Add(const DesignPart& part) { Write(ExchangeEncoder().Part(part).Bytes()); }

  bool Finish() {
    out_.close();
    return static_cast<bool>(out_);
  }

 private:
  void Write(const std::vector<std::byte>& bytes) {
    out_.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }

  std::ofstream out_;
};

std::vector<DesignPoint> PointCloud(std::size_t count, std::mt19937_64& random) {
  std::uniform_real_distribution<double> across(-500.0, 500.0);
  std::uniform_real_distribution<double> up(-50.0, 50.0);
  std::vector<DesignPoint> points(count);
  for (std::size_t i = 0; i < count; ++i) {
    points[i].tag = static_cast<std::uint32_t>(i);
    points[i].x = across(random);
    points[i].y = across(random);
    points[i].z = up(random);
  }
  return points;
}

DesignPolygon Polygon(std::size_t pointCount, int vertices, std::mt19937_64& random) {
  std::uniform_int_distribution<std::uint32_t> index(0, static_cast<std::uint32_t>(pointCount - 1));
  DesignPolygon polygon;
  for (int i = 0; i < vertices; ++i) polygon.vertexIndices.push_back(index(random));
  return polygon;
}

DesignPart Part(int number, const std::string& name) {
  DesignPart part;
  part.partId = static_cast<std::uint32_t>(number);
  part.placement.position.Set(number * 1.5, -0.25, 100.0);
  part.name = name;
  return part;
}

// `parts` parts named "Part 0", "Part 1", ..., each a cloud of `pointCount` points and `polygonsPerPart`
// polygons of `fewestVertices` to 8 of them; with `moveFirst` the first part and its points lie 1 further
// along x, all else the same.
void PolygonParts(LargeDesign& design, int parts, int polygonsPerPart, std::size_t pointCount,
                  int fewestVertices, std::mt19937_64& random, bool moveFirst = false) {
  std::uniform_int_distribution<int> vertices(fewestVertices, 8);
  design.Begin(parts);
  for (int number = 0; number < parts; ++number) {
    DesignPart part = Part(number + 1, "Part " + std::to_string(number));
    part.points = PointCloud(pointCount, random);
    if (moveFirst && number == 0) {
      part.placement.position.x += 1.0;
      for (DesignPoint& point : part.points) point.x += 1.0;
    }
    for (int i = 0; i < polygonsPerPart; ++i)
      part.polygons.push_back(Polygon(pointCount, vertices(random), random));
    design.Add(part);
  }
}

void ManyPolygons(LargeDesign& design, std::mt19937_64& random, bool moveFirst) {
  PolygonParts(design, 30, 2000, 4000, 4, random, moveFirst);
}

void ManyPoints(LargeDesign& design, std::mt19937_64& random) {
  const int parts = 5;
  const std::size_t pointCount = 1'500'000;
  design.Begin(parts);
  const std::vector<DesignPoint> cloud = PointCloud(pointCount, random);  // the same for every part
  for (int number = 0; number < parts; ++number) {
    DesignPart part = Part(number + 1, "Cloud " + std::to_string(number));
    part.points = cloud;
    for (int i = 0; i < 10; ++i) part.polygons.push_back(Polygon(pointCount, 6, random));
    design.Add(part);
  }
}

// One part of `millions` million points and a few polygons: how big a part a converter can hold.
void OnePart(LargeDesign& design, std::size_t millions, std::mt19937_64& random) {
  const std::size_t pointCount = millions * 1'000'000;
  design.Begin(1);
  DesignPart part = Part(1, "Cloud");
  part.points = PointCloud(pointCount, random);
  for (int i = 0; i < 10; ++i) part.polygons.push_back(Polygon(pointCount, 6, random));
  design.Add(part);
}

// N parts of the same cloud and a few polygons each: how much of a whole design a converter can hold.
void Parts(LargeDesign& design, int parts, std::size_t pointsPerPart, std::mt19937_64& random) {
  design.Begin(parts);
  const std::vector<DesignPoint> cloud = PointCloud(pointsPerPart, random);
  for (int number = 0; number < parts; ++number) {
    DesignPart part = Part(number + 1, "Cloud " + std::to_string(number));
    part.points = cloud;
    for (int i = 0; i < 10; ++i) part.polygons.push_back(Polygon(pointsPerPart, 6, random));
    design.Add(part);
  }
}

// 30 parts of 20 000 squares 0.5 to 3 cm across, each tilted at random, their centres spread over a box
// 11 m wide, 8 m long and 2 m high: in a picture 1200 pixels wide nearly all are smaller than a pixel.
void PreviewParts(LargeDesign& design, std::mt19937_64& random) {
  const int parts = 30, squaresPerPart = 20'000;
  std::uniform_real_distribution<double> unit(-1.0, 1.0);
  std::uniform_real_distribution<double> side(0.005, 0.03);
  const std::array<double, 3> halfBox = {5.5, 4.0, 1.0};
  using Vector = std::array<double, 3>;
  const auto cross = [](const Vector& a, const Vector& b) {
    return Vector{a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
  };
  const auto unitVector = [](Vector v) {
    const double length = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
    for (double& c : v) c /= length;
    return v;
  };
  design.Begin(parts);
  for (int number = 0; number < parts; ++number) {
    DesignPart part = Part(number + 1, "Panel " + std::to_string(number));
    part.color = 0x00204080u + static_cast<std::uint32_t>(number) * 0x00050307u;
    std::vector<DesignPoint> points;
    points.reserve(4 * squaresPerPart);
    for (int i = 0; i < squaresPerPart; ++i) {
      Vector normal;
      do {
        normal = {unit(random), unit(random), unit(random)};
      } while (normal[0] * normal[0] + normal[1] * normal[1] + normal[2] * normal[2] < 1e-3);
      normal = unitVector(normal);
      const Vector u =
          unitVector(cross(normal, std::abs(normal[0]) < 0.9 ? Vector{1, 0, 0} : Vector{0, 1, 0}));
      const Vector v = cross(normal, u);
      const Vector centre = {unit(random) * halfBox[0], unit(random) * halfBox[1], unit(random) * halfBox[2]};
      const double half = side(random) / 2;
      DesignPolygon square;
      square.color = part.color;
      for (const auto& [a, b] : {std::pair{-1, -1}, std::pair{1, -1}, std::pair{1, 1}, std::pair{-1, 1}}) {
        DesignPoint corner;
        corner.tag = static_cast<std::uint32_t>(points.size());
        corner.x = centre[0] + half * (a * u[0] + b * v[0]);
        corner.y = centre[1] + half * (a * u[1] + b * v[1]);
        corner.z = centre[2] + half * (a * u[2] + b * v[2]);
        square.vertexIndices.push_back(static_cast<std::uint32_t>(points.size()));
        points.push_back(corner);
      }
      part.polygons.push_back(std::move(square));
    }
    part.points = std::move(points);
    design.Add(part);
  }
}

// N parts of P small polygons each, for runs that are interrupted (tests/cli/interruptions): many files,
// few bytes. The figures seed the points, so that two such designs give different bytes under the same
// file names and a mix of their projects shows.
void Files(LargeDesign& design, int parts, int polygonsPerPart, std::mt19937_64& random) {
  random.seed(static_cast<std::uint64_t>(parts) * 100'003u + static_cast<std::uint64_t>(polygonsPerPart));
  PolygonParts(design, parts, polygonsPerPart, 200, 3, random);
}

// "files N P FILE": N parts and P polygons each when both are positive (P up to a million), else 0.
std::pair<int, int> FilesArguments(int argc, char** argv) {
  if (argc != 5 || std::string(argv[1]) != "files") return {0, 0};
  const int parts = std::atoi(argv[2]);
  const int polygons = std::atoi(argv[3]);
  if (parts <= 0 || parts > 1000 || polygons <= 0 || polygons > 1'000'000) return {0, 0};
  return {parts, polygons};
}

// "parts N M FILE": N and the points a part (M million, a decimal) when both are positive, else 0.
std::pair<int, std::size_t> PartsArguments(int argc, char** argv) {
  if (argc != 5 || std::string(argv[1]) != "parts") return {0, 0};
  char* end = nullptr;
  const double millions = std::strtod(argv[3], &end);
  const int parts = std::atoi(argv[2]);
  if (*end != '\0' || !(millions > 0.0 && millions < 1000.0) || parts <= 0) return {0, 0};
  return {parts, static_cast<std::size_t>(std::llround(millions * 1e6))};
}

}  // namespace

int main(int argc, char** argv) {
  const std::string kind = argc >= 3 ? argv[1] : "";
  const bool onePart = kind == "one-part" && argc == 4 && std::atoi(argv[2]) > 0;
  const auto [parts, pointsPerPart] = PartsArguments(argc, argv);
  const auto [fileParts, polygonsPerPart] = FilesArguments(argc, argv);
  if (!onePart && parts == 0 && fileParts == 0 &&
      (argc != 3 || (kind != "many-polygons" && kind != "many-polygons-moved" && kind != "many-points" &&
                     kind != "preview-parts"))) {
    std::fprintf(
        stderr,
        "usage: %s many-polygons FILE   30 parts x 2000 polygons of 4 to 8 vertices\n"
        "       %s many-polygons-moved FILE   the same, the first part and its points moved\n"
        "       %s many-points FILE     5 parts of 1.5 M points each, a few polygons\n"
        "       %s one-part M FILE      one part of M million points, a few polygons\n"
        "       %s parts N M FILE       N parts of M million points (0.5 too), a few polygons each\n"
        "       %s preview-parts FILE   30 parts x 20000 squares of 0.5 to 3 cm, an aircraft-sized cloud\n"
        "       %s files N P FILE       N parts of P small polygons each: many small files\n",
        argv[0], argv[0], argv[0], argv[0], argv[0], argv[0], argv[0]);
    return 2;
  }
  const char* path = onePart ? argv[3] : parts != 0 || fileParts != 0 ? argv[4] : argv[2];
  try {
    std::mt19937_64 random(1218);
    LargeDesign design(path);
    if (fileParts != 0) {
      Files(design, fileParts, polygonsPerPart, random);
    } else if (parts != 0) {
      Parts(design, parts, pointsPerPart, random);
    } else if (onePart) {
      OnePart(design, static_cast<std::size_t>(std::atoi(argv[2])), random);
    } else if (kind == "many-polygons" || kind == "many-polygons-moved") {
      ManyPolygons(design, random, kind == "many-polygons-moved");
    } else if (kind == "preview-parts") {
      PreviewParts(design, random);
    } else {
      ManyPoints(design, random);
    }
    if (!design.Finish()) {
      std::fprintf(stderr, "make-large-design: error: cannot write %s\n", path);
      return 1;
    }
    return 0;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "make-large-design: error: %s\n", e.what());
  }
  return 1;
}
