/*
 * Checks how ExchangeArchive turns a stream of bytes into words, integers, doubles, raw blocks and
 * texts, and what its errors say. ExchangeEncoder writes known items, a MemorySource hands them
 * out, and the archive reads them back in the same order through a buffer whose size a test may
 * choose. The items carry no type marks, so one read of the wrong width shifts all that follow;
 * that is why many tests end with a marker value. The error tests use cut data, a failing source
 * and nested Scope objects, which supply the record names in the message.
 */
#include "exchange/ExchangeArchive.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "exchange/ExchangeError.h"
#include "support/ExchangeEncoder.h"
#include "texts/CompiledTexts.h"
#include "texts/TextId.h"

namespace kwc2hx {
namespace {

using test::ExchangeEncoder;
using test::TextEncoding;
using test::TextLength;
using ::testing::HasSubstr;

// One item of each kind after `padding` bytes, read back through buffers of several sizes, so that
// every item begins and ends at every position relative to a refill.
TEST(ExchangeArchiveTest, ItemsKeepTheirWidthAndOrderAcrossRefills) {
  // A buffer below 8 bytes cannot hold a double, so one item needs several fills; at size 1 every
  // byte is a fill of its own. At 4096 all the data fits at once.
  const std::vector<std::size_t> bufferSizes = {1, 2, 3, 5, 7, 8, 13, 4096};
  const std::uint8_t block[5] = {0xA1, 0xA2, 0xA3, 0xA4, 0xA5};
  for (std::size_t padding = 0; padding < 9; ++padding) {
    ExchangeEncoder encoder;
    for (std::size_t i = 0; i < padding; ++i) encoder.Block(std::vector<std::uint8_t>{0xEE});
    encoder.Word(0xBEEF)
        .Int32(0x89ABCDEF)
        .Double(-1.5)
        .SignedInt32(-7)
        .Block(block)
        .Text("Wing L.1")
        .Word(0x0102);
    for (const std::size_t bufferSize : bufferSizes) {
      SCOPED_TRACE("padding " + std::to_string(padding) + ", buffer " + std::to_string(bufferSize));
      MemorySource source(encoder.Bytes());
      ExchangeArchive archive(source, bufferSize);
      std::vector<std::uint8_t> skipped(padding);
      // With no padding this is a block of zero bytes, and data() of an empty vector may be null.
      // The read must then change nothing and leave the offset at 0.
      archive.ReadBlock(skipped.data(), skipped.size());
      EXPECT_EQ(archive.Offset(), padding);
      EXPECT_EQ(archive.ReadWord(), 0xBEEF);
      EXPECT_EQ(archive.Offset(), padding + 2);
      EXPECT_EQ(archive.ReadUInt32(), 0x89ABCDEFu);
      EXPECT_EQ(archive.Offset(), padding + 6);  // a word and a 32-bit item take exactly 6 bytes
      EXPECT_EQ(archive.ReadDouble(), -1.5);
      EXPECT_EQ(archive.ReadCount(), -7);
      std::uint8_t read[5] = {};
      archive.ReadBlock(read, sizeof read);
      EXPECT_THAT(read, ::testing::ElementsAreArray(block));
      EXPECT_EQ(archive.ReadText(), "Wing L.1");
      EXPECT_EQ(archive.ReadWord(), 0x0102);
      // The offset counts bytes consumed by the reads, not bytes fetched into the buffer, so it
      // reaches the full size only after the last item, whatever the buffer size.
      EXPECT_EQ(archive.Offset(), encoder.Size());
    }
  }
}

// Each kind of item starting 1, 2, 3 ... bytes before a fill of a 4096-byte buffer ends: the data is
// larger than the buffer, so the item is read in two fills.
TEST(ExchangeArchiveTest, AnItemStraddlingAFullBufferIsReadWhole) {
  constexpr std::size_t kBuffer = 4096;
  // From 1 to 7 bytes of the double lie in the first fill. With 3, bytes 4093 to 4095 come from
  // the first fill and the other five from the next.
  for (std::size_t before = 1; before < 8; ++before) {
    SCOPED_TRACE("item starts " + std::to_string(before) + " bytes before the fill ends");
    ExchangeEncoder encoder;
    encoder.Block(std::vector<std::uint8_t>(kBuffer - before, 0x55));
    // All eight bytes of this pattern differ, so a byte lost, repeated or swapped where the two
    // fills meet changes the result.
    encoder.Double(std::bit_cast<double>(0x0123456789ABCDEFull)).Int32(0xCAFEF00D).Word(0x1234);
    // 300 characters are too many for a one-byte length, so this text also takes the 16-bit length
    // form.
    encoder.Text(std::string(300, 'x')).Text("end", {TextLength::kShortest, true});
    MemorySource source(encoder.Bytes());
    ExchangeArchive archive(source, kBuffer);
    std::vector<std::uint8_t> skipped(kBuffer - before);
    archive.ReadBlock(skipped.data(), skipped.size());
    EXPECT_EQ(std::bit_cast<std::uint64_t>(archive.ReadDouble()), 0x0123456789ABCDEFull);
    EXPECT_EQ(archive.ReadUInt32(), 0xCAFEF00Du);
    EXPECT_EQ(archive.ReadWord(), 0x1234);
    EXPECT_EQ(archive.ReadText(), std::string(300, 'x'));
    EXPECT_EQ(archive.ReadText(), "end");
  }
}

TEST(ExchangeArchiveTest, DoublesKeepEveryBit) {
  const std::vector<std::uint64_t> patterns = {
      0x8000000000000000ull,  // -0.0
      0x7FF0000000000000ull,  // inf
      0xFFF0000000000000ull,  // -inf
      0x7FF8000000000000ull,  // quiet NaN
      0xFFF8000000000123ull,  // negative quiet NaN with a payload
      0x7FF0000000000001ull,  // signalling NaN
      0x0000000000000001ull,  // smallest subnormal
  };
  ExchangeEncoder encoder;
  for (const std::uint64_t bits : patterns) encoder.Double(std::bit_cast<double>(bits));
  MemorySource source(encoder.Bytes());
  ExchangeArchive archive(source);
  // The comparison is made on the bits, because == calls a NaN unequal to itself and -0.0 equal to
  // 0.0.
  for (const std::uint64_t bits : patterns)
    EXPECT_EQ(std::bit_cast<std::uint64_t>(archive.ReadDouble()), bits);
}

// Each text is followed by a 32-bit marker: a text that takes one byte too many or too few shows
// as a wrong marker.
TEST(ExchangeArchiveTest, ReadsEveryTextLengthFormAndTheUnicodeForm) {
  struct Case {
    const char* name;
    std::string text;
    TextEncoding encoding;
    // The bytes before the first character. A one-byte length takes 1; a 16-bit length adds the
    // byte 0xFF before it, 1 + 2 = 3; a 32-bit length adds 0xFF and 0xFFFF, 1 + 2 + 4 = 7. The
    // Unicode form puts FF FE FF in front of any of these, which makes 4, 6 and 10.
    std::size_t prefixBytes;
  };
  std::string allBytes;
  // These 255 characters are one too many for the one-byte length. They include the few byte
  // values to which Windows-1252 assigns no character, and those must survive the way through
  // UTF-16 too.
  for (int i = 1; i < 256; ++i) allBytes.push_back(static_cast<char>(i));
  // The limits come from the values that serve as marks. A length byte of 0xFF announces a longer
  // form, so 254 is the longest byte length. In the 16-bit field 0xFFFF announces a 32-bit length
  // and 0xFFFE the Unicode form, so 65533 is the longest there, and 65534 already needs 32 bits.
  const std::vector<Case> cases = {
      {"empty, byte length", "", {TextLength::kByte, false}, 1},
      {"byte length", "KWCAD", {TextLength::kByte, false}, 1},
      {"longest byte length", std::string(254, 'a'), {TextLength::kShortest, false}, 1},
      {"shortest 16-bit length", std::string(255, 'b'), {TextLength::kShortest, false}, 3},
      {"short text in 16-bit form", "Fin", {TextLength::kWord, false}, 3},
      {"empty text in 16-bit form", "", {TextLength::kWord, false}, 3},
      {"longest 16-bit length", std::string(65533, 'c'), {TextLength::kShortest, false}, 3},
      {"shortest 32-bit length", std::string(65534, 'd'), {TextLength::kShortest, false}, 7},
      {"32-bit length of 65535", std::string(65535, 'd'), {TextLength::kShortest, false}, 7},
      {"short text in 32-bit form", "H.Stab R", {TextLength::kDword, false}, 7},
      {"every byte but zero", allBytes, {TextLength::kShortest, false}, 3},
      {"a zero byte inside", std::string("a\0b", 3), {TextLength::kShortest, false}, 1},
      {"Unicode, byte length", "Wing L.1", {TextLength::kShortest, true}, 4},
      {"Unicode, empty", "", {TextLength::kShortest, true}, 4},
      {"Unicode, 16-bit length", std::string(300, 'e'), {TextLength::kShortest, true}, 6},
      {"Unicode, short text in 16-bit form", "Fin", {TextLength::kWord, true}, 6},
      {"Unicode, 32-bit length", std::string(70000, 'f'), {TextLength::kShortest, true}, 10},
      {"Unicode, every Windows-1252 character", allBytes, {TextLength::kShortest, true}, 6},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ExchangeEncoder encoder;
    encoder.Text(c.text, c.encoding).Int32(0x600DF00D);
    const std::size_t unit = c.encoding.utf16 ? 2 : 1;
    // Makes sure the encoder really wrote the form the case is about before the archive is tried
    // on it. "Wing L.1" in Unicode gives 4 + 2 * 8 + 4 = 24 bytes, the last 4 being the marker.
    ASSERT_EQ(encoder.Size(), c.prefixBytes + unit * c.text.size() + 4);
    MemorySource source(encoder.Bytes());
    ExchangeArchive archive(source);
    const std::string text = archive.ReadText();
    EXPECT_EQ(text.size(), c.text.size());
    // A plain truth check, so that a failure does not print texts of up to 70000 characters.
    EXPECT_TRUE(text == c.text);
    EXPECT_EQ(archive.ReadUInt32(), 0x600DF00Du);
  }
}

TEST(ExchangeArchiveTest, UnicodeCharactersOutsideTheCodePageBecomeQuestionMarks) {
  struct Case {
    const char* name;
    std::u16string units;
    std::string expected;
  };
  const std::vector<Case> cases = {
      {"Latin-1 letters", u"Flügel é", "Fl\xFCgel \xE9"},
      {"the code page's own letters above 0x7F", u"\u20AC\u0160\u2122\u0178", "\x80\x8A\x99\x9F"},
      {"a character the code page lacks", u"Wing \u4E2D", "Wing ?"},
      {"a surrogate pair is one character", u"a\U0001F600b", "a?b"},
      {"a lone surrogate", std::u16string(u"a") + static_cast<char16_t>(0xD800) + u"b", "a?b"},
      {"a lone low surrogate", std::u16string(u"a") + static_cast<char16_t>(0xDC00), "a?"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ExchangeEncoder encoder;
    encoder.Utf16Text(c.units).Int32(7);
    MemorySource source(encoder.Bytes());
    ExchangeArchive archive(source);
    EXPECT_EQ(archive.ReadText(), c.expected);
    EXPECT_EQ(archive.ReadUInt32(), 7u);
  }
}

TEST(ExchangeArchiveTest, ReadingPastTheEndNamesTheByteWhereTheItemStarts) {
  // Each item name passed here begins with "a", which lets one expected text, ending in "(a",
  // serve all kinds.
  const auto read = [](ExchangeArchive& archive, const std::string& kind) {
    if (kind == "word") archive.ReadWord("a word");
    if (kind == "int") archive.ReadUInt32("an integer");
    if (kind == "double") archive.ReadDouble("a double");
    if (kind == "text") archive.ReadText("a text");
    if (kind == "block") {
      std::uint8_t block[8];
      archive.ReadBlock(block, sizeof block, "a block");
    }
  };
  struct Failure {
    std::string kind;
    std::vector<std::uint8_t> tail;  // what is left of the item
  };
  // The text tails stop at different stages: before the length, within the characters, inside a
  // 16-bit or 32-bit length, and halfway through a UTF-16 unit. For example, {5, 'a', 'b'}
  // promises five characters and has two, while {0xFF, 0x10} has only half of its 16-bit length.
  const std::vector<Failure> failures = {
      {"word", {}},
      {"word", {0x01}},
      {"int", {0x01, 0x02, 0x03}},
      {"double", {1, 2, 3, 4, 5, 6, 7}},
      {"block", {1, 2, 3, 4, 5, 6, 7}},  // a raw block cut short is an error too
      {"text", {}},
      {"text", {5, 'a', 'b'}},
      {"text", {0xFF, 0x10}},
      {"text", {0xFF, 0x00, 0x01, 'a'}},
      {"text", {0xFF, 0xFF, 0xFF, 0x00, 0x00, 0x01}},
      {"text", {0xFF, 0xFE, 0xFF, 0x02, 'a', 0x00, 'b'}},
      {"text", {0xFF, 0xFE, 0xFF, 0xFF, 0x00}},
  };
  for (const Failure& failure : failures) {
    // With small buffers the start of the item has already left the buffer when the data runs out,
    // so its offset must have been kept from the beginning of the read.
    for (const std::size_t bufferSize : {std::size_t{1}, std::size_t{3}, std::size_t{4096}}) {
      SCOPED_TRACE(failure.kind + " of " + std::to_string(failure.tail.size()) + " bytes, buffer " +
                   std::to_string(bufferSize));
      std::vector<std::uint8_t> bytes = {0x11, 0x22, 0x33};  // a word, then one byte of padding
      bytes.insert(bytes.end(), failure.tail.begin(), failure.tail.end());
      std::vector<std::byte> data(bytes.size());
      for (std::size_t i = 0; i < bytes.size(); ++i) data[i] = static_cast<std::byte>(bytes[i]);
      MemorySource source(data);
      ExchangeArchive archive(source, bufferSize);
      archive.ReadWord();
      std::uint8_t padding;
      archive.ReadBlock(&padding, 1);
      try {
        read(archive, failure.kind);
        ADD_FAILURE() << "no error";
      } catch (const ExchangeError& e) {
        // Three bytes precede the item, so it starts at byte 3. For the tail {5, 'a', 'b'} the
        // data ends at byte 6, yet the error still says 3.
        EXPECT_EQ(e.Offset(), 3u);
        EXPECT_THAT(e.what(), HasSubstr("the exchange file ends early at byte 3 (a"));
      }
    }
  }
}

TEST(ExchangeArchiveTest, ErrorsNameTheRecordsBeingRead) {
  ExchangeEncoder encoder;
  encoder.Int32(1);
  MemorySource source(encoder.Bytes());
  ExchangeArchive archive(source);
  const std::string name = "Wing";
  ExchangeArchive::Scope part(archive, "part", 3);
  // SetName takes the string's address, so the name is declared before the scope and outlives it.
  part.SetName(&name);
  ExchangeArchive::Scope polygon(archive, "polygon", 7);
  // Uses up the only four bytes, so the next read fails at byte 4 with both scopes open.
  archive.ReadUInt32();
  try {
    archive.ReadUInt32("vertexIndices");
    ADD_FAILURE() << "no error";
  } catch (const ExchangeError& e) {
    EXPECT_STREQ(e.what(),
                 "the exchange file ends early at byte 4 (part 3 \"Wing\", polygon 7: vertexIndices)");
    // Records are listed from the outermost inward, and one that was given no name has only its
    // kind and number.
    EXPECT_THAT(e.Records(),
                ::testing::ElementsAre(ExchangeRecord{"part", 3, "Wing"}, ExchangeRecord{"polygon", 7}));
    EXPECT_EQ(e.Item(), "vertexIndices");
    // Running out of data is not a failure of the source, so there is no reason to pass on.
    EXPECT_FALSE(e.Reason());
  }
}

// A source that fails after its first bytes, for the reason it gives.
class FailingSource : public ExchangeSource {
 public:
  explicit FailingSource(Message reason) : reason_(std::move(reason)) {}

  // Hands out two zero bytes once and nothing afterwards. A buffer of fewer than two bytes gets
  // nothing at all, so the archive on top needs room for at least two.
  std::size_t Read(std::byte* buffer, std::size_t size) override {
    if (read_ || size < 2) return 0;
    read_ = true;
    buffer[0] = buffer[1] = std::byte{0};
    return 2;
  }
  // The reason is already there after the first successful read. An archive must therefore deliver
  // the bytes it got and turn to the reason only when it needs more.
  std::optional<Message> Error() const override {
    return read_ ? std::optional<Message>(reason_) : std::nullopt;
  }

 private:
  Message reason_;
  bool read_ = false;
};

// The system's reason, or ours when it gives none, goes into the message in English and stays whole in
// the error, for the user's language.
TEST(ExchangeArchiveTest, AReadErrorKeepsItsReason) {
  for (const Message& reason : {Message("Input/output error"), Message("IDS_READ_ERROR"_text)}) {
    FailingSource source(reason);
    // A buffer of two bytes is filled exactly by the source's only data, so the word succeeds and
    // the text after it fails at byte 2.
    ExchangeArchive archive(source, 2);
    archive.ReadWord("docAttr1");
    ExchangeArchive::Scope document(archive, "document");
    try {
      archive.ReadText("boundNorth");
      ADD_FAILURE() << "no error";
    } catch (const ExchangeError& e) {
      EXPECT_EQ(std::string(e.what()),
                "cannot read the exchange file at byte 2 (document: boundNorth): " + EnglishText(reason));
      // The message holds the English words, but the error keeps the Message itself, so a reason
      // from the text tables can still be shown in another language.
      EXPECT_EQ(e.Reason(), reason);
    }
  }
}

// Opens `depth` named scopes, one inside the other, and reads a word from the empty data.
void ReadNested(ExchangeArchive& archive, int depth, const std::string& name) {
  if (depth == 0) {
    archive.ReadWord("word");
    return;
  }
  // The number falls with each level: for depth 12 the outermost record is 12 and the innermost is
  // 1. Each scope stays open while the deeper call runs, so all twelve are open when the read
  // fails.
  ExchangeArchive::Scope scope(archive, "record", depth);
  scope.SetName(&name);
  ReadNested(archive, depth - 1, name);
}

// Scopes nested deeper than the archive keeps are left out of the message, named or not.
TEST(ExchangeArchiveTest, ScopesBeyondTheDeepestKeptAreLeftOut) {
  MemorySource source({});
  ExchangeArchive archive(source);
  const std::string name = "deep";
  try {
    ReadNested(archive, 12, name);
    ADD_FAILURE() << "no error";
  } catch (const ExchangeError& e) {
    // The outermost eight are kept, records 12 down to 5. The innermost four are dropped, but the
    // item name "word" still ends the list.
    EXPECT_THAT(e.what(), HasSubstr("(record 12 \"deep\", record 11 \"deep\", "));
    EXPECT_THAT(e.what(), HasSubstr("record 5 \"deep\": word)"));
    EXPECT_THAT(e.what(), ::testing::Not(HasSubstr("record 4")));
  }
}

// The bytes FF FF FF FF are -1 as a count, whereas ReadUInt32 would give 4294967295. Code that
// uses a count must therefore expect negative values, down to the smallest 32-bit integer.
TEST(ExchangeArchiveTest, CountsAreSigned) {
  ExchangeEncoder encoder;
  encoder.SignedInt32(-1).SignedInt32(std::numeric_limits<std::int32_t>::min()).Int32(0x7FFFFFFF);
  MemorySource source(encoder.Bytes());
  ExchangeArchive archive(source);
  EXPECT_EQ(archive.ReadCount(), -1);
  EXPECT_EQ(archive.ReadCount(), std::numeric_limits<std::int32_t>::min());
  EXPECT_EQ(archive.ReadCount(), 0x7FFFFFFF);
}

}  // namespace
}  // namespace kwc2hx
