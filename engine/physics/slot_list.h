#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine::physics {

// The box slots of a body part, in order. Most parts have one box or none, and a level's worth of
// parts is made and freed at every reset: a single slot is held inline, only a second one takes
// memory from the heap.
class SlotList {
 public:
  std::size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  const std::uint32_t* begin() const { return size_ <= 1 ? &one_ : many_.data(); }
  const std::uint32_t* end() const { return begin() + size_; }
  std::uint32_t operator[](std::size_t i) const { return begin()[i]; }
  std::uint32_t front() const { return *begin(); }

  void push_back(std::uint32_t slot) {
    if (size_ == 0) {
      one_ = slot;
    } else {
      if (size_ == 1) many_.assign(1, one_);
      many_.push_back(slot);
    }
    ++size_;
  }

  // Takes out every entry of the slot, keeping the others in order.
  void erase(std::uint32_t slot) {
    if (size_ <= 1) {
      if (size_ == 1 && one_ == slot) size_ = 0;
      return;
    }
    std::erase(many_, slot);
    size_ = many_.size();
    if (size_ == 1) one_ = many_.front();
  }

  void clear() {
    size_ = 0;
    many_.clear();
  }

 private:
  std::size_t size_ = 0;
  std::uint32_t one_ = 0;            // the slot while there is one
  std::vector<std::uint32_t> many_;  // all of them from two on
};

}  // namespace engine::physics
