#pragma once

namespace platform {

// The analytics service. It is started by checking that what it depends on is there.
class Analytics {
 public:
  enum class DependencyStatus { Available, Missing, Unavailable };

  virtual ~Analytics() = default;
  virtual DependencyStatus checkDependencies() = 0;
  // Tries to provide what is missing; the status afterwards.
  virtual DependencyStatus fixDependencies() = 0;
};

// Local stand-in: everything it needs is always there, and it sends nothing anywhere.
class LocalAnalytics final : public Analytics {
 public:
  DependencyStatus checkDependencies() override { return DependencyStatus::Available; }
  DependencyStatus fixDependencies() override { return DependencyStatus::Available; }
};

}  // namespace platform
