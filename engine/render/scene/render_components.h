#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/component.h"
#include "engine/render/frame.h"

namespace engine {
class TypeRegistry;
}

namespace engine::render {

class RenderScene;

// A coloured box drawn with the object's transform: the voxel of every model.
class BoxRenderer : public Component {
 public:
  glm::vec3 size{1.0f};
  glm::vec3 center{0.0f};
  glm::vec4 color{1.0f};
  float emissive = 0;
  float gloss = 0.2f;
  bool castShadow = true;
  bool receiveShadow = true;

  void onEnable() override;
  void onDisable() override;

  glm::vec4 getColor() const { return color; }
  void setColor(glm::vec4 c) { color = c; }
  glm::mat4 worldMatrix() const;
  // The world-space box this renderer covers, as min and max corners.
  void worldBounds(glm::vec3& min, glm::vec3& max) const;

  bool visible = false;  // inside some camera's view at the last check, made only for listening objects

 private:
  friend class RenderScene;
  RenderScene* scene_ = nullptr;
  std::size_t slot_ = 0;  // its place in the scene's list of boxes
};

// A camera: what it shows and how. Cameras draw in ascending depth.
class CameraView : public Component {
 public:
  float fieldOfView = 60;
  bool orthographic = false;
  float orthographicSize = 5;
  float nearPlane = 0.3f;
  float farPlane = 1000;
  int depth = 0;
  std::string clear = "sky";  // sky, color, depth, none
  glm::vec4 clearColor{0, 0, 0, 1};
  bool overInterface = false;
  bool fog = true;
  bool shadows = true;
  unsigned cullingMask = 0xffffffffu;  // layers drawn
  float shadowDistance = 60;

  void onEnable() override;
  void onDisable() override;
  Camera describe() const;

 private:
  RenderScene* scene_ = nullptr;
};

// The directional light: it shines along its object's forward axis.
class SunLight : public Component {
 public:
  glm::vec3 color{1.0f, 0.97f, 0.9f};
  float intensity = 1;
  glm::vec3 ambientSky{0.62f, 0.68f, 0.78f};
  glm::vec3 ambientGround{0.42f, 0.38f, 0.36f};
  float shadowStrength = 0.55f;

  void onEnable() override;
  void onDisable() override;

 private:
  RenderScene* scene_ = nullptr;
};

// A sky: gradient, sun and a ring of clouds whose turn a cloud rotator drives.
class SkyDome : public Component {
 public:
  glm::vec3 top{0.25f, 0.55f, 0.95f};
  glm::vec3 horizon{0.72f, 0.88f, 1.0f};
  glm::vec3 bottom{0.55f, 0.7f, 0.9f};
  glm::vec3 sunColor{1.0f, 0.95f, 0.8f};
  float sunSize = 2.5f;
  int clouds = 14;
  int cloudSeed = 1;
  glm::vec4 cloudColor{1, 1, 1, 1};
  float cloudRotation = 0;  // degrees about the vertical
  bool fog = true;
  glm::vec3 fogColor{0.78f, 0.88f, 1.0f};
  float fogStart = 60;
  float fogEnd = 300;

  void onEnable() override;
  void onDisable() override;
  void describe(Environment& env) const;

 private:
  RenderScene* scene_ = nullptr;
};

// Text in the world, facing the camera.
class WorldLabel : public Component {
 public:
  std::string text;
  float fontSize = 24;
  float unitsPerPixel = 0.05f;
  glm::vec4 color{1.0f};
  glm::vec4 outline{0, 0, 0, 0.6f};

  void onEnable() override;
  void onDisable() override;
  glm::vec4 getColor() const { return color; }
  void setColor(glm::vec4 c) { color = c; }
  // `shift`, when given, moves the text from where its object is to where it is drawn.
  void describeInto(CameraDesc& desc, const glm::mat4* shift = nullptr) const;

 private:
  RenderScene* scene_ = nullptr;
};

// A ribbon behind a moving object, tapering from its start width over `time` seconds.
class TrailRenderer : public Component {
 public:
  float startWidth = 0.3f;
  float time = 0.3f;
  glm::vec4 headColor{1, 1, 1, 0.8f};
  glm::vec4 tailColor{1, 1, 1, 0};
  bool emitting = true;

  void onEnable() override;
  void onDisable() override;
  void lateUpdate() override;
  void clearPoints() {
    points_.clear();
    times_.clear();
  }
  const std::vector<glm::vec3>& points() const { return points_; }

 private:
  RenderScene* scene_ = nullptr;
  std::vector<glm::vec3> points_;  // newest first
  std::vector<double> times_;
};

void registerRenderTypes(TypeRegistry& types);

}  // namespace engine::render
