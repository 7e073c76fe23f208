// The rating popup on the real scene: the stars, rating, not now, and the feedback mail.
#include <gtest/gtest.h>

#include "engine/prefs/PreferenceStore.h"
#include "engine/ui/SpriteWidget.h"
#include "game/screens/RateScript.h"
#include "screens/ScreensFixture.h"

using namespace inkvale;
using gametest::GameScene;

namespace {

// Opens the popup from the menu's feedback button, as a player would, so each test begins with
// nothing tapped in it.
struct RatePopup : ::testing::Test {
  GameScene game;
  void SetUp() override {
    gametest::ToMainMenu(game);
    EXPECT_TRUE(game.TapInPanel(GameState::MainMenu, "Buttons/FeedbackButton"));
    game.Wait(0.3f);
  }
  // "*" for a full star, "." for an empty one, in order.
  std::string Stars() {
    std::string s;
    // The star objects are named 1 to 5. A sprite other than "star_full" counts as empty, so three
    // full stars read "***..".
    for (int i = 1; i <= 5; ++i) {
      auto* star = game.Live(GameState::RateUs, "Popup/Panel/Stars/" + std::to_string(i));
      s += star->GetComponent<ink::SpriteWidget>()->spriteName == "star_full" ? '*' : '.';
    }
    return s;
  }
  // The default of -1 tells a key that was never written from a stored 0 or 1.
  int Rated() { return game.scene.GetModule<ink::PreferenceStore>()->GetInt("GAME_RATED", -1); }
};

}  // namespace

TEST_F(RatePopup, TappedStarsFillUpToTheTappedOne) {
  EXPECT_EQ(Stars(), ".....");
  // The field starts at 1 while no star is drawn full; the two agree only from the first tap on.
  EXPECT_EQ(game.Live(GameState::RateUs)->GetComponent<RateScript>()->currentStars, 1);
  struct Tap {
    int star;
    const char* shows;
  };
  // The taps go down as well as up: after "***.." a tap on star 1 must empty stars 2 and 3, which
  // code that only fills stars would miss.
  const Tap taps[] = {{3, "***.."}, {1, "*...."}, {5, "*****"}, {2, "**..."}};
  for (const Tap& t : taps) {
    int clicks = gametest::Clicks(game);
    ASSERT_TRUE(game.TapInPanel(GameState::RateUs, "Popup/Panel/Stars/" + std::to_string(t.star)));
    EXPECT_EQ(Stars(), t.shows) << "star " << t.star;
    EXPECT_EQ(game.Live(GameState::RateUs)->GetComponent<RateScript>()->currentStars, t.star);
    EXPECT_EQ(gametest::Clicks(game), clicks + 1);
  }
}

TEST_F(RatePopup, RatingWithOneStarStillOpensTheStoreAndStoresRated) {
  ASSERT_TRUE(game.TapInPanel(GameState::RateUs, "Popup/Panel/Stars/1"));
  int clicks = gametest::Clicks(game);
  ASSERT_TRUE(game.TapInPanel(GameState::RateUs, "Popup/Panel/RateButton"));
  EXPECT_EQ(gametest::Clicks(game), clicks + 1);
  EXPECT_EQ(Rated(), 1);
  // Compares the whole list, so a second link opened by the same tap would fail too.
  EXPECT_EQ(
      gametest::Opened(game),
      std::vector<std::string>{"https://play.google.com/store/apps/details?id=com.inkvale.tattoo"});
  EXPECT_EQ(game.Top(), GameState::MainMenu);
  EXPECT_EQ(game.Live(GameState::RateUs), nullptr);
}

TEST_F(RatePopup, NotNowClosesAndStoresNothing) {
  int clicks = gametest::Clicks(game);
  ASSERT_TRUE(game.TapInPanel(GameState::RateUs, "Popup/Panel/NotNowButton"));
  EXPECT_EQ(gametest::Clicks(game), clicks + 1);
  // Still the default: not even a 0 was written.
  EXPECT_EQ(Rated(), -1);
  EXPECT_TRUE(gametest::Opened(game).empty());
  EXPECT_EQ(game.Top(), GameState::MainMenu);
}

TEST_F(RatePopup, TheMailButtonOpensTheFeedbackMailWithItsTextsEscaped) {
  ASSERT_TRUE(game.TapInPanel(GameState::RateUs, "Popup/Panel/EmailButton"));
  // Inside the texts a space becomes %20, "!" becomes %21 and the closing line break %0A. The "?",
  // "&" and "=" that divide the address into its fields must stay unescaped.
  EXPECT_EQ(gametest::Opened(game),
            std::vector<std::string>{
                "mailto:feedback@inkvale.example?subject=Deficiencies%20in%20Inkvale&body=Hello%21%"
                "20Following%20is%20what%20is%20think%20can%20improve%20the%20game%20Inkvale%0A"});
  // Unlike Rate and Not now, the mail button leaves the popup open.
  EXPECT_EQ(game.Top(), GameState::RateUs);
}

TEST(RateScript, MyEscapeURLWritesSpacesAsPercentTwenty) {
  EXPECT_EQ(RateScript::MyEscapeURL("a b"), "a%20b");
  EXPECT_EQ(RateScript::MyEscapeURL("a+b c"), "a%2Bb%20c");  // a real plus stays a plus
  EXPECT_EQ(RateScript::MyEscapeURL(""), "");
}
