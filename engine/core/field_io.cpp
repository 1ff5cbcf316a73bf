/*
 * Turns JSON values into typed fields, with one overload for each kind of field. A value of the
 * wrong JSON type raises FieldError. Vectors and rotations share one fixed-length list reader, and
 * object fields ask the context to find the object by name.
 */
#include "engine/core/field_io.h"

#include "engine/core/euler.h"
#include "engine/core/game_object.h"

namespace engine {
namespace {

float number(const nlohmann::json& v) {
  if (!v.is_number()) throw FieldError("expected a number, got " + v.dump());
  return v.get<float>();
}

// Writes N consecutive floats from out, so callers pass the address of a vector's first component.
// Elements are stored one by one: a bad third element throws after the first two are written.
template <int N>
void readVector(const nlohmann::json& v, float* out) {
  if (!v.is_array() || v.size() != N) throw FieldError("expected a list of " + std::to_string(N) + " numbers");
  for (int i = 0; i < N; ++i) out[i] = number(v[i]);
}

}  // namespace

void readField(const nlohmann::json& v, bool& out, FieldContext&) {
  if (!v.is_boolean()) throw FieldError("expected true or false, got " + v.dump());
  out = v.get<bool>();
}

void readField(const nlohmann::json& v, int& out, FieldContext&) {
  // A value written as 3.0 is held as floating point and refused here; a float field takes both 3
  // and 3.0.
  if (!v.is_number_integer()) throw FieldError("expected a whole number, got " + v.dump());
  out = v.get<int>();
}

void readField(const nlohmann::json& v, unsigned& out, FieldContext&) {
  if (!v.is_number_unsigned()) throw FieldError("expected a non-negative whole number, got " + v.dump());
  out = v.get<unsigned>();
}

void readField(const nlohmann::json& v, float& out, FieldContext&) { out = number(v); }

void readField(const nlohmann::json& v, double& out, FieldContext&) {
  if (!v.is_number()) throw FieldError("expected a number, got " + v.dump());
  out = v.get<double>();
}

void readField(const nlohmann::json& v, std::string& out, FieldContext&) {
  if (!v.is_string()) throw FieldError("expected a text, got " + v.dump());
  out = v.get<std::string>();
}

void readField(const nlohmann::json& v, glm::vec2& out, FieldContext&) { readVector<2>(v, &out.x); }
void readField(const nlohmann::json& v, glm::vec3& out, FieldContext&) { readVector<3>(v, &out.x); }

void readField(const nlohmann::json& v, glm::vec4& out, FieldContext&) {
  // Colours may leave out their opacity.
  if (v.is_array() && v.size() == 3) {
    readVector<3>(v, &out.x);
    out.w = 1;
    return;
  }
  readVector<4>(v, &out.x);
}

void readField(const nlohmann::json& v, glm::quat& out, FieldContext&) {
  // Read into a temporary, so a bad list leaves the rotation as it was.
  glm::vec3 e;
  readVector<3>(v, &e.x);
  out = quatFromEuler(e);
}

void readField(const nlohmann::json& v, GameObject*& out, FieldContext& ctx) {
  if (v.is_null()) {
    out = nullptr;
    return;
  }
  if (!v.is_string()) throw FieldError("expected an object name");
  out = ctx.findObject(v.get<std::string>());
  if (!out) throw FieldError("no object named '" + v.get<std::string>() + "'");
}

void readField(const nlohmann::json& v, Ref<GameObject>& out, FieldContext& ctx) {
  // For an unknown name the call throws before the assignment below, so the reference keeps its
  // old value.
  GameObject* o = nullptr;
  readField(v, o, ctx);
  out = o;
}

}  // namespace engine
