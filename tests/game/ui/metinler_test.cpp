/*
 * Writes small tables of texts and a scene with one text into the game's content, opens the scene
 * and looks at what the text shows or why the run halted. Opening is what applies the key, so the
 * table has to be written before ac() is called. Further lookups go through metin() on the same
 * world, and the last test reads the shipped table without any world.
 */
#include "game/ui/metinler.h"

#include <gtest/gtest.h>

#include "engine/ui/text.h"
#include "tests/game/control/game_world.h"

// The player's texts come from one table of the content; broken tables and missing keys stop the run.

namespace game::test {
namespace {

class Metinler : public ::testing::Test {
 protected:
  void tablo(std::string_view text) { writeFile(game.content() / "Resources" / "Metinler.json", text); }
  // A scene of one text that takes its string from the table under `anahtar`.
  void ac(const std::string& anahtar) {
    // The text starts as "x", so any other string shows that the key was applied.
    const json yazi = {
        {"name", "Yazi"},
        {"components",
         {{{"type", "UiRect"}}, {{"type", "Text"}, {"text", "x"}}, {{"type", "MetinAnahtari"}, {"anahtar", anahtar}}}}};
    writeFile(game.content() / "scenes" / "Sahne.json", json{{"objects", {yazi}}}.dump());
    game.open("Sahne");
  }
  // Needs ac() first: neither the object nor its text is checked for null.
  std::string yazi() const { return game.world->find("Yazi")->getComponent<engine::ui::Text>()->text(); }

  GameWorld game;
};

TEST_F(Metinler, AKeyFromAnyBlockSetsItsTextAndFormatsItsNumbers) {
  // The table opens with a comment line, which the reader has to accept. The two keys lie in
  // different blocks but are asked for without naming one.
  tablo(R"(// texts
    {"arayuz": {"devamEt": "CONTINUE"}, "magaza": {"izle": "WATCH {0}/{1}"}})");
  ac("izle");
  // Without values the placeholders stay as written; the call with 1 and 2 fills them.
  EXPECT_EQ(yazi(), "WATCH {0}/{1}");
  EXPECT_EQ(metin(*game.world, "devamEt"), "CONTINUE");
  EXPECT_EQ(metin(*game.world, "izle", 1, 2), "WATCH 1/2");
  EXPECT_FALSE(game.halt.halted());
}

// The table is kept once found; when its object goes, the next text reads the table again
// instead of reaching for the freed one.
TEST_F(Metinler, ATableThatIsGoneIsReadAgainByTheNextText) {
  tablo(R"({"arayuz": {"a": "A"}})");
  ac("a");
  engine::GameObject* nesne = game.world->find("MetinTablosu");
  ASSERT_NE(nesne, nullptr);
  game.world->destroyImmediate(*nesne);
  EXPECT_EQ(game.world->find("MetinTablosu"), nullptr);
  // Asking for a text is enough to bring the table's object back, and doing so does not halt the
  // run.
  EXPECT_EQ(metin(*game.world, "a"), "A");
  EXPECT_NE(game.world->find("MetinTablosu"), nullptr);
  EXPECT_FALSE(game.halt.halted());
}

struct Bozuk {
  const char* ad;
  // Null means that no table is written at all, which differs from a broken one.
  const char* tablo;
  const char* anahtar;
  const char* neden;  // part of the reason the run stops
};
void PrintTo(const Bozuk& b, std::ostream* os) { *os << b.ad; }
class BozukMetinler : public Metinler, public ::testing::WithParamInterface<Bozuk> {};

TEST_P(BozukMetinler, StopTheRunNamingWhatIsWrong) {
  const Bozuk& b = GetParam();
  if (b.tablo) tablo(b.tablo);
  ac(b.anahtar);
  // Must hold before the reason is worth reading, hence ASSERT.
  ASSERT_TRUE(game.halt.halted());
  EXPECT_NE(game.halt.reason().find(b.neden), std::string::npos) << game.halt.reason();
}

// The bad JSON case looks only for the file's path, so it does not depend on the parser's wording.
// The missing key case also expects the name of the object that asked, "Yazi".
INSTANTIATE_TEST_SUITE_P(Tablolar, BozukMetinler,
                         ::testing::Values(Bozuk{"missing_key", R"({"arayuz": {"a": "A"}})", "devamEt",
                                                 "Yazi: Resources/Metinler.json has no text \"devamEt\""},
                                           Bozuk{"no_table", nullptr, "devamEt", "Resources/Metinler.json is missing"},
                                           Bozuk{"bad_json", R"({"arayuz": {)", "devamEt", "Resources/Metinler.json"},
                                           Bozuk{"key_in_two_blocks", R"({"arayuz": {"a": "A"}, "bonus": {"a": "B"}})",
                                                 "a", "key \"a\" is already in another block"},
                                           Bozuk{"text_not_a_string", R"({"arayuz": {"a": 3}})", "a",
                                                 "the text of \"a\" is not a string"}),
                         [](const auto& info) { return std::string(info.param.ad); });

TEST_F(Metinler, AFormatTheValuesCannotFillStopsTheRun) {
  tablo(R"({"arayuz": {"sayac": "{0:D1}"}})");
  ac("sayac");
  // A format that does not suit the number gives the text back unfilled and halts the run, with no
  // exception reaching the caller.
  EXPECT_EQ(metin(*game.world, "sayac", 5), "{0:D1}");
  EXPECT_TRUE(game.halt.halted());
}

TEST(ShippedMetinler, EveryBlockReadsAndTheKeysAreUnique) {
  MetinTablosu tablo;
  // Used directly, oku() reports a fault by throwing, with no run to halt.
  EXPECT_NO_THROW(
      tablo.oku(korvalen::test::readFile(fs::path(KORVALEN_SOURCE_DIR) / "content/Resources/Metinler.json")));
  // One known key shows that the table was really filled.
  EXPECT_TRUE(tablo.var("takla"));
}

}  // namespace
}  // namespace game::test
