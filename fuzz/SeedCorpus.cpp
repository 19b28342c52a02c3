// Writes the fuzzers' seed corpus into a directory: exchange files from the fixture encoder for every
// header version, the sample aircraft, and small designs at the edges the reader and the writer must
// survive; and, into a second directory when one is given, output directories for the folder fuzzer
// (FolderInput) holding projects the writer wrote; and, into a third, designs for the picture and model
// fuzzers (DesignInput). Run by fuzz/run; the corpus is rebuilt, not kept in the repository.
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <limits>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "CheckingFileSystem.h"
#include "DesignInput.h"
#include "FolderInput.h"
#include "support/DesignBuilder.h"
#include "support/ExchangeEncoder.h"
#include "support/RandomDesign.h"
#include "support/SampleAircraft.h"
#include "writer/ProjectWriter.h"

namespace kwc2hx::test {
namespace {

class SeedWriter {
 public:
  explicit SeedWriter(std::filesystem::path directory, std::string extension = ".kwc")
      : directory_(std::move(directory)), extension_(std::move(extension)) {}

  void Write(const std::string& name, const std::vector<std::byte>& bytes) {
    Write(name, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
  }

  void Write(const std::string& name, std::string_view bytes) {
    std::ofstream out(directory_ / (name + extension_), std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.close();
    if (!out) throw std::runtime_error("cannot write " + (directory_ / name).string());
    ++count_;
  }

  int Count() const { return count_; }

 private:
  std::filesystem::path directory_;
  std::string extension_;
  int count_ = 0;
};

SceneSettings Version(std::int32_t major, std::int32_t minor) {
  SceneSettings scene;
  scene.formatMajor = major;
  scene.formatMinor = minor;
  scene.sceneText1 = "scene";
  return scene;
}

DesignPolygon Face(std::vector<std::uint32_t> indices) {
  DesignPolygon polygon;
  polygon.vertexIndices = std::move(indices);
  return polygon;
}

// A box-like part of four points and two faces: small enough for the fuzzer to mutate quickly.
DesignPart SmallPart(std::string name) {
  DesignPart part;
  part.name = std::move(name);
  part.points = {Point(0, 0, 0), Point(1, 0, 0), Point(1, 1, 0), Point(0, 1, 1)};
  part.polygons = {Face({0, 1, 2}), Face({0, 2, 3})};
  part.placement.position = Point(1.5, -0.25, 100);
  return part;
}

// The file of `document`, with the count of the `which`-th list of `kind` overwritten by `value`.
std::vector<std::byte> WithCount(const DesignDocument& document, const char* kind, std::int32_t value) {
  ExchangeEncoder encoder;
  encoder.File(Version(1, 41), document);
  std::vector<std::byte> bytes = encoder.Bytes();
  for (const CountMark& mark : encoder.Counts()) {
    if (mark.kind != kind) continue;
    for (int i = 0; i < 4; ++i)
      bytes[mark.offset + i] = static_cast<std::byte>(static_cast<std::uint32_t>(value) >> (8 * i));
    break;
  }
  return bytes;
}

void WriteSeeds(SeedWriter& seeds) {
  const DesignDocument small = MakeDocument({SmallPart("Wing"), SmallPart("Tail")});

  // Every header layout: each threshold of each item, on both sides, and versions beyond.
  const std::pair<std::int32_t, std::int32_t> versions[] = {
      {0, 80}, {0, 81}, {0, 87}, {0, 88}, {0, 93}, {0, 94}, {0, 990},  {0, 991},
      {1, 0},  {1, 2},  {1, 3},  {1, 41}, {2, 0},  {2, 5},  {-1, 100}, {0, -5},
  };
  for (const auto& [major, minor] : versions) {
    seeds.Write("version-" + std::to_string(major) + "." + std::to_string(minor),
                EncodeExchangeFile(Version(major, minor), small));
  }

  seeds.Write("sample-aircraft", EncodeExchangeFile(SampleAircraftScene(), SampleAircraft()));
  seeds.Write("no-parts", EncodeExchangeFile(Version(1, 41), DesignDocument{}));
  seeds.Write("wrong-magic", ExchangeEncoder().Text("kwcad").Int32(1).Int32(41).Bytes());

  // More parts than a project holds.
  std::vector<DesignPart> many;
  for (int i = 0; i < 31; ++i) many.push_back(SmallPart(i % 3 == 0 ? "Rib" : "Rib " + std::to_string(i)));
  seeds.Write("31-parts", EncodeExchangeFile(Version(1, 41), MakeDocument(many)));

  // Names: empty, long, every byte value, paths, devices, names that clash once sanitised.
  std::string everyByte;
  for (int byte = 0; byte < 256; ++byte) everyByte.push_back(static_cast<char>(byte));
  seeds.Write("names", EncodeExchangeFile(
                           Version(1, 41),
                           MakeDocument({SmallPart(""), SmallPart(everyByte), SmallPart("..\\..\\x"),
                                         SmallPart("/etc/x"), SmallPart("C:\\x"), SmallPart("a/../../b"),
                                         SmallPart("CON"), SmallPart("lpt1"), SmallPart("Wing.1"),
                                         SmallPart("Wing 1"), SmallPart("WING_1")})));
  seeds.Write("long-name",
              EncodeExchangeFile(Version(1, 41), MakeDocument({SmallPart(std::string(70000, 'W'))})));
  seeds.Write("name-250",
              EncodeExchangeFile(Version(1, 41), MakeDocument({SmallPart(std::string(250, 'n'))})));

  // Geometry the writer must print: NaN, infinities, huge and tiny values, bad and repeated indices.
  DesignPart odd = SmallPart("Odd");
  odd.points = {
      Point(std::numeric_limits<double>::quiet_NaN(), -0.0, std::numeric_limits<double>::infinity()),
      Point(-std::numeric_limits<double>::infinity(), 1e308, -1e308),
      Point(std::numeric_limits<double>::denorm_min(), 0.125, -0.005)};
  odd.polygons = {Face({}), Face({0}), Face({1, 1, 1, 1}), Face({0, 3, 0xFFFFFFFF, 2}), Face({7, 8})};
  odd.placement.position = Point(std::numeric_limits<double>::quiet_NaN(), 1e300, -2.5);
  seeds.Write("odd-geometry", EncodeExchangeFile(Version(1, 41), MakeDocument({odd})));

  // Counts: negative for empty lists, and huge ones in front of too little data.
  {
    ExchangeEncoder encoder;
    encoder.SetEmptyListCount(-1);
    DesignPart bare;
    bare.name = "Bare";
    encoder.File(Version(1, 41), MakeDocument({bare, SmallPart("After")}));
    seeds.Write("negative-counts", encoder.Bytes());
  }
  for (const char* kind : {"part count", "point count", "polygon count", "vertex count", "entry count"}) {
    std::string name = std::string("huge-") + kind;
    for (char& c : name) c = c == ' ' ? '-' : c;
    seeds.Write(name, WithCount(small, kind, 0x7FFFFFFF));
  }

  // Texts in every length form and in UTF-16, as hosts built for Unicode write them.
  const std::pair<const char*, TextEncoding> encodings[] = {
      {"texts-word", {TextLength::kWord, false}},
      {"texts-dword", {TextLength::kDword, false}},
      {"texts-utf16", {TextLength::kShortest, true}},
      {"texts-utf16-dword", {TextLength::kDword, true}},
  };
  for (const auto& [name, encoding] : encodings) {
    seeds.Write(name, EncodeExchangeFile(Version(1, 41), small, encoding));
  }

  // Random designs: every field random, and indices anywhere in 32 bits.
  for (std::uint64_t seed = 1; seed <= 8; ++seed) {
    RandomDesignLimits limits;
    limits.validIndices = seed % 2 == 0;
    RandomDesign random(seed, limits);
    const DesignDocument document = random.Document();
    seeds.Write("random-" + std::to_string(seed), EncodeExchangeFile(random.Scene(), document));
  }
}

// An output directory in memory that projects are written into, as the folder fuzzer reads it.
class SeedFolder {
 public:
  SeedFolder() : sink_(fuzz::FolderInput::kDirectory) {}

  void Write(const std::string& project, const DesignDocument& document) {
    ProgressDisplay progress;
    std::vector<Message> warnings;
    WriteProject(OutputSettings{fuzz::FolderInput::kDirectory, project, project}, document, sink_, progress,
                 warnings);
  }

  // The files written, polygon files empty (their bytes are never read), those named in `locked` locked,
  // and `extra` besides.
  std::string Input(const std::set<std::string>& locked = {},
                    const std::vector<fuzz::FolderInput::File>& extra = {}) const {
    fuzz::FolderInput input;
    for (const std::string& path : sink_.Created()) {
      fuzz::FolderInput::File file;
      file.name = path.substr(std::string_view(fuzz::FolderInput::kDirectory).size());
      if (const std::string* bytes = sink_.Kept(path)) file.bytes = *bytes;
      file.locked = locked.contains(file.name);
      input.files.push_back(std::move(file));
    }
    input.files.insert(input.files.end(), extra.begin(), extra.end());
    return input.Join();
  }

 private:
  fuzz::CheckingFileSystem sink_;
};

void WriteFolderSeeds(SeedWriter& seeds) {
  const DesignDocument plane = MakeDocument({SmallPart("Wing"), SmallPart("Tail")});
  const DesignDocument other = MakeDocument({SmallPart("Wing"), SmallPart("Fuselage")});
  const std::string project = fuzz::FolderInput::kProject;

  SeedFolder alone;
  alone.Write(project, plane);
  seeds.Write("replaced", alone.Input());
  seeds.Write("replaced-locked", alone.Input({project + ".hxa"}));
  seeds.Write("orphans", alone.Input({}, {{"Spar.hxc", "", false},
                                          {"Wing_7.hxp", "", false},
                                          {"WING_0.HXP", "", false},
                                          {".kwc2hx-journal", "x", false}}));

  SeedFolder shared;
  shared.Write("Other", other);
  shared.Write(project, plane);
  seeds.Write("neighbour", shared.Input());
  seeds.Write("neighbour-locked", shared.Input({"Other.hxa"}));
  seeds.Write("neighbour-part-locked", shared.Input({"Fuselage.hxc"}));

  SeedFolder noText;
  noText.Write(std::string("Tr") + fuzz::FolderInput::kNoText + "ner", other);
  noText.Write(project, plane);
  seeds.Write("neighbour-without-text", noText.Input());

  SeedFolder sample;
  sample.Write(project, SampleAircraft());
  sample.Write("Other", plane);
  seeds.Write("sample-aircraft", sample.Input());
}

// A polygon of `points`, taken in order, with a part of its own at the origin.
DesignPart Outline(std::string name, const std::vector<std::array<double, 3>>& points) {
  std::vector<std::uint32_t> indices;
  for (std::uint32_t i = 0; i < points.size(); ++i) indices.push_back(i);
  return PartFromCoordinates(std::move(name), points, {indices}, 0x3366CC);
}

void WriteDesignSeeds(SeedWriter& seeds) {
  const auto write = [&](const std::string& name, const DesignDocument& document, std::uint8_t option) {
    fuzz::DesignInput input;
    input.option = option;
    input.document = document;
    seeds.Write(name, input.Encode());
  };
  constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
  constexpr double kInf = std::numeric_limits<double>::infinity();
  constexpr double kMax = std::numeric_limits<double>::max();

  write("sample-aircraft", SampleAircraft(), 1);
  write("sample-aircraft-mm", SampleAircraft(), 5);
  write("no-parts", DesignDocument{}, 0);
  write("small", MakeDocument({SmallPart("Wing"), SmallPart("Tail")}), 2);
  std::vector<DesignPart> many;
  for (int i = 0; i < 31; ++i) many.push_back(SmallPart("Rib " + std::to_string(i)));
  write("31-parts", MakeDocument(many), 3);
  // Parts that keep no polygon: no name, no place, nothing to draw.
  write("nothing-to-show",
        MakeDocument({PartFromCoordinates("", {}, {}, 0), Outline("", {{0, 0, 0}, {1, 1, 1}})}), 0);

  // Polygons the triangulator must survive: crossing themselves, of no area, bent, repeated.
  write("degenerate",
        MakeDocument(
            {Outline("bow tie", {{0, 0, 0}, {4, 2, 0}, {4, 0, 0}, {0, 4, 0}}),
             Outline("star", {{0, 3, 0}, {1.8, -2.4, 0}, {-2.9, 0.9, 0}, {2.9, 0.9, 0}, {-1.8, -2.4, 0}}),
             Outline("line", {{0, 0, 0}, {1, 1, 1}, {2, 2, 2}, {3, 3, 3}}),
             Outline("spike", {{0, 0, 0}, {3, 1, 0}, {0, 0, 0}, {3, 1, 0}}),
             Outline("point", {{1, 2, 3}, {1, 2, 3}, {1, 2, 3}}),
             Outline("bent", {{0, 0, 0}, {4, 0, 0.2}, {4, 1, 0}, {1, 1, 0.3}, {1, 3, 0}, {0, 3, -0.1}}),
             Outline("visited twice", {{0, 0, 0}, {4, 0, 0}, {2, 2, 0}, {4, 4, 0}, {0, 4, 0}, {2, 2, 0}})}),
        1);
  // Coordinates at the edges: not numbers, infinite, beyond a float, huge, tiny and subnormal.
  DesignPart far = Outline("far", {{kMax, 0, 0}, {-kMax, kMax, 0}, {0, -kMax, kMax}});
  far.placement.position = Point(kMax, -kMax, 1);
  write("edges",
        MakeDocument({Outline("nan", {{0, 0, 0}, {kNaN, 1, 0}, {1, 1, 0}, {1, 0, kNaN}}),
                      Outline("inf", {{0, 0, 0}, {kInf, 1, 0}, {1, -kInf, 0}, {1, 0, 0}}),
                      Outline("beyond float", {{0, 0, 0}, {3.5e38, 0, 0}, {0, 3.5e38, 0}}), far,
                      Outline("huge", {{1e300, 0, 0}, {1e300, 1e300, 0}, {0, 1e300, 1e300}}),
                      Outline("tiny", {{1e-300, 0, 0}, {0, 1e-300, 0}, {0, 0, 1e-300}}),
                      Outline("subnormal", {{5e-324, 0, 0}, {0, 1e-320, 0}, {0, 0, 0}}),
                      Outline("mixed", {{1e-300, 0, 0}, {1e300, 1, 0}, {0, 1e-300, 1e300}})}),
        4);
  DesignPart lost = SmallPart("lost");
  lost.placement.position = Point(kNaN, kInf, 0);
  lost.polygons[0].vertexIndices = {0, 1, 9, 2};
  write("lost", MakeDocument({lost}), 19);

  for (std::uint64_t seed = 1; seed <= 8; ++seed) {
    RandomDesignLimits limits;
    limits.validIndices = seed % 2 == 0;
    RandomDesign random(seed, limits);
    write("random-" + std::to_string(seed), random.Document(), static_cast<std::uint8_t>(seed * 5));
  }
}

}  // namespace
}  // namespace kwc2hx::test

int main(int argc, char** argv) {
  try {
    if (argc < 2 || argc > 4) {
      std::fprintf(stderr, "usage: %s DIRECTORY [FOLDER_DIRECTORY [DESIGN_DIRECTORY]]\n", argv[0]);
      return 2;
    }
    std::filesystem::create_directories(argv[1]);
    kwc2hx::test::SeedWriter seeds(argv[1]);
    kwc2hx::test::WriteSeeds(seeds);
    std::printf("%s: %d seed files\n", argv[1], seeds.Count());
    if (argc >= 3) {
      std::filesystem::create_directories(argv[2]);
      kwc2hx::test::SeedWriter folders(argv[2], ".folder");
      kwc2hx::test::WriteFolderSeeds(folders);
      std::printf("%s: %d seed files\n", argv[2], folders.Count());
    }
    if (argc == 4) {
      std::filesystem::create_directories(argv[3]);
      kwc2hx::test::SeedWriter designs(argv[3], ".design");
      kwc2hx::test::WriteDesignSeeds(designs);
      std::printf("%s: %d seed files\n", argv[3], designs.Count());
    }
    return 0;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "kwc2hx_fuzz_seeds: error: %s\n", e.what());
  }
  return 1;
}
