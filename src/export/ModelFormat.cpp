#include "export/ModelFormat.h"

#include <stdexcept>
#include <string>

#include "export/GlbWriter.h"
#include "export/GluTessellator.h"
#include "export/MissingLibraryError.h"
#include "files/EndsWithFolded.h"
#include "files/WriteWholeFile.h"

namespace kwc2hx {
namespace {

// The default first; a format is one line here.
constexpr ModelFormat kFormats[] = {
    {"glb", ".glb", &ExportGlb},
};

}  // namespace

std::span<const ModelFormat> ModelFormats() {
  return kFormats;
}

const ModelFormat& ModelFormatNamed(std::string_view name) {
  for (const ModelFormat& format : kFormats) {
    if (format.name == name) return format;
  }
  throw std::invalid_argument("no model format is named " + std::string(name));
}

const ModelFormat& ModelFormatForPath(std::string_view path) {
  for (const ModelFormat& format : kFormats) {
    if (EndsWithFolded(path, format.extension)) return format;
  }
  return kFormats[0];
}

std::optional<Message> WhyNoModelExport() {
  try {
    GluTessellatorFunctions();
    return std::nullopt;
  } catch (const MissingLibraryError& e) {
    return e.Said();
  }
}

MeshCounts WriteModel(const ModelFormat& format, const ProjectPlan& plan, double scale,
                      const std::string& path, FileSink& files) {
  const ExportedModel model = format.exportModel(plan, scale);
  WriteWholeFile(files, path, model.bytes);
  return model.counts;
}

}  // namespace kwc2hx
