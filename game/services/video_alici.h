#pragma once

namespace game {

// A component that hears how a rewarded video it asked for ended. The advertising bridge tells the
// one receiver on the handed object that comes first in the order below.
class VideoAlici {
 public:
  // The receiving kinds, in the order the bridge prefers them on one object.
  enum class Sira { VideoIzlePuanKazanDugme, PuanSkala, Modeller_Satin_Alma_Yonetimi, UIYonetimi, SkipLevel };

  explicit VideoAlici(Sira sira) : sira_(sira) {}
  virtual ~VideoAlici() = default;

  virtual void VideoSonunaKadarIzlendi() = 0;
  virtual void VideoIzlenmedi() = 0;

  Sira sira() const { return sira_; }

 private:
  Sira sira_;
};

}  // namespace game
