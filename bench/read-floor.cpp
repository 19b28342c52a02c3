// The least a reader that holds the whole design in memory must do: read the file in 64 KiB pieces
// and copy each 28-byte point record into a fresh 32-byte slot of one heap block. Prints the bytes
// placed, so that the work cannot be left out.
#include <cstdio>
#include <cstdlib>
#include <cstring>

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  std::FILE* file = std::fopen(argv[1], "rb");
  if (file == nullptr) return 1;
  std::fseek(file, 0, SEEK_END);
  const long size = std::ftell(file);
  std::fseek(file, 0, SEEK_SET);
  char* model = static_cast<char*>(std::malloc(static_cast<std::size_t>(size) / 28 * 32 + 64));
  static char piece[65536];
  std::size_t read = 0, placed = 0;
  while ((read = std::fread(piece, 1, sizeof piece, file)) > 0) {
    for (std::size_t i = 0; i + 28 <= read; i += 28, placed += 32) std::memcpy(model + placed, piece + i, 28);
  }
  std::printf("%zu\n", placed + static_cast<unsigned char>(model[placed / 2]));
  return 0;
}
