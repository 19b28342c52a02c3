#include "preview/PreviewSvg.h"

#include <gtest/gtest.h>

#include <cstdint>

#include <cmath>
#include <limits>
#include <sstream>

#include "support/DesignBuilder.h"
#include "support/MemoryFileSink.h"
#include "support/SvgProbe.h"
#include "writer/ProjectPlan.h"
#include "writer/WriteError.h"

namespace kwc2hx::test {
namespace {

constexpr std::uint32_t kRed = 0x000000FF;  // 0x00BBGGRR

struct Point2 {
  double x;
  double y;
};

struct Box {
  double left, top, size;
};

std::vector<Point2> PolygonPoints(const SvgProbe& svg, int part, int polygon) {
  std::istringstream text(svg.Evaluate("(//svg:g[@class='part'])[" + std::to_string(part) + "]/svg:polygon[" +
                                       std::to_string(polygon) + "]/@points"));
  std::vector<Point2> points;
  Point2 point;
  char comma;
  while (text >> point.x >> comma >> point.y) points.push_back(point);
  return points;
}

Box ViewBox(const SvgProbe& svg, const std::string& id) {
  const std::string rect = "//svg:rect[@id='" + id + "']";
  const double width = svg.Number(rect + "/@width");
  EXPECT_EQ(width, svg.Number(rect + "/@height")) << id << " is not square";
  return {svg.Number(rect + "/@x"), svg.Number(rect + "/@y"), width};
}

// "P7": built by appending, which GCC 12's overlap warning does not misread.
std::string PartName(int number) {
  std::string name = "P";
  name += std::to_string(number);
  return name;
}

const std::vector<std::array<double, 3>> kUnitSquare = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
const std::vector<std::vector<std::uint32_t>> kSquareFace = {{0, 1, 2, 3}};
const std::vector<std::vector<std::uint32_t>> kNoFaces = {};

TEST(PreviewSvg, DrawsOneGroupPerWrittenPartAndSaysWhatIsLeftOut) {
  struct Case {
    int parts;
    bool withPolygons;
    int groups;
    const char* heading;
    const char* leftOut;
  };
  const Case cases[] = {
      {0, true, 0, "no parts", ""},
      {2, false, 2, "2 parts and 0 polygons as the Hangarix project holds them", ""},
      {1, true, 1, "1 part and 1 polygon as the Hangarix project holds them", ""},
      {30, true, 30, "30 parts and 30 polygons as the Hangarix project holds them", ""},
      {33, true, 30, "the first 30 parts and 30 polygons as the Hangarix project holds them",
       "3 parts after the 30th left out: a Hangarix project holds 30"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.parts);
    std::vector<DesignPart> parts;
    for (int i = 0; i < c.parts; ++i) {
      parts.push_back(
          PartFromCoordinates(PartName(i), kUnitSquare, c.withPolygons ? kSquareFace : kNoFaces, kRed));
    }
    const SvgProbe svg(RenderPreviewSvg(MakeDocument(parts)));
    ASSERT_EQ(svg.ParseErrors(), "");
    EXPECT_EQ(svg.Number("count(//svg:g[@class='part'])"), c.groups);
    EXPECT_EQ(svg.Evaluate("//svg:text[@id='heading']"), c.heading);
    EXPECT_EQ(svg.Evaluate("//svg:text[@id='left-out']"), c.leftOut);
    EXPECT_EQ(svg.Number("count(//svg:rect[@class='view'])"), 3);
    if (c.groups > 0) {
      EXPECT_EQ(svg.Evaluate("(//svg:g[@class='part'])[last()]/svg:title"), PartName(c.groups - 1));
    }
    if (c.withPolygons && c.groups > 0) {
      EXPECT_EQ(svg.Number("count(//svg:g[@class='part']/svg:polygon)"), 3 * c.groups);
      EXPECT_EQ(svg.Evaluate("//svg:text[@id='empty']"), "");
    } else {
      EXPECT_EQ(svg.Evaluate("//svg:text[@id='empty']"), c.groups == 0 ? "no parts" : "no polygon to draw");
      EXPECT_EQ(svg.Evaluate("//svg:rect[@id='scale-bar']/@width"), "");
    }
  }
}

// The square lies in the design's x-y plane, so the front view (x to the left, z up) and the side view
// (y to the right, z up) see it edge on.
TEST(PreviewSvg, UnitSquareLandsInEachViewWithItsAxesAcrossAndUp) {
  const SvgProbe svg(
      RenderPreviewSvg(MakeDocument({PartFromCoordinates("Square", kUnitSquare, kSquareFace, kRed)}), 1200));
  ASSERT_EQ(svg.ParseErrors(), "");
  const Box xz = ViewBox(svg, "view-front");
  const Box xy = ViewBox(svg, "view-top");
  const Box yz = ViewBox(svg, "view-side");
  EXPECT_LT(xz.left + xz.size, xy.left);
  EXPECT_LT(xy.left + xy.size, yz.left);
  EXPECT_EQ(svg.Evaluate("(//svg:text[@class='caption'])[1]"), "Front (x to the left, z up)");
  EXPECT_EQ(svg.Evaluate("(//svg:text[@class='caption'])[2]"), "Top (x to the right, y up)");
  EXPECT_EQ(svg.Evaluate("(//svg:text[@class='caption'])[3]"), "Side (y to the right, z up)");

  // The square fills the x-y view but for an even margin; larger y is higher up.
  const std::vector<Point2> face = PolygonPoints(svg, 1, 2);
  ASSERT_EQ(face.size(), 4u);
  const double inset = face[0].x - xy.left;
  EXPECT_GT(inset, 0);
  EXPECT_LT(inset, xy.size / 5);
  const double low = xy.left + inset, high = xy.left + xy.size - inset;
  const double top = xy.top + inset, bottom = xy.top + xy.size - inset;
  const Point2 expected[] = {{low, bottom}, {high, bottom}, {high, top}, {low, top}};
  for (int i = 0; i < 4; ++i) {
    EXPECT_NEAR(face[i].x, expected[i].x, 0.01) << "vertex " << i;
    EXPECT_NEAR(face[i].y, expected[i].y, 0.01) << "vertex " << i;
  }

  // Edge on: a line across the middle of the front view, x mirrored as seen from ahead, and across the
  // middle of the side view, larger y (the nose) to the right.
  const std::vector<Point2> fromFront = PolygonPoints(svg, 1, 1);
  const std::vector<Point2> fromSide = PolygonPoints(svg, 1, 3);
  ASSERT_EQ(fromFront.size(), 4u);
  ASSERT_EQ(fromSide.size(), 4u);
  for (int i = 0; i < 4; ++i) {
    EXPECT_NEAR(fromFront[i].x - xz.left, xy.size - (face[i].x - xy.left), 0.01) << "vertex " << i;
    EXPECT_NEAR(fromFront[i].y, xz.top + xz.size / 2, 0.01) << "vertex " << i;
    EXPECT_NEAR(fromSide[i].x - yz.left - yz.size / 2, xy.top + xy.size / 2 - face[i].y, 0.01)
        << "vertex " << i;
    EXPECT_NEAR(fromSide[i].y, yz.top + yz.size / 2, 0.01) << "vertex " << i;
  }
}

// x spans 4, y 2 and z 1: every view shows its two spans at the same pixels per unit, and the scale
// bar measures exactly that.
TEST(PreviewSvg, SharesOneScaleAcrossTheViewsAndTheScaleBarMeasuresIt) {
  const DesignDocument document = MakeDocument(
      {PartFromCoordinates("Box", {{0, 0, 0}, {4, 0, 0}, {4, 2, 1}, {0, 2, 1}}, {{0, 1, 2, 3}}, kRed)});
  for (const int size : {300, 1200, 4000}) {
    SCOPED_TRACE(size);
    const SvgProbe svg(RenderPreviewSvg(document, size));
    ASSERT_EQ(svg.ParseErrors(), "");
    const auto spans = [&](int view) {
      const std::vector<Point2> points = PolygonPoints(svg, 1, view);
      Point2 low = points.at(0), high = points.at(0);
      for (const Point2& p : points) {
        low = {std::min(low.x, p.x), std::min(low.y, p.y)};
        high = {std::max(high.x, p.x), std::max(high.y, p.y)};
      }
      return Point2{high.x - low.x, high.y - low.y};
    };
    const Point2 xz = spans(1), xy = spans(2), yz = spans(3);
    const double perUnit = xz.x / 4;
    EXPECT_GT(perUnit, 0);
    EXPECT_NEAR(xz.y, 1 * perUnit, 0.02);
    EXPECT_NEAR(xy.x, 4 * perUnit, 0.02);
    EXPECT_NEAR(xy.y, 2 * perUnit, 0.02);
    EXPECT_NEAR(yz.x, 2 * perUnit, 0.02);
    EXPECT_NEAR(yz.y, 1 * perUnit, 0.02);

    const std::string label = svg.Evaluate("//svg:text[@id='scale-label']");
    ASSERT_NE(label.find(" unit"), std::string::npos) << label;
    const double units = std::stod(label);
    EXPECT_NEAR(svg.Number("//svg:rect[@id='scale-bar']/@width"), units * perUnit, 0.02) << label;
  }
}

TEST(PreviewSvg, FillsEachPolygonWithItsOwnColourRedInTheLowByte) {
  DesignPart part = PartFromCoordinates("Two", kUnitSquare, {{0, 1, 2}, {0, 2, 3}}, kRed);
  part.polygons[0].color = 0x00336699;
  part.polygons[1].color = 0xFF00FF00;  // the high byte is not part of the colour
  part.color = 0x00FFFFFF;
  const SvgProbe svg(RenderPreviewSvg(MakeDocument({part})));
  ASSERT_EQ(svg.ParseErrors(), "");
  for (int view = 0; view < 3; ++view) {
    EXPECT_EQ(svg.Evaluate("//svg:g[@class='part']/svg:polygon[" + std::to_string(2 * view + 1) + "]/@fill"),
              "#996633");
    EXPECT_EQ(svg.Evaluate("//svg:g[@class='part']/svg:polygon[" + std::to_string(2 * view + 2) + "]/@fill"),
              "#00ff00");
  }
}

TEST(PreviewSvg, PartNamesReachTheTitlesDecodedAndEscaped) {
  struct Case {
    std::string windows1252;
    std::string utf8;
  };
  const Case cases[] = {
      {"Wing", "Wing"},
      {"<g>&amp;</g>", "<g>&amp;</g>"},
      {"say \"hi\" it's", "say \"hi\" it's"},
      {"]]> <!-- --> <![CDATA[", "]]> <!-- --> <![CDATA["},
      {"\x80 \xE9\xFF \x81", "\u20AC \u00E9\u00FF \u0081"},
      {std::string("a\0b\x01\x1F", 5), "a\uFFFDb\uFFFD\uFFFD"},
      {"tab\tkept", "tab\tkept"},
      {"", ""},
  };
  std::vector<DesignPart> parts;
  for (const Case& c : cases)
    parts.push_back(PartFromCoordinates(c.windows1252, kUnitSquare, kSquareFace, kRed));
  const std::string text = RenderPreviewSvg(MakeDocument(parts));
  const SvgProbe svg(text);
  ASSERT_EQ(svg.ParseErrors(), "") << text;
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    EXPECT_EQ(svg.Evaluate("(//svg:g[@class='part'])[" + std::to_string(i + 1) + "]/svg:title"),
              cases[i].utf8)
        << "part " << i + 1;
  }
}

// Vertices the project cannot hold leave the picture exactly as it is without them.
TEST(PreviewSvg, LeavesOutIndicesBeyondThePointsAndVerticesThatAreNotFinite) {
  const std::string clean =
      RenderPreviewSvg(MakeDocument({PartFromCoordinates("Square", kUnitSquare, kSquareFace, kRed)}));
  constexpr double kNan = std::numeric_limits<double>::quiet_NaN();
  constexpr double kInf = std::numeric_limits<double>::infinity();
  struct Case {
    const char* what;
    std::array<double, 3> extra;  // point 4
    std::uint32_t unusable;
    std::vector<std::uint32_t> face;
  };
  const Case cases[] = {
      {"index beyond the points", {0, 0, 0}, 5, {0, 5, 1, 2, 3, 0xFFFFFFFF}},
      {"NaN x", {kNan, 0, 0}, 4, {0, 1, 4, 2, 3}},
      {"infinite y", {0, kInf, 0}, 4, {0, 1, 2, 4, 3}},
      {"minus infinite z", {0, 0, -kInf}, 4, {4, 0, 1, 2, 3}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<std::array<double, 3>> points = kUnitSquare;
    points.push_back(c.extra);
    EXPECT_EQ(RenderPreviewSvg(MakeDocument({PartFromCoordinates("Square", points, {c.face}, kRed)})), clean);

    // A polygon left with fewer than two vertices has no outline to draw, but still counts.
    const SvgProbe svg(RenderPreviewSvg(MakeDocument({PartFromCoordinates(
        "Square", points, {c.face, {c.unusable, c.unusable, c.unusable}, {0, c.unusable}, {}}, kRed)})));
    EXPECT_EQ(svg.Number("count(//svg:polygon)"), 3);
    EXPECT_EQ(svg.Evaluate("//svg:text[@id='heading']"),
              "1 part and 4 polygons as the Hangarix project holds them");
  }
}

TEST(PreviewSvg, ExtremeCoordinatesKeepTheDrawingFiniteAndInsideItsViews) {
  constexpr double kMax = std::numeric_limits<double>::max();
  constexpr double kTiny = std::numeric_limits<double>::denorm_min();
  const std::vector<std::array<double, 3>> cases[] = {
      {{-kMax, -kMax, -kMax}, {kMax, kMax, kMax}, {kMax, -kMax, 0}},
      {{0, 0, 0}, {kTiny, 0, 0}, {kTiny, kTiny, kTiny}},
      {{1e300, 1e300, 1e300}, {1e300, 1e300, 1e300}},  // all in one place
      {{-1e-300, 7, 1e300}, {3, -1e300, 1e-300}},
  };
  for (const auto& points : cases) {
    SCOPED_TRACE(points[1][0]);
    std::vector<std::uint32_t> face;
    for (std::uint32_t i = 0; i < points.size(); ++i) face.push_back(i);
    const std::string text =
        RenderPreviewSvg(MakeDocument({PartFromCoordinates("Far", points, {face}, kRed)}));
    const SvgProbe svg(text);
    ASSERT_EQ(svg.ParseErrors(), "");
    EXPECT_EQ(text.find("nan"), std::string::npos);
    EXPECT_EQ(text.find("inf"), std::string::npos);
    const double barWidth = svg.Number("//svg:rect[@id='scale-bar']/@width");
    EXPECT_GT(barWidth, 0);
    EXPECT_LE(barWidth, 0.3 * ViewBox(svg, "view-front").size + 0.01);
    for (const char* view : {"view-front", "view-top", "view-side"}) {
      const Box box = ViewBox(svg, view);
      const int polygon = view[5] == 'f' ? 1 : view[5] == 't' ? 2 : 3;
      for (const Point2& p : PolygonPoints(svg, 1, polygon)) {
        EXPECT_GE(p.x, box.left) << view;
        EXPECT_LE(p.x, box.left + box.size) << view;
        EXPECT_GE(p.y, box.top) << view;
        EXPECT_LE(p.y, box.top + box.size) << view;
      }
    }
  }
}

// The picture goes out through the file seam as the project's files do, so that its failures read alike.
TEST(PreviewSvg, IsWrittenWholeThroughTheFileSeam) {
  const DesignDocument document =
      MakeDocument({PartFromCoordinates("Square", kUnitSquare, kSquareFace, kRed)});
  const ProjectPlan plan(document);
  MemoryFileSink sink;
  WritePreviewSvg(plan, 640, "/out/p.svg", sink);
  EXPECT_EQ(sink.files.at("/out/p.svg").flushed, RenderPreviewSvg(document, 640));
  EXPECT_EQ(sink.openFiles, 0);

  for (int failAt = 1; failAt <= sink.operations; ++failAt) {
    MemoryFileSink failing;
    failing.failAt = failAt;
    EXPECT_THROW(WritePreviewSvg(plan, 640, "/out/p.svg", failing), WriteError) << failAt;
    EXPECT_EQ(failing.openFiles, 0) << failAt;
  }
}

}  // namespace
}  // namespace kwc2hx::test
