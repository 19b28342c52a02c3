/*
 * Turns a source's bytes into items through one buffer. ReadSpan and the single-byte path of
 * ReadText copy from the buffer and call Fill once position_ reaches limit_, while consumed_
 * counts what earlier fills delivered, so the file offset is known at any moment. Open scopes
 * leave their frames in the archive, and Context and Records turn these into text and data when an
 * error is thrown.
 */
#include "exchange/ExchangeArchive.h"

#include <algorithm>
#include <bit>
#include <limits>
#include <optional>
#include <utility>

#include "exchange/ExchangeError.h"
#include "exchange/RecordLabel.h"
#include "exchange/Windows1252.h"
#include "texts/CompiledTexts.h"

namespace kwc2hx {

namespace {

// A file smaller than the buffer is read whole into a buffer of its own size.
std::size_t BufferSizeFor(const ExchangeSource& source, std::size_t bufferSize) {
  const std::optional<std::uint64_t> size = source.Size();
  if (size && *size < bufferSize) bufferSize = static_cast<std::size_t>(*size);
  // At least one byte: with an empty buffer a read could only return 0, which Fill takes for the
  // end of the data.
  return std::max<std::size_t>(bufferSize, 1);
}

}  // namespace

ExchangeArchive::ExchangeArchive(ExchangeSource& source, std::size_t bufferSize)
    : source_(source), buffer_(BufferSizeFor(source, bufferSize)) {}

void ExchangeArchive::ReadBlock(void* destination, std::size_t size, const char* what) {
  ReadSpan(destination, size, Offset(), what);
}

std::string ExchangeArchive::ReadText(const char* what) {
  const std::uint64_t itemStart = Offset();
  // The length prefix: a byte below 0xFF; else 0xFF and a 16-bit length, where 0xFFFE marks a UTF-16
  // text whose length follows in the same form, and 0xFFFF says a 32-bit length follows.
  // Every part of the prefix is read as part of the text, so that an error names where the text starts.
  const auto prefix = [&](std::size_t width) {
    unsigned char bytes[4] = {};  // the bytes above `width` stay zero
    ReadSpan(bytes, width, itemStart, what);
    return Load<std::uint32_t>(bytes);
  };
  // Examples: 05 announces five bytes, FF 2C 01 announces 300 bytes, and FF FE FF 03 announces
  // three UTF-16 units, that is six bytes.
  bool wide = false;
  std::uint64_t length = prefix(1);
  if (length == 0xFF) {
    std::uint32_t word = prefix(2);
    if (word == 0xFFFE) {
      wide = true;
      length = prefix(1);
      if (length == 0xFF) word = prefix(2);
    }
    if (length == 0xFF) length = word == 0xFFFF ? prefix(4) : word;
  }

  std::string text;
  if (!wide) {
    // Appended in pieces as the bytes arrive, so a damaged length cannot reserve gigabytes.
    while (length > 0) {
      if (position_ == limit_ && !Fill(itemStart, what)) ThrowEndOfData(itemStart, what);
      const std::size_t piece = static_cast<std::size_t>(std::min<std::uint64_t>(length, limit_ - position_));
      text.append(reinterpret_cast<const char*>(buffer_.data() + position_), piece);
      position_ += piece;
      length -= piece;
    }
    return text;
  }

  // Here the length counts units, not bytes. Nothing is reserved for it, for the same reason as
  // above.
  std::u16string units;
  for (std::uint64_t i = 0; i < length; ++i) {
    unsigned char bytes[2];
    ReadSpan(bytes, 2, itemStart, what);
    units.push_back(static_cast<char16_t>(Load<std::uint16_t>(bytes)));
  }
  return Windows1252FromUtf16(units);
}

// With 100 bytes left and elements of 48 bytes, a count of 1000 gives 2. The result 0 also stands
// for an unknown size, so it limits the reserving only, not the number of elements to read.
std::size_t ExchangeArchive::ReserveBound(std::int32_t count, std::size_t elementBytes) const {
  if (count <= 0 || elementBytes == 0) return 0;
  const auto size = source_.Size();
  // A size below the offset would make the unsigned subtraction wrap round to a huge bound.
  if (!size || *size < Offset()) return 0;
  const std::uint64_t fits = (*size - Offset()) / elementBytes;
  return static_cast<std::size_t>(std::min<std::uint64_t>(static_cast<std::uint64_t>(count), fits));
}

void ExchangeArchive::ReadSpan(void* destination, std::size_t size, std::uint64_t itemStart,
                               const char* what) {
  auto* out = static_cast<std::byte*>(destination);
  while (size > 0) {
    if (position_ == limit_ && !Fill(itemStart, what)) ThrowEndOfData(itemStart, what);
    const std::size_t piece = std::min(size, limit_ - position_);
    std::memcpy(out, buffer_.data() + position_, piece);
    out += piece;
    position_ += piece;
    size -= piece;
  }
}

bool ExchangeArchive::Fill(std::uint64_t itemStart, const char* what) {
  // Callers come here only with position_ equal to limit_, so this adds the whole used buffer and
  // Offset() is unchanged by the reset below.
  consumed_ += position_;
  position_ = 0;
  limit_ = source_.Read(buffer_.data(), buffer_.size());
  // The error is looked up only when nothing arrived, so bytes delivered ahead of a failure are
  // still used.
  if (limit_ == 0) {
    if (std::optional<Message> error = source_.Error()) {
      const std::string message = "cannot read the exchange file at byte " + std::to_string(itemStart) +
                                  " (" + Context(what) + "): " + EnglishText(*error);
      throw ExchangeError(message, itemStart, Records(), what != nullptr ? what : "", std::move(error));
    }
  }
  return limit_ > 0;
}

void ExchangeArchive::ThrowEndOfData(std::uint64_t itemStart, const char* what) const {
  throw ExchangeError(
      "the exchange file ends early at byte " + std::to_string(itemStart) + " (" + Context(what) + ")",
      itemStart, Records(), what != nullptr ? what : "");
}

std::vector<ExchangeRecord> ExchangeArchive::Records() const {
  std::vector<ExchangeRecord> records;
  // frameCount_ also counts scopes nested deeper than kMaxFrames, which have no frame; the
  // outermost eight are reported.
  for (std::size_t i = 0; i < std::min(frameCount_, kMaxFrames); ++i) {
    const Frame& frame = frames_[i];
    // The frame only borrows the name, so it is copied here and the error can outlive the record.
    records.push_back({frame.kind, frame.number,
                       frame.name != nullptr ? std::optional<std::string>(*frame.name) : std::nullopt});
  }
  return records;
}

std::string ExchangeArchive::Context(const char* what) const {
  std::string text;
  for (std::size_t i = 0; i < std::min(frameCount_, kMaxFrames); ++i) {
    const Frame& frame = frames_[i];
    if (!text.empty()) text += ", ";
    text += RecordLabel(frame.kind, frame.number, frame.name);
  }
  if (what != nullptr) {
    if (!text.empty()) text += ": ";
    text += what;
  }
  if (text.empty()) text = "header";
  return text;
}

// Keeps the pointer, not the text: the string must stay alive and in place while the scope is
// open.
void ExchangeArchive::Scope::SetName(const std::string* name) {
  if (depth_ < kMaxFrames) archive_.frames_[depth_].name = name;
}

}  // namespace kwc2hx
