/*
 * Examines SVG text with outside tools: xmllint checks it and answers XPath queries, rsvg-convert
 * draws it and libpng loads the pixels. The constructor writes the text to a temporary file, the
 * queries run shell commands on that file and the destructor removes it. ParsePathData needs no
 * file; it turns path data into subpaths of absolute points. Bad path data, unexpected attribute
 * output and failed drawing are reported as GoogleTest failures, and the caller gets back a
 * partial or empty result.
 */
#include "support/SvgProbe.h"

#include <gtest/gtest.h>
#include <png.h>

#include <unistd.h>
#include <algorithm>
#include <atomic>
#include <cctype>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <utility>

namespace kwc2hx::test {
namespace {

std::filesystem::path UniquePath(const char* extension) {
  // The process id keeps test processes running side by side apart, the counter the files within
  // one process.
  static std::atomic<int> counter{0};
  return std::filesystem::path(::testing::TempDir()) /
         ("preview-" + std::to_string(::getpid()) + "-" + std::to_string(counter++) + extension);
}

// Single quotes for the shell; a quote inside becomes '\''.
std::string Quoted(const std::string& text) {
  std::string quoted = "'";
  // Nothing can be escaped inside single quotes, so the quote is closed, an escaped one added and
  // a new one opened: it's becomes 'it'\''s'.
  for (const char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

// Runs `command` in the shell: its standard output and its exit status.
std::string Run(const std::string& command, int& status) {
  std::string output;
  // The pipe carries standard output alone; callers append 2>&1 to get the error text as well.
  FILE* pipe = ::popen(command.c_str(), "r");
  if (pipe == nullptr) {
    status = -1;
    return output;
  }
  char buffer[4096];
  std::size_t count;
  while ((count = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) output.append(buffer, count);
  // This is a wait status, not the plain exit code: on Linux an exit code of 1 arrives as 256.
  // Compare it with 0 only.
  status = ::pclose(pipe);
  return output;
}

// xmllint's XPath has no namespace bindings of its own: `svg:` is spelled by local name.
std::string WithoutPrefixes(const std::string& xpath) {
  std::string expression;
  for (std::size_t i = 0; i < xpath.size();) {
    if (xpath.compare(i, 4, "svg:") != 0) {
      expression += xpath[i++];
      continue;
    }
    std::size_t end = i + 4;
    while (end < xpath.size() && (std::isalnum(static_cast<unsigned char>(xpath[end])) || xpath[end] == '-'))
      ++end;
    expression += "*[local-name()='" + xpath.substr(i + 4, end - i - 4) + "']";
    i = end;
  }
  return expression;
}

// The text of an attribute's value as xmllint writes it.
std::string Unescaped(const std::string& text) {
  static const std::pair<const char*, char> kEntities[] = {
      {"&quot;", '"'}, {"&lt;", '<'}, {"&gt;", '>'}, {"&apos;", '\''}, {"&amp;", '&'}};
  std::string plain;
  // A single pass that never looks at its own output: &amp;lt; becomes &lt; and not <. Entities
  // outside the table are copied as they stand.
  for (std::size_t i = 0; i < text.size();) {
    bool replaced = false;
    for (const auto& [entity, character] : kEntities) {
      if (text.compare(i, std::strlen(entity), entity) == 0) {
        plain += character;
        i += std::strlen(entity);
        replaced = true;
        break;
      }
    }
    if (!replaced) plain += text[i++];
  }
  return plain;
}

// A number as the path grammar spells it: a sign, digits with at most one decimal point, an exponent.
// Says where it ends, or 0 when there is none at `i`.
std::size_t NumberEnd(const std::string& d, std::size_t i) {
  const auto digits = [&](std::size_t at) {
    while (at < d.size() && std::isdigit(static_cast<unsigned char>(d[at]))) ++at;
    return at;
  };
  std::size_t at = i;
  if (at < d.size() && (d[at] == '-' || d[at] == '+')) ++at;
  const std::size_t whole = digits(at);
  std::size_t end = whole;
  if (end < d.size() && d[end] == '.') end = digits(end + 1);
  // Without a dot, no digits means end == at; a lone dot leaves end one further while `whole` has
  // not moved. Zero is free to mean failure because a real number ends at least one character
  // after `i`.
  if (end == at || (end == at + 1 && whole == at)) return 0;  // no digit at all
  if (end < d.size() && (d[end] == 'e' || d[end] == 'E')) {
    std::size_t exponent = end + 1;
    if (exponent < d.size() && (d[exponent] == '-' || d[exponent] == '+')) ++exponent;
    const std::size_t exponentEnd = digits(exponent);
    // An "e" without digits is not part of the number: "2em" ends after the 2.
    if (exponentEnd > exponent) end = exponentEnd;
  }
  return end;
}

}  // namespace

// Compares exactly, without tolerance. A subpath with a single point counts as a dot, a closed or
// empty one does not.
bool Subpath::IsDot() const {
  if (closed || points.empty()) return false;
  return std::all_of(points.begin(), points.end(),
                     [&](const PathPoint& p) { return p.x == points[0].x && p.y == points[0].y; });
}

std::vector<Subpath> ParsePathData(const std::string& d) {
  std::vector<Subpath> subpaths;
  PathPoint pen;
  // Stays in force until the next letter, so "L1 2 3 4" draws two lines. Zero means that a letter
  // must come next.
  char command = 0;
  std::size_t i = 0;
  const auto separators = [&] {
    while (i < d.size() && (d[i] == ' ' || d[i] == ',' || d[i] == '\t' || d[i] == '\n' || d[i] == '\r')) ++i;
  };
  const auto fail = [&](const char* what) {
    ADD_FAILURE() << "path data: " << what << " at " << i << ": \"" << d.substr(i > 20 ? i - 20 : 0, 40)
                  << "\"";
  };
  const auto number = [&](double& value) {
    separators();
    const std::size_t end = NumberEnd(d, i);
    if (end == 0) {
      fail("a number is missing");
      return false;
    }
    // std::from_chars takes a minus sign but no plus, so the plus is skipped.
    const char* first = d.data() + i + (d[i] == '+' ? 1 : 0);
    const auto result = std::from_chars(first, d.data() + end, value);
    // Also catches values that do not fit a double, such as 1e999.
    if (result.ec != std::errc() || result.ptr != d.data() + end) {
      fail("not a number");
      return false;
    }
    i = end;
    return true;
  };
  // A line or a move after "z" starts from the pen, where the closed subpath began.
  const auto lineTo = [&](PathPoint to) {
    if (subpaths.empty() || subpaths.back().closed) subpaths.push_back({{pen}, false});
    subpaths.back().points.push_back(to);
    pen = to;
  };
  while (true) {
    separators();
    if (i == d.size()) break;
    if (std::isalpha(static_cast<unsigned char>(d[i]))) {
      command = d[i++];
      if (command == 'z' || command == 'Z') {
        if (subpaths.empty() || subpaths.back().closed) {
          fail("z closes no subpath");
          break;
        }
        subpaths.back().closed = true;
        // The pen returns to the start of the subpath: in "M1 1L5 1zl2 0" the last line runs from
        // (1, 1) to (3, 1), in a subpath of its own.
        pen = subpaths.back().points.front();
        command = 0;  // a number after z has no command
        continue;
      }
    } else if (command == 0) {
      fail("a number without a command");
      break;
    }
    const bool relative = std::islower(static_cast<unsigned char>(command)) != 0;
    // Relative commands add to the pen, absolute ones to a fresh point, so the same sums serve
    // both. "m1 1 2 2" moves to (1, 1) and draws a line to (3, 3).
    PathPoint to = relative ? pen : PathPoint{};
    double x = 0, y = 0;
    switch (command) {
      case 'M':
      case 'm':
        // Stops at the first bad number and returns the subpaths read so far.
        if (!number(x) || !number(y)) return subpaths;
        to = {to.x + x, to.y + y};
        subpaths.push_back({{to}, false});
        pen = to;
        command = relative ? 'l' : 'L';  // pairs after a move are lines
        break;
      case 'L':
      case 'l':
        if (!number(x) || !number(y)) return subpaths;
        lineTo({to.x + x, to.y + y});
        break;
      case 'H':
      case 'h':
        if (!number(x)) return subpaths;
        // Takes y from the pen, since `to` holds the pen's position only for the relative form.
        lineTo({to.x + x, pen.y});
        break;
      case 'V':
      case 'v':
        if (!number(y)) return subpaths;
        lineTo({pen.x, to.y + y});
        break;
      default:
        fail("a command other than M, L, H, V or Z");
        return subpaths;
    }
  }
  return subpaths;
}

SvgProbe::SvgProbe(const std::string& svg) : path_(UniquePath(".svg")) {
  // The temporary stream closes at the end of this statement, so the file is complete before a
  // tool reads it.
  std::ofstream(path_, std::ios::binary) << svg;
}

SvgProbe::~SvgProbe() {
  std::error_code ignored;
  // The error_code form reports a failed removal without throwing, which a destructor must not do.
  std::filesystem::remove(path_, ignored);
}

std::string SvgProbe::ParseErrors() const {
  int status = 0;
  const std::string errors = Run("xmllint --noout " + Quoted(path_.string()) + " 2>&1", status);
  if (status == 0) return "";
  // A failure without output still gets a text, so an empty result means success.
  return errors.empty() ? "xmllint failed with status " + std::to_string(status) : errors;
}

std::string SvgProbe::Evaluate(const std::string& xpath) const {
  // XPath's string() takes the first node in document order, so later matches are ignored.
  const std::string expression = WithoutPrefixes(xpath);
  int status = 0;
  const std::string value =
      Run("xmllint --xpath " + Quoted("string(" + expression + ")") + " " + Quoted(path_.string()) + " 2>&1",
          status);
  // xmllint reports an empty string as a failure ("XPath set is empty" or status 10).
  if (status != 0) return "";
  return value.ends_with('\n') ? value.substr(0, value.size() - 1) : value;
}

double SvgProbe::Number(const std::string& xpath) const {
  const std::string value = Evaluate(xpath);
  EXPECT_FALSE(value.empty()) << "no value for " << xpath;
  // std::stod reads the leading number and ignores the rest ("12px" gives 12), but throws when the
  // text does not start with one.
  return value.empty() ? 0.0 : std::stod(value);
}

std::vector<std::string> SvgProbe::AttributeValues(const std::string& xpath) const {
  int status = 0;
  const std::string output = Run(
      "xmllint --xpath " + Quoted(WithoutPrefixes(xpath)) + " " + Quoted(path_.string()) + " 2>&1", status);
  std::vector<std::string> values;
  if (status != 0) return values;  // nothing selected
  // One attribute a line: ` name="value"`.
  std::size_t line = 0;
  while (line < output.size()) {
    std::size_t end = output.find('\n', line);
    if (end == std::string::npos) end = output.size();
    const std::size_t open = output.find("=\"", line);
    if (open == std::string::npos || open > end || end < 1 || output[end - 1] != '"') {
      ADD_FAILURE() << "not an attribute: " << output.substr(line, std::min<std::size_t>(end - line, 80));
    } else {
      // The value lies between the opening =" and the line's final quote. For ` d="M0 0"`, open is
      // 2 and end is 9, which gives 4 characters from index 4.
      values.push_back(Unescaped(output.substr(open + 2, end - 1 - (open + 2))));
    }
    line = end + 1;
  }
  return values;
}

Pixels SvgProbe::Render() const {
  Pixels pixels;
  const std::filesystem::path png = UniquePath(".png");
  int status = 0;
  const std::string errors =
      Run("rsvg-convert -f png -o " + Quoted(png.string()) + " " + Quoted(path_.string()) + " 2>&1", status);
  EXPECT_EQ(status, 0) << "rsvg-convert: " << errors;
  // EXPECT_EQ does not end the function, so it returns here before reading an image that may not
  // exist.
  if (status != 0) return pixels;

  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (png_image_begin_read_from_file(&image, png.string().c_str()) != 0) {
    // Must be set before the size is taken: PNG_IMAGE_SIZE depends on the format. RGBA takes 4
    // bytes a pixel, so a 10 by 5 image needs 200.
    image.format = PNG_FORMAT_RGBA;
    pixels.rgba.resize(PNG_IMAGE_SIZE(image));
    if (png_image_finish_read(&image, nullptr, pixels.rgba.data(), 0, nullptr) != 0) {
      // The size is filled in only after a complete read, so the check below also catches a file
      // that breaks off halfway.
      pixels.width = static_cast<int>(image.width);
      pixels.height = static_cast<int>(image.height);
    } else {
      pixels.rgba.clear();
    }
  }
  EXPECT_GT(pixels.width, 0) << "cannot read " << png << ": " << image.message;
  png_image_free(&image);
  std::error_code ignored;
  std::filesystem::remove(png, ignored);
  return pixels;
}

}  // namespace kwc2hx::test
