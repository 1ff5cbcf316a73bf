// Boxes of 27 kinematic trigger cubes piled at one spot, as the game's boxes are built, and a
// knife growing up through the pile: through the host (world, physics system, components) beside
// bare Bullet holding the same cubes.
//
// Start: creating every cube and the first step. Steps: the knife grows 0.1 a step for 40 steps,
// and the cubes it reaches are reported to it. Each side reports the heap its world holds after the
// start (`heap_MB`), the pairs the broadphase keeps, and the trigger entries the knife heard.
// The bare side keeps cubes apart from each other by Bullet's own group and mask, as a Bullet user
// would for cubes that only a knife looks at.
#include <malloc.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include "engine/core/world.h"
#include "engine/physics/scene/physics_components.h"
#include "engine/physics/scene/physics_system.h"

namespace {

using namespace engine::physics;

constexpr float kStep = 0.02f;
constexpr int kGrowthSteps = 40;
constexpr float kCube = 1.1f;  // a cube's collider and the spacing of the grid: neighbours touch
constexpr float kKnifeWidth = 0.1f;

double heapBytes() {
  const struct mallinfo2 m = mallinfo2();
  return static_cast<double>(m.uordblks + m.hblkhd);
}

glm::vec3 cubeAt(int i) {
  return {kCube * static_cast<float>(i % 3 - 1), kCube * (0.5f + static_cast<float>(i / 3 % 3)),
          kCube * static_cast<float>(i / 9 - 1)};
}

// What the game's cube carries besides its body: a component that hears collisions, not triggers.
class Cube : public engine::Component {
 public:
  void onCollisionEnter(const engine::Collision&) override {}
};

class KnifeEars : public engine::Component {
 public:
  int entered = 0;
  void onTriggerEnter(const engine::Collision&) override { ++entered; }
};

const engine::TypeRegistry& types() {
  static const engine::TypeRegistry registry = [] {
    engine::TypeRegistry r;
    registerPhysicsTypes(r);
    r.add<Cube>("Cube");
    r.add<KnifeEars>("KnifeEars");
    return r;
  }();
  return registry;
}

// The host's side: a scene of box objects with cube children, and a knife object.
struct Scene {
  engine::World world{types()};
  PhysicsSystem physics{world};
  BoxId blade;
  KnifeEars* ears = nullptr;

  explicit Scene(int boxes) {
    for (int b = 0; b < boxes; ++b) {
      engine::GameObject& box = world.createObject("Kutu");
      for (int i = 0; i < 27; ++i) {
        engine::GameObject& cube = world.createObject("Kup", &box);
        cube.setLocalPosition(cubeAt(i));
        cube.addComponent<Rigidbody>().isKinematic = true;
        auto& collider = cube.addComponent<BoxCollider>();
        collider.size = glm::vec3(kCube);
        collider.isTrigger = true;
        cube.addComponent<Cube>();
      }
      world.initialise(box);
    }
    engine::GameObject& knife = world.createObject("Bicak");
    knife.setPosition({0.2f, -0.5f, 0.2f});
    auto& body = knife.addComponent<Rigidbody>();
    body.isKinematic = true;
    body.useGravity = false;
    knife.addComponent<BoxCollider>().size = glm::vec3(kKnifeWidth);
    ears = &knife.addComponent<KnifeEars>();
    world.initialise(knife);
    blade = knife.getComponent<BoxCollider>()->box();
  }

  void grow(int step) {
    const float height = 0.1f * static_cast<float>(step + 1);
    physics.physics().setBoxGeometry(blade, {0, height / 2, 0}, {kKnifeWidth / 2, height / 2, kKnifeWidth / 2});
  }
  void frame() { world.frame(kStep); }
  std::size_t pairs() const { return const_cast<Scene*>(this)->physics.physics().pairCount(); }
  int heard() const { return ears->entered; }
};

// Bare Bullet: the same cubes as collision objects without contact response, kinematic, and the
// knife as a kinematic rigid body; after each step the manifolds with points are walked.
struct Bare {
  enum Group : int { kKnife = 1, kCubes = 2 };

  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
  btBoxShape cubeShape{btVector3(kCube / 2, kCube / 2, kCube / 2)};
  btBoxShape knifeShape{btVector3(kKnifeWidth / 2, kKnifeWidth / 2, kKnifeWidth / 2)};
  std::vector<std::unique_ptr<btCollisionObject>> cubes;
  std::unique_ptr<btRigidBody> knife;
  std::vector<const btCollisionObject*> touched;
  int entered = 0;

  explicit Bare(int boxes) {
    world.setForceUpdateAllAabbs(false);
    for (int b = 0; b < boxes; ++b) {
      for (int i = 0; i < 27; ++i) {
        auto cube = std::make_unique<btCollisionObject>();
        cube->setCollisionShape(&cubeShape);
        const glm::vec3 p = cubeAt(i);
        cube->getWorldTransform().setOrigin(btVector3(p.x, p.y, p.z));
        cube->setCollisionFlags(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_NO_CONTACT_RESPONSE);
        world.addCollisionObject(cube.get(), kCubes, kKnife);
        cubes.push_back(std::move(cube));
      }
    }
    knife = std::make_unique<btRigidBody>(btRigidBody::btRigidBodyConstructionInfo(0, nullptr, &knifeShape));
    knife->setCollisionFlags(btCollisionObject::CF_KINEMATIC_OBJECT);
    knife->setActivationState(DISABLE_DEACTIVATION);
    knife->getWorldTransform().setOrigin(btVector3(0.2f, -0.5f, 0.2f));
    world.addRigidBody(knife.get(), kKnife, kCubes);
  }
  ~Bare() {
    world.removeRigidBody(knife.get());
    for (auto& c : cubes) world.removeCollisionObject(c.get());
  }

  void grow(int step) {
    const float height = 0.1f * static_cast<float>(step + 1);
    knifeShape.setImplicitShapeDimensions(btVector3(kKnifeWidth / 2, height / 2, kKnifeWidth / 2) -
                                          btVector3(1, 1, 1) * knifeShape.getMargin());
    knife->getWorldTransform().setOrigin(btVector3(0.2f, -0.5f + height / 2, 0.2f));
    world.updateSingleAabb(knife.get());
  }
  void frame() {
    world.stepSimulation(kStep, 0, kStep);
    for (int i = 0; i < dispatcher.getNumManifolds(); ++i) {
      const btPersistentManifold& m = *dispatcher.getManifoldByIndexInternal(i);
      if (m.getNumContacts() == 0) continue;
      const btCollisionObject* other = m.getBody0() == knife.get() ? m.getBody1() : m.getBody0();
      bool known = false;
      for (const btCollisionObject* t : touched) known = known || t == other;
      if (!known) {
        touched.push_back(other);
        ++entered;
      }
    }
  }
  std::size_t pairs() const {
    return static_cast<std::size_t>(
        const_cast<Bare*>(this)->broadphase.getOverlappingPairCache()->getNumOverlappingPairs());
  }
  int heard() const { return entered; }
};

template <class Side>
void start(benchmark::State& state) {
  const int boxes = static_cast<int>(state.range(0));
  double heap = 0;
  std::size_t pairs = 0;
  for (auto _ : state) {
    const double before = heapBytes();
    auto side = std::make_unique<Side>(boxes);
    side->frame();
    state.PauseTiming();
    heap = heapBytes() - before;
    pairs = side->pairs();
    side.reset();
    state.ResumeTiming();
  }
  state.counters["heap_MB"] = heap / 1e6;
  state.counters["pairs"] = static_cast<double>(pairs);
}

template <class Side>
void steps(benchmark::State& state) {
  const int boxes = static_cast<int>(state.range(0));
  int heard = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto side = std::make_unique<Side>(boxes);
    side->frame();
    state.ResumeTiming();
    for (int i = 0; i < kGrowthSteps; ++i) {
      side->grow(i);
      side->frame();
    }
    state.PauseTiming();
    heard = side->heard();
    side.reset();
    state.ResumeTiming();
  }
  state.counters["heard"] = heard;
}

// Prints, after the usual table, each host time over the bare time of the same work.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) times_[run.benchmark_name()] = run.GetAdjustedRealTime();
    ConsoleReporter::ReportRuns(runs);
  }
  void Finalize() override {
    ConsoleReporter::Finalize();
    std::printf("\nHost over bare Bullet, same cubes:\n");
    for (const auto& [name, time] : times_) {
      const auto at = name.find("/Host/");
      if (at == std::string::npos) continue;
      std::string bareName = name;
      bareName.replace(at, 6, "/Bare/");
      if (auto bare = times_.find(bareName); bare != times_.end())
        std::printf("  %-28s %.2fx\n", name.c_str(), time / bare->second);
    }
  }

 private:
  std::map<std::string, double> times_;
};

}  // namespace

int main(int argc, char** argv) {
  for (int boxes : {1, 10, 100}) {
    for (auto [name, start_, steps_] :
         {std::tuple{"Host", &start<Scene>, &steps<Scene>}, std::tuple{"Bare", &start<Bare>, &steps<Bare>}}) {
      benchmark::RegisterBenchmark(("Start/" + std::string(name)).c_str(), start_)
          ->Arg(boxes)
          ->Unit(benchmark::kMillisecond);
      benchmark::RegisterBenchmark(("Steps/" + std::string(name)).c_str(), steps_)
          ->Arg(boxes)
          ->Unit(benchmark::kMillisecond);
    }
  }
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
}
