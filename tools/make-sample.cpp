// Writes the bundled sample design, examples/sample-aircraft.kwc, from the design in
// tests/support/SampleAircraft.cpp. Run through tools/make-sample.
#include <cstdio>
#include <exception>
#include <fstream>

#include "support/ExchangeEncoder.h"
#include "support/SampleAircraft.h"

int main(int argc, char** argv) {
  try {
    if (argc != 2) {
      std::fprintf(stderr, "usage: %s OUTPUT.kwc\n", argv[0]);
      return 2;
    }
    // Encoding finishes before the output is opened, so an exception here leaves an existing file
    // untouched.
    const auto bytes =
        kwc2hx::test::EncodeExchangeFile(kwc2hx::test::SampleAircraftScene(), kwc2hx::test::SampleAircraft());
    std::ofstream out(argv[1], std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // Closing flushes the buffer and sets failbit on error, so the one test below covers a failed
    // open, write or flush.
    out.close();
    if (!out) {
      std::fprintf(stderr, "make-sample: error: cannot write %s\n", argv[1]);
      return 1;
    }
    std::printf("%s: %zu bytes\n", argv[1], bytes.size());
    return 0;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "make-sample: error: %s\n", e.what());
  }
  // Reached only after a caught exception; exit status 2 is kept for wrong usage.
  return 1;
}
