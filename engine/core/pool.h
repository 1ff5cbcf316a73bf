#pragma once

#include <array>
#include <cstddef>
#include <memory>
#include <vector>

namespace engine {

// Memory for a world's objects and components. It is taken in address order from large blocks, so
// that an object and the components made with it lie together and a frame walks them in order; what
// is given back waits on a list by size for the next of that size, so a level made again after a
// reset takes no memory from the heap. Pieces larger than a block's small sizes come from the heap.
class Pool {
 public:
  static constexpr std::size_t kAlign = 16;

  Pool() = default;
  Pool(const Pool&) = delete;
  Pool& operator=(const Pool&) = delete;
  ~Pool();

  void* allocate(std::size_t size);
  // `size` is the one given to allocate.
  void free(void* memory, std::size_t size);

  // A piece whose end lies in the middle of a cache line: its last 32 bytes and the first 32 of
  // what is taken next share the line. For the objects that keep what a frame touches at their end.
  void* allocateEndingMidLine(std::size_t size);
  void freeEndingMidLine(void* memory, std::size_t size);

 private:
  static constexpr std::size_t kLargest = 1024;
  static constexpr std::size_t kLine = 64;
  static constexpr std::size_t kBlock = 64 * 1024;
  struct Free {
    Free* next;
  };
  static std::size_t classOf(std::size_t size) { return (size + kAlign - 1) / kAlign; }

  std::vector<std::unique_ptr<std::byte[]>> blocks_;
  std::byte* next_ = nullptr;
  std::byte* end_ = nullptr;
  void* take(std::size_t rounded, std::size_t skip);
  static void* pop(Free*& list, std::size_t rounded);
  static void push(Free*& list, void* memory, std::size_t rounded);

  std::array<Free*, kLargest / kAlign + 1> free_{};
  // Pieces that end mid-line, kept apart so that they keep ending there.
  std::array<Free*, kLargest / kAlign + 1> freeMidLine_{};
};

}  // namespace engine
