// The privacy notice on the real scene: its pages, its arrows and OK.
#include <gtest/gtest.h>

#include "screens/ScreensFixture.h"

using namespace inkvale;
using gametest::GameScene;

TEST(PrivacyPolicy, ArrowsPageTheNoticeAndOkClosesIt) {
  GameScene game;
  gametest::ToMainMenu(game);
  ASSERT_TRUE(game.TapInPanel(GameState::MainMenu, "Buttons/PrivacyButton"));
  game.Wait(0.3f);
  auto arrows = [&] {
    std::string s;
    s +=
        game.Live(GameState::PrivacyPolicy, "Popup/Panel/PreviousButton")->activeSelf() ? '<' : '-';
    s += game.Live(GameState::PrivacyPolicy, "Popup/Panel/NextButton")->activeSelf() ? '>' : '-';
    return s;
  };
  EXPECT_EQ(arrows(), "->");
  // Each arrow answers while its page slides in, not once the slide has settled.
  for (const char* expected : {"<>", "<-"}) {
    ASSERT_TRUE(game.TapInPanel(GameState::PrivacyPolicy, "Popup/Panel/NextButton"));
    game.Wait(0.4f);
    EXPECT_EQ(arrows(), expected);
  }
  ASSERT_TRUE(game.TapInPanel(GameState::PrivacyPolicy, "Popup/Panel/PreviousButton"));
  game.Wait(0.4f);
  EXPECT_EQ(arrows(), "<>");
  game.Wait(1.5f);
  EXPECT_EQ(arrows(), "<>");  // and stays so at rest

  int clicks = gametest::Clicks(game);
  ASSERT_TRUE(game.TapInPanel(GameState::PrivacyPolicy, "Popup/Panel/OkButton"));
  EXPECT_EQ(gametest::Clicks(game), clicks + 1);
  EXPECT_EQ(game.Top(), GameState::MainMenu);
  EXPECT_EQ(game.Live(GameState::PrivacyPolicy), nullptr);
}
