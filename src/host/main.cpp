// kwc2hx-host: the design application's part in a plug-in's run, for trying the Linux module on a
// design. It does what the application does: puts the design where the plug-in looks for it, loads the
// module, calls ExecutePlugin once and unloads it. The module then talks to the user on this terminal.
#include <cstdio>
#include <exception>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include <CLI/CLI.hpp>

#include "host/DesignFolder.h"
#include "host/HostError.h"
#include "host/PluginModule.h"
#include "kwc2hx_version.h"
#include "texts/CompiledTexts.h"
#include "texts/TextId.h"

namespace {

using kwc2hx::operator""_text;

// A plug-in's answer on every path.
constexpr int kPluginResult = 2;

void Note(const kwc2hx::Message& message) {
  std::fprintf(stderr, "kwc2hx-host: %s\n", kwc2hx::EnglishText(message).c_str());
  std::fflush(stderr);
}

// Where the module looks for the design: PlugIns/kwplugin.kwc in the folder KWFORGE_APPLICATIONPATH
// names, or under the current directory.
std::filesystem::path ExchangeFileTheModuleReads() {
  const char* folder = std::getenv("KWFORGE_APPLICATIONPATH");
  const std::filesystem::path root = folder != nullptr && *folder != '\0' ? folder : ".";
  return std::filesystem::absolute(root / "PlugIns" / "kwplugin.kwc").lexically_normal();
}

int Run(const std::string& modulePath, const std::string& design) {
  std::optional<kwc2hx::DesignFolder> handedOver;
  if (!design.empty()) handedOver.emplace(design);
  const std::filesystem::path exchange = ExchangeFileTheModuleReads();
  std::error_code error;
  if (!design.empty()) {
    Note(kwc2hx::Message("IDS_HOST_DESIGN"_text, {design}));
  } else if (std::filesystem::exists(exchange, error)) {
    Note(kwc2hx::Message("IDS_HOST_DESIGN"_text, {exchange.string()}));
  } else {
    Note(kwc2hx::Message("IDS_HOST_NO_DESIGN"_text, {exchange.string()}));
  }

  kwc2hx::PluginModule module(modulePath);
  std::fflush(nullptr);
  const int result = module.ExecutePlugin();
  std::fflush(nullptr);
  if (result != kPluginResult) {
    Note(kwc2hx::Message("IDS_HOST_RETURNED_NOT_2"_text, {std::to_string(result)}));
    return 1;
  }
  Note(kwc2hx::Message("IDS_HOST_RETURNED"_text, {std::to_string(result)}));
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  try {
    const std::string installed = kwc2hx::InstalledModulePath();
    CLI::App app{
        "kwc2hx-host: loads the kwc2hx plug-in module as the design application does and calls its "
        "ExecutePlugin once, to try the module on a design. The module asks its questions on this terminal.",
        "kwc2hx-host"};
    app.set_version_flag("--version", "kwc2hx-host " KWC2HX_VERSION " (commit " KWC2HX_COMMIT ")");
    std::string module = installed;
    std::string design;
    // The help names no path of this machine: the manual page is made from it.
    app.add_option("MODULE", module,
                   "the plug-in module to load (default: the one installed with this program, "
                   "lib/kwc2hx/libkwc2hx-plugin.so beside its bin/ folder)")
        ->type_name("FILE");
    app.add_option("-d,--design", design,
                   "the exchange file to hand the module, as the design application hands it "
                   "PlugIns/kwplugin.kwc; without it the module reads PlugIns/kwplugin.kwc in the folder "
                   "that KWFORGE_APPLICATIONPATH names, or under the current directory")
        ->type_name("FILE");
    app.footer("Example: kwc2hx-host --design /usr/share/doc/kwc2hx/examples/sample-aircraft.kwc");
    try {
      app.parse(argc, argv);
    } catch (const CLI::Success& e) {
      return app.exit(e);  // --help, --version
    } catch (const CLI::ParseError& e) {
      std::fprintf(stderr, "kwc2hx-host: error: %s\n", e.what());
      return 2;
    }
    return Run(module, design);
  } catch (const kwc2hx::HostError& e) {
    std::fprintf(stderr, "kwc2hx-host: error: %s\n", e.what());
  } catch (const std::exception& e) {
    std::fprintf(stderr, "kwc2hx-host: error: %s\n", e.what());
  } catch (...) {
    std::fprintf(stderr, "kwc2hx-host: error: unexpected failure\n");
  }
  return 1;
}
