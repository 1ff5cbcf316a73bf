// The host's frame with many components against a bare loop doing the same work: every mover
// steps its object a little each frame, beside as many components that do nothing per frame.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "engine/core/world.h"

// The same moves over plain objects: what any game loop must pay at least. Outside the unnamed
// namespace, so that the compiler cannot prove the class has no overrides: each object's update is
// found through its vtable. The compiler still guesses the class and runs an inline copy of the
// update behind a check of the vtable's entry, with no call: the least a loop over objects of
// several classes pays. The host's walk runs a stretch of one class behind a like check per entry.
struct BareObject {
  glm::vec3 position{0};
  virtual ~BareObject() = default;
  virtual void update();
};
void BareObject::update() { position += glm::vec3(0.01f, 0, 0); }

namespace {

class Mover : public engine::Component {
 public:
  void update() override { gameObject().setLocalPosition(gameObject().localPosition() + glm::vec3(0.01f, 0, 0)); }
};

class Passive : public engine::Component {};

const engine::TypeRegistry& types() {
  static engine::TypeRegistry r = [] {
    engine::TypeRegistry t;
    t.add<Mover>("Mover");
    t.add<Passive>("Passive");
    return t;
  }();
  return r;
}

void HostFrame(benchmark::State& state) {
  engine::World world(types());
  for (int i = 0; i < state.range(0); ++i) {
    engine::GameObject& o = world.createObject("o");
    o.addComponent<Mover>();
    o.addComponent<Passive>();
    world.initialise(o);
  }
  world.frame(1.0 / 60);
  for (auto _ : state) world.frame(1.0 / 60);
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BareLoop(benchmark::State& state) {
  std::vector<std::unique_ptr<BareObject>> objects;
  for (int i = 0; i < state.range(0); ++i) objects.push_back(std::make_unique<BareObject>());
  for (auto _ : state) {
    for (auto& o : objects) o->update();
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

BENCHMARK(HostFrame)->Arg(1000)->Arg(10000);
BENCHMARK(BareLoop)->Arg(1000)->Arg(10000);

}  // namespace

BENCHMARK_MAIN();
