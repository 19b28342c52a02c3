/*
 * Joins a record's kind, number and quoted name into one label; 0 still counts as a number, a
 * negative one is left out.
 */
#include "exchange/RecordLabel.h"

#include "exchange/Windows1252.h"

namespace kwc2hx {

std::string RecordLabel(std::string_view kind, std::int64_t number, const std::string* name) {
  std::string text(kind);
  if (number >= 0) text.append(" ").append(std::to_string(number));
  if (name != nullptr) text.append(" \"").append(Windows1252ToDisplay(*name)).append("\"");
  return text;
}

}  // namespace kwc2hx
