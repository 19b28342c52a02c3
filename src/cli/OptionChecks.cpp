/*
 * Builds the validators that the command line parser runs on an option's text. Each returns an
 * empty string to accept the text, or a refusal that quotes it. The two number checks share
 * Digits, which lets a leading "+" pass, and read the text to its end. WholeNumberFrom also
 * rewrites the text it accepts.
 */
#include "cli/OptionChecks.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <system_error>

#include "cli/LoadDesign.h"

namespace kwc2hx {
namespace {

std::string Quoted(const std::string& text) {
  return "\"" + text + "\"";
}

// Where the number starts: after a "+", which the parser of numbers does not take but people type.
const char* Digits(const std::string& text) {
  // "+5" is read from the "5". "+-5" keeps its "+", at which the parser stops, so that it is
  // refused instead of read as -5.
  return text.size() > 1 && text[0] == '+' && text[1] != '-' ? text.data() + 1 : text.data();
}

// The whole text as a decimal number; none for anything else (hexadecimal, a trailing letter, blanks).
bool ParseNumber(const std::string& text, double& value) {
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(Digits(text), end, value);
  return stop == end && error == std::errc();
}

std::string Lowered(std::string text) {
  // std::tolower is undefined for negative values, which a plain char above 127 can be, hence the
  // unsigned char.
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

}  // namespace

CLI::Validator WholeNumberFrom(int min, int max, const std::string& unit) {
  const std::string range = std::to_string(min) + " to " + std::to_string(max) + " " + unit;
  return CLI::Validator(
      [min, max, range](std::string& text) -> std::string {
        const char* end = text.data() + text.size();
        long long value = 0;
        const auto [stop, error] = std::from_chars(Digits(text), end, value);
        double number = 0;
        // A number too large for long long still has all its digits consumed, so it passes here
        // and is reported below as out of range.
        if (stop != end || (error != std::errc() && error != std::errc::result_out_of_range)) {
          // "12.5" is not a whole number, while "12px" is not a number at all.
          return Quoted(text) + (ParseNumber(text, number) ? " is not a whole number (" + range + ")"
                                                           : std::string(" is not a number"));
        }
        if (error == std::errc::result_out_of_range || value < min || value > max)
          return Quoted(text) + " is out of range (" + range + ")";
        // The rewritten text reaches the option only if the validator is added with transform;
        // check works on a copy.
        text = std::to_string(value);
        return {};
      },
      "", "");
}

CLI::Validator NumberAboveZero() {
  return CLI::Validator(
      [](const std::string& text) -> std::string {
        double value = 0;
        if (!ParseNumber(text, value)) return Quoted(text) + " is not a number";
        // from_chars also reads "nan" and "inf": the negated comparison refuses the first,
        // isfinite the second.
        if (!(value > 0) || !std::isfinite(value)) return Quoted(text) + " is not a number above 0";
        return {};
      },
      "", "");
}

CLI::Validator OutputFileEndingIn(std::vector<std::string> extensions) {
  return CLI::Validator(
      [extensions](const std::string& text) -> std::string {
        if (text == kStandardStream) return {};
        // The extension includes its dot: "picture." has the extension "." and is refused, while
        // ".svg" alone counts as a name without one.
        const std::string extension = std::filesystem::path(text).extension().string();
        if (extension.empty()) return {};
        for (const std::string& allowed : extensions) {
          if (Lowered(extension) == Lowered(allowed)) return {};
        }
        std::string names;
        // Three extensions are joined as ".a, .b or .c".
        for (std::size_t i = 0; i < extensions.size(); ++i)
          names += (i == 0 ? "" : i + 1 == extensions.size() ? " or " : ", ") + extensions[i];
        return Quoted(text) + " is not a " + names + " file (or " + kStandardStream + " for standard output)";
      },
      "", "");
}

}  // namespace kwc2hx
