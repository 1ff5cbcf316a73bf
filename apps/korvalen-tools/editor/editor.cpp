/*
 * Runs a window in which a level's objects are picked, dragged, recoloured, generated and saved,
 * by mouse, by panel or by script. Setup builds the world, loads the editing scene and frames the
 * course; each turn of the loop then takes the waiting events, at most one script step, one world
 * frame with game time stopped, and one drawing. Panel, mouse and script call the same scene
 * operations, which work on the level manager's live objects and share the selection, the unsaved
 * flag and the status text. Setup has to succeed first, as the operations use the manager pointer
 * unchecked.
 */
#include "apps/korvalen-tools/editor/editor.h"

#include <SDL.h>
#include <epoxy/gl.h>
#include <imgui.h>

#include <algorithm>
#include <charconv>
#include <limits>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <spdlog/spdlog.h>

#include "apps/korvalen-tools/editor/editor_script.h"
#include "apps/korvalen-tools/editor/imgui_layer.h"
#include "apps/korvalen-tools/editor/picking.h"
#include "apps/korvalen-tools/editor/play_session.h"
#include "apps/korvalen-tools/level_command.h"
#include "apps/korvalen/engine_parts.h"
#include "engine/core/world.h"
#include "engine/harness/trace.h"
#include "engine/input/input.h"
#include "engine/render/renderer.h"
#include "engine/render/scene/interface_drawing.h"
#include "engine/render/window.h"
#include "engine/scene/resources.h"
#include "engine/scene/scene_manager.h"
#include "engine/types/engine_types.h"
#include "game/common/bolum_turleri.h"
#include "game/game_types.h"
#include "game/levels/bolum_nesnesi.h"
#include "game/levels/bolum_yoneticisi.h"
#include "game/levels/level_file.h"

namespace editor {

namespace fs = std::filesystem;

namespace {

constexpr const char* kScene = "EditorBolum";
constexpr float kPanelWidth = 360;
const ImVec4 kErrorColour(1.0f, 0.45f, 0.4f, 1.0f);

// The whole word has to be a number: "2.5" passes, while "2.5x", "+2" and an empty word throw.
float number(const std::string& word) {
  float value = 0;
  const auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), value);
  if (ec != std::errc() || end != word.data() + word.size()) throw std::runtime_error("not a number: " + word);
  return value;
}

// A section of the panel: a rule and its name.
void heading(const char* name) {
  ImGui::Spacing();
  ImGui::Separator();
  ImGui::TextColored(ImVec4(0.55f, 0.75f, 1.0f, 1.0f), "%s", name);
}

// The records of what the scene holds, in the order a save writes them.
std::vector<game::NesneVerileri> sceneRecords(const game::BolumYoneticisi& manager) {
  std::vector<game::NesneVerileri> records;
  for (game::BolumNesnesi* n : manager.SahnedekiNesneler()) {
    // The record is brought up to date before it is copied, so the list shows the scene at this
    // moment.
    n->NesneOzellikleriniDatayaAktar();
    records.push_back(n->data);
  }
  return records;
}

class Editor {
 public:
  explicit Editor(const EditorOptions& options) : options_(options) {}
  // The order matters: the world is cleared while the parts it was given to still exist, and the
  // renderer goes before the parts whose fonts it was built with. The window is not named here, so
  // it goes last of the drawing members. world_ may be null, because setUp can throw before making
  // it.
  ~Editor() {
    play_.reset();
    if (world_) world_->clear();
    imgui_.reset();
    renderer_.reset();
    parts_.reset();
  }

  int run();

 private:
  void setUp();
  void loop();
  void handle(const SDL_Event& event);
  void runScript();
  void step(const ScriptStep& s);
  void drawPanel();
  void drawOpenError();
  void drawSelection();
  void draw();

  // Scene operations, shared by the panel, the mouse and the script.
  void open(int level);
  // Opens the level `by` numbers on, as far as a level number goes.
  void openBeside(int by);
  void save();
  void generate(unsigned seed);
  void play();
  void recolour(std::optional<int> group);
  bool pick(glm::vec2 at);
  void dragTo(glm::vec2 at);
  void endDrag();
  void select(engine::GameObject* object);
  // Puts the camera where the whole course shows beside the panel.
  void frameLevel();

  engine::render::Camera camera() const;
  glm::ivec2 pixels() const { return window_->drawableSize(); }
  // Window points and drawable pixels differ on high-density screens: with a window 1280 wide and
  // a drawable 2560 wide, x = 100 becomes 200. Picking and dragging work in pixels.
  glm::vec2 toPixels(glm::vec2 windowPoint) const {
    return windowPoint * glm::vec2(pixels()) / glm::vec2(window_->size());
  }

  // Held by reference, so the caller's options have to outlive the editor.
  const EditorOptions& options_;
  engine::TypeRegistry types_;
  engine::harness::Trace trace_;
  game::DuzenlemeKlasoru folder_;
  std::unique_ptr<engine::World> world_;
  std::unique_ptr<engine::Resources> resources_;
  std::unique_ptr<engine::SceneManager> scenes_;
  std::unique_ptr<engine::render::Window> window_;
  std::unique_ptr<korvalen::EngineParts> parts_;
  std::unique_ptr<engine::render::Renderer> renderer_;
  std::unique_ptr<ImGuiLayer> imgui_;
  engine::render::FrameDesc frame_;

  // Not owned. setUp finds it in the scene or throws, so it is set whenever the loop runs.
  game::BolumYoneticisi* manager_ = nullptr;
  engine::Ref<engine::GameObject> camera_;
  engine::Ref<engine::GameObject> selected_;
  std::vector<game::BolumNesnesi*> objects_;  // the list the panel shows, kept between frames

  // A drag moves the selected object in the course's plane, keeping where it was taken.
  bool dragging_ = false;
  bool selectionMoved_ = false;  // the list scrolls to a selection made in the scene
  // The object's position less the point where the ray met its depth, set by pick and added back
  // by dragTo.
  glm::vec3 grabOffset_{0};
  // Grid step for dragging in world units; zero or less turns snapping off.
  float snap_ = 0.5f;
  bool panning_ = false;
  glm::vec2 panFrom_{0};

  bool dirty_ = false;  // the scene differs from the file
  std::string status_;
  int levelField_ = 1;
  int seedField_ = 1;
  std::unique_ptr<PlaySession> play_;

  std::vector<ScriptStep> script_;
  // Index of the next step to run; equal to the script's size once all have been started.
  size_t next_ = 0;
  int waitFrames_ = 0;
  // Set by a script step and cleared by draw after the attempt to write it.
  std::optional<fs::path> screenshot_;
  bool quit_ = false;
  int exitCode_ = 0;
};

void Editor::setUp() {
  engine::registerEngineTypes(types_);
  game::registerGameTypes(types_);
  world_ = std::make_unique<engine::World>(types_, 1);
  resources_ = std::make_unique<engine::Resources>(types_, options_.content);
  scenes_ = std::make_unique<engine::SceneManager>(*world_, *resources_);
  folder_.yol = options_.dataDir;
  // The world gets plain pointers; ownership stays with this class. They are provided before the
  // scene is loaded, so its objects can find them.
  world_->provide<engine::Resources>(resources_.get());
  world_->provide<engine::SceneManager>(scenes_.get());
  world_->provide<engine::harness::Trace>(&trace_);
  world_->provide<game::DuzenlemeKlasoru>(&folder_);

  engine::render::WindowOptions w;
  w.title = "Korvalen level editor";
  w.width = options_.width;
  w.height = options_.height;
  // The window precedes the renderer and the ImGui layer: OpenGL calls need a current context, and
  // the layer takes the window's handle.
  window_ = std::make_unique<engine::render::Window>(w);
  parts_ = std::make_unique<korvalen::EngineParts>(*world_, options_.content, trace_, false);
  renderer_ = std::make_unique<engine::render::Renderer>(parts_->fonts());
  parts_->pictures().upload(*renderer_);
  imgui_ = std::make_unique<ImGuiLayer>(window_->handle(), window_->isGles());

  resources_->loadTemplates();
  scenes_->loadNow(kScene);
  // The editor only shows the course: game time stands still, so nothing falls, moves or wakes.
  world_->setTimeScale(0);
  manager_ = world_->findObjectOfType<game::BolumYoneticisi>();
  if (!manager_) throw std::runtime_error(fmt::format("the scene {} has no BolumYoneticisi", kScene));
  // Has to be set before the first frame below, which is when the level opens.
  manager_->baslangicBolumNo = options_.level;
  levelField_ = options_.level;
  camera_ = world_->find("Main Camera");
  // The editor looks at the whole course from afar, where play's haze would wash it out.
  if (auto* view = camera_ ? camera_->getComponentInChildren<engine::render::CameraView>() : nullptr) view->fog = false;
  // The level opens in the scene's first frame, before any step of a script.
  world_->frame(1.0 / 60);
  scenes_->update();
  if (manager_->acik()) status_ = fmt::format("opened {}", manager_->xmlCihazYolu.string());
  // Needs the objects' bounds, so it comes after the frame that opened the level.
  frameLevel();
  // A script that cannot be read throws from here, and run() turns that into exit code 1 before
  // the loop starts.
  if (options_.script) script_ = readEditorScript(*options_.script);
}

// Falls back to a default camera when the scene has no camera or view, so callers need no check of
// their own.
engine::render::Camera Editor::camera() const {
  const auto* view = camera_ ? camera_->getComponentInChildren<engine::render::CameraView>() : nullptr;
  return view ? view->describe() : engine::render::Camera{};
}

void Editor::open(int level) {
  // Put together while the manager still holds the old level number, so that it names the file
  // whose changes are lost. Unsaved changes do not stop the opening; they are only reported.
  const std::string dropped = dirty_ ? fmt::format("; the changes to {} were not saved", manager_->DosyaAdi()) : "";
  manager_->Temizle();
  manager_->bolumNo = level;
  manager_->Yukle();
  levelField_ = level;
  select(nullptr);
  dirty_ = false;
  status_ = (manager_->acik() ? fmt::format("opened {}", manager_->xmlCihazYolu.string()) : std::string()) + dropped;
  frameLevel();
}

// Adds in a wider type, because overflow of int is undefined: from 2147483647, +1 gives
// 2147483648, which is refused with a status and leaves the level as it is.
void Editor::openBeside(int by) {
  const long long to = static_cast<long long>(manager_->bolumNo) + by;
  if (to < std::numeric_limits<int>::min() || to > std::numeric_limits<int>::max()) {
    status_ = "no level number beyond this one";
    return;
  }
  open(static_cast<int>(to));
}

// Joins the bounds of the level's objects, finds the distance at which their length fits the part
// of the view left of the panel, and backs the camera off along its own direction, which keeps its
// tilt. With no bounds to go by, the camera stays where it was.
void Editor::frameLevel() {
  glm::vec3 lo(0), hi(0);
  bool any = false;
  for (game::BolumNesnesi* n : manager_->SahnedekiNesneler()) {
    glm::vec3 a, b;
    if (!engine::render::RenderScene::bounds(n->gameObject(), a, b)) continue;
    lo = any ? glm::min(lo, a) : a;
    hi = any ? glm::max(hi, b) : b;
    any = true;
  }
  if (!any || !camera_) return;
  const float width = static_cast<float>(window_->size().x);
  // The floor of 100 keeps the share positive in narrow windows: 1280 wide gives 904 / 1280 =
  // 0.706, while 200 wide would give a negative width and gets 100 / 200 = 0.5.
  const float free = std::max(width - kPanelWidth - 16, 100.0f) / width;  // the share of the view left to the scene
  const float aspect = static_cast<float>(pixels().x) / static_cast<float>(std::max(pixels().y, 1));
  const engine::render::Camera cam = camera();
  const float halfAcross = std::tan(glm::radians(cam.fieldOfView) * 0.5f) * aspect;
  // Ten units more than the course, which leaves five free at each end.
  const float length = hi.x - lo.x + 10;
  // For a length of 100, a 60 degree field of view, aspect 1.6 and a free share of 0.706,
  // halfAcross is 0.924 and the distance about 76.6. The clamp keeps short levels from filling the
  // view, and a course too long for 600 is not shown whole.
  const float distance = std::clamp(length / (2 * free * halfAcross), 30.0f, 600.0f);
  const float seen = 2 * distance * halfAcross;
  const glm::vec3 middle = (lo + hi) * 0.5f;
  const glm::vec3 back = -camera_->forward() * distance;
  // Aims right of the middle by half the panel's share of the view. In the example above about
  // 141.6 units are seen across, so the shift is 20.8 and the course is centred in the free part.
  camera_->setPosition(glm::vec3(middle.x + seen * (1 - free) * 0.5f, middle.y, middle.z) + back);
}

// A failed save leaves dirty_ as it was, so the panel goes on marking unsaved changes.
void Editor::save() {
  if (manager_->Kaydet()) {
    dirty_ = false;
    status_ = fmt::format("saved {}", manager_->xmlCihazYolu.string());
  } else {
    status_ = manager_->acik() ? "not saved: the file is as it was" : "not saved: the level did not open";
  }
}

void Editor::generate(unsigned seed) {
  // The generators write into a folder of their own; the draft shows in the scene and reaches the
  // level's file only when saved.
  std::string pattern = (fs::temp_directory_path() / "korvalen-draft-XXXXXX").string();
  // mkdtemp replaces the X's in place, so the string has to be writable and names the new folder
  // afterwards.
  if (::mkdtemp(pattern.data()) == nullptr) {
    status_ = "cannot make a folder to generate in";
    return;
  }
  const fs::path drafts = pattern;
  const int level = manager_->bolumNo;
  seedField_ = static_cast<int>(seed);
  const bool normal = game::standartBolumTuru(level) == game::BolumTurleri::Normal;
  // Named strings, because args holds only views of them; views of temporaries would dangle by the
  // time the command runs.
  const std::string n = std::to_string(level), s = std::to_string(seed), out = drafts.string(),
                    content = options_.content.string();
  const std::vector<std::string_view> args{
      "generate", normal ? "normal" : "special", "--from", n, "--to", n, "--seed", s, "--out", out, "--content",
      content};
  std::ostringstream said, complaints;
  const int code = runLevelCommand(args, said, complaints);
  const fs::path draft = drafts / manager_->DosyaAdi();
  // A zero exit code is not enough: the draft also has to exist under the name the manager uses
  // for this level.
  if (code == 0 && fs::exists(draft)) {
    // Clears the selection and any drag before the draft's objects come in.
    select(nullptr);
    manager_->DosyadanYukle(draft);
    dirty_ = true;
    status_ = fmt::format("generated level {} with seed {}: not saved yet", level, seed);
    frameLevel();
  } else {
    status_ = fmt::format("the generator failed: {}", complaints.str().empty() ? said.str() : complaints.str());
  }
  // Reached after success and failure alike. An error in removing the folder is ignored, as the
  // status already tells how the generation went.
  std::error_code ignored;
  fs::remove_all(drafts, ignored);
}

// Hands the scene to the game as text made from the live objects, so unsaved changes are played
// and the level's file is not written. One session runs at a time. A scene that cannot be written
// as a level, or a game that does not start, leaves its message in the status.
void Editor::play() {
  if (play_ && play_->running()) {
    status_ = "the game is already playing";
    return;
  }
  std::string error;
  const auto records = sceneRecords(*manager_);
  std::string text;
  try {
    text = game::levelXmlText(std::span<const game::NesneVerileri>(records));
  } catch (const game::LevelFormatError& e) {
    status_ = e.what();
    return;
  }
  play_ = PlaySession::start(options_.game, options_.content, manager_->bolumNo, text, error);
  status_ = play_ ? fmt::format("playing level {} as the scene holds it", manager_->bolumNo) : error;
}

// Leaves dirty_ alone: the chosen group is for the view and is no change to save.
void Editor::recolour(std::optional<int> group) {
  if (group) {
    manager_->ZeminleriBoya(*group);
  } else {
    manager_->ZeminleriAyarla();
  }
}

void Editor::select(engine::GameObject* object) {
  // Compared before selected_ is overwritten, so choosing the same object again does not scroll
  // the list.
  selectionMoved_ = object && object != selected_.get();
  selected_ = object;
  dragging_ = false;
}

// Selects what lies under a pixel and readies it for dragging. A miss clears the selection and
// returns false.
bool Editor::pick(glm::vec2 at) {
  const engine::render::Camera cam = camera();
  const Ray ray = screenRay(cam, at, pixels());
  // Of everything the ray passes through, the smallest: a box on a platform, not the platform.
  engine::GameObject* best = nullptr;
  float bestVolume = 0;
  for (game::BolumNesnesi* n : manager_->SahnedekiNesneler()) {
    glm::vec3 lo, hi;
    if (!engine::render::RenderScene::bounds(n->gameObject(), lo, hi)) continue;
    if (!enterBox(ray, lo, hi)) continue;
    const glm::vec3 size = hi - lo;
    const float volume = size.x * size.y * size.z;
    // A 2 x 2 x 2 box (volume 8) wins over the 20 x 1 x 5 platform (100) under it, wherever each
    // comes in the list. On equal volumes the earlier one stays.
    if (!best || volume < bestVolume) {
      best = &n->gameObject();
      bestVolume = volume;
    }
  }
  // Comes before dragging_ is set below, because select() clears it.
  select(best);
  if (!best) return false;
  // Where the ray has no meeting point with the object's depth, the object is still selected but
  // cannot be dragged.
  const auto on = meetDepth(ray, best->position().z);
  dragging_ = on.has_value();
  // An object at x = 10 taken at x = 9.2 gets an offset of 0.8, so it does not jump to centre
  // itself on the pointer.
  if (on) grabOffset_ = best->position() - *on;
  return true;
}

void Editor::dragTo(glm::vec2 at) {
  if (!dragging_ || !selected_) return;
  const Ray ray = screenRay(camera(), at, pixels());
  const auto on = meetDepth(ray, selected_->position().z);
  if (!on) return;
  glm::vec3 p = *on + grabOffset_;
  // Snaps the object's position, not the pointer: with a step of 0.5, x = 3.3 gives 6.6 steps,
  // rounded to 7, and lands on 3.5.
  if (snap_ > 0) {
    p.x = std::round(p.x / snap_) * snap_;
    p.y = std::round(p.y / snap_) * snap_;
  }
  // Depth is put back exactly, so rounding in the ray's meeting point cannot shift the object out
  // of its plane.
  p.z = selected_->position().z;
  // Pointer motion that stays within one snap step changes nothing and does not mark the level as
  // changed.
  if (p != selected_->position()) {
    selected_->setPosition(p);
    dirty_ = true;
  }
}

void Editor::endDrag() {
  // Left-button releases that end no drag return here and do not repaint the floor.
  if (!dragging_) return;
  dragging_ = false;
  // A block moved along the course may change the order the stripes follow.
  manager_->ZeminleriBoya(manager_->renkGrubu());
}

void Editor::handle(const SDL_Event& event) {
  // Noted before ImGui sees the event, so closing the window works even if ImGui takes it.
  if (event.type == SDL_QUIT) quit_ = true;
  // What ImGui takes stops here; otherwise a click on the panel would also pick an object behind
  // it.
  if (imgui_->handle(event)) return;
  switch (event.type) {
    case SDL_MOUSEBUTTONDOWN: {
      const glm::vec2 at = toPixels({event.button.x, event.button.y});
      if (event.button.button == SDL_BUTTON_LEFT) {
        pick(at);
      } else {
        // Buttons other than the left one pan.
        panning_ = true;
        panFrom_ = at;
      }
      break;
    }
    case SDL_MOUSEMOTION: {
      const glm::vec2 at = toPixels({event.motion.x, event.motion.y});
      if (dragging_) dragTo(at);
      if (panning_ && camera_) {
        // The course moves with the pointer, about as fast as at its own depth.
        const float scale = std::abs(camera_->position().z) / static_cast<float>(pixels().y);
        // With the camera at z = -40 and 800 pixels of height, 20 pixels of motion shift it by one
        // unit. The y difference is turned round because pixels count downwards.
        camera_->translate(glm::vec3(panFrom_.x - at.x, at.y - panFrom_.y, 0) * scale);
        // Moved on each time, so the next motion adds only its own distance.
        panFrom_ = at;
      }
      break;
    }
    case SDL_MOUSEBUTTONUP:
      if (event.button.button == SDL_BUTTON_LEFT) {
        endDrag();
      } else {
        panning_ = false;
      }
      break;
    case SDL_MOUSEWHEEL:
      if (camera_) camera_->translate(camera_->forward() * (static_cast<float>(event.wheel.y) * 5.0f));
      break;
    default: break;
  }
}

// Runs one script command through the operations the mouse and panel use. The reader has already
// checked the command word and the number of arguments, so they are indexed directly. A throw from
// here ends the run with exit code 1.
void Editor::step(const ScriptStep& s) {
  const auto& a = s.args;
  if (s.command == "open") {
    open(static_cast<int>(number(a[0])));
  } else if (s.command == "next") {
    openBeside(+1);
  } else if (s.command == "prev") {
    openBeside(-1);
  } else if (s.command == "select") {
    const int wanted = a.size() > 1 ? static_cast<int>(number(a[1])) : 0;
    int seen = 0;
    engine::GameObject* found = nullptr;
    for (game::BolumNesnesi* n : manager_->SahnedekiNesneler()) {
      // seen counts matching names only, because && skips the increment for the rest. K starts at
      // 0, so "select Box 2" takes the third Box.
      if (n->gameObject().name() == a[0] && seen++ == wanted) found = &n->gameObject();
    }
    if (!found) throw std::runtime_error(fmt::format("no object {} number {} to select", a[0], wanted));
    select(found);
  } else if (s.command == "drag") {
    const glm::vec2 from{number(a[0]), number(a[1])}, to{number(a[2]), number(a[3])};
    if (!pick(toPixels(from))) throw std::runtime_error("nothing to drag there");
    dragTo(toPixels(to));
    endDrag();
  } else if (s.command == "grab") {
    engine::GameObject* o = world_->find(a[0]);
    glm::vec3 lo, hi;
    if (!o || !engine::render::RenderScene::bounds(*o, lo, hi))
      throw std::runtime_error("no object " + a[0] + " to grab");
    // Already in drawable pixels, unlike the script's DX and DY, which are scaled from window
    // points below.
    const auto from = screenPoint(camera(), (lo + hi) * 0.5f, pixels());
    if (!from) throw std::runtime_error(a[0] + " is not on the screen");
    // Picking goes by the ray, so a smaller object on the same line is taken instead of the named
    // one.
    if (!pick(*from)) throw std::runtime_error("nothing to grab at the middle of " + a[0]);
    dragTo(*from + glm::vec2(number(a[1]), number(a[2])) * glm::vec2(pixels()) / glm::vec2(window_->size()));
    endDrag();
  } else if (s.command == "move") {
    if (!selected_) throw std::runtime_error("nothing selected to move");
    // Placed exactly as given, without the snapping a drag applies.
    selected_->setPosition({number(a[0]), number(a[1]), number(a[2])});
    manager_->ZeminleriBoya(manager_->renkGrubu());
    dirty_ = true;
  } else if (s.command == "recolour") {
    recolour(a[0] == "random" ? std::nullopt : std::optional<int>(static_cast<int>(number(a[0]))));
  } else if (s.command == "save") {
    save();
  } else if (s.command == "generate") {
    generate(static_cast<unsigned>(number(a[0])));
  } else if (s.command == "play") {
    play();
  } else if (s.command == "camera") {
    if (camera_) camera_->setPosition({number(a[0]), number(a[1]), number(a[2])});
  } else if (s.command == "wait") {
    // "wait 3" holds the script for the three frames after this one; the next step runs in the
    // fourth.
    waitFrames_ = static_cast<int>(number(a[0]));
  } else if (s.command == "screenshot") {
    screenshot_ = fs::path(a[0]);
  } else if (s.command == "quit") {
    quit_ = true;
  }
}

void Editor::runScript() {
  if (screenshot_) return;
  // Counted down before the end of the script is checked: a script may end on a wait.
  if (waitFrames_ > 0) {
    --waitFrames_;
    return;
  }
  if (next_ >= script_.size()) return;
  // Moved on before the step runs, so no step is started twice.
  const ScriptStep& s = script_[next_++];
  try {
    step(s);
  } catch (const std::exception& e) {
    // options_.script has a value here, since steps come only from reading it.
    spdlog::error("{}:{}: {}", options_.script->string(), s.line, e.what());
    exitCode_ = 1;
    quit_ = true;
  }
}

// Builds the panel afresh each frame. Buttons act at once, in the middle of drawing, so what is
// drawn below a button already shows its effect.
void Editor::drawPanel() {
  const glm::vec2 size(window_->size());
  // Placed on every frame, so the panel keeps to the right edge when the window is resized.
  ImGui::SetNextWindowPos(ImVec2(size.x - kPanelWidth - 8, 8), ImGuiCond_Always);
  ImGui::SetNextWindowSize(ImVec2(kPanelWidth, size.y - 16), ImGuiCond_Always);
  ImGui::Begin("Level", nullptr, ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoResize | ImGuiWindowFlags_NoCollapse);

  const game::BolumTurleri type = game::standartBolumTuru(manager_->bolumNo);
  ImGui::Text("%s  %s level", manager_->DosyaAdi().c_str(), std::string(game::adi(type)).c_str());
  if (dirty_) {
    ImGui::SameLine();
    ImGui::TextColored(ImVec4(1.0f, 0.8f, 0.3f, 1.0f), "changed, not saved");
  }
  ImGui::PushStyleColor(ImGuiCol_Text, ImGui::GetStyleColorVec4(ImGuiCol_TextDisabled));
  ImGui::TextWrapped("%s", manager_->xmlCihazYolu.string().c_str());
  ImGui::PopStyleColor();
  if (ImGui::Button("< Previous")) openBeside(-1);
  ImGui::SameLine();
  if (ImGui::Button("Next >")) openBeside(+1);
  ImGui::SameLine();
  ImGui::SetNextItemWidth(80);
  // A step of 0 hides the plus and minus buttons; the text after ## is an id and is not shown.
  ImGui::InputInt("##level", &levelField_, 0);
  ImGui::SameLine();
  if (ImGui::Button("Open")) open(levelField_);

  if (!manager_->hata().empty()) {
    ImGui::PushStyleColor(ImGuiCol_Text, kErrorColour);
    ImGui::TextWrapped("%s", manager_->hata().c_str());
    ImGui::PopStyleColor();
  }

  // Save and Play need an open level. The generator below stays enabled, so a draft can be drawn
  // for a level that did not open.
  ImGui::BeginDisabled(!manager_->acik());
  if (ImGui::Button("Save")) save();
  ImGui::SameLine();
  if (ImGui::Button("Play")) play();
  ImGui::EndDisabled();
  if (play_ && play_->running()) {
    ImGui::SameLine();
    ImGui::TextDisabled("the game is running");
  }

  heading("Generator");
  ImGui::SetNextItemWidth(120);
  ImGui::InputInt("seed", &seedField_);
  ImGui::SameLine();
  if (ImGui::Button(type == game::BolumTurleri::Normal ? "Draw a course" : "Draw an arena")) {
    generate(static_cast<unsigned>(seedField_));
  }
  ImGui::TextDisabled("a draft: the file changes only when saved");

  heading("Floor colours");
  ImGui::BeginDisabled(!manager_->acik());
  const int groups = static_cast<int>(manager_->zeminRenkleri().size());
  // As many groups to a line as the panel holds.
  const float right = ImGui::GetWindowPos().x + ImGui::GetWindowContentRegionMax().x;
  // One radio button and two colour squares, each a frame height wide, the gap of 2 between them,
  // and the spacing before the next group: 19 * 3 + 2 + 8 = 67 with a frame height of 19 and
  // spacing of 8.
  const float groupWidth = ImGui::GetFrameHeight() * 3 + 2 + ImGui::GetStyle().ItemSpacing.x;
  for (int g = 0; g < groups; ++g) {
    const auto& pair = manager_->zeminRenkleri()[static_cast<size_t>(g)];
    // The widgets have the same labels in each group, so the index has to keep their ids apart.
    ImGui::PushID(g);
    if (ImGui::RadioButton("##group", manager_->renkGrubu() == g)) recolour(g);
    ImGui::SameLine(0, 2);
    ImGui::ColorButton("r1", ImVec4(pair.r1.r, pair.r1.g, pair.r1.b, 1));
    ImGui::SameLine(0, 0);
    ImGui::ColorButton("r2", ImVec4(pair.r2.r, pair.r2.g, pair.r2.b, 1));
    ImGui::PopID();
    if (g + 1 < groups && ImGui::GetItemRectMax().x + groupWidth < right) ImGui::SameLine();
  }
  if (ImGui::Button("Random")) recolour(std::nullopt);
  ImGui::EndDisabled();
  ImGui::SameLine();
  ImGui::TextDisabled("for the view: play draws one");

  heading("Selection");
  ImGui::SetNextItemWidth(100);
  ImGui::InputFloat("drag snap", &snap_, 0.0f, 0.0f, "%.2f");
  if (engine::GameObject* o = selected_.get()) {
    ImGui::Text("%s", o->name().c_str());
    glm::vec3 p = o->position();
    glm::vec3 r = o->eulerAngles() + glm::vec3(0.0f);  // -0 shows as 0
    glm::vec3 s = o->localScale();
    if (ImGui::DragFloat3("position", &p.x, 0.1f)) {
      o->setPosition(p);
      // A new position may change the order the stripes follow; rotation and scale below do not
      // repaint.
      manager_->ZeminleriBoya(manager_->renkGrubu());
      dirty_ = true;
    }
    if (ImGui::DragFloat3("rotation", &r.x, 1.0f)) {
      o->setEulerAngles(r);
      dirty_ = true;
    }
    if (ImGui::DragFloat3("scale", &s.x, 0.05f)) {
      o->setLocalScale(s);
      dirty_ = true;
    }
  } else {
    ImGui::TextDisabled("click an object to select it, drag to move it");
  }

  // Fetched after the buttons above, which may have put other objects in the scene during this
  // frame.
  objects_ = manager_->SahnedekiNesneler();
  heading(fmt::format("{} objects", objects_.size()).c_str());
  // The negative height leaves three lines of text free at the bottom for the status.
  if (ImGui::BeginChild("objects", ImVec2(0, -ImGui::GetTextLineHeightWithSpacing() * 3), true)) {
    for (size_t i = 0; i < objects_.size(); ++i) {
      engine::GameObject& o = objects_[i]->gameObject();
      // The index after ## keeps the ids of objects with the same name and place apart.
      const std::string label = fmt::format("{:3}  {}  x {:.1f}##{}", i + 1, o.name(), o.position().x, i);
      const bool chosen = selected_.get() == &o;
      if (ImGui::Selectable(label.c_str(), chosen)) select(&o);
      // Scrolls only for a selection made outside the list, and only if its row is out of sight.
      if (chosen && selectionMoved_ && !ImGui::IsItemVisible()) ImGui::SetScrollHereY();
    }
    // Cleared once the rows are drawn, so the list scrolls once and a click on a row does not move
    // it.
    selectionMoved_ = false;
  }
  // ImGui wants this call even when BeginChild returned false.
  ImGui::EndChild();
  ImGui::TextWrapped("%s", status_.c_str());
  ImGui::End();
}

void Editor::drawOpenError() {
  if (manager_->acik() || manager_->hata().empty()) return;
  // Over the empty course, where the eye looks for the level.
  const glm::vec2 size(window_->size());
  const float width = std::min(560.0f, size.x - kPanelWidth - 48);
  // The pivot of one half centres the box on this point, the middle of what the panel leaves free:
  // x = 452 in a window 1280 wide.
  ImGui::SetNextWindowPos(ImVec2((size.x - kPanelWidth - 16) * 0.5f, size.y * 0.4f), ImGuiCond_Always,
                          ImVec2(0.5f, 0.5f));
  ImGui::SetNextWindowSize(ImVec2(width, 0), ImGuiCond_Always);
  ImGui::Begin("did not open", nullptr,
               ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoSavedSettings |
                   ImGuiWindowFlags_NoFocusOnAppearing);
  ImGui::Text("%s did not open", manager_->DosyaAdi().c_str());
  ImGui::Separator();
  ImGui::PushStyleColor(ImGuiCol_Text, kErrorColour);
  ImGui::TextWrapped("%s", manager_->hata().c_str());
  ImGui::PopStyleColor();
  ImGui::Spacing();
  ImGui::TextDisabled("Nothing is saved over it. Fix the file and open it again, or draw a draft.");
  ImGui::End();
}

// Draws a screen rectangle around the projected corners of the selected object's bounds.
void Editor::drawSelection() {
  engine::GameObject* o = selected_.get();
  glm::vec3 lo, hi;
  if (!o || !engine::render::RenderScene::bounds(*o, lo, hi)) return;
  const engine::render::Camera cam = camera();
  // Start beyond each other, so the first corner sets both ends.
  glm::vec2 a(1e9f), b(-1e9f);
  for (int corner = 0; corner < 8; ++corner) {
    // The three bits of the number choose low or high on each axis: corner 5 (binary 101) is hi.x,
    // lo.y, hi.z.
    const glm::vec3 p{corner & 1 ? hi.x : lo.x, corner & 2 ? hi.y : lo.y, corner & 4 ? hi.z : lo.z};
    const auto at = screenPoint(cam, p, pixels());
    // If one corner has no place on the screen, no rectangle is drawn at all.
    if (!at) return;
    a = glm::min(a, *at);
    b = glm::max(b, *at);
  }
  // Back from pixels to window points, the reverse of toPixels, as ImGui draws in points.
  const glm::vec2 scale = glm::vec2(window_->size()) / glm::vec2(pixels());
  a *= scale;
  b *= scale;
  ImGui::GetForegroundDrawList()->AddRect(ImVec2(a.x, a.y), ImVec2(b.x, b.y), IM_COL32(255, 40, 200, 255), 0, 0, 3);
}

void Editor::draw() {
  imgui_->beginFrame();
  // Comes before the scene is collected, so an edit made in the panel shows in the same frame.
  drawPanel();
  drawOpenError();
  drawSelection();
  parts_->setScreenSize(pixels());
  parts_->renderScene().collect(frame_);
  parts_->worldPictures().collect(frame_);
  // Emptied each frame; otherwise the drawings of earlier frames would pile up.
  parts_->interfaceList().clear();
  engine::render::drawInterface(parts_->interfaceList(), frame_.ui);
  renderer_->render(frame_, pixels());
  glViewport(0, 0, pixels().x, pixels().y);
  imgui_->endFrame();
  // Taken after ImGui has drawn and before the swap, since the back buffer's contents are
  // undefined after it.
  if (screenshot_) {
    std::string error;
    if (!renderer_->saveScreenshot(screenshot_->string(), &error)) {
      spdlog::error("screenshot {}: {}", screenshot_->string(), error);
      exitCode_ = 1;
    }
    // Cleared after a failure too, because a pending screenshot holds up the script and its end.
    screenshot_.reset();
  }
  window_->swap();
}

void Editor::loop() {
  while (!quit_) {
    SDL_Event event;
    while (SDL_PollEvent(&event)) handle(event);
    // Runs before the world's frame and the drawing, so a screenshot shows the step that asked for
    // it and those before it.
    runScript();
    world_->frame(1.0 / 60);
    scenes_->update();
    draw();
    // Clearing the session also lets a script finish: the test below waits for the played game to
    // end.
    if (play_ && !play_->running()) {
      status_ = fmt::format("the game ended ({})", play_->exitCode());
      play_.reset();
    }
    // A script's last step is done once its screenshot is on disk.
    if (!script_.empty() && next_ >= script_.size() && !screenshot_ && waitFrames_ == 0 && !play_) quit_ = true;
  }
}

// Only a failure in setup is caught here; failing script steps are caught one by one in runScript
// and reach the exit code through exitCode_.
int Editor::run() {
  try {
    setUp();
  } catch (const std::exception& e) {
    spdlog::error("editor: {}", e.what());
    return 1;
  }
  loop();
  return exitCode_;
}

}  // namespace

int runEditor(const EditorOptions& options) {
  Editor editor(options);
  return editor.run();
}

}  // namespace editor
