#pragma once

#include <string>

#include "design/DesignDocument.h"
#include "design/SceneSettings.h"
#include "exchange/ExchangeSource.h"
#include "texts/Message.h"

namespace kwc2hx {

// The magic text an exchange file starts with.
inline constexpr char kExchangeMagic[] = "KWCAD";

enum class LoadStatus {
  kLoaded,      // header, document and scene entries were read
  kCannotOpen,  // missing, a directory or not openable; the document keeps its defaults
  kWrongMagic,  // not an exchange file; nothing after the magic was read
};

struct LoadResult {
  LoadStatus status = LoadStatus::kLoaded;
  // Why the file could not be opened: the system's words as a literal, or ours.
  Message reason = Message("");
};

// Reads the exchange file at `path` into `document` (constructed with its defaults) and `scene`.
// The scene entries are reset first, whatever becomes of the file. A file that ends early or cannot
// be read throws ExchangeError; the values read before it keep their new values. Parts after the first
// `partsHeldWhole` are read and checked all the same, but their points and polygons are not kept.
LoadResult ExchangeLoader(const std::string& path, DesignDocument& document, SceneSettings& scene,
                          std::size_t partsHeldWhole = DesignDocument::kAllParts);

// The same over bytes already in memory (tests, fuzzing).
LoadResult ExchangeLoader(ExchangeSource& source, DesignDocument& document, SceneSettings& scene,
                          std::size_t partsHeldWhole = DesignDocument::kAllParts);

}  // namespace kwc2hx
