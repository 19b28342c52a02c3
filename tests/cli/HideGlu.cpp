// Put in front of the program with LD_PRELOAD, it stands in for dlopen: the GLU library is not found, as
// on a system without it, and every other library loads as usual.
#include <dlfcn.h>

#include <cstring>

extern "C" __attribute__((visibility("default"))) void* dlopen(const char* file, int mode) {
  using Open = void* (*)(const char*, int);
  static const Open open = reinterpret_cast<Open>(dlsym(RTLD_NEXT, "dlopen"));
  // The real loader's own failure, so that its reason is what a user would read.
  if (file != nullptr && std::strstr(file, "libGLU") != nullptr)
    return open("/nonexistent/libGLU.so.1", mode);
  return open(file, mode);
}
