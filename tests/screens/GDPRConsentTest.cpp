// The consent popup and its withdrawal on the real scene, over real runs that keep prefs.json.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/prefs/PreferenceStore.h"
#include "engine/render/Compositor.h"
#include "engine/ui/Tween.h"
#include "game/screens/GDPRConsent.h"
#include "screens/ScreensFixture.h"
#include "support/TempDir.h"

using namespace inkvale;
using gametest::GameScene;

namespace {

// A missing or broken file makes parse throw, which fails the test instead of handing back an
// empty value.
nlohmann::json ReadJson(const std::filesystem::path& p) {
  std::ifstream in(p);
  return nlohmann::json::parse(in);
}

// Scenes built on the same folder share its prefs.json, which is how a test plays a second start
// of the game.
inkvale::app::EngineConfig OnDisk(const std::filesystem::path& dir) {
  inkvale::app::EngineConfig c;
  c.dataDir = dir;
  return c;
}

// The fallback of -1 keeps a flag that was never stored apart from a stored 0, which is what
// withdrawal writes.
int Stored(GameScene& g) {
  return g.scene.GetModule<ink::PreferenceStore>()->GetInt("ADS_ENABLED", -1);
}

// The menus' page shows behind the popup (dimmed), not a black screen: the top-left corner.
bool PageBehind(GameScene& g) {
  // Rows count from the bottom, so in a picture 960 high row 957 is the third from the top.
  const ink::Color32 c = g.scene.GetModule<ink::Compositor>()->GetPixel(2, 957);
  // The three channels together reach 765 at most; more than 150 means an average above 50, which
  // the dimmed page passes and black does not.
  return int(c.r) + c.g + c.b > 150;
}

// Uses the popup's object without a null check, so call it only while the consent popup is live.
float FrameScale(GameScene& g) {
  return g.Live(GameState::GDPRConsentPopup, "Popup")->transform().localScale.x;
}

}  // namespace

// The first run starts on an empty folder and agrees; the second starts on what the first one left
// there. The inner block ends the first game before the second is made.
TEST(GDPRConsent, FirstStartAsksSecondStartGoesStraightToTheMenu) {
  ink::test::TempDir data;
  {
    GameScene game(OnDisk(data.path()));
    ASSERT_EQ(game.Top(), GameState::GDPRConsentPopup);
    EXPECT_EQ(game.nav().NavigationStackCount(), 1);
    // It grows into view: 0.6 at its first frame, full size after a quarter second.
    EXPECT_LT(FrameScale(game), 0.8f);
    game.Wait(0.3f);
    EXPECT_FLOAT_EQ(FrameScale(game), 1);
    EXPECT_TRUE(PageBehind(game));
    EXPECT_FALSE(game.Live(GameState::GDPRConsentPopup, "Popup/Panel/Tick")->activeSelf());

    ASSERT_TRUE(game.TapInPanel(GameState::GDPRConsentPopup, "Popup/Panel/AgreeButton"));
    // The consent is stored at the tap itself, a second before the menu opens.
    EXPECT_EQ(Stored(game), 1);
    EXPECT_TRUE(game.Live(GameState::GDPRConsentPopup, "Popup/Panel/Tick")->activeSelf());
    // The agree button stops pulsing.
    auto* pulse = game.Live(GameState::GDPRConsentPopup, "Popup/Panel/AgreeButton")
                      ->GetComponent<ink::TweenScale>();
    EXPECT_FALSE(pulse->enabled());

    // With the 0.1 s below this brackets the one second delay: the popup is still on top after 0.9
    // s, and the menu has replaced it after 1.0 s.
    game.Wait(0.9f);
    EXPECT_EQ(game.Top(), GameState::GDPRConsentPopup);
    game.Wait(0.1f);
    EXPECT_EQ(game.Top(), GameState::MainMenu);
    EXPECT_EQ(game.nav().navigationStack,
              (std::vector<GameState>{GameState::GDPRConsentPopup, GameState::MainMenu}));
    EXPECT_EQ(game.Live(GameState::GDPRConsentPopup), nullptr);
    // Shut down before the file is read, so the check below sees what this run left on disk.
    game.scene.Shutdown();
  }
  EXPECT_EQ(ReadJson(data / "prefs.json")["ADS_ENABLED"], 1);

  GameScene again(OnDisk(data.path()));
  // The consent state stays as the bottom entry even on a start that skips its popup; only the
  // live object is absent.
  EXPECT_EQ(again.nav().navigationStack,
            (std::vector<GameState>{GameState::GDPRConsentPopup, GameState::MainMenu}));
  EXPECT_EQ(again.Live(GameState::GDPRConsentPopup), nullptr);
  EXPECT_NE(again.Live(GameState::MainMenu), nullptr);
}

TEST(GDPRConsent, AFlagStoredAsAnythingButAnIntegerReadsAsNoConsent) {
  // The quotes inside the raw strings are part of the value, so the file holds {"ADS_ENABLED":
  // "1"}, a JSON string and not a number.
  for (const char* value : {R"("1")", R"("True")"}) {
    SCOPED_TRACE(value);
    ink::test::TempDir data;
    // The unnamed stream is closed at the end of this statement, so the file is complete before
    // the scene below reads it.
    std::ofstream(data / "prefs.json") << R"({"ADS_ENABLED": )" << value << "}";
    GameScene game(OnDisk(data.path()));
    EXPECT_EQ(game.nav().navigationStack, std::vector<GameState>{GameState::GDPRConsentPopup});
    EXPECT_NE(game.Live(GameState::GDPRConsentPopup), nullptr);
  }
}

TEST(GDPRConsentWithdrawal, AgreeingClearsConsentHidesTheBannerAndAsksAgain) {
  GameScene game;
  gametest::ToMainMenu(game);
  ASSERT_TRUE(gametest::BannerUp(game)) << "the menu shows the banner once consent is given";
  game.nav().PushPanel(GameState::GDPRConsentWithdrawalPopup);
  game.Wait(0.3f);
  ASSERT_TRUE(game.TapInPanel(GameState::GDPRConsentWithdrawalPopup, "Popup/Panel/AgreeButton"));
  // Consent is cleared and the banner goes at the tap; only the return to the consent popup waits
  // for the second to pass.
  EXPECT_EQ(Stored(game), 0);
  EXPECT_FALSE(gametest::BannerUp(game));
  EXPECT_TRUE(game.Live(GameState::GDPRConsentWithdrawalPopup, "Popup/Panel/Tick")->activeSelf());

  game.Wait(0.9f);
  EXPECT_EQ(game.Top(), GameState::GDPRConsentWithdrawalPopup);
  game.Wait(0.1f);
  // Only the consent state is left, and its popup, finding no consent, grows into view again.
  EXPECT_EQ(game.nav().navigationStack, std::vector<GameState>{GameState::GDPRConsentPopup});
  // The menu is gone as well, not just covered: the way back takes everything above the consent
  // state off the stack.
  EXPECT_EQ(gametest::Copies(game, GameState::MainMenu), 0);
  game.Step();
  EXPECT_LT(FrameScale(game), 1);
  game.Wait(0.3f);
  EXPECT_FLOAT_EQ(FrameScale(game), 1);
  EXPECT_TRUE(PageBehind(game));

  // Agreeing a second time in the same run has to work like the first: the flag goes from 0 back
  // to 1 and the menu opens after a second.
  ASSERT_TRUE(game.TapInPanel(GameState::GDPRConsentPopup, "Popup/Panel/AgreeButton"));
  EXPECT_EQ(Stored(game), 1);
  game.Wait(1);
  EXPECT_EQ(game.Top(), GameState::MainMenu);
}

TEST(GDPRConsentWithdrawal, TheCrossKeepsConsentAndClosingEarlyCancelsTheWayBack) {
  GameScene game;
  gametest::ToMainMenu(game);
  game.nav().PushPanel(GameState::GDPRConsentWithdrawalPopup);
  game.Wait(0.3f);
  ASSERT_TRUE(game.TapInPanel(GameState::GDPRConsentWithdrawalPopup, "Popup/Panel/CrossButton"));
  EXPECT_EQ(game.Top(), GameState::MainMenu);
  // The cross closes the popup at once and leaves the flag alone.
  EXPECT_TRUE(gametest::Manager().Ads_Enabled());

  // Agreed, then closed with the back key before the second is up: the popup is gone, and with
  // it the step back to the consent popup.
  game.nav().PushPanel(GameState::GDPRConsentWithdrawalPopup);
  game.Wait(0.3f);
  ASSERT_TRUE(game.TapInPanel(GameState::GDPRConsentWithdrawalPopup, "Popup/Panel/AgreeButton"));
  game.Key(ink::Key::Back);
  // Longer than the one second delay, so a step back that had outlived its popup would have run by
  // now and shown in the stack.
  game.Wait(1.5f);
  EXPECT_EQ(game.nav().navigationStack,
            (std::vector<GameState>{GameState::GDPRConsentPopup, GameState::MainMenu}));
  // Closing early cancels only the navigation. The consent was already withdrawn at the tap and
  // stays withdrawn, though the menu is still on top.
  EXPECT_FALSE(gametest::Manager().Ads_Enabled());
}
