/*
 * Walks the sorted pairs of the last step and of this one side by side and turns the differences
 * into events. A step goes beginStep, add, endStep; after that previous_ holds the pairs just
 * found, and partner lookups and the forget calls work on them until the next endStep. With keys 1
 * and 2 before and 2 and 3 now, 1 ends, 2 stays and 3 begins.
 */
#include "engine/physics/contact_ledger.h"

#include <algorithm>

namespace engine::physics {
namespace {

ContactEvent withKind(const ContactEvent& contact, ContactKind kind) {
  ContactEvent event = contact;
  event.kind = kind;
  return event;
}

}  // namespace

void ContactLedger::endStep(std::vector<ContactEvent>& events) {
  // Depth is a distance, negative when overlapping, so -0.03 sorts before -0.01.
  std::sort(current_.begin(), current_.end(),
            [](const Touch& x, const Touch& y) { return x.key != y.key ? x.key < y.key : x.depth < y.depth; });
  // Several manifolds of one pair: the first after sorting is the deepest.
  current_.erase(
      std::unique(current_.begin(), current_.end(), [](const Touch& x, const Touch& y) { return x.key == y.key; }),
      current_.end());

  auto before = previous_.begin();
  auto now = current_.begin();
  while (before != previous_.end() || now != current_.end()) {
    // Only the old entry is passed over, so the same key in touch again now is reported as a new
    // begin.
    if (before != previous_.end() && before->gone) {
      ++before;
    } else if (now == current_.end() || (before != previous_.end() && before->key < now->key)) {
      events.push_back(
          withKind(before->contact, before->trigger ? ContactKind::TriggerExit : ContactKind::CollisionEnd));
      ++before;
    } else if (before == previous_.end() || now->key < before->key) {
      events.push_back(withKind(now->contact, now->trigger ? ContactKind::TriggerEnter : ContactKind::CollisionBegin));
      ++now;
    } else {
      if (!now->trigger && now->awake) events.push_back(withKind(now->contact, ContactKind::CollisionStay));
      ++before;
      ++now;
    }
  }
  // index_ holds positions in previous_, so the swap makes it stale and the next lookup rebuilds
  // it.
  previous_.swap(current_);
  index_.invalidate();
}

std::span<const std::uint32_t> ContactLedger::pairsOf(std::uint32_t bodySlot) {
  if (!index_.built()) {
    index_.build(previous_.size(), [this](std::size_t i) {
      return std::pair{previous_[i].contact.a.body.index, previous_[i].contact.b.body.index};
    });
  }
  return index_.of(bodySlot);
}

void ContactLedger::forgetBody(std::uint32_t bodySlot) {
  // Marked rather than erased, so the positions held by the index stay valid.
  for (std::uint32_t i : pairsOf(bodySlot)) previous_[i].gone = true;
}

void ContactLedger::forgetBox(BoxId box, std::uint32_t bodySlot) {
  for (std::uint32_t i : pairsOf(bodySlot)) {
    Touch& t = previous_[i];
    for (ContactSide* side : {&t.contact.a, &t.contact.b}) {
      if (side->box == box) {
        side->box = BoxId{};
        side->boxUserData = 0;
      }
    }
  }
}

}  // namespace engine::physics
