#include "design/TextureSlot.h"

#include "exchange/ExchangeArchive.h"

namespace kwc2hx {

void TextureSlot::Serialize(ExchangeArchive& archive) {
  // The rectangle and the image size are each stored as one raw block.
  archive.ReadInt32Block(rect, "rect");
  textureName = archive.ReadText("textureName");
  slotAttr1 = archive.ReadUInt32("slotAttr1");
  slotAttr2 = archive.ReadWord("slotAttr2");
  slotAttr3 = archive.ReadUInt32("slotAttr3");
  archive.ReadInt32Block(imageSize, "imageSize");
  slotAttr4 = archive.ReadWord("slotAttr4");
  for (std::uint16_t& word : slotAttr5) word = archive.ReadWord("slotAttr5");
  slotAttr6 = archive.ReadUInt32("slotAttr6");
  flags = archive.ReadWord("flags");
}

}  // namespace kwc2hx
