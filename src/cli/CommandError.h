#pragma once

#include <stdexcept>

#include "texts/CompiledTexts.h"
#include "texts/Message.h"

namespace kwc2hx {

// A failure the command line reports as "kwc2hx: error: ..." with exit status 1, in the user's language
// (Said()); what() is the English.
class CommandError : public std::runtime_error {
 public:
  explicit CommandError(Message said) : std::runtime_error(EnglishText(said)), said_(std::move(said)) {}

  const Message& Said() const { return said_; }

 private:
  Message said_;
};

// A command line that asks for what cannot be done (a project name that is no file name, a text the
// project files cannot hold): reported the same way, with exit status 2, before anything is read or
// written.
class UsageError : public CommandError {
 public:
  using CommandError::CommandError;
};

// The user stopped the run (Ctrl-C, a signal to end it): reported the same way, with exit status 130 as
// a shell gives a program ended by Ctrl-C.
class StoppedError : public CommandError {
 public:
  using CommandError::CommandError;
};

}  // namespace kwc2hx
