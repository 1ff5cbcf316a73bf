/*
 * Plays the game's sound effects and keeps the player's on/off choice. Apart from the looping
 * countdown, the play methods end in cal(), which checks the setting, the source and the clip, and
 * records what sounded. Where there are several clips, rastgele() picks any of them and
 * sonuncusuHaric() avoids the last one, both drawing from zar_. kur() must run first, because it
 * supplies the store, the trace, the seed and the stored setting.
 */
#include "game/services/ses_yonetimi.h"

#include <algorithm>

#include "engine/audio/scene/audio_source_component.h"
#include "engine/core/reflection.h"
#include "engine/core/world.h"
#include "game/common/game_services.h"
#include "game/common/tek_ornek.h"

namespace game {

namespace {

// These keys and the two words below are written to the store. Under a renamed sound key the
// earlier choice would not be found, and sound would start switched on.
constexpr const char* kSesAnahtari = "Ses";
constexpr const char* kKutuAnahtari = "KutuSes";
constexpr const char* kBuzAnahtari = "BuzSes";
// Only this exact text counts as on when read back, so changing it would silence players whose
// store holds the old word.
constexpr std::string_view kAcik = "Açık";
constexpr std::string_view kKapali = "Kapalı";
constexpr float kCiglikAzalma = 1.5f;  // seconds over which a scream fades out
constexpr float kKadinCiglik = 0.5f;   // a woman's scream is played at half the level

}  // namespace

void SesYonetimi::kaydet(engine::TypeRegistry& types) {
  types.add<SesYonetimi>("SesYonetimi")
      .field("bicakSecmeSesleri", &SesYonetimi::bicakSecmeSesleri)
      .field("kostumSecimSes", &SesYonetimi::kostumSecimSes)
      .field("dugmeGirisSes", &SesYonetimi::dugmeGirisSes)
      .field("dugmeCikisSes", &SesYonetimi::dugmeCikisSes)
      .field("zamanSes", &SesYonetimi::zamanSes)
      .field("bolumBittiSes", &SesYonetimi::bolumBittiSes)
      .field("blokKirilmaSes", &SesYonetimi::blokKirilmaSes)
      .field("yakalanmaSes", &SesYonetimi::yakalanmaSes)
      .field("emojiSes", &SesYonetimi::emojiSes)
      .field("paraSes", &SesYonetimi::paraSes)
      .field("zombiKesilmeSesleri", &SesYonetimi::zombiKesilmeSesleri)
      .field("zombiSesleri", &SesYonetimi::zombiSesleri)
      .field("ciglikSesleri", &SesYonetimi::ciglikSesleri)
      .field("kadinCiglikSesleri", &SesYonetimi::kadinCiglikSesleri)
      .field("taklaSesleri", &SesYonetimi::taklaSesleri)
      .field("buzKirilmaSesleri", &SesYonetimi::buzKirilmaSesleri)
      .field("kutuSesleri", &SesYonetimi::kutuSesleri)
      .field("buzKesmeSesleri", &SesYonetimi::buzKesmeSesleri)
      .field("sandikAcilmaSesleri", &SesYonetimi::sandikAcilmaSesleri)
      .field("dugmeSesKaynak", &SesYonetimi::dugmeSesKaynak)
      .field("zombiSesKaynak", &SesYonetimi::zombiSesKaynak)
      .field("zombiKesilmeSesKaynak", &SesYonetimi::zombiKesilmeSesKaynak)
      .field("zamanSesKaynak", &SesYonetimi::zamanSesKaynak)
      .field("emojiSesKaynak", &SesYonetimi::emojiSesKaynak)
      .field("kutuKesmeSesKaynak", &SesYonetimi::kutuKesmeSesKaynak)
      .field("buzKesmeSesKaynak", &SesYonetimi::buzKesmeSesKaynak)
      .field("taklaSesKaynak", &SesYonetimi::taklaSesKaynak)
      .field("blokSesKaynak", &SesYonetimi::blokSesKaynak)
      .field("bolumBittiSesKaynak", &SesYonetimi::bolumBittiSesKaynak)
      .field("yakalanmaSesKaynak", &SesYonetimi::yakalanmaSesKaynak)
      .field("ciglikSesKaynak", &SesYonetimi::ciglikSesKaynak)
      .field("buzKirilmaSesKaynak", &SesYonetimi::buzKirilmaSesKaynak)
      .field("paraSesKaynak", &SesYonetimi::paraSesKaynak)
      .method<&SesYonetimi::ZamanSesDur>("ZamanSesDur")
      .method<&SesYonetimi::SesAcikKapali>("SesAcikKapali");
}

SesYonetimi* SesYonetimi::bul(const engine::World& world) { return ilkOrnek<SesYonetimi>(world); }

void SesYonetimi::awake() {
  // Only the instance that lives on sets itself up; a later copy must not reset the stored cut
  // numbers.
  if (ilkOrnekOl(*this, gameobject)) kur();
}

void SesYonetimi::kur() {
  store_ = storeOf(world());
  trace_ = traceOf(world());
  // The clips are drawn from a stream of their own, begun from the run's without taking from it:
  // the same seed plays the same sounds, and sound on or off changes nothing else in a run.
  engine::Random kopya = world().random();
  zar_.reseed(kopya.next());
  if (store_) {
    if (store_->hasKey(kSesAnahtari)) {
      // Any text other than kAcik reads as off. A first launch, with no key yet, stores the choice
      // as on. Without a store sesAcik keeps its initial value.
      sesAcik = store_->getString(kSesAnahtari) == kAcik;
    } else {
      store_->setString(kSesAnahtari, kAcik);
      sesAcik = true;
    }
    // The cuts start afresh with every run: the first of each never plays clip 0. A 0 already
    // stored is left as it is, so that a start that changes nothing writes nothing.
    for (const char* anahtar : {kKutuAnahtari, kBuzAnahtari}) {
      // The default of -1 tells a missing key from a stored 0: missing reads as -1 and gets a 0, a
      // stored 3 is reset to 0, and a stored 0 is skipped.
      if (store_->getInt(anahtar, -1) != 0) store_->setInt(anahtar, 0);
    }
  }
  // The countdown loops from here on, until the first time it is stopped.
  if (zamanSesKaynak) zamanSesKaynak->setLoop(true);
}

bool SesYonetimi::cal(std::string_view islem, engine::AudioSourceComponent* kaynak, const Klip& klip, float seviye,
                      bool durdurarak) {
  // The result is true only if the source is playing afterwards; CiglikSesCal relies on that
  // before it starts a fade. A null source or an empty clip is an ordinary case and stays silent.
  if (!sesAcik || !kaynak || !klip) return false;
  // With durdurarak the source's current sound is cut off first; without it the new clip may sound
  // over the old one.
  if (durdurarak) kaynak->Stop();
  kaynak->setVolume(seviye);
  kaynak->playOneShot(klip.klip);
  // A device with every channel taken drops the clip.
  if (!kaynak->isPlaying()) return false;
  // The trace holds the level limited to 0..1, while the source got it as passed: 1.5 is recorded
  // as 1.0.
  if (trace_) trace_->sound(islem, klip.klip->name(), std::clamp(seviye, 0.0f, 1.0f));
  return true;
}

const Klip* SesYonetimi::rastgele(const std::vector<Klip>& klipler) {
  // The result points into the caller's list, so it is valid only while that list is unchanged. An
  // empty list gives null.
  if (klipler.empty()) return nullptr;
  return &klipler[static_cast<size_t>(zar_.R(0, static_cast<int>(klipler.size())))];
}

const Klip* SesYonetimi::sonuncusuHaric(const std::vector<Klip>& klipler, const char* anahtar) {
  // The last number is kept per key, so boxes and ice each remember their own. sesno, shared by
  // both, stands in when the key or the store is missing. With 0 stored and three clips, the pick
  // is 1 or 2.
  const int son = store_ ? store_->getInt(anahtar, sesno) : sesno;
  const int secilen = farkliSec(zar_, static_cast<int>(klipler.size()), son);
  if (secilen < 0) return nullptr;
  sesno = secilen;
  // Saved before the clip is played, so a pick that the device then drops still counts as the last
  // one.
  if (store_) store_->setInt(anahtar, sesno);
  return &klipler[static_cast<size_t>(secilen)];
}

void SesYonetimi::MenuGirisSesCal(float seviye) {
  cal("MenuGirisSesCal", dugmeSesKaynak.get(), dugmeGirisSes, seviye, true);
}

void SesYonetimi::MenuCikisSesCal(float seviye) {
  cal("MenuCikisSesCal", dugmeSesKaynak.get(), dugmeCikisSes, seviye, true);
}

void SesYonetimi::BicakSecimSesCal(float seviye) {
  // cal() would refuse as well, but leaving here also avoids a draw from zar_ for a sound nobody
  // hears. The other methods that pick from a list do the same.
  if (!sesAcik) return;
  if (const Klip* k = rastgele(bicakSecmeSesleri)) cal("BicakSecimSesCal", dugmeSesKaynak.get(), *k, seviye, true);
}

void SesYonetimi::KostumSecimSesCal(float seviye) {
  cal("KostumSecimSesCal", dugmeSesKaynak.get(), kostumSecimSes, seviye, true);
}

void SesYonetimi::ZamanSesCal(float seviye) {
  engine::AudioSourceComponent* kaynak = zamanSesKaynak.get();
  // This path bypasses cal(), so it has to repeat the checks on setting, source and clip.
  if (!sesAcik || !kaynak || !zamanSes) return;
  kaynak->Stop();
  kaynak->setVolume(seviye);
  // The source's own clip, played rather than shot once, so that it loops while looping is on.
  kaynak->play(zamanSes.klip);
  if (kaynak->isPlaying() && trace_)
    trace_->sound("ZamanSesCal", zamanSes.klip->name(), std::clamp(seviye, 0.0f, 1.0f));
}

void SesYonetimi::ZamanSesDur() {
  if (!sesAcik || !zamanSesKaynak) return;
  // ZamanSesCal does not turn looping on again, so a countdown started after this plays through
  // once.
  zamanSesKaynak->setLoop(false);
  zamanSesKaynak->Stop();
}

void SesYonetimi::EmojiSesCal(float seviye) { cal("EmojiSesCal", emojiSesKaynak.get(), emojiSes, seviye, true); }

void SesYonetimi::KesmeSesCal(float seviye) {
  // Leaving before the pick also keeps the stored last number unchanged while sound is off.
  if (!sesAcik) return;
  if (const Klip* k = sonuncusuHaric(kutuSesleri, kKutuAnahtari))
    cal("KesmeSesCal", kutuKesmeSesKaynak.get(), *k, seviye, true);
}

// Not stopping the source lets quick repeats overlap.
void SesYonetimi::PatlatmaSesCal(float seviye) { cal("PatlatmaSesCal", paraSesKaynak.get(), paraSes, seviye, false); }

void SesYonetimi::SandikSesCal(int id, float seviye) {
  // An id outside the list is ignored. The negative test comes first because the cast would turn
  // -1 into a huge index. The source is shared with PatlatmaSesCal, whose sound this one cuts off.
  if (id < 0 || static_cast<size_t>(id) >= sandikAcilmaSesleri.size()) return;
  cal("SandikSesCal", paraSesKaynak.get(), sandikAcilmaSesleri[static_cast<size_t>(id)], seviye, true);
}

void SesYonetimi::BuzKesmeSesCal(float seviye) {
  if (!sesAcik) return;
  // Ice cuts may overlap, whereas KesmeSesCal cuts off the previous box sound.
  if (const Klip* k = sonuncusuHaric(buzKesmeSesleri, kBuzAnahtari))
    cal("BuzKesmeSesCal", buzKesmeSesKaynak.get(), *k, seviye, false);
}

void SesYonetimi::TaklaSesCal(float seviye) {
  if (!sesAcik) return;
  if (const Klip* k = rastgele(taklaSesleri)) cal("TaklaSesCal", taklaSesKaynak.get(), *k, seviye, true);
}

void SesYonetimi::BlokKirilmaSesCal(float seviye) {
  cal("BlokKirilmaSesCal", blokSesKaynak.get(), blokKirilmaSes, seviye, true);
}

void SesYonetimi::CiglikSesCal(bool kadinMi) {
  // One scream at a time: a second one while the first sounds is dropped, not doubled or cut.
  if (!sesAcik || !ciglikSesKaynak || ciglikSesKaynak->isPlaying()) return;
  const Klip* k = rastgele(kadinMi ? kadinCiglikSesleri : ciglikSesleri);
  if (!k) return;
  // The fade starts only for a scream that really sounds. It leaves the source at volume 0, which
  // does no harm to the next scream because cal() sets the level anew.
  if (cal("CiglikSesCal", ciglikSesKaynak.get(), *k, kadinMi ? kKadinCiglik : 1.0f, false))
    startRoutine(SesKaynakAzalt(ciglikSesKaynak, kCiglikAzalma));
}

void SesYonetimi::YakalanmaSesCal(float seviye) {
  cal("YakalanmaSesCal", yakalanmaSesKaynak.get(), yakalanmaSes, seviye, true);
}

void SesYonetimi::ZombiSesCal(float seviye) {
  if (!sesAcik) return;
  if (const Klip* k = rastgele(zombiSesleri)) cal("ZombiSesCal", zombiSesKaynak.get(), *k, seviye, false);
}

void SesYonetimi::ZombiKesilmeSesCal(float seviye) {
  if (!sesAcik) return;
  if (const Klip* k = rastgele(zombiKesilmeSesleri))
    cal("ZombiKesilmeSesCal", zombiKesilmeSesKaynak.get(), *k, seviye, true);
}

void SesYonetimi::BuzKirilmaSesCal(float seviye) {
  if (!sesAcik) return;
  if (const Klip* k = rastgele(buzKirilmaSesleri)) cal("BuzKirilmaSesCal", buzKirilmaSesKaynak.get(), *k, seviye, true);
}

void SesYonetimi::BolumBittiSesCal(float seviye) {
  cal("BolumBittiSesCal", bolumBittiSesKaynak.get(), bolumBittiSes, seviye, true);
}

// For a source the caller owns: it still obeys the player's setting and cuts off whatever that
// source was playing.
void SesYonetimi::SesCal(engine::AudioSourceComponent* kaynak, const Klip& ses, float seviye) {
  cal("SesCal", kaynak, ses, seviye, true);
}

// The reference is taken by value so that the coroutine keeps its own copy across frames. A
// duration of zero or less ends it at once, which also keeps the division below valid.
engine::Routine SesYonetimi::SesKaynakAzalt(Kaynak kaynak, float sure) {
  if (!kaynak || sure <= 0) co_return;
  const float baslangic = kaynak->volume;
  float gecen = 0;
  while (gecen < sure) {
    gecen += time().deltaTime;
    // Checked again on every pass, since the source may have been destroyed while the routine
    // waited for the next frame.
    if (!kaynak) co_return;
    // The level falls in a straight line: from 0.5 over 1.5 s it is 0.25 after 0.75 s. The limit
    // of 1 makes the last step land on exactly 0 when a frame overshoots the end, instead of going
    // negative.
    kaynak->setVolume(baslangic * (1 - std::min(gecen / sure, 1.0f)));
    co_await engine::NextFrame{};
  }
}

void SesYonetimi::SesAcikKapali() {
  if (sesAcik) {
    if (store_) store_->setString(kSesAnahtari, kKapali);
    sesAcik = false;
    MenuCikisSesCal(1);  // silent: sound is off by now
  } else {
    if (store_) store_->setString(kSesAnahtari, kAcik);
    // Set before the sound is requested, or cal() would refuse the very click that confirms sound
    // is back on.
    sesAcik = true;
    MenuGirisSesCal(1);
  }
}

}  // namespace game
