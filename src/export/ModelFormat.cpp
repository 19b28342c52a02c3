/*
 * Holds the table of model formats, finds one by name or by a path's extension, and writes a plan
 * in it. WriteModel builds the whole file in memory before it calls WriteWholeFile, so an export
 * that throws leaves `path` untouched.
 */
#include "export/ModelFormat.h"

#include <algorithm>
#include <cctype>
#include <stdexcept>
#include <string>

#include "export/GlbWriter.h"
#include "files/WriteWholeFile.h"

namespace kwc2hx {
namespace {

// The default first; a format is one line here.
constexpr ModelFormat kFormats[] = {
    {"glb", ".glb", &ExportGlb},
};

bool EndsWithFolded(std::string_view text, std::string_view suffix) {
  // Keeps the subtraction below from reaching before the start of `text`.
  if (text.size() < suffix.size()) return false;
  return std::equal(suffix.begin(), suffix.end(), text.end() - static_cast<std::ptrdiff_t>(suffix.size()),
                    [](char a, char b) {
                      // std::tolower is undefined for most negative values, which a plain char can
                      // hold.
                      return std::tolower(static_cast<unsigned char>(a)) ==
                             std::tolower(static_cast<unsigned char>(b));
                    });
}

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

MeshCounts WriteModel(const ModelFormat& format, const ProjectPlan& plan, double scale,
                      const std::string& path, FileSink& files) {
  const ExportedModel model = format.exportModel(plan, scale);
  WriteWholeFile(files, path, model.bytes);
  return model.counts;
}

}  // namespace kwc2hx
