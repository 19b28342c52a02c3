/*
 * Registers the subcommand that loads a design in full and prints its scene and document as one
 * JSON object on standard output.
 */
#include <iostream>
#include <string>

#include "cli/Commands.h"
#include "cli/LoadDesign.h"
#include "cli/ModelJson.h"
#include "cli/UserText.h"
#include "texts/TextId.h"

namespace kwc2hx {

void AddDumpCommand(CLI::App& app, int& exitCode) {
  // Shared with the callback, which runs during parsing, after this function has returned.
  auto path = std::make_shared<std::string>();
  CLI::App* dump = app.add_subcommand("dump", Said(Message("IDS_HELP_DUMP"_text)));
  dump->add_option("EXCHANGE", *path, Said(Message("IDS_HELP_EXCHANGE"_text)))->required();
  dump->footer(Said(Message("IDS_HELP_DUMP_EXAMPLE"_text)));
  dump->callback([path, &exitCode] {
    DesignDocument document;
    SceneSettings scene;
    LoadDesign(*path, document, scene);
    nlohmann::ordered_json json = {{"scene", ToJson(scene)}, {"document", ToJson(document)}};
    // With `replace`, bytes that are not valid UTF-8 become U+FFFD instead of making dump throw.
    std::cout << json.dump(1, ' ', false, nlohmann::ordered_json::error_handler_t::replace) << '\n';
    std::cout.flush();
    if (!std::cout) throw CommandError(Message("IDS_DUMP_NOT_WRITTEN"_text));
    exitCode = 0;
  });
}

}  // namespace kwc2hx
