/*
 * Turns a failed parse into one sentence in the user's language. Words the parser left over are
 * looked for first, on the application and then on the commands given. Only when there are none is
 * the parser's own error examined, by its type and the wording of its English text. Wording that
 * matches no known pattern is passed on unchanged.
 */
#include "cli/UsageErrorText.h"

#include <string_view>
#include <vector>

#include "cli/UserText.h"
#include "texts/TextId.h"

namespace kwc2hx {
namespace {

// "-" alone is a file (standard input or output), not an option.
bool IsOption(const std::string& word) {
  return word.size() > 1 && word.front() == '-';
}

// "--outptu=x" is the option "--outptu".
std::string OptionName(const std::string& word) {
  return word.substr(0, word.find('='));
}

// The filter that accepts everything makes CLI11 list the declared commands; without one it lists
// only those given on the command line.
std::string CommandNames(const CLI::App& app) {
  std::string names;
  for (const CLI::App* command : app.get_subcommands([](const CLI::App*) { return true; }))
    names += (names.empty() ? "" : ", ") + command->get_name();
  return names;
}

}  // namespace

std::string UnknownArgumentText(const CLI::App& app) {
  // Both branches return, so only the first leftover word is reported. `false` keeps out the words
  // left to subcommands, which the second loop names together with their command.
  for (const std::string& word : app.remaining(false)) {
    if (IsOption(word)) return Said(Message("IDS_UNKNOWN_OPTION"_text, {OptionName(word)}));
    return Said(Message("IDS_UNKNOWN_COMMAND"_text, {word, CommandNames(app)}));
  }
  for (const CLI::App* command : app.get_subcommands()) {
    for (const std::string& word : command->remaining(false)) {
      if (IsOption(word))
        return Said(Message("IDS_UNKNOWN_OPTION_FOR"_text, {OptionName(word), command->get_name()}));
      return Said(Message("IDS_UNEXPECTED_ARGUMENT"_text, {word, command->get_name()}));
    }
  }
  return {};
}

std::string UsageErrorText(const CLI::App& app, const CLI::ParseError& error) {
  std::string text = UnknownArgumentText(app);
  if (!text.empty()) return text;
  text = error.what();
  const bool required = dynamic_cast<const CLI::RequiredError*>(&error) != nullptr;
  // With no command parsed, the missing requirement is taken to be the command itself, and the
  // choices are listed.
  if (required && app.get_subcommands().empty())
    return Said(Message("IDS_COMMAND_REQUIRED"_text, {CommandNames(app)}));
  // "--project is required": an option that must be given.
  constexpr std::string_view kIsRequired = " is required";
  // The first space must be the one that starts the suffix, so only a single word before it
  // matches: in "--project is required" both sides are 9.
  if (required && text.ends_with(kIsRequired) && text.find(' ') == text.size() - kIsRequired.size())
    return Said(Message("IDS_IS_REQUIRED"_text, {text.substr(0, text.size() - kIsRequired.size())}));
  // "--output: 1 required TEXT missing": an option given last, without its value.
  if (dynamic_cast<const CLI::ArgumentMismatch*>(&error) != nullptr && text.ends_with(" missing")) {
    const std::size_t colon = text.find(':');
    if (colon != std::string::npos) return Said(Message("IDS_NEEDS_A_VALUE"_text, {text.substr(0, colon)}));
  }
  // "Could not convert: --quiet = maybe": a value the option's type cannot be.
  constexpr std::string_view kNotConverted = "Could not convert: ";
  if (dynamic_cast<const CLI::ConversionError*>(&error) != nullptr && text.starts_with(kNotConverted)) {
    // In the example above the prefix is 19 long and " = " stands at 26, so the option is the 7
    // characters "--quiet" and the value starts at 29.
    const std::size_t equals = text.find(" = ");
    if (equals != std::string::npos) {
      return Said(Message(
          "IDS_NOT_A_VALUE_IT_TAKES"_text,
          {text.substr(kNotConverted.size(), equals - kNotConverted.size()), text.substr(equals + 3)}));
    }
  }
  return text;
}

}  // namespace kwc2hx
