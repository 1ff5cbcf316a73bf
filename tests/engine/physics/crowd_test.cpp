// Trigger pairs are made only where a side listens. The contacts a listener hears must be exactly
// those it heard when every pair was made, on the same steps, while crowds of unheard trigger
// cubes make no pairs at all.
#include "tests/engine/physics/physics_fixture.h"

#include <algorithm>
#include <map>
#include <string>

namespace engine::physics::testing {
namespace {

const char* kindName(ContactKind kind) {
  switch (kind) {
    case ContactKind::CollisionBegin: return "begin";
    case ContactKind::CollisionStay: return "stay";
    case ContactKind::CollisionEnd: return "end";
    case ContactKind::TriggerEnter: return "enter";
    case ContactKind::TriggerExit: return "exit";
    case ContactKind::Cancelled: break;
  }
  return "cancelled";
}

// Two boxes of 27 kinematic trigger cubes at one spot on a floor, as the game builds boxes, with
// what moves among them: a chef gliding through a coin into the boxes, a knife growing up through
// them, a cube cut loose that turns solid and lands, a lid lowered into a still sensor that
// listens and a trigger chip falling through that sensor, the boxes and the floor.
struct Crowd {
  PhysicsWorld world;
  std::map<std::uint64_t, std::string> names;
  std::map<std::uint64_t, bool> listens;
  std::map<std::uint64_t, BoxId> boxes;
  std::map<std::uint64_t, BodyId> bodies;
  std::size_t mostPairs = 0;

  // everyoneListens: every trigger pair made, as before listening counted.
  explicit Crowd(bool everyoneListens) {
    auto add = [&](std::uint64_t id, std::string name, glm::vec3 at, Motion motion, glm::vec3 half, bool trigger,
                   bool hears) {
      BodyDesc desc;
      desc.pose.position = at;
      desc.motion = motion;
      desc.userData = id;
      desc.listensToTriggers = hears || everyoneListens;
      bodies[id] = world.createBody(desc);
      boxes[id] = world.addBox(bodies[id], {{0, 0, 0}, half, trigger, id});
      names[id] = std::move(name);
      listens[id] = hears;
    };
    add(1, "floor", {0, -0.5f, 0}, Motion::Static, {50, 0.5f, 50}, false, false);
    for (std::uint64_t id = 100; id < 154; ++id) {
      const int i = static_cast<int>(id - 100) % 27;
      const glm::vec3 at{1.1f * static_cast<float>(i % 3 - 1), 0.55f + 1.1f * static_cast<float>(i / 3 % 3),
                         1.1f * static_cast<float>(i / 9 - 1)};
      add(id, "cube" + std::to_string(id), at, Motion::Kinematic, glm::vec3(0.55f), true, false);
    }
    add(2, "coin", {5, 1.5f, 0}, Motion::Static, glm::vec3(0.8f), true, false);
    add(3, "chef", {8, 1.5f, 0}, Motion::Dynamic, {0.5f, 1.0f, 0.5f}, false, true);
    world.setUseGravity(bodies[3], false);
    world.setLinearVelocity(bodies[3], {-8, 0, 0});
    add(4, "knife", {-0.3f, 0, 0.2f}, Motion::Kinematic, glm::vec3(0.05f), false, true);
    add(5, "sensor", {0, 6, 0}, Motion::Static, glm::vec3(0.5f), true, true);
    add(6, "lid", {3, 6, 0}, Motion::Kinematic, glm::vec3(0.3f), true, false);
    add(7, "chip", {0.2f, 8, 0.1f}, Motion::Dynamic, glm::vec3(0.1f), true, false);
  }

  // One step of play; what the listeners heard and every collision, as text.
  std::vector<std::string> step(int n) {
    const float height = 0.1f * static_cast<float>(n + 1);
    world.setBoxGeometry(boxes[4], {0, height / 2, 0}, {0.05f, height / 2, 0.05f});
    if (n < 30) world.moveKinematic(bodies[6], {{3 - 0.1f * static_cast<float>(n + 1), 6, 0}, {}});
    const std::uint64_t cut = 113;  // the middle cube of the first box
    if (n == 20) world.setMotion(bodies[cut], Motion::Dynamic);
    if (n == 22) world.setBoxTrigger(boxes[cut], false);
    world.step(stepLength);
    mostPairs = std::max(mostPairs, world.pairCount());
    std::vector<std::string> heard;
    for (const ContactEvent& e : world.events()) {
      const bool trigger = e.kind == ContactKind::TriggerEnter || e.kind == ContactKind::TriggerExit;
      if (trigger && !listens[e.a.userData] && !listens[e.b.userData]) continue;
      const auto [first, second] = std::minmax(names[e.a.userData], names[e.b.userData]);
      heard.push_back(std::to_string(n) + " " + kindName(e.kind) + " " + first + " " + second);
    }
    std::sort(heard.begin(), heard.end());
    return heard;
  }
};

TEST(PhysicsCrowd, ListenersHearTheSameContactsOnTheSameStepsWhileUnheardCubesMakeNoPairs) {
  Crowd before(true);
  Crowd now(false);
  std::vector<std::string> heardBefore, heardNow;
  for (int n = 0; n < 80; ++n) {
    for (std::string& s : before.step(n)) heardBefore.push_back(std::move(s));
    for (std::string& s : now.step(n)) heardNow.push_back(std::move(s));
  }
  EXPECT_EQ(heardNow, heardBefore);
  // The pairs that are not made change nothing of how bodies move, to the last bit.
  for (const std::uint64_t id : {3, 7, 113}) {
    EXPECT_EQ(now.world.pose(now.bodies[id]).position, before.world.pose(before.bodies[id]).position) << now.names[id];
  }

  // Each kind of contact the play is meant to show did come.
  auto heard = [&](const std::string& what) {
    return std::any_of(heardNow.begin(), heardNow.end(),
                       [&](const std::string& s) { return s.find(what) != std::string::npos; });
  };
  for (const char* what : {"enter chef coin", "exit chef coin", "enter chef cube", "cube113 knife", "enter lid sensor",
                           "enter chip sensor", "begin cube113 floor"})
    EXPECT_TRUE(heard(what)) << what << " in " << ::testing::PrintToString(heardNow);

  // The two boxes alone make 158 pairs each within themselves and more between them.
  EXPECT_GT(before.mostPairs, 2u * 158u);
  EXPECT_LT(now.mostPairs, 60u);
}

}  // namespace
}  // namespace engine::physics::testing
