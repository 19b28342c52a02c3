#pragma once

#include <string>

namespace kwc2hx {

// The plug-in module loaded as the design application loads it, by its path, its symbols kept to
// itself; unloaded when this ends.
class PluginModule {
 public:
  // Throws HostError when `path` cannot be loaded or exports no ExecutePlugin. A path without a '/' is
  // a file in the current directory, never one the system's library path would find.
  explicit PluginModule(const std::string& path);
  ~PluginModule();
  PluginModule(const PluginModule&) = delete;
  PluginModule& operator=(const PluginModule&) = delete;

  // The module's one entry, called as the design application calls it.
  int ExecutePlugin();

 private:
  void* handle_;
  int (*executePlugin_)();
};

// The installed module, found from the program's own place: lib/kwc2hx/libkwc2hx-plugin.so beside the
// folder that holds the program (/usr/bin and /usr/lib, ~/.local/bin and ~/.local/lib), or in a build
// tree the module beside the program.
std::string InstalledModulePath();

}  // namespace kwc2hx
