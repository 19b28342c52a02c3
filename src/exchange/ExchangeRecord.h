#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace kwc2hx {

// A record being read when a reading error arose, as its pieces, so that each language can name it:
// its kind as the reader opened it ("part", "polygon", "normal"), its number when it is one of a list
// and its name once that has been read, in Windows-1252 as the file holds it.
struct ExchangeRecord {
  std::string kind;
  std::int64_t number = -1;
  std::optional<std::string> name = {};

  bool operator==(const ExchangeRecord&) const = default;
};

}  // namespace kwc2hx
