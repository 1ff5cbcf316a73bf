#pragma once

#include "engine/physics/physics_types.h"
#include "engine/physics/slot_index.h"

#include <cstdint>
#include <vector>

namespace engine::physics {

// The pairs in touch after a step, compared with the step before. A pair is keyed by the ordered
// pair of (body slot, part): one entry per body pair and solid/trigger combination, however many
// manifolds or points Bullet keeps for it.
class ContactLedger {
 public:
  struct Touch {
    std::uint64_t key = 0;
    bool trigger = false;  // either side is a trigger part
    bool awake = false;    // either rigid body is awake; sleeping pairs do not report stay
    float depth = 0.0f;    // distance of the deepest point; the deepest point is reported
    ContactEvent contact;  // kind is filled in by the ledger
    bool gone = false;     // a side was destroyed: the pair is dropped without an event
  };

  static std::uint64_t key(std::uint32_t partA, std::uint32_t partB) { return (std::uint64_t{partA} << 32) | partB; }

  void beginStep() { current_.clear(); }
  void add(const Touch& touch) { current_.push_back(touch); }

  // Appends begin, stay, end, enter and exit events in key order, and keeps this step's pairs.
  void endStep(std::vector<ContactEvent>& events);

  // Drops every pair of a body that is going away: nothing is reported about it afterwards.
  void forgetBody(std::uint32_t bodySlot);
  // Keeps the pairs of a box that is going away but stops naming it.
  void forgetBox(BoxId box, std::uint32_t bodySlot);

  // Calls f(BodyId) for every body in touch with the body in this slot.
  template <class F>
  void forEachPartner(std::uint32_t bodySlot, F&& f) {
    for (std::uint32_t i : pairsOf(bodySlot)) {
      const Touch& t = previous_[i];
      if (t.gone) continue;
      f(t.contact.a.body.index == bodySlot ? t.contact.b.body : t.contact.a.body);
    }
  }

 private:
  // The pairs of the last step that name a body slot, indexed on the first lookup after a step:
  // a level taken apart body by body looks at each body's own pairs only.
  std::span<const std::uint32_t> pairsOf(std::uint32_t bodySlot);

  std::vector<Touch> previous_;
  std::vector<Touch> current_;
  SlotIndex index_;
};

}  // namespace engine::physics
