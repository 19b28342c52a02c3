#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace kwc2hx::test {

// A picture rendered to pixels: 8-bit RGBA, rows from the top.
struct Pixels {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgba;

  const std::uint8_t* At(int x, int y) const { return &rgba[(static_cast<std::size_t>(y) * width + x) * 4]; }
};

// A point of a picture, in its pixels.
struct PathPoint {
  double x = 0;
  double y = 0;
};

// One subpath of an SVG path: where it starts and where each of its lines ends, in absolute terms.
struct Subpath {
  std::vector<PathPoint> points;
  bool closed = false;  // it ends in z

  // An open subpath that never leaves its first point, which round caps draw as a dot.
  bool IsDot() const;
};

// The subpaths of SVG path data of straight lines (M, L, H, V, Z, each relative or absolute, numbers
// as the path grammar spells them); anything else in it fails the test.
std::vector<Subpath> ParsePathData(const std::string& d);

// An SVG document as other programs see it: written to a file of its own, checked and queried by
// libxml2's xmllint and drawn by librsvg's rsvg-convert.
class SvgProbe {
 public:
  explicit SvgProbe(const std::string& svg);
  ~SvgProbe();
  SvgProbe(const SvgProbe&) = delete;
  SvgProbe& operator=(const SvgProbe&) = delete;

  const std::filesystem::path& Path() const { return path_; }

  // Empty when the document is well-formed XML, else xmllint's complaint.
  std::string ParseErrors() const;
  // The string value of an XPath 1.0 expression; `svg:` names the SVG namespace.
  std::string Evaluate(const std::string& xpath) const;
  double Number(const std::string& xpath) const;
  // The values of the attributes an XPath 1.0 expression selects, in document order.
  std::vector<std::string> AttributeValues(const std::string& xpath) const;
  // Renders at the document's own size; a failure of the renderer fails the test and gives no pixels.
  Pixels Render() const;

 private:
  std::filesystem::path path_;
};

}  // namespace kwc2hx::test
