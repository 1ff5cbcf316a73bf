#include "engine/core/smooth_damp.h"

#include <algorithm>
#include <cmath>
#include <string>

#include <gtest/gtest.h>

namespace engine {
namespace {

struct Approach {
  const char* name;
  float from, to, velocity, smoothTime, dt;
};

void PrintTo(const Approach& a, std::ostream* os) { *os << a.name; }

class SmoothDamp : public ::testing::TestWithParam<Approach> {};

// The spring closes on its target without ever passing it, settles within a few smoothing times,
// and the spatial spring moves exactly as the scalar one along an axis.
TEST_P(SmoothDamp, SettlesOnTheTargetWithoutPassingIt) {
  const Approach& a = GetParam();
  float x = a.from, v = a.velocity;
  glm::vec3 p(0, a.from, 0), pv(0, a.velocity, 0);
  const float side = a.to > a.from ? 1.0f : -1.0f;
  const int steps = std::max(1, static_cast<int>(std::ceil(5 * a.smoothTime / a.dt)));
  for (int i = 0; i < steps; ++i) {
    x = smoothDamp(x, a.to, v, a.smoothTime, a.dt);
    p = smoothDamp(p, glm::vec3(0, a.to, 0), pv, a.smoothTime, a.dt);
    ASSERT_LE((x - a.to) * side, 0.0f) << "passed the target on step " << i;
    ASSERT_FLOAT_EQ(p.y, x) << "step " << i;
  }
  EXPECT_NEAR(x, a.to, 0.01f * std::abs(a.to - a.from));
}

INSTANTIATE_TEST_SUITE_P(Cases, SmoothDamp,
                         ::testing::Values(Approach{"Rising", 0, 10, 0, 0.125f, 1.0f / 60},
                                           Approach{"Falling", 4, -6, 0, 0.3f, 1.0f / 60},
                                           Approach{"StartingAwayFromTheTarget", 0, 10, -50, 0.125f, 1.0f / 60},
                                           Approach{"ArrivingFast", 0, 10, 400, 0.125f, 1.0f / 60},
                                           Approach{"StepLongerThanTheSmoothing", 0, 10, 0, 0.01f, 0.5f},
                                           Approach{"NoSmoothingTime", 0, 10, 0, 0, 1.0f / 60}),
                         [](const auto& info) { return std::string(info.param.name); });

// The spatial spring moves along the straight line to its target, not axis by axis.
TEST(SmoothDampSpace, MovesStraightTowardsTheTarget) {
  glm::vec3 p(0), v(0);
  const glm::vec3 target(3, -4, 12);
  for (int i = 0; i < 10; ++i) {
    p = smoothDamp(p, target, v, 0.2f, 1.0f / 60);
    EXPECT_NEAR(glm::length(glm::cross(p, target)), 0.0f, 1e-3f);
  }
  EXPECT_GT(glm::dot(p, target), 0.0f);
}

}  // namespace
}  // namespace engine
