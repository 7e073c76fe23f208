// The time-lapse's costs, on the real game scene at 540 x 960 (headless, drawn every frame):
//
//  - an inking frame (a locked stencil, the machine held and moving a few pixels a frame, the
//    whole frame stepped and drawn) with the paint engine recording into the studio's action log,
//    against the same frame with no log: "ratio inking-with-log-vs-without" (goal <= 1.02);
//  - a typical two-tattoo session (two designs inked for about six seconds each, a backdrop)
//    made into its animated WebP at the full size (360 x 640, 98 frames, 8 s) on one thread:
//    "ratio timelapse-encode-vs-length <making time over the animation's length>" (goal <= 3),
//    with the file's size and the log's size per minute of the session on a "timelapse" line.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <map>
#include <string>

#include "app/EngineSetup.h"
#include "bench/Recorder.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/ui/UIEvents.h"
#include "engine/ui/UIRoot.h"
#include "game/paint/TattooPaint.h"
#include "game/scene/GameScene.h"
#include "game/shell/GameManager.h"
#include "game/shell/GameNavigationController.h"
#include "game/studio/TattooMakingPanel.h"
#include "game/studio/Timelapse.h"

using namespace ink;
using inkvale::GameState;

namespace {

constexpr float kStep = 1.0f / 60.0f;

struct Game {
  Scene scene;
  Game() {
    inkvale::app::EngineConfig config;  // headless, 540 x 960, no data folder
    config.seed = 1;
    inkvale::app::AddEngineModules(scene, config);
    inkvale::BuildGameScene(scene);
    scene.Step(kStep);
    inkvale::GameManager::Instance()->isRate = true;
    inkvale::GameManager::Instance()->selectedCharacterIndex = 0;
    nav().PushPanel(GameState::InkvalePanel);
    scene.Step(kStep);
  }
  Input& input() { return *scene.GetModule<Input>(); }
  inkvale::GameNavigationController& nav() {
    return *inkvale::GameNavigationController::Instance();
  }
  SceneObject* Studio(const char* path) { return nav().FindInLive(GameState::InkvalePanel, path); }
  inkvale::TattooMakingPanel& panel() {
    return *Studio("")->GetComponent<inkvale::TattooMakingPanel>();
  }
  void Tap(const std::string& path) {
    Vec2 p = UIEvents::ScreenPointOf(*Studio(path.c_str()));
    input().QueuePointerPress(p);
    scene.Step(kStep);
    input().QueuePointerRelease(p);
    scene.Step(kStep);
  }
  void Wait(int frames) {
    for (int i = 0; i < frames; ++i) scene.Step(kStep);
  }
  // Zoomed in, a design placed, locked and an ink chosen; the machine held on the stencil.
  Vec2 StartInking(const std::string& category, const std::string& item, const std::string& ink,
                   Vec3 needle) {
    Tap("Girl/UpperTattooContainer");
    Tap("ToolsGrid/DesignButton");
    Tap("TattooGrid/Categories/" + category);
    Tap("TattooGrid/" + category + "Grid/Scroll/Items/" + item);
    Tap("AdjustGrid/LockButton");
    Tap("ToolsGrid/ColorButton");
    Tap("TattooColorGrid/" + ink);
    Wait(240);  // hints gone, nothing pulses
    SceneObject* machine = Studio("MachinePanel/TattooMachine");
    machine->transform().localPosition = needle;
    Vec2 grip = UIEvents::ScreenPointOf(*machine);
    input().QueuePointerPress(grip);
    scene.Step(kStep);
    return grip;
  }
  // One frame of the machine moving over the stencil.
  void Move(Vec2 grip, long frame) {
    float t = float(frame % 120) / 120.0f;
    input().QueuePointerMove(grip +
                             Vec2{60 * std::sin(t * 6.2831853f), 40 * std::cos(t * 12.566371f)});
    scene.Step(kStep);
  }
};

Game* g_game = nullptr;
Vec2 g_grip;
long g_frame = 0;

void InkingFrames(benchmark::State& state, bool withLog) {
  auto* paint = inkvale::GameManager::Instance()->tattooPaint.get();
  auto log = std::make_shared<inkvale::ActionLog>();
  paint->actionLog = withLog ? log : nullptr;
  for (auto _ : state) g_game->Move(g_grip, ++g_frame);
  paint->actionLog = nullptr;
}
void BM_InkingWithLog(benchmark::State& state) {
  InkingFrames(state, true);
}
void BM_InkingWithoutLog(benchmark::State& state) {
  InkingFrames(state, false);
}
// Each side several times, interleaved by the repetitions; the fastest of each is compared.
BENCHMARK(BM_InkingWithLog)->Unit(benchmark::kMillisecond)->MinTime(0.5)->Repetitions(7);
BENCHMARK(BM_InkingWithoutLog)->Unit(benchmark::kMillisecond)->MinTime(0.5)->Repetitions(7);

}  // namespace

int main(int argc, char** argv) {
  Log::SetEcho(false);
  benchmark::Initialize(&argc, argv);
  inkbench::Recorder rec;
  {
    Game game;
    g_game = &game;
    g_grip = game.StartInking("HeartsTattoos", "1", "Teal", {-10, 157, 0});
    for (int i = 0; i < 30; ++i) game.Move(g_grip, ++g_frame);
    benchmark::RunSpecifiedBenchmarks(&rec);
  }
  benchmark::Shutdown();

  // A typical session: two tattoos of about six seconds of inking each, a backdrop, finish.
  Game game;
  Vec2 grip = game.StartInking("HeartsTattoos", "1", "Teal", {-10, 157, 0});
  for (long f = 0; f < 360; ++f) game.Move(grip, f);
  game.input().QueuePointerRelease(grip);
  game.Wait(2);
  game.Tap("ToolsGrid/DoneButton");
  game.Wait(30);
  grip = game.StartInking("FloralTattoos", "4", "Red", {-60, 240, 0});
  for (long f = 0; f < 360; ++f) game.Move(grip, f);
  game.input().QueuePointerRelease(grip);
  game.Wait(2);
  game.Tap("ToolsGrid/DoneButton");
  game.Wait(30);
  game.Tap("BackgroundsButton");
  game.Wait(30);
  game.Tap("BackgroundsGrid/Scroll/Items/2");
  game.Tap("DoneButton2");
  game.Wait(30);

  inkvale::TattooMakingPanel& panel = game.panel();
  auto log = std::make_shared<const inkvale::ActionLog>(*panel.actionLog());
  const inkvale::TimelapseFormat format;
  std::string webp, error;
  double best = 1e30;
  for (int round = 0; round < 3; ++round) {
    inkvale::TimelapseMaker maker(log, panel.TimelapseStageNow(), format);
    const auto t0 = std::chrono::steady_clock::now();
    bool ok = true;
    for (int i = 0; i < format.frames() && ok; ++i) ok = maker.AddFrame(i, true, error);
    ok = ok && maker.Finish(webp, error);
    const double ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    if (!ok) {
      std::fprintf(stderr, "time-lapse not made: %s\n", error.c_str());
      return 1;
    }
    best = std::min(best, ms);
  }
  const double sessionMinutes = static_cast<double>(log->frames()) / 60.0 / 60.0;
  std::printf(
      "timelapse frames=%d size=%dx%d length_ms=%d bytes=%zu encode_ms=%.0f log_bytes=%zu "
      "session_s=%.1f log_bytes_per_minute=%.0f\n",
      format.frames(), format.width, format.height, format.lengthMs(), webp.size(), best,
      log->bytes(), sessionMinutes * 60, static_cast<double>(log->bytes()) / sessionMinutes);
  std::printf("ratio inking-with-log-vs-without %.3f\n",
              rec.Fastest("BM_InkingWithLog") / rec.Fastest("BM_InkingWithoutLog"));
  std::printf("ratio timelapse-encode-vs-length %.3f\n", best / format.lengthMs());
  return 0;
}
