#include "cli/LoadDesign.h"

#include "design/ExchangeLoader.h"
#include "exchange/ExchangeError.h"

namespace kwc2hx {

void LoadDesign(const std::string& path, DesignDocument& document, SceneSettings& scene,
                std::size_t partsHeldWhole) {
  LoadResult result;
  try {
    result = ExchangeLoader(path, document, scene, partsHeldWhole);
  } catch (const ExchangeError& e) {
    throw CommandError(path + ": " + e.what());
  }
  ThrowUnlessLoaded(path, result);
}

void ThrowUnlessLoaded(const std::string& path, const LoadResult& result) {
  switch (result.status) {
    case LoadStatus::kLoaded:
      return;
    case LoadStatus::kCannotOpen:
      throw CommandError("cannot open " + path + ": " + result.reason);
    case LoadStatus::kWrongMagic:
      throw CommandError(path + " is not an exchange file: it does not begin with \"" +
                         std::string(kExchangeMagic) + "\"");
  }
}

}  // namespace kwc2hx
