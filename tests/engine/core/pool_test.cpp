#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <utility>
#include <vector>

#include "engine/core/pool.h"

namespace engine {
namespace {

std::uintptr_t address(const void* p) { return reinterpret_cast<std::uintptr_t>(p); }
std::size_t rounded(std::size_t size) { return (size + Pool::kAlign - 1) / Pool::kAlign * Pool::kAlign; }

// Many pieces of mixed sizes, some beyond the pool's small sizes, written over in full: none may
// overlap another, and a freed piece goes only to the next of its own size.
TEST(PoolTest, PiecesNeverOverlapAndAFreedOneServesItsSizeAgain) {
  Pool pool;
  std::vector<std::pair<std::byte*, std::size_t>> pieces;
  for (int i = 0; i < 3000; ++i) {
    const std::size_t size = 8 + (i * 37) % 1100;
    auto* p = static_cast<std::byte*>(pool.allocate(size));
    ASSERT_EQ(address(p) % Pool::kAlign, 0u);
    std::memset(p, i & 0xff, size);
    pieces.emplace_back(p, size);
  }
  std::vector<std::pair<std::byte*, std::size_t>> sorted = pieces;
  std::sort(sorted.begin(), sorted.end());
  for (std::size_t i = 1; i < sorted.size(); ++i) {
    ASSERT_LE(sorted[i - 1].first + sorted[i - 1].second, sorted[i].first) << "pieces overlap";
  }
  auto [freed, size] = pieces[10];
  pool.free(freed, size);
  EXPECT_NE(pool.allocate(size + Pool::kAlign), freed) << "another size takes it";
  EXPECT_EQ(pool.allocate(size), freed);
  for (auto& [p, n] : pieces) {
    if (p != freed) pool.free(p, n);
  }
}

// What a frame touches at an object's end and the head of the component made next must share a
// line, whatever came before and whatever the object's size.
TEST(PoolTest, APieceEndingMidLineSharesItsLastLineWithWhatComesNext) {
  for (std::size_t before : {0, 16, 48, 80}) {
    for (std::size_t size : {16, 200, 320, 336, 1000}) {
      Pool pool;
      if (before) pool.allocate(before);
      void* piece = pool.allocateEndingMidLine(size);
      void* next = pool.allocate(64);
      EXPECT_EQ((address(piece) + rounded(size)) % 64, 32u) << before << " then " << size;
      EXPECT_EQ(address(next), address(piece) + rounded(size)) << before << " then " << size;
      pool.freeEndingMidLine(piece, size);
      EXPECT_EQ(pool.allocateEndingMidLine(size), piece) << "reused where it still ends mid-line";
      EXPECT_NE(pool.allocate(size), piece);
    }
  }
}

}  // namespace
}  // namespace engine
