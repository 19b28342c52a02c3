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

using AddCommand = void (*)(CLI::App& app, int& exitCode);

// Every command, in the order the help lists them: a new command is its file and one line here.
constexpr AddCommand kCommands[] = {
    AddDumpCommand, AddConvertCommand, AddPreviewCommand, AddExportCommand, AddRecoverCommand,
};

}  // namespace kwc2hx
