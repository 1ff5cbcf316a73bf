/*
 * Plays one level with a list of touches inside this process, without a window, and reports how it
 * went. HeadlessGame loads the types, resources, pictures and clips once, and each play builds a
 * new Run around them with its own store folder, clock and world. The Run connects the services,
 * loads the opening scene and then repeats one cycle: feed the touches that are due, step a frame,
 * read the progress from the world. Result panels reach it through a visibility callback, and what
 * it sees moves the time limit. Standard exceptions and a halted game come back as a broken
 * result.
 */
#include "apps/korvalen-tools/solver/headless_play.h"

#include <chrono>
#include <cstdlib>
#include <stdexcept>
#include <variant>

#include <spdlog/spdlog.h>

#include "apps/korvalen/content_work.h"
#include "apps/korvalen/engine_parts.h"
#include "engine/core/world.h"
#include "engine/harness/script.h"
#include "engine/harness/script_player.h"
#include "engine/harness/trace.h"
#include "engine/input/input.h"
#include "engine/scene/resources.h"
#include "engine/scene/scene_manager.h"
#include "engine/store/store.h"
#include "engine/time/local_zone.h"
#include "engine/time/tamper_resistant_clock.h"
#include "engine/time/time_source.h"
#include "engine/types/engine_types.h"
#include "game/common/game_services.h"
#include "game/common/run_halt.h"
#include "game/control/bolumler_yonetimi.h"
#include "game/game_types.h"
#include "game/player/oyuncu.h"
#include "game/world/boss_canavar.h"
#include "platform/device_services.h"

namespace solver {
namespace {

namespace fs = std::filesystem;

const glm::ivec2 kScreen{540, 960};

// The fixed start gives each play the same time of day. It has to agree with kClock, which the
// game program is started with when a script is checked. The optional is dereferenced untested
// because the constant is a valid date.
engine::DateTime startOfClock() {
  // kClock: 2026-12-23T10:00:00 universal time.
  return *engine::DateTime::fromCivil({2026, 12, 23, 10, 0, 0, 0}, engine::DateTimeKind::Utc);
}

engine::Ticks ticksOf(double seconds) {
  return std::chrono::duration_cast<engine::Ticks>(std::chrono::duration<double>(seconds));
}

// A folder of the run's own for its store, removed with it.
class RunFolder {
 public:
  // mkdtemp fills in the X characters, so plays in several processes get folders of their own. A
  // failure throws, and HeadlessGame::play turns that into a broken result.
  RunFolder() {
    std::string pattern = (fs::temp_directory_path() / "korvalen-solve-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("cannot make a folder like " + pattern);
    path_ = pattern;
  }
  // The error is ignored because a destructor must not throw; a folder that cannot be removed
  // stays behind.
  ~RunFolder() {
    std::error_code ignored;
    fs::remove_all(path_, ignored);
  }
  RunFolder(const RunFolder&) = delete;
  RunFolder& operator=(const RunFolder&) = delete;
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

}  // namespace

std::string_view outcomeName(Outcome outcome) {
  switch (outcome) {
    case Outcome::Won: return "won";
    case Outcome::Lost: return "lost";
    case Outcome::Unfinished: return "unfinished";
    case Outcome::Broken: return "broken";
    case Outcome::Crashed: return "crashed";
  }
  return "?";
}

struct HeadlessGame::Shared {
  // The comma expression registers the types before `resources` is built from them. This works
  // only while `types` is declared before `resources`, because members are initialised in the
  // order of declaration.
  explicit Shared(const fs::path& content) : resources((registerAll(types), types), content) {
    korvalen::ContentWork work(content);
    pictures = work.takePictures();
    pictures.releasePixels();
    clips = work.takeClips();
    resources.loadTemplates();
  }
  static void registerAll(engine::TypeRegistry& types) {
    engine::registerEngineTypes(types);
    game::registerGameTypes(types);
  }

  engine::TypeRegistry types;
  engine::Resources resources;
  engine::render::pictures::PictureLibrary pictures;
  engine::ClipLibrary clips;
};

HeadlessGame::HeadlessGame(const fs::path& content) : content_(content), shared_(std::make_unique<Shared>(content)) {}

// Defined here because the unique_ptr needs the complete Shared to delete it, and Shared is
// complete only in this source.
HeadlessGame::~HeadlessGame() = default;

namespace {

// One run: the host's headless set-up and frame, without a trace or a window.
class Run {
 public:
  Run(const fs::path& content, engine::TypeRegistry& types, engine::Resources& resources,
      const engine::render::pictures::PictureLibrary& pictures, const engine::ClipLibrary& clips, int level)
      : store_(folder_.path()), time_(startOfClock()), clock_(time_, store_, zone_), world_(types, kSeed) {
    // Stored before the opening scene is loaded at the end of the constructor, so the level is
    // already set when the scene's objects start.
    store_.setInt("BölümNo", level);
    scenes_ = std::make_unique<engine::SceneManager>(world_, resources);
    world_.provide<engine::Store>(&store_);
    world_.provide<engine::harness::Trace>(&trace_);
    world_.provide<engine::TamperResistantClock>(&clock_);
    world_.provide<engine::Resources>(&resources);
    world_.provide<engine::SceneManager>(scenes_.get());
    world_.provide<engine::Input>(&input_);
    devices_ = platform::makeDeviceServices(trace_, platform::DeviceKind::Scripted, false);
    game::provideDeviceServices(world_, devices_);
    world_.provide<game::RunHalt>(&halt_);
    parts_ =
        std::make_unique<korvalen::EngineParts>(world_, content, korvalen::ContentWork(pictures, clips), trace_, true);
    parts_->ui().observer.visibility = [this](const engine::GameObject& o, bool visible) {
      // The first result panel decides, and later ones are ignored. The throw panel's time is
      // renewed each time it is shown, as long as no result is in.
      if (!visible || panel_ != Outcome::Unfinished) return;
      if (o.name() == "kazanmaPaneli") panel_ = Outcome::Won;
      if (o.name() == "kaybetmePaneli") panel_ = Outcome::Lost;
      if (o.name() == "firlatmaPaneli") throwPanel_ = world_.time().unscaledTime;
    };
    parts_->ui().observer.text = nullptr;
    input_.setScreenSize(glm::vec2(kScreen));
    scenes_->loadNow("Yukleme");
  }
  ~Run() {
    // The world is emptied while the engine parts and the scene manager still exist, as its
    // objects may use them when they go. Left to the members' own order, both would be destroyed
    // before the world.
    world_.clear();
    parts_.reset();
    scenes_.reset();
  }
  Run(const Run&) = delete;
  Run& operator=(const Run&) = delete;

  PlayResult play(const PlayRequest& request, const std::string& script, const PlayWatch& watch) {
    auto parsed = engine::harness::Script::parse(script, "solver");
    if (auto* error = std::get_if<engine::harness::Error>(&parsed)) return broken(error->message);
    engine::harness::ScriptPlayer player(std::move(std::get<engine::harness::Script>(parsed)));
    const double lastUp = request.touches.empty() ? 0.0 : request.touches.back().up;
    const double dt = 1.0 / kFps;
    PlayResult result;
    double until = request.until;
    bool over = false;
    // The small margin absorbs the rounding of summed frame times: at 9.9999999999 s a limit of 10
    // counts as reached and no extra frame is played.
    while (world_.time().unscaledTime + 1e-9 < until) {
      input_.beginFrame();
      for (const auto& e : player.due(world_.time().unscaledTime)) {
        if (const auto* press = std::get_if<engine::harness::PressCommand>(&e.command)) {
          parts_->ui().press(press->operation);
          continue;
        }
        const auto& touch = std::get<engine::harness::TouchCommand>(e.command);
        if (touch.phase == engine::harness::TouchPhase::Down) input_.fingerDown(touch.finger);
        if (touch.phase == engine::harness::TouchPhase::Up) input_.fingerUp(touch.finger);
      }
      // The time source moves by the same step as the world, so the game's clock and its frame
      // time stay together however fast the loop runs.
      time_.advance(ticksOf(dt));
      parts_->beforeFrame(input_, kScreen);
      devices_.advertising->update(dt);
      try {
        world_.frame(dt);
        parts_->afterFrame(dt);
        scenes_->update();
        clock_.saveIfDue();
      } catch (const std::exception& e) {
        return broken(e.what());
      }
      if (halt_.halted()) return broken("the game cannot go on: " + halt_.reason());
      ++result.frames;
      const double now = world_.time().unscaledTime;
      if (watch) watch(now, world_);
      if (!chef_) chef_ = world_.findObjectOfType<game::Oyuncu>();
      if (!controller_) controller_ = world_.findObjectOfType<game::BolumlerYonetimi>();
      if (game::Oyuncu* chef = chef_.get()) {
        const float startX = chef->baslangicpoz.x;
        // Ground keeps its last value while the chef stands on nothing, whereas reach follows him
        // in the air too. Both are measured from his starting x.
        if (const engine::GameObject* ground = chef->aktifzemin.get()) result.ground = ground->position().x - startX;
        result.reach = chef->gameObject().position().x - startX;
        // Holds once, in the first frame after the last lift in which the chef stands on the
        // ground. With a margin of 2 and a landing at 20.0 s, the play ends by 22.0 s.
        if (result.settled < 0 && now > lastUp && chef->durum == game::OyuncuDurumlari::Zeminde) {
          result.settled = now;
          until = std::min(until, now + request.settleMargin);
        }
      }
      if (game::BolumlerYonetimi* controller = controller_.get()) {
        // The monster counts its lives from the end of its show on.
        if (const game::BossCanavar* boss = controller->canavar.get(); boss && boss->showbitti)
          result.bossHits = boss->canAdedi - boss->kalanCanAdedi;
        // An attempt that is over opens its panel a second later; a monster dies slowly first.
        if (controller->oyunBitti && !over) {
          // The flag lets the limit be extended only once; without it each later frame would push
          // the end further away. The new limit may exceed the requested one: over at 18 s with a
          // limit of 20 gives 24.
          over = true;
          until = std::max(until, now + 6);
        }
      }
      // A pit holds the chef until its button is pressed: the search presses it next.
      if (throwPanel_ > lastUp && result.throwPanel < 0) {
        // Only a panel shown after the last touch counts, as touches still to come could have
        // dealt with an earlier one.
        result.throwPanel = throwPanel_;
        until = std::min(until, now + 0.3);
      }
      // Tested last, so ground, reach and boss hits of the deciding frame are already in the
      // result.
      if (panel_ != Outcome::Unfinished) {
        result.outcome = panel_;
        result.end = now;
        return result;
      }
    }
    result.end = world_.time().unscaledTime;
    return result;
  }

 private:
  // Starts from an empty result, so frames and progress gathered before the break are not
  // reported.
  static PlayResult broken(std::string message) {
    PlayResult r;
    r.outcome = Outcome::Broken;
    r.message = std::move(message);
    return r;
  }

  // Members are built from top to bottom and destroyed in reverse, so the folder exists before the
  // store opens in it and is removed after the store is gone. The clock likewise needs the time
  // source, store and zone above it.
  RunFolder folder_;
  engine::Store store_;
  engine::FakeTimeSource time_;
  engine::SystemLocalZone zone_;
  engine::TamperResistantClock clock_;
  engine::harness::Trace trace_;
  engine::Input input_;
  game::RunHalt halt_;
  platform::DeviceServices devices_;
  engine::World world_;
  std::unique_ptr<engine::SceneManager> scenes_;
  std::unique_ptr<korvalen::EngineParts> parts_;
  engine::Ref<game::Oyuncu> chef_;
  engine::Ref<game::BolumlerYonetimi> controller_;
  Outcome panel_ = Outcome::Unfinished;
  // Below any time of a last touch, so it reads as not shown.
  double throwPanel_ = -1;
};

}  // namespace

PlayResult HeadlessGame::play(const PlayRequest& request, const PlayWatch& watch) {
  // Also covers building the Run, which the catch around each frame does not.
  try {
    Run run(content_, shared_->types, shared_->resources, shared_->pictures, shared_->clips, request.level);
    return run.play(request, scriptText(request.touches), watch);
  } catch (const std::exception& e) {
    PlayResult r;
    r.outcome = Outcome::Broken;
    r.message = e.what();
    return r;
  }
}

}  // namespace solver
