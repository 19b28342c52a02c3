#include "export/ModelFormat.h"

#include <stdexcept>
#include <string>

#include "export/GlbWriter.h"
#include "export/GluTessellator.h"
#include "export/MissingLibraryError.h"
#include "export/ObjWriter.h"
#include "export/StlWriter.h"
#include "export/ThreeMfWriter.h"
#include "files/EndsWithFolded.h"
#include "files/PathParts.h"
#include "files/WriteWholeFile.h"

namespace kwc2hx {
namespace {

// The default first; a format is one line here.
constexpr ModelFormat kFormats[] = {
    {"glb", ".glb",
     [](const ProjectPlan& plan, double scale, const std::string&) { return ExportGlb(plan, scale); }},
    {"3mf", ".3mf", &Export3mf},
    {"stl", ".stl", &ExportStl},
    {"obj", ".obj", &ExportObj},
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
  // The path is not changed to match: "plane.obj" gets the default format's bytes under that name.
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

ExportedModel WriteModel(const ModelFormat& format, const ProjectPlan& plan, double scale,
                         const std::string& path, FileSink& files) {
  const PathParts parts = SplitPath(path);
  ExportedModel model = format.exportModel(plan, scale, parts.name);
  WriteWholeFile(files, path, model.bytes);
  // Beside it under the folder `path` names, as it names it: a bare name stays bare, as a sink that
  // takes names in one folder (the project's staging) expects.
  const std::string folder = path.substr(0, path.size() - parts.name.size());
  for (const ExportedModel::File& file : model.beside) {
    WriteWholeFile(files, folder + file.name, file.bytes);
  }
  model.bytes.clear();
  model.beside.clear();
  return model;
}

}  // namespace kwc2hx
