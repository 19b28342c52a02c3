#pragma once

#include <stdexcept>
#include <string>

#include "texts/CompiledTexts.h"
#include "texts/Message.h"

namespace kwc2hx {

// A file of the project that could not be created or written; the message names the file and the
// reason, the system's or the writer's own: "cannot write C:\out\Wing_0.hxp: disk full". what() says
// it in English; Said() keeps it apart from its language for a front end that speaks another.
class WriteError : public std::runtime_error {
 public:
  WriteError(const std::string& path, Message reason)
      : std::runtime_error(EnglishText(Sentence(path, reason))), path_(path), reason_(std::move(reason)) {}

  const std::string& Path() const { return path_; }
  const Message& Reason() const { return reason_; }
  Message Said() const { return Sentence(path_, reason_); }

 private:
  // Out of line: its words live with the file layer's other texts.
  static Message Sentence(const std::string& path, const Message& reason);

  std::string path_;
  Message reason_;
};

}  // namespace kwc2hx
