/*
 * Checks the shared list of level records and the saving and loading around it. The static list
 * holds pointers to records owned elsewhere; BolumuKaydet writes it to a file and empties it,
 * while BolumNesneleriniKaydet writes a capsule that owns its records. BolumNesneleriniYukle reads
 * both kinds of file back for comparison.
 */
#include "game/levels/kaydet_yukle_yonetimi.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "game/levels/level_file.h"
#include "tests/support/temp_folder.h"

namespace game {
namespace {

using korvalen::test::readFile;
using korvalen::test::TempFolder;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

using Yonetim = KaydetYukleYonetimi;

class KaydetYukleYonetimiTest : public ::testing::Test {
 protected:
  // The list outlives a test, while its pointers lead to members of the fixture. Clearing on both
  // sides keeps dangling pointers out of the next test.
  void SetUp() override { Yonetim::BolumNesneleriListesiniTemizle(); }
  void TearDown() override { Yonetim::BolumNesneleriListesiniTemizle(); }

  const std::vector<const NesneVerileri*>& liste() const { return Yonetim::kapsul().bolumNesneleriListesi; }

  TempFolder folder;
  NesneVerileri kutu{.isim = "Kutu", .ebeveyn = "Zeminler", .pozX = 3.5f, .SkalaX = 1, .SkalaY = 1, .SkalaZ = 1};
  NesneVerileri bitis{.isim = "Bitis", .ebeveyn = "Zeminler", .pozX = 40.0f, .SkalaX = 1, .SkalaY = 1, .SkalaZ = 1};
};

TEST_F(KaydetYukleYonetimiTest, SavesTheListAndEmptiesItForTheNextLevel) {
  Yonetim::BolumNesneleriListesineNesneEkle(kutu);
  Yonetim::BolumNesneleriListesineNesneEkle(bitis);
  kutu.pozY = 2.0f;  // the list refers to the record, so the save sees the change

  Yonetim::BolumuKaydet(folder / "Bolum1.xml", Yonetim::kapsul());
  EXPECT_THAT(liste(), IsEmpty());
  Yonetim::BolumuKaydet(folder / "Bolum2.xml", Yonetim::kapsul());

  const auto first = Yonetim::BolumNesneleriniYukle(folder / "Bolum1.xml").bolumNesneleriListesi;
  EXPECT_THAT(first, ElementsAre(kutu, bitis));
  EXPECT_EQ(first[0].pozY, 2.0f);
  // The second save ran on the emptied list, so its file must match the text of a level without
  // records.
  EXPECT_EQ(readFile(folder / "Bolum2.xml"), levelXmlText(std::span<const NesneVerileri>{}));
}

TEST_F(KaydetYukleYonetimiTest, RemovesTheSameRecordNotAnEqualOne) {
  Yonetim::BolumNesneleriListesineNesneEkle(kutu);
  Yonetim::BolumNesneleriListesineNesneEkle(bitis);

  const NesneVerileri kopya = kutu;  // equal, but another object
  Yonetim::BolumNesneleriListesindenCikar(kopya);
  // Matches addresses, since kopya would compare equal to kutu by value.
  EXPECT_THAT(liste(), ElementsAre(&kutu, &bitis));

  Yonetim::BolumNesneleriListesindenCikar(kutu);
  EXPECT_THAT(liste(), ElementsAre(&bitis));
}

TEST_F(KaydetYukleYonetimiTest, RemovesOnlyTheFirstOccurrence) {
  Yonetim::BolumNesneleriListesineNesneEkle(kutu);
  Yonetim::BolumNesneleriListesineNesneEkle(bitis);
  Yonetim::BolumNesneleriListesineNesneEkle(kutu);

  Yonetim::BolumNesneleriListesindenCikar(kutu);
  EXPECT_THAT(liste(), ElementsAre(&bitis, &kutu));
}

TEST_F(KaydetYukleYonetimiTest, SavesAndLoadsALevelHeldByValue) {
  // The capsule is const, so this save cannot empty it. The default record adds the case of absent
  // strings and zero numbers.
  const BolumNesnesiKapsul level{{kutu, bitis, NesneVerileri{}}};
  Yonetim::BolumNesneleriniKaydet(folder / "Bolum3.xml", level);
  EXPECT_EQ(Yonetim::BolumNesneleriniYukle(folder / "Bolum3.xml").bolumNesneleriListesi, level.bolumNesneleriListesi);
}

TEST_F(KaydetYukleYonetimiTest, LoadingSomethingElseIsAnError) {
  EXPECT_THROW(Yonetim::BolumNesneleriniYukle(folder / "Bolum404.xml"), LevelFormatError);
}

}  // namespace
}  // namespace game
