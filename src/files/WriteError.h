#pragma once

#include <stdexcept>
#include <string>

namespace kwc2hx {

// A file of the project that could not be created or written; the message names the file and the
// system's reason: "cannot write C:\out\Wing_0.hxp: disk full".
class WriteError : public std::runtime_error {
 public:
  WriteError(const std::string& path, const std::string& reason)
      : std::runtime_error("cannot write " + path + ": " + reason), path_(path), reason_(reason) {}

  const std::string& Path() const { return path_; }
  const std::string& Reason() const { return reason_; }

 private:
  std::string path_;
  std::string reason_;
};

}  // namespace kwc2hx
