#pragma once
// The real scene with the studio open for a girl, and the ways a player moves through it: tap by
// name, drag the stencil or the machine, read its pixels.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/Compositor.h"
#include "engine/ui/UIEvents.h"
#include "engine/ui/UIRoot.h"
#include "game/paint/TattooPaint.h"
#include "game/shell/GameManager.h"
#include "game/studio/TattooMakingPanel.h"
#include "support/GameSceneFixture.h"

namespace studiotest {

using inkvale::GameState;

struct Studio : ::testing::Test {
  Studio() = default;
  explicit Studio(const inkvale::app::EngineConfig& config) : game(config) {}
  gametest::GameScene game;

  inkvale::GameManager& gm() { return *inkvale::GameManager::Instance(); }
  inkvale::TattooPaint& paint() { return *gm().tattooPaint; }
  inkvale::TattooMakingPanel& panel() {
    auto* live = game.Live(GameState::InkvalePanel);
    EXPECT_NE(live, nullptr) << "the studio is not open";
    return *live->GetComponent<inkvale::TattooMakingPanel>();
  }
  ink::SceneObject* Find(std::string_view path) { return game.Live(GameState::InkvalePanel, path); }

  // The selection screen's way in: the girl is chosen, then the studio is pushed.
  void Enter(int girl = 0) {
    gm().selectedCharacterIndex = girl;
    game.nav().PushPanel(GameState::InkvalePanel);
    game.Step();
  }
  ::testing::AssertionResult Tap(std::string_view path) {
    return game.TapInPanel(GameState::InkvalePanel, path);
  }
  // Zoomed onto her upper back, tools out.
  void StartWork() {
    ASSERT_TRUE(Tap("Girl/UpperTattooContainer"));
    game.Wait(0.05f);
  }
  // A design of a category from the chooser, as a player picks it.
  void ChooseDesign(const std::string& category, const std::string& item) {
    ASSERT_TRUE(Tap("ToolsGrid/DesignButton"));
    ASSERT_TRUE(Tap("TattooGrid/Categories/" + category));
    const std::string row = "TattooGrid/" + category + "Grid/Scroll/Items/";
    // Pages forward until the item shows in the window.
    bool tapped = false;
    const std::string arrows = "TattooGrid/" + category + "Grid/";
    bool forward = true;
    for (int page = 0; page < 20 && !(tapped = Tap(row + item)); ++page) {
      if (!Find(arrows + (forward ? "NextArrow" : "PreviousArrow"))->activeSelf())
        forward = !forward;
      ASSERT_TRUE(Tap(arrows + (forward ? "NextArrow" : "PreviousArrow")));
      game.Wait(0.6f);
    }
    ASSERT_TRUE(tapped) << "design " << category << "/" << item << " never showed";
    game.Step(2);  // decoded on the worker, its stencil goes on two frames after the tap
  }
  // ink: the swatch's name, its colour's ("Red").
  void LockAndPickInk(const std::string& ink) {
    ASSERT_TRUE(Tap("AdjustGrid/LockButton"));
    ASSERT_TRUE(Tap("ToolsGrid/ColorButton"));
    ASSERT_TRUE(Tap("TattooColorGrid/" + ink));
  }
  ink::Vec2 Screen(ink::Vec2 layout) { return game.ScreenOf(layout); }

  // Where on the page (layout units) the machine's needle and its grip are now.
  ink::Vec2 PageOf(ink::Vec3 world) {
    auto* root = ink::UIRoot::Find(game.scene);
    ink::Vec3 screen = ink::Camera::MainOf(game.scene)->WorldToScreenPoint(world);
    return root->ScreenToLayout(screen.xy());
  }
  ink::Vec2 Needle() { return PageOf(Find("MachinePanel/TattooMachine")->transform().position()); }
  // Holds the machine by its grip and moves it so the needle runs through the page points, a
  // few pixels a frame; releases at the end.
  void InkAlong(const std::vector<ink::Vec2>& needlePath, float unitsPerFrame = 6) {
    ink::SceneObject* machine = Find("MachinePanel/TattooMachine");
    ASSERT_NE(machine, nullptr);
    ASSERT_FALSE(needlePath.empty());
    // Set down with its needle at the first point (the machine panel spans the page), then held.
    machine->transform().localPosition = {needlePath.front().x, needlePath.front().y, 0};
    ink::Vec2 offset = ink::UIEvents::ScreenPointOf(*machine) - Screen(needlePath.front());
    game.Press(Screen(needlePath.front()) + offset);
    for (size_t i = 1; i < needlePath.size(); ++i) {
      ink::Vec2 from = needlePath[i - 1], to = needlePath[i];
      ink::Vec2 d = to - from;
      float length = std::sqrt(d.x * d.x + d.y * d.y);
      int steps = std::max(1, int(std::ceil(length / unitsPerFrame)));
      for (int k = 1; k <= steps; ++k)
        game.MoveTo(Screen(from + d * (float(k) / float(steps))) + offset);
    }
    game.Release(Screen(needlePath.back()) + offset);
  }
  // A zig-zag of rows over a square of the page.
  static std::vector<ink::Vec2> ZigZag(ink::Vec2 centre, float size, float rowStep) {
    std::vector<ink::Vec2> path;
    bool right = true;
    for (float y = centre.y + size / 2; y >= centre.y - size / 2 - 0.01f; y -= rowStep) {
      path.push_back({centre.x + (right ? -size / 2 : size / 2), y});
      path.push_back({centre.x + (right ? size / 2 : -size / 2), y});
      right = !right;
    }
    return path;
  }

  void SavePng(const std::string& file) { game.scene.GetModule<ink::Compositor>()->SavePng(file); }
};

}  // namespace studiotest
