// Loads a DLL as a running host keeps its plug-in loaded, until told to let go.
//
//   kwc2hx_hold_library DLL READY STOP
//
// Once the DLL is loaded it creates the file READY; it unloads the DLL and ends when the file STOP
// appears, or after two minutes.
#include <windows.h>

#include <cstdio>

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: kwc2hx_hold_library DLL READY STOP\n");
    return 2;
  }
  const HMODULE library = LoadLibraryA(argv[1]);
  if (library == nullptr) {
    std::fprintf(stderr, "cannot load %s: error %lu\n", argv[1], GetLastError());
    return 1;
  }
  const HANDLE ready =
      CreateFileA(argv[2], GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (ready == INVALID_HANDLE_VALUE) return 1;
  CloseHandle(ready);
  for (int waited = 0; waited < 120000 && GetFileAttributesA(argv[3]) == INVALID_FILE_ATTRIBUTES;
       waited += 50) {
    Sleep(50);
  }
  FreeLibrary(library);
  return 0;
}
