#pragma once

#include <functional>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/field_io.h"
#include "engine/core/reflection.h"
#include "engine/ui/selectable.h"

namespace engine::ui {

// A method that a click calls, found by name once, when it is bound. In data:
//   {"target": "UIYonetimi", "component": "UIYonetimi", "method": "SonrakiBolum"}
// The component type is optional (the first component with such a method is taken); methods of
// base types count. The method's name is the button's operation.
struct ClickBinding {
  Ref<Component> target;
  const MethodInfo* method = nullptr;
};
void readField(const nlohmann::json& v, ClickBinding& out, FieldContext& ctx);

// The method `name` of `component`'s type or of its bases, or null.
const MethodInfo* findMethod(const Component& component, std::string_view name);

// A control that runs its bound methods and listeners when clicked (or pressed by operation).
class Button : public Selectable {
 public:
  std::vector<ClickBinding> onClick;

  // Binds `target`'s method by name, as data does; false (and nothing bound) when it has none.
  bool bind(Component& target, std::string_view method);
  // A listener without a name; the caller keeps what it captures alive.
  void addListener(std::function<void()> listener) { listeners_.push_back(std::move(listener)); }
  void removeListeners() { listeners_.clear(); }

  // Runs the handlers when the button is active and interactable; tells whether it did.
  bool click();
  // Whether a click calls a method of this name.
  bool boundTo(std::string_view operation) const;

  void onPointerClick(const PointerEvent& event) override;

 protected:
  void attachTo(UiRect& rect) override;

 private:
  std::vector<std::function<void()>> listeners_;
};

}  // namespace engine::ui
