#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <iterator>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/world.h"
#include "tests/support/types.h"

namespace engine {
namespace {

std::vector<std::string>* gLog = nullptr;  // test-only sink shared by the recorders below

void note(const std::string& what) {
  if (gLog) gLog->push_back(what);
}

class Recorder : public Component {
 public:
  std::string tag = "r";
  void awake() override { note(tag + ".awake"); }
  void onEnable() override { note(tag + ".enable"); }
  void onDisable() override { note(tag + ".disable"); }
  void start() override { note(tag + ".start"); }
  void fixedUpdate() override { note(tag + ".fixed"); }
  void update() override { note(tag + ".update"); }
  void lateUpdate() override { note(tag + ".late"); }
  void onDestroy() override { note(tag + ".destroy"); }
  void Ping() { note(tag + ".ping@" + std::to_string(time().frameCount)); }
  Routine Wait(float seconds) {
    note(tag + ".routine-begin");
    co_await WaitSeconds{seconds};
    note(tag + ".routine-end@" + std::to_string(time().frameCount));
  }
  // Starts routines, growing the world's list of them, then fails.
  Routine SpawnThenFail(bool waitFirst) {
    if (waitFirst) co_await NextFrame{};
    for (int i = 0; i < 32; ++i) startRoutine(Wait(0.05f));
    throw std::runtime_error("boom");
  }
  Routine Steps() {
    co_await NextPhysicsStep{};
    note(tag + ".after-step");
    co_await NextFrame{};
    note(tag + ".next-frame@" + std::to_string(time().frameCount));
  }
};

class Passive : public Component {};

// Notes its updates and runs what a test gives it during one, as game code changes the world
// from inside a frame.
class Scripted : public Component {
 public:
  std::string tag = "s";
  std::function<void(Scripted&)> during;
  std::function<void(Scripted&)> late;
  void update() override {
    note(tag + ".update");
    if (during) during(*this);
  }
  void lateUpdate() override {
    if (late) late(*this);
  }
  void onDestroy() override { note(tag + ".destroy"); }
};

// Not registered: made from its base's description, as a builder may, it still runs its own update.
class LoudScripted : public Scripted {
 public:
  void update() override { note(tag + ".loud"); }
};

// Makes a child of its own object as it goes, as an effect left behind by a dying object might.
class SpawnsOnDestroy : public Component {
 public:
  void onDestroy() override { world().spawn("late", &gameObject()).addComponent<Recorder>().tag = "late"; }
};

// Removes its own object at once when it wakes, as a second copy of a single-instance manager does.
class SelfRemover : public Component {
 public:
  void awake() override {
    note("remover.awake");
    world().destroyImmediate(gameObject());
  }
  void onEnable() override { note("remover.enable"); }
  void onDestroy() override { note("remover.destroy"); }
};

// Classes to find by: a base and its subclass, an interface beside Component, one left unregistered.
class Sensor : public Component {};
class Heat : public Sensor {};
struct Listener {
  virtual ~Listener() = default;
  int heard = 0;
};
class Bell : public Component, public Listener {};
class Loose : public Sensor {};

const TypeRegistry& types() {
  return korvalen::test::typesOnce([](TypeRegistry& r) {
    r.add<Recorder>("Recorder").field("tag", &Recorder::tag).method<&Recorder::Ping>("Ping");
    r.add<Passive>("Passive");
    r.add<Scripted>("Scripted");
    r.add<SelfRemover>("SelfRemover");
    r.add<SpawnsOnDestroy>("SpawnsOnDestroy");
    r.add<Sensor>("Sensor");
    r.add<Heat>("Heat");
    r.add<Bell>("Bell");
  });
}

class WorldTest : public ::testing::Test {
 protected:
  void SetUp() override { gLog = &log; }
  void TearDown() override { gLog = nullptr; }
  std::vector<std::string> log;
  World world{types()};
};

TEST_F(WorldTest, HooksRunInFrameOrder) {
  GameObject& o = world.createObject("o");
  o.addComponent<Recorder>();
  EXPECT_TRUE(log.empty()) << "hooks wait for the whole tree";
  world.initialise(o);
  EXPECT_EQ(log, (std::vector<std::string>{"r.awake", "r.enable"}));
  log.clear();
  world.frame(0.02);
  EXPECT_EQ(log, (std::vector<std::string>{"r.start", "r.fixed", "r.update", "r.late"}));
}

struct StepCase {
  double frameSeconds;
  int frames;
  int expectedSteps;
};

void PrintTo(const StepCase& c, std::ostream* os) { *os << c.frames << " x " << c.frameSeconds << " s"; }

class PhysicsSteps : public WorldTest, public ::testing::WithParamInterface<StepCase> {};

TEST_P(PhysicsSteps, AsManyAsAccumulatedTimeAsks) {
  const auto [frameSeconds, frames, expected] = GetParam();
  world.spawn("o").addComponent<Recorder>();
  for (int i = 0; i < frames; ++i) world.frame(frameSeconds);
  EXPECT_EQ(std::count(log.begin(), log.end(), "r.fixed"), expected);
}

INSTANTIATE_TEST_SUITE_P(FrameTimes, PhysicsSteps,
                         ::testing::Values(StepCase{0.02, 10, 10}, StepCase{1.0 / 60, 60, 50},
                                           StepCase{1.0 / 30, 30, 50}, StepCase{0.1, 3, 15}, StepCase{0.01, 7, 3},
                                           // A frame of a whole second is capped to a third of one.
                                           StepCase{1.0, 1, 16}));

struct ScaleCase {
  float scale;
  int expectedFrame;  // frame at 50 fps in which a call due after 1 game second fires; 0: never
};

void PrintTo(const ScaleCase& c, std::ostream* os) { *os << "scale " << c.scale; }

class TimeScales : public WorldTest, public ::testing::WithParamInterface<ScaleCase> {};

TEST_P(TimeScales, CallsAndRoutinesWaitGameSeconds) {
  const auto [scale, expectedFrame] = GetParam();
  auto& r = world.spawn("o").addComponent<Recorder>();
  world.setTimeScale(scale);
  r.invoke("Ping", 1.0f);
  r.startRoutine(r.Wait(1.0f));
  for (int i = 0; i < 200; ++i) world.frame(0.02);
  const std::string ping = "r.ping@" + std::to_string(expectedFrame);
  const std::string end = "r.routine-end@" + std::to_string(expectedFrame);
  EXPECT_EQ(std::count(log.begin(), log.end(), "r.routine-begin"), 1) << "a routine runs to its first wait at once";
  if (expectedFrame == 0) {
    for (const auto& line : log) EXPECT_EQ(line.find("ping"), std::string::npos) << line;
    for (const auto& line : log) EXPECT_EQ(line.find("routine-end"), std::string::npos) << line;
  } else {
    EXPECT_NE(std::find(log.begin(), log.end(), ping), log.end());
    EXPECT_NE(std::find(log.begin(), log.end(), end), log.end());
  }
}

INSTANTIATE_TEST_SUITE_P(Scales, TimeScales,
                         ::testing::Values(ScaleCase{1.0f, 50}, ScaleCase{0.3f, 167}, ScaleCase{0.0f, 0}));

TEST_F(WorldTest, RoutineWaitsForPhysicsStepAndFrame) {
  auto& r = world.spawn("o").addComponent<Recorder>();
  r.startRoutine(r.Steps());
  world.frame(0.01);  // no physics step in this frame
  EXPECT_EQ(std::count(log.begin(), log.end(), "r.after-step"), 0);
  world.frame(0.01);
  EXPECT_EQ(std::count(log.begin(), log.end(), "r.after-step"), 1);
  world.frame(0.01);
  EXPECT_NE(std::find(log.begin(), log.end(), "r.next-frame@3"), log.end());
}

// The failing routine's own entry moves when its children grow the list; under AddressSanitizer
// a reference kept across the resume is a use after free.
class FailingRoutines : public WorldTest, public ::testing::WithParamInterface<bool> {};

TEST_P(FailingRoutines, ARoutineThatStartsRoutinesAndThrowsLeavesTheOthersRunning) {
  auto& r = world.spawn("o").addComponent<Recorder>();
  r.startRoutine(r.SpawnThenFail(GetParam()));
  for (int i = 0; i < 10; ++i) world.frame(0.02);
  EXPECT_EQ(std::count(log.begin(), log.end(), "r.routine-begin"), 32);
  EXPECT_EQ(std::count_if(log.begin(), log.end(), [](auto& l) { return l.starts_with("r.routine-end"); }), 32);
}

INSTANTIATE_TEST_SUITE_P(When, FailingRoutines, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "AfterAFrame" : "AtStart"; });

TEST_F(WorldTest, RepeatingCallsAndCancel) {
  auto& r = world.spawn("o").addComponent<Recorder>();
  r.invokeRepeating("Ping", 0.1f, 0.1f);
  for (int i = 0; i < 25; ++i) world.frame(0.02);  // half a second
  EXPECT_EQ(std::count_if(log.begin(), log.end(), [](auto& l) { return l.starts_with("r.ping"); }), 5);
  EXPECT_TRUE(r.isInvoking("Ping"));
  r.cancelInvoke("Ping");
  EXPECT_FALSE(r.isInvoking("Ping"));
}

TEST_F(WorldTest, RemovalHappensAtTheEndOfTheFrame) {
  GameObject& o = world.spawn("o");
  o.addComponent<Recorder>().tag = "a";
  GameObject& child = world.spawn("child", &o);
  child.addComponent<Recorder>().tag = "b";
  Ref<GameObject> ref(&o);
  world.frame(0.02);
  log.clear();
  world.destroy(o);
  EXPECT_TRUE(ref) << "still there until the frame ends";
  EXPECT_TRUE(o.destroyed());
  EXPECT_EQ(world.find("o"), nullptr);
  world.frame(0.02);
  EXPECT_FALSE(ref);
  EXPECT_EQ(log, (std::vector<std::string>{"a.disable", "b.disable", "a.destroy", "b.destroy"}));
}

// The frame's lists change under its walk: what is removed is skipped at once, what is added
// waits for the next frame, and an object made under one that is going goes with it.
TEST_F(WorldTest, ListsChangedDuringAFrame) {
  GameObject& a = world.spawn("a");
  auto& first = a.addComponent<Scripted>();
  first.tag = "first";
  GameObject& b = world.spawn("b");
  b.addComponent<Scripted>().tag = "removed";
  GameObject& c = world.spawn("c");
  c.addComponent<Scripted>().tag = "disabled";
  first.during = [&](Scripted& self) {
    world.destroy(b);
    c.getComponent<Scripted>()->setEnabled(false);
    GameObject& made = world.spawn("made");
    made.addComponent<Scripted>().tag = "made";
    // A child of the object going now, with its own update.
    world.spawn("orphan", &b).addComponent<Scripted>().tag = "orphan";
    self.during = nullptr;
  };
  world.frame(0.02);
  EXPECT_EQ(log, (std::vector<std::string>{"first.update", "removed.destroy", "orphan.destroy"}));
  log.clear();
  world.frame(0.02);
  EXPECT_EQ(log, (std::vector<std::string>{"first.update", "made.update"}));
}

// The frame walks stretches of one class at a time: classes that alternate keep the order in which
// their components came, a component disabled by one of another class is skipped at once, and a
// component described by its base class runs its own override.
TEST_F(WorldTest, UpdatesOfMixedClassesKeepTheirOrder) {
  GameObject& o = world.createObject("o");
  auto& first = o.addComponent<Scripted>();
  first.tag = "a";
  o.addComponent<Recorder>().tag = "b";
  o.addComponent(std::make_unique<LoudScripted>(), *types().of<Scripted>());
  GameObject& p = world.createObject("p");
  p.addComponent<Recorder>().tag = "c";
  auto& skipped = p.addComponent<Recorder>();
  skipped.tag = "skipped";
  p.addComponent<Scripted>().tag = "d";
  first.during = [&](Scripted&) { skipped.setEnabled(false); };
  world.initialise(o);
  world.initialise(p);
  world.frame(0.02);
  std::vector<std::string> updates;
  std::copy_if(log.begin(), log.end(), std::back_inserter(updates),
               [](auto& l) { return l.ends_with(".update") || l.ends_with(".loud"); });
  EXPECT_EQ(updates, (std::vector<std::string>{"a.update", "b.update", "s.loud", "c.update", "d.update"}));
}

// An object made under a going one by its removal hooks goes with it, hooks and all: kept, it
// would hang from a freed parent.
TEST_F(WorldTest, AnObjectMadeUnderAGoingOneByItsRemovalHooksGoesWithIt) {
  GameObject& o = world.spawn("o");
  o.addComponent<SpawnsOnDestroy>();
  world.frame(0.02);
  world.destroy(o);
  world.frame(0.02);
  EXPECT_EQ(world.find("late"), nullptr);
  EXPECT_EQ(world.objects().size(), 0u);
  std::vector<std::string> late;
  std::copy_if(log.begin(), log.end(), std::back_inserter(late), [](auto& l) { return l.starts_with("late."); });
  EXPECT_EQ(late, (std::vector<std::string>{"late.disable", "late.destroy"}));
}

// A component made in a late update waits for a start in the next frame; when its object goes at
// the end of this one, that start must never come, as its memory has gone.
TEST_F(WorldTest, AComponentMadeLateUnderAnObjectGoingNowNeverStarts) {
  GameObject& doomed = world.spawn("doomed");
  auto& maker = world.spawn("maker").addComponent<Scripted>();
  maker.late = [&](Scripted& self) {
    world.destroy(doomed);
    world.spawn("child", &doomed).addComponent<Recorder>().tag = "child";
    self.late = nullptr;
  };
  world.frame(0.02);
  world.frame(0.02);
  std::vector<std::string> child;
  std::copy_if(log.begin(), log.end(), std::back_inserter(child), [](auto& l) { return l.starts_with("child."); });
  EXPECT_EQ(child, (std::vector<std::string>{"child.disable", "child.destroy"})) << "and no start";
}

// Components come and go every frame, their places in the world's lists taken again at once:
// every live one is called exactly once a frame, and no removed one ever again.
TEST_F(WorldTest, ComponentsComingAndGoingEveryFrameAreEachCalledOnce) {
  std::vector<GameObject*> live;
  int made = 0;
  auto make = [&] {
    GameObject& o = world.spawn("o");
    o.addComponent<Scripted>().tag = std::to_string(made++);
    live.push_back(&o);
  };
  // First on the list: what it removes has not yet been called this frame.
  auto& driver = world.spawn("driver").addComponent<Scripted>();
  for (int i = 0; i < 8; ++i) make();
  driver.during = [&](Scripted&) {
    // The oldest two go, three come, and one more on an object that goes too.
    world.destroy(*live[0]);
    world.destroy(*live[1]);
    world.spawn("late", live[1]).addComponent<Scripted>().tag = "late";
    live.erase(live.begin(), live.begin() + 2);
    make();
    make();
    make();
  };
  for (int frame = 0; frame < 12; ++frame) {
    log.clear();
    std::vector<std::string> expected;
    for (size_t i = 2; i < live.size(); ++i) expected.push_back(live[i]->getComponent<Scripted>()->tag + ".update");
    world.frame(0.02);
    std::vector<std::string> updates;
    for (const auto& line : log) {
      if (line.ends_with(".update") && line != "s.update") updates.push_back(line);
    }
    // Those removed are skipped at once; those made wait for the next frame.
    EXPECT_EQ(updates, expected) << "frame " << frame;
  }
}

TEST_F(WorldTest, AComponentAddedToALiveObjectMayRemoveThatObjectAsItWakes) {
  GameObject& o = world.spawn("copy");
  Ref<GameObject> ref(&o);
  o.addComponent<SelfRemover>();
  EXPECT_FALSE(ref) << "gone once its hooks are done";
  EXPECT_EQ(world.find("copy"), nullptr);
  EXPECT_EQ(log, (std::vector<std::string>{"remover.awake", "remover.destroy"}));
  world.frame(0.02);
}

TEST_F(WorldTest, DelayedRemovalAndScheduledCallsDieWithTheirObject) {
  GameObject& o = world.spawn("o");
  auto& r = o.addComponent<Recorder>();
  r.invoke("Ping", 1.0f);
  world.destroy(o, 0.5f);
  Ref<GameObject> ref(&o);
  for (int i = 0; i < 24; ++i) world.frame(0.02);
  EXPECT_TRUE(ref);
  for (int i = 0; i < 30; ++i) world.frame(0.02);
  EXPECT_FALSE(ref);
  for (const auto& line : log) EXPECT_EQ(line.find("ping"), std::string::npos);
}

TEST_F(WorldTest, DeactivationDisablesAndStopsRoutines) {
  GameObject& o = world.spawn("o");
  auto& r = o.addComponent<Recorder>();
  r.startRoutine(r.Wait(0.1f));
  o.setActive(false);
  for (int i = 0; i < 20; ++i) world.frame(0.02);
  EXPECT_NE(std::find(log.begin(), log.end(), "r.disable"), log.end());
  for (const auto& line : log) {
    EXPECT_EQ(line.find("routine-end"), std::string::npos);
    EXPECT_EQ(line.find("update"), std::string::npos);
  }
  log.clear();
  o.setActive(true);
  world.frame(0.02);
  EXPECT_EQ(log, (std::vector<std::string>{"r.enable", "r.start", "r.fixed", "r.update", "r.late"}));
}

TEST_F(WorldTest, ScenesAndSurvivors) {
  const int scene = world.activeScene();
  GameObject& keep = world.spawn("keep");
  world.dontDestroyOnLoad(keep);
  world.spawn("gone");
  world.destroyScene(scene);
  EXPECT_NE(world.find("keep"), nullptr);
  EXPECT_EQ(world.find("gone"), nullptr);
}

TEST_F(WorldTest, PassiveComponentsAreOnNoFrameList) {
  EXPECT_EQ(types().of<Passive>()->hooks, 0u);
  EXPECT_EQ(types().of<Recorder>()->hooks, kHookFixedUpdate | kHookUpdate | kHookLateUpdate);
}

// A search remembers per class whether it is the one asked for; every kind of class must still come
// out right, in the order of the objects, each time it is met.
TEST_F(WorldTest, FindingByClassTakesSubclassesInterfacesAndUnregisteredClassesInOrder) {
  GameObject& root = world.createObject("root");
  std::vector<Component*> sensors, listeners, heats;
  for (int round = 0; round < 3; ++round) {
    GameObject& o = world.createObject("o" + std::to_string(round), &root);
    heats.push_back(&o.addComponent<Heat>());
    sensors.push_back(heats.back());
    o.addComponent<Passive>();
    Bell& bell = o.addComponent<Bell>();
    listeners.push_back(&bell);
    sensors.push_back(&o.addComponent<Sensor>());
    sensors.push_back(&o.addComponent<Loose>());
  }
  world.initialise(root);
  auto asComponents = [](const auto& found) { return std::vector<Component*>(found.begin(), found.end()); };
  EXPECT_EQ(asComponents(world.findObjectsOfType<Sensor>()), sensors);
  EXPECT_EQ(asComponents(world.findObjectsOfType<Heat>()), heats);
  std::vector<Sensor*> inChildren;
  root.getComponentsInChildren(inChildren);
  EXPECT_EQ(asComponents(inChildren), sensors);
  const std::vector<Listener*> found = world.findObjectsOfType<Listener>();
  ASSERT_EQ(found.size(), 3u);
  for (size_t i = 0; i < found.size(); ++i) EXPECT_EQ(found[i], dynamic_cast<Listener*>(listeners[i]));
  EXPECT_EQ(world.findObjectOfType<Loose>(), dynamic_cast<Loose*>(sensors[2]));
}

// Asking an object for a component by class remembers per pair of classes what the cast said; a
// subclass given its base's description must still be told apart from its base, in both kinds of
// search, whichever was asked first.
TEST_F(WorldTest, SearchesByClassTellASubclassGivenItsBasesDescriptionFromTheBase) {
  GameObject& plain = world.createObject("plain");
  Scripted& base = plain.addComponent<Scripted>();
  GameObject& loud = world.createObject("loud");
  loud.addComponent<Passive>();
  Component& sub = loud.addComponent(std::make_unique<LoudScripted>(), *types().of<Scripted>());
  Bell& bell = loud.addComponent<Bell>();
  world.initialise(plain);
  world.initialise(loud);
  for (int round = 0; round < 2; ++round) {
    EXPECT_EQ(plain.getComponent<LoudScripted>(), nullptr);
    EXPECT_EQ(plain.getComponent<Scripted>(), &base);
    EXPECT_EQ(loud.getComponent<LoudScripted>(), &sub);
    EXPECT_EQ(loud.getComponent<Scripted>(), &sub);
    EXPECT_EQ(loud.getComponent<Listener>(), static_cast<Listener*>(&bell));
    EXPECT_EQ(plain.getComponent<Listener>(), nullptr);
    std::vector<Component*> all;
    loud.getComponents(all);
    EXPECT_EQ(all.size(), 3u);
    EXPECT_EQ(world.findObjectsOfType<LoudScripted>(), (std::vector<LoudScripted*>{dynamic_cast<LoudScripted*>(&sub)}));
  }
}

// Searches by class go by an index of the components by class, yet must give what a walk over
// every object and each one's components gives, in that order: after removals have moved objects
// about the world's list, with objects switched off, and with components gone on their own.
TEST_F(WorldTest, SearchesByClassFindWhatAWalkOverTheObjectsFindsInItsOrder) {
  auto walk = [&](bool includeInactive) {
    std::vector<Sensor*> out;
    for (const auto& o : world.objects()) {
      if (o->destroyed() || (!includeInactive && !o->activeInHierarchy())) continue;
      for (const auto& c : o->components()) {
        if (auto* s = dynamic_cast<Sensor*>(c.get()); s && !c->destroyed()) out.push_back(s);
      }
    }
    return out;
  };
  std::vector<GameObject*> made;
  auto make = [&](int i) {
    GameObject& o = world.spawn("o" + std::to_string(i));
    if (i % 3 == 0) o.addComponent<Passive>();
    o.addComponent<Heat>();
    if (i % 2 == 0) o.addComponent<Sensor>();
    if (i % 4 == 1) o.addComponent<Loose>();
    made.push_back(&o);
  };
  for (int i = 0; i < 10; ++i) make(i);
  const std::vector<std::function<void()>> steps = {
      [&] { world.destroy(*made[1]); },
      [&] { made[4]->setActive(false); },
      [&] { world.destroy(*made[0]->getComponent<Heat>()); },
      [&] {
        make(10);
        make(11);
        world.destroy(*made[7]);
      },
      [&] { world.spawn("child", made[5]).addComponent<Heat>(); },
      [&] { world.destroy(*made[5]); },
  };
  for (size_t step = 0; step <= steps.size(); ++step) {
    if (step > 0) steps[step - 1]();
    world.frame(0.02);
    for (bool includeInactive : {false, true}) {
      const std::vector<Sensor*> expected = walk(includeInactive);
      EXPECT_EQ(world.findObjectsOfType<Sensor>(includeInactive), expected) << "after step " << step;
      EXPECT_EQ(world.findObjectOfType<Sensor>(includeInactive), expected.empty() ? nullptr : expected.front());
    }
  }
}

// Removals close up the frame's lists: an entry that moves must still answer to its component, so
// a later disable or enable reaches the right entry.
TEST_F(WorldTest, ComponentsMovedUpTheListsStillAnswerToEnablingAndDisabling) {
  std::vector<Recorder*> rs;
  for (int i = 0; i < 5; ++i) {
    GameObject& o = world.spawn("o" + std::to_string(i));
    rs.push_back(&o.addComponent<Recorder>());
    rs.back()->tag = std::to_string(i);
  }
  world.frame(0.02);
  world.destroy(rs[0]->gameObject());
  world.destroy(*rs[2]);
  world.frame(0.02);
  rs[3]->setEnabled(false);
  auto updates = [&] {
    log.clear();
    world.frame(0.02);
    std::vector<std::string> out;
    std::copy_if(log.begin(), log.end(), std::back_inserter(out), [](auto& l) { return l.ends_with(".update"); });
    return out;
  };
  EXPECT_EQ(updates(), (std::vector<std::string>{"1.update", "4.update"}));
  rs[3]->setEnabled(true);
  rs[4]->setEnabled(false);
  EXPECT_EQ(updates(), (std::vector<std::string>{"1.update", "3.update"}));
}

// Memory of removed objects and components is used again for new ones: a reference to the old one
// must stay empty, also one first asked for by a host part as the object goes.
TEST_F(WorldTest, ReferencesToRemovedObjectsStayEmptyWhenTheirMemoryIsUsedAgain) {
  struct Taker : System {
    int removed = 0;
    bool seenAlive = false;
    void objectRemoved(GameObject& o) override {
      ++removed;
      seenAlive |= static_cast<bool>(Ref<GameObject>(&o));
    }
  } taker;
  world.addSystem(taker);
  // Never referred to before it goes.
  world.destroy(world.spawn("unreferred"));
  world.frame(0.02);
  GameObject& old = world.spawn("old");
  Recorder& oldComponent = old.addComponent<Recorder>();
  Ref<GameObject> toObject(&old);
  Ref<Component> toComponent(&oldComponent);
  world.destroy(old);
  world.frame(0.02);
  EXPECT_EQ(taker.removed, 2);
  EXPECT_FALSE(taker.seenAlive) << "a reference made as the object goes";
  GameObject& made = world.spawn("made");
  Recorder& madeComponent = made.addComponent<Recorder>();
  EXPECT_EQ(&made, &old) << "the pool gives the freed memory to the next object";
  EXPECT_EQ(&madeComponent, &oldComponent);
  EXPECT_FALSE(toObject);
  EXPECT_FALSE(toComponent);
  EXPECT_EQ(Ref<GameObject>(&made).get(), &made);
  world.removeSystem(taker);
}

// An object's first component lies right after it, so that what an update touches on both is one
// cache line; whether made by class or from its description.
TEST_F(WorldTest, AnObjectsFirstComponentSharesALineWithItsEnd) {
  const auto at = [](const void* p) { return reinterpret_cast<std::uintptr_t>(p); };
  const std::size_t objectBytes = (sizeof(GameObject) + Pool::kAlign - 1) / Pool::kAlign * Pool::kAlign;
  GameObject& a = world.createObject("a");
  const Component& byClass = a.addComponent<Recorder>();
  GameObject& b = world.createObject("b");
  const Component& byDescription = b.addComponent(*types().of<Recorder>());
  for (auto [object, component] : {std::pair{&a, &byClass}, std::pair{&b, &byDescription}}) {
    EXPECT_EQ(at(component), at(object) + objectBytes);
    EXPECT_EQ(at(component) % 64, 32u);
  }
}

TEST(RandomTest, RangesAndRepeatability) {
  Random a(42), b(42);
  for (int i = 0; i < 1000; ++i) {
    const int r = a.R(2, 5);
    EXPECT_GE(r, 2);
    EXPECT_LT(r, 5);
    EXPECT_EQ(r, b.R(2, 5));
    const float u = a.U(-1, 1);
    EXPECT_GE(u, -1);
    EXPECT_LE(u, 1);
    EXPECT_EQ(u, b.U(-1, 1));
  }
  EXPECT_EQ(a.R(2, 3), 2) << "the upper bound is excluded";
  EXPECT_EQ(a.U(3, 3), 3);
}

}  // namespace
}  // namespace engine
