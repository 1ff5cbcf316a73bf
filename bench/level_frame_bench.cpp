// A headless frame of level 1 during play, through the host's own pieces (world, scene load, the
// engine's systems, the game's classes), beside bare Bullet stepping the same bodies.
//
// Each iteration opens the game scene afresh, holds a touch until the knife has grown and lets it
// go; from there on (not timed before) it times every frame of two seconds of play, with a flip
// on the way. The bare side copies the physics world as it stands at that moment (boxes, masses,
// motion, velocities, sleep, layers) into a plain btDiscreteDynamicsWorld and replays exactly the
// physics steps the game took in each of those frames, reading every moving body's pose back after
// each step, as any host must; the chef's hinge to the floor is the one thing it leaves out.
// Figures are per frame: the median and the mean.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>
#include <unistd.h>

#include "apps/korvalen/engine_parts.h"
#include "engine/core/world.h"
#include "engine/harness/trace.h"
#include "engine/input/input.h"
#include "engine/physics/scene/physics_components.h"
#include "engine/physics/scene/physics_system.h"
#include "engine/scene/resources.h"
#include "engine/scene/scene_manager.h"
#include "engine/store/store.h"
#include "engine/time/local_zone.h"
#include "engine/time/tamper_resistant_clock.h"
#include "engine/time/time_source.h"
#include "game/common/run_halt.h"
#include "game/player/oyuncu.h"
#include "platform/advertising.h"
#include "platform/attribution.h"
#include "tests/support/game_types.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using namespace engine::physics;

const fs::path kContent = fs::path(KORVALEN_SOURCE_DIR) / "content";
constexpr double kFrame = 1.0 / 60;
constexpr float kStep = 0.02f;
// Scene seconds: the touch that grows the knife, its release (timing starts), a flip, the end.
constexpr double kGrowAt = 1.0, kReleaseAt = 1.4, kFlipAt = 1.8, kFlipEnd = 1.9;
constexpr int kTimedFrames = 120;

// The game scene at level 1 as a headless run holds it: the same services, the engine's systems,
// frames of 1/60 s with the host's order of calls. No trace file, as in a run without --trace.
class Level {
 public:
  Level() : data_(fs::temp_directory_path() / ("korvalen-frame-bench-" + std::to_string(::getpid()))) {
    fs::remove_all(data_);
    fs::create_directories(data_);
    store_ = std::make_unique<engine::Store>(data_);
    store_->setInt("BölümNo", 1);
    clock_ = std::make_unique<engine::TamperResistantClock>(time_, *store_, zone_);
    world_ = std::make_unique<engine::World>(korvalen::test::gameTypes(), 3);
    resources_ = std::make_unique<engine::Resources>(korvalen::test::gameTypes(), kContent);
    scenes_ = std::make_unique<engine::SceneManager>(*world_, *resources_);
    ads_ = std::make_unique<platform::Advertising>(trace_);
    attribution_ = std::make_unique<platform::TracedAttribution>(trace_);
    world_->provide<engine::Store>(store_.get());
    world_->provide<engine::harness::Trace>(&trace_);
    world_->provide<engine::TamperResistantClock>(clock_.get());
    world_->provide<engine::Resources>(resources_.get());
    world_->provide<engine::SceneManager>(scenes_.get());
    world_->provide<engine::Input>(&input_);
    world_->provide<platform::Advertising>(ads_.get());
    world_->provide<platform::Attribution>(attribution_.get());
    world_->provide<game::RunHalt>(&halt_);
    parts_ = std::make_unique<korvalen::EngineParts>(*world_, kContent, trace_, true);
    input_.setScreenSize(glm::vec2(kScreen));
    resources_->loadTemplates();
    scenes_->loadNow("Oyun");
  }
  ~Level() {
    world_->clear();
    parts_.reset();
    scenes_.reset();
    world_.reset();
    store_.reset();
    std::error_code ignored;
    fs::remove_all(data_, ignored);
  }

  // One frame, touching as the play asks; gives the physics steps it took.
  int frame() {
    const double t = world_->time().unscaledTime;
    input_.beginFrame();
    if (crossed(t, kGrowAt) || crossed(t, kFlipAt)) input_.fingerDown(0);
    if (crossed(t, kReleaseAt) || crossed(t, kFlipEnd)) input_.fingerUp(0);
    const double fixedBefore = world_->time().fixedTime;
    time_.advance(std::chrono::duration_cast<engine::Ticks>(std::chrono::duration<double>(kFrame)));
    parts_->beforeFrame(input_, kScreen);
    world_->frame(kFrame);
    parts_->afterFrame(kFrame);
    scenes_->update();
    clock_->saveIfDue();
    return static_cast<int>((world_->time().fixedTime - fixedBefore) / kStep + 0.5);
  }
  void runUntil(double seconds) {
    while (world_->time().unscaledTime + 1e-9 < seconds) frame();
  }

  bool halted() const { return halt_.halted(); }
  engine::World& world() { return *world_; }
  PhysicsWorld& physics() { return world_->service<PhysicsSystem>()->physics(); }

 private:
  static bool crossed(double t, double at) { return t < at && t + kFrame >= at - 1e-9; }
  static inline const glm::ivec2 kScreen{540, 960};

  fs::path data_;
  engine::harness::Trace trace_;
  engine::FakeTimeSource time_{engine::DateTime::fromSystemClock(std::chrono::system_clock::now())};
  engine::SystemLocalZone zone_;
  std::unique_ptr<engine::Store> store_;
  std::unique_ptr<engine::TamperResistantClock> clock_;
  engine::Input input_;
  game::RunHalt halt_;
  std::unique_ptr<engine::World> world_;
  std::unique_ptr<engine::Resources> resources_;
  std::unique_ptr<engine::SceneManager> scenes_;
  std::unique_ptr<platform::Advertising> ads_;
  std::unique_ptr<platform::Attribution> attribution_;
  std::unique_ptr<korvalen::EngineParts> parts_;
};

// Same physical settings as PhysicsWorld's bodies.
constexpr btScalar kFriction = 0.7746f;
constexpr btScalar kSleep = 0.05f;

btVector3 bt(glm::vec3 v) { return {v.x, v.y, v.z}; }
btTransform bt(const Pose& p) {
  return btTransform(btQuaternion(p.rotation.x, p.rotation.y, p.rotation.z, p.rotation.w), bt(p.position));
}
btTransform shifted(btVector3 offset) { return btTransform(btQuaternion::getIdentity(), offset); }

// A layer matrix filter as a Bullet user writes one; solid pairs need a moving side, trigger pairs
// a side that is not static, and a body's trigger part leaves its own solid part alone.
struct LayerFilter final : btOverlapFilterCallback {
  std::uint32_t rows[layerCount] = {};
  bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
    const auto& a = *static_cast<const btCollisionObject*>(p0->m_clientObject);
    const auto& b = *static_cast<const btCollisionObject*>(p1->m_clientObject);
    if (a.getUserIndex3() == b.getUserIndex3()) return false;
    if (!(rows[a.getUserIndex()] & layerBit(b.getUserIndex()))) return false;
    const bool trigger = !a.hasContactResponse() || !b.hasContactResponse();
    const int motionA = a.getUserIndex2(), motionB = b.getUserIndex2();
    if (trigger) return motionA != 0 || motionB != 0;
    return motionA == 2 || motionB == 2;
  }
};

// The bodies of a PhysicsWorld, copied into a plain Bullet world. Collision objects carry their
// layer, motion (0 static, 1 kinematic, 2 dynamic) and body number in their user indices.
struct BareWorld {
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
  LayerFilter filter;
  std::vector<std::unique_ptr<btCollisionShape>> shapes;
  std::vector<std::unique_ptr<btRigidBody>> bodies;
  std::vector<btRigidBody*> moving;
  std::vector<std::unique_ptr<btCollisionObject>> triggers;
  struct Follower {
    btCollisionObject* trigger;
    btRigidBody* body;
    btTransform offset;  // from the rigid body's frame
  };
  std::vector<Follower> followers;

  struct Source {
    std::vector<BoxDesc> solid, trigger;
  };

  BareWorld(engine::World& scene, PhysicsWorld& physics) {
    world.setGravity(bt(physics.gravity()));
    world.setForceUpdateAllAabbs(false);  // as ours: static bounds are computed once
    for (int a = 0; a < layerCount; ++a)
      for (int b = 0; b < layerCount; ++b)
        if (physics.layersCollide(a, b)) filter.rows[a] |= layerBit(b);
    world.getPairCache()->setOverlapFilterCallback(&filter);

    std::map<std::uint32_t, std::pair<BodyId, Source>> sources;
    for (BoxCollider* c : scene.findObjectsOfType<BoxCollider>()) {
      if (!physics.contains(c->box())) continue;
      const BoxDesc d = physics.box(c->box());
      const BodyId body = physics.boxBody(c->box());
      auto& [id, source] = sources[body.index];
      id = body;
      (d.trigger ? source.trigger : source.solid).push_back(d);
    }
    std::map<std::uint32_t, const Rigidbody*> rigidbodies;
    for (Rigidbody* rb : scene.findObjectsOfType<Rigidbody>()) rigidbodies[rb->body().index] = rb;
    for (auto& [index, entry] : sources) {
      const auto it = rigidbodies.find(index);
      add(physics, entry.first, entry.second, it == rigidbodies.end() ? nullptr : it->second, static_cast<int>(index));
    }
  }
  ~BareWorld() {
    for (auto& t : triggers) world.removeCollisionObject(t.get());
    for (auto& b : bodies) world.removeRigidBody(b.get());
  }

  // One shape for boxes placed from `origin`; gives the frame the shape sits in.
  btCollisionShape* shapeOf(const std::vector<BoxDesc>& boxes, btVector3 origin) {
    if (boxes.size() == 1) {
      shapes.push_back(std::make_unique<btBoxShape>(bt(boxes.front().halfExtents)));
    } else {
      auto compound = std::make_unique<btCompoundShape>();
      for (const BoxDesc& d : boxes) {
        shapes.push_back(std::make_unique<btBoxShape>(bt(d.halfExtents)));
        compound->addChildShape(shifted(bt(d.center) - origin), shapes.back().get());
      }
      shapes.push_back(std::move(compound));
    }
    return shapes.back().get();
  }

  void add(PhysicsWorld& physics, BodyId id, const Source& source, const Rigidbody* rb, int number) {
    const Motion motion = physics.motion(id);
    const btTransform origin = bt(physics.pose(id));
    // The rigid body sits at the solid boxes' centre, weighted by volume.
    btVector3 centre(0, 0, 0);
    float volume = 0;
    for (const BoxDesc& d : source.solid) {
      const float v = d.halfExtents.x * d.halfExtents.y * d.halfExtents.z;
      centre += v * bt(d.center);
      volume += v;
    }
    if (volume > 0) centre /= volume;
    const int layer = physics.layer(id);
    const int motionKind = motion == Motion::Static ? 0 : motion == Motion::Kinematic ? 1 : 2;

    if (!source.solid.empty() || motion == Motion::Dynamic) {
      btCollisionShape* shape = nullptr;
      if (source.solid.empty()) {  // a dynamic body of triggers alone still falls
        shapes.push_back(std::make_unique<btCompoundShape>());
        shape = shapes.back().get();
      } else {
        shape = shapeOf(source.solid, centre);
      }
      const btScalar mass = motion == Motion::Dynamic ? physics.mass(id) : 0;
      btVector3 inertia(0, 0, 0);
      if (mass > 0 && !source.solid.empty()) shape->calculateLocalInertia(mass, inertia);
      btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape, inertia);
      info.m_startWorldTransform = origin * shifted(centre);
      info.m_friction = kFriction;
      info.m_linearSleepingThreshold = kSleep;
      info.m_angularSleepingThreshold = kSleep;
      if (rb) info.m_linearDamping = std::clamp(rb->drag, 0.0f, 1.0f);
      if (rb) info.m_angularDamping = std::clamp(rb->angularDrag, 0.0f, 1.0f);
      auto body = std::make_unique<btRigidBody>(info);
      body->setUserIndex(layer);
      body->setUserIndex2(motionKind);
      body->setUserIndex3(number);
      if (motion == Motion::Kinematic) {
        body->setCollisionFlags(body->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
        body->setActivationState(DISABLE_DEACTIVATION);
      }
      world.addRigidBody(body.get());
      if (motion == Motion::Dynamic) {
        if (!physics.usesGravity(id)) {
          body->setFlags(body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
          body->setGravity(btVector3(0, 0, 0));
        }
        body->setLinearVelocity(bt(physics.linearVelocity(id)));
        body->setAngularVelocity(bt(physics.angularVelocity(id)));
        body->setLinearFactor(bt(physics.linearFactor(id)));
        body->setAngularFactor(bt(physics.angularFactor(id)));
        if (!physics.isAwake(id)) body->setActivationState(ISLAND_SLEEPING);
      }
      if (motion != Motion::Static) moving.push_back(body.get());
      bodies.push_back(std::move(body));
    }

    if (!source.trigger.empty()) {
      const btVector3 at = source.trigger.size() == 1 ? bt(source.trigger.front().center) : btVector3(0, 0, 0);
      auto trigger = std::make_unique<btCollisionObject>();
      trigger->setCollisionShape(shapeOf(source.trigger, at));
      trigger->setWorldTransform(origin * shifted(at));
      trigger->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_NO_CONTACT_RESPONSE);
      trigger->setUserIndex(layer);
      trigger->setUserIndex2(motionKind);
      trigger->setUserIndex3(number);
      if (motion != Motion::Static) trigger->setActivationState(DISABLE_DEACTIVATION);
      world.addCollisionObject(trigger.get());
      if (motion == Motion::Dynamic)
        followers.push_back({trigger.get(), bodies.back().get(), shifted(-centre) * shifted(at)});
      triggers.push_back(std::move(trigger));
    }
  }

  void step() {
    world.stepSimulation(kStep, 0, kStep);
    for (const Follower& f : followers) f.trigger->setWorldTransform(f.body->getWorldTransform() * f.offset);
    for (btRigidBody* b : moving) {
      const btTransform& t = b->getWorldTransform();
      benchmark::DoNotOptimize(t.getOrigin());
      benchmark::DoNotOptimize(t.getRotation());
    }
  }
};

// Per-frame times of every timed frame of a run, and what the scene held.
struct Frames {
  std::vector<double> seconds;
  double bodies = 0, moving = 0, awake = 0, steps = 0;

  double median() {
    if (seconds.empty()) return 0;
    auto mid = seconds.begin() + static_cast<std::ptrdiff_t>(seconds.size() / 2);
    std::nth_element(seconds.begin(), mid, seconds.end());
    return *mid;
  }
  void report(benchmark::State& state, int iterations) {
    double total = 0;
    for (double s : seconds) total += s;
    state.counters["frame_median_us"] = median() * 1e6;
    state.counters["frame_mean_us"] = total / static_cast<double>(seconds.size()) * 1e6;
    state.counters["bodies"] = bodies / iterations;
    state.counters["moving"] = moving / iterations;
    state.counters["awake"] = awake / iterations;
    state.counters["steps"] = steps / iterations;
  }
};

// Plays up to the knife's release; false unless the chef is then toppling forward on it.
bool playToRelease(Level& level) {
  level.runUntil(kReleaseAt + 2 * kFrame);  // the lift reaches the chef in the frame after it
  const auto* sef = level.world().findObjectOfType<game::Oyuncu>();
  return !level.halted() && sef && sef->durum == game::OyuncuDurumlari::SagaYatiyor;
}

void census(Frames& frames, BareWorld& bare) {
  frames.bodies += static_cast<double>(bare.bodies.size() + bare.triggers.size());
  frames.moving += static_cast<double>(bare.moving.size());
  for (btRigidBody* b : bare.moving) frames.awake += b->isActive() ? 1 : 0;
}

void LevelFrame(benchmark::State& state) {
  Frames frames;
  int iterations = 0;
  for (auto _ : state) {
    Level level;
    if (!playToRelease(level)) {
      state.SkipWithError("the chef is not riding a released knife");
      return;
    }
    {
      BareWorld copy(level.world(), level.physics());
      census(frames, copy);
    }
    double window = 0;
    for (int i = 0; i < kTimedFrames; ++i) {
      const auto start = Clock::now();
      frames.steps += level.frame();
      const double s = std::chrono::duration<double>(Clock::now() - start).count();
      frames.seconds.push_back(s);
      window += s;
    }
    state.SetIterationTime(window);
    ++iterations;
  }
  frames.report(state, iterations);
}

void BareFrame(benchmark::State& state) {
  Frames frames;
  int iterations = 0;
  for (auto _ : state) {
    Level level;
    if (!playToRelease(level)) {
      state.SkipWithError("the chef is not riding a released knife");
      return;
    }
    BareWorld bare(level.world(), level.physics());
    census(frames, bare);
    std::vector<int> schedule;  // the steps the game takes in each frame from here
    for (int i = 0; i < kTimedFrames; ++i) schedule.push_back(level.frame());
    double window = 0;
    for (int steps : schedule) {
      const auto start = Clock::now();
      for (int s = 0; s < steps; ++s) bare.step();
      const double s = std::chrono::duration<double>(Clock::now() - start).count();
      frames.seconds.push_back(s);
      frames.steps += steps;
      window += s;
    }
    state.SetIterationTime(window);
    ++iterations;
  }
  frames.report(state, iterations);
}

// Prints, after the usual table, the level frame over the bare Bullet frame.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      const auto median = run.counters.find("frame_median_us"), mean = run.counters.find("frame_mean_us");
      if (median == run.counters.end() || mean == run.counters.end()) continue;
      // Under --benchmark_report_aggregates_only only the aggregates arrive: their median stands in.
      const bool single = run.run_type == Run::RT_Iteration;
      if (!single && run.aggregate_name != "median") continue;
      auto& row = (single ? rows_ : medianRows_)[run.run_name.function_name];
      row.median.push_back(median->second);
      row.mean.push_back(mean->second);
    }
    ConsoleReporter::ReportRuns(runs);
  }

  void Finalize() override {
    ConsoleReporter::Finalize();
    const auto& rows = rows_.empty() ? medianRows_ : rows_;
    const auto game = rows.find("LevelFrame"), bare = rows.find("BareFrame");
    if (game == rows.end() || bare == rows.end()) return;
    const double gm = mid(game->second.median), bm = mid(bare->second.median);
    const double ga = mid(game->second.mean), ba = mid(bare->second.mean);
    std::printf("\nLevel 1 frame, game and host over bare Bullet stepping the same bodies:\n");
    std::printf("  median per frame  %8.1f us  over %8.1f us  = %.2fx\n", gm, bm, gm / bm);
    std::printf("  mean per frame    %8.1f us  over %8.1f us  = %.2fx\n", ga, ba, ga / ba);
  }

 private:
  struct Row {
    std::vector<double> median, mean;
  };
  static double mid(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
  }
  std::map<std::string, Row> rows_, medianRows_;
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::RegisterBenchmark("BareFrame", BareFrame)->UseManualTime()->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("LevelFrame", LevelFrame)->UseManualTime()->Unit(benchmark::kMillisecond);
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
}
