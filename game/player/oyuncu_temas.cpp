// What the chef and his knife run into, by its tag: ground, cubes, coins, pits, the finish.
#include <glm/gtc/quaternion.hpp>

#include "engine/anim/animator.h"
#include "engine/core/world.h"
#include "engine/physics/scene/physics_components.h"
#include "game/control/bolumler_yonetimi.h"
#include "game/control/zemin_blok.h"
#include "game/player/bicak.h"
#include "game/player/oyuncu.h"
#include "game/world/bitis_puan.h"
#include "game/world/boss_canavar.h"
#include "game/world/cukur.h"
#include "game/world/hatun.h"
#include "game/world/kup.h"
#include "game/world/para.h"
#include "game/world/zombi.h"

namespace game {

using engine::physics::BoxCollider;

namespace {

bool zeminMi(const engine::GameObject& o) { return o.compareTag("Zemin") || o.compareTag("SertCisim"); }

int puanOf(const engine::GameObject& o) {
  const auto* puan = o.getComponentInParent<BitisPuan>();
  return puan ? puan->puan : 0;
}

}  // namespace

void Oyuncu::zeminTemasi(engine::GameObject& nesne) {
  if (durum == OyuncuDurumlari::TaklaAtiyor) {
    DurumDegistir(OyuncuDurumlari::Dusuyor);
    if (bolumlerYonetimi) {
      bolumlerYonetimi->KameraSallan();
      if (auto* blok = nesne.getComponentInParent<ZeminBlok>()) {
        const glm::vec3 bicakPoz = aktifBicak ? aktifBicak->position() : gameObject().position();
        const glm::vec3 nokta{bicakPoz.x, carpismaYuksekligi(nesne) + blok->gameObject().position().y + 0.8f,
                              bicakPoz.z};
        bolumlerYonetimi->SaplanmaDogur(nokta, glm::quat(1, 0, 0, 0));
        if (bolumlerYonetimi->bolumturu != BolumTurleri::Boss) bolumlerYonetimi->BlokYik(blok->id);
      }
    }
  } else if (zeminde) {
    return;  // standing, he keeps a knife he has just spawned
  }
  MenteseAyir();
  BicagiAyir();
}

bool Oyuncu::geriBildirimZamani() const { return world().time().time - titresimzamani > 0.1f; }

void Oyuncu::kesmeTemasi(engine::GameObject& nesne) {
  if (!bolumlerYonetimi) return;
  BolumlerYonetimi& b = *bolumlerYonetimi;
  const bool normal = b.bolumturu == BolumTurleri::Normal;
  if (nesne.compareTag("Para")) {
    b.ParaSesCal();
    if (normal || b.bolumturu == BolumTurleri::Bonus) {
      if (geriBildirimZamani()) {
        b.PatlatmaIslemiYapiliyor();
        titresimzamani = world().time().time;
      }
      if (auto* para = nesne.getComponent<Para>()) {
        b.AltinEkle(para->puanDegeri);
        para->YokEt();
      }
    }
    return;
  }
  const bool kutu = nesne.compareTag("Kutu"), buz = nesne.compareTag("Buz"), hatun = nesne.compareTag("Hatun");
  if (!kutu && !buz && !hatun) return;
  Kup* kup = nesne.getComponent<Kup>();
  if (!kup || kup->temasYapildi) return;
  // One cut sound and buzz however many cubes go at once.
  if (normal && geriBildirimZamani()) {
    if (buz) {
      b.BuzKesmeIslemiYapiliyor();
    } else {
      b.KesmeIslemiYapiliyor();
    }
    titresimzamani = world().time().time;
  }
  kup->YokEt();
  // The cut cube has left its group for the group's own parent.
  const glm::vec3 grupYeri = nesne.parent() ? nesne.parent()->position() : nesne.position();
  if (buz) {
    if (kup->CocukKontrol() && normal) b.EmojiDogur(grupYeri);
  } else {
    if (hatun && kup->CocukYuzdeKontrol() && normal && kup->ebeveyn) {
      if (auto* h = kup->ebeveyn->getComponent<Hatun>()) h->Bagir();
    }
    if (kup->CocukKontrol() && normal) {
      b.EmojiDogur(grupYeri);
      b.EkstraPuanVer(grupYeri, glm::quat(1, 0, 0, 0), 10, 24);
    }
  }
  Yavasla();
}

void Oyuncu::cukuraDus(engine::GameObject& nesne) {
  auto* c = nesne.getComponentInParent<Cukur>();
  if (!c) return;
  cukur = &c->gameObject();
  topNesne = c->nesne ? &c->nesne->gameObject() : nullptr;
  MenteseAyir();
  BicagiAyir();
  // He rides the ball's animation, carried rather than falling, until the throw lets him fly.
  if (topNesne) {
    gameObject().setParent(topNesne.get(), true);
    if (rb) rb->setKinematic(true);
  }
  c->HareketEt();
  if (auto* kutu = nesne.getComponent<BoxCollider>()) world().destroy(*kutu);
}

// A hard finish object stops him dead; he falls from there.
void Oyuncu::durdur() {
  if (!rb) return;
  rb->setVelocity(glm::vec3(0));
  rb->setAngularVelocity(glm::vec3(0));
}

void Oyuncu::onCollisionEnter(const engine::Collision& c) {
  if (oyunBitti() || !c.other) return;
  engine::GameObject& nesne = *c.other;
  if (zeminMi(nesne)) {
    zeminTemasi(nesne);
  } else if (nesne.compareTag("Bıçak Saplanan Bitiş") || nesne.compareTag("Bitiş Çizgisi")) {
    aktifzemin = &nesne;
    MenteseAyir();
    BicagiAyir();
    bitir(&nesne, puanOf(nesne));
  } else if (nesne.compareTag("Bitiş Sert Cisim")) {
    MenteseAyir();
    BicagiAyir();
    durdur();
  }
}

void Oyuncu::onTriggerEnter(const engine::Collision& c) {
  if (oyunBitti() || !c.other) return;
  if (c.other->compareTag("Çukur")) {
    cukuraDus(*c.other);
    return;
  }
  kesmeTemasi(*c.other);
}

void Oyuncu::BicakCarpisma(const engine::Collision& c) {
  if (oyunBitti() || !c.other) return;
  engine::GameObject& nesne = *c.other;
  if (zeminMi(nesne)) {
    zeminTemasi(nesne);
  } else if (nesne.compareTag("Bıçak Saplanan Bitiş")) {
    if (durum == OyuncuDurumlari::TaklaAtiyor) {
      aktifzemin = &nesne;
      BicakSaplananBitis(puanOf(nesne));
    } else {
      BicakParcalansin();
    }
  } else if (nesne.compareTag("Bitiş Sert Cisim")) {
    BicakParcalansin();
    durdur();
  }
}

void Oyuncu::BicakTriger(engine::GameObject& other) {
  if (oyunBitti()) return;
  kesmeTemasi(other);
}

bool Oyuncu::keskinBicakTaklada() {
  if (durum != OyuncuDurumlari::TaklaAtiyor || !aktifBicak) return false;
  auto* bicak = aktifBicak->getComponent<Bicak>();
  if (!bicak || !bicak->keskin) return false;
  // One flip kills one.
  bicak->keskin = false;
  return true;
}

void Oyuncu::BicakZombiyeCarpti(const engine::Collision& c) {
  if (!c.other) return;
  auto* zombi = c.other->getComponentInParent<Zombi>();
  if (zombi && keskinBicakTaklada()) zombi->ZombiBicakIleOlsun();
}

void Oyuncu::BicakCanavaraCarpti(const engine::Collision& c) {
  if (!c.other) return;
  auto* canavar = c.other->getComponentInParent<BossCanavar>();
  if (canavar && keskinBicakTaklada()) canavar->CanavarBicakIleOlsun();
}

void Oyuncu::OyuncuOyunuTamamladi(int puan) {
  MenteseAyir();
  BicagiAyir();
  bitir(nullptr, puan);
}

void Oyuncu::BicakSaplananBitis(int puan) {
  if (aktifBicak) {
    if (auto* bicak = aktifBicak->getComponent<Bicak>()) bicak->KuyrukGoster(false);
  }
  bitir(aktifzemin.get(), puan);
}

void Oyuncu::bitir(engine::GameObject* bitis, int puan) {
  if (bitis) {
    gameObject().setParent(bitis, true);
    if (rb) rb->setKinematic(true);
  } else if (rb) {
    // Won away from any finish object (the boss died): wherever he is, on a knife, mid-flip or
    // falling, he comes down on his own instead of hanging where the win found him.
    rb->setKinematic(false);
    rb->setUseGravity(true);
  }
  // A knife stuck in the board, or a win in mid-air, ends the flip without a landing.
  TaklaGosteriminiBitir();
  if (!bolumlerYonetimi) return;
  bolumlerYonetimi->EkstraPuanVerMerkez(gameObject().position(), glm::quat(1, 0, 0, 0), puan, 36);
  bolumlerYonetimi->BolumBitti(gameObject().position());
  if (bolumlerYonetimi->bolumturu == BolumTurleri::Normal) ZombilerDonsun();
}

}  // namespace game
