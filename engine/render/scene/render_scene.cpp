#include "engine/render/scene/render_scene.h"

#include <algorithm>

#include "engine/core/hooks.h"
#include "engine/render/camera_math.h"

namespace engine::render {

RenderScene::RenderScene(World& world) : world_(world) {
  world_.provide<RenderScene>(this);
  world_.addSystem(*this);
}

RenderScene::~RenderScene() {
  world_.removeSystem(*this);
  world_.provide<RenderScene>(nullptr);
}

void RenderScene::add(BoxRenderer& box) {
  box.slot_ = boxes_.size();
  boxes_.push_back(&box);
  ++listChanges_;
}

void RenderScene::remove(BoxRenderer& box) {
  if (box.slot_ >= boxes_.size() || boxes_[box.slot_] != &box) return;
  boxes_[box.slot_] = nullptr;
  ++holes_;
  ++listChanges_;
}

void RenderScene::closeHoles() {
  if (holes_ == 0) return;
  std::size_t kept = 0;
  for (BoxRenderer* box : boxes_) {
    if (!box) continue;
    box->slot_ = kept;
    boxes_[kept++] = box;
  }
  boxes_.resize(kept);
  holes_ = 0;
}

void RenderScene::sortedCameras() {
  // By depth, in order of enabling among equals; an insertion sort of a few cameras allocates nothing.
  order_.assign(cameras.begin(), cameras.end());
  for (size_t i = 1; i < order_.size(); ++i) {
    CameraView* c = order_[i];
    size_t j = i;
    for (; j > 0 && c->depth < order_[j - 1]->depth; --j) order_[j] = order_[j - 1];
    order_[j] = c;
  }
  viewProjections_.clear();
  const float aspect = screen_.y > 0 ? static_cast<float>(screen_.x) / static_cast<float>(screen_.y) : 1.0f;
  for (const CameraView* c : order_) {
    const Camera cam = c->describe();
    viewProjections_.push_back(projectionMatrix(cam, aspect) * viewMatrix(cam));
  }
}

const glm::mat4* RenderScene::drawShift(const GameObject& object) const {
  if (shifts_.empty()) return nullptr;
  for (const GameObject* o = &object; o; o = o->parent()) {
    const auto it = std::lower_bound(shifts_.begin(), shifts_.end(), o,
                                     [](const auto& s, const GameObject* x) { return std::less<>()(s.object, x); });
    if (it != shifts_.end() && it->object == o) return &it->shift;
  }
  return nullptr;
}

// Moving bodies are drawn between their last two physics steps, so that steps at their own rate
// do not judder at the frame rate; what the game reads of them stays as stepped.
void RenderScene::collect(FrameDesc& frame) {
  frame.clear();
  auto* physics = world_.service<physics::PhysicsSystem>();
  shifts_ = physics ? physics->drawShifts() : std::span<const physics::PhysicsSystem::DrawShift>();
  Environment& env = frame.environment;
  env = Environment{};
  for (const SkyDome* sky : skies) {
    sky->describe(env);
    break;  // the first enabled sky is the sky
  }
  for (const SunLight* light : lights) {
    env.light.direction = glm::normalize(light->gameObject().forward());
    env.light.color = light->color;
    env.light.intensity = light->intensity;
    env.ambientSky = light->ambientSky;
    env.ambientGround = light->ambientGround;
    env.shadows.strength = light->shadowStrength;
    break;
  }
  sortedCameras();
  closeHoles();
  for (size_t i = 0; i < order_.size(); ++i) {
    const CameraView& view = *order_[i];
    CameraDesc& desc = frame.addCamera(view.describe());
    const Frustum frustum(viewProjections_[i]);
    for (const BoxRenderer* box : boxes_) {
      const GameObject& o = box->gameObject();
      if (!(view.cullingMask & (1u << (o.layer() & 31)))) continue;
      glm::mat4 world = box->worldMatrix();
      if (const glm::mat4* shift = drawShift(o)) world = *shift * world;
      if (!frustum.intersectsSphere(glm::vec3(world[3]), boxBoundingRadius(world))) continue;
      desc.boxes.push_back(
          {world, box->color,
           Material{box->emissive, box->gloss, box->receiveShadow ? 1.0f : 0.0f, box->castShadow ? 1.0f : 0.0f}});
    }
    for (const WorldLabel* text : texts) {
      if (!(view.cullingMask & (1u << (text->gameObject().layer() & 31)))) continue;
      text->describeInto(desc, drawShift(text->gameObject()));
    }
    for (const CubeBurst* burst : bursts) {
      if (view.cullingMask & (1u << (burst->gameObject().layer() & 31))) burst->describeInto(desc);
    }
    for (const TrailRenderer* trail : trails) {
      if (trail->points().size() < 2) continue;
      std::span<const glm::vec3> points = trail->points();
      // The head follows the drawn object; the older points stay where it was drawn then.
      if (const glm::mat4* shift = drawShift(trail->gameObject())) {
        trailPoints_.assign(points.begin(), points.end());
        trailPoints_[0] = glm::vec3(*shift * glm::vec4(trailPoints_[0], 1));
        points = trailPoints_;
      }
      desc.addTrail(points, trail->startWidth, trail->headColor, trail->tailColor);
    }
  }
  shifts_ = {};
}

void RenderScene::endOfFrame() {
  sortedCameras();
  frusta_.clear();
  for (const auto& vp : viewProjections_) frusta_.emplace_back(vp);
  // Only objects that hear it are tested. A handler may switch renderers on or off, or remove
  // them; the list itself changes only at the next frame's gathering.
  if (listenersAt_ != listChanges_ || hooksAt_ != world_.hookChanges()) gatherListeners();
  for (Listener& listener : listeners_) {
    BoxRenderer* box = listener.box;
    if (box->destroyed()) continue;
    const GameObject& object = box->gameObject();
    if (listener.radius < 0 || listener.changes != object.changeCount() || listener.center != box->center ||
        listener.size != box->size) {
      const glm::mat4 world = box->worldMatrix();
      listener.sphereCentre = glm::vec3(world[3]);
      listener.radius = boxBoundingRadius(world);
      listener.changes = object.changeCount();  // read after the pose, which reading may bring up to date
      listener.center = box->center;
      listener.size = box->size;
      listener.layerBit = 1u << (object.layer() & 31);
    }
    bool seen = false;
    for (size_t i = 0; i < frusta_.size() && !seen; ++i) {
      if (order_[i]->cullingMask & listener.layerBit)
        seen = frusta_[i].intersectsSphere(listener.sphereCentre, listener.radius);
    }
    if (seen != box->visible) {
      box->visible = seen;
      box->gameObject().sendVisible(seen);
    }
  }
}

void RenderScene::gatherListeners() {
  listenersAt_ = listChanges_;
  hooksAt_ = world_.hookChanges();
  listeners_.clear();
  closeHoles();
  for (BoxRenderer* box : boxes_) {
    if (box->gameObject().componentHooks() & kHookVisibility) {
      listeners_.push_back({box});
    } else {
      box->visible = false;  // a listener added later hears the view as it then is
    }
  }
}

void RenderScene::objectRemoved(GameObject&) {}

bool RenderScene::bounds(const GameObject& object, glm::vec3& min, glm::vec3& max) {
  std::vector<BoxRenderer*> renderers;
  object.getComponentsInChildren(renderers);
  bool any = false;
  for (const BoxRenderer* r : renderers) {
    glm::vec3 lo, hi;
    r->worldBounds(lo, hi);
    min = any ? glm::min(min, lo) : lo;
    max = any ? glm::max(max, hi) : hi;
    any = true;
  }
  return any;
}

}  // namespace engine::render
