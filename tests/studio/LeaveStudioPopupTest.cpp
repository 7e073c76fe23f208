// Leaving the studio with work on her asks first; with nothing done it goes at once. The final
// screen's own buttons never ask: she is finished there.
#include <gtest/gtest.h>

#include "game/screens/BaseButtonsMenu.h"
#include "studio/StudioFixture.h"

namespace studiotest {

namespace {

struct Leaving : Studio {
  void SetUp() override { ComeIn(); }
  // The way a player comes: menu, selection, studio.
  void ComeIn() {
    game.nav().PopMenuToState(GameState::GDPRConsentPopup);
    game.nav().PushPanel(GameState::MainMenu);
    game.nav().PushPanel(GameState::SelectionPanel);
    game.Step();
    Enter();
  }
  // The ways out while she works: the Girls button, the corner bar's home and replay.
  ::testing::AssertionResult TapWayOut(const std::string& way) {
    if (way == "NextCharacterButton") return Tap(way);
    if (!Find("CornerBar")->GetComponent<inkvale::BaseButtonsMenu>()->isMenuExpanded) {
      if (auto r = Tap("CornerBar/MenuButton"); !r) return r;
      game.Wait(0.3f);  // slid out
    }
    return Tap("CornerBar/" + way);
  }
  ::testing::AssertionResult TapInPopup(const std::string& button) {
    return game.TapInPanel(GameState::LeaveStudioPopup, "Popup/Panel/" + button);
  }
};

struct WayOut {
  const char* button;
  GameState to;
};
const WayOut kWaysOut[] = {{"NextCharacterButton", GameState::SelectionPanel},
                           {"HomeButton", GameState::MainMenu},
                           {"ReplayButton", GameState::InkvalePanel}};

}  // namespace

TEST_F(Leaving, WithNothingDoneEveryWayOutGoesAtOnce) {
  for (const WayOut& w : kWaysOut) {
    SCOPED_TRACE(w.button);
    ASSERT_TRUE(TapWayOut(w.button));
    EXPECT_EQ(game.Top(), w.to);
    game.Step();
    ComeIn();
  }
  // Zoomed in with the tools out but no design chosen: still nothing to lose.
  StartWork();
  ASSERT_TRUE(Tap("NextCharacterButton"));
  EXPECT_EQ(game.Top(), GameState::SelectionPanel);
}

TEST_F(Leaving, AStencilOrAFinishedTattooAsksAndKeepWorkingKeepsEverything) {
  for (const WayOut& w : kWaysOut) {
    for (bool finished : {false, true}) {
      SCOPED_TRACE(std::string(w.button) + (finished ? ", a finished tattoo" : ", a stencil"));
      StartWork();
      ChooseDesign("HeartsTattoos", "1");
      if (finished) {
        LockAndPickInk("Red");
        InkAlong(ZigZag(PageOf(panel().tattoo->transform().position()), 60, 12));
        ASSERT_TRUE(Tap("ToolsGrid/DoneButton"));
        game.Wait(0.3f);
      }
      ink::Ref<ink::SceneObject> work(Find("Girl/UpperTattooContainer/TattooOnBody"));
      ASSERT_TRUE(work);

      ASSERT_TRUE(TapWayOut(w.button));
      game.Step();
      ASSERT_EQ(game.Top(), GameState::LeaveStudioPopup);
      EXPECT_TRUE(game.Live(GameState::LeaveStudioPopup, "Popup/Panel/Message"));
      ASSERT_TRUE(TapInPopup("KeepWorkingButton"));
      game.Step();
      EXPECT_EQ(game.Top(), GameState::InkvalePanel);
      EXPECT_TRUE(work) << "kept";

      ASSERT_TRUE(TapWayOut(w.button));
      game.Step();
      ASSERT_TRUE(TapInPopup("LeaveButton"));
      game.Step();
      EXPECT_EQ(game.Top(), w.to);
      EXPECT_FALSE(work) << "thrown away as asked";
      game.Step();
      ComeIn();
      ASSERT_EQ(Find("Girl/UpperTattooContainer/TattooOnBody"), nullptr) << "a fresh studio";
    }
  }
}

TEST_F(Leaving, TheBackKeyOnTheQuestionKeepsWorking) {
  StartWork();
  ChooseDesign("HeartsTattoos", "1");
  ink::Ref<ink::SceneObject> stencil = panel().tattoo;
  ASSERT_TRUE(Tap("NextCharacterButton"));
  ASSERT_EQ(game.Top(), GameState::LeaveStudioPopup);
  game.Key(ink::Key::Back);
  game.Step();
  EXPECT_EQ(game.Top(), GameState::InkvalePanel);
  ASSERT_TRUE(stencil);
  EXPECT_TRUE(stencil->FindChild("Tattoo")) << "still a stencil, not a finished tattoo";
}

TEST_F(Leaving, TheFinalScreensButtonsNeverAsk) {
  StartWork();
  ChooseDesign("HeartsTattoos", "1");
  ASSERT_TRUE(Tap("AdjustGrid/LockButton"));
  ASSERT_TRUE(Tap("ToolsGrid/DoneButton"));
  gm().isRate = true;  // no rating popup over the final screen
  ASSERT_TRUE(Tap("DoneButton2"));
  game.Wait(0.3f);
  ASSERT_TRUE(Tap("FinalScreen/HomeButton"));
  EXPECT_EQ(game.Top(), GameState::MainMenu);
}

}  // namespace studiotest
