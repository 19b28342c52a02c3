#pragma once

namespace kwc2hx {

// Makes the console show the program's texts, which are UTF-8 in every language: a Windows console
// reads its output in the code page it is set to, which is switched to UTF-8 for the run; elsewhere
// terminals take UTF-8 already. One implementation per platform.
void ShowUtf8OnConsole();

}  // namespace kwc2hx
