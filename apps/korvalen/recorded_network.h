#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <vector>

#include "engine/harness/recording.h"
#include "platform/network.h"

namespace korvalen {

// The machine's answers, each written to the run's recording as it is given.
class RecordedNetwork final : public platform::Network {
 public:
  RecordedNetwork(std::unique_ptr<platform::Network> machine,
                  std::optional<engine::harness::RecordingWriter>& recording)
      : machine_(std::move(machine)), recording_(recording) {}
  bool reachable() const override {
    const bool answer = machine_->reachable();
    if (recording_) recording_->reachable(answer);
    return answer;
  }

 private:
  std::unique_ptr<platform::Network> machine_;
  std::optional<engine::harness::RecordingWriter>& recording_;
};

// The recorded answers again, in the order they were given; none once they run out.
class ReplayedNetwork final : public platform::Network {
 public:
  explicit ReplayedNetwork(std::vector<bool> answers) : answers_(std::move(answers)) {}
  bool reachable() const override { return next_ < answers_.size() && answers_[next_++]; }

 private:
  std::vector<bool> answers_;
  mutable std::size_t next_ = 0;
};

}  // namespace korvalen
