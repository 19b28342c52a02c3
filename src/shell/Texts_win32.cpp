/*
 * Looks texts up in the plug-in's own module, whose handle DllMain sets.
 */
#include "shell/LanguageResources.h"
#include "shell/Texts.h"
#include "shell/Win32Module.h"

namespace kwc2hx {

std::string LoadText(TextId id, UserLanguage language) {
  return LoadTextFrom(ModuleInstance(), id, language);
}

}  // namespace kwc2hx
