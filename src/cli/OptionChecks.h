#pragma once

#include <CLI/CLI.hpp>
#include <string>
#include <vector>

#include "texts/TextId.h"

namespace kwc2hx {

// Checks of what is typed for an option, each refusal naming the value; the parser puts the option's name
// before it ("--size: ...").

// A whole number from `min` to `max` in plain decimal digits, `range` the text that names the range
// and what it counts (IDS_RANGE_OF_PIXELS, "%1 to %2 pixels").
// The text is handed on as that number in decimal, so that "0500" is five hundred, not an octal number.
CLI::Validator WholeNumberFrom(int min, int max, TextId range);

// A finite decimal number above zero.
CLI::Validator NumberAboveZero();

// A file to write: "-" for standard output, a name without an extension, or one ending in one of
// `extensions` (".svg"; letters of any case).
CLI::Validator OutputFileEndingIn(std::vector<std::string> extensions);

// The name of a model format the export writes ("glb", "3mf", "stl", "obj").
CLI::Validator ModelFormatName();

}  // namespace kwc2hx
