/*
 * Covers the pop-ups that appear over the world: score texts and emoji faces. The score tests
 * check the text on its own, then through a label on a child object, and the climb per frame. The
 * emoji tests build a face holder with three sprites, pick a face, and follow the holder's scale
 * frame by frame until it stops growing.
 */
#include "engine/render/scene/render_components.h"
#include "game/world/ekstra_puan.h"
#include "game/world/emoji.h"
#include "tests/game/world/world_fixture.h"

namespace game::test {
namespace {

struct YaziDurumu {
  int deger;
  const char* yazi;
};
void PrintTo(const YaziDurumu& d, std::ostream* os) { *os << d.deger; }
class PuanYazisi : public ::testing::TestWithParam<YaziDurumu> {};

// The plus sign is put before the number whatever its sign, so -5 reads "+-5".
TEST_P(PuanYazisi, IsAPlusAndTheValueAsItIs) { EXPECT_EQ(EkstraPuan::yazi(GetParam().deger), GetParam().yazi); }

INSTANTIATE_TEST_SUITE_P(EkstraPuan, PuanYazisi,
                         ::testing::Values(YaziDurumu{0, "+0"}, YaziDurumu{-5, "+-5"}, YaziDurumu{10, "+10"},
                                           YaziDurumu{25, "+25"}));

TEST_F(WorldFixture, AScoreTextShowsItsValueAndRisesAFixedAmountEachFrame) {
  engine::GameObject& o = world->createObject("EkstraPuan");
  auto& puan = o.addComponent<EkstraPuan>();
  auto& yazi = world->createObject("Yazi", &o).addComponent<engine::render::WorldLabel>();
  world->initialise(o);
  puan.PuanDegeriniGoster(-5, 36);
  EXPECT_EQ(yazi.text, "+-5");
  EXPECT_FLOAT_EQ(yazi.fontSize, 36);
  // 60 frames at 0.4 each make 24.
  frames(60);
  EXPECT_NEAR(o.position().y, 24, 1e-3);  // 0.4 a frame, whatever the frame time
}

class EmojiTesti : public WorldFixture {
 protected:
  template <class T>
  T& emoji() {
    engine::GameObject& o = world->createObject("Emoji");
    auto& e = o.addComponent<T>();
    engine::GameObject& yuz = world->createObject("Yuz", &o);
    e.emoji = &yuz;
    for (int i = 0; i < 3; ++i) e.emojisprites.push_back(&world->createObject("Yuz " + std::to_string(i), &yuz));
    world->initialise(o);
    return e;
  }
  // Counts faces by their own active flag, so the tests need not know which of the three was
  // picked.
  static int gorunenYuz(const EmojiBase& e) {
    int n = 0;
    for (const auto& y : e.emojisprites) n += y->activeSelf() ? 1 : 0;
    return n;
  }
};

// Each step adds 0.2: the first comes with the call, eight more frames give 1.8, and the ninth
// reaches 2, where the scale must stay.
TEST_F(EmojiTesti, ANormalEmojiShowsOneFaceAndIsFullSizeOnItsTenthFrame) {
  auto& e = emoji<NormalEmoji>();
  frames(1);
  e.EmojiBelirle();
  EXPECT_EQ(gorunenYuz(e), 1);
  EXPECT_FLOAT_EQ(e.emoji->localScale().x, 0.2f);  // the first step runs at once
  frames(8);
  EXPECT_LT(e.emoji->localScale().x, 2);
  frames(1);
  EXPECT_FLOAT_EQ(e.emoji->localScale().x, 2);
  frames(5);
  EXPECT_FLOAT_EQ(e.emoji->localScale().x, 2);
}

// Unlike the normal emoji it takes no step at the call: the scale is still 0 after 40 frames and
// full by frame 60.
TEST_F(EmojiTesti, AZombieEmojiWaitsBeforeItGrows) {
  auto& e = emoji<ZombiEmoji>();
  frames(1);
  e.EmojiBelirle(1);
  EXPECT_EQ(gorunenYuz(e), 1);
  frames(40);  // 0.67 s
  EXPECT_FLOAT_EQ(e.emoji->localScale().x, 0);
  frames(20);
  EXPECT_FLOAT_EQ(e.emoji->localScale().x, 2);
}

}  // namespace
}  // namespace game::test
