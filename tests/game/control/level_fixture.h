#pragma once

#include <cctype>
#include <string>
#include <vector>

#include "game/common/sef_adi.h"
#include "game/control/bolumler_yonetimi.h"
#include "game/control/oyun_yonetimi.h"
#include "tests/game/control/game_world.h"

namespace game::test {

// A small game scene of its own, with templates made for the test:
//   Parca2      a platform of two blocks 5 apart     Bitis      a finish platform of one block
//   BitisUzun   a finish platform of three blocks    Canavar    a boss monster
// and the game's own interface, bound as the game scene binds it. Level files are written per test;
// every record goes under "Platformlar".
class LevelStart : public ::testing::Test {
 protected:
  LevelStart() {
    const fs::path shipped = fs::path(KORVALEN_SOURCE_DIR) / "content";
    fs::copy(shipped / "prefabs" / "ui", game.content() / "prefabs" / "ui", fs::copy_options::recursive);
    // The shop's and the daily bonus's panels stand empty: their managers are not in this scene.
    for (const char* panel : {"skinlerPaneli", "bicaklarPaneli", "bonusPaneli"}) {
      std::string dosya = panel;
      dosya[0] = static_cast<char>(std::toupper(dosya[0]));
      template_("ui/" + dosya, {{"name", panel}, {"active", false}, {"components", {{{"type", "UiRect"}}}}});
    }
    fs::copy(shipped / "animations", game.content() / "animations", fs::copy_options::recursive);
    fs::create_directories(game.content() / "Resources");
    fs::copy(shipped / "Resources" / "Metinler.json", game.content() / "Resources" / "Metinler.json");
    template_("Blok",
              {{"name", "Blok"},
               {"tag", "Zemin"},
               {"components", {{{"type", "ZeminBlok"}}}},
               {"children", {{{"name", "Parca"}, {"components", {{{"type", "BoxRenderer"}, {"size", {5, 2, 6}}}}}}}}});
    platform("Parca2", 2, false);
    platform("Bitis", 1, true);
    platform("BitisUzun", 3, true);
    template_("Canavar", {{"name", "Canavar"}, {"components", {{{"type", "BossCanavar"}}, {{"type", "DoganNesne"}}}}});
  }

  void template_(const std::string& name, const json& data) {
    writeFile(game.content() / "prefabs" / (name + ".json"), data.dump());
  }

  void platform(const std::string& name, int blocks, bool finish) {
    json children = json::array();
    for (int i = 0; i < blocks; ++i)
      children.push_back({{"template", "Blok"}, {"name", "Blok " + std::to_string(i)}, {"position", {5 * i, 0, 0}}});
    template_(name,
              {{"name", name},
               {"components",
                {{{"type", "Platform"}, {"bitisMi", finish}}, {{"type", "BolumNesnesi"}}, {{"type", "DoganNesne"}}}},
               {"children", children}});
  }

  static NesneVerileri kayit(const std::string& isim, float x, const std::string& ebeveyn = "Platformlar") {
    return {.isim = isim, .ebeveyn = ebeveyn, .pozX = x, .SkalaX = 1, .SkalaY = 1, .SkalaZ = 1};
  }

  void level(int number, const std::vector<NesneVerileri>& records, const std::string& folder = "BolumlerXML") {
    const fs::path file = game.content() / "Resources" / folder / ("Bolum" + std::to_string(number) + ".xml");
    fs::create_directories(file.parent_path());
    writeLevelFile(file, records);
  }
  // A plain course: a platform and a finish.
  void plainLevel(int number, const std::string& folder = "BolumlerXML") {
    level(number, {kayit("Parca2", 0), kayit("Bitis", 10)}, folder);
  }

  // The interface controller as the game scene binds it, but for the cameras this scene lacks.
  static json arayuzYonetimi() {
    std::ifstream in(fs::path(KORVALEN_SOURCE_DIR) / "content" / "scenes" / "Oyun.json");
    const json oyun = json::parse(in, nullptr, true, true);
    for (const json& o : oyun["objects"]) {
      if (o.value("name", "") != "UIYonetimi") continue;
      json yonetim = o;
      for (json& c : yonetim["components"]) {
        c.erase("oyunKamerasi");
        c.erase("satinAlmaKamerasi");
      }
      return yonetim;
    }
    return {{"name", "UIYonetimi"}, {"components", {{{"type", "UIYonetimi"}}}}};
  }

  // The game scene with these progress-store settings and controller settings on top of the defaults.
  void scene(const json& store, const json& controller = json::object()) {
    json oyun = {{"type", "OyunYonetimi"}};
    oyun.update(store);
    json bolumler = {{"type", "BolumlerYonetimi"},
                     {"normalBolumGokyuzleri", json::array({"Gok1", "Gok2"})},
                     {"bossBolumGokyuzleri", json::array({"BossGok"})},
                     {"normalBolumZemiRenkleri", {{{"r1", {1, 0, 0, 1}}, {"r2", {0, 0, 1, 1}}}}},
                     {"bossBolumZemiRenkleri", {{{"r1", {0, 1, 0, 1}}, {"r2", {1, 1, 0, 1}}}}},
                     {"isik", "Isik"},
                     {"bulutHareket", "Bulutlar"},
                     {"eklenecekler", "Eklenecekler"},
                     {"kamera", "Kamera"},
                     {"androidLevelIdler", json::array()}};
    bolumler.update(controller);
    const json objects = {
        {{"name", "OyunYonetimi"}, {"components", {oyun}}},
        {{"name", "ReklamYonetimi"}, {"components", {{{"type", "ReklamYonetimi"}}}}},
        {{"name", "Gok1"}, {"components", {{{"type", "Sky"}}}}},
        {{"name", "Gok2"}, {"components", {{{"type", "Sky"}}}}},
        {{"name", "BossGok"}, {"components", {{{"type", "Sky"}}}}},
        {{"name", "Bulutlar"}, {"components", {{{"type", "BulutHareket"}, {"hiz", 2}}}}},
        {{"name", "Isik"}, {"rotation", {50, 0, 0}}},
        {{"name", std::string(kSefAdi)}, {"position", {3, 0, 0}}, {"components", {{{"type", "Oyuncu"}}}}},
        {{"name", "Kamera"}, {"position", {15, 10, -40}}, {"components", {{{"type", "KameraTakip"}}}}},
        {{"name", "Platformlar"}},
        {{"name", "Eklenecekler"}},
        {{"name", "ZeminYonetimi"}, {"components", {{{"type", "ZeminYonetimi"}}}}},
        {{"template", "ui/Arayuz"}},
        arayuzYonetimi(),

        {{"name", "EkranaDokunma"}, {"components", {{{"type", "EkranaDokunma"}}}}},
        {{"name", "BolumlerYonetimi"}, {"components", {bolumler}}},
    };
    writeFile(game.content() / "scenes" / "Oyun.json", json{{"objects", objects}}.dump());
  }

  // Opens the scene and runs its first frame, in which the level starts.
  BolumlerYonetimi& start(const json& store, const json& controller = json::object()) {
    scene(store, controller);
    game.open("Oyun");
    game.frame();
    return *game.world->findObjectOfType<BolumlerYonetimi>();
  }
  // Level n in test mode.
  BolumlerYonetimi& startLevel(int n, json store = json::object(), const json& controller = json::object()) {
    store["testBolumu"] = true;
    store["bolumNumarasi"] = n;
    return start(store, controller);
  }

  std::vector<engine::GameObject*> placed() const {
    std::vector<engine::GameObject*> out;
    for (engine::GameObject* o : game.world->find("Platformlar")->children()) {
      if (!o->destroyed()) out.push_back(o);
    }
    return out;
  }

  GameWorld game;
};

}  // namespace game::test
