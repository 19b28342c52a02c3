/*
 * Fills design records with random values for tests. The public methods create an empty record and
 * hand it to Filler, which walks the record's field table and picks a Fill overload by each
 * field's type, going down into nested lists and records. The values come from the one engine in
 * RandomDesign, so adding, dropping or reordering a draw changes what follows. Filler also carries
 * the point count from a part's points to its polygons, so that vertex indices can be kept in
 * range.
 */
#include "support/RandomDesign.h"

#include <array>
#include <bit>
#include <limits>
#include <type_traits>
#include <utility>
#include <vector>

#include "design/ChunkedList.h"
#include "design/FieldForm.h"

namespace kwc2hx::test {
namespace {

// Major and minor numbers that Scene picks from with equal chance. They include neighbours such as
// 87 and 88, and negative numbers.
constexpr std::array<std::pair<std::int32_t, std::int32_t>, 16> kVersions = {{
    {0, 80},
    {0, 81},
    {0, 87},
    {0, 88},
    {0, 93},
    {0, 94},
    {0, 990},
    {0, 991},
    {1, 0},
    {1, 2},
    {1, 3},
    {1, 41},
    {2, 0},
    {2, 5},
    {-1, 100},
    {0, -5},
}};

}  // namespace

// Both ends are included, and `low` must not be above `high`.
int RandomDesign::Between(int low, int high) {
  return std::uniform_int_distribution<int>(low, high)(engine_);
}

std::uint16_t RandomDesign::Word() {
  return static_cast<std::uint16_t>(engine_());
}

std::uint32_t RandomDesign::Word32() {
  // Small values and the edges of the range turn up more often than a uniform draw would give them.
  switch (Between(0, 5)) {
    case 0:
      return static_cast<std::uint32_t>(Between(0, 3));
    case 1:
      // Read as signed numbers these are the largest, the smallest, -1 and -65536.
      return std::array<std::uint32_t, 4>{0x7FFFFFFFu, 0x80000000u, 0xFFFFFFFFu, 0xFFFF0000u}[Between(0, 3)];
    default:
      return static_cast<std::uint32_t>(engine_());
  }
}

double RandomDesign::Real() {
  // Without special values the result is finite, from -500 up to but not including 500.
  if (!limits_.specialReals) return std::uniform_real_distribution<double>(-500.0, 500.0)(engine_);
  switch (Between(0, 9)) {
    case 0: {
      std::array<double, 10> special = {
          0.0,
          -0.0,
          std::numeric_limits<double>::infinity(),
          -std::numeric_limits<double>::infinity(),
          std::numeric_limits<double>::quiet_NaN(),
          -std::numeric_limits<double>::quiet_NaN(),
          std::numeric_limits<double>::denorm_min(),
          -std::numeric_limits<double>::max(),
          std::numeric_limits<double>::min(),
          std::bit_cast<double>(0x7FF8DEADBEEF0001ull),  // a quiet NaN with a payload
      };
      return special[static_cast<std::size_t>(Between(0, 9))];
    }
    case 1: {
      // Any bit pattern at all; a signalling NaN is quieted unless asked for.
      std::uint64_t bits = engine_();
      // All exponent bits set with a nonzero fraction means NaN; infinities have a zero fraction
      // and are left alone. Setting the top fraction bit makes the NaN quiet: 0x7FF0000000000001
      // becomes 0x7FF8000000000001.
      if (!limits_.signalingNans && (bits & 0x7FF0000000000000ull) == 0x7FF0000000000000ull &&
          (bits & 0x000FFFFFFFFFFFFFull) != 0) {
        bits |= 0x0008000000000000ull;
      }
      return std::bit_cast<double>(bits);
    }
    case 2:
      return static_cast<double>(Between(-100, 100));
    default:
      return std::uniform_real_distribution<double>(-500.0, 500.0)(engine_);
  }
}

std::string RandomDesign::Text() {
  int length = Between(0, limits_.maxTextLength);
  // One text in twenty ignores `maxTextLength`, so even a small limit gives some long texts.
  if (Between(0, 19) == 0) length = Between(255, 300);  // needs the 16-bit length form
  std::string text;
  // Any byte can turn up, zero included, so the text must be handled by its size and not as a C
  // string.
  for (int i = 0; i < length; ++i) text.push_back(static_cast<char>(Between(0, 255)));
  return text;
}

namespace {

// Draws every field of a record by its field table, each kind of field from its own distribution.
class Filler {
 public:
  // `pointCount` matters only for a polygon drawn on its own; within a part the list of points
  // sets it. Both references must outlive the filler.
  Filler(RandomDesign& random, const RandomDesignLimits& limits, std::size_t pointCount = 0)
      : random_(random), limits_(limits), pointCount_(pointCount) {}

  void Fill(std::uint8_t& byte, FieldForm = FieldForm::kAsTyped) {
    byte = static_cast<std::uint8_t>(random_.Between(0, 255));
  }
  void Fill(std::uint16_t& word, FieldForm = FieldForm::kAsTyped) { word = random_.Word(); }
  void Fill(std::uint32_t& value, FieldForm form = FieldForm::kAsTyped) {
    value = form == FieldForm::kSixteenBits ? random_.Word() : random_.Word32();
  }
  // A 16-bit field is widened with its sign here and without it in the unsigned overload: 0xFFFF
  // gives -1 here and 65535 there.
  void Fill(std::int32_t& value, FieldForm form = FieldForm::kAsTyped) {
    value = form == FieldForm::kSixteenBits ? static_cast<std::int16_t>(random_.Word())
                                            : static_cast<std::int32_t>(random_.Word32());
  }
  void Fill(double& value, FieldForm = FieldForm::kAsTyped) { value = random_.Real(); }
  void Fill(std::string& text, FieldForm = FieldForm::kAsTyped) { text = random_.Text(); }

  template <typename T, std::size_t N>
  void Fill(std::array<T, N>& values, FieldForm = FieldForm::kAsTyped) {
    for (T& value : values) Fill(value);
  }

  // Vertex indices below the point count of the part drawn last, or anywhere in 32 bits.
  void Fill(std::vector<std::uint32_t>& indices, FieldForm = FieldForm::kAsTyped) {
    // With valid indices asked for and no points, the list stays empty, since there would be no
    // index to draw. With 5 points the indices run from 0 to 4.
    const int count = pointCount_ > 0 || !limits_.validIndices ? random_.Between(0, limits_.maxVertices) : 0;
    for (int i = 0; i < count; ++i) {
      indices.push_back(limits_.validIndices ? static_cast<std::uint32_t>(
                                                   random_.Between(0, static_cast<int>(pointCount_) - 1))
                                             : random_.Word32());
    }
  }

  template <ListField List>
  void Fill(List& list, FieldForm = FieldForm::kAsTyped) {
    using T = typename List::value_type;
    // The length may be 0. Elements are filled in place, and their own lists are drawn before the
    // next element is added.
    const int count = random_.Between(0, MaxLength<T>());
    for (int i = 0; i < count; ++i) Fill(list.emplace_back());
    // A part's points come before its polygons, which index them.
    if constexpr (std::is_same_v<T, DesignPoint>) pointCount_ = list.size();
  }

  // The position of a placement has no tag in the record: the tag is drawn like any other field but
  // keeps its value.
  void Fill(DesignPoint& point, FieldForm form = FieldForm::kAsTyped) {
    const std::uint32_t tag = point.tag;
    // The inner lambda drops the form of each field. The tag is drawn even when it is put back, so
    // the engine moves on as it does for a point with a tag.
    DesignPoint::Fields(point,
                        [&](const char*, auto& field, FieldForm = FieldForm::kAsTyped) { Fill(field); });
    if (form == FieldForm::kWithoutTag) point.tag = tag;
  }

  template <Record T>
  void Fill(T& record, FieldForm = FieldForm::kAsTyped) {
    // The table's order is the order of the draws, and a field listed without a form is filled as
    // its type says.
    T::Fields(record,
              [&](const char*, auto& field, FieldForm form = FieldForm::kAsTyped) { Fill(field, form); });
  }

 private:
  template <typename T>
  int MaxLength() const {
    if constexpr (std::is_same_v<T, DesignPart>) {
      return limits_.maxParts;
    } else if constexpr (std::is_same_v<T, DesignPoint>) {
      return limits_.maxPoints;
    } else if constexpr (std::is_same_v<T, DesignPolygon>) {
      return limits_.maxPolygons;
    } else {
      // A list with a new element type stops the build here until it is given a limit of its own.
      static_assert(std::is_same_v<T, std::array<std::uint8_t, 8>>, "a list without a limit");
      return limits_.maxEntries;
    }
  }

  RandomDesign& random_;
  const RandomDesignLimits& limits_;
  std::size_t pointCount_;
};

}  // namespace

DesignPoint RandomDesign::Point() {
  DesignPoint point;
  Filler(*this, limits_).Fill(point);
  return point;
}

TextureSlot RandomDesign::Slot() {
  TextureSlot slot;
  Filler(*this, limits_).Fill(slot);
  return slot;
}

// `pointCount` is the number of points the indices may refer to; with 0 and valid indices asked
// for, the polygon has no vertices.
DesignPolygon RandomDesign::Polygon(std::size_t pointCount) {
  DesignPolygon polygon;
  Filler(*this, limits_, pointCount).Fill(polygon);
  return polygon;
}

DesignPart RandomDesign::Part() {
  DesignPart part;
  // The filler starts with no points and learns their number when it fills the part's own list.
  Filler(*this, limits_).Fill(part);
  return part;
}

DesignDocument RandomDesign::Document() {
  DesignDocument document;
  Filler(*this, limits_).Fill(document);
  return document;
}

SceneSettings RandomDesign::Scene() {
  // One scene in four gets an arbitrary version, with a major number from -3 to 5 and any 32-bit
  // minor number; the rest use the table.
  if (Between(0, 3) == 0) return Scene(Between(-3, 5), static_cast<std::int32_t>(Word32()));
  const auto& version =
      kVersions[static_cast<std::size_t>(Between(0, static_cast<int>(kVersions.size()) - 1))];
  return Scene(version.first, version.second);
}

SceneSettings RandomDesign::Scene(std::int32_t major, std::int32_t minor) {
  SceneSettings scene;
  Filler(*this, limits_).Fill(scene);
  // The version is set last, so that the fill cannot replace it. The other fields are drawn
  // without regard to the version.
  scene.formatMajor = major;
  scene.formatMinor = minor;
  return scene;
}

}  // namespace kwc2hx::test
