// The main menu on the real scene: each button's state, sound and link.
#include <gtest/gtest.h>

#include "screens/ScreensFixture.h"

using namespace inkvale;
using gametest::GameScene;

TEST(MainMenu, EachButtonPlaysTheClickAndOpensItsState) {
  struct Case {
    const char* button;
    GameState opens;
  };
  // The popups go over the menu; play leaves it.
  const Case cases[] = {
      {"Buttons/FeedbackButton", GameState::RateUs},
      {"Buttons/PrivacyButton", GameState::PrivacyPolicy},
      {"Buttons/DailyBonusButton", GameState::DailyBonusPopup},
      {"PlayButton", GameState::SelectionPanel},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button);
    // Each case gets its own scene, so a popup opened by one button can't lie over the menu for
    // the next, and links are judged per button.
    GameScene game;
    gametest::ToMainMenu(game);
    // Read once the menu is up, so the difference after the tap holds nothing from the way there.
    // Without an audio module Clicks() gives -1 both times and the +1 check fails.
    int clicks = gametest::Clicks(game);
    ASSERT_TRUE(game.TapInPanel(GameState::MainMenu, c.button));
    EXPECT_EQ(gametest::Clicks(game), clicks + 1);
    EXPECT_EQ(game.Top(), c.opens);
    EXPECT_TRUE(gametest::Opened(game).empty());
  }
}

TEST(MainMenu, MoreGamesOnlyClicksAndTheCompanionCardOpensItsStorePageSilently) {
  GameScene game;
  gametest::ToMainMenu(game);
  int clicks = gametest::Clicks(game);
  ASSERT_TRUE(game.TapInPanel(GameState::MainMenu, "Buttons/MoreGamesButton"));
  EXPECT_EQ(gametest::Clicks(game), clicks + 1);
  EXPECT_EQ(game.Top(), GameState::MainMenu);
  EXPECT_TRUE(gametest::Opened(game).empty());

  ASSERT_TRUE(game.TapInPanel(GameState::MainMenu, "GirlIcon"));
  // The count is still the one from before the first tap: More Games added one click, so an
  // unchanged clicks + 1 means the icon added none.
  EXPECT_EQ(gametest::Clicks(game), clicks + 1);
  EXPECT_EQ(gametest::Opened(game),
            std::vector<std::string>{
                "https://play.google.com/store/apps/details?id=com.inkvale.glamvale"});
  EXPECT_EQ(game.Top(), GameState::MainMenu);
}
