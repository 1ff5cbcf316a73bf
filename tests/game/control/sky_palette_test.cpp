#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <set>

#include "engine/render/scene/render_components.h"
#include "game/control/zemin_blok.h"
#include "game/control/zemin_paleti.h"
#include "tests/game/control/level_fixture.h"

namespace game::test {
namespace {

glm::vec4 blokRengi(const ZeminBlok& blok) {
  return blok.gameObject().children().front()->getComponent<engine::render::BoxRenderer>()->color;
}

// A sky with floor colours of its own paints the course under it with them; a sky without keeps
// the level type's pairs. Every replay draws the sky again, and the floor follows it.
TEST_F(LevelStart, TheFloorTakesTheColoursOfTheSkyDrawnForTheAttempt) {
  plainLevel(1);
  BolumlerYonetimi& b = start(json::object());
  ASSERT_EQ(b.normalBolumGokyuzleri.size(), 2u);
  engine::GameObject& gok2 = *b.normalBolumGokyuzleri[1];
  auto& palet = gok2.addComponent<ZeminPaleti>();
  palet.renkler = {{{1, 1, 1, 1}, {0, 0, 0, 1}}};
  std::set<std::string> gorulen;
  for (int deneme = 0; deneme < 12; ++deneme) {
    b.Sifirla();
    game.frame();  // the old course goes
    b.NesneleriOlustur();
    const std::string gok = gok2.activeSelf() ? "Gok2" : "Gok1";
    gorulen.insert(gok);
    const glm::vec4 beklenen = gok == "Gok2" ? glm::vec4(1, 1, 1, 1) : glm::vec4(1, 0, 0, 1);
    ASSERT_FALSE(b.siralitumzeminler->empty());
    EXPECT_EQ(blokRengi(*b.siralitumzeminler->front()), beklenen) << "attempt " << deneme << " under " << gok;
  }
  EXPECT_EQ(gorulen.size(), 2u) << "both skies came up";
}

// Relative luminance of a colour, as contrast checks take it.
float parlaklik(glm::vec3 c) {
  auto kanal = [](float v) { return v <= 0.03928f ? v / 12.92f : std::pow((v + 0.055f) / 1.055f, 2.4f); };
  return 0.2126f * kanal(c.r) + 0.7152f * kanal(c.g) + 0.0722f * kanal(c.b);
}
float fark(glm::vec3 a, glm::vec3 b) { return glm::length(a - b); }

// Every shipped sky brings floor colours that stand apart from it: a floor never melts into the
// sky behind or below it.
TEST(ShippedSkies, EachSkyPairsItsFloorWithColoursThatStandOutAgainstIt) {
  std::ifstream in(fs::path(KORVALEN_SOURCE_DIR) / "content" / "scenes" / "Oyun.json");
  const json oyun = json::parse(in, nullptr, true, true);
  int gokler = 0;
  for (const json& o : oyun["objects"]) {
    if (o.value("name", "") != "Gokyuzleri") continue;
    for (const json& gok : o["children"]) {
      SCOPED_TRACE(gok.value("name", ""));
      const json* sky = nullptr;
      const json* palet = nullptr;
      for (const json& c : gok["components"]) {
        if (c["type"] == "Sky") sky = &c;
        if (c["type"] == "ZeminPaleti") palet = &c;
      }
      ASSERT_TRUE(sky && palet) << "a sky with its floor colours";
      ASSERT_FALSE((*palet)["renkler"].empty());
      ++gokler;
      auto renk = [](const json& v) { return glm::vec3(v[0].get<float>(), v[1].get<float>(), v[2].get<float>()); };
      for (const char* alan : {"horizon", "bottom"}) {
        const glm::vec3 arka = renk((*sky)[alan]);
        for (const json& cift : (*palet)["renkler"]) {
          for (const char* r : {"r1", "r2"}) {
            const glm::vec3 zemin = renk(cift[r]);
            const float l1 = parlaklik(zemin), l2 = parlaklik(arka);
            const float oran = (std::max(l1, l2) + 0.05f) / (std::min(l1, l2) + 0.05f);
            EXPECT_TRUE(fark(zemin, arka) > 0.35f || oran > 1.6f)
                << r << " against the sky's " << alan << ": distance " << fark(zemin, arka) << ", contrast " << oran;
          }
        }
      }
    }
  }
  EXPECT_GE(gokler, 3);
}

}  // namespace
}  // namespace game::test
