#pragma once

#include <array>
#include <cstddef>
#include <memory_resource>
#include <vector>

namespace engine::physics {

// Blocks of a few fixed sizes, each size with its own free list. A level's bodies and box shapes
// go and come back at every reset: a free list takes a block back in a few instructions, where a
// general pool first searches for the chunk it came from. Memory goes back to the heap only with
// the pool. Sizes above kLargest, or alignments above kGrain, go to the heap directly.
class BlockPool final : public std::pmr::memory_resource {
 public:
  static constexpr std::size_t kGrain = alignof(std::max_align_t);
  static constexpr std::size_t kLargest = 4096;

  BlockPool() = default;
  BlockPool(const BlockPool&) = delete;
  BlockPool& operator=(const BlockPool&) = delete;
  ~BlockPool() override;

 private:
  struct Free {
    Free* next;
  };
  static constexpr std::size_t kClasses = kLargest / kGrain;
  static constexpr std::size_t kChunkBytes = 64 * 1024;

  void* do_allocate(std::size_t bytes, std::size_t alignment) override;
  void do_deallocate(void* p, std::size_t bytes, std::size_t alignment) override;
  bool do_is_equal(const std::pmr::memory_resource& other) const noexcept override { return this == &other; }

  static bool pooled(std::size_t bytes, std::size_t alignment) { return bytes <= kLargest && alignment <= kGrain; }
  static std::size_t sizeClass(std::size_t bytes) { return bytes == 0 ? 0 : (bytes - 1) / kGrain; }
  // Cuts a fresh chunk into blocks of the class and lists them.
  void refill(std::size_t sizeClass);

  std::array<Free*, kClasses> free_{};
  std::vector<void*> chunks_;
};

}  // namespace engine::physics
