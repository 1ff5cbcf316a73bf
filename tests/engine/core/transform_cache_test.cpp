// World poses are kept between reads; every case warms them, changes the hierarchy, and checks
// each object's world pose against one walked from the local values up the parent chain.
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <string>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/world.h"

namespace engine {
namespace {

// Recomputes poses from local values and parent links alone, so the expected side never reads a
// cached world value. SetUp builds four objects, reads their poses and records them in a Tree. The
// test body then hands that Tree to one Case's change, compares all four objects with the walked
// results, and last runs the Case's check. The walk only proves that cached and local values
// agree. A setter that stored a wrong local value would pass it, so cases that promise a
// particular world pose state it in their check.
glm::mat4 walkedMatrix(const GameObject& o) {
  const glm::mat4 local =
      glm::scale(glm::translate(glm::mat4(1), o.localPosition()) * glm::mat4_cast(o.localRotation()), o.localScale());
  return o.parent() ? walkedMatrix(*o.parent()) * local : local;
}
// Multiplied from quaternions rather than taken out of walkedMatrix, whose columns also carry
// scale.
glm::quat walkedRotation(const GameObject& o) {
  return o.parent() ? walkedRotation(*o.parent()) * o.localRotation() : o.localRotation();
}
// Multiplies component by component and ignores rotation. With a scaled to (0.5, 3, 1) and b to
// (2, 2, 2), b's result is (1, 6, 2).
glm::vec3 walkedScale(const GameObject& o) {
  return o.parent() ? walkedScale(*o.parent()) * o.localScale() : o.localScale();
}

constexpr float kTolerance = 1e-4f;

::testing::AssertionResult near(const glm::vec3& got, const glm::vec3& want) {
  // The limit holds for each component and is inclusive. A NaN fails the comparison, so a broken
  // pose cannot pass as a match.
  if (glm::all(glm::lessThanEqual(glm::abs(got - want), glm::vec3(kTolerance)))) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "got (" << got.x << ", " << got.y << ", " << got.z << ") want (" << want.x
                                       << ", " << want.y << ", " << want.z << ")";
}

// q and -q are one rotation: compare what they do to the axes.
::testing::AssertionResult sameTurn(const glm::quat& got, const glm::quat& want) {
  for (const glm::vec3 axis : {glm::vec3(1, 0, 0), glm::vec3(0, 1, 0), glm::vec3(0, 0, 1)}) {
    // Stops at the first axis that disagrees; r already holds the got and want text, and the axis
    // is appended to it.
    if (auto r = near(got * axis, want * axis); !r)
      return r << " turning axis (" << axis.x << ", " << axis.y << ", " << axis.z << ")";
  }
  return ::testing::AssertionSuccess();
}

// a -> b -> c, and a second root d that b may move under.
struct Tree {
  GameObject* a;
  GameObject* b;
  GameObject* c;
  GameObject* d;
  // Indexed in the order of objects(): 0 is a, 1 is b, 2 is c, 3 is d. The checks rely on these
  // numbers.
  glm::vec3 before[4];  // world positions before the change, for the cases that keep them
  glm::quat turnedBefore[4];
};

struct Case {
  std::string name;
  std::function<void(Tree&)> change;
  // What the change must leave as it was, besides every pose matching the walked one.
  std::function<void(const Tree&)> check = [](const Tree&) {};
};

// GoogleTest finds this by argument lookup and prints the case's name instead of the raw bytes of
// the struct.
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

// Takes +z to +x, and +x to -z.
const glm::quat kQuarterTurnY = glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0));

class TransformCache : public ::testing::TestWithParam<Case> {
 protected:
  void SetUp() override {
    tree_.a = &world_.createObject("a");
    tree_.b = &world_.createObject("b", tree_.a);
    tree_.c = &world_.createObject("c", tree_.b);
    tree_.d = &world_.createObject("d");
    tree_.a->setLocalPosition({1, 2, 3});
    tree_.a->setLocalRotation(glm::angleAxis(glm::radians(30.0f), glm::vec3(0, 0, 1)));
    tree_.b->setLocalPosition({0, 1, 0});
    tree_.b->setLocalScale({2, 2, 2});
    tree_.c->setLocalPosition({1, 0, 0});
    tree_.c->setLocalRotation(glm::angleAxis(glm::radians(45.0f), glm::vec3(1, 0, 0)));
    tree_.d->setLocalPosition({-5, 0, 4});
    tree_.d->setLocalRotation(kQuarterTurnY);
    tree_.d->setLocalScale({3, 3, 3});  // even: a child kept in place under it keeps its own children in place
    int i = 0;
    // Starting positions, worked out: b's offset (0, 1, 0) turned 30 degrees about z puts it at
    // about (0.5, 2.87, 3). c's offset (1, 0, 0), doubled by b's scale and turned the same way,
    // puts it at about (2.23, 3.87, 3).
    for (GameObject* o : objects()) {
      // Every pose read once, so that a stale one would be served from the cache.
      (void)o->localToWorld();
      tree_.before[i] = o->position();
      tree_.turnedBefore[i] = o->rotation();
      (void)o->lossyScale();
      ++i;
    }
  }

  std::array<GameObject*, 4> objects() const { return {tree_.a, tree_.b, tree_.c, tree_.d}; }

  // Declared before world_, which is constructed from it; members are built in this order and
  // destroyed in reverse.
  TypeRegistry types_;
  World world_{types_};
  Tree tree_{};
};

TEST_P(TransformCache, EveryWorldPoseFollowsTheChange) {
  GetParam().change(tree_);
  for (const GameObject* o : objects()) {
    SCOPED_TRACE(o->name());
    const glm::mat4 walked = walkedMatrix(*o);
    const glm::mat4 cached = o->localToWorld();
    // Columns 0 to 2 are the scaled axes and column 3 is the position. The bottom row is not
    // compared.
    for (int col = 0; col < 4; ++col)
      EXPECT_TRUE(near(glm::vec3(cached[col]), glm::vec3(walked[col]))) << "column " << col;
    EXPECT_TRUE(near(o->position(), glm::vec3(walked[3])));
    EXPECT_TRUE(sameTurn(o->rotation(), walkedRotation(*o)));
    EXPECT_TRUE(near(o->lossyScale(), walkedScale(*o)));
    EXPECT_TRUE(near(o->transformPoint({0, 0, 1}), glm::vec3(walked * glm::vec4(0, 0, 1, 1))));
    // A round trip shows only that the two calls undo each other; the line above ties the outward
    // one to the walked matrix.
    EXPECT_TRUE(near(o->inverseTransformPoint(o->transformPoint({1, 2, 3})), {1, 2, 3}));
    EXPECT_TRUE(near(o->forward(), walkedRotation(*o) * glm::vec3(0, 0, 1)));
  }
  GetParam().check(tree_);
}

INSTANTIATE_TEST_SUITE_P(
    Changes, TransformCache,
    ::testing::Values(Case{"ParentMovedLocally",
                           [](Tree& t) {
                             t.a->setLocalPosition({4, -1, 2});
                           }},
                      Case{"ParentMovedInTheWorld",
                           [](Tree& t) {
                             // a is a root, so its world and local positions are the same; what
                             // matters here is that b and c follow.
                             t.a->setPosition({7, 7, 7});
                           }},
                      Case{"ParentTranslated",
                           [](Tree& t) {
                             t.a->translate({0, 0, -3});
                           }},
                      Case{"ParentRotated", [](Tree& t) { t.a->setLocalRotation(kQuarterTurnY); }},
                      Case{"ParentTurnedByAngles",
                           [](Tree& t) {
                             t.a->setLocalEulerAngles({10, 20, 30});
                           }},
                      Case{"ParentTurnedInTheWorld",
                           [](Tree& t) {
                             // The parent meant here is b, which has a above it and c below.
                             t.b->setEulerAngles({0, 90, 0});
                           }},
                      Case{"ParentScaled",
                           [](Tree& t) {
                             // Uneven scale above c, which is turned 45 degrees about x, shears
                             // c's matrix. Its rotation and scale products alone could not rebuild
                             // that matrix.
                             t.a->setLocalScale({0.5f, 3, 1});
                           }},
                      Case{"MiddleMovedGrandparentUntouched",
                           [](Tree& t) {
                             t.b->setLocalPosition({2, 0, 0});
                           }},
                      Case{"ChildPlacedAfterParentMoved",
                           [](Tree& t) {
                             t.a->setLocalPosition({-2, 5, 1});
                             // Placing c in the world goes through the poses of b and a, so a
                             // stale one would store a wrong local position and c would miss (3,
                             // 3, 3).
                             t.c->setPosition({3, 3, 3});
                           },
                           [](const Tree& t) {
                             EXPECT_TRUE(near(t.c->position(), {3, 3, 3}));
                           }},
                      Case{"ChildTurnedAfterParentTurned",
                           [](Tree& t) {
                             t.a->setLocalRotation(kQuarterTurnY);
                             t.c->setRotation(glm::angleAxis(glm::radians(60.0f), glm::vec3(0, 0, 1)));
                           },
                           [](const Tree& t) {
                             EXPECT_TRUE(
                                 sameTurn(t.c->rotation(), glm::angleAxis(glm::radians(60.0f), glm::vec3(0, 0, 1))));
                           }},
                      Case{"ReparentedKeepingWorldPose", [](Tree& t) { t.b->setParent(t.d, true); },
                           [](const Tree& t) {
                             EXPECT_EQ(t.b->parent(), t.d);
                             EXPECT_TRUE(near(t.b->position(), t.before[1]));
                             // c stays put only if b keeps its world scale of 2, which under d's 3
                             // means a local scale of 2/3.
                             EXPECT_TRUE(near(t.c->position(), t.before[2]));
                             EXPECT_TRUE(sameTurn(t.c->rotation(), t.turnedBefore[2]));
                           }},
                      Case{"ReparentedKeepingLocalPose", [](Tree& t) { t.b->setParent(t.d, false); },
                           [](const Tree& t) {
                             EXPECT_TRUE(near(t.b->localPosition(), {0, 1, 0}));
                             // Under d, c lands at (-5, 3, -2), far from where it was; an
                             // unchanged position would be a stale one.
                             EXPECT_FALSE(near(t.c->position(), t.before[2]));
                           }},
                      Case{"MadeARootKeepingLocalPose", [](Tree& t) { t.b->setParent(nullptr, false); },
                           [](const Tree& t) {
                             EXPECT_TRUE(near(t.b->position(), {0, 1, 0}));
                           }},
                      Case{"ParentMovedAfterReparenting",
                           [](Tree& t) {
                             t.b->setParent(t.d, true);
                             // Shifts d by (5, 10, -4), and b and c must shift by the same amount.
                             t.d->setLocalPosition({0, 10, 0});
                             t.a->setLocalPosition({100, 0, 0});  // the old parent no longer carries it
                           }},
                      Case{"GrandparentMovedTwiceBetweenReads",
                           [](Tree& t) {
                             t.a->setLocalPosition({9, 0, 0});
                             (void)t.b->position();  // refreshes the middle, not the grandchild
                             // By now b has been read since the first move and c has not; this
                             // second move must reach both.
                             t.a->setLocalPosition({0, 9, 0});
                           }},
                      Case{"NewChildUnderAMovedParent",
                           [](Tree& t) {
                             t.a->setLocalPosition({0, 0, 8});
                             GameObject& e = t.c->world().createObject("e", t.c);
                             e.setLocalPosition({0, 0, 1});
                             // Checked here because e is not among objects(), so the test body
                             // never visits it.
                             EXPECT_TRUE(near(e.position(), glm::vec3(walkedMatrix(e)[3])));
                           }}),
    [](const ::testing::TestParamInfo<Case>& info) { return info.param.name; });

}  // namespace
}  // namespace engine
