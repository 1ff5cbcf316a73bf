#pragma once

#include "engine/physics/physics_types.h"

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

namespace engine::physics {

// Values addressed by generational handles. Slots are reused; their generation moves on, so an
// old handle never reaches the new value. Values move when the map grows: keep what Bullet points
// at behind a pointer.
template <class T, class Handle>
class SlotMap {
 public:
  Handle insert(T value) {
    std::uint32_t index;
    if (free_.empty()) {
      index = static_cast<std::uint32_t>(slots_.size());
      slots_.emplace_back();
    } else {
      index = free_.back();
      free_.pop_back();
    }
    Slot& slot = slots_[index];
    slot.value.emplace(std::move(value));
    return Handle{index, slot.generation};
  }

  void erase(Handle handle) {
    if (!get(handle)) return;
    Slot& slot = slots_[handle.index];
    slot.value.reset();
    ++slot.generation;
    free_.push_back(handle.index);
  }

  T* get(Handle handle) {
    if (handle.index >= slots_.size()) return nullptr;
    Slot& slot = slots_[handle.index];
    return slot.value && slot.generation == handle.generation ? &*slot.value : nullptr;
  }
  const T* get(Handle handle) const { return const_cast<SlotMap*>(this)->get(handle); }

  // The live value in a slot, whatever its generation; for lookups from Bullet's side.
  T* atIndex(std::uint32_t index) {
    return index < slots_.size() && slots_[index].value ? &*slots_[index].value : nullptr;
  }
  const T* atIndex(std::uint32_t index) const { return const_cast<SlotMap*>(this)->atIndex(index); }
  Handle handleAt(std::uint32_t index) const { return Handle{index, slots_[index].generation}; }

  std::size_t size() const { return slots_.size() - free_.size(); }

  template <class F>
  void forEach(F&& f) {
    for (std::uint32_t i = 0; i < slots_.size(); ++i)
      if (slots_[i].value) f(Handle{i, slots_[i].generation}, *slots_[i].value);
  }

 private:
  struct Slot {
    std::optional<T> value;
    std::uint32_t generation = 0;
  };
  std::vector<Slot> slots_;
  std::vector<std::uint32_t> free_;
};

}  // namespace engine::physics
