// Loading and resetting the largest shipped level laid end to end 1, 4 and 16 times, through the
// game's own reset and load in the game scene, beside bare Bullet adding and removing the same
// bodies one by one, as a Bullet user does.
//
// Load: the level's objects are placed from their records and the physics world is asked for its
// pairs (which is where bodies still waiting to enter it must be in it). Reset: the game's reset,
// which takes every object of the level away, and the same question. The frame that releases the
// removed objects is not timed. After the table: each host time over the bare time of the same
// bodies, and each size's time over the 1x time times the size (1.00 is linear).
#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>
#include <spdlog/spdlog.h>

#include "bench/game_scene.h"
#include "engine/physics/scene/physics_components.h"

namespace {

using namespace engine::physics;

constexpr float kGap = 40.0f;  // between the finish of one copy and the start of the next
constexpr double kFrame = 1.0 / 60;

// The level's records, then copies of them further along the course.
std::vector<game::NesneVerileri> tiled(const std::vector<game::NesneVerileri>& records, int copies) {
  float length = 0;
  for (const auto& r : records) length = std::max(length, r.pozX);
  std::vector<game::NesneVerileri> out;
  for (int c = 0; c < copies; ++c) {
    for (game::NesneVerileri r : records) {
      r.pozX += static_cast<float>(c) * (length + kGap);
      out.push_back(std::move(r));
    }
  }
  return out;
}

// The game scene at the largest shipped level, its records laid end to end `copies` times.
struct GameScene : bench::GameScene {
  explicit GameScene(int copies) : bench::GameScene(bench::largestLevel(), true) {
    spdlog::set_level(spdlog::level::err);  // the copies' finish platforms are warned about
    if (!ok()) return;
    records = tiled(controller->nesneler, copies);
    reset();
    world->frame(kFrame);
    load();
    world->frame(kFrame);
  }

  PhysicsWorld& physics() { return physicsSystem->physics(); }
  void load() {
    controller->nesneler = records;
    controller->NesneleriOlustur();
    benchmark::DoNotOptimize(physics().pairCount());
  }
  void reset() {
    controller->Sifirla();
    benchmark::DoNotOptimize(physics().pairCount());
  }

  std::vector<game::NesneVerileri> records;
};

// What the level's bodies are made of, read from the physics world once the level is in.
struct BodyShape {
  Motion motion = Motion::Static;
  Pose pose;
  int layer = 0;
  bool listens = true;
  std::vector<BoxDesc> solid, trigger;
};

std::vector<BodyShape> levelBodies(GameScene& scene) {
  PhysicsWorld& physics = scene.physics();
  std::map<std::uint32_t, BodyShape> bodies;
  for (BoxCollider* c : scene.world->findObjectsOfType<BoxCollider>()) {
    if (!physics.contains(c->box())) continue;
    const BodyId id = physics.boxBody(c->box());
    BodyShape& b = bodies[id.index];
    b.motion = physics.motion(id);
    b.pose = physics.pose(id);
    b.layer = physics.layer(id);
    b.listens = physics.listensToTriggers(id);
    const BoxDesc d = physics.box(c->box());
    (d.trigger ? b.trigger : b.solid).push_back(d);
  }
  std::vector<BodyShape> out;
  for (auto& [index, b] : bodies) out.push_back(std::move(b));
  return out;
}

btVector3 bt(glm::vec3 v) { return {v.x, v.y, v.z}; }
btTransform bt(const Pose& p) {
  return btTransform(btQuaternion(p.rotation.x, p.rotation.y, p.rotation.z, p.rotation.w), bt(p.position));
}

// The same pair rules as ours, as a Bullet user writes them: user index = layer, index 2 =
// motion (0 static, 1 kinematic, 2 dynamic) plus 4 when the body hears triggers, index 3 = body.
struct Filter final : btOverlapFilterCallback {
  std::uint32_t rows[layerCount] = {};
  bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
    const auto& a = *static_cast<const btCollisionObject*>(p0->m_clientObject);
    const auto& b = *static_cast<const btCollisionObject*>(p1->m_clientObject);
    if (a.getUserIndex3() == b.getUserIndex3()) return false;
    if (!(rows[a.getUserIndex()] & layerBit(b.getUserIndex()))) return false;
    const int motionA = a.getUserIndex2() & 3, motionB = b.getUserIndex2() & 3;
    if (!a.hasContactResponse() || !b.hasContactResponse())
      return ((a.getUserIndex2() | b.getUserIndex2()) & 4) && (motionA != 0 || motionB != 0);
    return motionA == 2 || motionB == 2;
  }
};

// Bare Bullet holding the same bodies: a rigid body for solid boxes, a collision object without
// contact response for trigger boxes, a compound where a part has several boxes.
class Bare {
 public:
  explicit Bare(PhysicsWorld& physics) {
    world_.setForceUpdateAllAabbs(false);
    for (int a = 0; a < layerCount; ++a)
      for (int b = 0; b < layerCount; ++b)
        if (physics.layersCollide(a, b)) filter_.rows[a] |= layerBit(b);
    world_.getPairCache()->setOverlapFilterCallback(&filter_);
  }

  void add(const std::vector<BodyShape>& bodies) {
    int number = 0;
    for (const BodyShape& b : bodies) {
      const int kind = static_cast<int>(b.motion == Motion::Static      ? 0
                                        : b.motion == Motion::Kinematic ? 1
                                                                        : 2) |
                       (b.listens ? 4 : 0);
      ++number;
      if (!b.solid.empty()) {
        const btScalar mass = b.motion == Motion::Dynamic ? 1 : 0;
        btVector3 inertia(0, 0, 0);
        btCollisionShape* shape = shapeOf(b.solid);
        if (mass > 0) shape->calculateLocalInertia(mass, inertia);
        auto body =
            std::make_unique<btRigidBody>(btRigidBody::btRigidBodyConstructionInfo(mass, nullptr, shape, inertia));
        body->setWorldTransform(bt(b.pose));
        if (b.motion == Motion::Kinematic) {
          body->setCollisionFlags(body->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
          body->setActivationState(DISABLE_DEACTIVATION);
        }
        body->setUserIndex(b.layer);
        body->setUserIndex2(kind);
        body->setUserIndex3(number);
        world_.addRigidBody(body.get());
        rigid_.push_back(std::move(body));
      }
      if (!b.trigger.empty()) {
        auto object = std::make_unique<btCollisionObject>();
        object->setCollisionShape(shapeOf(b.trigger));
        object->setWorldTransform(bt(b.pose));
        object->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_NO_CONTACT_RESPONSE);
        object->setUserIndex(b.layer);
        object->setUserIndex2(kind);
        object->setUserIndex3(number);
        world_.addCollisionObject(object.get());
        triggers_.push_back(std::move(object));
      }
    }
  }

  void remove() {
    for (auto& t : triggers_) world_.removeCollisionObject(t.get());
    for (auto& r : rigid_) world_.removeRigidBody(r.get());
    triggers_.clear();
    rigid_.clear();
    shapes_.clear();
  }

  std::size_t pairs() { return static_cast<std::size_t>(world_.getPairCache()->getNumOverlappingPairs()); }

 private:
  btCollisionShape* shapeOf(const std::vector<BoxDesc>& boxes) {
    if (boxes.size() == 1 && boxes.front().center == glm::vec3(0)) {
      shapes_.push_back(std::make_unique<btBoxShape>(bt(boxes.front().halfExtents)));
      return shapes_.back().get();
    }
    auto compound = std::make_unique<btCompoundShape>();
    for (const BoxDesc& d : boxes) {
      shapes_.push_back(std::make_unique<btBoxShape>(bt(d.halfExtents)));
      compound->addChildShape(btTransform(btQuaternion::getIdentity(), bt(d.center)), shapes_.back().get());
    }
    shapes_.push_back(std::move(compound));
    return shapes_.back().get();
  }

  btDefaultCollisionConfiguration config_;
  btCollisionDispatcher dispatcher_{&config_};
  btDbvtBroadphase broadphase_;
  btSequentialImpulseConstraintSolver solver_;
  btDiscreteDynamicsWorld world_{&dispatcher_, &broadphase_, &solver_, &config_};
  Filter filter_;
  std::vector<std::unique_ptr<btCollisionShape>> shapes_;
  std::vector<std::unique_ptr<btRigidBody>> rigid_;
  std::vector<std::unique_ptr<btCollisionObject>> triggers_;
};

void counters(benchmark::State& state, GameScene& scene, std::size_t bodies) {
  state.counters["objects"] = static_cast<double>(scene.records.size());
  state.counters["bodies"] = static_cast<double>(bodies);
}

void hostLoad(benchmark::State& state) {
  GameScene scene(static_cast<int>(state.range(0)));
  if (!scene.ok()) return state.SkipWithError("the game scene did not start");
  for (auto _ : state) {
    state.PauseTiming();
    scene.reset();
    scene.world->frame(kFrame);  // the reset's removals go at the end of a frame
    state.ResumeTiming();
    scene.load();
  }
  counters(state, scene, levelBodies(scene).size());
}

void hostReset(benchmark::State& state) {
  GameScene scene(static_cast<int>(state.range(0)));
  if (!scene.ok()) return state.SkipWithError("the game scene did not start");
  const std::size_t bodies = levelBodies(scene).size();
  for (auto _ : state) {
    scene.reset();
    state.PauseTiming();
    scene.world->frame(kFrame);
    scene.load();
    state.ResumeTiming();
  }
  counters(state, scene, bodies);
}

void bareLoad(benchmark::State& state) {
  GameScene scene(static_cast<int>(state.range(0)));
  if (!scene.ok()) return state.SkipWithError("the game scene did not start");
  const std::vector<BodyShape> bodies = levelBodies(scene);
  Bare bare(scene.physics());
  for (auto _ : state) {
    bare.add(bodies);
    benchmark::DoNotOptimize(bare.pairs());
    state.PauseTiming();
    bare.remove();
    state.ResumeTiming();
  }
  counters(state, scene, bodies.size());
}

void bareReset(benchmark::State& state) {
  GameScene scene(static_cast<int>(state.range(0)));
  if (!scene.ok()) return state.SkipWithError("the game scene did not start");
  const std::vector<BodyShape> bodies = levelBodies(scene);
  Bare bare(scene.physics());
  for (auto _ : state) {
    state.PauseTiming();
    bare.add(bodies);
    state.ResumeTiming();
    bare.remove();
    benchmark::DoNotOptimize(bare.pairs());
  }
  counters(state, scene, bodies.size());
}

// Prints, after the usual table, host over bare for each size, and how each size's time grows
// against the 1x time of the same side.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs)
      if (run.run_type == Run::RT_Iteration || run.aggregate_name == "mean")
        times_[run.run_name.function_name + "/" + run.run_name.args] = run.GetAdjustedRealTime();
    ConsoleReporter::ReportRuns(runs);
  }
  void Finalize() override {
    ConsoleReporter::Finalize();
    std::printf("\nHost over bare Bullet, same bodies:\n");
    for (const char* work : {"Load", "Reset"})
      for (int copies : kCopies)
        if (auto host = find(work, "Host", copies), bare = find(work, "Bare", copies); host && bare)
          std::printf("  %-6s %2dx  %6.2fx\n", work, copies, *host / *bare);
    std::printf("\nTime over the 1x time times the copies (1.00: linear):\n");
    for (const char* work : {"Load", "Reset"})
      for (const char* side : {"Host", "Bare"})
        for (int copies : kCopies)
          if (auto t = find(work, side, copies), one = find(work, side, 1); t && one && copies > 1)
            std::printf("  %-6s %-5s %2dx  %6.2f\n", work, side, copies, *t / (*one * copies));
  }

  static constexpr int kCopies[] = {1, 4, 16};

 private:
  const double* find(const char* work, const char* side, int copies) const {
    const auto it = times_.find(std::string(work) + "/" + side + "/" + std::to_string(copies));
    return it == times_.end() ? nullptr : &it->second;
  }
  std::map<std::string, double> times_;
};

}  // namespace

int main(int argc, char** argv) {
  for (int copies : RatioReporter::kCopies) {
    for (auto [name, run] : {std::pair{"Load/Host", &hostLoad}, std::pair{"Load/Bare", &bareLoad},
                             std::pair{"Reset/Host", &hostReset}, std::pair{"Reset/Bare", &bareReset}})
      benchmark::RegisterBenchmark(name, run)->Arg(copies)->Unit(benchmark::kMillisecond);
  }
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
}
