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
    std::sort(current_.begin(), current_.end(), [](const Touch& x, const Touch& y) {
        return x.key != y.key ? x.key < y.key : x.depth < y.depth;
    });
    // Several manifolds of one pair: the first after sorting is the deepest.
    current_.erase(std::unique(current_.begin(), current_.end(),
                               [](const Touch& x, const Touch& y) { return x.key == y.key; }),
                   current_.end());

    auto before = previous_.begin();
    auto now = current_.begin();
    while (before != previous_.end() || now != current_.end()) {
        if (now == current_.end() || (before != previous_.end() && before->key < now->key)) {
            events.push_back(withKind(before->contact, before->trigger ? ContactKind::TriggerExit
                                                                       : ContactKind::CollisionEnd));
            ++before;
        } else if (before == previous_.end() || now->key < before->key) {
            events.push_back(withKind(now->contact, now->trigger ? ContactKind::TriggerEnter
                                                                 : ContactKind::CollisionBegin));
            ++now;
        } else {
            if (!now->trigger && now->awake)
                events.push_back(withKind(now->contact, ContactKind::CollisionStay));
            ++before;
            ++now;
        }
    }
    previous_.swap(current_);
}

void ContactLedger::forgetBody(std::uint32_t bodySlot) {
    std::erase_if(previous_, [bodySlot](const Touch& t) {
        return t.contact.a.body.index == bodySlot || t.contact.b.body.index == bodySlot;
    });
}

void ContactLedger::forgetBox(BoxId box) {
    for (Touch& t : previous_) {
        for (ContactSide* side : {&t.contact.a, &t.contact.b}) {
            if (side->box == box) {
                side->box = BoxId{};
                side->boxUserData = 0;
            }
        }
    }
}

}  // namespace engine::physics
