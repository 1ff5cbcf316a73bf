#include "apps/korvalen/host.h"

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <random>
#include <system_error>
#include <thread>
#include <utility>

#include <fmt/format.h>
#include <spdlog/sinks/base_sink.h>
#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

#include "apps/korvalen/content_work.h"
#include "apps/korvalen/engine_parts.h"
#include "apps/korvalen/presenter.h"
#include "apps/korvalen/recorded_network.h"
#include "engine/core/world.h"
#include "engine/harness/recording.h"
#include "engine/harness/script.h"
#include "engine/harness/script_player.h"
#include "engine/harness/trace.h"
#include "engine/input/input.h"
#include "engine/scene/resources.h"
#include "engine/scene/scene_manager.h"
#include "engine/store/data_folder.h"
#include "engine/store/store.h"
#include "engine/store/store_error.h"
#include "engine/time/local_zone.h"
#include "engine/time/tamper_resistant_clock.h"
#include "engine/time/time_source.h"
#include "engine/types/engine_types.h"
#include "game/common/game_services.h"
#include "game/common/run_halt.h"
#include "platform/device_services.h"

namespace korvalen {
namespace {

namespace fs = std::filesystem;
using engine::harness::HostEvent;
using engine::harness::RecordedFrame;
using engine::harness::Trace;

constexpr int kExitScript = 65;   // EX_DATAERR: a script line that cannot be played
constexpr int kExitContent = 66;  // EX_NOINPUT: content missing or broken
constexpr int kExitDataDir = 73;  // EX_CANTCREAT: the data folder cannot be used
constexpr int kExitDisplay = 69;  // EX_UNAVAILABLE: no window can be opened

// Errors and warnings of the log also reach the trace, so that tests see them.
class TraceSink : public spdlog::sinks::base_sink<std::mutex> {
 public:
  explicit TraceSink(Trace& trace) : trace_(trace) {}

 protected:
  void sink_it_(const spdlog::details::log_msg& msg) override {
    const std::string_view text(msg.payload.data(), msg.payload.size());
    if (msg.level >= spdlog::level::err) {
      trace_.error(text);
    } else {
      trace_.log(text);
    }
  }
  void flush_() override {}

 private:
  Trace& trace_;
};

// An installed game keeps its content beside it in ../share/korvalen; a build runs from the source tree.
fs::path defaultContentDir() {
  std::error_code error;
  const fs::path installed = fs::read_symlink("/proc/self/exe", error).parent_path().parent_path() / "share/korvalen";
  if (!error && fs::is_directory(installed, error)) return installed;
  return fs::path(KORVALEN_SOURCE_DIR) / "content";
}

// A clock set on the command line, or a headless run, follows simulated frames; otherwise the
// device's clocks are used.
struct Clocks {
  std::unique_ptr<engine::TimeSource> source;
  engine::FakeTimeSource* simulated = nullptr;
};

// A recorded run keeps its clock to its frames too, so that a replay can repeat every reading.
Clocks makeClocks(const engine::harness::Options& options, const engine::harness::Recording* replay) {
  Clocks clocks;
  if (replay) {
    auto fake = std::make_unique<engine::FakeTimeSource>(
        engine::DateTime(engine::Ticks(replay->start.clockTicks), engine::DateTimeKind::Utc));
    clocks.simulated = fake.get();
    clocks.source = std::move(fake);
  } else if (options.clock || options.headless || options.record) {
    engine::DateTime start = engine::DateTime::fromSystemClock(std::chrono::system_clock::now());
    if (options.clock) {
      const auto& c = *options.clock;
      start = *engine::DateTime::fromCivil({c.year, c.month, c.day, c.hour, c.minute, c.second, 0},
                                           engine::DateTimeKind::Utc);
    }
    auto fake = std::make_unique<engine::FakeTimeSource>(start);
    clocks.simulated = fake.get();
    clocks.source = std::move(fake);
  } else {
    clocks.source = std::make_unique<engine::SystemTimeSource>();
  }
  return clocks;
}

engine::Ticks ticksOf(double seconds) {
  return std::chrono::duration_cast<engine::Ticks>(std::chrono::duration<double>(seconds));
}

// A data folder of a replay's own, removed with the run: a replay never touches the player's.
class TemporaryFolder {
 public:
  TemporaryFolder() = default;
  explicit TemporaryFolder(fs::path path) : path_(std::move(path)) {}
  ~TemporaryFolder() {
    std::error_code ignored;
    if (!path_.empty()) fs::remove_all(path_, ignored);
  }
  TemporaryFolder(TemporaryFolder&& other) noexcept : path_(std::exchange(other.path_, {})) {}
  TemporaryFolder& operator=(TemporaryFolder&& other) noexcept {
    std::swap(path_, other.path_);
    return *this;
  }

 private:
  fs::path path_;
};

std::string readWhole(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class Run {
 public:
  Run(const engine::harness::Options& options, const HostConfig& config, std::chrono::steady_clock::time_point started)
      : options_(options), config_(config), started_(started) {}
  ~Run() {
    // Objects go while the systems they unregister from still exist.
    try {
      if (world_) world_->clear();
    } catch (const engine::StoreError&) {
      // A hook wrote to a store that has already failed; the run has said so.
    }
    presenter_.reset();
    parts_.reset();
  }

  int exec();

 private:
  int setUp();
  void runFrame(double dt);
  void applyScript(const RecordedFrame* recorded);
  // Hands an `ad` line of the script to the advertising service; false when nothing answers it.
  bool signalAdverts(const engine::harness::AdCommand& c);
  bool finished() const;
  // What the window (or the recording of one) hands the game.
  void hostEvent(const HostEvent& e);
  void playScriptEvent(const engine::harness::ScriptEvent& e);
  // Where the run's own start comes from: the command line, or the recording it replays.
  int readReplay();
  int openRecording(const fs::path& content, const std::string& scene);
  fs::path placementFile() const { return dataFolder_ / "window.txt"; }
  // Ends the run after this frame with `code`; the first reason wins.
  void stop(int code);
  // A store or trace write that failed ends the run: nothing more is written after it.
  bool writesFailed();
  glm::ivec2 screenSize() const { return screen_; }

  // Milliseconds since the process started, for the start-up timings.
  long long elapsedMs() const;

  const engine::harness::Options& options_;
  const HostConfig& config_;
  std::chrono::steady_clock::time_point started_;
  // The console alone: timings differ from run to run, so they never reach the trace.
  std::unique_ptr<spdlog::logger> console_;
  Trace trace_;
  std::optional<engine::harness::Recording> replay_;
  std::size_t replayed_ = 0;  // passes of the recording played
  std::vector<engine::harness::ScriptEvent> replayScript_;
  std::optional<engine::harness::RecordingWriter> recorder_;
  std::string scriptSource_;
  std::vector<engine::StoreEntry> storeAtStart_;  // for the recording
  fs::path dataFolder_;
  TemporaryFolder temporary_;  // before the store, which it outlives
  std::unique_ptr<engine::Store> store_;
  Clocks clocks_;
  std::unique_ptr<engine::LocalZone> zone_;
  std::unique_ptr<engine::TamperResistantClock> clock_;
  engine::TypeRegistry types_;
  std::unique_ptr<engine::World> world_;
  std::unique_ptr<engine::Resources> resources_;
  std::unique_ptr<engine::SceneManager> scenes_;
  engine::harness::ScriptPlayer script_;
  engine::Input input_;
  std::unique_ptr<EngineParts> parts_;
  std::unique_ptr<Presenter> presenter_;
  std::optional<fs::path> screenshot_;
  platform::DeviceServices devices_;
  game::RunHalt halt_;  // the game says it cannot go on
  glm::ivec2 screen_{540, 960};
  uint64_t seed_ = 0;
  std::chrono::steady_clock::time_point last_;  // the end of the last frame's wait
  bool away_ = false;                           // the window lost the player
  bool covered_ = false;                        // a house advert covered the game at the last events
  bool closed_ = false;
  bool quit_ = false;
  bool storeFailed_ = false;
  int exitCode_ = 0;
};

int Run::readReplay() {
  auto loaded = engine::harness::Recording::load(*options_.replay);
  if (auto* error = std::get_if<engine::harness::Error>(&loaded)) {
    spdlog::error("{}", error->message);
    return engine::harness::exitCode(error->kind);
  }
  replay_ = std::move(std::get<engine::harness::Recording>(loaded));
  const auto& start = replay_->start;
  screen_ = {start.screenWidth, start.screenHeight};
  if (start.scriptSource.empty()) return 0;
  auto parsed = engine::harness::Script::parse(start.scriptText, start.scriptSource);
  if (auto* error = std::get_if<engine::harness::Error>(&parsed)) {
    spdlog::error("{}", error->message);
    return engine::harness::exitCode(error->kind);
  }
  const auto events = std::get<engine::harness::Script>(parsed).events();
  replayScript_.assign(events.begin(), events.end());
  scriptSource_ = start.scriptSource;
  return 0;
}

int Run::openRecording(const fs::path& content, const std::string& scene) {
  engine::harness::RecordingStart start;
  start.seed = seed_;
  start.clockTicks = clocks_.simulated->deviceNow().ticks().count();
  start.zoneOffsetSeconds = zone_->offsetAt(clocks_.simulated->deviceNow()).count();
  start.regulation = platform::LocalAdvertSettings::fromEnvironment().regulationApplies;
  start.scene = scene;
  start.content = fs::absolute(content).string();
  start.screenWidth = screen_.x;
  start.screenHeight = screen_.y;
  for (auto& entry : storeAtStart_) start.store.push_back({std::move(entry.key), std::move(entry.value)});
  storeAtStart_.clear();
  if (options_.script) {
    start.scriptSource = options_.script->string();
    start.scriptText = readWhole(*options_.script);
  }
  auto opened = engine::harness::RecordingWriter::open(*options_.record, start);
  if (auto* error = std::get_if<engine::harness::Error>(&opened)) {
    spdlog::error("{}", error->message);
    return engine::harness::exitCode(error->kind);
  }
  recorder_ = std::move(std::get<engine::harness::RecordingWriter>(opened));
  return 0;
}

int Run::setUp() {
  if (options_.trace) {
    auto opened = Trace::open(*options_.trace);
    if (auto* error = std::get_if<engine::harness::Error>(&opened)) {
      spdlog::error("{}", error->message);
      return engine::harness::exitCode(error->kind);
    }
    trace_ = std::move(std::get<Trace>(opened));
  }
  auto& sinks = spdlog::default_logger()->sinks();
  console_ = std::make_unique<spdlog::logger>("", sinks.begin(), sinks.end());
  sinks.push_back(std::make_shared<TraceSink>(trace_));

  if (options_.replay) {
    if (int code = readReplay(); code != 0) return code;
  } else if (options_.script) {
    auto loaded = engine::harness::Script::load(*options_.script);
    if (auto* error = std::get_if<engine::harness::Error>(&loaded)) {
      spdlog::error("{}", error->message);
      return engine::harness::exitCode(error->kind);
    }
    script_ = engine::harness::ScriptPlayer(std::move(std::get<engine::harness::Script>(loaded)));
    scriptSource_ = options_.script->string();
  }

  try {
    // A folder named on the command line is created as the default one is.
    if (options_.dataDir) {
      dataFolder_ = *options_.dataDir;
      engine::createDataFolder(dataFolder_);
    } else if (replay_) {
      dataFolder_ = fs::temp_directory_path() / fmt::format("korvalen-replay-{}", ::getpid());
      fs::remove_all(dataFolder_);
      engine::createDataFolder(dataFolder_);
      temporary_ = TemporaryFolder(dataFolder_);
    } else {
      dataFolder_ = engine::createDefaultDataFolder();
    }
    store_ = std::make_unique<engine::Store>(dataFolder_);
    // A replay starts from the store the recorded run found; a recording keeps that store.
    if (replay_) {
      store_->deleteAll();
      for (const auto& [key, value] : replay_->start.store) {
        std::visit(
            [&](const auto& v) {
              if constexpr (std::is_same_v<std::decay_t<decltype(v)>, int>) {
                store_->setInt(key, v);
              } else {
                store_->setString(key, v);
              }
            },
            value);
      }
    } else if (options_.record) {
      storeAtStart_ = store_->entries();
    }
  } catch (const std::exception& e) {
    spdlog::error("cannot use the data folder: {}", e.what());
    return kExitDataDir;
  }
  store_->setObserver([this](const engine::StoreChange& change) {
    if (change.key.starts_with("engine.")) return;  // the host's own bookkeeping
    switch (change.kind) {
      case engine::StoreChange::Kind::Set:
        if (auto* i = std::get_if<int>(&change.value)) {
          trace_.store(change.key, static_cast<int64_t>(*i));
        } else {
          trace_.store(change.key, std::get<std::string_view>(change.value));
        }
        break;
      case engine::StoreChange::Kind::Delete: trace_.event("store_delete", {{"key", change.key}}); break;
      case engine::StoreChange::Kind::Clear: trace_.storeClear(); break;
    }
  });

  clocks_ = makeClocks(options_, replay_ ? &*replay_ : nullptr);
  // A recorded run and its replay keep the zone the recording started in.
  if (replay_) {
    zone_ = std::make_unique<engine::FixedLocalZone>(std::chrono::seconds(replay_->start.zoneOffsetSeconds));
  } else if (options_.record) {
    zone_ = std::make_unique<engine::FixedLocalZone>(engine::SystemLocalZone().offsetAt(clocks_.source->deviceNow()));
  } else {
    zone_ = std::make_unique<engine::SystemLocalZone>();
  }
  clock_ = std::make_unique<engine::TamperResistantClock>(*clocks_.source, *store_, *zone_);

  engine::registerEngineTypes(types_);
  if (config_.registerTypes) config_.registerTypes(types_);
  seed_ = replay_ ? replay_->start.seed : options_.seed.value_or(static_cast<uint64_t>(std::random_device{}()));
  world_ = std::make_unique<engine::World>(types_, seed_);
  world_->onTimeScale = [this](float scale) { trace_.timescale(scale); };

  fs::path content = options_.contentDir ? *options_.contentDir : defaultContentDir();
  if (replay_ && !options_.contentDir) content = replay_->start.content;
  const std::string scene = replay_ ? replay_->start.scene : options_.scene.value_or(config_.firstScene);
  resources_ = std::make_unique<engine::Resources>(types_, content);
  scenes_ = std::make_unique<engine::SceneManager>(*world_, *resources_);
  scenes_->onLoaded = [this](const std::string& name) { trace_.scene(name); };
  world_->provide<engine::Store>(store_.get());
  world_->provide<Trace>(&trace_);
  world_->provide<engine::TamperResistantClock>(clock_.get());
  world_->provide<engine::Resources>(resources_.get());
  world_->provide<engine::SceneManager>(scenes_.get());
  world_->provide<engine::Input>(&input_);
  // A replay has the window's house adverts, fed by the recorded mouse, and none of the
  // desktop's devices.
  const bool desktop = !options_.headless;
  devices_ = platform::makeDeviceServices(
      trace_, desktop ? platform::DeviceKind::Desktop : platform::DeviceKind::Scripted, options_.offline);
  if (replay_) {
    auto settings = platform::LocalAdvertSettings::fromEnvironment();
    settings.regulationApplies = replay_->start.regulation;
    auto local = std::make_unique<platform::LocalAdvertising>(trace_, settings);
    devices_.localAdvertising = local.get();
    devices_.scriptedAdvertising = nullptr;
    devices_.advertising = std::move(local);
    devices_.network = std::make_unique<ReplayedNetwork>(replay_->reachable);
  } else if (options_.record) {
    devices_.network = std::make_unique<RecordedNetwork>(std::move(devices_.network), recorder_);
  }
  game::provideDeviceServices(*world_, devices_);
  world_->provide<game::RunHalt>(&halt_);
  // Pictures and sounds are made on worker threads while the window opens.
  ContentWork work(content);
  std::unique_ptr<engine::render::Window> window;
  long long windowShownMs = 0;
  if (!options_.headless) {
    try {
      window = openWindow(config_.background, engine::render::readPlacement(placementFile()));
    } catch (const std::exception& e) {
      spdlog::error("cannot open the window: {}", e.what());
      return kExitDisplay;
    }
    windowShownMs = elapsedMs();
  }
  try {
    parts_ = std::make_unique<EngineParts>(*world_, content, std::move(work), trace_, options_.headless);
  } catch (const std::exception& e) {
    spdlog::error("{}", e.what());
    return kExitContent;
  }
  if (window) {
    try {
      presenter_ =
          std::make_unique<Presenter>(*parts_, std::move(window), devices_.localAdvertising, config_.background);
    } catch (const std::exception& e) {
      spdlog::error("cannot open the window: {}", e.what());
      return kExitDisplay;
    }
    screen_ = presenter_->size();
  }
  input_.setScreenSize(glm::vec2(screen_));
  if (options_.record) {
    if (int code = openRecording(content, scene); code != 0) return code;
  }

  try {
    resources_->loadTemplates();
    scenes_->loadNow(scene);
  } catch (const engine::StoreError&) {
    // Reported by writesFailed(), below.
  } catch (const std::exception& e) {
    spdlog::error("{}", e.what());
    return kExitContent;
  }
  if (writesFailed()) return exitCode_;
  if (presenter_) {
    // The first scene shows before its first frame runs, as soon as it is loaded.
    parts_->setScreenSize(screenSize());
    presenter_->draw(std::nullopt);
    // The machine's side of a windowed run goes to the console alone: a replay of the run has none.
    console_->info("drawing with {}", presenter_->renderer().describeContext());
    console_->info("first frame drawn after {} ms (the window opened after {} ms)", elapsedMs(), windowShownMs);
    if (const auto silent = parts_->openSound()) console_->warn("no sound device, the game plays silent: {}", *silent);
  }
  return 0;
}

long long Run::elapsedMs() const {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started_).count();
}

void Run::stop(int code) {
  if (exitCode_ == 0) exitCode_ = code;
  quit_ = true;
}

bool Run::writesFailed() {
  if (storeFailed_) return true;
  if (store_ && store_->writeFailure()) {
    storeFailed_ = true;
    spdlog::error("{}; the run ends with the store as it was", *store_->writeFailure());
    stop(kExitDataDir);
    return true;
  }
  if (const auto& failure = trace_.writeError()) {
    spdlog::error("{}", failure->message);  // to the console: the trace is closed
    stop(engine::harness::exitCode(failure->kind));
    return true;
  }
  if (recorder_ && recorder_->writeError()) {
    spdlog::error("{}", recorder_->writeError()->message);
    stop(engine::harness::exitCode(recorder_->writeError()->kind));
    recorder_.reset();
    return true;
  }
  return false;
}

void Run::applyScript(const RecordedFrame* recorded) {
  if (recorded) {
    for (const std::size_t index : recorded->scriptEvents) {
      if (index < replayScript_.size()) playScriptEvent(replayScript_[index]);
    }
    return;
  }
  const auto due = script_.due(world_->time().unscaledTime);
  for (const engine::harness::ScriptEvent& e : due) {
    if (recorder_) recorder_->scriptEvent(static_cast<std::size_t>(&e - script_.script().events().data()));
    playScriptEvent(e);
  }
}

void Run::playScriptEvent(const engine::harness::ScriptEvent& e) {
  using namespace engine::harness;
  {
    std::visit(
        [&](const auto& c) {
          using T = std::decay_t<decltype(c)>;
          if constexpr (std::is_same_v<T, TouchCommand>) {
            switch (c.phase) {
              case TouchPhase::Down: input_.fingerDown(c.finger); break;
              case TouchPhase::Up: input_.fingerUp(c.finger); break;
              case TouchPhase::Cancel: input_.fingerCancel(c.finger); break;
            }
          } else if constexpr (std::is_same_v<T, ScreenshotCommand>) {
            if (presenter_) {
              screenshot_ = c.file;
            } else if (!replay_) {  // a replay draws nothing, as its windowed run said nothing
              spdlog::warn("script line {}: a headless run draws nothing to take a screenshot of", e.line);
            }
          } else if constexpr (std::is_same_v<T, PressCommand>) {
            if (!parts_->ui().press(c.operation)) {
              spdlog::warn("script line {}: no button is bound to '{}'", e.line, c.operation);
            }
          } else if constexpr (std::is_same_v<T, ClockCommand>) {
            if (clocks_.simulated && !clocks_.simulated->advance(ticksOf(c.seconds))) {
              spdlog::error("{}:{}: clock +{} runs the clock past the end of year 9999", scriptSource_, e.line,
                            c.seconds);
              stop(engine::harness::exitCode(engine::harness::ErrorKind::BadScript));
            }
          } else if constexpr (std::is_same_v<T, PauseCommand>) {
            world_->sendPause(true);
          } else if constexpr (std::is_same_v<T, ResumeCommand>) {
            world_->sendPause(false);
          } else if constexpr (std::is_same_v<T, QuitCommand>) {
            quit_ = true;
          } else if constexpr (std::is_same_v<T, AdCommand>) {
            if (!signalAdverts(c)) spdlog::warn("script line {}: nothing in this run answers that command", e.line);
          } else {
            spdlog::warn("script line {}: nothing in this run answers that command", e.line);
          }
        },
        e.command);
  }
}

// Only the scripted service takes the network's side from the script; the window's own adverts
// load and end by themselves and by the mouse.
bool Run::signalAdverts(const engine::harness::AdCommand& c) {
  using engine::harness::AdFormat;
  using engine::harness::AdSignal;
  platform::ScriptedAdvertising* ads = devices_.scriptedAdvertising;
  if (!ads) return false;
  const bool offer = c.signal == AdSignal::Ready;
  switch (c.format) {
    case AdFormat::Banner:
      if (!offer) return false;
      ads->bannerLoaded();
      return true;
    case AdFormat::Interstitial:
      if (c.signal != AdSignal::Ready && c.signal != AdSignal::None) return false;
      ads->setInterstitialReady(offer);
      return true;
    case AdFormat::Rewarded:
      if (c.signal == AdSignal::Ready || c.signal == AdSignal::None) {
        ads->setRewardedReady(offer);
      } else {
        ads->rewardedFinished(c.signal == AdSignal::Complete);
      }
      return true;
  }
  return false;
}

bool Run::finished() const {
  if (quit_) return true;
  if (replay_) {
    // A replay plays every pass of its recording; a last pass that played nothing is no pass.
    if (replayed_ >= replay_->frames.size()) return true;
    const RecordedFrame& next = replay_->frames[replayed_];
    return !next.seconds && next.events.empty() && next.scriptEvents.empty();
  }
  const auto& time = world_->time();
  if (options_.frames) return time.frameCount >= *options_.frames;
  if (options_.seconds) return time.unscaledTime + 1e-9 >= *options_.seconds;
  // A headless run with no limit plays its script to the end, or one frame without a script.
  return options_.headless && script_.finished() && time.frameCount > 0;
}

void Run::hostEvent(const HostEvent& e) {
  if (recorder_) recorder_->event(e);
  // The house adverts hear the pointers first; under a full-screen one the game hears nothing.
  platform::LocalAdvertising* ads = devices_.localAdvertising;
  const glm::vec2 at(e.x, e.y);
  const glm::vec2 size(screen_);
  const bool covered = ads && ads->coversScreen();
  switch (e.kind) {
    case HostEvent::Kind::MouseDown:
      if (!(ads && ads->pointerDown(at, size))) input_.mouseDown(at);
      break;
    case HostEvent::Kind::MouseUp:
      if (!(ads && ads->pointerUp(at, size))) input_.mouseUp(at);
      break;
    case HostEvent::Kind::MouseMove:
      if (!covered) input_.mouseMove(at);
      break;
    case HostEvent::Kind::TouchDown:
      if (!(ads && ads->pointerDown(at, size))) input_.touchDown(e.device, e.finger, at);
      break;
    case HostEvent::Kind::TouchUp:
      if (!(ads && ads->pointerUp(at, size))) input_.touchUp(e.device, e.finger, at);
      break;
    case HostEvent::Kind::TouchMove:
      if (!covered) input_.touchMove(e.device, e.finger, at);
      break;
    case HostEvent::Kind::KeyDown:
      if (!covered) input_.fingerKeyDown();
      break;
    case HostEvent::Kind::KeyUp: input_.fingerKeyUp(); break;
    case HostEvent::Kind::Pause:
      // As a phone's app in the background: a held finger lets go and the game stands still.
      if (away_) break;
      away_ = true;
      input_.liftAll();
      parts_->pauseSound(true);
      world_->sendPause(true);
      break;
    case HostEvent::Kind::Resume:
      if (!away_) break;
      away_ = false;
      // The clock went on while the game stood still; the next frame does not count that time.
      if (clocks_.simulated) clocks_.simulated->advance(ticksOf(e.seconds));
      last_ = std::chrono::steady_clock::now();
      parts_->pauseSound(false);
      world_->sendPause(false);
      break;
    case HostEvent::Kind::Screen:
      screen_ = glm::ivec2(static_cast<int>(e.x), static_cast<int>(e.y));
      input_.setScreenSize(glm::vec2(screen_));
      break;
    case HostEvent::Kind::Close: closed_ = true; break;
  }
}

int Run::exec() {
  if (int code = setUp(); code != 0) return code;
  const double frameSeconds = 1.0 / options_.fps;
  last_ = std::chrono::steady_clock::now();
  while (!finished()) {
    trace_.setClock(world_->time().unscaledTime, world_->time().frameCount);
    input_.beginFrame();
    const RecordedFrame* recorded = replay_ ? &replay_->frames[replayed_++] : nullptr;
    if (recorded) {
      for (const HostEvent& e : recorded->events) hostEvent(e);
    } else if (presenter_) {
      for (const HostEvent& e : presenter_->pumpEvents()) hostEvent(e);
    }
    if (closed_) break;
    // A finger held in the game lets go when an advert covers it.
    if (devices_.localAdvertising) {
      const bool covered = devices_.localAdvertising->coversScreen();
      if (covered && !covered_) input_.cancelAll();
      covered_ = covered;
    }
    applyScript(recorded);
    if (quit_ || writesFailed()) break;
    double dt = frameSeconds;
    if (recorded) {
      if (!recorded->seconds) break;
      dt = *recorded->seconds;
    } else if (!options_.headless) {
      const auto now = std::chrono::steady_clock::now();
      dt = std::chrono::duration<double>(now - last_).count();
      last_ = now;
      if (dt < frameSeconds) {
        std::this_thread::sleep_for(std::chrono::duration<double>(frameSeconds - dt));
        const auto woke = std::chrono::steady_clock::now();
        dt += std::chrono::duration<double>(woke - last_).count();
        last_ = woke;
      }
    }
    if (recorder_) recorder_->frame(dt);
    if (clocks_.simulated) clocks_.simulated->advance(ticksOf(dt));
    trace_.setClock(world_->time().unscaledTime + dt, world_->time().frameCount + 1);
    try {
      runFrame(dt);
    } catch (const engine::StoreError&) {
      // Reported by writesFailed(), below.
    }
    if (writesFailed() || quit_) break;
    if (halt_.halted()) {
      exitCode_ = kExitContent;
      break;
    }
    if (presenter_) {
      presenter_->draw(screenshot_);
      screenshot_.reset();
    }
  }
  if (recorder_) recorder_->end();
  if (presenter_ && !engine::render::writePlacement(placementFile(), presenter_->placement())) {
    console_->warn("cannot keep the window's size in {}", placementFile().string());
  }
  if (!storeFailed_) {
    try {
      world_->sendQuit();
      clock_->save();
    } catch (const engine::StoreError&) {}
  }
  writesFailed();
  return exitCode_;
}

void Run::runFrame(double dt) {
  parts_->beforeFrame(input_, screenSize());
  devices_.advertising->update(dt);
  world_->frame(dt);
  parts_->afterFrame(dt);
  try {
    scenes_->update();
  } catch (const engine::StoreError&) {
    throw;
  } catch (const std::exception& e) {
    spdlog::error("{}", e.what());
    stop(kExitContent);
    return;
  }
  clock_->saveIfDue();
}

}  // namespace

int runHost(int argc, const char* const* argv, const HostConfig& config) {
  const auto started = std::chrono::steady_clock::now();
  auto parsed = engine::harness::parseOptions(argc, argv);
  if (auto* help = std::get_if<engine::harness::Help>(&parsed)) {
    std::fputs(help->text.c_str(), stdout);
    return 0;
  }
  if (auto* error = std::get_if<engine::harness::Error>(&parsed)) {
    std::fprintf(stderr, "korvalen: %s\n", error->message.c_str());
    return engine::harness::exitCode(error->kind);
  }
  const auto options = std::get<engine::harness::Options>(parsed);
  Run run(options, config, started);
  return run.exec();
}

}  // namespace korvalen
