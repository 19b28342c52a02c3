#pragma once

#include "exchange/ExchangeError.h"
#include "texts/Message.h"
#include "texts/UserLanguage.h"

namespace kwc2hx {

// A reading error as its user reads it, for `language`: the byte offset kept, the records by their
// kinds' texts, the field in words in English and by its stored name elsewhere, the system's reason as
// it gave it. "the exchange file ends early at byte 10234, in part 3 "Wing", polygon 7, its normal";
// "die Austauschdatei endet vorzeitig bei Byte 10234, in Teil 3 „Wing“, Polygon 7, Feld
// „vertexIndices“". Both front ends say it.
Message ReadErrorMessage(const ExchangeError& error, UserLanguage language);

}  // namespace kwc2hx
