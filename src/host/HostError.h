#pragma once

#include <stdexcept>

#include "texts/CompiledTexts.h"
#include "texts/Message.h"

namespace kwc2hx {

// What stops kwc2hx-host before or after the module's call: a module that cannot be loaded, a design
// that cannot be handed over. what() says it in English.
class HostError : public std::runtime_error {
 public:
  explicit HostError(Message said) : std::runtime_error(EnglishText(said)), said_(std::move(said)) {}

  const Message& Said() const { return said_; }

 private:
  Message said_;
};

}  // namespace kwc2hx
