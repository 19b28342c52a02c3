/*
 * Builds the one sentence behind both what() and Said(), the reason nested in it.
 */
#include "files/WriteError.h"

#include "texts/TextId.h"

namespace kwc2hx {

Message WriteError::Sentence(const std::string& path, const Message& reason) {
  return Message("IDS_CANNOT_WRITE"_text, {path, reason});
}

}  // namespace kwc2hx
