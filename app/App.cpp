#include "app/App.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <memory>
#include <optional>
#include <thread>

#include "app/EngineSetup.h"
#include "app/FrameStats.h"
#include "app/GameDump.h"
#include "app/Monkey.h"
#include "app/SceneScriptHost.h"
#include "app/Script.h"
#include "engine/core/AtomicFile.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/render/Compositor.h"
#include "engine/services/DataFolderLock.h"
#include "game/catalogue/DataProvider.h"
#include "game/common/Identity.h"
#include "game/scene/GameScene.h"
#include "game/studio/CaptureGalleryScreenshot.h"
#include "platform/sdl/MessageBox.h"
#include "platform/sdl/Window.h"
#ifdef __EMSCRIPTEN__
#include "platform/web/MainLoop.h"
#endif

namespace inkvale::app {

namespace {

std::atomic<bool> gInterrupted{false};

void OnSignal(int) {
  gInterrupted = true;
}

// Ctrl-C and a polite kill end a headless run like a quit, so the preference store is saved.
// (In the window SDL turns them into a quit event.)
void CatchInterrupts() {
  std::signal(SIGINT, OnSignal);
  std::signal(SIGTERM, OnSignal);
}

void BuildGame(ink::Scene& scene) {
  ink::BuildScope build(scene);
  inkvale::BuildGameScene(scene);
}

int Fail(const std::string& line, int code) {
  std::cerr << line << '\n';
  return code;
}

// Shuts the scene down (which saves the preferences) and turns a save that failed into a failed
// run: the player's progress was not kept, so the run must not read as a success.
int ShutdownAndCheck(ink::Scene& scene, int code) {
  scene.Shutdown();
  auto* store = scene.GetModule<ink::PreferenceStore>();
  if (store && store->lastSaveFailed()) {
    std::cerr << "inkvale: the preferences could not be saved\n";
    if (code == kExitOk) code = kExitFailure;
  }
  return code;
}

std::optional<std::string> UnknownLockKey(const std::vector<std::string>& keys) {
  const std::vector<std::string> known = DataProvider::LockKeys();
  for (const auto& k : keys)
    if (std::find(known.begin(), known.end(), k) == known.end()) return k;
  return std::nullopt;
}

// Printed after the shutdown, so the peak memory covers the whole run.
void PrintFrameStats(const Options& options, const FrameStats& stats) {
  if (options.frameStats) std::cout << stats.Line(PeakResidentMb()) << std::endl;
}

bool FolderOfExists(const std::filesystem::path& file) {
  auto dir = file.parent_path();
  std::error_code ec;
  return dir.empty() || std::filesystem::is_directory(dir, ec);
}

int RunHeadless(const Options& options, const std::optional<Script>& script,
                const std::filesystem::path& dataDir, const std::filesystem::path& picturesDir) {
  CatchInterrupts();

  ink::Scene scene;
  EngineConfig config;
  config.dataDir = dataDir;
  config.picturesDir = picturesDir;
  config.seed = options.seed;
  config.now = options.now;
  config.ads = options.ads;
  config.lockKeys = options.lockKeys;
  config.showRedraw = options.showRedraw;
  config.fullRedraw = options.fullRedraw;
  if (options.size) {
    config.width = options.size->width;
    config.height = options.size->height;
  }
  AddEngineModules(scene, config);
  BuildGame(scene);
  SceneScriptHost host(scene, options.frames, [] { return gInterrupted.load(); });
  host.SetDumpTop(AddGameDumpTop);
  FrameStats stats;
  if (options.frameStats) host.TimeFrames(&stats);

  int code = kExitOk;
  if (script) {
    ScriptResult r = RunScript(*script, host);
    if (r.exitCode != kExitOk) {
      std::cerr << r.error << '\n';
      code = r.exitCode;
    } else if (r.stoppedAtLine) {
      ink::Log::Info("Script stopped at line " + std::to_string(r.stoppedAtLine) +
                     (scene.quitRequested() ? ": the game quit" : ": the run ended"));
    }
  } else {
    while (!host.finished()) host.StepFrame();
  }
  if (code == kExitOk && !options.screenshot.empty()) {
    if (host.frames() == 0 && !gInterrupted) host.StepFrame();  // something to show
    std::string why;
    if (!host.SaveScreenshot(options.screenshot, why))
      code = Fail("inkvale: cannot write screenshot '" + options.screenshot.string() + "': " + why,
                  kExitFailure);
  }
  if (code == kExitOk && !options.dump.empty()) {
    if (host.frames() == 0 && !gInterrupted) host.StepFrame();  // a started scene
    std::string why;
    if (!host.DumpScene(options.dump, why))
      code =
          Fail("inkvale: cannot write dump '" + options.dump.string() + "': " + why, kExitFailure);
  }
  // The preference store saves itself here, also after a failed script line.
  code = ShutdownAndCheck(scene, code);
  PrintFrameStats(options, stats);
  return code;
}

// The monkey's own run: its games, with the checks it makes, and its summary line.
int RunMonkeyGames(const Options& options, const std::filesystem::path& dataDir,
                   const std::filesystem::path& picturesDir) {
  CatchInterrupts();
  MonkeyConfig config;
  config.seed = *options.monkey;
  config.frames = options.frames;
  config.engine.dataDir = dataDir;
  config.engine.picturesDir = picturesDir;
  // Both the game and the monkey are fixed by SEED unless told otherwise.
  config.engine.seed = options.seed ? *options.seed : *options.monkey;
  config.engine.now = options.now ? *options.now : *ink::ParseIsoLocal(kMonkeyNow);
  config.engine.ads = options.ads;
  config.engine.lockKeys = options.lockKeys;
  config.engine.showRedraw = options.showRedraw;
  config.engine.fullRedraw = options.fullRedraw;
  if (options.size) {
    config.engine.width = options.size->width;
    config.engine.height = options.size->height;
  }
  config.build = BuildGame;
  config.stop = [] { return gInterrupted.load(); };
  config.atEnd = [&](SceneScriptHost& host) -> std::string {
    host.SetDumpTop(AddGameDumpTop);
    std::string why;
    if (!options.screenshot.empty() && !host.SaveScreenshot(options.screenshot, why))
      return "cannot write screenshot '" + options.screenshot.string() + "': " + why;
    if (!options.dump.empty() && !host.DumpScene(options.dump, why))
      return "cannot write dump '" + options.dump.string() + "': " + why;
    return "";
  };
  FrameStats stats;
  if (options.frameStats) config.onHost = [&](SceneScriptHost& host) { host.TimeFrames(&stats); };
  MonkeyReport report = RunMonkey(config);
  int code = ReportMonkey(config, report, std::cout, std::cerr);
  PrintFrameStats(options, stats);
  return code;
}

// A script played in the window: the same fixed step as headless, each frame presented, as fast
// as the window takes them; closing the window ends it.
class WindowScriptHost : public SceneScriptHost {
 public:
  WindowScriptHost(ink::Scene& scene, ink::sdl::Window& window, std::optional<long> frames)
      : SceneScriptHost(scene, frames), scene_(scene), window_(window) {}
  void StepFrame() override {
    auto* compositor = scene_.GetModule<ink::Compositor>();
    if (!window_.PumpEvents(scene_.GetModule<ink::Input>())) closed_ = true;
    if (compositor->width() != window_.pixelWidth() ||
        compositor->height() != window_.pixelHeight())
      compositor->Resize(window_.pixelWidth(), window_.pixelHeight());
    SceneScriptHost::StepFrame();
    window_.Present(*compositor);
  }
  bool finished() const override { return closed_ || SceneScriptHost::finished(); }

 private:
  ink::Scene& scene_;
  ink::sdl::Window& window_;
  bool closed_ = false;
};

// The game in the window, one frame per Step(): the desktop's loop calls it until it says stop,
// the browser's calls it once per animation frame, so both run the same frame.
class WindowGame {
 public:
  explicit WindowGame(const Options& options) : options_(options) {}

  // Opens the window and builds the scene. False with error set when no window can be made.
  bool Open(const std::filesystem::path& dataDir, const std::filesystem::path& picturesDir,
            std::string& error) {
    EngineConfig config;
    // The window opens in points at the size the headless framebuffer has in pixels.
    if (!window_.Open({config.width, config.height, identity::kGameName}, error)) return false;
    config.dataDir = dataDir;
    config.picturesDir = picturesDir;
    config.backend = Backend::Window;
    config.seed = options_.seed;
    config.now = options_.now;
    config.ads = options_.ads;
    config.lockKeys = options_.lockKeys;
    config.width = window_.pixelWidth();
    config.height = window_.pixelHeight();
    config.showRedraw = options_.showRedraw;
    config.fullRedraw = options_.fullRedraw;
    AddEngineModules(scene_, config);
    compositor_ = scene_.GetModule<ink::Compositor>();
    input_ = scene_.GetModule<ink::Input>();
    BuildGame(scene_);
    last_ = Clock::now();
    return true;
  }

  // One frame: events, the scene's step at real time, presenting. False once the game is over
  // (quit, window closed, the frame limit reached); nothing more runs in this frame then.
  bool Step() {
    if (scene_.quitRequested()) return false;
    if (!window_.PumpEvents(input_)) return false;  // window closed
    if (compositor_->width() != window_.pixelWidth() ||
        compositor_->height() != window_.pixelHeight())
      compositor_->Resize(window_.pixelWidth(), window_.pixelHeight());
    const auto now = Clock::now();
    // Real time, but a stall (a dragged window, a debugger) does not jump the game ahead.
    float dt = std::chrono::duration<float>(now - last_).count();
    dt = std::clamp(dt, 0.0f, 0.1f);
    last_ = now;
    frameStart_ = now;
    const auto work = Clock::now();
    scene_.Step(dt);
    if (options_.frameStats) stats_.Add(Clock::now() - work);
    window_.Present(*compositor_);
    ++frames_;
#ifdef __EMSCRIPTEN__
    // A page never exits: its figures so far go to the console every 300 frames.
    if (options_.frameStats && frames_ % 300 == 0) PrintFrameStats(options_, stats_);
    // Nor is it told when it is closed in time to save (a reload may cut the save made when it
    // is hidden), so what the game keeps until it quits is saved every two seconds as well.
    if (frames_ % 120 == 0)
      if (auto* store = preferences()) store->Save();
#endif
    if (options_.frames && frames_ >= *options_.frames) return false;
    return !scene_.quitRequested();
  }

  // The desktop's pacing between two steps: vsync paces the loop when the display has it; the
  // sleep keeps the rate otherwise.
  void WaitForNextFrame() const {
    const auto period = std::chrono::duration<double>(1.0 / std::max(1, window_.refreshRate()));
    const auto next = frameStart_ + std::chrono::duration_cast<Clock::duration>(period);
    if (Clock::now() + std::chrono::milliseconds(1) < next) std::this_thread::sleep_until(next);
  }

  ink::PreferenceStore* preferences() {
    return scene_.GetModule<ink::PreferenceStore>();
  }

  // A page hidden or left (another app, a closed tab, a reload): it is never told it quits, so
  // what the game keeps until then is saved, and its frame figures so far go to the console.
  void Hidden() {
    if (auto* store = preferences()) store->Save();
    if (options_.frameStats) PrintFrameStats(options_, stats_);
  }
  ink::Input* input() const {
    return input_;
  }

  // After the last step: the screenshot, the shutdown (which saves), the frame figures.
  int Finish() {
    int code = kExitOk;
    if (!options_.screenshot.empty() && !compositor_->SavePng(options_.screenshot))
      code = Fail("inkvale: cannot write screenshot '" + options_.screenshot.string() + "'",
                  kExitFailure);
    code = ShutdownAndCheck(scene_, code);
    PrintFrameStats(options_, stats_);
    return code;
  }

  // A script played in the window, at the headless fixed step, each frame presented.
  int PlayScript(const Script& script) {
    WindowScriptHost host(scene_, window_, options_.frames);
    ScriptResult r = RunScript(script, host);
    int code = kExitOk;
    if (r.exitCode != kExitOk) code = Fail(r.error, r.exitCode);
    if (code == kExitOk && !options_.screenshot.empty() &&
        !compositor_->SavePng(options_.screenshot))
      code = Fail("inkvale: cannot write screenshot '" + options_.screenshot.string() + "'",
                  kExitFailure);
    return ShutdownAndCheck(scene_, code);
  }

 private:
  using Clock = std::chrono::steady_clock;
  const Options options_;
  // The window outlives the scene: the scene's audio and pictures go before the video system.
  ink::sdl::Window window_;
  ink::Scene scene_;
  ink::Compositor* compositor_ = nullptr;
  ink::Input* input_ = nullptr;
  Clock::time_point last_, frameStart_;
  long frames_ = 0;
  FrameStats stats_;
};

int RunWindow(const Options& options, const std::optional<Script>& script,
              const std::filesystem::path& dataDir, const std::filesystem::path& picturesDir) {
  auto game = std::make_unique<WindowGame>(options);
  std::string error;
  if (!game->Open(dataDir, picturesDir, error)) return Fail("inkvale: " + error, kExitFailure);
  if (script) return game->PlayScript(*script);
#ifdef __EMSCRIPTEN__
  // The page's own animation frames drive the game; this returns at once and the game lives on
  // until it quits.
  ink::web::SetBackHandler([input = game->input()] { input->QueueKey(ink::Key::Back); });
  ink::web::SetHideHandler([g = game.get()] { g->Hidden(); });
  ink::web::RunMainLoop([g = game.release()] {
    if (g->Step()) return true;
    g->Finish();
    delete g;
    return false;
  });
  return kExitOk;
#else
  while (game->Step()) game->WaitForNextFrame();
  return game->Finish();
#endif
}

}  // namespace

int Run(const Options& options, const EnvLookup& env) {
  const auto started = std::chrono::system_clock::now();
  // Everything that can be checked is checked before anything is made or run.
  std::optional<Script> script;
  if (!options.script.empty()) {
    ScriptParse parsed = LoadScript(options.script);
    if (!parsed.ok()) return Fail(parsed.error, kExitUsage);
    script = std::move(parsed.script);
  }
  if (!options.screenshot.empty() && !FolderOfExists(options.screenshot))
    return Fail("inkvale: --screenshot folder '" + options.screenshot.parent_path().string() +
                    "' does not exist",
                kExitUsage);
  if (!options.dump.empty() && !FolderOfExists(options.dump))
    return Fail(
        "inkvale: --dump folder '" + options.dump.parent_path().string() + "' does not exist",
        kExitUsage);
  for (const auto& [option, file] :
       {std::pair{"--screenshot", options.screenshot}, std::pair{"--dump", options.dump}})
    if (std::string kind = NotAFileToWrite(file); !file.empty() && !kind.empty())
      return Fail("inkvale: " + std::string(option) + " '" + file.string() + "' is " + kind,
                  kExitUsage);
  if (auto bad = UnknownLockKey(options.lockKeys))
    return Fail("inkvale: --lock names no catalogue item: '" + *bad + "'", kExitUsage);
  std::string error;
  // Random play never touches the player's own progress and pictures: without a data folder
  // named, it plays on a fresh one of its own, removed at the end.
  if (options.monkey && options.dataDir.empty()) {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "inkvale-monkey-XXXXXX").string();
    if (!::mkdtemp(pattern.data()))
      return Fail("inkvale: cannot make a data folder for the monkey in " +
                      std::filesystem::temp_directory_path().string(),
                  kExitFailure);
    const std::filesystem::path dir = pattern;
    int code = RunMonkeyGames(options, dir, dir / "Pictures");
    if (code != kExitOk) {
      // What the games left is evidence of the fault.
      std::cerr << "monkey: its data folder is kept at " << dir.string() << '\n';
      return code;
    }
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
    return code;
  }
  std::filesystem::path dataDir = ResolveDataDir(options, env, error);
  if (dataDir.empty()) return Fail(error, kExitUsage);
  if (!EnsureDataDir(dataDir, error)) return Fail(error, kExitUsage);
  // One game per data folder: a second one would write over the first one's saves.
  ink::DataFolderLock lock;
  switch (lock.Acquire(dataDir, error)) {
    case ink::DataFolderLock::Result::Locked:
      break;
    case ink::DataFolderLock::Result::Taken: {
      const std::string line =
          "inkvale: the game is already running with the data folder " + dataDir.string();
      if (!options.headless && !options.monkey)
        ink::sdl::ShowErrorMessage(identity::kGameName, line.substr(std::strlen("inkvale: ")));
      return Fail(line, kExitUsage);
    }
    case ink::DataFolderLock::Result::Failed:
      ink::Log::Warning("Playing without the data folder's lock: " + error);
      break;
  }
  std::filesystem::path pictures = ResolvePicturesDir(options, env, dataDir);
  // What writes killed in an earlier game left (this game's own are newer than its start).
  ink::RemoveStaleTemporaries(dataDir, started);
  ink::RemoveStaleTemporaries(pictures / CaptureGalleryScreenshot::kAlbum, started);
  if (options.monkey) return RunMonkeyGames(options, dataDir, pictures);
  return options.headless ? RunHeadless(options, script, dataDir, pictures)
                          : RunWindow(options, script, dataDir, pictures);
}

}  // namespace inkvale::app
