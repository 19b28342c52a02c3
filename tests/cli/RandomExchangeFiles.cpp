// Writes random hostile designs as exchange files, for comparing kwc2hx.exe under Wine with the Linux
// converter (tests/shell/wine/compare-exe):
//
//   kwc2hx_random_exchange_files DIR COUNT     writes DIR/random-0.kwc ... DIR/random-{COUNT-1}.kwc
//
// Every field random (reals of every kind, texts of every byte), file by file from seed 0 on. Part names
// keep to the bytes below 0x80 and to 40 of them: the file names they give are then the same bytes on
// both systems and never beyond what either allows, so that the two projects can be compared file by
// file. Signalling NaNs are left out: in a 32-bit program they become quiet on their way through the
// x87 unit.
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "design/DesignDocument.h"
#include "design/SceneSettings.h"
#include "support/ExchangeEncoder.h"
#include "support/RandomDesign.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: kwc2hx_random_exchange_files DIR COUNT\n");
    return 2;
  }
  const int count = std::stoi(argv[2]);
  for (int seed = 0; seed < count; ++seed) {
    kwc2hx::test::RandomDesignLimits limits;
    limits.signalingNans = false;
    limits.maxParts = seed % 5 == 4 ? 34 : 6;  // now and then more parts than a project holds
    limits.validIndices = seed % 3 != 2;       // now and then vertices a part does not have
    kwc2hx::test::RandomDesign random(static_cast<std::uint64_t>(seed), limits);
    // Mostly a header the reader takes; now and then any version at all.
    const kwc2hx::SceneSettings scene = seed % 4 == 3 ? random.Scene() : random.Scene(1, 41);
    kwc2hx::DesignDocument document = random.Document();
    for (kwc2hx::DesignPart& part : document.parts) {
      if (part.name.size() > 40) part.name.resize(40);
      for (char& c : part.name) c = static_cast<char>(static_cast<unsigned char>(c) & 0x7f);
    }
    const std::vector<std::byte> bytes = kwc2hx::test::EncodeExchangeFile(scene, document);
    const std::string path = std::string(argv[1]) + "/random-" + std::to_string(seed) + ".kwc";
    std::ofstream file(path, std::ios::binary);
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    file.close();
    if (!file) {
      std::fprintf(stderr, "kwc2hx_random_exchange_files: cannot write %s\n", path.c_str());
      return 1;
    }
  }
  return 0;
}
