#include "export/ZipPackage.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdint>
#include <string>

namespace kwc2hx::test {
namespace {

std::uint32_t Get(const std::string& bytes, std::size_t at, int size) {
  std::uint32_t value = 0;
  for (int k = size - 1; k >= 0; --k) value = (value << 8) | static_cast<unsigned char>(bytes.at(at + k));
  return value;
}

// The first entry of an archive as a reader finds it: its name, and its bytes inflated by zlib's own
// reader (the whole stream at once) and checked against the sizes and checksum its header gives.
std::string FirstEntry(const std::string& zip, std::string& name) {
  EXPECT_EQ(Get(zip, 0, 4), 0x04034b50u);
  const std::uint32_t method = Get(zip, 8, 2), crc = Get(zip, 14, 4);
  const std::uint32_t compressed = Get(zip, 18, 4), size = Get(zip, 22, 4);
  const std::uint32_t nameSize = Get(zip, 26, 2), extra = Get(zip, 28, 2);
  name = zip.substr(30, nameSize);
  const std::string data = zip.substr(30 + nameSize + extra, compressed);
  std::string out;
  if (method == 0) {
    out = data;
  } else {
    EXPECT_EQ(method, 8u);
    out.assign(size, '\0');
    z_stream stream{};
    EXPECT_EQ(inflateInit2(&stream, -15), Z_OK);
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
    stream.avail_in = static_cast<uInt>(data.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = static_cast<uInt>(out.size());
    EXPECT_EQ(inflate(&stream, Z_FINISH), Z_STREAM_END) << "the stream does not end where its entry does";
    EXPECT_EQ(stream.avail_in, 0u);
    EXPECT_EQ(stream.avail_out, 0u);
    inflateEnd(&stream);
  }
  EXPECT_EQ(out.size(), size);
  EXPECT_EQ(crc32(0, reinterpret_cast<const Bytef*>(out.data()), static_cast<uInt>(out.size())), crc);
  return out;
}

// A file larger than the pieces it is deflated in must still be one stream, the pieces joined where
// each ends; an empty file is stored.
TEST(ZipPackage, AnEntryOfAnySizeReadsBackWhole) {
  std::string counted;
  for (std::uint64_t k = 0; counted.size() < (9u << 20) + 123; ++k)
    counted += "<vertex x=\"" + std::to_string(k * 7919 % 100003) + "\"/>\n";
  struct Case {
    const char* what;
    std::string bytes;
  };
  const Case cases[] = {
      {"empty", ""},
      {"a line", "3D/3dmodel.model\n"},
      {"three pieces and a bit", counted},
      {"a piece exactly", counted.substr(0, 4u << 20)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ZipPackage package;
    package.Add("3D/3dmodel.model", c.bytes);
    const std::string zip = package.Finish();
    std::string name;
    EXPECT_EQ(FirstEntry(zip, name), c.bytes);
    EXPECT_EQ(name, "3D/3dmodel.model");
    ZipPackage again;
    again.Add("3D/3dmodel.model", c.bytes);
    EXPECT_EQ(again.Finish(), zip) << "the same bytes give the same package";
  }
}

}  // namespace
}  // namespace kwc2hx::test
