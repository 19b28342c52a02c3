/*
 * Pushes a whole file through a sink; if Write throws, Close is skipped.
 */
#include "files/WriteWholeFile.h"

#include <memory>

namespace kwc2hx {

void WriteWholeFile(FileSink& files, const std::string& path, std::string_view bytes) {
  const std::unique_ptr<OutputFile> file = files.Create(path);
  file->Write(bytes);
  file->Close();
}

}  // namespace kwc2hx
