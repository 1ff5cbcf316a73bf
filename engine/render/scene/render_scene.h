#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/world.h"
#include "engine/physics/scene/physics_system.h"
#include "engine/render/camera_math.h"
#include "engine/render/frame.h"
#include "engine/render/scene/cube_burst.h"
#include "engine/render/scene/render_components.h"

namespace engine::render {

// The scene's side of drawing: every enabled render component registers here, and once a frame
// the lists become a FrameDesc. It also tells objects that listen when they enter and leave every
// camera's view, in headless runs too, from the same frustum test the drawing uses.
class RenderScene : public System {
 public:
  explicit RenderScene(World& world);
  ~RenderScene() override;
  RenderScene(const RenderScene&) = delete;
  RenderScene& operator=(const RenderScene&) = delete;

  void setScreenSize(glm::ivec2 size) { screen_ = size; }
  glm::ivec2 screenSize() const { return screen_; }

  // Fills `frame` from the scene; keeps the frame's memory.
  void collect(FrameDesc& frame);
  void endOfFrame() override;  // visibility events
  void objectRemoved(GameObject& object) override;

  // The world box covered by the object's renderers and its children's; false when it has none.
  static bool bounds(const GameObject& object, glm::vec3& min, glm::vec3& max);

  template <class T>
  void add(std::vector<T*>& list, T* c) {
    list.push_back(c);
    ++listChanges_;
  }
  template <class T>
  void remove(std::vector<T*>& list, T* c) {
    std::erase(list, c);
    ++listChanges_;
  }
  // Boxes come and go by the thousand as a level is built and torn down. One that goes leaves a
  // hole in the list, and the holes close in one pass before the list is next read, the boxes
  // keeping the order they came in: drawing and visibility take them in that order.
  void add(BoxRenderer& box);
  void remove(BoxRenderer& box);

  std::vector<CameraView*> cameras;
  std::vector<SunLight*> lights;
  std::vector<SkyDome*> skies;
  std::vector<WorldLabel*> texts;
  std::vector<TrailRenderer*> trails;
  std::vector<CubeBurst*> bursts;

 private:
  void closeHoles();
  void sortedCameras();
  void gatherListeners();
  // The shift from where the object is to where it is drawn, when a body at or above it moves
  // between physics steps.
  const glm::mat4* drawShift(const GameObject& object) const;

  World& world_;
  glm::ivec2 screen_{540, 960};
  std::vector<BoxRenderer*> boxes_;  // null where a box has gone
  std::size_t holes_ = 0;
  std::vector<CameraView*> order_;
  std::vector<glm::mat4> viewProjections_;
  std::vector<Frustum> frusta_;
  std::span<const physics::PhysicsSystem::DrawShift> shifts_;  // this frame's, while collecting
  std::vector<glm::vec3> trailPoints_;
  // A box whose object hears visibility, with the sphere it was last tested by: most listeners
  // stand still, and their spheres are worked out again only when the object, its layer or the
  // box's own placement changes.
  struct Listener {
    BoxRenderer* box;
    std::uint32_t changes = 0;
    glm::vec3 center{0}, size{0};
    glm::vec3 sphereCentre{0};
    float radius = -1;  // not yet worked out
    std::uint32_t layerBit = 0;
  };
  // Kept while neither the lists nor any object's hooks change.
  std::vector<Listener> listeners_;
  std::uint64_t listChanges_ = 0, listenersAt_ = ~std::uint64_t{0}, hooksAt_ = 0;
};

}  // namespace engine::render
