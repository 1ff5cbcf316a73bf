/*
 * Hands out memory from per-size free lists that run through the unused blocks themselves, and
 * refills an empty list by cutting up a new chunk.
 */
#include "engine/physics/block_pool.h"

#include <new>

namespace engine::physics {

BlockPool::~BlockPool() {
  for (void* chunk : chunks_) std::pmr::new_delete_resource()->deallocate(chunk, kChunkBytes, kGrain);
}

void* BlockPool::do_allocate(std::size_t bytes, std::size_t alignment) {
  if (!pooled(bytes, alignment)) return std::pmr::new_delete_resource()->allocate(bytes, alignment);
  const std::size_t c = sizeClass(bytes);
  if (!free_[c]) refill(c);
  Free* block = free_[c];
  free_[c] = block->next;
  return block;
}

void BlockPool::do_deallocate(void* p, std::size_t bytes, std::size_t alignment) {
  // Size and alignment must be those of the allocation, since they alone choose between the heap
  // and a list.
  if (!pooled(bytes, alignment)) return std::pmr::new_delete_resource()->deallocate(p, bytes, alignment);
  const std::size_t c = sizeClass(bytes);
  free_[c] = new (p) Free{free_[c]};
}

void BlockPool::refill(std::size_t c) {
  // Room comes first, so push_back cannot throw and leak the chunk.
  chunks_.reserve(chunks_.size() + 1);
  auto* chunk = static_cast<std::byte*>(std::pmr::new_delete_resource()->allocate(kChunkBytes, kGrain));
  chunks_.push_back(chunk);
  // With a grain of 16, 20 bytes fall in class 1: blocks of 32 bytes, 2048 to a chunk.
  const std::size_t size = (c + 1) * kGrain;
  const std::size_t count = kChunkBytes / size;
  // Listed so that blocks are handed out from the chunk's start on.
  for (std::size_t i = count; i-- > 0;) {
    free_[c] = new (chunk + i * size) Free{free_[c]};
  }
}

}  // namespace engine::physics
