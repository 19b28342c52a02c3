#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

#include "design/DesignDocument.h"
#include "support/FileContents.h"

namespace kwc2hx::test {

// A host's application folder in a fresh temporary directory, with its "PlugIns" folder, and an
// output directory beside it; all removed at the end of the test.
class HostFolder {
 public:
  HostFolder();
  ~HostFolder();
  HostFolder(const HostFolder&) = delete;
  HostFolder& operator=(const HostFolder&) = delete;

  // The application folder with its closing '/'.
  std::string ApplicationPath() const { return (root_ / "host").string() + "/"; }
  std::filesystem::path Root() const { return root_; }
  std::filesystem::path Output() const { return root_ / "out"; }

  void PutExchangeFile(const std::vector<std::byte>& bytes) const;

 private:
  std::filesystem::path root_;
};

// A design of `partCount` parts named "Part 1", ..., each a square of four points with one polygon.
DesignDocument SquaresDesign(int partCount);

// The exchange file of `document`, version 1.41.
std::vector<std::byte> ExchangeFileOf(const DesignDocument& document);

}  // namespace kwc2hx::test
