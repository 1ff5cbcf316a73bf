#include "game/ui/altin_fabrikasi.h"

#include "engine/core/reflection.h"
#include "engine/core/world.h"
#include "engine/scene/resources.h"
#include "game/common/game_services.h"
#include "game/shop/kaydir.h"

namespace game {

void AltinFabrikasi::kaydet(engine::TypeRegistry& types) {
  types.add<AltinFabrikasi>("AltinFabrikasi")
      .field("altinPrefab", &AltinFabrikasi::altinPrefab)
      .field("dogulacakTransform", &AltinFabrikasi::dogulacakTransform)
      .field("puanGosterge", &AltinFabrikasi::puanGosterge);
}

void AltinFabrikasi::ParaDogur(int adet) {
  auto* kaynaklar = resourcesOf(world());
  if (adet <= 0 || !altinPrefab || !puanGosterge || !kaynaklar) return;
  engine::Random& r = world().random();
  const engine::GameObject& o = gameObject();
  // The first stop is counted from the spawner's place in whole units: the coins burst out around
  // and above it before they head for the counter.
  const auto x = static_cast<float>(static_cast<int>(o.localPosition().x));
  const auto y = static_cast<float>(static_cast<int>(o.localPosition().y));
  // Unset, the coins share the spawner's parent, in whose space their first stop is counted.
  engine::GameObject* ebeveyn = dogulacakTransform ? dogulacakTransform.get() : o.parent();
  for (int i = 0; i < adet; ++i) {
    engine::GameObject& para =
        kaynaklar->instantiate(world(), *altinPrefab.target, ebeveyn, o.position(), glm::quat(1, 0, 0, 0));
    // An interface object places itself as it joins its canvas; the spawner's spot is where it starts.
    para.setPosition(o.position());
    para.setLocalScale(glm::vec3(r.U(0.5f, 1.0f)));
    const glm::vec3 ilk(x + static_cast<float>(r.R(-200, 200)), y + static_cast<float>(r.R(100, 300)), 0);
    Kaydir* kaydir = para.getComponent<Kaydir>();
    if (!kaydir) kaydir = &para.addComponent<Kaydir>();
    kaydir->HedefeKaydir(ilk, puanGosterge->position());
  }
}

}  // namespace game
