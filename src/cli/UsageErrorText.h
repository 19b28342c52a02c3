#pragma once

#include <CLI/CLI.hpp>
#include <string>

namespace kwc2hx {

// What is wrong with a command line that `app` could not take, in this program's words, for the line
// "kwc2hx: error: ...". An unknown command, option or argument is named first, before anything it may
// have kept from being given ("--output-dir is required" after a mistyped "--ouput-dir").
std::string UsageErrorText(const CLI::App& app, const CLI::ParseError& error);

// The same for a command line that also asked for the help or the version: empty when it holds nothing
// the parser did not know, since "--version extra" is as wrong as "extra" alone.
std::string UnknownArgumentText(const CLI::App& app);

}  // namespace kwc2hx
