// The unlock offer's road on the real scene: the surprise box, the reward notice, the sparkles and
// the congratulations popup, with the house ads in their instant mode.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/assets/Assets.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/NullAudio.h"
#include "engine/render/AlphaGroup.h"
#include "engine/render/ParticleEmitter.h"
#include "engine/ui/Label.h"
#include "engine/ui/Widget.h"
#include "game/ads/HouseAds.h"
#include "game/common/Messages.h"
#include "game/rewards/EmitShineParticles.h"
#include "game/rewards/SurprizeBox.h"
#include "game/scene/PanelKit.h"
#include "game/screens/SelectionScreenPanel.h"
#include "rewards/RewardsFixture.h"
#include "support/TempDir.h"

using namespace inkvale;
using namespace rewardstest;

namespace {

constexpr const char* kBoxPath = "UI Root/Camera/SurprizeBox/Gate/Box";
constexpr const char* kVideoClose = "UI Root/Camera/Ads/HouseVideo/CloseButton";

RunSetup Locked(std::vector<std::string> keys) {
  RunSetup s;
  s.lock = std::move(keys);
  return s;
}

bool Sparkling() {
  auto* sparkles = EmitShineParticles::Instance();
  return sparkles && sparkles->object().GetComponent<ink::ParticleEmitter>()->emitting();
}

int Starts(Game& g, const char* clip) {
  auto* audio = g.scene.GetModule<ink::NullAudio>();
  return audio ? audio->StartCount(clip) : -1;
}

SurprizeBox& Box(Game& g) {
  return *g.scene.FindComponent<SurprizeBox>();
}

ink::SceneObject* BoxButton(Game& g) {
  return g.scene.FindByPath(kBoxPath);
}

bool BoxShown(Game& g) {
  auto* b = BoxButton(g);
  return b && b->activeInHierarchy();
}

// Watch on the offer popup, then close the video once it has ended (one frame in instant mode).
void WatchToTheEnd(Game& g) {
  ASSERT_EQ(g.Top(), GameState::WatchVideoPopUp);
  ASSERT_TRUE(g.TapInPanel(GameState::WatchVideoPopUp, "Popup/Panel/WatchVideoButton"));
  g.Step();
  ASSERT_TRUE(g.Tap(g.scene.FindByPath(kVideoClose)));
}

// Records the rebuild messages a reward sends, in order.
struct Rebuilds : ink::Component {
  std::vector<std::string> heard;
  void OnCreate() override {
    for (const char* m : {messages::kInitializeTattoosList, messages::kInitializeBackgroundsList,
                          messages::kInitializeCharacterList, messages::kInitializeCategoryList})
      RegisterOperation(m, [this, m] { heard.push_back(m); });
  }
};

}  // namespace

TEST(SurpriseBox, ShowsOnceOnTheMainMenuWhileAPrizeIsLockedForTwentySeconds) {
  {
    Game g(Locked({"3_WingsCategory"}));
    ASSERT_EQ(g.Top(), GameState::MainMenu);
    EXPECT_FALSE(BoxShown(g));
    g.Wait(1.05f);
    EXPECT_TRUE(BoxShown(g));
    EXPECT_TRUE(Sparkling());
    g.Wait(19.9f);  // 20.95 s
    EXPECT_TRUE(BoxShown(g));
    g.Wait(0.5f);  // its 20 s are up: it shrinks away for a second
    EXPECT_TRUE(BoxShown(g));
    EXPECT_LT(BoxButton(g)->transform().localScale.x, 0.95f);
    g.Wait(0.6f);
    EXPECT_FALSE(BoxShown(g));
    // Back to the main menu later in the run: not again.
    g.nav().PushPanel(GameState::PrivacyPolicy);
    g.Wait(0.1f);
    g.nav().PopMenu();
    g.Wait(2);
    EXPECT_FALSE(BoxShown(g));
  }
  Game everythingUnlocked;
  everythingUnlocked.Wait(2);
  EXPECT_FALSE(BoxShown(everythingUnlocked));
  EXPECT_EQ(everythingUnlocked.Store().GetInt("SBOX_ITEMS", -1), 4);
}

TEST(SurpriseBox, OffersTheFirstLockedPrizeAndRecordsItWhenWon) {
  // Henna unlocked, stars locked: the stars are offered.
  Game g(Locked({"2_StarsCategory", "3_WingsCategory"}));
  EXPECT_EQ(g.Store().GetInt("SBOX_ITEMS", -1), 1);  // start-up moved past the henna
  g.Wait(1.05f);
  ASSERT_TRUE(g.Tap(BoxButton(g)));
  g.Step();
  ASSERT_EQ(g.Top(), GameState::WatchVideoPopUp);
  EXPECT_EQ(g.Offer().itemToUnlock, g.Gm().tattooCategoriesList[1]);
  EXPECT_EQ(g.Offer().itemToUnlockText, "Stars Tattoos");
  EXPECT_EQ(g.Offer().itemToUnlockTexture, Box(g).categoriesTextures[1].Load());
  ASSERT_NE(g.Offer().itemToUnlockTexture, nullptr);
  EXPECT_EQ(g.Store().GetInt("SBOX_ITEMS", -1), 1);

  WatchToTheEnd(g);
  EXPECT_EQ(g.Top(), GameState::Congratulations);
  EXPECT_EQ(g.Store().GetString("2_StarsCategory"), "False");
  EXPECT_EQ(g.Store().GetString("3_WingsCategory"), "True");
  EXPECT_EQ(g.Store().GetInt("SBOX_ITEMS", -1), 2);
  EXPECT_FALSE(BoxShown(g));
}

TEST(SurpriseBox, AClickWithNothingLeftToOfferOnlyClicksAndStoresTheCount) {
  Game g(Locked({"3_WingsCategory"}));
  g.Wait(1.05f);
  ASSERT_TRUE(BoxShown(g));
  g.Gm().tattooCategoriesList[2]->isLocked(false);  // won elsewhere while the box is up
  int clicks = Starts(g, "ButtonClick");
  ASSERT_TRUE(g.Tap(BoxButton(g)));
  g.Step();
  EXPECT_EQ(Starts(g, "ButtonClick"), clicks + 1);
  EXPECT_EQ(g.Store().GetInt("SBOX_ITEMS", -1), 4);
  EXPECT_EQ(g.Top(), GameState::MainMenu);
}

TEST(SurpriseBox, ACancelledBoxOfferLeavesItAloneWhenAnotherOfferIsWon) {
  Game g(Locked({"3_WingsCategory", "1_HeartsTattoo"}));
  g.Wait(1.05f);
  ASSERT_TRUE(g.Tap(BoxButton(g)));
  g.Step();
  ASSERT_TRUE(g.TapInPanel(GameState::WatchVideoPopUp, "Popup/Panel/CancelButton"));
  g.Step();
  EXPECT_EQ(g.Top(), GameState::MainMenu);
  EXPECT_FALSE(Box(g).surprizeBoxClick);

  // A design offered as the studio offers it, and won.
  g.Offer().itemToUnlock = g.Gm().heartsTattoosList[0];
  g.Offer().itemToUnlockText = "Heart Tattoo";
  g.nav().PushPanel(GameState::WatchVideoPopUp);
  g.Step();
  WatchToTheEnd(g);
  EXPECT_EQ(g.Store().GetString("1_HeartsTattoo"), "False");
  EXPECT_EQ(g.Store().GetString("3_WingsCategory"), "True");
  EXPECT_EQ(g.Store().GetInt("SBOX_ITEMS", -1), 2);
  g.Wait(6.1f);  // the popup has gone: the box is up as before
  EXPECT_EQ(g.Top(), GameState::MainMenu);
  EXPECT_TRUE(BoxShown(g));
}

TEST(Reward, WithNoOfferSetItStillRebuildsSparklesFlushesAndShowsThePopup) {
  ink::test::TempDir dir;
  RunSetup s;
  s.dataDir = dir.path();
  Game g(s);
  auto* rebuilds = g.scene.CreateObject("Listener")->AddComponent<Rebuilds>();
  g.Step();
  g.Store().SetInt("Marker", 7);  // written to disk only by a flush
  ASSERT_EQ(g.Offer().itemToUnlock, nullptr);

  g.scene.BroadcastMessage(messages::kRewardUser);
  EXPECT_EQ(rebuilds->heard,
            (std::vector<std::string>{"InitializeTattoosList", "InitializeBackgroundsList",
                                      "InitializeCharacterList", "InitializeCategoryList"}));
  EXPECT_TRUE(Sparkling());
  auto prefs = nlohmann::json::parse(std::ifstream(dir.path() / "prefs.json"));
  EXPECT_EQ(prefs["Marker"], 7);
  EXPECT_EQ(g.Top(), GameState::Congratulations);
  g.Step();
  auto* name = g.Live(GameState::Congratulations, "Popup/Panel/ItemName");
  ASSERT_NE(name, nullptr);
  EXPECT_EQ(name->GetComponent<ink::Label>()->text, "");
  g.Wait(6.1f);
  EXPECT_EQ(g.Top(), GameState::MainMenu);

  // The offer is never cleared: a reward with only a text left shows that text again.
  g.Offer().itemToUnlockText = "Stars Tattoos";
  g.scene.BroadcastMessage(messages::kRewardUser);
  g.Step();
  name = g.Live(GameState::Congratulations, "Popup/Panel/ItemName");
  ASSERT_NE(name, nullptr);
  EXPECT_EQ(name->GetComponent<ink::Label>()->text, "Stars Tattoos");
}

TEST(Sparkles, ASecondBurstWithinTwoSecondsRestartsTheSoundAndTheFirstStopEndsBoth) {
  Game g;
  auto* sparkles = EmitShineParticles::Instance();
  ASSERT_NE(sparkles, nullptr);
  auto* emitter = sparkles->object().GetComponent<ink::ParticleEmitter>();
  auto* sound = sparkles->object().GetComponent<ink::AudioSource>();
  const int before = Starts(g, "LevelSuccess");

  sparkles->EmitTheParticles();
  g.Wait(1);
  EXPECT_GT(sound->time(), 0.9f);
  sparkles->EmitTheParticles();
  EXPECT_EQ(Starts(g, "LevelSuccess"), before + 2);
  EXPECT_LT(sound->time(), 0.1f);  // from its beginning again
  g.Wait(0.95f);                   // 1.95 s after the first
  EXPECT_TRUE(emitter->emitting());
  EXPECT_TRUE(sound->isPlaying());
  g.Wait(0.1f);  // past 2 s after the first: its stop ends both
  EXPECT_FALSE(emitter->emitting());
  EXPECT_FALSE(sound->isPlaying());

  // The second call's stop is still due, 2 s after it: a burst started meanwhile ends there.
  sparkles->EmitTheParticles();
  g.Wait(0.85f);  // 2.9 s after the second call
  EXPECT_TRUE(emitter->emitting());
  g.Wait(0.15f);
  EXPECT_FALSE(emitter->emitting());
}

TEST(CongratulationsPopup, ShowsThePictureLargeAtOneAndAHalfFadesAfterFiveAndClosesASecondLater) {
  Game g;
  struct Case {
    int w, h;
    float shownW, shownH;  // the widget's size; its scale is 1.5
  };
  // The room is 480 x 400 at scale 1.5, and the picture fills it as far as its shape allows: a
  // thumbnail grows, a girl's whole picture is made smaller, proportions kept.
  const Case cases[] = {{40, 30, 320, 240},
                        {40, 100, 106.67f, 266.67f},
                        {256, 256, 266.67f, 266.67f},
                        {1100, 2100, 139.68f, 266.67f}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.w) + " x " + std::to_string(c.h));
    auto picture = std::make_shared<ink::Texture>(c.w, c.h);
    g.Offer().itemToUnlockText = "Wings Tattoos";
    g.Offer().itemToUnlockTexture = picture;
    g.nav().PushPanel(GameState::Congratulations);
    g.Step();
    auto* holder = g.Live(GameState::Congratulations, "Popup/Panel/Picture");
    ASSERT_NE(holder, nullptr);
    auto* w = holder->GetComponent<ink::TextureWidget>();
    EXPECT_EQ(w->mainTexture, picture);
    EXPECT_NEAR(w->width, c.shownW, 0.1f);
    EXPECT_NEAR(w->height, c.shownH, 0.01f);
    EXPECT_FLOAT_EQ(holder->transform().localScale.x, 1.5f);
    EXPECT_FLOAT_EQ(holder->transform().localScale.y, 1.5f);
    if (&c != &cases[std::size(cases) - 1]) {
      g.nav().PopMenu();
      g.Step();
    }
  }
  EXPECT_EQ(
      g.Live(GameState::Congratulations, "Popup/Panel/ItemName")->GetComponent<ink::Label>()->text,
      "Wings Tattoos");

  auto* fade = g.Live(GameState::Congratulations)->GetComponent<ink::AlphaGroup>();
  g.Wait(4.9f);
  EXPECT_FLOAT_EQ(fade->alpha, 1);
  g.Wait(0.6f);  // 5.5 s: half way out
  EXPECT_GT(fade->alpha, 0.2f);
  EXPECT_LT(fade->alpha, 0.8f);
  EXPECT_EQ(g.Top(), GameState::Congratulations);
  g.Wait(0.45f);  // 5.95 s
  EXPECT_EQ(g.Top(), GameState::Congratulations);
  g.Wait(0.1f);
  EXPECT_EQ(g.Top(), GameState::MainMenu);
}

TEST(CongratulationsPopup, WonEmeldaGoesBackToTheSelectionScreenAnythingElseJustCloses) {
  struct Case {
    const char* text;
    bool thirdGirlLocked;
    GameState after;
    int girlShown;  // on the selection screen, which takes the flag and shows her
  };
  const Case cases[] = {
      {"Emelda", false, GameState::SelectionPanel, 2},
      {"Emelda", true, GameState::InkvalePanel, -1},  // not won after all
      {"Emelda ", false, GameState::InkvalePanel, -1},
      {"Wings Category", false, GameState::InkvalePanel, -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string("'") + c.text + "'" + (c.thirdGirlLocked ? " locked" : ""));
    RunSetup s;
    if (c.thirdGirlLocked) s.lock = {"3_Character"};
    Game g(s);
    g.nav().PushPanel(GameState::SelectionPanel);
    g.Step();
    g.nav().PushPanel(GameState::InkvalePanel);
    g.Step();
    g.Offer().itemToUnlockText = c.text;
    g.nav().PushPanel(GameState::Congratulations);
    g.Wait(6.05f);
    EXPECT_EQ(g.Top(), c.after);
    g.Step();
    if (c.girlShown >= 0) {
      auto* selection = g.Live(GameState::SelectionPanel)->GetComponent<SelectionScreenPanel>();
      EXPECT_EQ(selection->index, c.girlShown);
    }
    EXPECT_FALSE(g.Gm().cameFromCharacterUnlock);
  }
}

// On a page still downloading its later files (the ads' pictures among them), the house ads
// load only once those are there.
TEST(HouseAds, LoadOnlyOnceTheirPicturesAreThere) {
  RunSetup s;
  s.ads = AdsMode::House;
  Game g(s);
  bool arriving = true;
  g.scene.GetModule<ink::Assets>()->stillArriving = [&arriving] { return arriving; };
  auto* video = g.scene.FindComponent<HouseRewardedVideoAd>();
  auto* interstitial = g.scene.FindComponent<HouseInterstitialAd>();
  ASSERT_TRUE(video && interstitial);
  g.Wait(3 * HouseInterstitialAd::kLoadSeconds);
  EXPECT_FALSE(video->isAdReady());
  EXPECT_FALSE(interstitial->configuration.adReady);
  arriving = false;
  g.Wait(HouseInterstitialAd::kLoadSeconds + 0.1f);
  EXPECT_TRUE(video->isAdReady());
  EXPECT_TRUE(interstitial->configuration.adReady);
}

TEST(GameOverAd, LeavingTheFinalScreenShowsTheInterstitialOnceARun) {
  Game g;
  const auto page = [&] { return g.scene.FindByPath("UI Root/Camera/Ads/HouseInterstitial"); };
  const auto finish = [&] {
    g.Gm().selectedCharacterIndex = 0;
    g.nav().PushPanel(GameState::InkvalePanel);
    g.Step();
    for (const char* path : {"Girl/UpperTattooContainer", "ToolsGrid/DoneButton", "DoneButton2"}) {
      ASSERT_TRUE(g.TapInPanel(GameState::InkvalePanel, path)) << path;
      g.Wait(0.05f);
    }
    g.Wait(2.5f);  // the rating prompt comes and goes
    if (g.Top() == GameState::RateUs) g.nav().PopMenu();
    g.Step();
  };
  ASSERT_FALSE(page()->activeSelf());

  finish();
  ASSERT_TRUE(g.TapInPanel(GameState::InkvalePanel, "FinalScreen/HomeButton"));
  g.Step();
  EXPECT_EQ(g.Top(), GameState::MainMenu);
  EXPECT_TRUE(page()->activeSelf());
  // It takes the taps: its close button is the topmost thing there.
  ASSERT_TRUE(g.Tap(kit::FindNamed(*page(), "CloseButton")));
  EXPECT_FALSE(page()->activeSelf());
  g.Wait(0.1f);  // loaded again at once in instant mode

  finish();
  ASSERT_TRUE(g.TapInPanel(GameState::InkvalePanel, "FinalScreen/ReplayButton"));
  g.Step();
  EXPECT_EQ(g.Top(), GameState::InkvalePanel);
  EXPECT_FALSE(page()->activeSelf());
}
