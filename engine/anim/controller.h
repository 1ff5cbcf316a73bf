#pragma once

#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/anim/clip.h"
#include "engine/core/string_hash.h"

namespace engine::anim {

enum class ParameterKind : uint8_t { Trigger, Bool };

// A named trigger or flag. Triggers stay set until a transition uses them or they are reset;
// flags start false.
struct Parameter {
  std::string name;
  ParameterKind kind = ParameterKind::Trigger;
};

struct Condition {
  int parameter = 0;
  bool value = true;
};

struct Transition {
  static constexpr int kAnyState = -1;
  int from = kAnyState;
  int to = 0;
  int trigger = -1;  // a trigger parameter, or -1
  std::vector<Condition> conditions;
  bool atEnd = false;  // waits for the end of a pass of the state's clip
};

struct State {
  std::string name;
  int clip = 0;  // into Controller::clips()
  float speed = 1;
  std::vector<int> transitions;  // those from this state and from any state, in the order written
};

// A state machine of clips, shared read-only by every animator that plays it.
class Controller {
 public:
  // Finds a clip by name outside the controller (the animation library), or returns null.
  using ClipLookup = std::function<std::shared_ptr<const Clip>(std::string_view)>;

  // Reads a controller (format in engine/anim/README.md); throws AnimationError naming it.
  static std::shared_ptr<const Controller> parse(const nlohmann::json& data, std::string name,
                                                 const ClipLookup& library = {});

  const std::string& name() const { return name_; }
  std::span<const State> states() const { return states_; }
  std::span<const Transition> transitions() const { return transitions_; }
  std::span<const Parameter> parameters() const { return parameters_; }
  std::span<const std::shared_ptr<const Clip>> clips() const { return clips_; }
  int entry() const { return entry_; }

  int stateId(std::string_view state) const;          // -1 when there is none
  int parameterId(std::string_view parameter) const;  // -1 when there is none

 private:
  using Index = std::unordered_map<std::string, int, StringHash, std::equal_to<>>;

  int addParameter(const std::string& name, ParameterKind kind, const std::string& where);

  std::string name_;
  std::vector<State> states_;
  std::vector<Transition> transitions_;
  std::vector<Parameter> parameters_;
  std::vector<std::shared_ptr<const Clip>> clips_;
  int entry_ = 0;
  Index stateIds_, parameterIds_;
};

}  // namespace engine::anim
