#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "design/DesignDocument.h"

namespace kwc2hx::fuzz {

// The picture and model fuzzers' input: a design's geometry given directly, so that the fuzzer spends
// its time on coordinates and polygons rather than on the exchange file's layout. Little-endian, what
// the input lacks at its end is left out:
//   option byte: the picture's width and the model's scale, each from a small table
//   per part: name length (1 byte) and name, colour (4), position (3 doubles),
//             point count (2) and the points (3 doubles each),
//             polygon count (2), each polygon's colour (4), vertex count (2) and indices (2 each)
// Coordinates are raw doubles, so that NaN, infinities, subnormals and huge values are as near as any
// other. Decode and Encode are each other's inverse, so that the seeds are designs the tests know.
struct DesignInput {
  static constexpr std::array<int, 4> kSizes = {300, 1200, 777, 10000};
  static constexpr std::array<double, 6> kScales = {1.0, 1e-3, 0.3048, 1e300, 1e-300, 4.9e-324};
  // More than a project holds, but few enough to keep an input quick.
  static constexpr std::size_t kMaxParts = 33;

  std::uint8_t option = 0;
  DesignDocument document;

  int SizePx() const { return kSizes[option % kSizes.size()]; }
  double Scale() const { return kScales[(option / kSizes.size()) % kScales.size()]; }

  static DesignInput Decode(std::string_view input) {
    Reader reader{input};
    DesignInput design;
    design.option = static_cast<std::uint8_t>(reader.Unsigned(1));
    while (!reader.AtEnd() && design.document.parts.size() < kMaxParts) {
      DesignPart& part = design.document.parts.emplace_back();
      part.name = reader.Text(reader.Unsigned(1));
      part.color = static_cast<std::uint32_t>(reader.Unsigned(4));
      part.placement.position = reader.Point();
      const std::size_t points = reader.Unsigned(2);
      for (std::size_t i = 0; i < points && !reader.AtEnd(); ++i) part.points.push_back(reader.Point());
      const std::size_t polygons = reader.Unsigned(2);
      for (std::size_t j = 0; j < polygons && !reader.AtEnd(); ++j) {
        DesignPolygon& polygon = part.polygons.emplace_back();
        polygon.color = static_cast<std::uint32_t>(reader.Unsigned(4));
        const std::size_t vertices = reader.Unsigned(2);
        for (std::size_t k = 0; k < vertices && !reader.AtEnd(); ++k)
          polygon.vertexIndices.push_back(static_cast<std::uint32_t>(reader.Unsigned(2)));
      }
    }
    return design;
  }

  // Indices above 0xFFFF and names longer than 255 bytes have no place in the input and are cut.
  std::string Encode() const {
    std::string out;
    Unsigned(out, option, 1);
    for (const DesignPart& part : document.parts) {
      const std::string name = part.name.substr(0, 255);
      Unsigned(out, name.size(), 1);
      out += name;
      Unsigned(out, part.color, 4);
      Point(out, part.placement.position);
      Unsigned(out, part.points.size(), 2);
      for (std::size_t i = 0; i < part.points.size(); ++i) Point(out, part.points[i]);
      Unsigned(out, part.polygons.size(), 2);
      for (std::size_t j = 0; j < part.polygons.size(); ++j) {
        const DesignPolygon& polygon = part.polygons[j];
        Unsigned(out, polygon.color, 4);
        Unsigned(out, polygon.vertexIndices.size(), 2);
        for (const std::uint32_t index : polygon.vertexIndices) Unsigned(out, index, 2);
      }
    }
    return out;
  }

 private:
  struct Reader {
    std::string_view rest;

    bool AtEnd() const { return rest.empty(); }
    std::uint64_t Unsigned(std::size_t bytes) {
      std::uint64_t value = 0;
      for (std::size_t i = 0; i < bytes && !rest.empty(); ++i) {
        value |= std::uint64_t{static_cast<unsigned char>(rest.front())} << (8 * i);
        rest.remove_prefix(1);
      }
      return value;
    }
    std::string Text(std::size_t length) {
      const std::string_view text = rest.substr(0, length);
      rest.remove_prefix(text.size());
      return std::string(text);
    }
    DesignPoint Point() {
      DesignPoint point;
      point.x = std::bit_cast<double>(Unsigned(8));
      point.y = std::bit_cast<double>(Unsigned(8));
      point.z = std::bit_cast<double>(Unsigned(8));
      return point;
    }
  };

  static void Unsigned(std::string& out, std::uint64_t value, std::size_t bytes) {
    for (std::size_t i = 0; i < bytes; ++i) out += static_cast<char>((value >> (8 * i)) & 0xFF);
  }
  static void Point(std::string& out, const DesignPoint& point) {
    for (const double value : {point.x, point.y, point.z})
      Unsigned(out, std::bit_cast<std::uint64_t>(value), 8);
  }
};

}  // namespace kwc2hx::fuzz
