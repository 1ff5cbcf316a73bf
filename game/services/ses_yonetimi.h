#pragma once

#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "game/common/ses.h"

namespace engine {
class AudioSourceComponent;
class Store;
class TypeRegistry;
class World;
namespace harness {
class Trace;
}
}  // namespace engine

namespace game {

// Plays every sound of the game, on one source per kind of sound: sounds of different kinds
// overlap, while a new sound of one kind may cut the last. It keeps the sound setting ("Ses").
// One instance lives for the whole run; later copies remove themselves.
class SesYonetimi : public engine::Component {
 public:
  using Kaynak = engine::Ref<engine::AudioSourceComponent>;

  // The scene object of the first instance, shared by the class.
  static inline engine::Ref<engine::GameObject> gameobject;

  // Clips, set by the scene.
  std::vector<Klip> bicakSecmeSesleri;
  Klip kostumSecimSes, dugmeGirisSes, dugmeCikisSes, zamanSes, bolumBittiSes, blokKirilmaSes, yakalanmaSes, emojiSes,
      paraSes;
  std::vector<Klip> zombiKesilmeSesleri, zombiSesleri, ciglikSesleri, kadinCiglikSesleri, taklaSesleri,
      buzKirilmaSesleri;
  std::vector<Klip> kutuSesleri, buzKesmeSesleri;  // at least two each: a cut never repeats the last
  std::vector<Klip> sandikAcilmaSesleri;           // by the caller's index

  // Sources, set by the scene.
  Kaynak dugmeSesKaynak, zombiSesKaynak, zombiKesilmeSesKaynak, zamanSesKaynak, emojiSesKaynak, kutuKesmeSesKaynak,
      buzKesmeSesKaynak, taklaSesKaynak, blokSesKaynak, bolumBittiSesKaynak, yakalanmaSesKaynak, ciglikSesKaynak,
      buzKirilmaSesKaynak, paraSesKaynak;

  bool sesAcik = true;
  int sesno = 0;  // the clip last drawn by a cut that never repeats its last

  // The run's sound manager: the first instance, or the scene's own before one has registered.
  static SesYonetimi* bul(const engine::World& world);

  void awake() override;

  void MenuGirisSesCal(float seviye);
  void MenuCikisSesCal(float seviye);
  void BicakSecimSesCal(float seviye);
  void KostumSecimSesCal(float seviye);
  void ZamanSesCal(float seviye);
  void ZamanSesDur();
  void EmojiSesCal(float seviye);
  void KesmeSesCal(float seviye);
  void PatlatmaSesCal(float seviye);
  void SandikSesCal(int id, float seviye);
  void BuzKesmeSesCal(float seviye);
  void TaklaSesCal(float seviye);
  void BlokKirilmaSesCal(float seviye);
  void CiglikSesCal(bool kadinMi);
  void YakalanmaSesCal(float seviye);
  void ZombiSesCal(float seviye);
  void ZombiKesilmeSesCal(float seviye);
  void BuzKirilmaSesCal(float seviye);
  void BolumBittiSesCal(float seviye);
  // A sound that a trap, the boss or a widget brings along, on its own source.
  void SesCal(engine::AudioSourceComponent* kaynak, const Klip& ses, float seviye);
  // Fades a source out over `sure` game seconds, a step each frame.
  engine::Routine SesKaynakAzalt(Kaynak kaynak, float sure);
  void SesAcikKapali();

  static void kaydet(engine::TypeRegistry& types);

 private:
  void kur();
  // Starts a clip once on a source, which is stopped first when `durdurarak`, and writes the
  // start to the trace under the operation's name. False when nothing started.
  bool cal(std::string_view islem, engine::AudioSourceComponent* kaynak, const Klip& klip, float seviye,
           bool durdurarak);
  const Klip* rastgele(const std::vector<Klip>& klipler);
  // The draw of the cuts: never the clip stored under `anahtar` last.
  const Klip* sonuncusuHaric(const std::vector<Klip>& klipler, const char* anahtar);

  engine::Store* store_ = nullptr;
  engine::harness::Trace* trace_ = nullptr;
  engine::Random zar_;  // the clips' draws
};

}  // namespace game
