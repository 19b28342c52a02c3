#pragma once

#include <string>
#include <vector>

#include "design/DesignDocument.h"
#include "design/SceneSettings.h"

namespace kwc2hx::test {

// Every field of the model as one line "path = value", in the order of the records. Doubles show
// their bits as well as their value and texts show every byte, so two listings are equal exactly when
// the models hold the same bits (NaN payloads and the sign of zero included).
std::vector<std::string> ListFields(const DesignDocument& document);
std::vector<std::string> ListFields(const SceneSettings& scene);

// The first line where two listings differ, as "expected LINE, got LINE", or empty when they agree.
std::string FirstDifference(const std::vector<std::string>& expected, const std::vector<std::string>& actual);

template <typename Model>
std::string FirstDifference(const Model& expected, const Model& actual) {
  return FirstDifference(ListFields(expected), ListFields(actual));
}

}  // namespace kwc2hx::test
