#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "export/ExportedModel.h"
#include "files/FileSink.h"
#include "texts/Message.h"
#include "writer/ProjectPlan.h"

namespace kwc2hx {

// A format of 3-D model the program writes. A new format is one file with its export function and one
// line in the table of ModelFormats().
struct ModelFormat {
  const char* name;       // "glb"
  const char* extension;  // ".glb"
  // The plan's parts as the format's files; one design unit is `scale` metres (finite, above zero).
  // `name` is the model's file name, without its folder, for a format that names the files beside it;
  // empty for standard output.
  ExportedModel (*exportModel)(const ProjectPlan& plan, double scale, const std::string& name);
};

// Every format, the default first.
std::span<const ModelFormat> ModelFormats();

// The format of that name; throws std::invalid_argument for a name no format has.
const ModelFormat& ModelFormatNamed(std::string_view name);

// The format whose extension ends `path` (letters of any case); the default format for any other path.
const ModelFormat& ModelFormatForPath(std::string_view path);

// Why this system cannot write a model (the tessellator's library is missing); nothing when it can.
// Asked before anything is read or written, so that such a run leaves no trace.
std::optional<Message> WhyNoModelExport();

// Writes the plan's model to `path` through `files`, and the files it names beside it; a file that
// cannot be written throws WriteError. What the model holds comes back, without its bytes.
ExportedModel WriteModel(const ModelFormat& format, const ProjectPlan& plan, double scale,
                         const std::string& path, FileSink& files);

}  // namespace kwc2hx
