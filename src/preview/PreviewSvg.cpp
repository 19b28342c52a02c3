#include "preview/PreviewSvg.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "design/DesignColor.h"
#include "design/FinitePoint.h"
#include "exchange/Windows1252.h"
#include "files/WriteWholeFile.h"
#include "files/XmlText.h"
#include "preview/PartViewPaths.h"
#include "preview/PreviewBounds.h"
#include "preview/PreviewLayout.h"
#include "preview/ScaleBar.h"
#include "texts/CompiledTexts.h"
#include "texts/TextId.h"
#include "writer/ProjectPlan.h"

namespace kwc2hx {
namespace {

// A vertex as the design holds it: x towards the right wing, y towards the nose, z up.
using WrittenPoint = std::array<double, 3>;
constexpr std::array<const char*, 3> kAxisNames = {"x", "y", "z"};

// The three views of a drawing of an aircraft, each looking along the axis it leaves out. Seen from the
// front, the right wing (+x) is on the left, so x grows to the left there.
struct ViewAxes {
  const char* name;
  TextId caption;
  int across;
  bool acrossLeft;  // the across axis grows to the left
  int up;
};
constexpr std::array<ViewAxes, 3> kViews = {{{"front", "IDS_VIEW_FRONT"_text, 0, true, 2},
                                             {"top", "IDS_VIEW_TOP"_text, 0, false, 1},
                                             {"side", "IDS_VIEW_SIDE"_text, 1, false, 2}}};

// The vertices of a polygon that the project files hold and that have a place in the picture: those
// whose coordinates are all finite. Fewer than two have no outline to draw.
void DrawableVertices(const PlannedPart::Polygon& polygon, std::vector<WrittenPoint>& vertices) {
  vertices.clear();
  for (const DesignPoint& point : polygon.vertices) {
    if (IsFinitePoint(point)) vertices.push_back({point.x, point.y, point.z});
  }
}

std::string Number(double value) {
  char text[64];
  const auto result = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, 2);
  return std::string(text, result.ptr);
}

std::string FillColor(std::uint32_t stored) {
  return DesignColor::Decode(stored).Hex();
}

// The outline is a darker shade, so that pale parts stay visible on the white page.
std::string OutlineColor(std::uint32_t stored) {
  const DesignColor color = DesignColor::Decode(stored);
  const auto darken = [](std::uint8_t channel) { return static_cast<std::uint8_t>(channel * 3 / 5); };
  return DesignColor{darken(color.red), darken(color.green), darken(color.blue)}.Hex();
}

// The picture is a file: its words are English whatever the user's language, as the project's are.
std::string Said(const Message& message) {
  return EnglishText(message);
}

class SvgPicture {
 public:
  SvgPicture(const PreviewLayout& layout, const PreviewBounds& bounds) : layout_(layout), bounds_(bounds) {}

  std::string Render(const std::string& title, const ProjectPlan& plan) {
    const std::vector<PlannedPart>& parts = plan.Parts();
    const std::size_t partsInDesign = plan.PartsInDesign();
    std::string heading;
    if (parts.empty()) {
      heading = Said(Message("IDS_PICTURE_NO_PARTS"_text));
    } else {
      // All polygons of the written parts, drawn or not.
      heading = Said(Message(
          partsInDesign > parts.size() ? "IDS_PICTURE_HEADING_FIRST"_text : "IDS_PICTURE_HEADING"_text,
          {CountOf(parts.size(), "IDS_ONE_PART"_text, "IDS_PARTS"_text),
           CountOf(plan.PolygonCount(), "IDS_ONE_POLYGON"_text, "IDS_POLYGONS"_text)}));
    }

    const std::string width = std::to_string(static_cast<int>(layout_.Width()));
    const std::string height = std::to_string(static_cast<int>(layout_.Height()));
    out_ += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    out_ += "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + width + "\" height=\"" + height +
            "\" viewBox=\"0 0 " + width + " " + height +
            "\" font-family=\"DejaVu Sans, Verdana, Arial, sans-serif\">\n";
    out_ += "<title>" + EscapeXmlText(title.empty() ? Said(Message("IDS_PICTURE_UNTITLED"_text)) : title) +
            ": " + heading + "</title>\n";
    out_ += "<rect width=\"" + width + "\" height=\"" + height + "\" fill=\"#ffffff\"/>\n";
    Text("id=\"title\"", layout_.Margin(), layout_.Margin() + layout_.Width() * 0.022, 0.022, "#111111",
         title);
    Text("id=\"heading\"", layout_.Width() - layout_.Margin(), layout_.Margin() + layout_.Width() * 0.022,
         0.014, "#444444", heading, "end");
    for (int view = 0; view < 3; ++view) ViewFrame(view);
    if (bounds_.Empty()) {
      Text("id=\"empty\"", layout_.Width() / 2, layout_.ViewTop() + layout_.ViewSize() / 2, 0.03, "#888888",
           Said(Message(parts.empty() ? "IDS_PICTURE_NO_PARTS"_text : "IDS_PICTURE_NO_POLYGON"_text)),
           "middle");
    }
    DrawParts(parts);
    if (!bounds_.Empty()) DrawScaleBar();
    DrawLegend(parts);
    if (partsInDesign > parts.size()) {
      Text("id=\"left-out\"", layout_.Width() - layout_.Margin(),
           layout_.FooterTop() + layout_.Width() * 0.015, 0.014, "#b00000",
           Said(Message("IDS_PICTURE_LEFT_OUT"_text,
                        {CountOf(partsInDesign - parts.size(), "IDS_ONE_PART"_text, "IDS_PARTS"_text),
                         std::to_string(kMaxProjectParts)})),
           "end");
    }
    out_ += "</svg>\n";
    return std::move(out_);
  }

 private:
  // `fontShare` is the font size as a share of the picture's width.
  // `name` is an id="..." or class="..." attribute.
  void Text(const std::string& name, double x, double y, double fontShare, const char* color,
            const std::string& utf8, const char* anchor = "start") {
    out_ += "<text " + name + " x=\"" + Number(x) + "\" y=\"" + Number(y) + "\" font-size=\"" +
            Number(layout_.Width() * fontShare) + "\" fill=\"" + color + "\" text-anchor=\"" + anchor +
            "\">" + EscapeXmlText(utf8) + "</text>\n";
  }

  void ViewFrame(int view) {
    const ViewAxes axes = kViews[view];
    const std::string across = kAxisNames[axes.across];
    const std::string up = kAxisNames[axes.up];
    const double toRight = axes.acrossLeft ? -1 : 1;
    const double left = layout_.ViewLeft(view);
    const double top = layout_.ViewTop();
    const double size = layout_.ViewSize();
    out_ += "<rect class=\"view\" id=\"view-" + std::string(axes.name) + "\" x=\"" + Number(left) +
            "\" y=\"" + Number(top) + "\" width=\"" + Number(size) + "\" height=\"" + Number(size) +
            "\" fill=\"#f6f7f9\" stroke=\"#9a9a9a\" stroke-width=\"1\"/>\n";

    // Two arrows in a lower corner show which way each axis grows.
    const double originX = axes.acrossLeft ? left + size * 0.96 : left + size * 0.04;
    const double originY = top + size * 0.96;
    const double arrow = size * 0.09;
    const double head = size * 0.015;
    const std::string x0 = Number(originX), y0 = Number(originY);
    const std::string xEnd = Number(originX + toRight * arrow), yEnd = Number(originY - arrow);
    out_ += "<g class=\"axes\" stroke=\"#666666\" stroke-width=\"1.5\" fill=\"none\">";
    out_ += "<polyline points=\"" + xEnd + "," + y0 + " " + x0 + "," + y0 + " " + x0 + "," + yEnd + "\"/>";
    out_ += "<polyline points=\"" + Number(originX + toRight * (arrow - head)) + "," +
            Number(originY - head) + " " + xEnd + "," + y0 + " " +
            Number(originX + toRight * (arrow - head)) + "," + Number(originY + head) + "\"/>";
    out_ += "<polyline points=\"" + Number(originX - head) + "," + Number(originY - arrow + head) + " " + x0 +
            "," + yEnd + " " + Number(originX + head) + "," + Number(originY - arrow + head) + "\"/>";
    out_ += "</g>\n";
    const double font = 0.013;
    Text("class=\"axis\"", originX + toRight * (arrow + head), originY + layout_.Width() * font * 0.35, font,
         "#444444", across, axes.acrossLeft ? "end" : "start");
    Text("class=\"axis\"", originX, originY - arrow - head, font, "#444444", up, "middle");
    Text("class=\"caption\"", left + size / 2, top + size + layout_.Width() * 0.025, 0.015, "#222222",
         Said(Message(axes.acrossLeft ? "IDS_VIEW_CAPTION_LEFT"_text : "IDS_VIEW_CAPTION_RIGHT"_text,
                      {Message(axes.caption), across, up})),
         "middle");
  }

  // A part's polygons of one colour are drawn in each view by at most two paths (PartViewPaths), so that
  // a part of many thousand polygons costs the picture no more than its pixels show.
  void DrawParts(const std::vector<PlannedPart>& parts) {
    out_ += "<g class=\"parts\" fill-opacity=\"0.35\" fill-rule=\"nonzero\" stroke-width=\"" +
            Number(std::max(0.6, layout_.Width() / 1200)) +
            "\" stroke-linejoin=\"round\" stroke-linecap=\"round\">\n";
    // A path element's outlines reach 32 times across a view before the next element takes over: a part
    // of a few hundred polygons seen whole takes one, and no element holds so many long edges that their
    // crossings cost a renderer much.
    const auto outlineBudget =
        static_cast<std::int64_t>(32 * layout_.ViewSize() * SvgPathData::kTenthsPerPixel);
    std::vector<WrittenPoint> vertices;
    std::vector<SvgPathData::Point> projected;
    for (std::size_t i = 0; i < parts.size(); ++i) {
      const PlannedPart& part = parts[i];
      out_ += "<g class=\"part\" id=\"part-" + std::to_string(i + 1) + "\"><title>" +
              EscapeXmlText(Windows1252ToUtf8(part.Design().name)) + "</title>\n";
      // The part's colours in the order its polygons first use them, each with its paths per view.
      std::vector<std::uint32_t> colors;
      std::vector<std::array<PartViewPaths, 3>> paths;
      std::unordered_map<std::uint32_t, std::size_t> colorIndex;
      for (std::size_t j = 0; j < part.PolygonCount(); ++j) {
        const PlannedPart::Polygon polygon = part.PolygonAt(j);
        DrawableVertices(polygon, vertices);
        if (vertices.size() < 2) continue;
        const std::uint32_t color = DesignColor::Decode(polygon.design.color).Key();
        const auto [slot, added] = colorIndex.try_emplace(color, colors.size());
        if (added) {
          colors.push_back(color);
          paths.push_back(
              {PartViewPaths(outlineBudget), PartViewPaths(outlineBudget), PartViewPaths(outlineBudget)});
        }
        for (int view = 0; view < 3; ++view) {
          Project(view, vertices, projected);
          paths[slot->second][view].AddPolygon(projected);
        }
      }
      for (int view = 0; view < 3; ++view) {
        for (std::size_t c = 0; c < colors.size(); ++c) {
          const std::string attributes = "class=\"" + std::string(kViews[view].name) + "\" fill=\"" +
                                         FillColor(colors[c]) + "\" stroke=\"" + OutlineColor(colors[c]) +
                                         "\"";
          for (SvgPathData& path : paths[c][view].Paths()) path.AppendElements(out_, attributes);
        }
      }
      out_ += "</g>\n";
    }
    out_ += "</g>\n";
  }

  // Where `vertices` land in `view`, in tenths of a pixel.
  void Project(int view, const std::vector<WrittenPoint>& vertices,
               std::vector<SvgPathData::Point>& projected) {
    const ViewAxes axes = kViews[view];
    const double centreX = layout_.ViewLeft(view) + layout_.ViewSize() / 2;
    const double centreY = layout_.ViewTop() + layout_.ViewSize() / 2;
    const auto tenths = [](double px) {
      return static_cast<std::int32_t>(std::floor(px * SvgPathData::kTenthsPerPixel + 0.5));
    };
    projected.clear();
    for (const WrittenPoint& vertex : vertices) {
      const double across = bounds_.Normalise(axes.across, vertex[axes.across]);
      projected.push_back({tenths(centreX + (axes.acrossLeft ? -across : across) * layout_.Reach()),
                           tenths(centreY - bounds_.Normalise(axes.up, vertex[axes.up]) * layout_.Reach())});
    }
  }

  void DrawScaleBar() {
    const double log10UnitsPerPx = bounds_.Log10HalfExtent() - std::log10(layout_.Reach());
    const ScaleBar bar = ChooseScaleBar(log10UnitsPerPx, layout_.ViewSize() * 0.3);
    const double left = layout_.Margin();
    const double top = layout_.FooterTop();
    const double thick = std::max(2.0, layout_.Width() / 300);
    out_ += "<rect id=\"scale-bar\" x=\"" + Number(left) + "\" y=\"" + Number(top) + "\" width=\"" +
            Number(bar.lengthPx) + "\" height=\"" + Number(thick) + "\" fill=\"#222222\"/>\n";
    Text("id=\"scale-label\"", left + bar.lengthPx + layout_.Width() * 0.01,
         top + thick + layout_.Width() * 0.004, 0.014, "#222222", bar.label);
  }

  // Which part is which on a printout: a swatch of the part's colour and its name, in columns.
  void DrawLegend(const std::vector<PlannedPart>& parts) {
    if (parts.empty()) return;
    out_ += "<g id=\"legend\">\n";
    const double swatch = layout_.LegendRow() * 0.6;
    for (std::size_t i = 0; i < parts.size(); ++i) {
      const double x =
          layout_.Margin() + static_cast<double>(i % PreviewLayout::kLegendColumns) * layout_.LegendColumn();
      const double y =
          layout_.LegendTop() + static_cast<double>(i / PreviewLayout::kLegendColumns) * layout_.LegendRow();
      const std::uint32_t color = parts[i].Design().color;
      out_ += "<rect class=\"swatch\" x=\"" + Number(x) + "\" y=\"" + Number(y) + "\" width=\"" +
              Number(swatch) + "\" height=\"" + Number(swatch) + "\" fill=\"" + FillColor(color) +
              "\" stroke=\"" + OutlineColor(color) + "\"/>\n";
      Text("class=\"legend\"", x + swatch * 1.5, y + swatch * 0.85, 0.013, "#222222",
           Windows1252ToUtf8(parts[i].Design().name));
    }
    out_ += "</g>\n";
  }

  const PreviewLayout& layout_;
  const PreviewBounds& bounds_;
  std::string out_;
};

}  // namespace

std::string RenderPreviewSvg(const ProjectPlan& plan, int sizePx, const std::string& title) {
  PreviewBounds bounds;
  std::vector<WrittenPoint> vertices;
  for (const PlannedPart& part : plan.Parts()) {
    for (std::size_t j = 0; j < part.PolygonCount(); ++j) {
      DrawableVertices(part.PolygonAt(j), vertices);
      if (vertices.size() < 2) continue;
      for (const WrittenPoint& vertex : vertices) bounds.Add(vertex);
    }
  }
  const PreviewLayout layout(std::clamp(sizePx, kMinPreviewSize, kMaxPreviewSize), plan.Parts().size());
  return SvgPicture(layout, bounds).Render(title, plan);
}

std::string RenderPreviewSvg(const DesignDocument& document, int sizePx, const std::string& title) {
  return RenderPreviewSvg(ProjectPlan(document), sizePx, title);
}

void WritePreviewSvg(const ProjectPlan& plan, int sizePx, const std::string& path, FileSink& files,
                     const std::string& title) {
  WriteWholeFile(files, path, RenderPreviewSvg(plan, sizePx, title));
}

}  // namespace kwc2hx
