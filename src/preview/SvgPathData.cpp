#include "preview/SvgPathData.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>

namespace kwc2hx {
namespace {

constexpr std::int64_t kTenthsPerPixel = SvgPathData::kTenthsPerPixel;

// Path data as short as its grammar allows: numbers in pixels with at most one decimal, no leading zero
// and no separator where a minus sign or a second decimal point ends the number before ("m12.3-4.5.5.2z").
class PathText {
 public:
  void Command(char letter) {
    text_ += letter;
    afterNumber_ = false;
  }

  void Number(std::int64_t tenths) {
    char digits[32];
    char* end = digits;
    if (tenths < 0) *end++ = '-';
    const std::int64_t magnitude = tenths < 0 ? -tenths : tenths;
    const std::int64_t whole = magnitude / kTenthsPerPixel, tenth = magnitude % kTenthsPerPixel;
    if (whole != 0 || tenth == 0) end = std::to_chars(end, digits + sizeof digits - 2, whole).ptr;
    if (tenth != 0) {
      *end++ = '.';
      *end++ = static_cast<char>('0' + tenth);
    }
    if (afterNumber_ && digits[0] != '-' && !(digits[0] == '.' && afterPoint_)) text_ += ' ';
    text_.append(digits, end);
    afterNumber_ = true;
    afterPoint_ = tenth != 0;
  }

  // "h0": a line of no length from the pen, which a round cap draws as a dot.
  void Dot() {
    text_ += "h0";
    afterNumber_ = true;
    afterPoint_ = false;
  }

  void Pair(std::int64_t x, std::int64_t y) {
    Number(x);
    Number(y);
  }

  // Appends `piece`, which begins with a command, and carries on where it ends.
  void Append(const PathText& piece) {
    text_ += piece.text_;
    afterNumber_ = piece.afterNumber_;
    afterPoint_ = piece.afterPoint_;
  }

  std::size_t Size() const { return text_.size(); }
  const std::string& Text() const { return text_; }

 private:
  std::string text_;
  bool afterNumber_ = false;
  bool afterPoint_ = false;  // the last number has a decimal point
};

// Starts a subpath at `to` with the pen at `from`: "m dx dy", or "M x y" where that is shorter. When
// `relativePairsFollow`, the pairs after it are relative lines, which after "M" takes an "l". A relative
// move that begins a path is taken from the origin, where the pen starts.
void Move(PathText& text, SvgPathData::Point from, SvgPathData::Point to, bool relativePairsFollow) {
  PathText relative;
  relative.Command('m');
  relative.Pair(std::int64_t{to.x} - from.x, std::int64_t{to.y} - from.y);
  PathText absolute;
  absolute.Command('M');
  absolute.Pair(to.x, to.y);
  if (relativePairsFollow) absolute.Command('l');
  text.Append(relative.Size() <= absolute.Size() ? relative : absolute);
}

}  // namespace

void SvgPathData::AddClosed(const std::vector<Point>& vertices) {
  Add(Kind::kClosed, vertices.data(), vertices.size());
}

void SvgPathData::AddLine(const Point& from, const Point& to) {
  const Point ends[] = {from, to};
  Add(Kind::kLine, ends, 2);
}

void SvgPathData::AddDot(std::int32_t column, std::int32_t row) {
  const Point centre{static_cast<std::int32_t>(column * kTenthsPerPixel + kTenthsPerPixel / 2),
                     static_cast<std::int32_t>(row * kTenthsPerPixel + kTenthsPerPixel / 2)};
  Add(Kind::kDot, &centre, 1);
}

void SvgPathData::Add(Kind kind, const Point* vertices, std::size_t count) {
  std::int64_t outline = 0;
  for (std::size_t i = 1; i <= count; ++i) {
    if (i == count && kind != Kind::kClosed) break;
    const Point& a = vertices[i - 1];
    const Point& b = vertices[i % count];
    outline += std::abs(std::int64_t{b.x} - a.x) + std::abs(std::int64_t{b.y} - a.y);
  }
  subpaths_.push_back({static_cast<std::int32_t>(vertices[0].y / kTenthsPerPixel), vertices[0].x, kind,
                       vertices_.size(), count, outline});
  vertices_.insert(vertices_.end(), vertices, vertices + count);
}

void SvgPathData::AppendElements(std::string& out, const std::string& attributes) {
  std::sort(subpaths_.begin(), subpaths_.end(), [&](const Subpath& a, const Subpath& b) {
    if (a.row != b.row) return a.row < b.row;
    if (a.x != b.x) return a.x < b.x;
    if (a.kind != b.kind) return a.kind < b.kind;
    const std::int32_t ay = vertices_[a.first].y, by = vertices_[b.first].y;
    return ay != by ? ay < by : a.first < b.first;
  });
  PathText text;
  Point pen{0, 0};
  std::int64_t outline = 0;
  const auto finish = [&] {
    if (text.Size() == 0) return;
    out += "<path " + attributes + " d=\"";
    out += text.Text();
    out += "\"/>\n";
    text = PathText();
    pen = {0, 0};
    outline = 0;
  };
  const Subpath* lastDot = nullptr;
  for (const Subpath& subpath : subpaths_) {
    const Point* vertex = &vertices_[subpath.first];
    // Dots on one pixel are at one place, next to each other in this order.
    if (subpath.kind == Kind::kDot && lastDot != nullptr && vertices_[lastDot->first] == *vertex) continue;
    if (outline > 0 && outline + subpath.outline > outlineBudget_) finish();
    outline += subpath.outline;
    switch (subpath.kind) {
      case Kind::kDot:
        lastDot = &subpath;
        Move(text, pen, *vertex, false);
        text.Dot();
        pen = *vertex;
        break;
      case Kind::kLine:
        Move(text, pen, vertex[0], true);
        text.Pair(std::int64_t{vertex[1].x} - vertex[0].x, std::int64_t{vertex[1].y} - vertex[0].y);
        pen = vertex[1];
        break;
      case Kind::kClosed:
        Move(text, pen, vertex[0], true);
        for (std::size_t i = 1; i < subpath.count; ++i)
          text.Pair(std::int64_t{vertex[i].x} - vertex[i - 1].x, std::int64_t{vertex[i].y} - vertex[i - 1].y);
        text.Command('z');
        pen = vertex[0];  // closing returns the pen to the subpath's start
        break;
    }
  }
  finish();
}

}  // namespace kwc2hx
