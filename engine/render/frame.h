#pragma once

// The plain data that describes one frame to the renderer. Nothing here touches GL, so the
// scene's render components can fill it in headless runs too. The caller owns one FrameDesc and
// refills it every frame: clear() keeps every buffer's memory, so a steady frame allocates nothing.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine::render {

// A texture made by Renderer::createTexture. The zero value is no texture.
struct TextureId {
  std::uint32_t value = 0;
  explicit operator bool() const { return value != 0; }
  friend bool operator==(TextureId, TextureId) = default;
};

struct TextureOptions {
  bool smooth = true;   // linear filtering; off keeps hard pixel edges
  bool mipmaps = true;  // smooth when drawn smaller than the picture
  bool repeat = false;  // wrap instead of clamping at the edges
};

enum class FontFace : std::uint8_t { Regular, Bold };
enum class TextAlign : std::uint8_t { Left, Center, Right };

// A span of characters inside the owning list's text buffer.
struct TextRef {
  std::uint32_t offset = 0;
  std::uint32_t length = 0;
};

// ---------------------------------------------------------------------------------------------
// 3D content

// Laid out as the GPU reads it (four floats), so instances upload without conversion.
struct Material {
  float emissive = 0.0f;       // 0 lit by the scene, 1 shows its colour flat (unlit)
  float gloss = 0.2f;          // strength of the specular highlight, 0..1
  float receiveShadow = 1.0f;  // 1 darkened by shadows, 0 never
  float castShadow = 1.0f;     // 1 casts a shadow, 0 not
};

// A unit cube centred on the origin (side 1), placed by `world`. Colour alpha below 1 draws the
// box translucent, sorted back to front after the opaque ones.
struct BoxInstance {
  glm::mat4 world{1.0f};
  glm::vec4 color{1.0f};
  Material material{};
};
static_assert(sizeof(BoxInstance) == 24 * sizeof(float), "instance layout is uploaded as is");

// A textured quad in the world: the square [-0.5, 0.5]^2 of the local XY plane, scaled by `size`
// and placed by `world`. A billboard keeps only the position and scale of `world` and faces the
// camera.
struct WorldPicture {
  TextureId texture{};
  glm::mat4 world{1.0f};
  glm::vec2 size{1.0f};
  glm::vec4 tint{1.0f};
  glm::vec4 uv{0.0f, 0.0f, 1.0f, 1.0f};  // u0, v0, u1, v1; v0 is the picture's top row
  bool billboard = false;
};

// Text in the world, e.g. a score pop-up. Its line is fontSize * unitsPerPixel world units tall.
struct WorldText {
  glm::vec3 position{0.0f};
  glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};  // used when not a billboard
  bool billboard = true;
  float fontSize = 24.0f;
  float unitsPerPixel = 0.1f;
  glm::vec4 color{1.0f};
  glm::vec4 outline{0.0f, 0.0f, 0.0f, 0.0f};  // drawn behind the glyphs when its alpha > 0
  TextAlign align = TextAlign::Center;
  FontFace face = FontFace::Bold;
  TextRef text{};
};

// A ribbon through recent points, from the head (first point, full width and head colour) to the
// tail (last point, zero width and tail colour).
struct Trail {
  std::uint32_t firstPoint = 0;
  std::uint32_t pointCount = 0;
  float width = 1.0f;
  glm::vec4 headColor{1.0f};
  glm::vec4 tailColor{1.0f, 1.0f, 1.0f, 0.0f};
};

enum class ClearMode : std::uint8_t {
  Sky,        // the environment's sky and clouds
  Color,      // clearColor
  DepthOnly,  // keep what earlier cameras drew, start a fresh depth buffer
  None,       // keep colour and depth
};

// A part of the render target in fractions of its size, measured from the top-left corner.
struct Viewport {
  float x = 0.0f;
  float y = 0.0f;
  float width = 1.0f;
  float height = 1.0f;
};

// A camera looks along its local +Z, with +X to the right of the screen and +Y up.
struct Camera {
  glm::vec3 position{0.0f};
  glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
  bool orthographic = false;
  float fieldOfView = 60.0f;      // vertical, degrees
  float orthographicSize = 5.0f;  // half the view's height in world units
  float nearPlane = 0.3f;
  float farPlane = 1000.0f;
  ClearMode clear = ClearMode::Sky;
  glm::vec4 clearColor{0.0f, 0.0f, 0.0f, 1.0f};
  Viewport viewport{};
  bool overInterface = false;  // drawn after the 2D interface instead of before it
  bool fog = true;
  bool shadows = true;
  // The area the shadow map covers: a sphere around shadowFocus. A radius of 0 places it in front
  // of the camera, sized to what the camera sees up to shadowDistance.
  glm::vec3 shadowFocus{0.0f};
  float shadowRadius = 0.0f;
  float shadowDistance = 60.0f;
};

// One camera and everything it draws.
struct CameraDesc {
  Camera camera{};
  std::vector<BoxInstance> boxes;
  std::vector<WorldPicture> pictures;
  std::vector<WorldText> texts;
  std::vector<Trail> trails;
  std::vector<glm::vec3> trailPoints;
  std::string textChars;

  void addText(WorldText text, std::string_view chars);
  // Points run from the head to the tail.
  void addTrail(std::span<const glm::vec3> points, float width, glm::vec4 headColor, glm::vec4 tailColor);
  std::string_view textOf(TextRef ref) const { return std::string_view(textChars).substr(ref.offset, ref.length); }
  void clearContent();
};

// ---------------------------------------------------------------------------------------------
// Lighting and sky

struct DirectionalLight {
  glm::vec3 direction{0.35f, -0.8f, 0.45f};  // the way the light travels
  glm::vec3 color{1.0f, 0.97f, 0.9f};
  float intensity = 0.75f;
};

struct Fog {
  bool enabled = false;
  glm::vec3 color{0.8f, 0.9f, 1.0f};
  float start = 60.0f;  // distance from the camera where fog begins
  float end = 300.0f;   // distance where it hides everything
};

// Voxel clouds: puffs of boxes on a ring far around the camera, turned about the vertical axis.
struct CloudLayer {
  int count = 0;
  std::uint32_t seed = 1;
  float rotation = 0.0f;  // degrees about +Y; a cloud rotator drives this with time
  float distance = 400.0f;
  float minElevation = 4.0f;  // degrees above the horizon
  float maxElevation = 28.0f;
  float size = 40.0f;  // typical width of a cloud at that distance
  glm::vec4 color{1.0f, 1.0f, 1.0f, 1.0f};
};

struct Sky {
  glm::vec3 top{0.25f, 0.55f, 0.95f};
  glm::vec3 horizon{0.72f, 0.88f, 1.0f};
  glm::vec3 bottom{0.55f, 0.7f, 0.9f};
  float curve = 0.6f;  // below 1 leaves the horizon colour sooner
  // Towards the sun; zero means the opposite of the light's direction.
  glm::vec3 sunDirection{0.0f};
  glm::vec3 sunColor{1.0f, 0.95f, 0.8f};
  float sunSize = 2.5f;   // angular radius, degrees
  float sunGlow = 0.45f;  // strength of the halo around the disc
  CloudLayer clouds{};
};

struct Shadows {
  bool enabled = true;
  float strength = 0.55f;  // how much of the direct light a shadow takes away
  float softness = 1.5f;   // filter radius in shadow map texels, with RendererOptions::softShadows
};

struct Environment {
  DirectionalLight light{};
  // A white face lit from straight above sums to about 1 with the light: bright, not clipped.
  glm::vec3 ambientSky{0.5f, 0.55f, 0.64f};      // light from above
  glm::vec3 ambientGround{0.36f, 0.33f, 0.32f};  // light bounced from below
  float verticalShade = 0.18f;                   // boxes darken towards their bottom by this much: a soft contact look
  Fog fog{};
  Sky sky{};
  Shadows shadows{};
};

// ---------------------------------------------------------------------------------------------
// 2D interface, in pixels from the top-left corner of the render target

struct Rect {
  float x = 0.0f;
  float y = 0.0f;
  float width = 0.0f;
  float height = 0.0f;
};

struct UiRect {
  Rect rect{};
  glm::vec4 color{1.0f};
  float radius = 0.0f;  // corner radius
  float border = 0.0f;  // 0 fills; otherwise only a ring of this width
};

enum class FillMode : std::uint8_t { None, Horizontal, Vertical, Radial };

struct UiImage {
  Rect rect{};
  TextureId texture{};  // none draws the tint
  glm::vec4 tint{1.0f};
  glm::vec4 uv{0.0f, 0.0f, 1.0f, 1.0f};
  float radius = 0.0f;
  FillMode fill = FillMode::None;
  float fillAmount = 1.0f;
  // Horizontal: 0 fills from the left, 1 from the right. Vertical: 0 from the bottom, 1 from the
  // top. Radial: where the fill starts, in turns clockwise from the top.
  float fillOrigin = 0.0f;
  bool clockwise = true;  // radial only
};

struct UiText {
  glm::vec2 position{0.0f};  // the top of the first line; its x is the left, centre or right edge
  float size = 24.0f;        // pixels
  glm::vec4 color{1.0f};
  TextAlign align = TextAlign::Left;
  FontFace face = FontFace::Regular;
  glm::vec4 shadowColor{0.0f};  // a drop shadow when its alpha > 0
  glm::vec2 shadowOffset{0.0f, 2.0f};
  TextRef text{};
};

// Limits the commands after it to a rectangle; an empty clip lifts the limit.
struct UiClip {
  Rect rect{};
  bool enabled = false;
};

using UiCommand = std::variant<UiRect, UiImage, UiText, UiClip>;

// Interface drawing in submission order.
class UiList {
 public:
  void rect(const UiRect& rect) { commands_.emplace_back(rect); }
  void image(const UiImage& image) { commands_.emplace_back(image); }
  void text(UiText text, std::string_view chars);
  void clip(Rect rect) { commands_.emplace_back(UiClip{rect, true}); }
  void unclip() { commands_.emplace_back(UiClip{}); }
  void clear() {
    commands_.clear();
    chars_.clear();
  }

  std::span<const UiCommand> commands() const { return commands_; }
  std::string_view textOf(TextRef ref) const { return std::string_view(chars_).substr(ref.offset, ref.length); }

 private:
  std::vector<UiCommand> commands_;
  std::string chars_;
};

// ---------------------------------------------------------------------------------------------

class FrameDesc {
 public:
  Environment environment;
  UiList ui;

  // The next camera in drawing order, with `camera` as its settings and no content. References
  // stay valid until clear().
  CameraDesc& addCamera(const Camera& camera = {});
  std::size_t cameraCount() const { return cameraCount_; }
  CameraDesc& camera(std::size_t index) { return *cameras_[index]; }
  const CameraDesc& camera(std::size_t index) const { return *cameras_[index]; }

  // Empties the cameras and the interface but keeps their memory.
  void clear();

 private:
  std::vector<std::unique_ptr<CameraDesc>> cameras_;
  std::size_t cameraCount_ = 0;
};

}  // namespace engine::render
