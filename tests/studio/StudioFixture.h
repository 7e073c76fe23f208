#pragma once
// The real scene with the studio open for a girl, and the ways a player moves through it: tap by
// name, drag the stencil or the machine, read its pixels.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Log.h"
#include "engine/render/Compositor.h"
#include "game/paint/TattooPaint.h"
#include "game/shell/GameManager.h"
#include "game/studio/TattooMakingPanel.h"
#include "support/GameSceneFixture.h"

namespace studiotest {

using inkvale::GameState;

struct Studio : ::testing::Test {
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
    for (int page = 0; page < 12 && !Tap(row + item); ++page) {
      ASSERT_TRUE(Tap("TattooGrid/" + category + "Grid/NextArrow"));
      game.Wait(0.6f);
    }
  }
  void LockAndPickInk(int ink) {
    ASSERT_TRUE(Tap("AdjustGrid/LockButton"));
    ASSERT_TRUE(Tap("ToolsGrid/ColorButton"));
    ASSERT_TRUE(Tap("TattooColorGrid/" + std::to_string(ink)));
  }
  ink::Vec2 Screen(ink::Vec2 layout) { return game.ScreenOf(layout); }

  void SavePng(const std::string& file) {
    game.scene.GetModule<ink::Compositor>()->SavePng(file);
  }
};

}  // namespace studiotest
