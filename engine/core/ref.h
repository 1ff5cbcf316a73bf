#pragma once

#include <memory>

namespace engine {

// Objects and components carry a shared liveness flag so that references held elsewhere can tell
// when their target has been removed, without owning it.
class Alive {
 public:
  Alive() : flag_(std::make_shared<bool>(true)) {}
  Alive(const Alive&) = delete;
  Alive& operator=(const Alive&) = delete;
  ~Alive() { *flag_ = false; }

  void kill() { *flag_ = false; }
  bool alive() const { return *flag_; }
  const std::shared_ptr<bool>& token() const { return flag_; }

 private:
  std::shared_ptr<bool> flag_;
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
