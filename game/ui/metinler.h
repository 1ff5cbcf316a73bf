#pragma once

#include <map>
#include <string>
#include <string_view>
#include <utility>

#include <fmt/format.h>

#include "engine/core/component.h"

namespace engine {
class TypeRegistry;
class World;
}  // namespace engine

namespace game {

// The player-facing texts: one English table of the content (Resources "Metinler"), key -> text,
// in blocks per part of the game ({"arayuz": {"devamEt": "CONTINUE"}, "magaza": {...}}). Keys are
// unique across blocks. The table is read once per run, by the first text asked for, and kept on
// an object that survives scene loads. A missing table, a missing key or a text that does not
// format stops the run like other broken content; the key itself stands in for the text meanwhile.
class MetinTablosu : public engine::Component {
 public:
  // The run's table, read when first asked for.
  static MetinTablosu& bul(engine::World& world);

  // The text under `anahtar`, or the key itself after reporting it missing.
  const std::string& metin(std::string_view anahtar);
  bool var(std::string_view anahtar) const { return metinler_.contains(anahtar); }

  // Reads a table from its JSON text; throws std::runtime_error naming what is wrong.
  void oku(std::string_view json);

  static void kaydet(engine::TypeRegistry& types);
  void onDestroy() override;

  // Stops the run for broken content, naming what is wrong.
  void bozuk(std::string neden) const;

 private:
  std::map<std::string, std::string, std::less<>> metinler_;
};

// The text under `anahtar` in the run's table.
std::string metin(engine::World& world, std::string_view anahtar);

// Reports a text of the table that its values cannot fill in.
void metinBicimlenemedi(engine::World& world, std::string_view anahtar, std::string_view kalip);

// The text under `anahtar` with its fields filled in, as fmt formats them: "WATCH {0}/{1}".
template <class... Degerler>
std::string metin(engine::World& world, std::string_view anahtar, Degerler&&... degerler) {
  const std::string kalip = metin(world, anahtar);
  try {
    return fmt::format(fmt::runtime(kalip), std::forward<Degerler>(degerler)...);
  } catch (const fmt::format_error&) {
    metinBicimlenemedi(world, anahtar, kalip);
    return kalip;
  }
}

// Sets the Text beside it from the table: the content names a key, not a text. It does so when it
// wakes; the interface has those of hidden panels, which wake later, set when the scene starts.
class MetinAnahtari : public engine::Component {
 public:
  std::string anahtar;

  void awake() override { yaz(); }
  void yaz();
  // Every key of the world, hidden ones included.
  static void hepsiniYaz(engine::World& world);

  static void kaydet(engine::TypeRegistry& types);
};

}  // namespace game
