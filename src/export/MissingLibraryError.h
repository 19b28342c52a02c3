#pragma once

#include <stdexcept>

#include "texts/CompiledTexts.h"
#include "texts/Message.h"

namespace kwc2hx {

// A shared library that a part of the program needs is not on the system, or cannot be loaded: the
// message names it, why it cannot be loaded and how to install it. what() says it in English.
class MissingLibraryError : public std::runtime_error {
 public:
  explicit MissingLibraryError(Message said)
      : std::runtime_error(EnglishText(said)), said_(std::move(said)) {}

  const Message& Said() const { return said_; }

 private:
  Message said_;
};

}  // namespace kwc2hx
