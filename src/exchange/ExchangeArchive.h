#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "exchange/ExchangeRecord.h"
#include "exchange/ExchangeSource.h"

namespace kwc2hx {

// The forward-only reader over the exchange file's items: 16-bit words, 32-bit integers, counts,
// doubles, raw blocks and texts, all little-endian whatever the host. It always knows the byte offset
// of the next item, and every failure names that offset and what was being read, e.g.
// "the exchange file ends early at byte 10234 (part 3 "Wing", polygon 7: vertexIndices)".
class ExchangeArchive {
 public:
  // Large pieces: the system's read per piece costs more than the copying of a few kilobytes.
  static constexpr std::size_t kDefaultBufferSize = 1 << 20;

  explicit ExchangeArchive(ExchangeSource& source, std::size_t bufferSize = kDefaultBufferSize);
  ExchangeArchive(const ExchangeArchive&) = delete;
  ExchangeArchive& operator=(const ExchangeArchive&) = delete;

  // `what` names the item in an error message: the records pass the name of the field it fills.
  std::uint16_t ReadWord(const char* what = nullptr) { return ReadFixed<std::uint16_t>(what); }
  std::uint32_t ReadUInt32(const char* what = nullptr) { return ReadFixed<std::uint32_t>(what); }
  std::int32_t ReadInt32(const char* what = nullptr) {
    return static_cast<std::int32_t>(ReadFixed<std::uint32_t>(what));
  }
  // A list's length: a signed 32-bit integer; zero or less means that nothing follows.
  std::int32_t ReadCount(const char* what = nullptr) { return ReadInt32(what); }
  double ReadDouble(const char* what = nullptr) {
    return std::bit_cast<double>(ReadFixed<std::uint64_t>(what));
  }
  // Exactly `size` bytes; a block cut short by the end of the data is an error like any other item.
  void ReadBlock(void* destination, std::size_t size, const char* what = nullptr);
  // One raw block of N little-endian 32-bit integers, read and failing as one item.
  template <std::size_t N>
  void ReadInt32Block(std::array<std::int32_t, N>& values, const char* what = nullptr) {
    unsigned char bytes[4 * N];
    ReadBlock(bytes, sizeof bytes, what);
    for (std::size_t i = 0; i < N; ++i)
      values[i] = static_cast<std::int32_t>(Load<std::uint32_t>(bytes + 4 * i));
  }
  // A text in the archive's string encoding, single-byte (Windows-1252) or UTF-16 converted to it.
  std::string ReadText(const char* what = nullptr);

  // The byte offset of the next item from the start of the data.
  std::uint64_t Offset() const { return consumed_ + static_cast<std::uint64_t>(position_); }

  // How many elements of `elementBytes` each the rest of the data could hold at most, when its size
  // is known: a bound for reserving room for a counted list, so that no count is trusted for memory.
  std::size_t ReserveBound(std::int32_t count, std::size_t elementBytes) const;

  // Names the record being read for error messages while it lives: "part 3 "Wing"", "polygon 7", or a
  // nested record by the field that holds it, "normal".
  // Cheap enough to open for every record; the text is only composed when an error is raised.
  class Scope {
   public:
    Scope(ExchangeArchive& archive, const char* kind, std::int64_t number = -1)
        : archive_(archive), depth_(archive.frameCount_) {
      if (depth_ < kMaxFrames) archive_.frames_[depth_] = {kind, number, nullptr};
      ++archive_.frameCount_;
    }
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;
    ~Scope() { archive_.frameCount_ = depth_; }

    // The record's name, once it has been read (a part's name is item 8 of its record).
    void SetName(const std::string* name);

   private:
    ExchangeArchive& archive_;
    std::size_t depth_;
  };

  // The context of the item at hand, as it appears in messages: "part 3 "Wing", polygon 7".
  std::string Context(const char* what = nullptr) const;
  // The records being read, outermost first, each as its kind, number and name.
  std::vector<ExchangeRecord> Records() const;

 private:
  struct Frame {
    const char* kind;
    std::int64_t number;
    const std::string* name;
  };

  // The unsigned integer of sizeof(T) little-endian bytes: the one place the file's byte order is decoded.
  template <typename T>
  static T Load(const unsigned char* bytes) {
    T value = 0;
    if constexpr (std::endian::native == std::endian::little) {
      std::memcpy(&value, bytes, sizeof(T));  // one load where the file's byte order is the host's
    } else {
      for (std::size_t i = 0; i < sizeof(T); ++i)
        value |= static_cast<T>(static_cast<T>(bytes[i]) << (8 * i));
    }
    return value;
  }

  template <typename T>
  T ReadFixed(const char* what) {
    unsigned char bytes[sizeof(T)];
    if (limit_ - position_ >= sizeof(T)) {
      std::memcpy(bytes, buffer_.data() + position_, sizeof(T));
      position_ += sizeof(T);
    } else {
      ReadBlock(bytes, sizeof(T), what);  // straddles the buffer's end
    }
    return Load<T>(bytes);
  }

  // Copies `size` bytes, refilling the buffer as needed; `itemStart` is the offset that an error names.
  void ReadSpan(void* destination, std::size_t size, std::uint64_t itemStart, const char* what);
  // Refills the buffer; false at the end of the data.
  bool Fill(std::uint64_t itemStart, const char* what);
  [[noreturn]] void ThrowEndOfData(std::uint64_t itemStart, const char* what) const;

  ExchangeSource& source_;
  std::vector<std::byte> buffer_;
  std::size_t position_ = 0;
  std::size_t limit_ = 0;
  std::uint64_t consumed_ = 0;  // bytes of the data before the buffer's start
  // Records nest a few deep (part, polygon, texture); a fixed array keeps a scope to two stores.
  static constexpr std::size_t kMaxFrames = 8;
  std::array<Frame, kMaxFrames> frames_{};
  std::size_t frameCount_ = 0;
};

}  // namespace kwc2hx
