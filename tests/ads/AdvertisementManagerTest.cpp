// The ad manager's mediation over recording adapters, on a small scene of its own: a preference
// store, the game manager (for Ads_Enabled), a navigation with the try-later popup, and a
// listener for the surprise box's message.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/prefs/PreferenceStore.h"
#include "game/ads/AdvertisementManager.h"
#include "game/common/Messages.h"
#include "game/shell/GameManager.h"
#include "game/shell/GameNavigationController.h"
#include "support/Frames.h"

using namespace inkvale;

namespace {

using Journal = std::vector<std::string>;

// Writes each call to the journal as its label and the call's name, so tests can compare order as
// well as count. The journal pointer is used unchecked and must be set before the manager's first
// call; AdScene does that right after adding the component.
class FakeAd : public BasicAdNetwork {
 public:
  Journal* journal = nullptr;
  std::string label;
  eAdsNetwork network = eAdsNetwork::DEFAULT;
  bool ready = false;
  void InitNetwork() override { journal->push_back(label + ":init"); }
  void ShowAd() override { journal->push_back(label + ":show"); }
  void HideAd() override { journal->push_back(label + ":hide"); }
  // Answers from the plain flag, which no call here changes: showing the ad does not use it up.
  bool isAdReady() override { return ready; }
  eAdsNetwork GetAdNetworkInfo() override { return network; }
};

// Puts the surprise box's message into the same journal as the adapters' calls, so its place among
// them can be checked. The pointer is read when the message arrives, which is why it may be set
// after the component was added.
struct Listener : ink::Component {
  Journal* journal = nullptr;
  void OnCreate() override {
    RegisterOperation(messages::kToggleSurprizeBoxClicked,
                      [this] { journal->push_back("ToggleSurprizeBoxClicked"); });
  }
};

struct AdapterSetup {
  const char* label;
  eAdsNetwork network;
  eAdsLoop loop;
  eAdsCategory category;
  int priority;
  // Goes to FakeAd::ready and so matters where the manager asks isAdReady. The interstitials in
  // these tests are made ready by SetInterstitialAdReady instead and leave this false.
  bool ready = false;
};

struct AdScene {
  ink::Scene scene;
  // Refers into scene, which therefore has to be declared, and so built, before it.
  ink::PreferenceStore& store = scene.AddModule<ink::PreferenceStore>();
  Journal journal;
  AdvertisementManager* manager = nullptr;
  GameNavigationController* nav = nullptr;

  // Builds the whole scene first and steps one frame last. The manager sorts its lists and starts
  // networks in that frame, so both lists must be full by then. The journal holds the init entries
  // afterwards; tests that look only at later calls clear it first.
  AdScene(std::vector<AdapterSetup> banners, std::vector<AdapterSetup> others,
          bool adsEnabled = true) {
    auto* gmObj = scene.CreateObject("GameManager");
    gmObj->SetTag("GameManager");
    gmObj->AddComponent<GameManager>()->Ads_Enabled(adsEnabled);
    auto* navObj = scene.CreateObject("Nav");
    navObj->SetTag("GameNavigationController");
    nav = navObj->AddComponent<GameNavigationController>();
    nav->mode = Mode::Objects;
    nav->initialState = GameState::MainMenu;
    // The main menu is the initial state and the other panel a popup, so the top of the navigation
    // stack tells whether the try-later popup was opened.
    for (GameState s : {GameState::MainMenu, GameState::TryLaterVideoPopup}) {
      auto* p = scene.CreateObject(GameStateName(s))->AddComponent<BasePanel>();
      p->state = s;
      p->isPopup = s != GameState::MainMenu;
      nav->panels.push_back(ink::Ref<BasePanel>(p));
    }
    scene.CreateObject("Listener")->AddComponent<Listener>()->journal = &journal;
    auto* obj = scene.CreateObject("Ads");
    manager = obj->AddComponent<AdvertisementManager>();
    // The list an adapter joins is decided by the constructor argument its row came in, not by its
    // category.
    auto add = [&](const AdapterSetup& s, AdList& list) {
      auto* ad = scene.CreateObject(s.label, obj)->AddComponent<FakeAd>();
      ad->journal = &journal;
      ad->label = s.label;
      ad->network = s.network;
      ad->ready = s.ready;
      ad->configuration = {.showAdAt = s.loop, .adCategory = s.category, .adPriority = s.priority};
      list.push_back(ink::Ref<BasicAdNetwork>(ad));
    };
    for (auto& s : banners) add(s, manager->androidBannerAds);
    for (auto& s : others) add(s, manager->androidInterstitialAndVideoAds);
    // Runs the manager's start; before it the lists are still in the order the rows were given.
    ink::test::StepFrames(scene, 1);
  }
  // The cast holds because add puts nothing but FakeAd into these lists.
  std::vector<std::string> Order(const AdList& list) {
    std::vector<std::string> out;
    for (auto& a : list) out.push_back(static_cast<FakeAd*>(a.get())->label);
    return out;
  }
  FakeAd* Ad(const AdList& list, size_t i) { return static_cast<FakeAd*>(list[i].get()); }
};

// Rows for interstitials use this category too, so it separates them from videos, not from
// banners.
constexpr auto kBanner = eAdsCategory::MONETIZATION;
constexpr auto kVideo = eAdsCategory::VIDEO;
constexpr auto kMain = eAdsLoop::MAINMENU;
constexpr auto kInc = eAdsLoop::INCENTIVIZED;
constexpr auto kOver = eAdsLoop::GAMEOVER;

}  // namespace

// The rows come in out of order on purpose. X1 and Y1 share priority 1 and must keep their given
// order, while V0 with 0 moves ahead of both. Of the banners only B1 is started, the others being
// kept for fallback, whereas each entry of the other list is started at once.
TEST(AdMediation, StartSortsStablyByPriorityAndStartsTheFirstBannerAndEveryOther) {
  AdScene s({{"B3", eAdsNetwork::ADMOB, kMain, kBanner, 3},
             {"B1", eAdsNetwork::VUNGLE, kMain, kBanner, 1},
             {"B2", eAdsNetwork::CHARTBOOST, kMain, kBanner, 2}},
            {{"X1", eAdsNetwork::ADMOB, kOver, kBanner, 1},
             {"V0", eAdsNetwork::VUNGLE, kInc, kVideo, 0},
             {"Y1", eAdsNetwork::CHARTBOOST, kOver, kBanner, 1}});
  // The active lists are the Android arrays themselves.
  EXPECT_EQ(s.manager->bannerAds, &s.manager->androidBannerAds);
  EXPECT_EQ(s.Order(s.manager->androidBannerAds), (Journal{"B1", "B2", "B3"}));
  EXPECT_EQ(s.Order(s.manager->androidInterstitialAndVideoAds), (Journal{"V0", "X1", "Y1"}));
  // Banners come first, and each list is started in its sorted order, not in the order of the
  // rows.
  EXPECT_EQ(s.journal, (Journal{"B1:init", "V0:init", "X1:init", "Y1:init"}));
  EXPECT_EQ(s.manager->activeBannerAd(), eAdsNetwork::VUNGLE);
}

// A failure report starts the banner after the one that failed, counted from the failed one and
// not from the active one. With B1, B2, B3, a failure of ADMOB (B1) therefore starts B2 each time
// it is reported, and a failure of VUNGLE (B3) has no successor and leaves B2 active.
TEST(AdMediation, BannersFallBackOneStepPerFailureAndNeverWrapAround) {
  AdScene s({{"B1", eAdsNetwork::ADMOB, kMain, kBanner, 1},
             {"B2", eAdsNetwork::CHARTBOOST, kMain, kBanner, 2},
             {"B3", eAdsNetwork::VUNGLE, kMain, kBanner, 3}},
            {});
  s.journal.clear();
  s.manager->SetBannerAdFailed(kMain, eAdsNetwork::ADMOB);
  EXPECT_EQ(s.manager->activeBannerAd(), eAdsNetwork::CHARTBOOST);
  EXPECT_TRUE(s.Ad(*s.manager->bannerAds, 0)->configuration.adFailedToLoad);
  s.manager->SetBannerAdFailed(kMain, eAdsNetwork::ADMOB);  // the first again: the second again
  s.manager->SetBannerAdFailed(kOver, eAdsNetwork::CHARTBOOST);  // no such loop: ignored
  s.manager->SetBannerAdFailed(kMain, eAdsNetwork::VUNGLE);      // the last: only its flag
  // Four reports give two starts: the wrong loop and the last banner add none.
  EXPECT_EQ(s.journal, (Journal{"B2:init", "B2:init"}));
  EXPECT_EQ(s.manager->activeBannerAd(), eAdsNetwork::CHARTBOOST);
  EXPECT_TRUE(s.Ad(*s.manager->bannerAds, 2)->configuration.adFailedToLoad);
  s.journal.clear();
  s.manager->ShowBannerAd();
  // Showing hides the active banner first, then shows it; B1, which failed, gets no call.
  EXPECT_EQ(s.journal, (Journal{"B2:hide", "B2:show"}));
}

// V1 is not ready, so with consent this request would send the message and open the popup. Neither
// happens, which shows that consent is checked before the manager looks for an ad at all.
TEST(AdMediation, ConsentGatesShowingButNotHiding) {
  AdScene s({{"B1", eAdsNetwork::ADMOB, kMain, kBanner, 1}},
            {{"V1", eAdsNetwork::VUNGLE, kInc, kVideo, 1}}, /*adsEnabled=*/false);
  s.journal.clear();
  s.manager->ShowAd(kInc);
  s.manager->ShowBannerAd();
  EXPECT_TRUE(s.journal.empty());
  EXPECT_EQ(s.manager->adsLoop(), kInc);  // the request is still recorded
  // Hiding passes without consent, so a banner can still be taken down when ads are off.
  s.manager->HideBannerAd();
  EXPECT_EQ(s.journal, (Journal{"B1:hide"}));
  EXPECT_EQ(s.nav->NavigationStackPeek(), GameState::MainMenu);
}

// DEFAULT stands for no active banner here, and the empty journal shows that neither call went on
// to an adapter.
TEST(AdMediation, AnEmptyBannerListHasNoActiveBannerAndDoesNothing) {
  AdScene s({}, {});
  EXPECT_EQ(s.manager->activeBannerAd(), eAdsNetwork::DEFAULT);
  s.manager->ShowBannerAd();
  s.manager->HideBannerAd();
  EXPECT_TRUE(s.journal.empty());
}

// Each case lists the adapters, the loop asked for, the expected journal and whether the popup
// ends on top. Videos are asked for readiness at request time; interstitials rely on an earlier
// report. The popup belongs to a loop that has videos of which none was ready, so a loop without a
// video opens nothing.
TEST(AdMediation, InterstitialAndVideoRequests) {
  struct Case {
    const char* what;
    std::vector<AdapterSetup> ads;
    eAdsLoop loop;
    Journal shown;
    bool tryLater;
  };
  const Case cases[] = {
      {"the first video not ready, the second ready: it plays",
       {{"V1", eAdsNetwork::VUNGLE, kInc, kVideo, 1},
        {"V2", eAdsNetwork::ADMOB, kInc, kVideo, 2, true}},
       kInc,
       {"V2:show"},
       false},
      {"no video ready: the message and the try-later popup",
       {{"V1", eAdsNetwork::VUNGLE, kInc, kVideo, 1}, {"V2", eAdsNetwork::ADMOB, kInc, kVideo, 2}},
       kInc,
       {"ToggleSurprizeBoxClicked"},
       true},
      {"a video of another loop is not asked",
       {{"V1", eAdsNetwork::VUNGLE, kOver, kVideo, 1}},
       kInc,
       {},
       false},
      {"a video missing before a ready interstitial of the loop: both",
       {{"V1", eAdsNetwork::VUNGLE, kOver, kVideo, 1},
        {"I1", eAdsNetwork::ADMOB, kOver, kBanner, 2}},
       kOver,
       {"I1:show", "ToggleSurprizeBoxClicked"},
       true},
  };
  // A fresh scene for each case keeps an open popup or a ready flag from reaching the next one.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    AdScene s({}, c.ads);
    // Reported in every case, but only the last has an ADMOB adapter in this loop. In the last
    // case V1 sorts before I1, yet the journal has I1:show ahead of the message.
    s.manager->SetInterstitialAdReady(kOver, eAdsNetwork::ADMOB);
    s.journal.clear();
    s.manager->ShowAd(c.loop);
    EXPECT_EQ(s.journal, c.shown);
    EXPECT_EQ(s.nav->NavigationStackPeek(),
              c.tryLater ? GameState::TryLaterVideoPopup : GameState::MainMenu);
  }
}

// A report is good for one showing: the first ShowAd after it uses it up and the second finds
// nothing. The fake's own ready flag stays false throughout, so the report alone makes the
// interstitial available.
TEST(AdMediation, AReadyInterstitialShowsOnceUntilTheNextReport) {
  AdScene s({}, {{"I1", eAdsNetwork::ADMOB, kOver, kBanner, 1}});
  s.manager->SetInterstitialAdReady(kMain, eAdsNetwork::ADMOB);  // another loop: ignored
  s.journal.clear();
  s.manager->ShowAd(kOver);
  EXPECT_TRUE(s.journal.empty());
  s.manager->SetInterstitialAdReady(kOver, eAdsNetwork::ADMOB);
  s.manager->ShowAd(kOver);
  s.manager->ShowAd(kOver);
  EXPECT_EQ(s.journal, (Journal{"I1:show"}));
  s.manager->SetInterstitialAdReady(kOver, eAdsNetwork::ADMOB);
  s.manager->ShowAd(kOver);
  EXPECT_EQ(s.journal, (Journal{"I1:show", "I1:show"}));
}

// The once-per-run limit counts showings, not requests. The request without consent neither counts
// nor uses up the ready report, so the same call succeeds after consent with no new report.
TEST(AdMediation, AnAdOncePerRunComesOnlyAfterARequestThatShowedNothing) {
  AdScene s({}, {{"I1", eAdsNetwork::ADMOB, kOver, kBanner, 1}}, /*adsEnabled=*/false);
  s.journal.clear();
  s.manager->SetInterstitialAdReady(kOver, eAdsNetwork::ADMOB);
  s.manager->ShowAdOncePerRun(kOver);  // no consent: nothing shown, nothing counted
  GameManager::Instance()->Ads_Enabled(true);
  s.manager->ShowAdOncePerRun(kOver);
  EXPECT_EQ(s.journal, (Journal{"I1:show"}));
  EXPECT_TRUE(s.manager->AdShownThisRun(kOver));
  EXPECT_FALSE(s.manager->AdShownThisRun(kMain));
  s.manager->SetInterstitialAdReady(kOver, eAdsNetwork::ADMOB);
  s.manager->ShowAdOncePerRun(kOver);  // ready again, but this run had its one
  EXPECT_EQ(s.journal, (Journal{"I1:show"}));
  // Needs no further report, because the refused once-per-run request left the last one unused.
  s.manager->ShowAd(kOver);  // a plain request still shows it
  EXPECT_EQ(s.journal, (Journal{"I1:show", "I1:show"}));
}

// The display names differ from the enumerators in places, such as Incentive for INCENTIVIZED. The
// casts pass raw values, 9 and -1, to check that such input gets the name Default.
TEST(AdMediation, DisplayNamesAndTheirDefault) {
  EXPECT_STREQ(AdvertisementManager::GetAdNetworkName(eAdsNetwork::ENGINEADS), "Engine Ads");
  EXPECT_STREQ(AdvertisementManager::GetAdNetworkName(eAdsNetwork::ADMOB), "AdMob");
  EXPECT_STREQ(AdvertisementManager::GetAdNetworkName(static_cast<eAdsNetwork>(9)), "Default");
  EXPECT_STREQ(AdvertisementManager::GetAdsLoopName(eAdsLoop::DEFAULT), "Default");
  EXPECT_STREQ(AdvertisementManager::GetAdsLoopName(eAdsLoop::INCENTIVIZED), "Incentive");
  EXPECT_STREQ(AdvertisementManager::GetAdsLoopName(eAdsLoop::GAMEPLAY), "Game Play");
  EXPECT_STREQ(AdvertisementManager::GetAdTypeName(static_cast<eAdsType>(-1)), "Default");
  EXPECT_STREQ(AdvertisementManager::GetAdTypeName(eAdsType::REWARDEDVIDEO), "RewardedVideo");
}

// The key is absent while the manager lives and is written as it is destroyed. The store belongs
// to the scene, so it can be read afterwards, but s.manager must not be used again.
TEST(AdMediation, FirstSessionPlayedIsWrittenWhenTheManagerGoes) {
  AdScene s({}, {});
  EXPECT_FALSE(s.manager->firstSessionPlayed());
  EXPECT_FALSE(s.store.HasKey("FirstSessionPlayed"));
  s.scene.DestroyImmediate(&s.manager->object());
  // The fallback of -1 tells a missing key apart from a written value.
  EXPECT_EQ(s.store.GetInt("FirstSessionPlayed", -1), 1);
}
