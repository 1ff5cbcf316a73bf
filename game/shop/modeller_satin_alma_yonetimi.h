#pragma once

#include <string>

#include "engine/core/component.h"

namespace engine {
class TypeRegistry;
}

namespace game {

// The shop: the chosen skin and knife, their display, and the items that levels unlock.
class Modeller_Satin_Alma_Yonetimi : public engine::Component {
 public:
  // Shows (true) or hides the chosen skin and knife in front of the shop camera.
  void BicakVeyaModelPaneliAcKapaIslemi(bool durum);

  // The knife or skin that reaching this level unlocks, or 0.
  int BolumBitinceAcilanBicakKontrol();
  int BolumBitinceAcilanModelKontrol();
  // The picture that shows such an item on the item panel.
  std::string BolumBitinceAcilanBicakSprite(int id);
  std::string BolumBitinceAcilanModelSprite(int id);

  // Selects, stores and shows an item.
  void BicakKullan(int id);
  void SkinKullan(int id);

  static void kaydet(engine::TypeRegistry& types);
};

}  // namespace game
