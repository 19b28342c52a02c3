#pragma once

#include <algorithm>
#include <bit>
#include <cstddef>
#include <initializer_list>
#include <iterator>
#include <stdexcept>
#include <type_traits>
#include <vector>

#include "design/ChunkAllocator.h"

namespace kwc2hx {

// A list held in pieces of at most 2 MiB instead of one block: the 32-bit plug-in has 2 GB of address
// space, and a part of tens of millions of points no longer fits in it as one block long before the
// memory runs out. Every piece but the last is full, so an element is found by a shift and a mask; the
// first piece grows as a vector does, so that a small list costs no more than a vector of its size.
// Elements do not move once their piece is full.
template <typename T>
class ChunkedList {
 public:
  static constexpr std::size_t kChunkBytes = kwc2hx::kChunkBytes;
  static constexpr std::size_t kPerChunk = std::bit_floor(std::max<std::size_t>(1, kChunkBytes / sizeof(T)));

  using value_type = T;
  using size_type = std::size_t;
  using reference = T&;
  using const_reference = const T&;

  template <typename List, typename Value>
  class BasicIterator {
   public:
    using value_type = T;
    using difference_type = std::ptrdiff_t;
    using reference = Value&;
    using pointer = Value*;
    using iterator_category = std::random_access_iterator_tag;

    BasicIterator() = default;
    BasicIterator(List* list, std::size_t index) : list_(list), index_(index) {}

    reference operator*() const { return (*list_)[index_]; }
    pointer operator->() const { return &(*list_)[index_]; }
    reference operator[](difference_type n) const { return (*list_)[index_ + n]; }
    BasicIterator& operator++() {
      ++index_;
      return *this;
    }
    BasicIterator operator++(int) {
      BasicIterator before = *this;
      ++index_;
      return before;
    }
    BasicIterator& operator--() {
      --index_;
      return *this;
    }
    BasicIterator operator--(int) {
      BasicIterator before = *this;
      --index_;
      return before;
    }
    BasicIterator& operator+=(difference_type n) {
      index_ += n;
      return *this;
    }
    BasicIterator& operator-=(difference_type n) {
      index_ -= n;
      return *this;
    }
    friend BasicIterator operator+(BasicIterator it, difference_type n) { return it += n; }
    friend BasicIterator operator+(difference_type n, BasicIterator it) { return it += n; }
    friend BasicIterator operator-(BasicIterator it, difference_type n) { return it -= n; }
    friend difference_type operator-(const BasicIterator& a, const BasicIterator& b) {
      return static_cast<difference_type>(a.index_) - static_cast<difference_type>(b.index_);
    }
    friend bool operator==(const BasicIterator& a, const BasicIterator& b) { return a.index_ == b.index_; }
    friend auto operator<=>(const BasicIterator& a, const BasicIterator& b) { return a.index_ <=> b.index_; }

   private:
    List* list_ = nullptr;
    std::size_t index_ = 0;
  };
  using iterator = BasicIterator<ChunkedList, T>;
  using const_iterator = BasicIterator<const ChunkedList, const T>;

  ChunkedList() = default;
  ChunkedList(std::initializer_list<T> values) { Append(values.begin(), values.end()); }
  // Not explicit: a list built as a vector is assigned as it stands.
  ChunkedList(const std::vector<T>& values) { Append(values.begin(), values.end()); }

  std::size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }

  T& operator[](std::size_t i) { return chunks_[i / kPerChunk][i % kPerChunk]; }
  const T& operator[](std::size_t i) const { return chunks_[i / kPerChunk][i % kPerChunk]; }
  T& at(std::size_t i) { return i < size_ ? (*this)[i] : throw std::out_of_range("ChunkedList::at"); }
  const T& at(std::size_t i) const {
    return i < size_ ? (*this)[i] : throw std::out_of_range("ChunkedList::at");
  }
  T& front() { return (*this)[0]; }
  const T& front() const { return (*this)[0]; }
  T& back() { return (*this)[size_ - 1]; }
  const T& back() const { return (*this)[size_ - 1]; }

  iterator begin() { return iterator(this, 0); }
  iterator end() { return iterator(this, size_); }
  const_iterator begin() const { return const_iterator(this, 0); }
  const_iterator end() const { return const_iterator(this, size_); }

  // Takes the memory for `count` elements at once, each piece at its final size: a list read from a file
  // whose count is known never copies a piece while it grows.
  void reserve(std::size_t count) {
    for (std::size_t chunk = 0; chunk * kPerChunk < count; ++chunk) {
      if (chunk == chunks_.size()) chunks_.emplace_back();
      chunks_[chunk].reserve(std::min(kPerChunk, count - chunk * kPerChunk));
    }
  }

  void push_back(const T& value) { emplace_back(value); }
  void push_back(T&& value) { emplace_back(std::move(value)); }
  template <typename... Args>
  T& emplace_back(Args&&... args) {
    const std::size_t chunk = size_ / kPerChunk;
    if (chunk == chunks_.size()) {
      chunks_.emplace_back();
      if (chunk > 0) chunks_.back().reserve(kPerChunk);  // a list past one piece is a big one
    }
    auto& piece = chunks_[chunk];
    if (piece.size() < piece.capacity()) {
      T& added = piece.emplace_back(std::forward<Args>(args)...);
      ++size_;
      return added;
    }
    // The value is made before the piece moves: it may be a copy of one of its elements.
    T value(std::forward<Args>(args)...);
    piece.reserve(std::min(kPerChunk, std::max<std::size_t>(1, 2 * piece.size())));
    T& added = piece.emplace_back(std::move(value));
    ++size_;
    return added;
  }

  void resize(std::size_t count) {
    while (size_ > count) PopBack();
    reserve(count);
    while (size_ < count) emplace_back();
  }

  void clear() {
    chunks_.clear();
    size_ = 0;
  }

  friend bool operator==(const ChunkedList& a, const ChunkedList& b) {
    return a.size_ == b.size_ && std::equal(a.begin(), a.end(), b.begin());
  }

 private:
  template <typename Iterator>
  void Append(Iterator first, Iterator last) {
    reserve(static_cast<std::size_t>(std::distance(first, last)));
    for (; first != last; ++first) emplace_back(*first);
  }

  void PopBack() {
    --size_;
    chunks_[size_ / kPerChunk].pop_back();
    if (chunks_.back().empty()) chunks_.pop_back();
  }

  std::vector<std::vector<T, ChunkAllocator<T>>> chunks_;
  std::size_t size_ = 0;
};

// A field that holds a list of values or records, for the visitors of the field tables.
template <typename T>
inline constexpr bool kIsListField = false;
template <typename T>
inline constexpr bool kIsListField<std::vector<T>> = true;
template <typename T>
inline constexpr bool kIsListField<ChunkedList<T>> = true;
template <typename T>
concept ListField = kIsListField<std::remove_cvref_t<T>>;

}  // namespace kwc2hx
