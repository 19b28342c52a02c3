// Writes the exchange files of the Wine scenarios that the sample design leaves out:
//
//   kwc2hx_wine_fixtures DIR     writes DIR/awkward.kwc, DIR/cases.kwc, DIR/bad-polygons.kwc and
//                                DIR/hostile.kwc, DIR/long-names.kwc
//
// awkward.kwc: 31 parts whose coordinates are the reals a C library may print differently (halves at
// the second decimal, negative zero, huge, not a number, infinite), and a polygon naming a vertex its
// part does not have, so that both of the writer's warnings come up.
//
// cases.kwc: parts whose names differ only in the case of accented letters ("Élève" and "élève",
// "Flügel" and "FLÜGEL"), which Windows takes for the same file names.
//
// bad-polygons.kwc: 21 parts of 14 polygons that all name vertices their part does not have, 294 in
// all: the warnings must still fit on a screen.
//
// hostile.kwc: 34 parts whose names hold every byte from 0x01 to 0xFF, device names, names that meet
// once made file names, in any case: the stems, the files and their names must be the converter's.
//
// long-names.kwc: 3 parts, the last with a name far wider than "Processing..." is: its counts must stay
// whole under the bar.
#include <cstdio>
#include <fstream>
#include <limits>
#include <string>
#include <vector>

#include "design/DesignDocument.h"
#include "design/SceneSettings.h"
#include "support/DesignBuilder.h"
#include "support/ExchangeEncoder.h"

namespace {

kwc2hx::DesignDocument AwkwardDesign() {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  const std::vector<double> values = {0.125, -0.125, 2.675, 1.005, -0.005, 0.0, -0.0, 99999.995,
                                      1e300, nan,    inf,   -inf,  0.015,  0.5, -1.5, 1234567.125};
  kwc2hx::DesignDocument document;
  for (int i = 0; i < 31; ++i) {
    kwc2hx::DesignPart part;
    part.name = "Part " + std::to_string(i + 1);
    for (int j = 0; j < 4; ++j) {
      kwc2hx::DesignPoint point;
      const std::size_t at = static_cast<std::size_t>(i * 4 + j);
      point.Set(values[at % values.size()], values[(at + 5) % values.size()],
                values[(at + 11) % values.size()]);
      part.AddPoint(point);
    }
    part.placement.position.Set(values[static_cast<std::size_t>(i) % values.size()], 0.005, -0.005);
    kwc2hx::DesignPolygon polygon;
    polygon.vertexIndices = {0, 1, 2, 3};
    if (i == 0) polygon.vertexIndices.push_back(7);
    part.AddPolygon(polygon);
    document.parts.push_back(part);
  }
  return document;
}

kwc2hx::DesignDocument CasesDesign() {
  std::vector<kwc2hx::DesignPart> parts;
  for (const char* name : {"\xc9l\xe8ve", "\xe9l\xe8ve", "Fl\xfcgel", "FL\xdcGEL"}) {
    const double x = static_cast<double>(parts.size());
    parts.push_back(kwc2hx::test::MakePart(
        name,
        {kwc2hx::test::Point(x, 0, 0), kwc2hx::test::Point(x + 1, 0, 0), kwc2hx::test::Point(x, 1, 0.5)},
        {{0, 1, 2}, {2, 1, 0}}));
  }
  return kwc2hx::test::MakeDocument(parts);
}

kwc2hx::DesignDocument BadPolygonsDesign() {
  std::vector<kwc2hx::DesignPart> parts;
  for (int i = 0; i < 21; ++i) {
    std::string name = "Part ";
    name += std::to_string(i + 1);
    const std::vector<std::vector<std::uint32_t>> polygons(14, {0, 1, 9});
    parts.push_back(
        kwc2hx::test::MakePart(name, {kwc2hx::test::Point(i, 0, 0), kwc2hx::test::Point(i, 1, 0)}, polygons));
  }
  return kwc2hx::test::MakeDocument(parts);
}

kwc2hx::DesignDocument HostileDesign() {
  std::vector<std::string> names;
  for (int first = 1; first < 256; first += 12) {
    std::string name;
    for (int byte = first; byte < first + 12 && byte < 256; ++byte) name.push_back(static_cast<char>(byte));
    names.push_back(name);
  }
  for (const char* name : {"CON", "conin$", "COM\xb9", "lpt0", "Wing L.1", "wing_l_1", "WING:L:1",
                           "\xc9L\xc8VE", "\xe9l\xe8ve", "Fin", "FIN", "..\\..\\x", "a/b"}) {
    names.push_back(name);
  }
  std::vector<kwc2hx::DesignPart> parts;
  for (const std::string& name : names) {
    const double x = static_cast<double>(parts.size());
    parts.push_back(kwc2hx::test::MakePart(name, {kwc2hx::test::Point(x, 0, 0), kwc2hx::test::Point(x, 1, 2)},
                                           {{0, 1}, {1, 0, 1}}));
  }
  return kwc2hx::test::MakeDocument(parts);
}

bool WriteFixture(const std::string& path, const kwc2hx::DesignDocument& design) {
  const std::vector<std::byte> bytes = kwc2hx::test::EncodeExchangeFile(kwc2hx::test::CurrentScene(), design);
  std::ofstream file(path, std::ios::binary);
  file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  file.close();
  if (!file) std::fprintf(stderr, "kwc2hx_wine_fixtures: cannot write %s\n", path.c_str());
  return static_cast<bool>(file);
}

kwc2hx::DesignDocument LongNamesDesign() {
  std::vector<kwc2hx::DesignPart> parts;
  for (const char* name : {"Fuselage", "Fin",
                           "Left wing main spar with the aileron hinge brackets, the flap track fairings and "
                           "the wing tip light, revision 7"}) {
    const double x = static_cast<double>(parts.size());
    parts.push_back(kwc2hx::test::MakePart(
        name, {kwc2hx::test::Point(x, 0, 0), kwc2hx::test::Point(x + 1, 0, 0), kwc2hx::test::Point(x, 1, 0)},
        {{0, 1, 2}}));
  }
  return kwc2hx::test::MakeDocument(parts);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: kwc2hx_wine_fixtures DIR\n");
    return 2;
  }
  const std::string dir = argv[1];
  return WriteFixture(dir + "/awkward.kwc", AwkwardDesign()) &&
                 WriteFixture(dir + "/cases.kwc", CasesDesign()) &&
                 WriteFixture(dir + "/bad-polygons.kwc", BadPolygonsDesign()) &&
                 WriteFixture(dir + "/hostile.kwc", HostileDesign()) &&
                 WriteFixture(dir + "/long-names.kwc", LongNamesDesign())
             ? 0
             : 1;
}
