// Reads any byte string as an exchange file. A damaged file may only end in ExchangeError; anything
// else (a crash, a sanitizer report, another exception, a hang, memory out of proportion to the
// input) is a finding.
#include <cstddef>
#include <cstdint>
#include <span>

#include "design/DesignDocument.h"
#include "design/ExchangeLoader.h"
#include "design/SceneSettings.h"
#include "exchange/ExchangeError.h"
#include "exchange/ExchangeSource.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  kwc2hx::MemorySource source(std::as_bytes(std::span(data, size)));
  kwc2hx::DesignDocument document;
  kwc2hx::SceneSettings scene;
  try {
    kwc2hx::ExchangeLoader(source, document, scene);
  } catch (const kwc2hx::ExchangeError&) {
    // The file's own fault, reported to the user; any other exception escapes and aborts the run.
  }
  return 0;
}
