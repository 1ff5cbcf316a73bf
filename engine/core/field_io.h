#pragma once

#include <array>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <nlohmann/json.hpp>

#include "engine/core/ref.h"

namespace engine {

class GameObject;
class World;

// Raised when data cannot be applied to a field; the loader adds the file and object.
struct FieldError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// What a field reader may ask of the data being loaded: objects by path, and the world's services.
class FieldContext {
 public:
  virtual ~FieldContext() = default;
  // Finds an object by name or slash path, relative to the template or scene being loaded.
  virtual GameObject* findObject(std::string_view path) = 0;
  virtual World& world() = 0;
};

// readField(json, field, context) reads one field from data. Classes add overloads for their own
// records next to them; argument-dependent lookup finds them.
void readField(const nlohmann::json& v, bool& out, FieldContext&);
void readField(const nlohmann::json& v, int& out, FieldContext&);
void readField(const nlohmann::json& v, unsigned& out, FieldContext&);
void readField(const nlohmann::json& v, float& out, FieldContext&);
void readField(const nlohmann::json& v, double& out, FieldContext&);
void readField(const nlohmann::json& v, std::string& out, FieldContext&);
void readField(const nlohmann::json& v, glm::vec2& out, FieldContext&);
void readField(const nlohmann::json& v, glm::vec3& out, FieldContext&);
void readField(const nlohmann::json& v, glm::vec4& out, FieldContext&);
// Rotations are written as Euler angles in degrees.
void readField(const nlohmann::json& v, glm::quat& out, FieldContext&);
void readField(const nlohmann::json& v, Ref<GameObject>& out, FieldContext&);
void readField(const nlohmann::json& v, GameObject*& out, FieldContext&);

// References to components: the data names the object; the first T on it is taken.
template <class T>
requires(!std::is_same_v<T, GameObject>) void readField(const nlohmann::json& v, Ref<T>& out, FieldContext& ctx);

template <class T>
requires std::is_enum_v<T>
void readField(const nlohmann::json& v, T& out, FieldContext&) {
  if (!v.is_number_integer()) throw FieldError("expected a whole number for an enumeration");
  out = static_cast<T>(v.get<int>());
}

template <class T>
void readField(const nlohmann::json& v, std::vector<T>& out, FieldContext& ctx) {
  if (!v.is_array()) throw FieldError("expected a list");
  out.clear();
  out.resize(v.size());
  for (size_t i = 0; i < v.size(); ++i) readField(v[i], out[i], ctx);
}

template <class T, size_t N>
void readField(const nlohmann::json& v, std::array<T, N>& out, FieldContext& ctx) {
  if (!v.is_array() || v.size() != N) throw FieldError("expected a list of " + std::to_string(N));
  for (size_t i = 0; i < N; ++i) readField(v[i], out[i], ctx);
}

}  // namespace engine
