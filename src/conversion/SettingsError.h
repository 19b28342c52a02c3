#pragma once

#include <stdexcept>
#include <string>

namespace kwc2hx {

// A text the user typed that cannot go into the output settings. Each front end words it its own way:
// the command line names its option, the plug-in its dialog's field.
class SettingsError : public std::runtime_error {
 public:
  enum class Field { kOutputDirectory, kProjectName, kAircraftName, kHangarixDirectory };
  enum class Kind {
    kNotWindows1252,  // a character the project files cannot hold
    kNotAFileName,    // the project name is no plain file name; the problem names it
  };

  SettingsError(Field field, Kind kind, const std::string& problem)
      : std::runtime_error(problem), field_(field), kind_(kind) {}

  Field WhichField() const { return field_; }
  Kind WhatKind() const { return kind_; }

 private:
  Field field_;
  Kind kind_;
};

}  // namespace kwc2hx
