#include "design/ExchangeLoader.h"

#include <cstring>

#include "exchange/ExchangeArchive.h"
#include "exchange/ExchangeError.h"

namespace kwc2hx {

LoadResult ExchangeLoader(const std::string& path, DesignDocument& document, SceneSettings& scene,
                          std::size_t partsHeldWhole) {
  FileSource file;
  LoadResult result;
  if (file.Open(path, result.reason))
    return ExchangeLoader(static_cast<ExchangeSource&>(file), document, scene, partsHeldWhole);
  // A file that cannot be opened resets the scene entries all the same.
  for (SceneEntry& entry : scene.sceneEntries) entry.Reset();
  result.status = LoadStatus::kCannotOpen;
  return result;
}

LoadResult ExchangeLoader(ExchangeSource& source, DesignDocument& document, SceneSettings& scene,
                          std::size_t partsHeldWhole) {
  for (SceneEntry& entry : scene.sceneEntries) entry.Reset();
  ExchangeArchive archive(source);

  // Whatever does not begin with the magic is no exchange file, however short it is: an empty file or a
  // line of text, whose first item runs past its end, is answered as a wrong magic is. A file the system
  // cannot read stays an error of its own.
  std::string magic;
  try {
    magic = archive.ReadText("magic text");
  } catch (const ExchangeError& e) {
    if (e.Reason()) throw;
    return {LoadStatus::kWrongMagic};
  }
  if (magic != kExchangeMagic) return {LoadStatus::kWrongMagic};

  scene.SerializeHeader(archive);
  document.Serialize(archive, partsHeldWhole);
  if (scene.HasSceneEntries()) {
    for (std::size_t i = 0; i < scene.sceneEntries.size(); ++i) {
      ExchangeArchive::Scope scope(archive, "scene entry", static_cast<std::int64_t>(i + 1));
      scene.sceneEntries[i].Serialize(archive);
    }
  }
  // Whatever follows the scene entries is not ours to read.
  return {};
}

}  // namespace kwc2hx
