#include <gtest/gtest.h>

#include <array>
#include <string>
#include <utility>
#include <vector>

#include "preview/PreviewLayout.h"
#include "preview/PreviewSvg.h"
#include "support/DesignBuilder.h"
#include "support/RandomDesign.h"
#include "support/SampleAircraft.h"
#include "support/SvgProbe.h"

namespace kwc2hx::test {
namespace {

const char* const kViews[] = {"view-front", "view-top", "view-side"};

// The parts below are pure red; the page, frames, labels and scale bar are shades of grey.
bool IsPartInk(const std::uint8_t* rgba) {
  const int red = rgba[0], green = rgba[1], blue = rgba[2];
  return rgba[3] > 0 && red - std::max(green, blue) > 60;
}

struct InkCount {
  std::vector<int> insideView;
  int outside = 0;
};

InkCount CountInk(const SvgProbe& svg, const Pixels& pixels) {
  struct Box {
    double left, top, right, bottom;
  };
  std::vector<Box> boxes;
  for (const char* view : kViews) {
    const std::string rect = std::string("//svg:rect[@id='") + view + "']";
    const double left = svg.Number(rect + "/@x"), top = svg.Number(rect + "/@y");
    boxes.push_back({left, top, left + svg.Number(rect + "/@width"), top + svg.Number(rect + "/@height")});
  }
  InkCount count{std::vector<int>(boxes.size()), 0};
  for (int y = 0; y < pixels.height; ++y) {
    for (int x = 0; x < pixels.width; ++x) {
      if (!IsPartInk(pixels.At(x, y))) continue;
      bool inside = false;
      for (std::size_t i = 0; i < boxes.size(); ++i) {
        if (x >= boxes[i].left && x < boxes[i].right && y >= boxes[i].top && y < boxes[i].bottom) {
          ++count.insideView[i];
          inside = true;
        }
      }
      if (!inside) ++count.outside;
    }
  }
  return count;
}

// A tetrahedron 3 wide in x, 2 deep in y and 1 high in z: some area in every view.
DesignPart RedTetrahedron(double offset = 0) {
  const double o = offset;
  return PartFromCoordinates("Tetra", {{o, o, o}, {o + 3, o, o}, {o, o + 2, o}, {o, o, o + 1}},
                             {{0, 1, 2}, {0, 1, 3}, {0, 2, 3}, {1, 2, 3}}, 0x000000FF);
}

TEST(PreviewRender, PartsInkEachViewAndNothingOutsideTheViews) {
  struct Case {
    const char* what;
    DesignDocument document;
    int size;
  };
  const Case cases[] = {
      {"one part", MakeDocument({RedTetrahedron()}), 600},
      {"one part, wide picture", MakeDocument({RedTetrahedron()}), 1600},
      {"far from the origin", MakeDocument({RedTetrahedron(1e6)}), 600},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const SvgProbe svg(RenderPreviewSvg(c.document, c.size));
    const Pixels pixels = svg.Render();
    ASSERT_GT(pixels.width, 0);
    EXPECT_EQ(pixels.width, c.size);
    const InkCount ink = CountInk(svg, pixels);
    for (std::size_t i = 0; i < ink.insideView.size(); ++i) {
      const double box = svg.Number(std::string("//svg:rect[@id='") + kViews[i] + "']/@width");
      EXPECT_GT(ink.insideView[i], box * box / 50) << kViews[i];
    }
    EXPECT_EQ(ink.outside, 0);
  }
}

TEST(PreviewRender, EmptyDesignRendersWithoutPartInk) {
  const SvgProbe svg(RenderPreviewSvg(DesignDocument{}, 600));
  const Pixels pixels = svg.Render();
  ASSERT_GT(pixels.width, 0);
  const InkCount ink = CountInk(svg, pixels);
  EXPECT_EQ(ink.insideView, std::vector<int>(3, 0));
  EXPECT_EQ(ink.outside, 0);
}

// Designs with every byte in their names, coordinates of any bit pattern, indices anywhere and more
// than 30 parts: the picture always parses, renders and holds only numbers in its outlines.
TEST(PreviewRender, RandomDesignsAlwaysGiveAPictureThatParsesAndRenders) {
  for (std::uint64_t seed = 1; seed <= 24; ++seed) {
    SCOPED_TRACE(seed);
    RandomDesignLimits limits;
    limits.validIndices = seed % 2 == 0;
    limits.maxParts = seed % 3 == 0 ? 36 : 4;
    const DesignDocument document = RandomDesign(seed, limits).Document();
    const SvgProbe svg(RenderPreviewSvg(document, 400));
    ASSERT_EQ(svg.ParseErrors(), "");
    EXPECT_EQ(svg.Number("count(//svg:g[@class='part'])"), std::min<std::size_t>(document.parts.size(), 30));
    // Each path's data parses as lines and moves between numbers.
    const std::vector<std::string> paths = svg.AttributeValues("//svg:g[@class='part']/svg:path/@d");
    EXPECT_EQ(paths.size(), svg.Number("count(//svg:g[@class='part']/svg:path)"));
    for (const std::string& d : paths) {
      EXPECT_FALSE(d.empty());
      EXPECT_EQ(d.find_first_not_of("0123456789.- MmlhzZ"), std::string::npos) << d;
      ParsePathData(d);
    }
    EXPECT_GT(svg.Render().width, 0);
  }
}

// The bundled sample: every part drawn, inside its views. At the usual width none of its polygons is
// smaller than a pixel, so each is drawn on its own in every view.
TEST(PreviewRender, SampleAircraftShowsEveryPart) {
  const DesignDocument document = SampleAircraft();
  const SvgProbe svg(RenderPreviewSvg(document));
  ASSERT_EQ(svg.ParseErrors(), "");
  EXPECT_EQ(svg.Number("count(//svg:g[@class='part'])"), document.parts.size());
  for (std::size_t i = 0; i < document.parts.size(); ++i) {
    const std::string group = "(//svg:g[@class='part'])[" + std::to_string(i + 1) + "]";
    for (const char* view : {"front", "top", "side"}) {
      std::size_t drawn = 0;
      for (const std::string& d : svg.AttributeValues(group + "/svg:path[@class='" + view + "']/@d")) {
        for (const Subpath& subpath : ParsePathData(d)) {
          EXPECT_FALSE(subpath.IsDot()) << document.parts[i].name << ", " << view;
          ++drawn;
        }
      }
      EXPECT_EQ(drawn, document.parts[i].polygons.size()) << document.parts[i].name << ", " << view;
    }
  }
}

// The design's x-y plane seen from above, in a picture 600 pixels wide: the pixel a design point lands
// on, for a design that spans 0 to 100 in x and y.
const std::uint8_t* TopViewPixel(const Pixels& pixels, double x, double y) {
  const PreviewLayout layout(600, 1);
  const double centreX = layout.ViewLeft(1) + layout.ViewSize() / 2;
  const double centreY = layout.ViewTop() + layout.ViewSize() / 2;
  return pixels.At(static_cast<int>(centreX + (x - 50) / 50 * layout.Reach()),
                   static_cast<int>(centreY - (y - 50) / 50 * layout.Reach()));
}

// Two red squares overlap from (40, 40) to (60, 60). Turning one way they are one path, whose nonzero
// fill covers the overlap once; turning opposite ways, as a part's near and far sides do, each fills it,
// and it is darker.
TEST(PreviewRender, OverlapsAreFilledAndNearAndFarSidesDarkenEachOther) {
  const std::vector<std::array<double, 3>> points = {{0, 0, 0},   {60, 0, 0},   {60, 60, 0},   {0, 60, 0},
                                                     {40, 40, 0}, {100, 40, 0}, {100, 100, 0}, {40, 100, 0}};
  struct Case {
    const char* what;
    std::vector<std::uint32_t> second;
    bool darker;
  };
  const Case cases[] = {
      {"turning one way", {4, 5, 6, 7}, false},
      {"turning opposite ways", {7, 6, 5, 4}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const SvgProbe svg(RenderPreviewSvg(
        MakeDocument({PartFromCoordinates("Squares", points, {{0, 1, 2, 3}, c.second}, 0x000000FF)}), 600));
    const Pixels pixels = svg.Render();
    ASSERT_GT(pixels.width, 0);
    // Red over the pale page: the less green, the more red laid on.
    const int page = TopViewPixel(pixels, -5, 50)[1];
    const int once = TopViewPixel(pixels, 20, 20)[1];
    const int overlap = TopViewPixel(pixels, 50, 50)[1];
    EXPECT_LT(once, page - 40);
    EXPECT_NEAR(TopViewPixel(pixels, 80, 80)[1], once, 2);
    if (c.darker) {
      EXPECT_LT(overlap, once - 30);
    } else {
      EXPECT_NEAR(overlap, once, 2);
    }
  }
}

// Polygons smaller than a pixel are dots, and the dots show in every view.
TEST(PreviewRender, PolygonsSmallerThanAPixelStillInk) {
  // A grey frame sets the scale: 100 units across the view; the red squares are a hundredth of a unit.
  std::vector<DesignPart> parts = {PartFromCoordinates(
      "Frame", {{0, 0, 0}, {100, 0, 0}, {100, 100, 100}, {0, 100, 100}}, {{0, 1, 2, 3}}, 0x00808080)};
  std::vector<std::array<double, 3>> points;
  std::vector<std::vector<std::uint32_t>> faces;
  for (int i = 0; i < 20; ++i) {
    const double x = 20 + 3 * i, y = 30 + 2 * i, z = 40 + i;
    for (const auto& [dx, dy] : {std::pair{0.0, 0.0}, std::pair{0.01, 0.0}, std::pair{0.01, 0.01}}) {
      points.push_back({x + dx, y + dy, z + dx});
    }
    faces.push_back({3u * i, 3u * i + 1, 3u * i + 2});
  }
  parts.push_back(PartFromCoordinates("Specks", points, faces, 0x000000FF));
  const SvgProbe svg(RenderPreviewSvg(MakeDocument(parts), 1200));
  const Pixels pixels = svg.Render();
  ASSERT_GT(pixels.width, 0);
  const InkCount ink = CountInk(svg, pixels);
  for (std::size_t i = 0; i < ink.insideView.size(); ++i) EXPECT_GE(ink.insideView[i], 20) << kViews[i];
  EXPECT_EQ(ink.outside, 0);
}

}  // namespace
}  // namespace kwc2hx::test
