#include "export/ZipPackage.h"

#include <zlib.h>

#include <algorithm>
#include <limits>
#include <new>
#include <stdexcept>
#include <vector>

#include "export/RunInParallel.h"

namespace kwc2hx {
namespace {

constexpr std::uint16_t kDeflated = 8;
constexpr std::uint16_t kStored = 0;
constexpr std::uint16_t kVersionNeeded = 20;                 // deflate
constexpr std::uint16_t kDosDate = (0 << 9) | (1 << 5) | 1;  // 1980-01-01
constexpr std::uint16_t kDosTime = 0;
// zlib's quickest level: a model shrinks to about a third of its size, in a third of the time of the
// default level.
constexpr int kLevel = 1;
// A large file is deflated in pieces of this size at once, each primed with the 32 KiB before it and
// ended on a byte boundary, so that the pieces make one stream. The pieces are fixed, not the threads:
// the bytes are the same however many threads the system has, and in the Windows build.
constexpr std::size_t kPiece = 4u << 20;
constexpr std::size_t kWindow = 32u << 10;

void Put16(std::string& out, std::uint32_t value) {
  out.push_back(static_cast<char>(value & 0xFF));
  out.push_back(static_cast<char>((value >> 8) & 0xFF));
}

void Put32(std::string& out, std::uint32_t value) {
  Put16(out, value & 0xFFFF);
  Put16(out, value >> 16);
}

// One piece of a file's raw deflate stream: `piece` deflated with `before` (the bytes just ahead of it,
// at most 32 KiB) as its dictionary, ended with an empty stored block unless it is the last.
std::string DeflatePiece(std::string_view before, std::string_view piece, bool last) {
  z_stream stream{};
  if (deflateInit2(&stream, kLevel, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY) != Z_OK) throw std::bad_alloc();
  struct End {
    z_stream* stream;
    ~End() { deflateEnd(stream); }
  } end{&stream};
  if (!before.empty()) {
    deflateSetDictionary(&stream, reinterpret_cast<const Bytef*>(before.data()),
                         static_cast<uInt>(before.size()));
  }
  // Room for the stream whatever the bytes, and for the empty block that ends a piece.
  std::string out(deflateBound(&stream, static_cast<uLong>(piece.size())) + 16, '\0');
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(piece.data()));  // zlib only reads it
  stream.avail_in = static_cast<uInt>(piece.size());
  stream.next_out = reinterpret_cast<Bytef*>(out.data());
  stream.avail_out = static_cast<uInt>(out.size());
  const int result = deflate(&stream, last ? Z_FINISH : Z_SYNC_FLUSH);
  if (result != (last ? Z_STREAM_END : Z_OK) || stream.avail_in != 0)
    throw std::runtime_error("the compressor did not take the whole file");
  out.resize(out.size() - stream.avail_out);
  return out;
}

// The raw deflate stream of `bytes`, as zip holds it.
std::string Deflate(std::string_view bytes) {
  const std::size_t pieces = std::max<std::size_t>(1, (bytes.size() + kPiece - 1) / kPiece);
  std::vector<std::string> deflated(pieces);
  RunInParallel(pieces, [&](std::size_t k) {
    const std::size_t at = k * kPiece;
    const std::size_t primed = std::min(at, kWindow);
    deflated[k] = DeflatePiece(bytes.substr(at - primed, primed), bytes.substr(at, kPiece), k + 1 == pieces);
  });
  std::size_t size = 0;
  for (const std::string& piece : deflated) size += piece.size();
  std::string out;
  out.reserve(size);
  for (const std::string& piece : deflated) out.append(piece);
  return out;
}

std::uint32_t Checked32(std::size_t value) {
  if (value >= std::numeric_limits<std::uint32_t>::max())
    throw std::length_error("the package is larger than a zip file holds (4 GiB)");
  return static_cast<std::uint32_t>(value);
}

}  // namespace

std::uint32_t Crc32(std::string_view bytes) {
  uLong crc = crc32(0L, Z_NULL, 0);
  // zlib takes a length of 32 bits at a time.
  for (std::size_t at = 0; at < bytes.size(); at += 1u << 30) {
    const std::string_view part = bytes.substr(at, 1u << 30);
    crc = crc32(crc, reinterpret_cast<const Bytef*>(part.data()), static_cast<uInt>(part.size()));
  }
  return static_cast<std::uint32_t>(crc);
}

void ZipPackage::Add(std::string_view name, std::string_view bytes) {
  if (count_ == std::numeric_limits<std::uint16_t>::max())
    throw std::length_error("the package has too many entries for a zip file");
  // An empty file is stored: there is nothing to deflate.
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
