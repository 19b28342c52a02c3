#pragma once

#include <nlohmann/json.hpp>

#include "design/DesignDocument.h"
#include "design/SceneSettings.h"

namespace kwc2hx {

// The whole model as JSON, every field under its own name, in the order of the records. Texts are
// decoded from Windows-1252 to UTF-8; doubles keep every bit (NaN and the infinities are the
// strings "nan", "inf" and "-inf").
nlohmann::ordered_json ToJson(const SceneSettings& scene);
nlohmann::ordered_json ToJson(const DesignDocument& document);

}  // namespace kwc2hx
