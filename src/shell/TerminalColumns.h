#pragma once

#include <cstdio>
#include <optional>

namespace kwc2hx {

// How many columns a line written to `output` has: COLUMNS when it holds a plain number (the user's word
// wins, as POSIX has it), else what the terminal says of itself, else 80.
int TerminalColumns(std::FILE* output);

// What the system says of the terminal `output` writes to; nothing when it is no terminal or cannot say.
// One implementation per platform.
std::optional<int> SystemTerminalColumns(std::FILE* output);

// True when the terminal `output` writes to acts on the escape that clears the rest of a line: a Windows
// console is switched to it here, where it can be. One implementation per platform.
bool TerminalTakesEscapes(std::FILE* output);

}  // namespace kwc2hx
