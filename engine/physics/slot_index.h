#pragma once

#include <algorithm>
#include <cstdint>
#include <span>
#include <vector>

namespace engine::physics {

// Which entries of a list of pairs name each body slot, so that taking one body away looks at its
// own entries instead of the whole list. Built in one pass over the list; its memory is kept for
// the next build.
class SlotIndex {
 public:
  // `slots(i)` gives the two body slots entry i names.
  template <class Slots>
  void build(std::size_t count, Slots&& slots) {
    std::uint32_t highest = 0;
    for (std::size_t i = 0; i < count; ++i) {
      const auto [a, b] = slots(i);
      highest = std::max({highest, a, b});
    }
    starts_.assign(count == 0 ? 1 : highest + 2, 0);
    for (std::size_t i = 0; i < count; ++i) {
      const auto [a, b] = slots(i);
      ++starts_[a + 1];
      if (b != a) ++starts_[b + 1];
    }
    for (std::size_t s = 1; s < starts_.size(); ++s) starts_[s] += starts_[s - 1];
    entries_.resize(starts_.back());
    fill_.assign(starts_.begin(), starts_.end() - 1);
    for (std::size_t i = 0; i < count; ++i) {
      const auto [a, b] = slots(i);
      entries_[fill_[a]++] = static_cast<std::uint32_t>(i);
      if (b != a) entries_[fill_[b]++] = static_cast<std::uint32_t>(i);
    }
    built_ = true;
  }

  // The list changed: the next lookup needs a new build.
  void invalidate() { built_ = false; }
  bool built() const { return built_; }

  std::span<const std::uint32_t> of(std::uint32_t slot) const {
    if (slot + 1 >= starts_.size()) return {};
    return std::span(entries_).subspan(starts_[slot], starts_[slot + 1] - starts_[slot]);
  }

 private:
  std::vector<std::uint32_t> starts_{0};
  std::vector<std::uint32_t> entries_;
  std::vector<std::uint32_t> fill_;
  bool built_ = false;
};

}  // namespace engine::physics
