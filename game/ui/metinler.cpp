/*
 * Loads the game's text table from JSON, hands out texts by key and writes them into the Text
 * components that name a key. Lookups go through MetinTablosu::bul, which finds or creates the one
 * table and registers it as a world service. Broken content is logged and passed to the halt
 * service, if there is one, while the caller still gets something to show.
 */
#include "game/ui/metinler.h"

#include <stdexcept>

#include <spdlog/spdlog.h>
#include <nlohmann/json.hpp>

#include "engine/core/game_object.h"
#include "engine/core/reflection.h"
#include "engine/core/world.h"
#include "engine/ui/text.h"
#include "game/common/game_services.h"

namespace game {

namespace {
constexpr std::string_view kTablo = "Metinler";
}

void MetinTablosu::kaydet(engine::TypeRegistry& types) { types.add<MetinTablosu>("MetinTablosu"); }

// Texts are asked for all through a level's start: the table is found once and then kept among
// the world's services, rather than searched for among every object each time.
MetinTablosu& MetinTablosu::bul(engine::World& world) {
  if (auto* tablo = world.service<MetinTablosu>()) return *tablo;
  if (auto* tablo = world.findObjectOfType<MetinTablosu>(true)) {
    world.provide<MetinTablosu>(tablo);
    return *tablo;
  }
  engine::GameObject& nesne = world.spawn("MetinTablosu");
  world.dontDestroyOnLoad(nesne);
  auto& tablo = nesne.addComponent<MetinTablosu>();
  // Registered before it is read: a table that fails to load is still found by the next call, so
  // the file is not read again for each text.
  world.provide<MetinTablosu>(&tablo);
  const auto* kaynaklar = resourcesOf(world);
  const auto metin = kaynaklar ? kaynaklar->text(kTablo) : std::nullopt;
  if (!metin) {
    // With no resource service nothing is reported here; the table stays empty and each key asked
    // for reports itself.
    if (kaynaklar) tablo.bozuk("the text table Resources/Metinler.json is missing");
    return tablo;
  }
  // Parse errors of nlohmann::json derive straight from std::exception, so the handler takes that
  // base. Texts stored before a faulty block stay usable.
  try {
    tablo.oku(*metin);
  } catch (const std::exception& e) {
    tablo.bozuk(fmt::format("Resources/Metinler.json: {}", e.what()));
  }
  return tablo;
}

void MetinTablosu::onDestroy() {
  // Only the registered table withdraws itself. Without this the service would keep pointing at a
  // destroyed component; without the comparison, a second table going away would unregister the
  // live one.
  if (world().service<MetinTablosu>() == this) world().provide<MetinTablosu>(nullptr);
}

void MetinTablosu::oku(std::string_view json) {
  // The last two arguments make the parser throw on bad JSON and skip comments in the file.
  const auto tablo = nlohmann::json::parse(json, nullptr, true, true);
  if (!tablo.is_object()) throw std::runtime_error("the table is not an object of blocks");
  metinler_.clear();
  for (const auto& [blok, icerik] : tablo.items()) {
    if (!icerik.is_object()) throw std::runtime_error(fmt::format("block \"{}\" is not an object of texts", blok));
    for (const auto& [anahtar, metin] : icerik.items()) {
      if (!metin.is_string())
        throw std::runtime_error(fmt::format("block \"{}\": the text of \"{}\" is not a string", blok, anahtar));
      // emplace does not overwrite, so a key "devamEt" in both "arayuz" and "magaza" throws at the
      // second one. A key repeated inside one block is not noticed here, as the parser has already
      // merged it.
      if (!metinler_.emplace(anahtar, metin.get<std::string>()).second)
        throw std::runtime_error(fmt::format("block \"{}\": key \"{}\" is already in another block", blok, anahtar));
    }
  }
}

void MetinTablosu::bozuk(std::string neden) const {
  spdlog::error("{}", neden);
  if (auto* halt = haltOf(world())) halt->halt(std::move(neden));
}

const std::string& MetinTablosu::metin(std::string_view anahtar) {
  if (auto it = metinler_.find(anahtar); it != metinler_.end()) return it->second;
  bozuk(fmt::format("Resources/Metinler.json has no text \"{}\"", anahtar));
  // Kept so that the key shows where the text is missing.
  return metinler_.emplace(anahtar, std::string(anahtar)).first->second;
}

std::string metin(engine::World& world, std::string_view anahtar) { return MetinTablosu::bul(world).metin(anahtar); }

void metinBicimlenemedi(engine::World& world, std::string_view anahtar, std::string_view kalip) {
  const std::string neden =
      fmt::format("Resources/Metinler.json: the text \"{}\" ({}) does not take its values", anahtar, kalip);
  spdlog::error("{}", neden);
  if (auto* halt = haltOf(world)) halt->halt(neden);
}

void MetinAnahtari::kaydet(engine::TypeRegistry& types) {
  types.add<MetinAnahtari>("MetinAnahtari").field("anahtar", &MetinAnahtari::anahtar);
}

void MetinAnahtari::hepsiniYaz(engine::World& world) {
  for (MetinAnahtari* anahtar : world.findObjectsOfType<MetinAnahtari>(true)) anahtar->yaz();
}

void MetinAnahtari::yaz() {
  auto* yazi = gameObject().getComponent<engine::ui::Text>();
  if (!yazi) {
    MetinTablosu::bul(world()).bozuk(
        fmt::format("{}: MetinAnahtari \"{}\" has no Text beside it", gameObject().name(), anahtar));
    return;
  }
  auto& tablo = MetinTablosu::bul(world());
  // Checked before metin is called so that the report can name the object, and so that the missing
  // key is not stored as its own text.
  if (tablo.var(anahtar)) {
    yazi->setText(tablo.metin(anahtar));
    return;
  }
  tablo.bozuk(fmt::format("{}: Resources/Metinler.json has no text \"{}\"", gameObject().name(), anahtar));
  yazi->setText(anahtar);
}

}  // namespace game
