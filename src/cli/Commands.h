#pragma once

#include <CLI/CLI.hpp>
#include <string>

#include "preview/GlbExport.h"

namespace kwc2hx {

// Each command adds itself to the application; when it is chosen its callback runs it and leaves the
// process's exit status in `exitCode`. Failures are thrown and reported by main().
void AddDumpCommand(CLI::App& app, int& exitCode);
void AddConvertCommand(CLI::App& app, int& exitCode);
void AddPreviewCommand(CLI::App& app, int& exitCode);
void AddExportCommand(CLI::App& app, int& exitCode);
void AddRecoverCommand(CLI::App& app, int& exitCode);

// "3 parts, 40 polygons as 96 triangles, 4 colours", and what was left out: the line after "wrote FILE".
std::string GlbSummaryText(const GlbExport& glb);

}  // namespace kwc2hx
