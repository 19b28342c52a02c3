#include "design/ChunkedList.h"

#include <gtest/gtest.h>

#include <numeric>
#include <stdexcept>
#include <string>
#include <vector>

namespace kwc2hx {
namespace {

using List = ChunkedList<int>;
constexpr std::size_t kPer = List::kPerChunk;

std::vector<int> Contents(const List& list) {
  return std::vector<int>(list.begin(), list.end());
}

std::vector<int> Numbers(std::size_t count) {
  std::vector<int> numbers(count);
  std::iota(numbers.begin(), numbers.end(), 1);
  return numbers;
}

// Every element is found where it was put, on both sides of each piece's end, whether or not the list
// was told its size first.
TEST(ChunkedList, HoldsEveryElementInItsPlaceAcrossPieces) {
  static_assert(kPer * sizeof(int) <= List::kChunkBytes && 2 * kPer * sizeof(int) > List::kChunkBytes);
  for (const std::size_t count : {std::size_t{0}, std::size_t{1}, kPer - 1, kPer, kPer + 1, 2 * kPer + 5}) {
    for (const bool reserved : {false, true}) {
      SCOPED_TRACE(std::to_string(count) + (reserved ? " reserved" : " grown"));
      List list;
      if (reserved) list.reserve(count);
      for (std::size_t i = 0; i < count; ++i) list.push_back(static_cast<int>(i + 1));
      ASSERT_EQ(list.size(), count);
      EXPECT_EQ(list.empty(), count == 0);
      EXPECT_EQ(Contents(list), Numbers(count));
      for (std::size_t i = 0; i < count; i += kPer / 3 + 1) EXPECT_EQ(list[i], static_cast<int>(i + 1));
      if (count > 0) {
        EXPECT_EQ(list.back(), static_cast<int>(count));
      }
      EXPECT_THROW(static_cast<void>(list.at(count)), std::out_of_range);
      EXPECT_EQ(List(Numbers(count)), list);
    }
  }
}

TEST(ChunkedList, ResizesAcrossPieces) {
  List list(Numbers(2 * kPer + 3));
  list.resize(kPer - 2);
  EXPECT_EQ(Contents(list), Numbers(kPer - 2));
  list.resize(kPer + 2);
  std::vector<int> expected = Numbers(kPer - 2);
  expected.resize(kPer + 2);  // the new ones value-initialised
  EXPECT_EQ(Contents(list), expected);
  list.clear();
  EXPECT_TRUE(list.empty());
  list.push_back(7);
  EXPECT_EQ(Contents(list), std::vector<int>{7});
}

// An element added as a copy of one already held, while its piece must grow to take it.
TEST(ChunkedList, TakesACopyOfItsOwnElement) {
  ChunkedList<std::string> list{"a long text that is not kept inside the string itself"};
  for (int i = 0; i < 5; ++i) list.push_back(list[0]);
  EXPECT_EQ(list.size(), 6u);
  EXPECT_EQ(list[5], list[0]);
}

// The writer holds on to points of a part; a full piece never moves when the list grows on.
TEST(ChunkedList, AFullPieceStaysWhereItIs) {
  List list;
  for (std::size_t i = 0; i < kPer; ++i) list.push_back(static_cast<int>(i));
  const int* first = &list[0];
  const int* last = &list[kPer - 1];
  for (std::size_t i = 0; i < 2 * kPer; ++i) list.push_back(0);
  EXPECT_EQ(&list[0], first);
  EXPECT_EQ(&list[kPer - 1], last);
}

}  // namespace
}  // namespace kwc2hx
