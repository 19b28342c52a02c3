/*
 * Loads the plug-in module and holds its handle and entry until the destructor unloads it; the
 * default path is worked out from where the running program lies.
 */
#include <dlfcn.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <system_error>

#include "host/HostError.h"
#include "host/PluginModule.h"
#include "texts/TextId.h"

namespace kwc2hx {

namespace {

constexpr char kModuleName[] = "libkwc2hx-plugin.so";

}  // namespace

PluginModule::PluginModule(const std::string& path) {
  // dlopen searches the library path for a name without a slash, so "x.so" becomes "./x.so".
  const std::string file = path.find('/') == std::string::npos ? "./" + path : path;
  // RTLD_LOCAL: the module's symbols meet nothing the host has, as in a design application.
  handle_ = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (handle_ == nullptr) {
    const char* reason = dlerror();
    throw HostError(
        Message("IDS_HOST_CANNOT_LOAD"_text, {path, reason != nullptr ? reason : "no reason given"}));
  }
  void* entry = dlsym(handle_, "ExecutePlugin");
  if (entry == nullptr) {
    // A constructor that throws gets no destructor call, so the handle is closed here.
    dlclose(handle_);
    throw HostError(Message("IDS_HOST_NO_ENTRY"_text, {path}));
  }
  executePlugin_ = reinterpret_cast<int (*)()>(entry);
}

PluginModule::~PluginModule() {
  dlclose(handle_);
}

int PluginModule::ExecutePlugin() {
  return executePlugin_();
}

std::string InstalledModulePath() {
  std::error_code error;
  const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error) return std::string("/usr/lib/kwc2hx/") + kModuleName;
  const std::filesystem::path folder = program.parent_path();
  // For /usr/bin/kwc2hx-host this gives /usr/lib/kwc2hx/libkwc2hx-plugin.so.
  const std::filesystem::path installed = folder.parent_path() / "lib" / "kwc2hx" / kModuleName;
  const std::filesystem::path built = folder / kModuleName;
  // The installed module wins when both exist; when neither does, its path is still returned, and
  // loading it then fails with that path in the message.
  if (!std::filesystem::exists(installed, error) && std::filesystem::exists(built, error))
    return built.string();
  return installed.lexically_normal().string();
}

}  // namespace kwc2hx
