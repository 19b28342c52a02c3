/*
 * Builds the CLI11 validators for numbers, output files and model formats. Each returns an empty
 * string to accept a value, or a translated sentence to refuse it. Numbers go through
 * std::from_chars, which ignores the locale and reports where it stopped, so that text left over
 * can be refused.
 */
#include "cli/OptionChecks.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <system_error>

#include "cli/LoadDesign.h"
#include "cli/UserText.h"
#include "export/ModelFormat.h"
#include "files/EndsWithFolded.h"
#include "texts/TextId.h"

namespace kwc2hx {
namespace {

// Where the number starts: after a "+", which the parser of numbers does not take but people type.
const char* Digits(const std::string& text) {
  // "+5" is read from the "5". "+-5" keeps its plus and is refused, where skipping it would give
  // -5; a lone "+" is kept as well.
  return text.size() > 1 && text[0] == '+' && text[1] != '-' ? text.data() + 1 : text.data();
}

// The whole text as a decimal number; none for anything else (hexadecimal, a trailing letter, blanks).
bool ParseNumber(const std::string& text, double& value) {
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(Digits(text), end, value);
  // Comparing `stop` with the end refuses "12mm", which from_chars alone would read as 12.
  return stop == end && error == std::errc();
}

}  // namespace

CLI::Validator WholeNumberFrom(int min, int max, TextId range) {
  const Message ranged(range, {std::to_string(min), std::to_string(max)});
  return CLI::Validator(
      [min, max, ranged](std::string& text) -> std::string {
        const char* end = text.data() + text.size();
        long long value = 0;
        const auto [stop, error] = std::from_chars(Digits(text), end, value);
        double number = 0;
        // A number too large for long long still has all its digits consumed, so it goes on to the
        // range message. "1.5" stops at the point but parses as a decimal, so it is called not
        // whole; "abc" is called not a number.
        if (stop != end || (error != std::errc() && error != std::errc::result_out_of_range)) {
          return Said(ParseNumber(text, number) ? Message("IDS_NOT_A_WHOLE_NUMBER"_text, {text, ranged})
                                                : Message("IDS_NOT_A_NUMBER"_text, {text}));
        }
        // On overflow from_chars leaves `value` at 0, which could lie within the range, so the
        // error is tested too.
        if (error == std::errc::result_out_of_range || value < min || value > max)
          return Said(Message("IDS_OUT_OF_RANGE"_text, {text, ranged}));
        text = std::to_string(value);
        return {};
      },
      "", "");
}

CLI::Validator NumberAboveZero() {
  return CLI::Validator(
      [](const std::string& text) -> std::string {
        double value = 0;
        if (!ParseNumber(text, value)) return Said(Message("IDS_NOT_A_NUMBER"_text, {text}));
        // from_chars also takes "nan" and "inf". The negated comparison refuses NaN, for which
        // `value > 0` is false, and isfinite refuses infinity.
        if (!(value > 0) || !std::isfinite(value)) return Said(Message("IDS_NOT_ABOVE_ZERO"_text, {text}));
        return {};
      },
      "", "");
}

CLI::Validator OutputFileEndingIn(std::vector<std::string> extensions) {
  return CLI::Validator(
      [extensions](const std::string& text) -> std::string {
        if (text == kStandardStream) return {};
        const std::string extension = std::filesystem::path(text).extension().string();
        if (extension.empty()) return {};
        std::vector<Message> names;
        for (const std::string& allowed : extensions) {
          // Equal sizes make this a comparison of the whole extension, not of its end.
          if (extension.size() == allowed.size() && EndsWithFolded(extension, allowed)) return {};
          names.emplace_back(allowed);
        }
        return Said(Message("IDS_NOT_A_FILE_OF"_text, {text, EitherOf(names)}));
      },
      "", "");
}

CLI::Validator ModelFormatName() {
  return CLI::Validator(
      [](const std::string& text) -> std::string {
        std::vector<Message> names;
        for (const ModelFormat& format : ModelFormats()) {
          // Compared exactly, unlike the extensions: "GLB" does not match "glb".
          if (text == format.name) return {};
          names.emplace_back(std::string(format.name));
        }
        return Said(Message("IDS_NOT_A_MODEL_FORMAT"_text, {text, EitherOf(names)}));
      },
      "", "");
}

}  // namespace kwc2hx
