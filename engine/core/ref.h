#pragma once

#include <memory>

namespace engine {

// Objects and components carry a shared liveness flag so that references held elsewhere can tell
// when their target has been removed, without owning it. The flag is made when a reference first
// asks for it: most objects of a level are never referred to, and cost no piece of the heap.
class Alive {
 public:
  Alive() = default;
  Alive(const Alive&) = delete;
  Alive& operator=(const Alive&) = delete;
  ~Alive() { kill(); }

  void kill() {
    if (flag_) *flag_ = false;
  }
  // `alive` is the owner's state when the first reference asks; the owner keeps it until then.
  const std::shared_ptr<bool>& token(bool alive) const {
    if (!flag_) flag_ = std::make_shared<bool>(alive);
    return flag_;
  }

 private:
  mutable std::shared_ptr<bool> flag_;
};

// A non-owning reference to an object or component that reads as empty once the target is gone.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* target) { *this = target; }

  Ref& operator=(T* target) {
    ptr_ = target;
    token_ = target ? target->aliveToken() : nullptr;
    return *this;
  }

  T* get() const { return (ptr_ && *token_) ? ptr_ : nullptr; }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  bool operator==(const T* other) const { return get() == other; }

 private:
  T* ptr_ = nullptr;
  std::shared_ptr<bool> token_;
};

}  // namespace engine
