#include <cstdio>
#include <exception>
#include <string>

#include "cli/Commands.h"

int main(int argc, char** argv) {
  int exitCode = 0;
  try {
    CLI::App app{"kwc2hx: converts a design from the exchange file into a Hangarix project.", "kwc2hx"};
    app.set_version_flag("--version", std::string("kwc2hx ") + KWC2HX_VERSION);
    app.require_subcommand(1);
    kwc2hx::AddDumpCommand(app, exitCode);
    kwc2hx::AddConvertCommand(app, exitCode);
    kwc2hx::AddPreviewCommand(app, exitCode);
    try {
      app.parse(argc, argv);
    } catch (const CLI::Success& e) {
      return app.exit(e);  // --help, --version
    } catch (const CLI::ParseError& e) {
      app.exit(e);
      return 2;
    }
    return exitCode;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "kwc2hx: error: %s\n", e.what());
  } catch (...) {
    std::fprintf(stderr, "kwc2hx: error: unexpected failure\n");
  }
  return 1;
}
