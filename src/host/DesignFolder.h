#pragma once

#include <string>

namespace kwc2hx {

// An application folder of the host's own for one run, made fresh in the temporary directory, in which
// PlugIns/kwplugin.kwc is the design the user named: the module finds it there through
// KWFORGE_APPLICATIONPATH, which names this folder while it exists. Removed when this ends; nothing else
// in it is ever removed.
class DesignFolder {
 public:
  // Throws HostError when `design` is no file that can be read, or the folder cannot be made.
  explicit DesignFolder(const std::string& design);
  ~DesignFolder();
  DesignFolder(const DesignFolder&) = delete;
  DesignFolder& operator=(const DesignFolder&) = delete;

 private:
  std::string root_;
  std::string plugIns_;
  std::string exchange_;
};

}  // namespace kwc2hx
