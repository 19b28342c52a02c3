#include <cerrno>
#include <cstring>
#include <fstream>
#include <iostream>
#include <memory>
#include <string>

#include "cli/Commands.h"
#include "cli/LoadDesign.h"
#include "preview/PreviewSvg.h"
#include "writer/ProjectWriter.h"

namespace kwc2hx {
namespace {

struct PreviewOptions {
  std::string exchangePath;
  std::string outputPath;
  int sizePx = 1200;
};

void WriteWholeFile(const std::string& path, const std::string& bytes) {
  errno = 0;
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  if (!file) throw CommandError("cannot write " + path + ": " + std::strerror(errno ? errno : EIO));
  file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  file.close();
  if (!file) throw CommandError("cannot write " + path + ": " + std::strerror(errno ? errno : EIO));
}

}  // namespace

void AddPreviewCommand(CLI::App& app, int& exitCode) {
  auto options = std::make_shared<PreviewOptions>();
  CLI::App* preview = app.add_subcommand(
      "preview", "Draw the parts that go into the project as an SVG picture, from three sides.");
  preview->add_option("EXCHANGE", options->exchangePath, "the exchange file (kwplugin.kwc)")->required();
  preview->add_option("-o,--output", options->outputPath, "the picture to write (FILE.svg)")->required();
  preview->add_option("--size", options->sizePx, "the picture's width in pixels")
      ->capture_default_str()
      ->check(CLI::Range(kMinPreviewSize, kMaxPreviewSize));
  preview->footer("Example: kwc2hx preview PlugIns/kwplugin.kwc -o design.svg");
  preview->callback([options, &exitCode] {
    DesignDocument document;
    SceneSettings scene;
    LoadDesign(options->exchangePath, document, scene);
    WriteWholeFile(options->outputPath, RenderPreviewSvg(document, options->sizePx));
    const std::size_t parts = document.parts.size();
    std::cout << "wrote " << options->outputPath;
    if (parts > static_cast<std::size_t>(kMaxProjectParts)) {
      std::cout << " (the first " << kMaxProjectParts << " of " << parts << " parts)";
    }
    std::cout << '\n';
    exitCode = 0;
  });
}

}  // namespace kwc2hx
