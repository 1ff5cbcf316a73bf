/*
 * Serves small requests from a free list for their size class first, then by moving next_ through
 * the current block; anything above 1024 bytes goes to the aligned heap. A freed piece holds the
 * link to the next one in its own first bytes. Ordinary and mid-line pieces share the blocks but
 * not the lists, so each must go back through its matching free function with its original size.
 */
#include "engine/core/pool.h"

#include <cstdint>
#include <new>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
// Freed pieces are poisoned until given out again, so that a use after removal still shows.
#define POOL_POISON(p, n) ASAN_POISON_MEMORY_REGION(p, n)
#define POOL_UNPOISON(p, n) ASAN_UNPOISON_MEMORY_REGION(p, n)
#else
#define POOL_POISON(p, n) ((void)(p), (void)(n))
#define POOL_UNPOISON(p, n) ((void)(p), (void)(n))
#endif

namespace engine {

Pool::~Pool() {
  for (auto& block : blocks_) POOL_UNPOISON(block.get(), kBlock);
}

void* Pool::pop(Free*& list, std::size_t rounded) {
  Free* f = list;
  if (!f) return nullptr;
  // The link lies inside the poisoned piece, so unpoisoning must come before f->next is read.
  POOL_UNPOISON(f, rounded);
  list = f->next;
  return f;
}

void Pool::push(Free*& list, void* memory, std::size_t rounded) {
  Free* f = static_cast<Free*>(memory);
  f->next = list;
  list = f;
  POOL_POISON(f, rounded);
}

// `skip` bytes are left unused before the piece.
void* Pool::take(std::size_t rounded, std::size_t skip) {
  // When the piece does not fit, the block's tail is abandoned and nullptr returned even though a
  // new block is ready: the caller's skip was worked out for the old address.
  if (static_cast<std::size_t>(end_ - next_) < skip + rounded) {
    blocks_.push_back(std::make_unique_for_overwrite<std::byte[]>(kBlock));
    next_ = blocks_.back().get();
    end_ = next_ + kBlock;
    return nullptr;
  }
  void* memory = next_ + skip;
  next_ += skip + rounded;
  return memory;
}

void* Pool::allocate(std::size_t size) {
  const std::size_t sizeClass = classOf(size);
  if (sizeClass >= free_.size()) return ::operator new (size, std::align_val_t{kAlign});
  const std::size_t rounded = sizeClass * kAlign;
  if (void* memory = pop(free_[sizeClass], rounded)) return memory;
  if (void* memory = take(rounded, 0)) return memory;
  return take(rounded, 0);
}

void Pool::free(void* memory, std::size_t size) {
  const std::size_t sizeClass = classOf(size);
  if (sizeClass >= free_.size()) {
    ::operator delete (memory, std::align_val_t{kAlign});
    return;
  }
  push(free_[sizeClass], memory, sizeClass * kAlign);
}

void* Pool::allocateEndingMidLine(std::size_t size) {
  const std::size_t sizeClass = classOf(size);
  if (sizeClass >= free_.size()) return allocate(size);
  const std::size_t rounded = sizeClass * kAlign;
  if (void* memory = pop(freeMidLine_[sizeClass], rounded)) return memory;
  for (;;) {
    const auto end = reinterpret_cast<std::uintptr_t>(next_) + rounded;
    // Moves the end to 32 past a line boundary: an end at 48 gives (96 - 48) % 64 = 48, and 48 +
    // 48 = 96 is 32 into the next line.
    const std::size_t skip = (kLine + kLine / 2 - end % kLine) % kLine;
    if (void* memory = take(rounded, skip)) return memory;
  }
}

void Pool::freeEndingMidLine(void* memory, std::size_t size) {
  const std::size_t sizeClass = classOf(size);
  if (sizeClass >= free_.size()) {
    free(memory, size);
    return;
  }
  push(freeMidLine_[sizeClass], memory, sizeClass * kAlign);
}

}  // namespace engine
