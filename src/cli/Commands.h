#pragma once

#include <CLI/CLI.hpp>
#include <string>

namespace kwc2hx {

// Each command adds itself to the application; when it is chosen its callback runs it and leaves the
// process's exit status in `exitCode`. Failures are thrown and reported by main().
void AddDumpCommand(CLI::App& app, int& exitCode);
void AddConvertCommand(CLI::App& app, int& exitCode);
void AddPreviewCommand(CLI::App& app, int& exitCode);
void AddExportCommand(CLI::App& app, int& exitCode);
void AddRecoverCommand(CLI::App& app, int& exitCode);

}  // namespace kwc2hx
