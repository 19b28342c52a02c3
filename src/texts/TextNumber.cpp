#include "texts/TextNumber.h"

#include <algorithm>
#include <iterator>
#include <string_view>

namespace kwc2hx {

namespace {

struct NamedNumber {
  std::string_view name;
  int number;
};

// Every text of the English table by name, in the order of their names, made when the build is
// configured.
constexpr NamedNumber kNumbers[] = {
#include "texts/TextNumbers.inc"
};

}  // namespace

int TextNumber(TextId id) {
  const auto* found =
      std::lower_bound(std::begin(kNumbers), std::end(kNumbers), id.Name(),
                       [](const NamedNumber& entry, std::string_view name) { return entry.name < name; });
  return found != std::end(kNumbers) && found->name == id.Name() ? found->number : 0;
}

}  // namespace kwc2hx
