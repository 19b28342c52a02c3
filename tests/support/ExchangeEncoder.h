#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "design/DesignDocument.h"
#include "design/SceneSettings.h"

namespace kwc2hx::test {

// How a text's length is stored: the shortest form the host writes, or a forced wider one.
enum class TextLength {
  kShortest,  // a byte below 0xFF; else 0xFF and a 16-bit length below 0xFFFE; else 0xFF, 0xFFFF, 32 bits
  kByte,      // one length byte (the text must be shorter than 255)
  kWord,      // 0xFF, then a 16-bit length (below 0xFFFE, which marks the Unicode form)
  kDword,     // 0xFF, 0xFFFF, then a 32-bit length
};

struct TextEncoding {
  TextLength length = TextLength::kShortest;
  // The form a host built for Unicode writes: 0xFF, 0xFFFE, then the length in UTF-16 code units in
  // the form above, then UTF-16LE. The model's Windows-1252 bytes are converted to their characters.
  bool utf16 = false;
};

// Where a count was written, so that a test can overwrite it: "part count", "point count",
// "polygon count", "vertex count", "entry count".
struct CountMark {
  std::string kind;
  std::size_t offset;
};

// Writes exchange file bytes from the model, item by item, the way the host lays them out. It knows
// the file's layout on its own and shares no code with the reader, so that each checks the other.
class ExchangeEncoder {
 public:
  explicit ExchangeEncoder(TextEncoding text = {}) : text_(text) {}

  // The value written as the count of an empty list: 0 as the host writes it, or a negative number,
  // which must read the same.
  void SetEmptyListCount(std::int32_t count) { emptyListCount_ = count; }

  // Single items.
  ExchangeEncoder& Word(std::uint16_t value);
  ExchangeEncoder& Int32(std::uint32_t value);
  ExchangeEncoder& SignedInt32(std::int32_t value) { return Int32(static_cast<std::uint32_t>(value)); }
  ExchangeEncoder& Double(double value);
  ExchangeEncoder& Block(std::span<const std::uint8_t> bytes);
  ExchangeEncoder& Text(std::string_view windows1252);
  ExchangeEncoder& Text(std::string_view windows1252, TextEncoding encoding);
  // A Unicode text of arbitrary code units (characters the code page lacks, surrogates).
  ExchangeEncoder& Utf16Text(std::u16string_view units, TextLength length = TextLength::kShortest);
  // A count of a list, remembered in Counts().
  ExchangeEncoder& Count(std::int32_t value, const char* kind);

  // Records, each in the order the file holds its items.
  ExchangeEncoder& Point(const DesignPoint& point);
  ExchangeEncoder& Placement(const PartPlacement& placement);
  ExchangeEncoder& Vector(const DesignVector& vector);
  ExchangeEncoder& Slot(const TextureSlot& slot);
  ExchangeEncoder& Polygon(const DesignPolygon& polygon);
  ExchangeEncoder& Part(const DesignPart& part);
  ExchangeEncoder& Document(const DesignDocument& document);
  // The magic "KWCAD", the version and the header items that `scene`'s version holds.
  ExchangeEncoder& Header(const SceneSettings& scene);
  ExchangeEncoder& SceneEntry(const kwc2hx::SceneEntry& entry);
  // A whole file: header, document, and the four scene entries when the version holds them.
  ExchangeEncoder& File(const SceneSettings& scene, const DesignDocument& document);

  const std::vector<std::byte>& Bytes() const { return bytes_; }
  std::size_t Size() const { return bytes_.size(); }
  const std::vector<CountMark>& Counts() const { return counts_; }

 private:
  void Byte(std::uint8_t value) { bytes_.push_back(static_cast<std::byte>(value)); }
  void Length(std::uint64_t length, TextLength form);

  TextEncoding text_;
  std::int32_t emptyListCount_ = 0;
  std::vector<std::byte> bytes_;
  std::vector<CountMark> counts_;
};

// Which header items and whether the scene entries are present, by the file's version.
struct HeaderLayout {
  bool texts12;       // sceneText1, sceneText2
  bool texts34;       // sceneText3, sceneText4
  bool value;         // sceneValue
  bool flag;          // sceneFlag
  bool text5;         // sceneText5
  bool sceneEntries;  // the four entries after the document
};
HeaderLayout LayoutOfVersion(std::int32_t major, std::int32_t minor);

// The bytes of a whole exchange file.
std::vector<std::byte> EncodeExchangeFile(const SceneSettings& scene, const DesignDocument& document,
                                          TextEncoding text = {});

// The Unicode character of a Windows-1252 byte; the five bytes the code page leaves undefined are
// the control characters of the same value.
char16_t Windows1252Character(std::uint8_t byte);

}  // namespace kwc2hx::test
