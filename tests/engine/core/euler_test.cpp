/*
 * Checks the conversion between Euler angles in degrees and quaternions, in both directions. Known
 * axes are turned first to fix the order of the rotations; a table of angles then goes to a
 * quaternion and back. The angles read back must lie in 0 to 360 and describe the same rotation,
 * even where they differ from those written.
 */
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/euler.h"

namespace engine {
namespace {

constexpr float kTolerance = 1e-3f;

glm::vec3 rotate(glm::vec3 degrees, glm::vec3 v) { return quatFromEuler(degrees) * v; }

void expectNear(glm::vec3 a, glm::vec3 b) {
  EXPECT_NEAR(a.x, b.x, kTolerance);
  EXPECT_NEAR(a.y, b.y, kTolerance);
  EXPECT_NEAR(a.z, b.z, kTolerance);
}

TEST(Euler, RotatesZThenXThenYAboutWorldAxes) {
  // Z 90 takes +X to +Y; X 90 then takes +Y to +Z; Y 90 then takes +Z to +X.
  expectNear(rotate({90, 90, 90}, {1, 0, 0}), {1, 0, 0});
  expectNear(rotate({0, 0, 90}, {1, 0, 0}), {0, 1, 0});
  expectNear(rotate({90, 0, 90}, {1, 0, 0}), {0, 0, 1});
  expectNear(rotate({0, 90, 0}, {0, 0, 1}), {1, 0, 0});
  expectNear(rotate({90, 0, 0}, {0, 1, 0}), {0, 0, 1});
}

struct ReadBack {
  glm::vec3 written;
  glm::vec3 read;
};

// GoogleTest finds this through the namespace of its argument, so it has to stay beside the type;
// a failing case then shows its angles.
void PrintTo(const ReadBack& c, std::ostream* os) {
  *os << "(" << c.written.x << ", " << c.written.y << ", " << c.written.z << ")";
}

class EulerReadBack : public ::testing::TestWithParam<ReadBack> {};

TEST_P(EulerReadBack, ReadsBackIntoZeroTo360) {
  const auto [written, read] = GetParam();
  const glm::vec3 got = eulerFromQuat(quatFromEuler(written));
  for (int i = 0; i < 3; ++i) {
    EXPECT_GE(got[i], 0.0f);
    EXPECT_LT(got[i], 360.0f);
  }
  // The same rotation, whatever the angles read.
  const glm::quat a = quatFromEuler(got);
  const glm::quat b = quatFromEuler(written);
  // A quaternion and its negative are the same rotation, so the dot product may be 1 or -1.
  EXPECT_NEAR(std::abs(glm::dot(a, b)), 1.0f, 1e-4f);
  expectNear(got, read);
}

// Negative and large angles wrap: -10 reads 350 and 370 reads 10. X stays within 90 of level, so
// 100 becomes 180 - 100 = 80 with Y and Z turned by 180. At X 90 the Y and Z turns share an axis,
// and the whole turn is read as Y.
INSTANTIATE_TEST_SUITE_P(Table, EulerReadBack,
                         ::testing::Values(ReadBack{{0, 0, 0}, {0, 0, 0}}, ReadBack{{10, 20, 30}, {10, 20, 30}},
                                           ReadBack{{-10, 0, 0}, {350, 0, 0}}, ReadBack{{0, -90, 0}, {0, 270, 0}},
                                           ReadBack{{0, 0, 370}, {0, 0, 10}}, ReadBack{{45, 180, 300}, {45, 180, 300}},
                                           ReadBack{{0, 0, 359.5f}, {0, 0, 359.5f}},
                                           // Beyond 90 on X reads back as the equivalent rotation.
                                           ReadBack{{100, 0, 0}, {80, 180, 180}}, ReadBack{{90, 30, 0}, {90, 30, 0}}));

TEST(Euler, WrapsDegrees) {
  EXPECT_FLOAT_EQ(wrapDegrees(-1), 359);
  EXPECT_FLOAT_EQ(wrapDegrees(720), 0);
  // Floats near 360 are about 0.00003 apart, so adding 360 to this tiny negative angle rounds to
  // 360 itself, which must not be returned.
  EXPECT_LT(wrapDegrees(-1e-8f), 360.0f);
}

}  // namespace
}  // namespace engine
