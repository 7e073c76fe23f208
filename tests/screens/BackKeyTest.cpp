// The back key on the real scene, every case of the navigation controller's per-frame test.
#include <gtest/gtest.h>

#include "engine/core/Component.h"
#include "game/common/Messages.h"
#include "screens/ScreensFixture.h"

using namespace inkvale;
using gametest::GameScene;

namespace {

using Stack = std::vector<GameState>;

// Answers the studio's done message, as the studio does.
struct DoneProbe : ink::Component {
  // Counts up for the probe's whole life and is never reset, so a test that presses the key in
  // several passes has to compare it with the value before the press.
  int done = 0;
  void OnCreate() override {
    RegisterOperation(messages::kOnDoneButtonClicked, [this] { ++done; });
  }
};

// Each test starts from a new scene that has already run one frame, with the probe on an object of
// its own so that it hears the done message whichever screens are live.
struct BackKey : ::testing::Test {
  GameScene game;
  DoneProbe* studio = nullptr;
  void SetUp() override {
    studio = game.scene.CreateObject("StudioProbe")->AddComponent<DoneProbe>();
    game.Step();
  }
  // The stack as the player would have built it; the states without a panel yet are only
  // entries on it.
  void Have(const Stack& s) {
    // Written straight into the stack, without PushPanel, so no panel is opened or closed and the
    // banner stays as it was. The key then meets exactly these entries.
    game.nav().navigationStack = s;
    game.Step();
  }
};

}  // namespace

TEST_F(BackKey, WithOnlyTheConsentPopupItQuits) {
  ASSERT_EQ(game.nav().navigationStack, Stack{GameState::GDPRConsentPopup});
  game.Key(ink::Key::Back);
  EXPECT_TRUE(game.scene.quitRequested());
  // Quitting does not pop the last entry: the stack is the same after the key as before it.
  EXPECT_EQ(game.nav().navigationStack, Stack{GameState::GDPRConsentPopup});
}

// The key pops the menu and leaves the consent state alone on the stack. Consent is already given,
// so that state opens the menu again one frame later, and the stack ends as it began.
TEST_F(BackKey, AtTheMenuItHidesTheBannerAndTheConsentPopupBringsTheMenuBack) {
  gametest::ToMainMenu(game);
  ASSERT_EQ(game.nav().navigationStack, (Stack{GameState::GDPRConsentPopup, GameState::MainMenu}));
  ASSERT_TRUE(gametest::BannerUp(game));
  game.Key(ink::Key::Back);
  // Has to be checked before the next Step, because one frame later the banner is up again.
  EXPECT_FALSE(gametest::BannerUp(game));
  game.Step();
  EXPECT_FALSE(game.scene.quitRequested());
  EXPECT_TRUE(gametest::BannerUp(game));  // the menu is back, and with it the banner
  EXPECT_EQ(game.nav().navigationStack, (Stack{GameState::GDPRConsentPopup, GameState::MainMenu}));
  EXPECT_EQ(gametest::Copies(game, GameState::MainMenu), 1);
  EXPECT_EQ(game.Live(GameState::GDPRConsentPopup), nullptr);
}

TEST_F(BackKey, HeldDownForASecondItNeverQuitsNorLeavesTwoCopies) {
  gametest::ToMainMenu(game);
  for (int i = 0; i < 60; ++i) {
    game.Key(ink::Key::Back);  // a key-down every frame
    ASSERT_FALSE(game.scene.quitRequested()) << "frame " << i;
    // An assertion that stops the test, since front() on an empty vector below would be undefined.
    ASSERT_GE(game.nav().NavigationStackCount(), 1);
    EXPECT_EQ(game.nav().navigationStack.front(), GameState::GDPRConsentPopup);
    // At most one, not exactly one: a press may land on a frame where the menu has just been
    // popped and is not back yet.
    EXPECT_LE(gametest::Copies(game, GameState::MainMenu), 1);
    EXPECT_LE(gametest::Copies(game, GameState::GDPRConsentPopup), 1);
  }
  // Two frames without the key let the menu come back, whichever half of the cycle the last press
  // ended on.
  game.Step(2);
  EXPECT_EQ(game.nav().navigationStack, (Stack{GameState::GDPRConsentPopup, GameState::MainMenu}));
  EXPECT_EQ(gametest::Copies(game, GameState::MainMenu), 1);
}

TEST_F(BackKey, OnTheFrameTheAgreedConsentOpensTheMenuItQuitsOrPopsButNeverBreaks) {
  game.Wait(0.3f);
  ASSERT_TRUE(game.TapInPanel(GameState::GDPRConsentPopup, "Popup/Panel/AgreeButton"));
  // The menu opens one second after the tap. Waiting 0.95 s stops just short of that, and the four
  // key frames that follow, about 0.07 s at sixty a second, run across it.
  game.Wait(0.95f);
  // The frames around the push of the menu.
  for (int i = 0; i < 4 && !game.scene.quitRequested(); ++i) game.Key(ink::Key::Back);
  // Whether a press came before the push (quit) or after it (pop) is left open, so only what holds
  // in both cases is checked.
  EXPECT_GE(game.nav().NavigationStackCount(), 1);
  EXPECT_EQ(game.nav().navigationStack.front(), GameState::GDPRConsentPopup);
  EXPECT_LE(gametest::Copies(game, GameState::MainMenu), 1);
}

TEST_F(BackKey, OutsidePaintingModeItPopsOneState) {
  Have({GameState::GDPRConsentPopup, GameState::MainMenu, GameState::SelectionPanel,
        GameState::InkvalePanel});
  game.Key(ink::Key::Back);
  EXPECT_EQ(game.nav().navigationStack,
            (Stack{GameState::GDPRConsentPopup, GameState::MainMenu, GameState::SelectionPanel}));
  // No done message was sent: outside painting mode the key is purely a step back.
  EXPECT_EQ(studio->done, 0);
}

// For each of the three popups the stack goes from five entries back to the studio's four, while
// painting mode stays on and the studio hears nothing.
TEST_F(BackKey, InPaintingModeItClosesOnlyTheOfferPopupsOverTheStudio) {
  const Stack studioUp = {GameState::GDPRConsentPopup, GameState::MainMenu,
                          GameState::SelectionPanel, GameState::InkvalePanel};
  for (GameState popup :
       {GameState::WatchVideoPopUp, GameState::TryLaterVideoPopup, GameState::Congratulations}) {
    SCOPED_TRACE(GameStateName(popup));
    Stack s = studioUp;
    s.push_back(popup);
    // Rebuilt on every pass, so each popup is tried over the same four states.
    Have(s);
    gametest::Manager().inPaintingMode = true;
    game.Key(ink::Key::Back);
    EXPECT_EQ(game.nav().navigationStack, studioUp);
    EXPECT_TRUE(gametest::Manager().inPaintingMode);
    EXPECT_EQ(studio->done, 0);
  }
}

TEST_F(BackKey, InPaintingModeOverAnyOtherStateItEndsTheStencilWorkInstead) {
  const Stack studioUp = {GameState::GDPRConsentPopup, GameState::MainMenu,
                          GameState::SelectionPanel, GameState::InkvalePanel};
  // One case with the studio itself on top and one with a popup that is not among the offers. Both
  // must leave the stack alone.
  for (GameState top : {GameState::InkvalePanel, GameState::RateUs}) {
    SCOPED_TRACE(GameStateName(top));
    Stack s = studioUp;
    // The studio already ends the base stack, so it is not added twice: the first pass has four
    // entries, the second five.
    if (top != GameState::InkvalePanel) s.push_back(top);
    Have(s);
    // Set again on each pass, because the key press of the pass before has switched it off.
    gametest::Manager().inPaintingMode = true;
    // The probe lives through both passes, so the count goes from 0 to 1 and then from 1 to 2.
    int before = studio->done;
    game.Key(ink::Key::Back);
    EXPECT_EQ(game.nav().navigationStack, s);
    EXPECT_FALSE(gametest::Manager().inPaintingMode);
    EXPECT_EQ(studio->done, before + 1);
  }
}

// Two entries are what the menu test has too, so the banner is hidden as there; painting mode adds
// the done message to it. The real menu is opened first because it is what puts the banner up.
TEST_F(BackKey, WithTwoStatesInPaintingModeItHidesTheBannerAndStillEndsTheWork) {
  gametest::ToMainMenu(game);
  ASSERT_TRUE(gametest::BannerUp(game));
  Have({GameState::GDPRConsentPopup, GameState::InkvalePanel});  // no screen change: it stays up
  ASSERT_TRUE(gametest::BannerUp(game));
  gametest::Manager().inPaintingMode = true;
  game.Key(ink::Key::Back);
  EXPECT_FALSE(gametest::BannerUp(game));
  EXPECT_EQ(studio->done, 1);
  // Two states are on the stack when the key comes, and quitting belongs to a stack of one.
  EXPECT_FALSE(game.scene.quitRequested());
}
