#include <cstdio>
#include <exception>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "cli/CommandError.h"
#include "cli/Commands.h"
#include "cli/ConsoleText.h"
#include "cli/HelpFormatter.h"
#include "cli/UsageErrorText.h"
#include "cli/UserText.h"
#include "kwc2hx_version.h"
#include "shell/TerminalColumns.h"
#include "texts/TextId.h"

namespace {

// The arguments as the parser is to take them. "--aircraft=" means an empty aircraft name, but the
// parser would take the next argument for it: it is handed over as "--aircraft" "". "help COMMAND" is
// "COMMAND --help", as git and many other programs take it, and "help" alone is "--help".
std::vector<std::string> Arguments(int argc, char** argv) {
  std::vector<std::string> given(argv + 1, argv + argc);
  if (!given.empty() && given.front() == "help") {
    given.front() = "--help";
    if (given.size() > 1) std::swap(given[0], given[1]);
  }
  std::vector<std::string> arguments;
  for (auto it = given.rbegin(); it != given.rend(); ++it) {
    const std::string& argument = *it;
    if (argument.size() > 3 && argument.starts_with("--") && argument.back() == '=' &&
        argument.find('=') == argument.size() - 1) {
      arguments.push_back("");
      arguments.push_back(argument.substr(0, argument.size() - 1));
    } else {
      arguments.push_back(argument);
    }
  }
  return arguments;  // in reverse, as the parser takes them
}

using kwc2hx::Message;
using kwc2hx::TextId;
using kwc2hx::operator""_text;
using kwc2hx::Said;

void ReportError(const Message& problem) {
  std::fprintf(stderr, "%s\n", Said(Message("IDS_CLI_ERROR"_text, {problem})).c_str());
}

int ReportUsageError(const std::string& text) {
  ReportError(Message(text));
  return 2;
}

// The help's headings, its words for the kinds of value and its own flags in the user's language;
// every command takes them from the application.
void SayHelpInLanguage(CLI::App& app, CLI::Formatter& formatter) {
  const struct {
    const char* word;
    TextId text;
  } kLabels[] = {
      {"Usage", "IDS_HELP_USAGE"_text},
      {"OPTIONS", "IDS_HELP_OPTIONS_WORD"_text},
      {"SUBCOMMAND", "IDS_HELP_COMMAND_WORD"_text},
      {"Positionals", "IDS_HELP_POSITIONALS"_text},
      {"REQUIRED", "IDS_HELP_REQUIRED"_text},
      {"TEXT", "IDS_HELP_TEXT"_text},
      {"INT", "IDS_HELP_INT"_text},
      {"FLOAT", "IDS_HELP_FLOAT"_text},
  };
  for (const auto& label : kLabels) formatter.label(label.word, Said(Message(label.text)));
  app.option_defaults()->group(Said(Message("IDS_HELP_OPTIONS"_text)));
  app.group(Said(Message("IDS_HELP_SUBCOMMANDS"_text)));
  app.set_help_flag("-h,--help", Said(Message("IDS_HELP_HELP_FLAG"_text)));
}

// A command's own --help is made before it learns the group of its options: it is told here.
void GroupHelpFlags(CLI::App& app) {
  for (CLI::App* command : app.get_subcommands([](const CLI::App*) { return true; })) {
    if (CLI::Option* help = command->get_help_ptr()) help->group(app.option_defaults()->get_group());
  }
}

}  // namespace

int main(int argc, char** argv) {
  int exitCode = 0;
  kwc2hx::ShowUtf8OnConsole();
  try {
    CLI::App app{Said(Message("IDS_CLI_ABOUT"_text)), "kwc2hx"};
    const auto formatter = std::make_shared<kwc2hx::HelpFormatter>(kwc2hx::TerminalColumns(stdout));
    app.formatter(formatter);
    SayHelpInLanguage(app, *formatter);
    app.set_version_flag("--version", Said(Message("IDS_CLI_VERSION"_text, {KWC2HX_VERSION, KWC2HX_COMMIT})),
                         Said(Message("IDS_HELP_VERSION_FLAG"_text)));
    app.require_subcommand(1);
    app.footer(Said(Message("IDS_CLI_FOOTER"_text)));
    for (const kwc2hx::AddCommand add : kwc2hx::kCommands) add(app, exitCode);
    GroupHelpFlags(app);
    // "help help" asks how help is used, as it would of any command.
    if (argc == 3 && std::string_view(argv[1]) == "help" && std::string_view(argv[2]) == "help") {
      const std::string usage =
          formatter->get_label("Usage") + ": " + Said(Message("IDS_CLI_HELP_ON_HELP_USAGE"_text));
      const std::string text = Said(Message("IDS_CLI_HELP_ON_HELP"_text));
      const std::size_t columns = static_cast<std::size_t>(kwc2hx::TerminalColumns(stdout));
      std::fputs(
          (kwc2hx::WrappedText(usage, columns) + "\n\n" + kwc2hx::WrappedText(text, columns) + "\n").c_str(),
          stdout);
      return 0;
    }
    std::vector<std::string> arguments = Arguments(argc, argv);
    if (arguments.empty()) {
      // Nothing asked for: what may be asked, where a script would not take it for a result.
      formatter->Columns(kwc2hx::TerminalColumns(stderr));
      std::fputs(app.help().c_str(), stderr);
      return 2;
    }
    try {
      app.parse(arguments);
    } catch (const CLI::Success& e) {
      const std::string unknown = kwc2hx::UnknownArgumentText(app);
      if (!unknown.empty()) return ReportUsageError(unknown);
      return app.exit(e);  // --help, --version
    } catch (const CLI::ParseError& e) {
      return ReportUsageError(kwc2hx::UsageErrorText(app, e));
    }
    return exitCode;
  } catch (const kwc2hx::StoppedError& e) {
    std::fprintf(stderr, "%s\n", Said(Message("IDS_CLI_NOTE"_text, {e.Said()})).c_str());
    return 130;
  } catch (const kwc2hx::UsageError& e) {
    ReportError(e.Said());
    return 2;
  } catch (const kwc2hx::CommandError& e) {
    ReportError(e.Said());
  } catch (const std::exception& e) {
    ReportError(Message(e.what()));
  } catch (...) {
    ReportError(Message("IDS_CLI_UNEXPECTED"_text));
  }
  return 1;
}
