// A body part's list of box slots: its order names the children of a compound, so it must hold
// through the moves between one inline slot and several on the heap.
#include "engine/physics/slot_list.h"

#include <gtest/gtest.h>

#include <vector>

namespace engine::physics {
namespace {

std::vector<std::uint32_t> contents(const SlotList& list) { return {list.begin(), list.end()}; }

TEST(SlotList, KeepsItsOrderAcrossTheInlineSlotAndTheHeap) {
  SlotList list;
  EXPECT_TRUE(list.empty());
  list.push_back(7);
  EXPECT_EQ(contents(list), (std::vector<std::uint32_t>{7}));
  list.push_back(3);
  list.push_back(9);
  EXPECT_EQ(contents(list), (std::vector<std::uint32_t>{7, 3, 9}));
  list.erase(3);
  EXPECT_EQ(contents(list), (std::vector<std::uint32_t>{7, 9}));
  list.erase(42);  // not there
  EXPECT_EQ(contents(list), (std::vector<std::uint32_t>{7, 9}));
  list.erase(7);  // back to one, held inline
  EXPECT_EQ(contents(list), (std::vector<std::uint32_t>{9}));
  EXPECT_EQ(list.front(), 9u);
  list.push_back(4);  // and out again: the old heap contents must not come back
  EXPECT_EQ(contents(list), (std::vector<std::uint32_t>{9, 4}));
  EXPECT_EQ(list[1], 4u);
  list.erase(4);
  list.erase(9);
  EXPECT_TRUE(list.empty());
  list.push_back(6);
  list.push_back(8);
  EXPECT_EQ(contents(list), (std::vector<std::uint32_t>{6, 8}));
  list.clear();
  EXPECT_TRUE(list.empty());
  list.push_back(5);
  list.push_back(1);
  EXPECT_EQ(contents(list), (std::vector<std::uint32_t>{5, 1}));
}

}  // namespace
}  // namespace engine::physics
