#include "export/ZipPackage.h"

#include <array>
#include <cstdlib>
#include <limits>
#include <memory>
#include <new>
#include <stdexcept>

// stb's compressor alone: no image writer reaches a file, and its functions stay inside this file.
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#define STBI_WRITE_NO_STDIO
#include <stb/stb_image_write.h>

namespace kwc2hx {
namespace {

constexpr std::uint16_t kDeflated = 8;
constexpr std::uint16_t kStored = 0;
constexpr std::uint16_t kVersionNeeded = 20;                 // deflate
constexpr std::uint16_t kDosDate = (0 << 9) | (1 << 5) | 1;  // 1980-01-01
constexpr std::uint16_t kDosTime = 0;
// How hard stb searches for matches: its least, which leaves a model 0.5 % larger than its default for
// PNG does and takes a tenth less time.
constexpr int kQuality = 5;

void Put16(std::string& out, std::uint32_t value) {
  out.push_back(static_cast<char>(value & 0xFF));
  out.push_back(static_cast<char>((value >> 8) & 0xFF));
}

void Put32(std::string& out, std::uint32_t value) {
  Put16(out, value & 0xFFFF);
  Put16(out, value >> 16);
}

// The raw deflate stream of `bytes`: stb writes a zlib stream, whose two bytes of header and four of
// checksum zip does not want.
std::string Deflate(std::string_view bytes) {
  if (bytes.size() > static_cast<std::size_t>(std::numeric_limits<int>::max()))
    throw std::length_error("a file of the package is larger than 2 GiB");
  int size = 0;
  // stb takes a pointer to non-const data but only reads it.
  unsigned char* zlib = stbi_zlib_compress(reinterpret_cast<unsigned char*>(const_cast<char*>(bytes.data())),
                                           static_cast<int>(bytes.size()), &size, kQuality);
  if (zlib == nullptr) throw std::bad_alloc();
  const std::unique_ptr<unsigned char, decltype(&std::free)> owned(zlib, &std::free);
  if (size < 6) throw std::runtime_error("the compressor gave no stream");
  return std::string(reinterpret_cast<const char*>(zlib) + 2, static_cast<std::size_t>(size) - 6);
}

std::array<std::uint32_t, 256> MakeCrcTable() {
  std::array<std::uint32_t, 256> table{};
  for (std::uint32_t n = 0; n < 256; ++n) {
    std::uint32_t c = n;
    for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
    table[n] = c;
  }
  return table;
}

std::uint32_t Checked32(std::size_t value) {
  if (value >= std::numeric_limits<std::uint32_t>::max())
    throw std::length_error("the package is larger than a zip file holds (4 GiB)");
  return static_cast<std::uint32_t>(value);
}

}  // namespace

std::uint32_t Crc32(std::string_view bytes) {
  static const std::array<std::uint32_t, 256> table = MakeCrcTable();
  std::uint32_t crc = 0xFFFFFFFFu;
  for (const char byte : bytes) crc = table[(crc ^ static_cast<unsigned char>(byte)) & 0xFF] ^ (crc >> 8);
  return crc ^ 0xFFFFFFFFu;
}

void ZipPackage::Add(std::string_view name, std::string_view bytes) {
  if (count_ == std::numeric_limits<std::uint16_t>::max())
    throw std::length_error("the package has too many entries for a zip file");
  // An empty file has no deflate stream of stb's making: it is stored.
  const std::uint16_t method = bytes.empty() ? kStored : kDeflated;
  const std::string data = bytes.empty() ? std::string() : Deflate(bytes);
  const std::uint32_t crc = Crc32(bytes);
  const std::uint32_t offset = Checked32(entries_.size());
  const std::uint32_t compressed = Checked32(data.size());
  const std::uint32_t size = Checked32(bytes.size());
  const auto nameSize = static_cast<std::uint16_t>(name.size());

  Put32(entries_, 0x04034b50);
  Put16(entries_, kVersionNeeded);
  Put16(entries_, 0);  // flags
  Put16(entries_, method);
  Put16(entries_, kDosTime);
  Put16(entries_, kDosDate);
  Put32(entries_, crc);
  Put32(entries_, compressed);
  Put32(entries_, size);
  Put16(entries_, nameSize);
  Put16(entries_, 0);  // extra field
  entries_.append(name);
  entries_.append(data);

  Put32(directory_, 0x02014b50);
  Put16(directory_, kVersionNeeded);  // made by: MS-DOS attributes, as readers expect of a package
  Put16(directory_, kVersionNeeded);
  Put16(directory_, 0);
  Put16(directory_, method);
  Put16(directory_, kDosTime);
  Put16(directory_, kDosDate);
  Put32(directory_, crc);
  Put32(directory_, compressed);
  Put32(directory_, size);
  Put16(directory_, nameSize);
  Put16(directory_, 0);  // extra field
  Put16(directory_, 0);  // comment
  Put16(directory_, 0);  // disk
  Put16(directory_, 0);  // internal attributes
  Put32(directory_, 0);  // external attributes
  Put32(directory_, offset);
  directory_.append(name);
  ++count_;
}

std::string ZipPackage::Finish() {
  std::string out = std::move(entries_);
  const std::uint32_t directoryAt = Checked32(out.size());
  out.append(directory_);
  Checked32(out.size() + 22);
  Put32(out, 0x06054b50);
  Put16(out, 0);  // this disk
  Put16(out, 0);  // the directory's disk
  Put16(out, count_);
  Put16(out, count_);
  Put32(out, static_cast<std::uint32_t>(directory_.size()));
  Put32(out, directoryAt);
  Put16(out, 0);  // comment
  entries_.clear();
  directory_.clear();
  count_ = 0;
  return out;
}

}  // namespace kwc2hx
