#include "conversion/Conversion.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "support/DesignBuilder.h"
#include "support/ExchangeEncoder.h"
#include "support/MemoryFileSystem.h"

namespace kwc2hx {
namespace {

using test::MakeDocument;
using test::MakePart;
using test::MemoryFileSystem;
using ::testing::ElementsAre;

PlannedDesign Planned(const DesignDocument& document) {
  return PlannedDesign(std::make_unique<DesignDocument>(document), LoadResult{});
}

// The files beside the project are made from the plan whose stems were written: beside a project holding
// "A", a list of the stems it sees names A_2 and A_3, and the summary counts it with the rest.
TEST(Conversion, FilesBesideTheProjectSeeTheStemsWrittenAndAreCounted) {
  MemoryFileSystem files;
  ProgressDisplay progress;
  const OutputSettings neighbour{"/out/", "other", "Other"};
  PlannedDesign first = Planned(MakeDocument({MakePart("A", {}, {{0}})}));
  Convert({neighbour, first, files, progress});

  const OutputSettings settings{"/out/", "p", "P"};
  PlannedDesign design = Planned(MakeDocument({MakePart("A", {}, {{0}}), MakePart("A", {}, {{0}})}));
  const ConversionResult result =
      Convert({settings, design, files, progress, [](const ProjectPlan& plan) {
                 return std::vector<FileBeside>{{"p.txt", [&plan](FileSink& sink, const std::string& path) {
                                                   std::string stems;
                                                   for (const PlannedPart& part : plan.Parts())
                                                     stems += part.Stem() + " ";
                                                   std::unique_ptr<OutputFile> file = sink.Create(path);
                                                   file->Write(stems);
                                                   file->Close();
                                                 }}};
               }});
  EXPECT_EQ(files.Bytes("/out/p.txt"), "A_2 A_3 ");
  EXPECT_EQ(result.summary.filesWritten, 6);  // project, two part files, two polygon files, the list
  std::vector<std::string> stems;
  for (const PlannedPart& part : design.Plan().Parts()) stems.push_back(part.Stem());
  EXPECT_THAT(stems, ElementsAre("A_2", "A_3"));
}

// The plan holds the parts a project holds: the 31st part is read in its place but holds nothing, unless
// the design is to be written whole; a missing file is a design without parts.
TEST(Conversion, LoadPlanHoldsThePartsItsProjectsHold) {
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("kwc2hx-load-plan-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  const std::vector<std::byte> bytes = test::EncodeExchangeFile(SceneSettings{}, test::NumberedParts(31));
  std::ofstream(dir / "design.kwc", std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));

  struct Case {
    bool allParts;
    std::size_t planned;
    std::size_t leftOut;
    std::size_t lastPartPolygons;
  };
  for (const Case& c : {Case{false, 30, 1, 0}, Case{true, 31, 0, 1}}) {
    SCOPED_TRACE(c.allParts);
    SceneSettings scene;
    const PlannedDesign design = LoadPlan((dir / "design.kwc").string(), scene, c.allParts);
    EXPECT_EQ(design.Loaded().status, LoadStatus::kLoaded);
    EXPECT_EQ(design.Plan().Parts().size(), c.planned);
    EXPECT_EQ(design.Plan().PartsLeftOut(), c.leftOut);
    EXPECT_EQ(design.Document().parts[30].polygons.size(), c.lastPartPolygons);

    const PlannedDesign missing = LoadPlan((dir / "missing.kwc").string(), scene, c.allParts);
    EXPECT_EQ(missing.Loaded().status, LoadStatus::kCannotOpen);
    EXPECT_TRUE(missing.Plan().Parts().empty());
  }
  std::filesystem::remove_all(dir);
}

// Written whole, the files beside the projects are made from a plan of every part.
TEST(Conversion, ADesignWrittenWholeShowsEveryPartBesideItsProjects) {
  MemoryFileSystem files;
  ProgressDisplay progress;
  const OutputSettings settings{"/out/", "p", "P"};
  PlannedDesign design(std::make_unique<DesignDocument>(test::NumberedParts(45)), LoadResult{},
                       ProjectPlan::Keep::kAllParts);
  std::size_t partsBeside = 0;
  const auto beside = [&partsBeside](const ProjectPlan& plan) {
    partsBeside = plan.Parts().size();
    return std::vector<FileBeside>{};
  };
  const ConversionResult result = Convert({settings, design, files, progress, beside});
  EXPECT_EQ(partsBeside, 45u);
  EXPECT_EQ(result.summary.partsWritten, 45);
  EXPECT_THAT(result.summary.furtherProjectPaths, ElementsAre("/out/p-2.hxa"));
  EXPECT_TRUE(files.Has("/out/p-2.hxa"));
}

}  // namespace
}  // namespace kwc2hx
