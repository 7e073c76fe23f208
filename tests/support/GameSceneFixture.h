#pragma once
// The real game scene, headless, for scene tests: the engine's modules as the app adds them (in
// memory unless a data folder is given), the whole scene built, input queued through the Input
// module and taps cast exactly as a player's, at the fixed step of 1/60 s.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "app/EngineSetup.h"
#include "engine/core/Scene.h"
#include "engine/core/Worker.h"
#include "engine/input/Input.h"
#include "engine/ui/UIEvents.h"
#include "engine/ui/UIRoot.h"
#include "game/scene/GameScene.h"
#include "game/shell/GameNavigationController.h"

namespace gametest {

constexpr float kStep = 1.0f / 60.0f;

struct GameScene {
  ink::Scene scene;

  explicit GameScene(const inkvale::app::EngineConfig& config = {}, bool start = true) {
    inkvale::app::AddEngineModules(scene, config);
    inkvale::BuildGameScene(scene);
    if (start) Step();
  }

  ink::Input& input() { return *scene.GetModule<ink::Input>(); }
  inkvale::GameNavigationController& nav() {
    auto* n = inkvale::GameNavigationController::Instance();
    EXPECT_NE(n, nullptr) << "no navigation controller in the scene";
    return *n;
  }

  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) scene.Step(kStep);
  }
  // Delivers the background work posted so far (pictures being written) without a frame, as a
  // script's settle does; headless, it would otherwise arrive at the second frame end after it.
  void Settle() {
    if (auto* w = scene.GetModule<ink::WorkerModule>()) w->worker.Drain();
  }
  // Frames for the given seconds of game time (rounded up), so a delay of exactly that long is due.
  void Wait(float seconds) { Step(static_cast<int>(seconds / kStep + 0.999f)); }

  inkvale::GameState Top() { return nav().NavigationStackPeek(); }

  // An object of the live copy of a state's panel, by a path of child names below its root.
  ink::SceneObject* Live(inkvale::GameState g, std::string_view path = "") {
    return nav().FindInLive(g, path);
  }

  ink::Vec2 ScreenOf(ink::Vec2 layout) {
    auto* root = ink::UIRoot::Find(scene);
    return root ? root->LayoutToScreen(layout) : layout;
  }
  void Press(ink::Vec2 screen) {
    input().QueuePointerPress(screen);
    Step();
  }
  void MoveTo(ink::Vec2 screen) {
    input().QueuePointerMove(screen);
    Step();
  }
  void Release(ink::Vec2 screen) {
    input().QueuePointerRelease(screen);
    Step();
  }
  // As a script's "tap PATH": press at the object's centre in one frame, release in the next.
  // The tap must reach the object (it is the topmost there); a test fails when it would not.
  ::testing::AssertionResult Tap(const ink::SceneObject* o) {
    if (!o) return ::testing::AssertionFailure() << "nothing to tap";
    ink::Vec2 p = ink::UIEvents::ScreenPointOf(*o);
    auto* events = scene.GetModule<ink::UIEvents>();
    ink::SceneObject* hit = events ? events->Raycast(scene, p) : nullptr;
    if (hit != o)
      return ::testing::AssertionFailure()
             << "a tap at " << o->Path() << " reaches " << (hit ? hit->Path() : "nothing");
    Press(p);
    Release(p);
    return ::testing::AssertionSuccess();
  }
  // Taps a child (by path below the root) of the live panel of a state.
  ::testing::AssertionResult TapInPanel(inkvale::GameState g, std::string_view path) {
    ink::SceneObject* o = Live(g, path);
    if (!o)
      return ::testing::AssertionFailure()
             << "no " << path << " in the live " << inkvale::GameStateName(g);
    return Tap(o);
  }
  void Key(ink::Key k) {
    input().QueueKey(k);
    Step();
  }
};

}  // namespace gametest
