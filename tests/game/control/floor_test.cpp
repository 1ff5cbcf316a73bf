/*
 * Checks which floor blocks break under a landing or a boss stomp, and where the chef comes back
 * after a fall. Each test lays a row of blocks with chosen flags, calls the floor manager directly
 * and then reads tags, flags or the returned position. The breaking block is picked at random, so
 * the rows are laid out to leave one possible result, or the test accepts a range.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/core/world.h"
#include "engine/physics/scene/physics_components.h"
#include "engine/physics/scene/physics_system.h"
#include "engine/render/scene/render_components.h"
#include "game/control/zemin_blok.h"
#include "game/control/zemin_yonetimi.h"
#include "tests/support/game_types.h"

namespace game {
namespace {

using korvalen::test::gameTypes;

struct BlockKind {
  bool bosluk = false, kirilamaz = false, kirilmis = false;
};

// A course of 5-unit blocks, each with one kinematic 2-unit piece whose top is at y 0.
class Floor : public ::testing::Test {
 protected:
  Floor() : physics(world) { zemin = &world.spawn("ZeminYonetimi").addComponent<ZeminYonetimi>(); }

  void lay(const std::vector<BlockKind>& kinds) {
    // A block's id is its index in the manager's list, and its x is 5 times that. The piece is 2
    // tall and centred at y -1, so it reaches from -2 to 0.
    for (size_t i = 0; i < kinds.size(); ++i) {
      engine::GameObject& o = world.spawn("Blok " + std::to_string(i));
      o.setTag("Zemin");
      o.setPosition({5.0f * static_cast<float>(i), 0, 0});
      auto& b = o.addComponent<ZeminBlok>();
      b.bosluk = kinds[i].bosluk;
      b.kirilamaz = kinds[i].kirilamaz;
      b.zatenkirilmis = kinds[i].kirilmis;
      b.id = static_cast<int>(i);
      engine::GameObject& parca = world.spawn("Parca", &o);
      parca.setTag("Zemin");
      parca.setLocalPosition({0, -1, 0});
      parca.addComponent<engine::physics::Rigidbody>().isKinematic = true;
      parca.addComponent<engine::physics::BoxCollider>().size = {5, 2, 6};
      zemin->tumzeminler->push_back(&b);
    }
  }

  // Goes by the tag that breaking gives a block. Gaps and blocks laid as already broken keep the
  // Zemin tag here, so only blocks broken during the test are counted.
  std::vector<int> broken() const {
    std::vector<int> out;
    for (auto& b : *zemin->tumzeminler) {
      if (b->gameObject().compareTag("Boşluk")) out.push_back(b->id);
    }
    return out;
  }

  engine::World world{gameTypes(), 11};
  engine::physics::PhysicsSystem physics;
  ZeminYonetimi* zemin = nullptr;
};

TEST_F(Floor, UniqueRandomNumbersCoverTheRangeOnceAndAreEmptyWhenItIs) {
  lay({});
  // The upper bound is left out: 3 to 9 gives six numbers, 3 to 8. They come in random order,
  // hence the sort.
  std::vector<int> s = zemin->RastgeleBenzersizSayilar(3, 9);
  std::sort(s.begin(), s.end());
  EXPECT_EQ(s, (std::vector<int>{3, 4, 5, 6, 7, 8}));
  EXPECT_TRUE(zemin->RastgeleBenzersizSayilar(4, 4).empty());
  EXPECT_TRUE(zemin->RastgeleBenzersizSayilar(5, 2).empty());
}

TEST_F(Floor, ALandingBreaksOneBlockAmongTheNextFiveAndMakesItAHole) {
  lay(std::vector<BlockKind>(10));
  zemin->BlokYik(2);
  const auto b = broken();
  ASSERT_EQ(b.size(), 1u);
  // Standing on block 2, the five candidates are 3 to 7.
  EXPECT_GE(b[0], 3);
  EXPECT_LE(b[0], 7);
  const ZeminBlok& blok = *(*zemin->tumzeminler)[static_cast<size_t>(b[0])];
  EXPECT_TRUE(blok.zatenkirilmis);
  EXPECT_EQ(blok.gameObject().layer(), 12);
}

TEST_F(Floor, ALandingSkipsGapsUnbreakableAndBrokenBlocksAndBreaksNothingAtTheEnd) {
  lay({{}, {.bosluk = true}, {.kirilamaz = true}, {.kirilmis = true}, {.bosluk = true}, {.kirilamaz = true}, {}});
  // Blocks 1 to 5 are all ruled out. Block 6 could break but lies one past the five, so it must
  // stay whole.
  zemin->BlokYik(0);
  EXPECT_TRUE(broken().empty()) << "only unbreakable, gap or broken blocks among the five ahead";
  zemin->BlokYik(6);
  EXPECT_TRUE(broken().empty()) << "the last block has none ahead";
}

TEST_F(Floor, TheBossStompBreaksFromItsOwnBlockOn) {
  // Only block 0 can break, so breaking it proves that the stomp includes its own block, whereas a
  // landing starts with the next one.
  lay({{}, {.kirilamaz = true}, {.kirilamaz = true}});
  zemin->CanavarBlokYik(0);
  EXPECT_EQ(broken(), (std::vector<int>{0}));
}

TEST_F(Floor, RespawnIsTheFirstIntactBlockAfterTheLastOneStoodOn) {
  lay({{}, {.kirilmis = true}, {.bosluk = true}, {.kirilamaz = true}, {}, {}});
  // Blocks 1 to 3 are passed over, the unbreakable one included, so the answer is block 4 at 4 * 5
  // = 20. The thickness of 2 matches the height of its piece.
  EXPECT_EQ(zemin->DogulacakPoz(0), glm::vec3(20, 0, 0));
  EXPECT_FLOAT_EQ(zemin->dogulacakZeminKalinligi, 2);
  EXPECT_EQ(zemin->DogulacakPoz(4), glm::vec3(25, 0, 0)) << "never the block itself";
}

TEST_F(Floor, RespawnPastTheLastIntactBlockIsTheFinishObjectsFirstChild) {
  lay({{}, {}});
  engine::GameObject& bitis = world.spawn("Bitis");
  world.spawn("Ilk", &bitis).setPosition({40, -3, 0});
  zemin->bitisnesnesi = &bitis;
  // Block 1 is the last, so no block is left to stand on. The finish child's position is returned
  // as it is, with a thickness of 5 instead of a block's 2.
  EXPECT_EQ(zemin->DogulacakPoz(1), glm::vec3(40, -3, 0));
  EXPECT_FLOAT_EQ(zemin->dogulacakZeminKalinligi, 5);
}

}  // namespace
}  // namespace game
