#include "game/shop/modeller_satin_alma_yonetimi.h"

#include "engine/core/reflection.h"

namespace game {

void Modeller_Satin_Alma_Yonetimi::kaydet(engine::TypeRegistry& types) {
  types.add<Modeller_Satin_Alma_Yonetimi>("Modeller_Satin_Alma_Yonetimi");
}

void Modeller_Satin_Alma_Yonetimi::BicakVeyaModelPaneliAcKapaIslemi(bool) {}
int Modeller_Satin_Alma_Yonetimi::BolumBitinceAcilanBicakKontrol() { return 0; }
int Modeller_Satin_Alma_Yonetimi::BolumBitinceAcilanModelKontrol() { return 0; }
std::string Modeller_Satin_Alma_Yonetimi::BolumBitinceAcilanBicakSprite(int) { return {}; }
std::string Modeller_Satin_Alma_Yonetimi::BolumBitinceAcilanModelSprite(int) { return {}; }
void Modeller_Satin_Alma_Yonetimi::BicakKullan(int) {}
void Modeller_Satin_Alma_Yonetimi::SkinKullan(int) {}

}  // namespace game
