// Draws any design (DesignInput) as the SVG three-view. Besides the sanitizers' findings, the checks
// here abort on a picture that is not well formed (every element closed in order, text without a bare
// '<' or '&'), on path data or coordinates that hold anything but numbers (a NaN or an infinity that got
// through would show as "nan" or "inf"), and on a picture without the parts' group of each part kept.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "DesignInput.h"
#include "preview/PreviewSvg.h"
#include "writer/ProjectPlan.h"

namespace kwc2hx::fuzz {
namespace {

[[noreturn]] void Fail(const char* message, std::string_view near = {}) {
  std::fprintf(stderr, "preview breach: %s: %.*s\n", message,
               static_cast<int>(near.size() > 200 ? 200 : near.size()), near.data());
  std::abort();
}

// The value of each attribute `name`="..." in `svg`.
std::vector<std::string_view> AttributeValues(std::string_view svg, std::string_view name) {
  std::vector<std::string_view> values;
  const std::string key = " " + std::string(name) + "=\"";
  for (std::size_t at = svg.find(key); at != std::string_view::npos; at = svg.find(key, at + 1)) {
    const std::size_t start = at + key.size();
    const std::size_t end = svg.find('"', start);
    if (end == std::string_view::npos) Fail("an attribute without its closing quote", svg.substr(at));
    values.push_back(svg.substr(start, end - start));
  }
  return values;
}

void CheckOnlyCharacters(std::string_view svg, std::string_view attribute, std::string_view allowed) {
  for (const std::string_view value : AttributeValues(svg, attribute)) {
    if (value.empty() || value.find_first_not_of(allowed) != std::string_view::npos)
      Fail("an attribute that is not a number", value);
  }
}

// Elements open and close in order; text and attribute values hold no bare '<', and '&' only as the
// start of an entity.
void CheckWellFormed(std::string_view svg) {
  std::vector<std::string_view> open;
  std::size_t at = 0;
  while (at < svg.size()) {
    const std::size_t tag = svg.find('<', at);
    const std::string_view text = svg.substr(at, tag - at);
    for (std::size_t amp = text.find('&'); amp != std::string_view::npos; amp = text.find('&', amp + 1)) {
      const std::string_view entity = text.substr(amp, 6);
      if (!entity.starts_with("&amp;") && !entity.starts_with("&lt;") && !entity.starts_with("&gt;") &&
          !entity.starts_with("&quot;") && !entity.starts_with("&apos;") && !entity.starts_with("&#"))
        Fail("a bare '&' in the text", text.substr(amp));
    }
    if (tag == std::string_view::npos) break;
    const std::size_t end = svg.find('>', tag);
    if (end == std::string_view::npos) Fail("a tag without its end", svg.substr(tag));
    const std::string_view inside = svg.substr(tag + 1, end - tag - 1);
    if (inside.find('<') != std::string_view::npos) Fail("a '<' inside a tag", inside);
    if (inside.starts_with("?")) {
      // the XML declaration
    } else if (inside.starts_with("/")) {
      if (open.empty() || open.back() != inside.substr(1)) Fail("an element closed out of order", inside);
      open.pop_back();
    } else if (!inside.ends_with("/")) {
      open.push_back(inside.substr(0, inside.find(' ')));
    }
    at = end + 1;
  }
  if (!open.empty()) Fail("an element left open", open.back());
}

}  // namespace
}  // namespace kwc2hx::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace kwc2hx;
  const fuzz::DesignInput input =
      fuzz::DesignInput::Decode(std::string_view(reinterpret_cast<const char*>(data), size));
  const ProjectPlan plan(input.document);
  // The title is a UTF-8 text the user typed; the part names' bytes serve as one.
  const std::string title = input.document.parts.empty() ? "" : input.document.parts[0].name;
  const std::string svg = RenderPreviewSvg(plan, input.SizePx(), title);

  fuzz::CheckWellFormed(svg);
  if (!svg.starts_with("<?xml") || !svg.ends_with("</svg>\n")) fuzz::Fail("not one SVG document", svg);
  fuzz::CheckOnlyCharacters(svg, "d", "0123456789.-MmLlHhZz ");
  for (const char* coordinate : {"x", "y", "width", "height", "font-size"})
    fuzz::CheckOnlyCharacters(svg, coordinate, "0123456789.-");
  std::size_t partGroups = 0;
  for (std::size_t at = svg.find("<g class=\"part\""); at != std::string::npos;
       at = svg.find("<g class=\"part\"", at + 1))
    ++partGroups;
  if (partGroups != plan.Parts().size()) fuzz::Fail("a part kept without its group in the picture");
  return 0;
}
