/*
 * Puts a reading error into words by building a Message, then rendering it in the same language.
 */
#include "shell/ReadErrorText.h"

#include "conversion/ReadErrorMessage.h"
#include "shell/Texts.h"

namespace kwc2hx {

std::string ReadErrorText(const ExchangeError& error, UserLanguage language) {
  return Say(ReadErrorMessage(error, language), language);
}

}  // namespace kwc2hx
