#pragma once

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <vector>

#include "design/ChunkedList.h"
#include "design/DesignPoint.h"
#include "design/UsableVertexIndex.h"

namespace kwc2hx {

// The vertices of a polygon that the project holds, in the order they are written: the points its
// indices name, leaving out the indices that name no point of the part. A view over the part's lists,
// which must outlive it; nothing is copied, however many indices the polygon has.
class KeptVertices {
 public:
  class Iterator {
   public:
    using value_type = DesignPoint;
    using difference_type = std::ptrdiff_t;
    using reference = const DesignPoint&;
    using pointer = const DesignPoint*;
    using iterator_category = std::forward_iterator_tag;

    Iterator() = default;
    Iterator(const std::uint32_t* index, const std::uint32_t* end, const ChunkedList<DesignPoint>* points)
        : index_(index), end_(end), points_(points), pointCount_(points->size()) {
      SkipLeftOut();
    }

    const DesignPoint& operator*() const { return (*points_)[*index_]; }
    const DesignPoint* operator->() const { return &**this; }
    Iterator& operator++() {
      ++index_;
      SkipLeftOut();
      return *this;
    }
    Iterator operator++(int) {
      Iterator before = *this;
      ++*this;
      return before;
    }
    bool operator==(const Iterator& other) const { return index_ == other.index_; }

   private:
    void SkipLeftOut() {
      while (index_ != end_ && !IsUsableVertexIndex(*index_, pointCount_)) ++index_;
    }

    const std::uint32_t* index_ = nullptr;
    const std::uint32_t* end_ = nullptr;
    const ChunkedList<DesignPoint>* points_ = nullptr;
    std::size_t pointCount_ = 0;
  };

  KeptVertices(const ChunkedList<DesignPoint>& points, const std::vector<std::uint32_t>& indices)
      : points_(&points), indices_(&indices) {}

  Iterator begin() const {
    const std::uint32_t* first = indices_->data();
    return Iterator(first, first + indices_->size(), points_);
  }
  Iterator end() const {
    const std::uint32_t* last = indices_->data() + indices_->size();
    return Iterator(last, last, points_);
  }

 private:
  const ChunkedList<DesignPoint>* points_;
  const std::vector<std::uint32_t>* indices_;
};

}  // namespace kwc2hx
