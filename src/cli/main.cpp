#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#include "cli/CommandError.h"
#include "cli/Commands.h"
#include "kwc2hx_version.h"

namespace {

// "--aircraft=" means an empty aircraft name, but the parser would take the next argument for it:
// hand it over as "--aircraft" "" instead.
std::vector<std::string> Arguments(int argc, char** argv) {
  std::vector<std::string> arguments;
  for (int i = argc - 1; i > 0; --i) {
    const std::string argument = argv[i];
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

}  // namespace

int main(int argc, char** argv) {
  int exitCode = 0;
  try {
    CLI::App app{"kwc2hx: converts a design from the exchange file into a Hangarix project.", "kwc2hx"};
    app.set_version_flag("--version", "kwc2hx " KWC2HX_VERSION " (commit " KWC2HX_COMMIT ")");
    app.require_subcommand(1);
    for (const kwc2hx::AddCommand add : kwc2hx::kCommands) add(app, exitCode);
    try {
      app.parse(Arguments(argc, argv));
    } catch (const CLI::Success& e) {
      return app.exit(e);  // --help, --version
    } catch (const CLI::ParseError& e) {
      app.exit(e);
      return 2;
    }
    return exitCode;
  } catch (const kwc2hx::StoppedError& e) {
    std::fprintf(stderr, "kwc2hx: %s\n", e.what());
    return 130;
  } catch (const kwc2hx::UsageError& e) {
    std::fprintf(stderr, "kwc2hx: error: %s\n", e.what());
    return 2;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "kwc2hx: error: %s\n", e.what());
  } catch (...) {
    std::fprintf(stderr, "kwc2hx: error: unexpected failure\n");
  }
  return 1;
}
