/*
 * Takes LoadText's answers from the tables compiled into the program.
 */
#include "shell/Texts.h"
#include "texts/CompiledTexts.h"

namespace kwc2hx {

std::string LoadText(TextId id, UserLanguage language) {
  return CompiledText(id, language);
}

}  // namespace kwc2hx
