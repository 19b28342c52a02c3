/*
 * Renders messages in one language, looked up at the first call and kept for the later ones.
 */
#include "cli/UserText.h"

#include "texts/CompiledTexts.h"

namespace kwc2hx {

UserLanguage CommandLineLanguage() {
  static const UserLanguage language = CurrentUserLanguage();
  return language;
}

std::string Said(const Message& message) {
  return InLanguage(message, CommandLineLanguage());
}

}  // namespace kwc2hx
