#include "design/SceneSettings.h"

#include "exchange/ExchangeArchive.h"

namespace kwc2hx {

void SceneEntry::Reset() {
  entryWord = 0;
  entryPoint.Set(0.0, 0.0, 0.0);
  entryText.clear();
  entryValue = 1.0;
}

void SceneEntry::Serialize(ExchangeArchive& archive) {
  entryWord = archive.ReadUInt32("entryWord");
  {
    ExchangeArchive::Scope scope(archive, "entryPoint");
    entryPoint.Serialize(archive);
  }
  entryText = archive.ReadText("entryText");
  entryValue = archive.ReadDouble("entryValue");
}

void SceneSettings::SerializeHeader(ExchangeArchive& archive) {
  ExchangeArchive::Scope scope(archive, "header");
  // The gates compare the signed numbers as read. Most items need a major version above 0 or a minor
  // number at a threshold; the flag needs both numbers above 0.
  formatMajor = archive.ReadInt32("formatMajor");
  formatMinor = archive.ReadInt32("formatMinor");
  if (formatMajor > 0 || formatMinor >= 88) sceneText1 = archive.ReadText("sceneText1");
  if (formatMajor > 0 || formatMinor >= 88) sceneText2 = archive.ReadText("sceneText2");
  if (formatMajor > 0 || formatMinor >= 94) {
    sceneText3 = archive.ReadText("sceneText3");
    sceneText4 = archive.ReadText("sceneText4");
  }
  if (formatMajor > 0 || formatMinor >= 81) sceneValue = archive.ReadDouble("sceneValue");
  if (formatMajor > 0 && formatMinor > 0) sceneFlag = archive.ReadUInt32("sceneFlag");
  if (formatMajor > 0 || formatMinor >= 991) sceneText5 = archive.ReadText("sceneText5");
}

}  // namespace kwc2hx
