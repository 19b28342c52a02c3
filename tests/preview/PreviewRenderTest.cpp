#include <gtest/gtest.h>

#include <string>
#include <vector>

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
    EXPECT_EQ(svg.Number("count(//svg:polygon[translate(@points, '0123456789.,- ', '') != ''])"), 0);
    EXPECT_GT(svg.Render().width, 0);
  }
}

// The bundled sample: every part drawn, inside its views.
TEST(PreviewRender, SampleAircraftShowsEveryPart) {
  const DesignDocument document = SampleAircraft();
  const SvgProbe svg(RenderPreviewSvg(document));
  ASSERT_EQ(svg.ParseErrors(), "");
  EXPECT_EQ(svg.Number("count(//svg:g[@class='part'])"), document.parts.size());
  for (std::size_t i = 0; i < document.parts.size(); ++i) {
    const std::string group = "(//svg:g[@class='part'])[" + std::to_string(i + 1) + "]";
    EXPECT_EQ(svg.Number("count(" + group + "/svg:polygon)"), 3 * document.parts[i].polygons.size())
        << document.parts[i].name;
  }
}

}  // namespace
}  // namespace kwc2hx::test
