// The corner bars: the main menu's settings bar on the real scene, and the expandable bar's
// rules on a small bar of its own.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/services/Gallery.h"
#include "engine/ui/SpriteWidget.h"
#include "engine/ui/Tween.h"
#include "game/common/Sprites.h"
#include "game/screens/BaseButtonsMenu.h"
#include "game/screens/Setting.h"
#include "game/shell/ShortNote.h"
#include "screens/ScreensFixture.h"
#include "support/TempDir.h"

using namespace inkvale;
using gametest::GameScene;

namespace {

constexpr const char* kBar = "SettingsBar/";

struct SettingsBar : ::testing::Test {
  GameScene game;
  void SetUp() override {
    gametest::ToMainMenu(game);
    game.Wait(0.3f);
  }
  ink::SceneObject* Bar(const std::string& path) {
    return game.Live(GameState::MainMenu, std::string(kBar) + path);
  }
  bool Shown(const std::string& path) { return Bar(path)->activeInHierarchy(); }
  float Volume() { return game.scene.GetModule<ink::AudioSystem>()->masterVolume(); }
};

}  // namespace

TEST_F(SettingsBar, TheSettingsButtonSlidesTheBarOutAndInAndOnlyAnOpenBarTakesTaps) {
  // Tucked away behind the settings button, the bar's buttons take no tap.
  EXPECT_FALSE(Bar("SoundButton")->GetComponent<ink::BoxCollider>()->enabled());
  EXPECT_TRUE(game.TapInPanel(GameState::MainMenu, "SettingsBar/SettingsButton"));
  game.Wait(0.3f);
  for (const char* b : {"SoundButton", "ConsentButton", "CameraButton"}) {
    EXPECT_TRUE(Bar(b)->GetComponent<ink::BoxCollider>()->enabled()) << b;
    EXPECT_GT(Bar(b)->transform().localPosition.x, 100) << b;
  }
  EXPECT_TRUE(game.TapInPanel(GameState::MainMenu, "SettingsBar/SettingsButton"));
  game.Wait(0.3f);
  EXPECT_EQ(Bar("CameraButton")->transform().localPosition, (ink::Vec3{0, 0, 0}));
  EXPECT_FALSE(Bar("CameraButton")->GetComponent<ink::BoxCollider>()->enabled());
}

TEST_F(SettingsBar, TheSoundSwitchPressedTwiceReturnsTheMasterVolumeToOne) {
  EXPECT_TRUE(Shown("SoundButton/MusicOn"));
  EXPECT_FALSE(Shown("SoundButton/MusicOff"));
  ASSERT_TRUE(game.TapInPanel(GameState::MainMenu, "SettingsBar/SettingsButton"));
  game.Wait(0.3f);
  ASSERT_TRUE(game.TapInPanel(GameState::MainMenu, "SettingsBar/SoundButton"));
  EXPECT_EQ(Volume(), 0);
  EXPECT_TRUE(Shown("SoundButton/MusicOff"));
  EXPECT_FALSE(Shown("SoundButton/MusicOn"));
  ASSERT_TRUE(game.TapInPanel(GameState::MainMenu, "SettingsBar/SoundButton"));
  EXPECT_EQ(Volume(), 1);
  EXPECT_TRUE(Shown("SoundButton/MusicOn"));

  // A bar made while the game is silent shows the silent icon.
  game.scene.GetModule<ink::AudioSystem>()->SetMasterVolume(0);
  auto* setting = Bar("")->GetComponent<Setting>();
  setting->Start();
  EXPECT_TRUE(Shown("SoundButton/MusicOff"));
}

TEST_F(SettingsBar, ConsentCameraAndRefreshDoWhatTheyShow) {
  ASSERT_TRUE(game.TapInPanel(GameState::MainMenu, "SettingsBar/SettingsButton"));
  game.Wait(0.3f);
  ASSERT_TRUE(game.TapInPanel(GameState::MainMenu, "SettingsBar/CameraButton"));
  auto* gallery = game.scene.GetModule<ink::RecordingGallery>();
  ASSERT_NE(gallery, nullptr);
  game.Settle();
  EXPECT_EQ(gallery->pictures().size(), 1u);  // no flash, nothing hidden: taken at the tap
  EXPECT_EQ(gallery->pictures()[0].album, "Inkvale");

  ASSERT_TRUE(game.TapInPanel(GameState::MainMenu, "SettingsBar/ConsentButton"));
  game.Step();
  EXPECT_EQ(game.Top(), GameState::GDPRConsentWithdrawalPopup);
  game.nav().PopMenu();
  game.Step();

  // Refresh makes the screen afresh: a new copy, its bar tucked away again.
  ink::SceneObject* before = game.Live(GameState::MainMenu);
  Bar("")->GetComponent<Setting>()->OnRefreshButtonclicked();
  game.Step();
  EXPECT_NE(game.Live(GameState::MainMenu), before);
  EXPECT_EQ(gametest::Copies(game, GameState::MainMenu), 1);
  EXPECT_FALSE(Bar("")->GetComponent<Setting>()->flag);
}

TEST_F(SettingsBar, HomeHidesTheBannerAndReturnsToTheMenu) {
  auto& banner = gametest::AddBannerProbe(game);
  game.nav().PushPanel(GameState::PrivacyPolicy);
  game.Step();
  Bar("")->GetComponent<Setting>()->HomeBtnCallBack();
  game.Step();
  EXPECT_EQ(game.Top(), GameState::MainMenu);
  EXPECT_EQ(banner.hidden, 1);
}

namespace {

// An expandable bar as a screen would declare it: menu, home, replay and sound buttons, each
// with its pop, the three sliding ones with their slides; back and next optional.
struct ExpandableBar : ::testing::Test {
  GameScene game;
  ink::SceneObject* screen = nullptr;
  BaseButtonsMenu* bar = nullptr;

  ink::SceneObject* AddButton(const char* name, bool slides) {
    auto* o = game.scene.CreateObject(name, screen);
    o->AddComponent<ink::SpriteWidget>()->spriteName = sprites::kButtonSound;
    auto* pop = o->AddComponent<ink::TweenScale>();
    pop->from = {0.9f, 0.9f, 1};
    pop->SetEnabled(false);
    if (slides) {
      auto* slide = o->AddComponent<ink::TweenPosition>();
      slide->to = {0, -120, 0};
      slide->duration = 0.25f;
      slide->SetEnabled(false);
    }
    return o;
  }
  void SetUp() override {
    screen = game.scene.CreateObject("Screen");
    bar = screen->AddComponent<BaseButtonsMenu>();
    bar->MenuButton = AddButton("Menu", false);
    bar->HomeButton = AddButton("Home", true);
    bar->ReplayButton = AddButton("Replay", true);
    bar->SoundButton = AddButton("Sound", true);
    bar->backButton = AddButton("Back", false);
    bar->nextButton = AddButton("Next", false);
    bar->isNextButtonVisible = true;
    game.Step();
  }
  float HomeY() { return bar->HomeButton->transform().localPosition.y; }
};

}  // namespace

TEST_F(ExpandableBar, TheMenuButtonExpandsOnceUntilReArmed) {
  EXPECT_FALSE(bar->backButton->activeSelf());  // not configured to show
  EXPECT_TRUE(bar->nextButton->activeSelf());
  bar->OnMenuButtonClicked();
  bar->OnMenuButtonClicked();  // ignored: not re-armed
  game.Wait(0.3f);
  EXPECT_TRUE(bar->isMenuExpanded);
  EXPECT_EQ(HomeY(), -120);
  bar->toogleEnable();
  bar->OnMenuButtonClicked();
  game.Wait(0.3f);
  EXPECT_FALSE(bar->isMenuExpanded);
  EXPECT_EQ(HomeY(), 0);
}

TEST_F(ExpandableBar, TheSoundButtonTwiceReturnsFlagAndIcon) {
  auto* gm = GameManager::Instance();
  const bool paused = gm->isSoundPaused;
  auto sprite = [&] { return bar->SoundButton->GetComponent<ink::SpriteWidget>()->spriteName; };
  bar->OnSoundButtonClicked();
  EXPECT_NE(gm->isSoundPaused, paused);
  EXPECT_EQ(sprite(), paused ? sprites::kButtonSound : sprites::kButtonMute);
  bar->OnSoundButtonClicked();
  EXPECT_EQ(gm->isSoundPaused, paused);
  EXPECT_EQ(sprite(), paused ? sprites::kButtonMute : sprites::kButtonSound);
}

TEST_F(ExpandableBar, HidingTheScreenFoldsAnExpandedBarAway) {
  bar->OnMenuButtonClicked();
  game.Wait(0.3f);
  bar->toogleEnable();
  screen->SetActive(false);
  EXPECT_FALSE(bar->isMenuExpanded);
  screen->SetActive(true);
  game.Wait(0.3f);
  EXPECT_EQ(HomeY(), 0);
}

// The settings bar's camera takes the picture at once; once the gallery has it the screen
// flashes and a note says so. A save that fails (the album's path is a file) says that, with
// no flash, and nothing says anything before the outcome is known.
TEST(SettingsBarCamera, TheNoteAndTheFlashComeWithTheSavesOutcome) {
  struct Case {
    bool albumIsAFile;
    const char* note;
    bool flash;
  };
  for (const Case& c : {Case{false, "Saved to Pictures", true},
                        Case{true, "The picture could not be saved", false}}) {
    ink::test::TempDir dir(c.albumIsAFile ? "file" : "folder");
    std::filesystem::create_directories(dir.path() / "Pictures");
    if (c.albumIsAFile) std::ofstream(dir.path() / "Pictures" / "Inkvale") << "not a folder";
    app::EngineConfig config;
    config.picturesDir = dir.path() / "Pictures";
    GameScene game(config);
    ink::Log::SetEcho(false);
    gametest::ToMainMenu(game);
    game.Wait(0.3f);
    ASSERT_TRUE(game.TapInPanel(GameState::MainMenu, "SettingsBar/SettingsButton"));
    game.Wait(0.3f);
    ShortNote* note = ShortNote::Find(game.scene);
    ASSERT_NE(note, nullptr);
    ASSERT_TRUE(game.TapInPanel(GameState::MainMenu, "SettingsBar/CameraButton"));
    game.Wait(0.1f);
    EXPECT_EQ(note->shown(), c.note) << c.note;
    EXPECT_EQ(note->flash->activeSelf(), c.flash) << c.note;
    int pictures = 0;
    if (!c.albumIsAFile)
      for (auto& e : std::filesystem::directory_iterator(dir.path() / "Pictures" / "Inkvale"))
        pictures += e.path().extension() == ".png";
    EXPECT_EQ(pictures, c.albumIsAFile ? 0 : 1);
    game.Wait(0.2f);
    EXPECT_FALSE(note->flash->activeSelf());
    game.Wait(ShortNote::kSeconds);
    EXPECT_EQ(note->shown(), "");  // gone again
  }
}
