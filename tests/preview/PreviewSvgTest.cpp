#include "preview/PreviewSvg.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <regex>
#include <string>
#include <utility>
#include <vector>

#include "files/WriteError.h"
#include "preview/PreviewLayout.h"
#include "support/DesignBuilder.h"
#include "support/MemoryFileSystem.h"
#include "support/SvgProbe.h"
#include "writer/ProjectPlan.h"

namespace kwc2hx::test {
namespace {

constexpr std::uint32_t kRed = 0x000000FF;  // 0x00BBGGRR

struct Box {
  double left, top, size;
};

const char* const kViewNames[] = {"front", "top", "side"};

// The paths that draw part `part` (counted from 1) in `view`, in every colour: their d attributes.
std::vector<std::string> PathData(const SvgProbe& svg, int part, const std::string& view) {
  return svg.AttributeValues("(//svg:g[@class='part'])[" + std::to_string(part) + "]/svg:path[@class='" +
                             view + "']/@d");
}

std::vector<Subpath> Drawn(const SvgProbe& svg, int part, const std::string& view) {
  std::vector<Subpath> subpaths;
  for (const std::string& d : PathData(svg, part, view)) {
    for (Subpath& subpath : ParsePathData(d)) subpaths.push_back(std::move(subpath));
  }
  return subpaths;
}

std::vector<PathPoint> PointsOf(const std::vector<Subpath>& subpaths) {
  std::vector<PathPoint> points;
  for (const Subpath& subpath : subpaths)
    points.insert(points.end(), subpath.points.begin(), subpath.points.end());
  return points;
}

// Twice the area a closed subpath encloses, positive when it turns clockwise on the page (y down).
double TwiceArea(const Subpath& subpath) {
  double area = 0;
  const std::vector<PathPoint>& p = subpath.points;
  for (std::size_t i = 0; i < p.size(); ++i) {
    const PathPoint& next = p[(i + 1) % p.size()];
    area += p[i].x * next.y - next.x * p[i].y;
  }
  return area;
}

// Coordinates are written to a tenth of a pixel: each lies within half a tenth of where it belongs.
constexpr double kTenth = 0.05 + 1e-9;

// `expected` and `actual` hold the same points, in any order.
void ExpectSamePoints(std::vector<PathPoint> expected, const std::vector<PathPoint>& actual,
                      double tolerance = kTenth) {
  ASSERT_EQ(actual.size(), expected.size());
  for (const PathPoint& p : actual) {
    const auto match = std::find_if(expected.begin(), expected.end(), [&](const PathPoint& e) {
      return std::abs(e.x - p.x) <= tolerance && std::abs(e.y - p.y) <= tolerance;
    });
    EXPECT_NE(match, expected.end()) << "unexpected point " << p.x << "," << p.y;
    if (match != expected.end()) expected.erase(match);
  }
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
      // One colour, one polygon: a path in each view.
      EXPECT_EQ(svg.Number("count(//svg:g[@class='part']/svg:path)"), 3 * c.groups);
      EXPECT_EQ(svg.Evaluate("//svg:text[@id='empty']"), "");
    } else {
      EXPECT_EQ(svg.Evaluate("//svg:text[@id='empty']"), c.groups == 0 ? "no parts" : "no polygon to draw");
      EXPECT_EQ(svg.Evaluate("//svg:rect[@id='scale-bar']/@width"), "");
    }
  }
}

TEST(PreviewSvg, ViewsAreSideBySideWithTheirCaptions) {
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
}

// A unit square or a right triangle in each of the design's planes: the views it lies across draw it
// whole, the others see it edge on, as a line. Expected points are given as offsets from the view's
// centre in reaches (the distance to the farthest vertex), to the right and up on the page.
TEST(PreviewSvg, PolygonsLandInEachViewWithTheirAxesAcrossAndUp) {
  struct Shape {
    bool closed;
    std::vector<PathPoint> points;
  };
  struct Case {
    const char* what;
    std::vector<std::array<double, 3>> vertices;
    Shape views[3];  // front, top, side
  };
  const Case cases[] = {
      {"square in the x-y plane",
       kUnitSquare,
       {{false, {{-1, 0}, {1, 0}}},
        {true, {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}}},
        {false, {{-1, 0}, {1, 0}}}}},
      // Seen from ahead the right wing (+x) is on the left.
      {"triangle in the x-z plane",
       {{0, 0, 0}, {1, 0, 0}, {0, 0, 1}},
       {{true, {{1, -1}, {-1, -1}, {1, 1}}}, {false, {{-1, 0}, {1, 0}}}, {false, {{0, -1}, {0, 1}}}}},
      {"triangle in the y-z plane",
       {{0, 0, 0}, {0, 1, 0}, {0, 0, 1}},
       {{false, {{0, -1}, {0, 1}}}, {false, {{0, -1}, {0, 1}}}, {true, {{-1, -1}, {1, -1}, {-1, 1}}}}},
  };
  const PreviewLayout layout(1200, 1);
  // The margin around the drawing is even and small.
  EXPECT_GT(layout.ViewSize() / 2 - layout.Reach(), 0);
  EXPECT_LT(layout.ViewSize() / 2 - layout.Reach(), layout.ViewSize() / 5);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<std::uint32_t> face;
    for (std::uint32_t i = 0; i < c.vertices.size(); ++i) face.push_back(i);
    const std::string text =
        RenderPreviewSvg(MakeDocument({PartFromCoordinates("P", c.vertices, {face}, kRed)}));
    const SvgProbe svg(text);
    ASSERT_EQ(svg.ParseErrors(), "");
    for (int view = 0; view < 3; ++view) {
      SCOPED_TRACE(kViewNames[view]);
      const double centreX = layout.ViewLeft(view) + layout.ViewSize() / 2;
      const double centreY = layout.ViewTop() + layout.ViewSize() / 2;
      std::vector<PathPoint> expected;
      for (const PathPoint& p : c.views[view].points)
        expected.push_back({centreX + p.x * layout.Reach(), centreY - p.y * layout.Reach()});
      const std::vector<Subpath> drawn = Drawn(svg, 1, kViewNames[view]);
      ASSERT_EQ(drawn.size(), 1u);
      EXPECT_EQ(drawn[0].closed, c.views[view].closed);
      ExpectSamePoints(expected, drawn[0].points);
    }
    // No coordinate has more than a tenth of a pixel.
    EXPECT_FALSE(std::regex_search(text, std::regex(R"(d="[^"]*\.[0-9][0-9])"))) << text;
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
    const auto spans = [&](const char* view) {
      const std::vector<PathPoint> points = PointsOf(Drawn(svg, 1, view));
      PathPoint low = points.at(0), high = points.at(0);
      for (const PathPoint& p : points) {
        low = {std::min(low.x, p.x), std::min(low.y, p.y)};
        high = {std::max(high.x, p.x), std::max(high.y, p.y)};
      }
      return PathPoint{high.x - low.x, high.y - low.y};
    };
    const PathPoint xz = spans("front"), xy = spans("top"), yz = spans("side");
    // The largest half-extent, x's 2 units, reaches from a view's centre to its drawing's edge.
    const double perUnit = PreviewLayout(size, 1).Reach() / 2;
    // Each end within half a tenth of a pixel.
    const double tolerance = 2 * kTenth;
    EXPECT_NEAR(xz.x, 4 * perUnit, tolerance);
    EXPECT_NEAR(xz.y, 1 * perUnit, tolerance);
    EXPECT_NEAR(xy.x, 4 * perUnit, tolerance);
    EXPECT_NEAR(xy.y, 2 * perUnit, tolerance);
    EXPECT_NEAR(yz.x, 2 * perUnit, tolerance);
    EXPECT_NEAR(yz.y, 1 * perUnit, tolerance);

    const std::string label = svg.Evaluate("//svg:text[@id='scale-label']");
    ASSERT_NE(label.find(" unit"), std::string::npos) << label;
    const double units = std::stod(label);
    EXPECT_NEAR(svg.Number("//svg:rect[@id='scale-bar']/@width"), units * perUnit, 0.02) << label;
  }
}

// A path per colour in each view, in the order the part's polygons first use them; polygons of one
// colour share their path.
TEST(PreviewSvg, FillsEachPolygonWithItsOwnColourRedInTheLowByte) {
  DesignPart part = PartFromCoordinates("Three", kUnitSquare, {{0, 1, 2}, {0, 2, 3}, {1, 2, 3}}, kRed);
  part.polygons[0].color = 0x00336699;
  part.polygons[1].color = 0xFF00FF00;  // the high byte is not part of the colour
  part.polygons[2].color = 0x00336699;
  part.color = 0x00FFFFFF;
  const SvgProbe svg(RenderPreviewSvg(MakeDocument({part})));
  ASSERT_EQ(svg.ParseErrors(), "");
  for (const char* view : kViewNames) {
    SCOPED_TRACE(view);
    const std::string paths = "//svg:g[@class='part']/svg:path[@class='" + std::string(view) + "']";
    EXPECT_EQ(svg.Number("count(" + paths + ")"), 2);
    EXPECT_EQ(svg.Evaluate("(" + paths + ")[1]/@fill"), "#996633");
    EXPECT_EQ(svg.Evaluate("(" + paths + ")[1]/@stroke"), "#5b3d1e");  // darker, three fifths
    EXPECT_EQ(svg.Evaluate("(" + paths + ")[2]/@fill"), "#00ff00");
    EXPECT_EQ(svg.Evaluate("(" + paths + ")[2]/@stroke"), "#009900");
  }
  // Seen from above the triangles are whole, and the first colour's path holds two.
  EXPECT_EQ(ParsePathData(svg.Evaluate("(//svg:path[@class='top'])[1]/@d")).size(), 2u);
  EXPECT_EQ(ParsePathData(svg.Evaluate("(//svg:path[@class='top'])[2]/@d")).size(), 1u);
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
    std::size_t drawn = 0;
    for (const char* view : kViewNames) drawn += Drawn(svg, 1, view).size();
    EXPECT_EQ(drawn, 3u);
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
    for (const char* view : kViewNames) {
      const Box box = ViewBox(svg, std::string("view-") + view);
      const std::vector<PathPoint> points = PointsOf(Drawn(svg, 1, view));
      EXPECT_FALSE(points.empty()) << view;
      for (const PathPoint& p : points) {
        EXPECT_GE(p.x, box.left) << view;
        EXPECT_LE(p.x, box.left + box.size) << view;
        EXPECT_GE(p.y, box.top) << view;
        EXPECT_LE(p.y, box.top + box.size) << view;
      }
    }
  }
}

// A part "Frame" spans 0 to 100 on every axis; polygons of a second part, "Small", in the plane z = 50,
// are placed by where the top view (1200 pixels wide) draws them: offsets in pixels, right and down,
// from the middle of the pixel at column 620, row 250.
class TopViewPixels {
 public:
  TopViewPixels() : layout_(1200, 2) {}

  static constexpr PathPoint kAnchor{620.5, 250.5};

  DesignDocument Document(const std::vector<std::vector<PathPoint>>& polygons) const {
    std::vector<std::array<double, 3>> points;
    std::vector<std::vector<std::uint32_t>> faces;
    for (const std::vector<PathPoint>& polygon : polygons) {
      faces.emplace_back();
      for (const PathPoint& offset : polygon) {
        faces.back().push_back(static_cast<std::uint32_t>(points.size()));
        points.push_back(Design(offset));
      }
    }
    return MakeDocument(
        {PartFromCoordinates("Frame", {{0, 0, 0}, {100, 0, 0}, {100, 100, 100}, {0, 100, 100}},
                             {{0, 1, 2, 3}}, kRed),
         PartFromCoordinates("Small", points, faces, kRed)});
  }

  static PathPoint Page(const PathPoint& offset) { return {kAnchor.x + offset.x, kAnchor.y + offset.y}; }

 private:
  // Where the design puts a vertex that the top view draws at `offset`.
  std::array<double, 3> Design(const PathPoint& offset) const {
    const double perUnit = layout_.Reach() / 50;
    const double centreX = layout_.ViewLeft(1) + layout_.ViewSize() / 2;
    const double centreY = layout_.ViewTop() + layout_.ViewSize() / 2;
    const PathPoint page = Page(offset);
    return {50 + (page.x - centreX) / perUnit, 50 - (page.y - centreY) / perUnit, 50};
  }

  PreviewLayout layout_;
};

// What the picture can show of polygons smaller than a pixel: a dot in the middle of the pixel, one for
// however many fall on it; a polygon that lies on a line is that line.
TEST(PreviewSvg, PolygonsSmallerThanAPixelAreDotsOnePerPixel) {
  struct Case {
    const char* what;
    std::vector<std::vector<PathPoint>> polygons;  // offsets in pixels from the anchor pixel's middle
    std::vector<PathPoint> dots;                   // the middles of the pixels dotted
    std::vector<std::vector<PathPoint>> lines;     // each line's ends
    std::vector<std::vector<PathPoint>> closed;
  };
  const std::vector<PathPoint> smallSquare = {{-0.3, -0.3}, {0.3, -0.3}, {0.3, 0.3}, {-0.3, 0.3}};
  const Case cases[] = {
      {"a square smaller than a pixel", {smallSquare}, {{0, 0}}, {}, {}},
      {"three on one pixel",
       {{{-0.3, -0.3}, {0, -0.3}, {0, 0}},
        {{0, 0}, {0.3, 0}, {0.3, 0.3}},
        {{-0.2, 0.1}, {0.2, 0.1}, {0, 0.3}}},
       {{0, 0}},
       {},
       {}},
      {"on pixels side by side",
       {smallSquare, {{0.7, -0.3}, {1.3, -0.3}, {1.3, 0.3}, {0.7, 0.3}}, {{0, 1.1}, {0.2, 1.1}, {0.1, 0.8}}},
       {{0, 0}, {1, 0}, {0, 1}},
       {},
       {}},
      {"across a pixel's edge: the pixel of its middle",
       {{{0.7, 0}, {0.1, 0}, {0.1, 0.2}}},
       {{0, 0}},
       {},
       {}},
      {"on a line shorter than a pixel", {{{-0.4, 0}, {0, 0}, {0.4, 0}}}, {{0, 0}}, {}, {}},
      {"all vertices in one place", {{{0.2, 0.2}, {0.2, 0.2}, {0.2, 0.2}}}, {{0, 0}}, {}, {}},
      {"on a line, its ends out of order", {{{-3, 0}, {1, 0}, {3, 0}, {-1, 0}}}, {}, {{{-3, 0}, {3, 0}}}, {}},
      {"on a slanting line", {{{-2, -2}, {2, 2}, {0, 0}}}, {}, {{{-2, -2}, {2, 2}}}, {}},
      {"two vertices", {{{-2, 1}, {2, 1}}}, {}, {{{-2, 1}, {2, 1}}}, {}},
      {"a pixel wide, less high",
       {{{-0.5, -0.2}, {0.5, -0.2}, {0.5, 0.2}, {-0.5, 0.2}}},
       {},
       {},
       {{{-0.5, -0.2}, {0.5, -0.2}, {0.5, 0.2}, {-0.5, 0.2}}}},
      {"a pixel high, less wide",
       {{{-0.2, -0.5}, {0.2, -0.5}, {0.2, 0.5}, {-0.2, 0.5}}},
       {},
       {},
       {{{-0.2, -0.5}, {0.2, -0.5}, {0.2, 0.5}, {-0.2, 0.5}}}},
      {"a pixel wide",
       {{{-0.5, -0.5}, {0.5, -0.5}, {0.5, 0.5}, {-0.5, 0.5}}},
       {},
       {},
       {{{-0.5, -0.5}, {0.5, -0.5}, {0.5, 0.5}, {-0.5, 0.5}}}},
      {"thin but long",
       {{{-3, -0.1}, {3, -0.1}, {3, 0.1}, {-3, 0.1}}},
       {},
       {},
       {{{-3, -0.1}, {3, -0.1}, {3, 0.1}, {-3, 0.1}}}},
      {"small and large together",
       {smallSquare, {{-3, 3}, {3, 3}, {0, 5}}, {{0.1, 0.1}, {0.2, 0.2}, {0.1, 0.2}}},
       {{0, 0}},
       {},
       {{{-3, 3}, {3, 3}, {0, 5}}}},
  };
  const TopViewPixels top;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const SvgProbe svg(RenderPreviewSvg(top.Document(c.polygons)));
    ASSERT_EQ(svg.ParseErrors(), "");
    std::vector<PathPoint> dots;
    std::vector<Subpath> lines, closed;
    for (const Subpath& subpath : Drawn(svg, 2, "top")) {
      if (subpath.IsDot()) {
        dots.push_back(subpath.points.front());
      } else {
        (subpath.closed ? closed : lines).push_back(subpath);
      }
    }
    std::vector<PathPoint> expectedDots;
    for (const PathPoint& dot : c.dots) expectedDots.push_back(TopViewPixels::Page(dot));
    ExpectSamePoints(expectedDots, dots, 1e-9);
    ASSERT_EQ(lines.size(), c.lines.size());
    for (std::size_t i = 0; i < lines.size(); ++i) {
      EXPECT_EQ(lines[i].points.size(), 2u);
      ExpectSamePoints({TopViewPixels::Page(c.lines[i][0]), TopViewPixels::Page(c.lines[i][1])},
                       lines[i].points);
    }
    ASSERT_EQ(closed.size(), c.closed.size());
    for (std::size_t i = 0; i < closed.size(); ++i) {
      std::vector<PathPoint> expected;
      for (const PathPoint& offset : c.closed[i]) expected.push_back(TopViewPixels::Page(offset));
      ExpectSamePoints(expected, closed[i].points);
    }
    // Every polygon counts, drawn as a dot or not.
    EXPECT_EQ(svg.Evaluate("//svg:text[@id='heading']"), "2 parts and " +
                                                             std::to_string(1 + c.polygons.size()) +
                                                             " polygons as the Hangarix project holds them");
  }
}

// Under the nonzero fill rule, subpaths of one path that overlap turning opposite ways cancel out. The
// polygons a view sees turning clockwise share one path, those turning the other way another: each
// path's overlaps fill, and where a part's near and far sides overlap both fill, as before.
TEST(PreviewSvg, EachPathsPolygonsTurnOneWay) {
  // Squares in the x-y plane; seen from above, the design's y grows up the page.
  const std::vector<std::array<double, 3>> points = {{0, 0, 0},   {60, 0, 0},   {60, 60, 0},   {0, 60, 0},
                                                     {40, 40, 0}, {100, 40, 0}, {100, 100, 0}, {40, 100, 0}};
  struct Case {
    const char* what;
    std::vector<std::vector<std::uint32_t>> faces;
    std::vector<std::size_t> subpathsPerPath;
  };
  const Case cases[] = {
      {"both turning one way", {{0, 1, 2, 3}, {4, 5, 6, 7}}, {2}},
      {"turning opposite ways", {{0, 1, 2, 3}, {7, 6, 5, 4}}, {1, 1}},
      {"three, one turning the other way", {{0, 1, 2, 3}, {7, 6, 5, 4}, {1, 2, 6, 5}}, {2, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const SvgProbe svg(
        RenderPreviewSvg(MakeDocument({PartFromCoordinates("Squares", points, c.faces, kRed)})));
    ASSERT_EQ(svg.ParseErrors(), "");
    EXPECT_EQ(svg.Evaluate("//svg:g[@class='parts']/@fill-rule"), "nonzero");
    const std::vector<std::string> paths = PathData(svg, 1, "top");
    ASSERT_EQ(paths.size(), c.subpathsPerPath.size());
    std::vector<double> turns;
    for (std::size_t i = 0; i < paths.size(); ++i) {
      const std::vector<Subpath> subpaths = ParsePathData(paths[i]);
      ASSERT_EQ(subpaths.size(), c.subpathsPerPath[i]) << "path " << i;
      for (const Subpath& subpath : subpaths) {
        EXPECT_TRUE(subpath.closed);
        EXPECT_GT(TwiceArea(subpath) * TwiceArea(subpaths.front()), 0) << "path " << i;
      }
      turns.push_back(TwiceArea(subpaths.front()));
    }
    if (turns.size() == 2) {
      EXPECT_LT(turns[0] * turns[1], 0);
    }
  }
}

// Renderers pay for every crossing of a path's edges: a hundred squares across the whole view, one
// inside the other, are spread over several path elements, and every square is drawn.
TEST(PreviewSvg, LongOutlinesAreSpreadOverSeveralPaths) {
  std::vector<std::array<double, 3>> points;
  std::vector<std::vector<std::uint32_t>> faces;
  for (int i = 0; i < 100; ++i) {
    const double low = i * 0.1, high = 100 - i * 0.1;
    const auto first = static_cast<std::uint32_t>(points.size());
    for (const auto& [x, y] :
         {std::pair{low, low}, std::pair{high, low}, std::pair{high, high}, std::pair{low, high}})
      points.push_back({x, y, 0});
    faces.push_back({first, first + 1, first + 2, first + 3});
  }
  const SvgProbe svg(RenderPreviewSvg(MakeDocument({PartFromCoordinates("Nested", points, faces, kRed)})));
  ASSERT_EQ(svg.ParseErrors(), "");
  for (const char* view : kViewNames) {
    SCOPED_TRACE(view);
    EXPECT_GT(PathData(svg, 1, view).size(), 2u);
    EXPECT_EQ(Drawn(svg, 1, view).size(), 100u);
  }
}

// The picture goes out through the file seam as the project's files do, so that its failures read alike.
TEST(PreviewSvg, IsWrittenWholeThroughTheFileSeam) {
  const DesignDocument document =
      MakeDocument({PartFromCoordinates("Square", kUnitSquare, kSquareFace, kRed)});
  const ProjectPlan plan(document);
  MemoryFileSystem sink;
  WritePreviewSvg(plan, 640, "/out/p.svg", sink);
  EXPECT_EQ(sink.files.at("/out/p.svg").flushed, RenderPreviewSvg(document, 640));
  EXPECT_EQ(sink.openFiles, 0);

  for (int failAt = 1; failAt <= sink.operations; ++failAt) {
    MemoryFileSystem failing;
    failing.failAt = failAt;
    EXPECT_THROW(WritePreviewSvg(plan, 640, "/out/p.svg", failing), WriteError) << failAt;
    EXPECT_EQ(failing.openFiles, 0) << failAt;
  }
}

}  // namespace
}  // namespace kwc2hx::test
