/*
 * Renders a message in one language, fetching each text through LoadText.
 */
#include "shell/Texts.h"

namespace kwc2hx {

std::string Say(const Message& message, UserLanguage language) {
  return message.Text([language](TextId id) { return LoadText(id, language); });
}

}  // namespace kwc2hx
