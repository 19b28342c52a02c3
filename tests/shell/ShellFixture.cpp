/*
 * Gives tests a throwaway directory tree and sample bytes to store in it. SquaresDesign makes a
 * document, ExchangeFileOf encodes it, and PutExchangeFile writes the result into the PlugIns
 * folder that the constructor created.
 */
#include "shell/ShellFixture.h"

#include <unistd.h>

#include <fstream>
#include <sstream>

#include "design/SceneSettings.h"
#include "support/DesignBuilder.h"
#include "support/ExchangeEncoder.h"

namespace kwc2hx::test {

HostFolder::HostFolder() {
  std::string pattern = (std::filesystem::temp_directory_path() / "kwc2hx-shell-XXXXXX").string();
  // mkdtemp writes the unique name over the X's in the buffer itself, so the pattern must be a
  // writable string.
  root_ = ::mkdtemp(pattern.data());
  std::filesystem::create_directories(root_ / "host" / "PlugIns");
  std::filesystem::create_directories(root_ / "out");
}

HostFolder::~HostFolder() {
  std::error_code ignored;
  std::filesystem::remove_all(root_, ignored);
}

void HostFolder::PutExchangeFile(const std::vector<std::byte>& bytes) const {
  std::ofstream file(root_ / "host" / "PlugIns" / "kwplugin.kwc", std::ios::binary);
  file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

DesignDocument SquaresDesign(int partCount) {
  DesignDocument document;
  for (int i = 0; i < partCount; ++i) {
    DesignPart part;
    part.name = "Part " + std::to_string(i + 1);
    for (const auto& [x, y] : {std::pair{0.0, 0.0}, {1.0, 0.0}, {1.0, 1.0}, {0.0, 1.0}}) {
      DesignPoint point;
      // Each part is shifted by its index: "Part 2" spans x from 1 to 2 and touches "Part 1".
      point.Set(x + i, y, 0.5);
      part.AddPoint(point);
    }
    DesignPolygon polygon;
    polygon.vertexIndices = {0, 1, 2, 3};
    part.AddPolygon(polygon);
    document.parts.push_back(part);
  }
  return document;
}

std::vector<std::byte> ExchangeFileOf(const DesignDocument& document) {
  return EncodeExchangeFile(CurrentScene(), document);
}

}  // namespace kwc2hx::test
