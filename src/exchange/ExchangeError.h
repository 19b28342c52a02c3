#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "exchange/ExchangeRecord.h"
#include "texts/Message.h"

namespace kwc2hx {

// A failure while reading the exchange file: it ends early, or the system could not read it.
// The message says where (the byte offset of the item) and what was being read, as the records and
// fields are named in the dump: "the exchange file ends early at byte 10234 (part 3 "Wing", polygon 7,
// normal: unitY)"; the command line shows it as it is. The pieces stay apart, so that a message for
// users can say the same in words and in their language.
class ExchangeError : public std::runtime_error {
 public:
  ExchangeError(const std::string& message, std::uint64_t offset, std::vector<ExchangeRecord> records = {},
                std::string item = {}, std::optional<Message> reason = std::nullopt)
      : std::runtime_error(message),
        offset_(offset),
        records_(std::move(records)),
        item_(std::move(item)),
        reason_(std::move(reason)) {}

  std::uint64_t Offset() const { return offset_; }
  // The records being read, outermost first: part 3 "Wing", polygon 7, normal.
  const std::vector<ExchangeRecord>& Records() const { return records_; }
  // The field being read, as the dump names it ("unitY"), or empty.
  const std::string& Item() const { return item_; }
  // Why the system could not read the file: its own words as a literal, or ours; none when the file
  // ends early.
  const std::optional<Message>& Reason() const { return reason_; }

 private:
  std::uint64_t offset_;
  std::vector<ExchangeRecord> records_;
  std::string item_;
  std::optional<Message> reason_;
};

}  // namespace kwc2hx
