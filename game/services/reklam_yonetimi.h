#pragma once

#include <string>
#include <string_view>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "platform/advertising.h"

namespace engine {
class TypeRegistry;
class World;
}  // namespace engine

namespace game {

// The game's only contact with the advertising service. It starts the service with the game's
// identifiers and the user's recorded privacy answer, keeps a banner, a full-screen advert and a
// rewarded video loaded, and hands the outcome of a rewarded video to the object that asked for
// it. One instance lives for the whole run; later copies remove themselves. What other classes
// use is reached through the class, without a reference to the instance.
class ReklamYonetimi : public engine::Component {
 public:
  // Names of the stored keys of the consent answer, which the interface writes.
  static constexpr std::string_view gizlilik_kaydi = "gizlilik_kayıtlı";
  static constexpr std::string_view gizlilik_izin_durumu = "gizlilik_izin_durumu";

  // The service's identifiers, in the hyphenated 8-4-4-4-12 hexadecimal form; set in content.
  std::string androidUygulamaKimligi;
  std::string iosUygulamaKimligi;
  std::string androidBannerKimligi;
  std::string iosBannerKimligi;
  std::string androidGecisReklamiKimligi;
  std::string iosGecisReklamiKimligi;
  std::string androidOdulluVideoKimligi;
  std::string iosOdulluVideoKimligi;

  platform::AdvertisingConfig config;  // handed to the service at start

  // The first instance's state; a later copy never touches it.
  bool bannerHazir = false;               // a banner has loaded; never reset
  bool gizlilikgerekli = false;           // the service says privacy regulation applies
  engine::Ref<engine::GameObject> nesne;  // the object of the latest rewarded-video request

  // The scene object of the first instance.
  static inline engine::Ref<engine::GameObject> gameobject;

  void awake() override;
  void start() override;
  void onApplicationPause(bool paused) override;
  void onApplicationQuit() override;
  void onDestroy() override;

  // The first instance, or null before one exists.
  static ReklamYonetimi* Ornek();
  static bool BannerHazir();
  static bool GizlilikGerekli();

  // Keeps `_nesne` and shows a rewarded video if one is ready. When the service reports the end,
  // the first receiver on `_nesne` in the receivers' order (VideoAlici) hears it.
  static void ShowRewardedVideo(engine::GameObject& _nesne);
  static void ShowInterstitial();
  static void ShowBanner();
  static void HideBanner();
  static void LoadInterstitial();
  static void LoadRewardedVideo();
  // The rewarded-video readiness query.
  static bool RewardedVideoHazir(const engine::World& world);

  void LoadBanner(platform::BannerPosition pozisyon, bool yuklenincegorunsun);
  // ShowInterstitial for a button to bind.
  void tamEkranGoster() { ShowInterstitial(); }
  // Not called by the game; there to be bound to buttons.
  void LoadOfferWall();
  void ShowOfferWall();
  void SpendVirtualCurrency();
  void StartTestSuite();

  // Whether `kimlik` has the hyphenated 8-4-4-4-12 hexadecimal form.
  static bool kimlikGecerli(std::string_view kimlik);

  static void kaydet(engine::TypeRegistry& types);

 private:
  platform::Advertising* servis() const;
  void olaylariKaydet(platform::Advertising& reklam);
  void videoBitti(bool sonunaKadar);
};

}  // namespace game
