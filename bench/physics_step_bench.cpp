// Stepping N boxes on a floor through PhysicsWorld, beside bare Bullet stepping the same boxes.
// Both sides read every position and rotation back after each step, as a host must to move its
// objects; PhysicsWorld also harvests contact events. Each iteration builds the scene (not timed) and times 150 steps
// (3 s): the fall, the impacts, the settling and the first sleepers.

#include "engine/physics/physics_world.h"

#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace engine::physics;

constexpr float stepLength = 0.02f;
constexpr int stepsPerRun = 150;
// Half a box's edge: the boxes are 0.5 wide on both sides, and stacked ones stand 2 * half apart.
constexpr float half = 0.25f;

// Same physical settings as PhysicsWorld's bodies, so both sides simulate the same thing.
constexpr btScalar friction = 0.7746f;
constexpr btScalar sleepThreshold = 0.05f;

enum class Layout { Pile, Stacks };

// Pile: boxes dropped in a loose grid from staggered heights. Stacks: towers of ten resting boxes.
std::vector<glm::vec3> boxPositions(Layout layout, int count) {
  std::vector<glm::vec3> positions;
  const int perTower = 10;
  // A Pile level holds 20 x 20 = 400 boxes, so 1000 boxes fill two levels and half of a third.
  // Stacks stand ten towers to a row.
  const int side = layout == Layout::Pile ? 20 : 10;
  for (int i = 0; i < count; ++i) {
    if (layout == Layout::Pile) {
      // For i = 845 the column is 45 and the level 2, which gives x -3.5, y 2.9, z -5.6. The 0.7
      // spacing leaves 0.2 between neighbours, and the stagger depends on the column alone, so
      // boxes above each other start 0.8 apart and clear.
      const int column = i % (side * side);
      const int level = i / (side * side);
      positions.push_back(
          {(column % side) * 0.7f - 7.0f, 1.0f + level * 0.8f + (column % 7) * 0.1f, (column / side) * 0.7f - 7.0f});
    } else {
      // For i = 123 the tower is 12 and the box the fourth in it: x -3, y 1.75, z -4. The lowest
      // box has its centre at half, so it starts resting on the floor's top at y = 0.
      const int tower = i / perTower;
      positions.push_back(
          {(tower % side) * 1.0f - 5.0f, half + (i % perTower) * 2 * half, (tower / side) * 1.0f - 5.0f});
    }
  }
  return positions;
}

void worldSteps(benchmark::State& state, Layout layout) {
  const auto positions = boxPositions(layout, static_cast<int>(state.range(0)));
  std::size_t events = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto world = std::make_unique<PhysicsWorld>();
    // The body's centre at -0.5 and the box's half height of 0.5 put the floor's top at y = 0,
    // where boxPositions expects it.
    const BodyId floor = world->createBody({{{0, -0.5f, 0}, {}}, Motion::Static, 1, true, 0, 0});
    world->addBox(floor, {{0, 0, 0}, {50, 0.5f, 50}, false, 0});
    std::vector<BodyId> bodies;
    for (glm::vec3 p : positions) {
      BodyDesc desc;
      desc.pose.position = p;
      bodies.push_back(world->createBody(desc));
      world->addBox(bodies.back(), {{0, 0, 0}, glm::vec3(half), false, 0});
    }
    state.ResumeTiming();

    for (int i = 0; i < stepsPerRun; ++i) {
      world->step(stepLength);
      // Counted after every step and summed over all iterations; the counter at the end divides by
      // the total number of steps.
      events += world->events().size();
      for (BodyId b : bodies) benchmark::DoNotOptimize(world->pose(b));
    }

    state.PauseTiming();
    // Destroyed while the timer is paused, so that teardown is not measured. The timer must run
    // again before the next pass, which begins by pausing it.
    world.reset();
    state.ResumeTiming();
  }
  state.counters["events/step"] = static_cast<double>(events) / static_cast<double>(state.iterations() * stepsPerRun);
}

// Members are built in the order declared and destroyed in reverse: the world keeps pointers to
// the four parts above it, so they must come first and outlive it.
struct BareWorld {
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
  btBoxShape floorShape{btVector3(50, 0.5f, 50)};
  btBoxShape boxShape{btVector3(half, half, half)};
  std::vector<std::unique_ptr<btRigidBody>> bodies;

  btRigidBody* add(btScalar mass, btCollisionShape* shape, const btVector3& at) {
    btVector3 inertia(0, 0, 0);
    // A mass of 0 makes a body static in Bullet, and its inertia stays zero; this is how the floor
    // is added.
    if (mass > 0) shape->calculateLocalInertia(mass, inertia);
    // There is no motion state, so the start transform goes into the info directly and poses are
    // read from the body itself.
    btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape, inertia);
    info.m_startWorldTransform.setOrigin(at);
    info.m_friction = friction;
    info.m_linearSleepingThreshold = sleepThreshold;
    info.m_angularSleepingThreshold = sleepThreshold;
    bodies.push_back(std::make_unique<btRigidBody>(info));
    // The Bullet world keeps only the raw pointer; the bodies vector owns the body.
    world.addRigidBody(bodies.back().get());
    return bodies.back().get();
  }

  // The bodies are declared last and so die before the world. They are taken out here, while both
  // still exist, so that the world is not left pointing at freed bodies.
  ~BareWorld() {
    for (auto& b : bodies) world.removeRigidBody(b.get());
  }
};

void bareSteps(benchmark::State& state, Layout layout) {
  const auto positions = boxPositions(layout, static_cast<int>(state.range(0)));
  for (auto _ : state) {
    state.PauseTiming();
    auto bare = std::make_unique<BareWorld>();
    // Set before any body is added, since addRigidBody hands the world's gravity to the body.
    bare->world.setGravity(btVector3(0, -9.81f, 0));
    bare->add(0, &bare->floorShape, btVector3(0, -0.5f, 0));
    for (glm::vec3 p : positions) bare->add(1, &bare->boxShape, btVector3(p.x, p.y, p.z));
    state.ResumeTiming();

    for (int i = 0; i < stepsPerRun; ++i) {
      // With 0 as the substep limit Bullet takes a single step of exactly the time given, with no
      // accumulated remainder or interpolation.
      bare->world.stepSimulation(stepLength, 0, stepLength);
      for (auto& b : bare->bodies) {
        const btTransform& t = b->getWorldTransform();
        benchmark::DoNotOptimize(t.getOrigin());
        // The basis matrix is turned into a quaternion here, so that conversion is part of the
        // measured read-back.
        benchmark::DoNotOptimize(t.getRotation());
      }
    }

    state.PauseTiming();
    bare.reset();
    state.ResumeTiming();
  }
}

// Prints, after the usual table, each PhysicsWorld time over the bare Bullet time of its scene.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    // Aggregates carry a suffix such as "_median" in their name and get their own entry; repeated
    // runs of one name overwrite each other, leaving the last.
    for (const Run& run : runs) times_[run.benchmark_name()] = run.GetAdjustedRealTime();
    ConsoleReporter::ReportRuns(runs);
  }

  void Finalize() override {
    ConsoleReporter::Finalize();
    std::printf("\nPhysicsWorld over bare Bullet (same boxes, %d steps):\n", stepsPerRun);
    for (const auto& [name, time] : times_) {
      const auto at = name.find("/World/");
      const auto aggregate = name.rfind('_');
      // Keeps World entries that are plain runs or medians: "Pile/World/200" and
      // "Pile/World/200_median" pass, "Pile/World/200_mean" does not.
      if (at == std::string::npos || (aggregate != std::string::npos && name.compare(aggregate, 7, "_median") != 0))
        continue;
      std::string bareName = name;
      // "/World/" is 7 characters long. Any suffix stays, so a median is set against the bare
      // median. If a filter left the bare run out, no line is printed.
      bareName.replace(at, 7, "/Bare/");
      if (auto bare = times_.find(bareName); bare != times_.end())
        std::printf("  %-24s %.2fx  (%.3f ms per step)\n", name.c_str(), time / bare->second, time / stepsPerRun);
    }
  }

 private:
  std::map<std::string, double> times_;
};

}  // namespace

int main(int argc, char** argv) {
  for (auto [name, layout] : {std::pair{"Pile", Layout::Pile}, std::pair{"Stacks", Layout::Stacks}}) {
    // The layout is passed on to the function after the state. The "/Bare/" and "/World/" parts of
    // the names are what the reporter pairs runs by, and the millisecond unit is what its per-step
    // figure relies on.
    benchmark::RegisterBenchmark((std::string(name) + "/Bare").c_str(), bareSteps, layout)
        ->Arg(200)
        ->Arg(1000)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark((std::string(name) + "/World").c_str(), worldSteps, layout)
        ->Arg(200)
        ->Arg(1000)
        ->Unit(benchmark::kMillisecond);
  }
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
}
