#pragma once

#include <stdexcept>
#include <string>
#include <utility>

#include "texts/CompiledTexts.h"
#include "texts/Message.h"

namespace kwc2hx {

// A text the user typed that cannot go into the output settings. Each front end words it its own way:
// the command line names its option and shows the problem in English (what()), the plug-in names its
// dialog's field and says the problem in the user's language.
class SettingsError : public std::runtime_error {
 public:
  enum class Field { kOutputDirectory, kProjectName, kAircraftName, kHangarixDirectory };
  enum class Kind {
    kNotWindows1252,  // a character the project files cannot hold
    kNotAFileName,    // the project name is no plain file name, or a folder of the directory no folder
                      // name; the problem names it
  };

  SettingsError(Field field, Kind kind, Message problem)
      : std::runtime_error(EnglishText(problem)), field_(field), kind_(kind), problem_(std::move(problem)) {}

  Field WhichField() const { return field_; }
  Kind WhatKind() const { return kind_; }
  // What is wrong with the text, e.g. "'中' (U+4E2D) is not a Windows-1252 character".
  const Message& Problem() const { return problem_; }

 private:
  Field field_;
  Kind kind_;
  Message problem_;
};

}  // namespace kwc2hx
