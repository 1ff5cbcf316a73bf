#pragma once

namespace engine {
class TypeRegistry;
}

namespace game {

// The interface's classes, one registration per part of the interface, so that each part keeps
// its own list.
void registerInterfaceTypes(engine::TypeRegistry& types);  // controller, panels, indicator, texts
void registerRewardTypes(engine::TypeRegistry& types);     // scales, coins, offers
void registerBonusTypes(engine::TypeRegistry& types);      // the daily bonus and its chest

}  // namespace game
