/*
 * Registers the dump command, whose callback loads one exchange file and prints scene and document
 * as a single JSON object.
 */
#include <iostream>
#include <string>

#include "cli/Commands.h"
#include "cli/LoadDesign.h"
#include "cli/ModelJson.h"

namespace kwc2hx {

void AddDumpCommand(CLI::App& app, int& exitCode) {
  // Shared with the callback, which runs after this function has returned.
  auto path = std::make_shared<std::string>();
  CLI::App* dump = app.add_subcommand("dump", "Print the whole design of an exchange file as JSON.");
  dump->add_option("EXCHANGE", *path, "the exchange file (kwplugin.kwc; - for standard input)")->required();
  dump->footer("Example: kwc2hx dump PlugIns/kwplugin.kwc > design.json");
  dump->callback([path, &exitCode] {
    DesignDocument document;
    SceneSettings scene;
    LoadDesign(*path, document, scene);
    nlohmann::ordered_json json = {{"scene", ToJson(scene)}, {"document", ToJson(document)}};
    // Bytes that are not valid UTF-8 become U+FFFD; the default handler would throw.
    std::cout << json.dump(1, ' ', false, nlohmann::ordered_json::error_handler_t::replace) << '\n';
    std::cout.flush();
    // Tested after the flush, since buffered output can fail that late.
    if (!std::cout) throw CommandError("cannot write the dump to standard output");
    exitCode = 0;
  });
}

}  // namespace kwc2hx
