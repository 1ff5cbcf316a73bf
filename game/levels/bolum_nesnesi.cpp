/*
 * Copies an object's name, parent name, pose and scale to and from its level record, and adds that
 * record to the shared level list or takes it out. When saving, the level editor refreshes the
 * record from the object first and adds it to the list afterwards.
 */
#include "game/levels/bolum_nesnesi.h"

#include "engine/core/game_object.h"
#include "engine/core/reflection.h"
#include "game/levels/kaydet_yukle_yonetimi.h"

namespace game {

void BolumNesnesi::kaydet(engine::TypeRegistry& types) { types.add<BolumNesnesi>("BolumNesnesi"); }

void BolumNesnesi::NesneOzellikleriniDatayaAktar() {
  const engine::GameObject& o = gameObject();
  data.isim = o.name();
  if (o.parent()) {
    data.ebeveyn = o.parent()->name();
  } else {
    // Clears a parent name left from an earlier load, which would otherwise be saved for an object
    // that has no parent now.
    data.ebeveyn.reset();
  }
  const glm::vec3 p = o.position();
  // Plus zero: an angle read as -0 is written as 0, as the tools' angles lie in [0, 360).
  const glm::vec3 r = o.eulerAngles() + glm::vec3(0.0f);
  const glm::vec3 s = o.localScale();
  data.pozX = p.x, data.pozY = p.y, data.pozZ = p.z;
  data.rotX = r.x, data.rotY = r.y, data.rotZ = r.z;
  data.SkalaX = s.x, data.SkalaY = s.y, data.SkalaZ = s.z;
}

void BolumNesnesi::NesneOzellikleriniNesneyeAktar() {
  engine::GameObject& o = gameObject();
  if (data.isim) o.setName(*data.isim);
  // Only the name is kept, empty when the record has none; the object is not moved under that
  // parent here.
  ebeveyn = data.ebeveyn.value_or(std::string());
  o.setPosition({data.pozX, data.pozY, data.pozZ});
  o.setEulerAngles({data.rotX, data.rotY, data.rotZ});
  o.setLocalScale({data.SkalaX, data.SkalaY, data.SkalaZ});
}

void BolumNesnesi::ListeyeEkle() { KaydetYukleYonetimi::BolumNesneleriListesineNesneEkle(data); }

void BolumNesnesi::ListeyedenCikar() { KaydetYukleYonetimi::BolumNesneleriListesindenCikar(data); }

}  // namespace game
