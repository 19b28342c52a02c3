#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "design/DesignPoint.h"

namespace kwc2hx {

class ExchangeArchive;

// One of the four entries that follow the document in files of version 1.3 and later.
struct SceneEntry {
  std::uint32_t entryWord = 0;
  DesignPoint entryPoint;
  std::string entryText;
  double entryValue = 1.0;

  template <typename Self, typename Visit>
  static void Fields(Self& self, Visit&& visit) {
    visit("entryWord", self.entryWord);
    visit("entryPoint", self.entryPoint);
    visit("entryText", self.entryText);
    visit("entryValue", self.entryValue);
  }

  // Back to the values a file without entries leaves; the point's tag is kept.
  void Reset();
  void Serialize(ExchangeArchive& archive);
};

// The exchange file's header values and scene entries. Nothing in the system interprets them; they
// are read so that the document is found in its place. A value that a file does not contain keeps
// what an earlier load left, so the settings live as long as the module.
struct SceneSettings {
  std::int32_t formatMajor = 0;
  std::int32_t formatMinor = 0;
  std::string sceneText1;
  std::string sceneText2;
  std::string sceneText3;
  std::string sceneText4;
  double sceneValue = 0.0;
  std::uint32_t sceneFlag = 1;
  std::string sceneText5;
  std::array<SceneEntry, 4> sceneEntries;  // after the document, in files that hold them

  // Every item, whether the file's version holds it or not.
  template <typename Self, typename Visit>
  static void Fields(Self& self, Visit&& visit) {
    visit("formatMajor", self.formatMajor);
    visit("formatMinor", self.formatMinor);
    visit("sceneText1", self.sceneText1);
    visit("sceneText2", self.sceneText2);
    visit("sceneText3", self.sceneText3);
    visit("sceneText4", self.sceneText4);
    visit("sceneValue", self.sceneValue);
    visit("sceneFlag", self.sceneFlag);
    visit("sceneText5", self.sceneText5);
    visit("sceneEntries", self.sceneEntries);
  }

  // The header's items after the magic, each read only when the file's version holds it.
  void SerializeHeader(ExchangeArchive& archive);
  bool HasSceneEntries() const { return formatMajor > 1 || (formatMajor == 1 && formatMinor >= 3); }
};

}  // namespace kwc2hx
