#include "apps/korvalen/host.h"

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <random>
#include <system_error>
#include <thread>

#include <fmt/format.h>
#include <spdlog/sinks/base_sink.h>
#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

#include "apps/korvalen/content_work.h"
#include "apps/korvalen/engine_parts.h"
#include "apps/korvalen/presenter.h"
#include "engine/core/world.h"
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

Clocks makeClocks(const engine::harness::Options& options) {
  Clocks clocks;
  if (options.clock || options.headless) {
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
  void applyScript();
  // Hands an `ad` line of the script to the advertising service; false when nothing answers it.
  bool signalAdverts(const engine::harness::AdCommand& c);
  bool finished() const;
  // Ends the run after this frame with `code`; the first reason wins.
  void stop(int code);
  // A store or trace write that failed ends the run: nothing more is written after it.
  bool writesFailed();
  glm::ivec2 screenSize() const { return presenter_ ? presenter_->size() : glm::ivec2(540, 960); }

  // Milliseconds since the process started, for the start-up timings.
  long long elapsedMs() const;

  const engine::harness::Options& options_;
  const HostConfig& config_;
  std::chrono::steady_clock::time_point started_;
  // The console alone: timings differ from run to run, so they never reach the trace.
  std::unique_ptr<spdlog::logger> console_;
  Trace trace_;
  std::unique_ptr<engine::Store> store_;
  Clocks clocks_;
  engine::SystemLocalZone zone_;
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
  bool quit_ = false;
  bool storeFailed_ = false;
  int exitCode_ = 0;
};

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

  if (options_.script) {
    auto loaded = engine::harness::Script::load(*options_.script);
    if (auto* error = std::get_if<engine::harness::Error>(&loaded)) {
      spdlog::error("{}", error->message);
      return engine::harness::exitCode(error->kind);
    }
    script_ = engine::harness::ScriptPlayer(std::move(std::get<engine::harness::Script>(loaded)));
  }

  try {
    // A folder named on the command line is created as the default one is.
    const fs::path data = options_.dataDir ? *options_.dataDir : engine::createDefaultDataFolder();
    if (options_.dataDir) engine::createDataFolder(data);
    store_ = std::make_unique<engine::Store>(data);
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

  clocks_ = makeClocks(options_);
  clock_ = std::make_unique<engine::TamperResistantClock>(*clocks_.source, *store_, zone_);

  engine::registerEngineTypes(types_);
  if (config_.registerTypes) config_.registerTypes(types_);
  world_ =
      std::make_unique<engine::World>(types_, options_.seed.value_or(static_cast<uint64_t>(std::random_device{}())));
  world_->onTimeScale = [this](float scale) { trace_.timescale(scale); };

  const fs::path content = options_.contentDir ? *options_.contentDir : defaultContentDir();
  resources_ = std::make_unique<engine::Resources>(types_, content);
  scenes_ = std::make_unique<engine::SceneManager>(*world_, *resources_);
  scenes_->onLoaded = [this](const std::string& name) { trace_.scene(name); };
  world_->provide<engine::Store>(store_.get());
  world_->provide<Trace>(&trace_);
  world_->provide<engine::TamperResistantClock>(clock_.get());
  world_->provide<engine::Resources>(resources_.get());
  world_->provide<engine::SceneManager>(scenes_.get());
  world_->provide<engine::Input>(&input_);
  devices_ = platform::makeDeviceServices(
      trace_, options_.headless ? platform::DeviceKind::Scripted : platform::DeviceKind::Desktop, options_.offline);
  game::provideDeviceServices(*world_, devices_);
  world_->provide<game::RunHalt>(&halt_);
  // Pictures and sounds are made on worker threads while the window opens.
  ContentWork work(content);
  std::unique_ptr<engine::render::Window> window;
  long long windowShownMs = 0;
  if (!options_.headless) {
    try {
      window = openWindow(config_.background);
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
      presenter_ = std::make_unique<Presenter>(*parts_, input_, std::move(window), devices_.localAdvertising);
    } catch (const std::exception& e) {
      spdlog::error("cannot open the window: {}", e.what());
      return kExitDisplay;
    }
  }
  input_.setScreenSize(glm::vec2(screenSize()));

  try {
    resources_->loadTemplates();
    scenes_->loadNow(options_.scene.value_or(config_.firstScene));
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
    console_->info("first frame drawn after {} ms (the window opened after {} ms)", elapsedMs(), windowShownMs);
    parts_->openSound();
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
  return false;
}

void Run::applyScript() {
  using namespace engine::harness;
  for (const ScriptEvent& e : script_.due(world_->time().unscaledTime)) {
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
            } else {
              spdlog::warn("script line {}: a headless run draws nothing to take a screenshot of", e.line);
            }
          } else if constexpr (std::is_same_v<T, PressCommand>) {
            if (!parts_->ui().press(c.operation)) {
              spdlog::warn("script line {}: no button is bound to '{}'", e.line, c.operation);
            }
          } else if constexpr (std::is_same_v<T, ClockCommand>) {
            if (clocks_.simulated && !clocks_.simulated->advance(ticksOf(c.seconds))) {
              spdlog::error("{}:{}: clock +{} runs the clock past the end of year 9999", options_.script->string(),
                            e.line, c.seconds);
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
  const auto& time = world_->time();
  if (options_.frames) return time.frameCount >= *options_.frames;
  if (options_.seconds) return time.unscaledTime + 1e-9 >= *options_.seconds;
  // A headless run with no limit plays its script to the end, or one frame without a script.
  return options_.headless && script_.finished() && time.frameCount > 0;
}

int Run::exec() {
  if (int code = setUp(); code != 0) return code;
  const double frameSeconds = 1.0 / options_.fps;
  auto last = std::chrono::steady_clock::now();
  while (!finished()) {
    trace_.setClock(world_->time().unscaledTime, world_->time().frameCount);
    input_.beginFrame();
    if (presenter_ && !presenter_->pumpEvents()) break;
    applyScript();
    if (quit_ || writesFailed()) break;
    double dt = frameSeconds;
    if (!options_.headless) {
      const auto now = std::chrono::steady_clock::now();
      dt = std::chrono::duration<double>(now - last).count();
      last = now;
      if (dt < frameSeconds) {
        std::this_thread::sleep_for(std::chrono::duration<double>(frameSeconds - dt));
        const auto woke = std::chrono::steady_clock::now();
        dt += std::chrono::duration<double>(woke - last).count();
        last = woke;
      }
    }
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
