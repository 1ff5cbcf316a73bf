/*
 * Connects drawable components to the scene that gathers them for each frame. Enabling puts a
 * component in one of the scene's lists and disabling takes it out; in between, the scene holds a
 * plain pointer to it and reads its fields or calls its describe methods. Those methods change
 * nothing in the component, so they can run once per camera. The registration at the end gives the
 * same components, and the cube burst, their names and fields for the type registry.
 */
#include "engine/render/scene/render_components.h"

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/game_object.h"
#include "engine/core/reflection.h"
#include "engine/render/scene/render_scene.h"

namespace engine::render {
namespace {

// Null when the world has no scene, as after the scene's destructor has withdrawn it.
RenderScene* sceneOf(const Component& c) { return c.world().service<RenderScene>(); }

// The member pointer picks the list, so one template serves every component type but boxes.
// Without a scene the component joins nothing and stays undrawn until it is enabled again.
template <class T>
void join(T* self, RenderScene*& scene, std::vector<T*> RenderScene::*list) {
  scene = sceneOf(*self);
  if (scene) scene->add(scene->*list, self);
}

template <class T>
void leave(T* self, RenderScene*& scene, std::vector<T*> RenderScene::*list) {
  // Looked up again: the scene may have gone before the objects at shutdown.
  if (scene && sceneOf(*self) == scene) scene->remove(scene->*list, self);
  // Cleared even when the scene was already gone, so a second call does nothing.
  scene = nullptr;
}

// The match is exact, and any other text means the sky: "sky" itself, but also "Color" with a
// capital.
ClearMode clearModeOf(const std::string& name) {
  if (name == "color") return ClearMode::Color;
  if (name == "depth") return ClearMode::DepthOnly;
  if (name == "none") return ClearMode::None;
  return ClearMode::Sky;
}

}  // namespace

// Boxes do not use join: the scene also stores each box's slot, which lets removal blank one entry
// without searching the list.
void BoxRenderer::onEnable() {
  scene_ = sceneOf(*this);
  if (scene_) scene_->add(*this);
}
void BoxRenderer::onDisable() {
  // Looked up again: the scene may have gone before the objects at shutdown.
  if (scene_ && sceneOf(*this) == scene_) scene_->remove(*this);
  scene_ = nullptr;
  // No visibility message is sent here. Starting again from false, a listening box that is in view
  // after being enabled is reported as newly visible.
  visible = false;
}

// The centre is applied before the size, so it is measured in the object's own units and not in
// box sizes: with size 2 and centre 0.5 along x, the box moves by 0.5, not 1. The object's scale
// acts on both.
glm::mat4 BoxRenderer::worldMatrix() const {
  return glm::scale(glm::translate(gameObject().localToWorld(), center), size);
}

// The result is an upright box around the turned one, so it can be larger than the box itself. A 2
// by 1 by 1 box turned 45 degrees about y gets half extents of about 1.06, 0.5 and 1.06.
void BoxRenderer::worldBounds(glm::vec3& min, glm::vec3& max) const {
  const glm::mat4 m = worldMatrix();
  const glm::vec3 c(m[3]);
  // Half extent along each world axis of the placed unit box.
  const glm::vec3 e = 0.5f * (glm::abs(glm::vec3(m[0])) + glm::abs(glm::vec3(m[1])) + glm::abs(glm::vec3(m[2])));
  min = c - e;
  max = c + e;
}

void CameraView::onEnable() { join(this, scene_, &RenderScene::cameras); }
void CameraView::onDisable() { leave(this, scene_, &RenderScene::cameras); }

// Depth and culling mask are not copied: the scene reads them from the component, to order the
// cameras and to choose what each one draws.
Camera CameraView::describe() const {
  Camera c;
  c.position = gameObject().position();
  c.rotation = gameObject().rotation();
  c.orthographic = orthographic;
  c.fieldOfView = fieldOfView;
  c.orthographicSize = orthographicSize;
  c.nearPlane = nearPlane;
  c.farPlane = farPlane;
  c.clear = clearModeOf(clear);
  c.clearColor = clearColor;
  c.overInterface = overInterface;
  c.fog = fog;
  c.shadows = shadows;
  c.shadowDistance = shadowDistance;
  return c;
}

void SunLight::onEnable() { join(this, scene_, &RenderScene::lights); }
void SunLight::onDisable() { leave(this, scene_, &RenderScene::lights); }

void SkyDome::onEnable() { join(this, scene_, &RenderScene::skies); }
void SkyDome::onDisable() { leave(this, scene_, &RenderScene::skies); }

// Fills only the sky and fog parts; light, ambient colours and shadow strength come from the sun
// light.
void SkyDome::describe(Environment& env) const {
  env.sky.top = top;
  env.sky.horizon = horizon;
  env.sky.bottom = bottom;
  env.sky.sunColor = sunColor;
  env.sky.sunSize = sunSize;
  env.sky.clouds.count = clouds;
  // A negative seed wraps round to a large one: -1 becomes 4294967295.
  env.sky.clouds.seed = static_cast<std::uint32_t>(cloudSeed);
  env.sky.clouds.color = cloudColor;
  env.sky.clouds.rotation = cloudRotation;
  env.fog.enabled = fog;
  env.fog.color = fogColor;
  env.fog.start = fogStart;
  env.fog.end = fogEnd;
}

void WorldLabel::onEnable() { join(this, scene_, &RenderScene::texts); }
void WorldLabel::onDisable() { leave(this, scene_, &RenderScene::texts); }

void WorldLabel::describeInto(CameraDesc& desc, const glm::mat4* shift) const {
  render::WorldText t;
  t.position = gameObject().position();
  // The 1 in the fourth place makes the shift's translation count; with 0 only its rotation and
  // scale would.
  if (shift) t.position = glm::vec3(*shift * glm::vec4(t.position, 1));
  t.fontSize = fontSize;
  // Only the x scale matters, so an unevenly scaled object does not stretch its text. At scale 2
  // the default 0.05 becomes 0.1.
  t.unitsPerPixel = unitsPerPixel * gameObject().lossyScale().x;
  t.color = color;
  t.outline = outline;
  desc.addText(t, text);
}

void TrailRenderer::onEnable() {
  join(this, scene_, &RenderScene::trails);
  // Matches the cap in lateUpdate, so the lists never need to grow while the trail runs.
  points_.reserve(64);
  times_.reserve(64);
}
// The points are kept. Enabled again within `time` seconds, the trail would join its old points to
// the new place; clearPoints prevents that.
void TrailRenderer::onDisable() { leave(this, scene_, &RenderScene::trails); }

// Keeps points and times in step, newest first: every insertion or removal must touch both. Expiry
// comes before the emitting test, so a trail that has stopped emitting still fades away from its
// tail.
void TrailRenderer::lateUpdate() {
  const double now = world().time().time;
  while (!times_.empty() && now - times_.back() > time) {
    times_.pop_back();
    points_.pop_back();
  }
  if (!emitting) return;
  // At the cap the oldest point makes room, even if it has not expired. At 240 frames a second a
  // 0.3 second trail would need about 72 points, so it is cut to roughly 0.26 seconds.
  if (points_.size() == 64) {
    points_.pop_back();
    times_.pop_back();
  }
  points_.insert(points_.begin(), gameObject().position());
  times_.insert(times_.begin(), now);
}

// The strings are the names the registry is given, and several differ from the class: CameraView
// is "Camera" and TrailRenderer is "Trail". Renaming a class or member in C++ leaves them as they
// are.
void registerRenderTypes(TypeRegistry& types) {
  types.add<BoxRenderer>("BoxRenderer")
      .field("size", &BoxRenderer::size)
      .field("center", &BoxRenderer::center)
      .field("color", &BoxRenderer::color)
      .field("emissive", &BoxRenderer::emissive)
      .field("gloss", &BoxRenderer::gloss)
      .field("castShadow", &BoxRenderer::castShadow)
      .field("receiveShadow", &BoxRenderer::receiveShadow);
  types.add<CameraView>("Camera")
      .field("fieldOfView", &CameraView::fieldOfView)
      .field("orthographic", &CameraView::orthographic)
      .field("orthographicSize", &CameraView::orthographicSize)
      .field("nearPlane", &CameraView::nearPlane)
      .field("farPlane", &CameraView::farPlane)
      .field("depth", &CameraView::depth)
      .field("clear", &CameraView::clear)
      .field("clearColor", &CameraView::clearColor)
      .field("overInterface", &CameraView::overInterface)
      .field("fog", &CameraView::fog)
      .field("shadows", &CameraView::shadows)
      .field("cullingMask", &CameraView::cullingMask)
      .field("shadowDistance", &CameraView::shadowDistance);
  types.add<SunLight>("Light")
      .field("color", &SunLight::color)
      .field("intensity", &SunLight::intensity)
      .field("ambientSky", &SunLight::ambientSky)
      .field("ambientGround", &SunLight::ambientGround)
      .field("shadowStrength", &SunLight::shadowStrength);
  // The cloud rotation is not registered; it starts at 0 and is driven at run time.
  types.add<SkyDome>("Sky")
      .field("top", &SkyDome::top)
      .field("horizon", &SkyDome::horizon)
      .field("bottom", &SkyDome::bottom)
      .field("sunColor", &SkyDome::sunColor)
      .field("sunSize", &SkyDome::sunSize)
      .field("clouds", &SkyDome::clouds)
      .field("cloudSeed", &SkyDome::cloudSeed)
      .field("cloudColor", &SkyDome::cloudColor)
      .field("fog", &SkyDome::fog)
      .field("fogColor", &SkyDome::fogColor)
      .field("fogStart", &SkyDome::fogStart)
      .field("fogEnd", &SkyDome::fogEnd);
  types.add<WorldLabel>("WorldText")
      .field("text", &WorldLabel::text)
      .field("fontSize", &WorldLabel::fontSize)
      .field("unitsPerPixel", &WorldLabel::unitsPerPixel)
      .field("color", &WorldLabel::color)
      .field("outline", &WorldLabel::outline);
  types.add<CubeBurst>("CubeBurst")
      .field("count", &CubeBurst::count)
      .field("size", &CubeBurst::size)
      .field("speed", &CubeBurst::speed)
      .field("spread", &CubeBurst::spread)
      .field("gravity", &CubeBurst::gravity)
      .field("lifetime", &CubeBurst::lifetime)
      .field("spin", &CubeBurst::spin)
      .field("colors", &CubeBurst::colors)
      .field("playOnAwake", &CubeBurst::playOnAwake)
      .method<&CubeBurst::Play>("Play");
  types.add<TrailRenderer>("Trail")
      .field("startWidth", &TrailRenderer::startWidth)
      .field("time", &TrailRenderer::time)
      .field("headColor", &TrailRenderer::headColor)
      .field("tailColor", &TrailRenderer::tailColor)
      .field("emitting", &TrailRenderer::emitting);
}

}  // namespace engine::render
