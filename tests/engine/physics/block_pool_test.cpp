// The pool of bodies and box shapes: blocks handed out at once never overlap, whatever their
// sizes, and a freed block is handed out again before fresh memory is cut.
#include "engine/physics/block_pool.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

namespace engine::physics {
namespace {

struct Block {
  void* p;
  std::size_t bytes;
  std::size_t alignment;
};

TEST(BlockPool, BlocksOfMixedSizesNeitherOverlapNorMisalign) {
  BlockPool pool;
  std::vector<Block> blocks;
  // Enough of each to spill over several chunks; the last two sizes bypass the free lists.
  for (int round = 0; round < 300; ++round)
    for (std::size_t bytes : {std::size_t{1}, std::size_t{16}, std::size_t{17}, std::size_t{96}, std::size_t{1200},
                              BlockPool::kLargest, BlockPool::kLargest + 1})
      blocks.push_back({pool.allocate(bytes, 8), bytes, 8});
  blocks.push_back({pool.allocate(64, 64), 64, 64});

  for (std::size_t i = 0; i < blocks.size(); ++i) std::memset(blocks[i].p, static_cast<int>(i % 251), blocks[i].bytes);
  std::vector<Block> sorted = blocks;
  std::sort(sorted.begin(), sorted.end(), [](const Block& a, const Block& b) { return a.p < b.p; });
  for (std::size_t i = 0; i < sorted.size(); ++i) {
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(sorted[i].p) % sorted[i].alignment, 0u);
    if (i + 1 < sorted.size()) {
      EXPECT_LE(static_cast<const std::byte*>(sorted[i].p) + sorted[i].bytes, sorted[i + 1].p) << "blocks overlap";
    }
  }
  for (std::size_t i = 0; i < blocks.size(); ++i) {
    const auto* bytes = static_cast<const unsigned char*>(blocks[i].p);
    ASSERT_TRUE(std::all_of(bytes, bytes + blocks[i].bytes, [&](unsigned char b) { return b == i % 251; }))
        << "block " << i << " was written over";
  }
  for (const Block& b : blocks) pool.deallocate(b.p, b.bytes, b.alignment);
}

TEST(BlockPool, AFreedBlockIsHandedOutAgainForTheSameSize) {
  BlockPool pool;
  std::vector<void*> first;
  for (int i = 0; i < 100; ++i) first.push_back(pool.allocate(1200, 16));
  for (void* p : first) pool.deallocate(p, 1200, 16);
  std::vector<void*> again;
  for (int i = 0; i < 100; ++i) again.push_back(pool.allocate(1200, 16));
  std::sort(first.begin(), first.end());
  std::sort(again.begin(), again.end());
  EXPECT_EQ(first, again);
  for (void* p : again) pool.deallocate(p, 1200, 16);
}

}  // namespace
}  // namespace engine::physics
