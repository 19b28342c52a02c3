#include "design/TextureSlot.h"

#include "exchange/ExchangeArchive.h"

namespace kwc2hx {

void TextureSlot::Serialize(ExchangeArchive& archive) {
  // The rectangle and the image size are each stored as one raw block.
  archive.ReadInt32Block(rect, "texture rectangle");
  textureName = archive.ReadText("texture name");
  slotAttr1 = archive.ReadUInt32("texture values");
  slotAttr2 = archive.ReadWord("texture values");
  slotAttr3 = archive.ReadUInt32("texture values");
  archive.ReadInt32Block(imageSize, "texture image size");
  slotAttr4 = archive.ReadWord("texture values");
  for (std::uint16_t& word : slotAttr5) word = archive.ReadWord("texture values");
  slotAttr6 = archive.ReadUInt32("texture values");
  flags = archive.ReadWord("texture flags");
}

}  // namespace kwc2hx
