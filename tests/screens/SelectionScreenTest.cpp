// The selection screen on the real scene: stepping through the girls, their lock overlays, and a
// tap on a girl.
#include <gtest/gtest.h>

#include "engine/ui/Widget.h"

#include "engine/assets/Assets.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/render/Compositor.h"
#include "engine/ui/UIEvents.h"
#include "game/rewards/UnlockOffer.h"
#include "game/screens/SelectionScreenPanel.h"
#include "game/shell/ShortNote.h"
#include "screens/ScreensFixture.h"

using namespace inkvale;
using gametest::GameScene;

namespace {

struct Selection : ::testing::Test {
  GameScene game;
  void Open() {
    gametest::ToMainMenu(game);
    ASSERT_TRUE(game.TapInPanel(GameState::MainMenu, "PlayButton"));
    game.Step();
    ASSERT_EQ(game.Top(), GameState::SelectionPanel);
  }
  SelectionScreenPanel& Panel() {
    return *game.Live(GameState::SelectionPanel)->GetComponent<SelectionScreenPanel>();
  }
  // The positions of the girls shown, as digits.
  std::string Shown() {
    std::string s;
    for (int i = 0; i < 3; ++i)
      if (game.Live(GameState::SelectionPanel, "Girls/" + std::to_string(i))->activeSelf())
        s += char('0' + i);
    return s;
  }
  bool LockShown(int i) {
    return game.Live(GameState::SelectionPanel, "Girls/" + std::to_string(i) + "/Lock")
        ->activeSelf();
  }
};

}  // namespace

TEST_F(Selection, TheArrowsStepThroughTheThreeGirlsAndWrapAround) {
  Open();
  EXPECT_EQ(Shown(), "0");
  struct Step {
    const char* button;
    const char* shows;
  };
  const Step steps[] = {{"NextButton", "1"},     {"NextButton", "2"},     {"NextButton", "0"},
                        {"PreviousButton", "2"}, {"PreviousButton", "1"}, {"PreviousButton", "0"}};
  for (const Step& s : steps) {
    int clicks = gametest::Clicks(game);
    ASSERT_TRUE(game.TapInPanel(GameState::SelectionPanel, s.button));
    EXPECT_EQ(Shown(), s.shows) << s.button;
    EXPECT_EQ(Panel().index, s.shows[0] - '0');
    EXPECT_EQ(gametest::Clicks(game), clicks + 1);
  }
}

TEST_F(Selection, ATapOnAGirlChoosesHerAndOpensTheStudio) {
  Open();
  ASSERT_TRUE(game.TapInPanel(GameState::SelectionPanel, "NextButton"));
  int clicks = gametest::Clicks(game);
  ASSERT_TRUE(game.TapInPanel(GameState::SelectionPanel, "Girls/1"));
  EXPECT_EQ(gametest::Clicks(game), clicks + 1);
  EXPECT_EQ(gametest::Manager().selectedCharacterIndex, 1);
  EXPECT_EQ(game.Top(), GameState::InkvalePanel);
}

// On a page still downloading the studio's pictures, the chosen girl's studio opens once they
// are there; until then the screen stays, with a note that lasts as long as the wait.
TEST_F(Selection, TheStudioWaitsForItsFilesWithANote) {
  Open();
  bool arriving = true;
  game.scene.GetModule<ink::Assets>()->stillArriving = [&arriving] { return arriving; };
  ASSERT_TRUE(game.TapInPanel(GameState::SelectionPanel, "NextButton"));
  ASSERT_TRUE(game.TapInPanel(GameState::SelectionPanel, "Girls/1"));
  ShortNote* note = ShortNote::Find(game.scene);
  ASSERT_NE(note, nullptr);
  for (float waited : {0.0f, ShortNote::kSeconds + 1, ShortNote::kSeconds + 1}) {
    game.Wait(waited);
    EXPECT_EQ(game.Top(), GameState::SelectionPanel) << waited;
    EXPECT_EQ(note->shown(), SelectionScreenPanel::kLoadingNote) << waited;
  }
  // Drawn over the screen (its depth was once left unset, under every screen): the note's dark
  // backing just inside its left end.
  const ink::Vec2 centre = ink::UIEvents::ScreenPointOf(*note->note);
  const ink::Vec2 left = game.ScreenOf({-note->backing->width / 2 + 8, 420});
  const ink::Color32 c =
      game.scene.GetModule<ink::Compositor>()->GetPixel(int(left.x), int(centre.y));
  EXPECT_LT(c.r + c.g + c.b, 3 * 100) << int(c.r) << " " << int(c.g) << " " << int(c.b);
  arriving = false;
  game.Step();
  EXPECT_EQ(game.Top(), GameState::InkvalePanel);
  EXPECT_EQ(gametest::Manager().selectedCharacterIndex, 1);
}

TEST_F(Selection, AnObjectNotNamedAfterAGirlOnlyClicks) {
  Open();
  gametest::Manager().selectedCharacterIndex = 2;
  for (const char* name : {"3", "-1", "", "01", "x", "1 "}) {
    SCOPED_TRACE(std::string("'") + name + "'");
    auto* stranger = game.scene.CreateObject(name);
    int clicks = gametest::Clicks(game);
    Panel().OnCharacterClicked(stranger);
    game.Step();
    EXPECT_EQ(gametest::Clicks(game), clicks + 1);
    EXPECT_EQ(gametest::Manager().selectedCharacterIndex, 2);
    EXPECT_EQ(game.Top(), GameState::SelectionPanel);
  }
  Panel().OnCharacterClicked(nullptr);
}

TEST_F(Selection, LockOverlaysShowOnlyOnLockedGirlsAndALockedGirlOpensTheOffer) {
  game.scene.GetModule<ink::PreferenceStore>()->SetString("3_Character", "True");
  Open();
  EXPECT_FALSE(LockShown(0));
  EXPECT_FALSE(LockShown(1));
  EXPECT_TRUE(LockShown(2));

  ASSERT_TRUE(game.TapInPanel(GameState::SelectionPanel, "PreviousButton"));
  ASSERT_TRUE(game.TapInPanel(GameState::SelectionPanel, "Girls/2"));
  EXPECT_EQ(gametest::Manager().selectedCharacterIndex, 2);
  EXPECT_EQ(game.Top(), GameState::WatchVideoPopUp);
  UnlockOffer* offer = UnlockOffer::Instance();
  ASSERT_NE(offer, nullptr);
  EXPECT_EQ(offer->itemToUnlock, gametest::Manager().characterList[2]);
  EXPECT_EQ(offer->itemToUnlockText, "Emelda");
  // Her own picture, as the screen shows it.
  EXPECT_EQ(offer->itemToUnlockTexture, game.Live(GameState::SelectionPanel, "Girls/2")
                                            ->GetComponent<ink::TextureWidget>()
                                            ->mainTexture);
  EXPECT_NE(offer->itemToUnlockTexture, nullptr);

  // Her unlock lets every screen rebuild its lists: her overlay goes.
  gametest::Manager().characterList[2]->isLocked(false);
  game.scene.BroadcastMessage("InitializeCharacterList");
  EXPECT_FALSE(LockShown(2));
}

TEST_F(Selection, AfterTheThirdGirlsUnlockTheScreenShowsHerDirectly) {
  gametest::ToMainMenu(game);
  gametest::Manager().cameFromCharacterUnlock = true;
  game.nav().PushPanel(GameState::SelectionPanel);
  game.Step();
  EXPECT_EQ(Shown(), "2");
  EXPECT_EQ(Panel().index, 2);
  EXPECT_FALSE(gametest::Manager().cameFromCharacterUnlock);
}

TEST_F(Selection, ScreenChangesTakeThePicturesTheWorkerDecodedAhead) {
  gametest::ToMainMenu(game);
  game.Step(4);
  auto& assets = *game.scene.GetModule<ink::Assets>();
  const ink::Assets::Decodes before = assets.decodes();
  struct Change {
    GameState on;
    const char* tap;
    const char* shows;  // decoded ahead while the screen before was up
  };
  const Change changes[] = {{GameState::MainMenu, "PlayButton", "TatooGirls/Girl-0"},
                            {GameState::SelectionPanel, "NextButton", "TatooGirls/Girl-1"},
                            {GameState::SelectionPanel, "Girls/1", "Backgrounds/1"}};
  for (const Change& c : changes) {
    EXPECT_TRUE(assets.IsHeldAhead(c.shows)) << c.shows;
    ASSERT_TRUE(game.TapInPanel(c.on, c.tap));
    EXPECT_TRUE(assets.IsCached(c.shows)) << c.shows;
    // The screen left lets go of its pictures in two frames; the decodes ahead start after that
    // and arrive two frames later.
    game.Step(4);
  }
  ASSERT_EQ(game.Top(), GameState::InkvalePanel);
  EXPECT_EQ(assets.decodes().here, before.here) << "a screen change decoded a picture itself";
  EXPECT_EQ(assets.decodes().aheadTooLate, 0u);
  EXPECT_GE(assets.decodes().ahead, before.ahead + 3);
  // The girl the previous arrow would have shown was not decoded at all.
  EXPECT_FALSE(assets.IsHeldAhead("TatooGirls/Girl-2"));
  EXPECT_FALSE(assets.IsCached("TatooGirls/Girl-2"));
}

// One girl is decoded ahead, the one the last arrow pressed leads to: the first Previous
// decodes its girl on the frame, the next one finds hers ready.
TEST_F(Selection, TheGirlTheLastArrowLeadsToIsDecodedAhead) {
  Open();
  game.Step(4);
  auto& assets = *game.scene.GetModule<ink::Assets>();
  auto held = [&] {
    std::string out;
    for (const char* g : {"TatooGirls/Girl-0", "TatooGirls/Girl-1", "TatooGirls/Girl-2"})
      if (assets.IsHeldAhead(g)) out += g;
    return out;
  };
  struct Tap {
    const char* arrow;
    const char* shows;
    uint64_t decodedHere;  // by the arrow's frame
    const char* aheadAfter;
  };
  const Tap taps[] = {{nullptr, "0", 0, "TatooGirls/Girl-1"},
                      {"PreviousButton", "2", 1, "TatooGirls/Girl-1"},
                      {"PreviousButton", "1", 0, "TatooGirls/Girl-0"},
                      {"NextButton", "2", 1, "TatooGirls/Girl-0"},
                      {"NextButton", "0", 0, "TatooGirls/Girl-1"}};
  for (const Tap& t : taps) {
    SCOPED_TRACE(t.arrow ? t.arrow : "start");
    const uint64_t here = assets.decodes().here;
    if (t.arrow) {
      ASSERT_TRUE(game.TapInPanel(GameState::SelectionPanel, t.arrow));
    }
    EXPECT_EQ(Shown(), t.shows);
    EXPECT_EQ(assets.decodes().here - here, t.decodedHere);
    game.Step(4);
    EXPECT_EQ(held(), t.aheadAfter);
  }
}
