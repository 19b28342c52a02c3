/*
 * Rewords the parser's errors for the user. UsageErrorText first asks UnknownArgumentText for a
 * word the parser left over, and only when there is none looks at the type of the error. The
 * rewordings rely on the form of the parser's own messages; one that does not match is passed on
 * unchanged.
 */
#include "cli/UsageErrorText.h"

#include <string_view>
#include <vector>

namespace kwc2hx {
namespace {

std::string Quoted(const std::string& text) {
  return "\"" + text + "\"";
}

// "-" alone is a file (standard input or output), not an option.
bool IsOption(const std::string& word) {
  return word.size() > 1 && word.front() == '-';
}

// "--outptu=x" is the option "--outptu".
std::string OptionName(const std::string& word) {
  // Without a "=" find returns npos, and substr then keeps the whole word.
  return word.substr(0, word.find('='));
}

std::string CommandNames(const CLI::App& app) {
  std::string names;
  // With a filter get_subcommands goes through all registered commands; without one, as below, it
  // returns those found on the command line.
  for (const CLI::App* command : app.get_subcommands([](const CLI::App*) { return true; }))
    names += (names.empty() ? "" : ", ") + command->get_name();
  return names;
}

}  // namespace

std::string UnknownArgumentText(const CLI::App& app) {
  // The false leaves out words left over in subcommands, which are looked at below so that the
  // message can name the command. Only the first word is reported.
  for (const std::string& word : app.remaining(false)) {
    if (IsOption(word)) return "unknown option " + Quoted(OptionName(word));
    return "unknown command " + Quoted(word) + " (commands: " + CommandNames(app) + ")";
  }
  for (const CLI::App* command : app.get_subcommands()) {
    for (const std::string& word : command->remaining(false)) {
      if (IsOption(word)) return "unknown option " + Quoted(OptionName(word)) + " for " + command->get_name();
      return "unexpected argument " + Quoted(word) + " for " + command->get_name();
    }
  }
  return {};
}

std::string UsageErrorText(const CLI::App& app, const CLI::ParseError& error) {
  std::string text = UnknownArgumentText(app);
  if (!text.empty()) return text;
  text = error.what();
  // A missing EXCHANGE raises the same error type, but then a command has been parsed; with none
  // parsed, it is the command that is missing.
  if (dynamic_cast<const CLI::RequiredError*>(&error) != nullptr && app.get_subcommands().empty())
    return "a command is required (commands: " + CommandNames(app) + ")";
  // "--output: 1 required TEXT missing": an option given last, without its value.
  if (dynamic_cast<const CLI::ArgumentMismatch*>(&error) != nullptr && text.ends_with(" missing")) {
    // The example becomes "--output needs a value".
    const std::size_t colon = text.find(':');
    if (colon != std::string::npos) return text.substr(0, colon) + " needs a value";
  }
  // "Could not convert: --quiet = maybe": a value the option's type cannot be.
  constexpr std::string_view kNotConverted = "Could not convert: ";
  if (dynamic_cast<const CLI::ConversionError*>(&error) != nullptr && text.starts_with(kNotConverted)) {
    // The option's name lies between the prefix and " = ", the value after it: the example becomes
    // --quiet: "maybe" is not a value it takes.
    const std::size_t equals = text.find(" = ");
    if (equals != std::string::npos) {
      return text.substr(kNotConverted.size(), equals - kNotConverted.size()) + ": " +
             Quoted(text.substr(equals + 3)) + " is not a value it takes";
    }
  }
  return text;
}

}  // namespace kwc2hx
