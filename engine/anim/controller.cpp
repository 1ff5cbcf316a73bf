/*
 * Builds a state machine of clips from JSON, with names resolved to indices into the controller's
 * own vectors. Controller::parse works in a fixed order: clips, states, entry, parameters,
 * transitions, and last the list of transitions each state can take. States come before whatever
 * refers to them, because an unknown state name is an error, while parameters may be added by the
 * transitions that use them. The controller is filled in while still local and is handed out as
 * const, so a fault on the way leaves nothing behind.
 */
#include "engine/anim/controller.h"

#include <map>

#include <fmt/format.h>

#include "engine/anim/data_checks.h"

namespace engine::anim {
namespace {

constexpr std::string_view kAnyStateName = "*";

// Parses a clip and rethrows its fault with the controller's name in front, since parseClip knows
// only the clip.
std::shared_ptr<const Clip> parseOwnClip(const nlohmann::json& data, const std::string& name,
                                         const std::string& where) {
  try {
    return std::make_shared<const Clip>(parseClip(data, name));
  } catch (const AnimationError& e) {
    throw AnimationError(fmt::format("{}: {}", where, e.what()));
  }
}

}  // namespace

int Controller::stateId(std::string_view state) const {
  const auto it = stateIds_.find(state);
  return it == stateIds_.end() ? -1 : it->second;
}

int Controller::parameterId(std::string_view parameter) const {
  const auto it = parameterIds_.find(parameter);
  return it == parameterIds_.end() ? -1 : it->second;
}

// Returns the id of a known name or appends a new parameter, whose id is its position in
// parameters_. A name keeps the kind it was first used with, so one that is already a trigger
// throws when used as a flag.
int Controller::addParameter(const std::string& name, ParameterKind kind, const std::string& where) {
  if (const int id = parameterId(name); id >= 0) {
    if (parameters_[static_cast<size_t>(id)].kind != kind) {
      throw AnimationError(fmt::format("{}: '{}' is used both as a trigger and as a flag", where, name));
    }
    return id;
  }
  parameters_.push_back({name, kind});
  const int id = static_cast<int>(parameters_.size() - 1);
  parameterIds_.emplace(name, id);
  return id;
}

std::shared_ptr<const Controller> Controller::parse(const nlohmann::json& data, std::string name,
                                                    const ClipLookup& library) {
  const std::string where = "controller '" + name + "'";
  if (!data.is_object()) throw AnimationError(where + ": a controller is written as {...}");
  onlyKnownKeys(data, {"clips", "states", "entry", "transitions", "triggers", "bools"}, where);
  auto c = std::make_shared<Controller>();
  c->name_ = std::move(name);

  // Clips written in this controller, by name. All are parsed and so checked, but only those a
  // state plays are kept in the controller.
  std::map<std::string, std::shared_ptr<const Clip>, std::less<>> own;
  if (auto clips = data.find("clips"); clips != data.end()) {
    if (!clips->is_object()) throw AnimationError(where + ": 'clips' must map names to clips");
    for (const auto& [clipName, clipData] : clips->items())
      own.emplace(clipName, parseOwnClip(clipData, clipName, where));
  }

  // Each clip is held once, however many states play it.
  std::map<const Clip*, int> clipIds;
  auto useClip = [&](std::shared_ptr<const Clip> clip) {
    // The size before the push is the index the clip will get. If three states name the same clip,
    // the first adds it and the other two find its pointer and get the same index. The pointers
    // stay valid as keys because clips_ holds each clip.
    const auto [it, added] = clipIds.emplace(clip.get(), static_cast<int>(c->clips_.size()));
    if (added) c->clips_.push_back(std::move(clip));
    return it->second;
  };

  const auto states = data.find("states");
  if (states == data.end() || !states->is_array() || states->empty()) {
    throw AnimationError(where + ": a controller needs a list of \"states\"");
  }
  // Pairs of state index and next name, resolved after the loop because a state may name one
  // written further down.
  std::vector<std::pair<int, std::string>> nexts;
  std::shared_ptr<const Clip> emptyClip;
  for (const auto& s : *states) {
    if (!s.is_object()) throw AnimationError(where + ": a state is written as {...}");
    State state;
    state.name = textAt(s, "name", "", where);
    const std::string here = fmt::format("{}, state '{}'", where, state.name);
    onlyKnownKeys(s, {"name", "clip", "speed", "next"}, here);
    if (state.name.empty()) throw AnimationError(where + ": every state needs a \"name\"");
    if (c->stateId(state.name) >= 0) throw AnimationError(here + ": two states of that name");
    state.speed = numberAt(s, "speed", 1, here);
    if (state.speed < 0) throw AnimationError(here + ": 'speed' must not be negative");

    std::shared_ptr<const Clip> clip;
    const auto clipData = s.find("clip");
    if (clipData == s.end()) {
      // States without a clip share one default clip of zero length.
      if (!emptyClip) emptyClip = std::make_shared<const Clip>();
      clip = emptyClip;
    } else if (clipData->is_object()) {
      clip = parseOwnClip(*clipData, c->name_ + "/" + state.name, where);
    } else if (clipData->is_string()) {
      const std::string clipName = clipData->get<std::string>();
      // The controller's own clip wins over one of the same name in the library.
      if (auto it = own.find(clipName); it != own.end()) {
        clip = it->second;
      } else if (library) {
        clip = library(clipName);
      }
      if (!clip) throw AnimationError(fmt::format("{}: no clip named '{}'", here, clipName));
    } else {
      throw AnimationError(here + ": 'clip' is a clip's name or a clip written in place");
    }
    state.clip = useClip(std::move(clip));
    if (s.contains("next")) nexts.emplace_back(static_cast<int>(c->states_.size()), textAt(s, "next", "", here));
    // Both steps need this order: the size before the push is the new state's index, and its name
    // must be copied into the map before the state is moved from.
    c->stateIds_.emplace(state.name, static_cast<int>(c->states_.size()));
    c->states_.push_back(std::move(state));
  }

  auto stateNamed = [&](const std::string& stateName, const std::string& here) {
    const int id = c->stateId(stateName);
    if (id < 0) throw AnimationError(fmt::format("{}: no state named '{}'", here, stateName));
    return id;
  };
  // Without an entry, entry_ stays 0, the first state written; the list was checked above not to
  // be empty.
  if (data.contains("entry")) c->entry_ = stateNamed(textAt(data, "entry", "", where), where);

  // Declared names take the first ids in the order written, triggers before flags. Names met only
  // in transitions follow.
  for (const auto& t : textsAt(data, "triggers", where)) c->addParameter(t, ParameterKind::Trigger, where);
  for (const auto& b : textsAt(data, "bools", where)) c->addParameter(b, ParameterKind::Bool, where);

  if (auto transitions = data.find("transitions"); transitions != data.end()) {
    if (!transitions->is_array()) throw AnimationError(where + ": 'transitions' must be a list");
    for (const auto& t : *transitions) {
      if (!t.is_object()) throw AnimationError(where + ": a transition is written as {...}");
      const std::string to = textAt(t, "to", "", where);
      const std::string here = fmt::format("{}, transition to '{}'", where, to);
      onlyKnownKeys(t, {"from", "to", "trigger", "when", "unless", "atEnd"}, here);
      Transition transition;
      transition.to = stateNamed(to, here);
      transition.atEnd = boolAt(t, "atEnd", false, here);
      if (t.contains("trigger")) {
        transition.trigger = c->addParameter(textAt(t, "trigger", "", here), ParameterKind::Trigger, here);
      }
      for (const auto& flag : textsAt(t, "when", here)) {
        transition.conditions.push_back({c->addParameter(flag, ParameterKind::Bool, here), true});
      }
      for (const auto& flag : textsAt(t, "unless", here)) {
        transition.conditions.push_back({c->addParameter(flag, ParameterKind::Bool, here), false});
      }
      // Without any of these it would fire in every frame.
      if (transition.trigger < 0 && transition.conditions.empty() && !transition.atEnd) {
        throw AnimationError(here + ": a transition needs a trigger, a flag (when, unless) or atEnd");
      }
      std::vector<std::string> from = textsAt(t, "from", here);
      if (from.empty()) from.emplace_back(kAnyStateName);
      // One transition is stored per source, alike but for from: a list of "idle" and "walk" gives
      // two entries in a row.
      for (const auto& source : from) {
        transition.from = source == kAnyStateName ? Transition::kAnyState : stateNamed(source, here);
        c->transitions_.push_back(transition);
      }
    }
  }
  // Each next becomes a plain atEnd transition, placed after all the written ones and so later in
  // its state's list.
  for (const auto& [state, next] : nexts) {
    Transition transition;
    transition.from = state;
    transition.to = stateNamed(next, fmt::format("{}, state '{}'", where, c->states_[static_cast<size_t>(state)].name));
    transition.atEnd = true;
    c->transitions_.push_back(std::move(transition));
  }

  // Runs last, when every transition has its final index. With 0: idle to walk, 1: any to hurt, 2:
  // walk to idle, the lists are idle {0, 1}, walk {1, 2} and hurt {1}; a transition from any state
  // is thus also listed for the state it leads to.
  for (size_t s = 0; s < c->states_.size(); ++s) {
    for (size_t t = 0; t < c->transitions_.size(); ++t) {
      const int from = c->transitions_[t].from;
      if (from == Transition::kAnyState || from == static_cast<int>(s))
        c->states_[s].transitions.push_back(static_cast<int>(t));
    }
  }
  return c;
}

}  // namespace engine::anim
