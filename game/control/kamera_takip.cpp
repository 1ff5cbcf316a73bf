/*
 * Eases the camera each frame towards the chef plus an offset. The live offset is changed by
 * KamerayiGeriAl and OyuncuyaAyarla, while offsetilk keeps the base that Sifirla returns to.
 * Sallan suspends following during the shake, and SallanmaBitti releases it.
 */
#include "game/control/kamera_takip.h"

#include "engine/anim/animator.h"
#include "engine/core/euler.h"
#include "engine/core/game_object.h"
#include "engine/core/reflection.h"
#include "engine/core/smooth_damp.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "game/player/oyuncu.h"

namespace game {

void KameraTakip::kaydet(engine::TypeRegistry& types) {
  types.add<KameraTakip>("KameraTakip")
      .field("yumusatma", &KameraTakip::yumusatma)
      .field("fark", &KameraTakip::fark)
      .field("takip", &KameraTakip::takip)
      .field("animator", &KameraTakip::animator)
      .method<&KameraTakip::SallanmaBitti>("SallanmaBitti");
}

glm::vec3 KameraTakip::oyuncuKonumu() const { return hedef ? hedef->gameObject().position() : glm::vec3(0); }

void KameraTakip::start() {
  if (!hedef) hedef = world().findObjectOfType<Oyuncu>();
  if (!hedef) return;
  // The placement in the scene defines the distance to keep, so the camera must already be in
  // position when this runs.
  offset = offsetilk = gameObject().position() - oyuncuKonumu();
}

void KameraTakip::update() {
  if (sallaniyor || !takip || !hedef) return;
  const float dt = time().deltaTime;
  if (dt <= 0) return;
  // Critically damped smoothing towards the followed point, with no speed limit.
  const glm::vec3 yeni =
      engine::smoothDamp(gameObject().position(), oyuncuKonumu() + offset + fark, hiz, yumusatma, dt);
  gameObject().setPosition(yeni);
}

void KameraTakip::Sallan() {
  if (!animator) return;
  sallaniyor = true;
  animator->setTrigger("sallan");
  // Called by name, so SallanmaBitti has to stay registered in kaydet; without the call, following
  // would never resume.
  invoke("SallanmaBitti", 0.4f);
}

void KameraTakip::Sifirla(glm::vec3 poz) {
  // Drops any pull-backs gathered so far, then jumps without smoothing.
  offset = offsetilk;
  takip = true;
  gameObject().setPosition(poz + offsetilk);
}

void KameraTakip::OffsetSifirla() {
  // Changes only the base: the camera keeps its live offset until the next Sifirla.
  if (hedef) offsetilk = gameObject().position() - oyuncuKonumu();
}

void KameraTakip::CanavaraAyarla(glm::vec3 poz, glm::vec3 rot) {
  gameObject().setPosition(poz);
  gameObject().setLocalEulerAngles(rot);
}

void KameraTakip::OyuncuyaAyarla(glm::vec3 poz, glm::vec3 rot) { OyuncuyaAyarla(poz, engine::quatFromEuler(rot)); }

void KameraTakip::OyuncuyaAyarla(glm::vec3 poz, glm::quat rot) {
  gameObject().setPosition(poz);
  gameObject().setLocalRotation(rot);
  // Changes only the live offset, so Sifirla still goes back to the earlier base.
  if (hedef) offset = gameObject().position() - oyuncuKonumu();
}

}  // namespace game
