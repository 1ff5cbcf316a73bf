#pragma once

#include <string_view>

namespace platform {

// The analytics service. Before it is used, what it depends on is checked, and fixed when missing.
class Analytics {
 public:
  enum class DependencyStatus { Available, Missing, Unavailable };

  virtual ~Analytics() = default;
  virtual DependencyStatus checkDependencies() = 0;
  // Tries to provide what is missing.
  virtual void fixDependencies() = 0;
};

constexpr std::string_view nameOf(Analytics::DependencyStatus status) {
  switch (status) {
    case Analytics::DependencyStatus::Available: return "available";
    case Analytics::DependencyStatus::Missing: return "missing";
    case Analytics::DependencyStatus::Unavailable: return "unavailable";
  }
  return "unknown";
}

// Local stand-in: everything it needs is always there, and it sends nothing anywhere.
class LocalAnalytics final : public Analytics {
 public:
  DependencyStatus checkDependencies() override { return DependencyStatus::Available; }
  void fixDependencies() override {}
};

}  // namespace platform
