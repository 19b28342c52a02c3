#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace kwc2hx {

// A failure while reading the exchange file: it ends early, or the system could not read it.
// The message says where (the byte offset of the item) and what was being read, as the records and
// fields are named in the dump: "the exchange file ends early at byte 10234 (part 3 "Wing", polygon 7,
// normal: unitY)". The pieces stay apart, so that a message for users can say the same in words.
class ExchangeError : public std::runtime_error {
 public:
  ExchangeError(const std::string& message, std::uint64_t offset, std::vector<std::string> records = {},
                std::string item = {}, std::string reason = {})
      : std::runtime_error(message),
        offset_(offset),
        records_(std::move(records)),
        item_(std::move(item)),
        reason_(std::move(reason)) {}

  std::uint64_t Offset() const { return offset_; }
  // The records being read, outermost first: "part 3 "Wing"", "polygon 7", "normal".
  const std::vector<std::string>& Records() const { return records_; }
  // The field being read, as the dump names it ("unitY"), or empty.
  const std::string& Item() const { return item_; }
  // Why the system could not read the file; empty when the file ends early.
  const std::string& Reason() const { return reason_; }

 private:
  std::uint64_t offset_;
  std::vector<std::string> records_;
  std::string item_;
  std::string reason_;
};

}  // namespace kwc2hx
