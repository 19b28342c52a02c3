#include <cstdio>
#include <exception>
#include <string>
#include <string_view>
#include <vector>

#include "cli/CommandError.h"
#include "cli/Commands.h"
#include "cli/UsageErrorText.h"
#include "kwc2hx_version.h"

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

int ReportUsageError(const std::string& text) {
  std::fprintf(stderr, "kwc2hx: error: %s\n", text.c_str());
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  int exitCode = 0;
  try {
    CLI::App app{"kwc2hx: converts a design from the exchange file into a Hangarix project.", "kwc2hx"};
    app.set_version_flag("--version", "kwc2hx " KWC2HX_VERSION " (commit " KWC2HX_COMMIT ")");
    app.require_subcommand(1);
    app.footer(
        "kwc2hx help COMMAND (or kwc2hx COMMAND --help) lists a command's options. Where an exchange file is "
        "read, - is standard input; where a file is written, - is standard output.");
    for (const kwc2hx::AddCommand add : kwc2hx::kCommands) add(app, exitCode);
    // "help help" asks how help is used, as it would of any command.
    if (argc == 3 && std::string_view(argv[1]) == "help" && std::string_view(argv[2]) == "help") {
      std::fputs(
          "Usage: kwc2hx help [COMMAND]\n\n"
          "Shows what kwc2hx does and its commands, or with COMMAND that command's options: kwc2hx help "
          "convert\n"
          "is kwc2hx convert --help.\n",
          stdout);
      return 0;
    }
    std::vector<std::string> arguments = Arguments(argc, argv);
    if (arguments.empty()) {
      // Nothing asked for: what may be asked, where a script would not take it for a result.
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
    std::fprintf(stderr, "kwc2hx: %s\n", e.what());
    return 130;
  } catch (const kwc2hx::UsageError& e) {
    return ReportUsageError(e.what());
  } catch (const std::exception& e) {
    std::fprintf(stderr, "kwc2hx: error: %s\n", e.what());
  } catch (...) {
    std::fprintf(stderr, "kwc2hx: error: unexpected failure\n");
  }
  return 1;
}
