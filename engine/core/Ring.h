#pragma once
#include <algorithm>
#include <cstddef>
#include <iterator>
#include <utility>
#include <vector>

namespace engine {

// The latest `capacity` values pushed, oldest first: a record that a long run keeps adding to
// without growing. Reads like the vector it stands in for (size, [], range-for).
template <class T>
class Ring {
 public:
  class const_iterator {
   public:
    using iterator_category = std::forward_iterator_tag;
    using value_type = T;
    using difference_type = std::ptrdiff_t;
    using pointer = const T*;
    using reference = const T&;

    const_iterator() = default;
    const_iterator(const Ring* ring, size_t index) : ring_(ring), index_(index) {}
    reference operator*() const { return (*ring_)[index_]; }
    pointer operator->() const { return &(*ring_)[index_]; }
    const_iterator& operator++() {
      ++index_;
      return *this;
    }
    const_iterator operator++(int) { return const_iterator(ring_, index_++); }
    bool operator==(const const_iterator& other) const { return index_ == other.index_; }

   private:
    const Ring* ring_ = nullptr;
    size_t index_ = 0;
  };

  explicit Ring(size_t capacity) : capacity_(std::max<size_t>(capacity, 1)) {}

  void push_back(T value) {
    if (items_.size() < capacity_) {
      items_.push_back(std::move(value));
      return;
    }
    items_[oldest_] = std::move(value);
    oldest_ = (oldest_ + 1) % capacity_;
  }
  void clear() {
    items_.clear();
    oldest_ = 0;
  }

  size_t size() const { return items_.size(); }
  bool empty() const { return items_.empty(); }
  size_t capacity() const { return capacity_; }
  const T& operator[](size_t index) const { return items_[(oldest_ + index) % items_.size()]; }
  const T& front() const { return (*this)[0]; }
  const T& back() const { return (*this)[size() - 1]; }
  const_iterator begin() const { return const_iterator(this, 0); }
  const_iterator end() const { return const_iterator(this, size()); }

 private:
  size_t capacity_;
  std::vector<T> items_;
  size_t oldest_ = 0;  // where the oldest value sits once the ring is full
};

}  // namespace engine
