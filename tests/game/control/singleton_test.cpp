/*
 * Checks the singleton base with an empty component type: which object becomes the instance, what
 * a later one does and what remains once a world is gone. Instance(world) creates the component
 * when there is none and otherwise returns the present one, while a component placed by hand takes
 * the role when initialise runs.
 */
#include <gtest/gtest.h>

#include "engine/core/reflection.h"
#include "engine/core/world.h"
#include "game/common/singleton.h"
#include "tests/support/types.h"

namespace game {
namespace {

class Baslatici : public Singleton<Baslatici> {};

const engine::TypeRegistry& types() {
  return korvalen::test::typesOnce([](engine::TypeRegistry& r) { r.add<Baslatici>("Baslatici"); });
}

TEST(SingletonBase, TheFirstInstanceStaysAndLaterOnesRemoveThemselves) {
  engine::World world(types());
  EXPECT_FALSE(Baslatici::IsActive());
  Baslatici& made = Baslatici::Instance(world);
  EXPECT_TRUE(Baslatici::IsActive());
  EXPECT_EQ(made.gameObject().name(), "Baslatici") << "made on an object named after the type";
  EXPECT_EQ(made.gameObject().scene(), engine::World::kPersistentScene) << "it survives scene loads";

  // This one arrives as a placed object would, not through Instance(), so it has to find the
  // existing instance by itself.
  engine::GameObject& second = world.createObject("Ikinci");
  second.addComponent<Baslatici>();
  world.initialise(second);
  EXPECT_EQ(world.findObjectsOfType<Baslatici>().size(), 1u);
  EXPECT_EQ(&Baslatici::Instance(world), &made);
}

TEST(SingletonBase, ANewWorldStartsWithoutAnInstance) {
  engine::World world(types());
  EXPECT_FALSE(Baslatici::IsActive()) << "the instance of a world that is gone does not count";
  engine::GameObject& placed = world.createObject("Sahnede");
  auto& b = placed.addComponent<Baslatici>();
  world.initialise(placed);
  EXPECT_EQ(&Baslatici::Instance(world), &b);
}

}  // namespace
}  // namespace game
