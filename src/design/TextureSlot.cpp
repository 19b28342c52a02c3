#include "design/TextureSlot.h"

#include "exchange/ExchangeArchive.h"

namespace kwc2hx {
namespace {

// The rectangle and the image size are stored as blocks of little-endian 32-bit integers.
template <std::size_t N>
void ReadIntegerBlock(ExchangeArchive& archive, std::array<std::int32_t, N>& values, const char* what) {
  unsigned char bytes[4 * N];
  archive.ReadBlock(bytes, sizeof bytes, what);
  for (std::size_t i = 0; i < N; ++i) {
    const std::uint32_t word = static_cast<std::uint32_t>(bytes[4 * i]) |
                               static_cast<std::uint32_t>(bytes[4 * i + 1]) << 8 |
                               static_cast<std::uint32_t>(bytes[4 * i + 2]) << 16 |
                               static_cast<std::uint32_t>(bytes[4 * i + 3]) << 24;
    values[i] = static_cast<std::int32_t>(word);
  }
}

}  // namespace

void TextureSlot::Serialize(ExchangeArchive& archive) {
  ReadIntegerBlock(archive, rect, "texture rectangle");
  textureName = archive.ReadText("texture name");
  slotAttr1 = archive.ReadUInt32("texture values");
  slotAttr2 = archive.ReadWord("texture values");
  slotAttr3 = archive.ReadUInt32("texture values");
  ReadIntegerBlock(archive, imageSize, "texture image size");
  slotAttr4 = archive.ReadWord("texture values");
  for (std::uint16_t& word : slotAttr5) word = archive.ReadWord("texture values");
  slotAttr6 = archive.ReadUInt32("texture values");
  flags = archive.ReadWord("texture flags");
}

}  // namespace kwc2hx
