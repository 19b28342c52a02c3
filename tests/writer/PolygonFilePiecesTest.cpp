// A polygon file can be hundreds of times bigger than the exchange file it comes from: each 4-byte
// vertex index may print as a line of some 950 bytes. The writer hands such a file over line by line
// (the file gathers them into pieces of 64 KiB), so that its memory does not grow with the output.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "files/FileSink.h"
#include "support/DesignBuilder.h"
#include "writer/PartFiles.h"

namespace kwc2hx {
namespace {

// Keeps the bytes and the size of the largest single write.
class PieceSink : public FileSink {
 public:
  class File : public OutputFile {
   public:
    explicit File(PieceSink& sink) : sink_(sink) {}
    void Write(std::string_view bytes) override {
      sink_.largestWrite = std::max(sink_.largestWrite, bytes.size());
      sink_.bytes.append(bytes);
    }
    void Flush() override {}
    void Sync() override {}
    void Close() override {}

   private:
    PieceSink& sink_;
  };

  std::unique_ptr<OutputFile> Create(const std::string&) override { return std::make_unique<File>(*this); }

  std::string bytes;
  std::size_t largestWrite = 0;
};

TEST(PolygonFilePieces, HugePolygonGoesOutInPiecesAndWhole) {
  constexpr std::size_t kVertices = 20000;
  DesignPart part = test::MakePart("Big", {test::Point(1e308, -1e307, 3.0)});
  DesignPolygon polygon;
  polygon.vertexIndices.assign(kVertices, 0);
  polygon.vertexIndices[kVertices / 2] = 7;  // one index beyond the points, left out
  part.polygons.push_back(polygon);

  PieceSink sink;
  const PlannedPart planned(part, 1, "Big");
  WritePolygonFile(planned.PolygonAt(0), "Big_0", sink);
  EXPECT_EQ(planned.PolygonAt(0).verticesLeftOut, 1u);

  EXPECT_GT(sink.bytes.size(), 10'000'000u);
  EXPECT_LT(sink.largestWrite, 1'000'000u);
  std::vector<std::string> lines;
  for (std::size_t start = 0, end; (end = sink.bytes.find("\r\n", start)) != std::string::npos;
       start = end + 2) {
    lines.push_back(sink.bytes.substr(start, end - start));
  }
  ASSERT_EQ(lines.size(), 5 + kVertices - 1);
  EXPECT_TRUE(lines[4].ends_with("\",19999")) << lines[4];
  const std::string vertex = lines[5];
  EXPECT_EQ(std::count(lines.begin() + 5, lines.end(), vertex), static_cast<long>(kVertices - 1));
  EXPECT_TRUE(sink.bytes.ends_with("\r\n"));
}

}  // namespace
}  // namespace kwc2hx
