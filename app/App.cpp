#include "app/App.h"

#include <atomic>
#include <chrono>
#include <csignal>
#include <iostream>
#include <optional>
#include <thread>

#include "app/EngineSetup.h"
#include "app/Script.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "game/scene/GameScene.h"

namespace inkvale::app {

namespace {

constexpr float kHeadlessStep = 1.0f / kHeadlessRate;

std::atomic<bool> gInterrupted{false};

void OnSignal(int) {
  gInterrupted = true;
}

// Ctrl-C and a polite kill end a headless run like a quit, so the preference store is saved.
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

// The headless frame loop, counting frames against the limit.
struct HeadlessLoop {
  ink::Scene& scene;
  std::optional<long> limit;
  long frames = 0;

  bool finished() const {
    return scene.quitRequested() || gInterrupted || (limit && frames >= *limit);
  }
  void Step() {
    scene.Step(kHeadlessStep);
    ++frames;
  }
};

int RunHeadless(const Options& options, const std::filesystem::path& dataDir) {
  std::optional<Script> script;
  if (!options.script.empty()) {
    ScriptParse parsed = LoadScript(options.script);
    if (!parsed.ok()) return Fail(parsed.error, kExitUsage);
    script = std::move(parsed.script);
  }
  if (!options.screenshot.empty()) {
    auto dir = options.screenshot.parent_path();
    std::error_code ec;
    if (!dir.empty() && !std::filesystem::is_directory(dir, ec))
      return Fail("inkvale: --screenshot folder '" + dir.string() + "' does not exist", kExitUsage);
  }
  CatchInterrupts();

  ink::Scene scene;
  AddEngineModules(scene, {dataDir, Backend::Headless});
  BuildGame(scene);
  HeadlessLoop loop{scene, options.frames};

  int code = kExitOk;
  if (script || !options.screenshot.empty()) {
    code = Fail("inkvale: scripts and screenshots are not built yet", kExitUsage);
  } else {
    while (!loop.finished()) loop.Step();
  }
  scene.Shutdown();
  return code;
}

}  // namespace

int Run(const Options& options, const EnvLookup& env) {
  std::string error;
  std::filesystem::path dataDir = ResolveDataDir(options, env, error);
  if (dataDir.empty()) return Fail(error, kExitUsage);
  if (!EnsureDataDir(dataDir, error)) return Fail(error, kExitUsage);
  if (!options.headless)
    return Fail("inkvale: the window is not built yet; run with --headless", kExitUsage);
  return RunHeadless(options, dataDir);
}

}  // namespace inkvale::app
