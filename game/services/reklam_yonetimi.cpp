/*
 * Control runs in two directions between the game and the advertising service. Outward, static
 * functions find the first instance through Ornek() and do nothing when it or the service is
 * missing. Inward, the handlers set by olaylariKaydet() update flags, request the next advert or
 * pass a video's outcome through videoBitti() to a receiver. awake() must claim the shared
 * gameobject before start() configures the service, since the lifecycle methods compare against it
 * to keep a later copy from touching the service.
 */
#include "game/services/reklam_yonetimi.h"

#include <array>
#include <cctype>

#include <spdlog/spdlog.h>

#include "engine/core/reflection.h"
#include "engine/core/world.h"
#include "game/common/game_services.h"
#include "game/common/tek_ornek.h"
#include "game/services/video_alici.h"

namespace game {
namespace {

// The receiver on `nesne` that comes first in the receivers' order.
VideoAlici* ilkAlici(engine::GameObject& nesne) {
  // One pass keeps the lowest sira() seen so far. The comparison is strict, so on a tie the
  // component listed earlier wins: orders 5, 2, 2 give the second component. Destroyed components
  // may still be listed and are skipped. Null means there is no receiver.
  VideoAlici* ilk = nullptr;
  for (const auto& c : nesne.components()) {
    if (c->destroyed()) continue;
    auto* alici = dynamic_cast<VideoAlici*>(c.get());
    if (alici && (!ilk || alici->sira() < ilk->sira())) ilk = alici;
  }
  return ilk;
}

}  // namespace

// tamEkranGoster is registered under the name ShowInterstitial, so a binding to that name reaches
// the static function through a member call.
void ReklamYonetimi::kaydet(engine::TypeRegistry& types) {
  types.add<ReklamYonetimi>("ReklamYonetimi")
      .field("androidUygulamaKimligi", &ReklamYonetimi::androidUygulamaKimligi)
      .field("iosUygulamaKimligi", &ReklamYonetimi::iosUygulamaKimligi)
      .field("androidBannerKimligi", &ReklamYonetimi::androidBannerKimligi)
      .field("iosBannerKimligi", &ReklamYonetimi::iosBannerKimligi)
      .field("androidGecisReklamiKimligi", &ReklamYonetimi::androidGecisReklamiKimligi)
      .field("iosGecisReklamiKimligi", &ReklamYonetimi::iosGecisReklamiKimligi)
      .field("androidOdulluVideoKimligi", &ReklamYonetimi::androidOdulluVideoKimligi)
      .field("iosOdulluVideoKimligi", &ReklamYonetimi::iosOdulluVideoKimligi)
      .method<&ReklamYonetimi::tamEkranGoster>("ShowInterstitial")
      .method<&ReklamYonetimi::LoadOfferWall>("LoadOfferWall")
      .method<&ReklamYonetimi::ShowOfferWall>("ShowOfferWall")
      .method<&ReklamYonetimi::SpendVirtualCurrency>("SpendVirtualCurrency")
      .method<&ReklamYonetimi::StartTestSuite>("StartTestSuite");
}

// The length is 32 digits plus 4 hyphens. The hyphen positions follow from the groups: 8, then
// 8+1+4 = 13, 18 and 23. Digits of either case pass, and an empty string fails on its length.
bool ReklamYonetimi::kimlikGecerli(std::string_view kimlik) {
  constexpr std::array<size_t, 4> tireler{8, 13, 18, 23};
  if (kimlik.size() != 36) return false;
  for (size_t i = 0; i < kimlik.size(); ++i) {
    const bool tire = i == tireler[0] || i == tireler[1] || i == tireler[2] || i == tireler[3];
    // The cast matters because isxdigit is undefined for a negative char, which a non-ASCII byte
    // can be.
    if (tire ? kimlik[i] != '-' : !std::isxdigit(static_cast<unsigned char>(kimlik[i]))) return false;
  }
  return true;
}

platform::Advertising* ReklamYonetimi::servis() const { return advertisingOf(world()); }

// Looked up on each call instead of cached, so callers have to handle null.
ReklamYonetimi* ReklamYonetimi::Ornek() { return gameobject ? gameobject->getComponent<ReklamYonetimi>() : nullptr; }

// False means either that no banner has loaded or that there is no instance.
bool ReklamYonetimi::BannerHazir() {
  const ReklamYonetimi* r = Ornek();
  return r && r->bannerHazir;
}

bool ReklamYonetimi::GizlilikGerekli() {
  const ReklamYonetimi* r = Ornek();
  return r && r->gizlilikgerekli;
}

// The outcome of the claim is not kept; the other lifecycle methods compare gameobject with their
// own object instead.
void ReklamYonetimi::awake() { ilkOrnekOl(*this, gameobject); }

void ReklamYonetimi::start() {
  if (gameobject.get() != &gameObject()) return;
  // These values are positional and the first eight are all strings, so two swapped identifiers
  // would still compile. Keep the order in step with the config's own.
  config = {androidUygulamaKimligi,
            iosUygulamaKimligi,
            androidBannerKimligi,
            iosBannerKimligi,
            androidGecisReklamiKimligi,
            iosGecisReklamiKimligi,
            androidOdulluVideoKimligi,
            iosOdulluVideoKimligi,
            std::nullopt,
            std::nullopt};
  for (const std::string* kimlik :
       {&config.androidAppId, &config.iosAppId, &config.androidBannerId, &config.iosBannerId,
        &config.androidInterstitialId, &config.iosInterstitialId, &config.androidRewardedId, &config.iosRewardedId}) {
    // A malformed identifier is only logged; the start goes on with it.
    if (!kimlikGecerli(*kimlik)) spdlog::debug("ReklamYonetimi: '{}' is not an 8-4-4-4-12 identifier", *kimlik);
  }
  // The consent answer reaches the service only here: one given now counts from the next start.
  // The question is asked only where regulation applies, so a user who answered is subject to it,
  // whatever the answer: a refusal must not tell the network that the rules are off.
  if (const engine::Store* kayit = storeOf(world()); kayit && kayit->hasKey(gizlilik_kaydi)) {
    // A stored 1 becomes "1" and any other number "0". With no recorded answer both fields stay
    // unset, which is different from a refusal.
    config.userConsent = kayit->getInt(gizlilik_izin_durumu) == 1 ? "1" : "0";
    config.subjectToRegulation = "1";
  }
  platform::Advertising* reklam = servis();
  if (!reklam) return;
  // Handlers are set before the first loads, so that no load can report back while nobody listens.
  reklam->start(config);
  olaylariKaydet(*reklam);
  LoadBanner(platform::BannerPosition::Bottom, false);
  LoadInterstitial();
  LoadRewardedVideo();
}

void ReklamYonetimi::olaylariKaydet(platform::Advertising& reklam) {
  // The handlers stay with the service, so they hold a checked reference: once the component is
  // gone the test fails and the report is dropped, where a raw this would dangle.
  const engine::Ref<ReklamYonetimi> self(this);
  // Taking any arguments lets one lambda serve events with different signatures. It captures
  // nothing, because the static load functions look the instance up themselves.
  auto gecisYukle = [](auto&&...) { LoadInterstitial(); };
  auto videoYukle = [](auto&&...) { LoadRewardedVideo(); };

  platform::BannerEvents banner;
  banner.loaded = [self] {
    if (self) self->bannerHazir = true;
  };
  banner.failed = [](std::string_view hata) { spdlog::debug("ReklamYonetimi: the banner failed to load: {}", hata); };
  banner.clicked = [](std::string_view ag) { spdlog::debug("ReklamYonetimi: banner clicked ({})", ag); };
  reklam.setBannerEvents(std::move(banner));

  platform::InterstitialEvents gecis;
  // Loading is only logged. Requesting an advert here, as the handlers below do, would make each
  // finished load start another.
  gecis.loaded = [](std::string_view ag, double fiyat) {
    spdlog::debug("ReklamYonetimi: full-screen advert loaded from {} at {}", ag, fiyat);
  };
  gecis.failed = gecisYukle;
  gecis.shown = gecisYukle;
  gecis.failedToShow = gecisYukle;
  gecis.clicked = gecisYukle;
  gecis.dismissed = gecisYukle;
  gecis.statusChanged = gecisYukle;
  reklam.setInterstitialEvents(std::move(gecis));

  platform::RewardedEvents video;
  // Does nothing for the same reason; readiness is asked of the service through
  // RewardedVideoHazir().
  video.loaded = [] {};
  video.failed = videoYukle;
  video.shown = videoYukle;
  video.failedToShow = videoYukle;
  video.clicked = videoYukle;
  video.statusChanged = videoYukle;
  video.completed = [self] {
    if (self) self->videoBitti(true);
  };
  video.dismissed = [self] {
    if (self) self->videoBitti(false);
  };
  reklam.setRewardedEvents(std::move(video));

  platform::OfferWallEvents teklif;
  // A finished load opens the wall at once. That completes a ShowOfferWall() call that found
  // nothing ready, and it also means that LoadOfferWall() ends in showing the wall.
  teklif.loaded = [] {
    spdlog::debug("ReklamYonetimi: offer wall loaded");
    if (platform::Advertising* r = Ornek() ? Ornek()->servis() : nullptr) r->showOfferWall();
  };
  teklif.failed = [](std::string_view hata) { spdlog::debug("ReklamYonetimi: offer wall failed: {}", hata); };
  teklif.dismissed = [] { spdlog::debug("ReklamYonetimi: offer wall dismissed"); };
  teklif.currencySpent = [](std::string_view ag, std::string_view para, double miktar) {
    spdlog::debug("ReklamYonetimi: {} spent {} {}", ag, miktar, para);
  };
  reklam.setOfferWallEvents(std::move(teklif));

  platform::ConsentEvents onay;
  onay.required = [](std::string_view durum) { spdlog::debug("ReklamYonetimi: consent required ({})", durum); };
  onay.regulationApplies = [self](bool gerekli) {
    if (self) self->gizlilikgerekli = gerekli;
  };
  reklam.setConsentEvents(std::move(onay));
}

// Each report goes through as it comes, unpaired and unfiltered, and the next video is loaded.
void ReklamYonetimi::videoBitti(bool sonunaKadar) {
  // The requesting object may be gone by the time the report comes; then nobody is told, but the
  // next video is still requested. The reference is not cleared here, so further reports go to the
  // same object until another request replaces it.
  if (nesne) {
    if (VideoAlici* alici = ilkAlici(*nesne)) {
      if (sonunaKadar) {
        alici->VideoSonunaKadarIzlendi();
      } else {
        alici->VideoIzlenmedi();
      }
    }
  }
  LoadRewardedVideo();
}

void ReklamYonetimi::onApplicationPause(bool paused) {
  if (gameobject.get() != &gameObject()) return;
  platform::Advertising* reklam = servis();
  // A pause can arrive before start() has brought the service up, and is ignored then.
  if (!reklam || !reklam->started()) return;
  if (paused) {
    // The two branches mirror each other, as in the Android lifecycle: pause before stop on the
    // way out, start before resume on the way back.
    reklam->appPaused();
    reklam->appStopped();
  } else {
    reklam->appStarted();
    reklam->appResumed();
  }
}

void ReklamYonetimi::onApplicationQuit() {
  if (gameobject.get() != &gameObject()) return;
  if (platform::Advertising* reklam = servis()) reklam->appDestroyed();
}

void ReklamYonetimi::onDestroy() {
  // Without this check, a later copy being removed would cut the first instance off from its
  // events.
  if (gameobject.get() != &gameObject()) return;
  // The service outlives the bridge: it must not call into it any more.
  if (platform::Advertising* reklam = servis()) {
    reklam->setBannerEvents({});
    reklam->setInterstitialEvents({});
    reklam->setRewardedEvents({});
    reklam->setOfferWallEvents({});
    reklam->setConsentEvents({});
  }
}

void ReklamYonetimi::LoadBanner(platform::BannerPosition pozisyon, bool yuklenincegorunsun) {
  spdlog::debug("ReklamYonetimi: loading a banner");
  if (platform::Advertising* reklam = servis()) reklam->loadBanner(pozisyon, yuklenincegorunsun);
}

void ReklamYonetimi::ShowRewardedVideo(engine::GameObject& _nesne) {
  ReklamYonetimi* r = Ornek();
  if (!r) return;
  // Stored before the show call, so that a report made during that call already finds its
  // receiver. It is replaced even if no video appears, and a new request takes over the outcome of
  // one still pending.
  r->nesne = &_nesne;
  if (platform::Advertising* reklam = r->servis()) reklam->showRewarded();
}

void ReklamYonetimi::ShowInterstitial() {
  ReklamYonetimi* r = Ornek();
  platform::Advertising* reklam = r ? r->servis() : nullptr;
  // When no advert is ready the call is dropped: nothing is queued to appear later.
  if (reklam && reklam->isInterstitialReady()) reklam->showInterstitial();
}

void ReklamYonetimi::ShowBanner() {
  ReklamYonetimi* r = Ornek();
  if (platform::Advertising* reklam = r ? r->servis() : nullptr) reklam->showBanner();
}

void ReklamYonetimi::HideBanner() {
  ReklamYonetimi* r = Ornek();
  if (platform::Advertising* reklam = r ? r->servis() : nullptr) reklam->hideBanner();
}

void ReklamYonetimi::LoadInterstitial() {
  ReklamYonetimi* r = Ornek();
  if (platform::Advertising* reklam = r ? r->servis() : nullptr) reklam->loadInterstitial();
}

void ReklamYonetimi::LoadRewardedVideo() {
  ReklamYonetimi* r = Ornek();
  if (platform::Advertising* reklam = r ? r->servis() : nullptr) reklam->loadRewarded();
}

// Asks the service directly through the world, so it needs no instance.
bool ReklamYonetimi::RewardedVideoHazir(const engine::World& world) {
  const platform::Advertising* reklam = advertisingOf(world);
  return reklam && reklam->isRewardedReady();
}

void ReklamYonetimi::LoadOfferWall() {
  spdlog::debug("ReklamYonetimi: loading the offer wall");
  if (platform::Advertising* reklam = servis()) reklam->loadOfferWall();
}

void ReklamYonetimi::ShowOfferWall() {
  spdlog::debug("ReklamYonetimi: showing the offer wall");
  platform::Advertising* reklam = servis();
  if (!reklam) return;
  if (reklam->isOfferWallReady()) {
    reklam->showOfferWall();
  } else {
    // The loaded handler shows the wall once this request succeeds; a failure is only logged.
    reklam->loadOfferWall();
  }
}

void ReklamYonetimi::SpendVirtualCurrency() {
  spdlog::debug("ReklamYonetimi: spending virtual currency");
  if (platform::Advertising* reklam = servis()) reklam->spendVirtualCurrency();
}

void ReklamYonetimi::StartTestSuite() {
  spdlog::debug("ReklamYonetimi: starting the test screen");
  if (platform::Advertising* reklam = servis())
    reklam->startTestSuite(androidBannerKimligi, androidGecisReklamiKimligi, androidOdulluVideoKimligi);
}

}  // namespace game
