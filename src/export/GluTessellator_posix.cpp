#include <dlfcn.h>

#include <string>

#include "export/GluTessellator.h"
#include "export/MissingLibraryError.h"
#include "texts/TextId.h"

namespace kwc2hx {
namespace {

// The library's name as its package installs it: the link-time name libGLU.so comes only with the
// development files.
constexpr char kGluLibrary[] = "libGLU.so.1";

std::string LoadFailure() {
  const char* reason = dlerror();
  return reason != nullptr ? reason : "no reason given";
}

template <typename Function>
void Find(void* library, const char* name, Function& function) {
  void* address = dlsym(library, name);
  if (address == nullptr)
    throw MissingLibraryError(Message("IDS_GLU_MISSING"_text, {kGluLibrary, LoadFailure()}));
  function = reinterpret_cast<Function>(address);
}

GluTessellator Load() {
  // Kept loaded for the process's life, local to what asked for it: its symbols meet nobody else's.
  void* library = dlopen(kGluLibrary, RTLD_NOW | RTLD_LOCAL);
  if (library == nullptr)
    throw MissingLibraryError(Message("IDS_GLU_MISSING"_text, {kGluLibrary, LoadFailure()}));
  GluTessellator glu{};
  Find(library, "gluNewTess", glu.newTess);
  Find(library, "gluDeleteTess", glu.deleteTess);
  Find(library, "gluTessProperty", glu.tessProperty);
  Find(library, "gluTessCallback", glu.tessCallback);
  Find(library, "gluTessNormal", glu.tessNormal);
  Find(library, "gluTessBeginPolygon", glu.tessBeginPolygon);
  Find(library, "gluTessBeginContour", glu.tessBeginContour);
  Find(library, "gluTessVertex", glu.tessVertex);
  Find(library, "gluTessEndContour", glu.tessEndContour);
  Find(library, "gluTessEndPolygon", glu.tessEndPolygon);
  return glu;
}

}  // namespace

const GluTessellator& GluTessellatorFunctions() {
  // A failed load leaves the static unset, so that the next call tries again.
  static const GluTessellator glu = Load();
  return glu;
}

}  // namespace kwc2hx
