// Keeping the tattoo from the final screen: the camera's picture is the screen without its
// buttons or flash, and the corner bar folds and mutes as the player expects.
#include <gtest/gtest.h>

#include "engine/services/Gallery.h"
#include "engine/ui/SpriteWidget.h"
#include "game/common/Sprites.h"
#include "game/screens/BaseButtonsMenu.h"
#include "game/shell/SoundManager.h"
#include "studio/StudioFixture.h"

namespace studiotest {

namespace {

// A finished tattoo on the final screen.
struct FinalScreen : Studio {
  void SetUp() override {
    game.nav().PushPanel(GameState::MainMenu);  // the way a player comes: from the menu
    game.Step();
    Enter(0);
    StartWork();
    ChooseDesign("HeartsTattoos", "1");
    LockAndPickInk("Red");
    InkAlong(ZigZag(PageOf(panel().tattoo->transform().position()), 120, 12));
    ASSERT_TRUE(Tap("ToolsGrid/DoneButton"));
    game.Wait(0.3f);
    gm().isRate = true;  // asked already this run: no rating popup over the final screen
    ASSERT_TRUE(Tap("DoneButton2"));
    game.Wait(2.5f);  // the sparkles of the finish have played out
  }
  ink::Compositor& screen() { return *game.scene.GetModule<ink::Compositor>(); }
  bool Shown(std::string_view path) { return Find(path)->activeInHierarchy(); }
};

}  // namespace

TEST_F(FinalScreen, TheCameraSavesTheScreenWithoutItsButtonsAndBringsThemBack) {
  Find("FinalScreen/Sparkles")->SetActive(false);  // still pictures, so frames can be compared
  game.Step();
  std::vector<ink::Color32> before;
  screen().ReadPixels(0, 0, screen().width(), screen().height(), before);
  ASSERT_TRUE(Tap("FinalScreen/CameraButton"));
  // In the frame of the tap: buttons gone, the flash up.
  for (const char* b : {"FinalScreen/HomeButton", "FinalScreen/ShareButton", "CornerBar",
                        "FinalScreen/CameraButton"})
    EXPECT_FALSE(Shown(b)) << b;
  EXPECT_TRUE(Shown("CameraFlash"));
  auto* gallery = game.scene.GetModule<ink::RecordingGallery>();
  ASSERT_NE(gallery, nullptr);
  game.Wait(0.2f);
  EXPECT_FALSE(Shown("CameraFlash"));
  game.Settle();
  ASSERT_EQ(gallery->pictures().size(), 1u);
  EXPECT_FALSE(Shown("FinalScreen/HomeButton"));
  game.Wait(0.3f);
  EXPECT_TRUE(Shown("FinalScreen/HomeButton"));
  EXPECT_TRUE(Shown("CornerBar"));

  // Where no button stood the picture is the screen as it was; where the camera button stood
  // it is not.
  const ink::Texture& shot = *gallery->pictures()[0].picture;
  ASSERT_EQ(shot.width(), screen().width());
  ASSERT_EQ(shot.height(), screen().height());
  auto at = [&](const std::vector<ink::Color32>& px, ink::Vec2 p) {
    return px[size_t(p.y) * size_t(screen().width()) + size_t(p.x)];
  };
  std::vector<ink::Color32> saved = shot.GetPixels32();
  for (ink::Vec2 page : {ink::Vec2{-20, 200}, {0, 0}, {-300, -600}, {200, 300}}) {
    ink::Color32 a = at(before, Screen(page)), b = at(saved, Screen(page));
    EXPECT_TRUE(a.r == b.r && a.g == b.g && a.b == b.b)
        << page.x << ", " << page.y << ": " << int(a.r) << " " << int(b.r) << " " << int(a.g) << " "
        << int(b.g);
  }
  int differ = 0;
  ink::Vec2 button = ink::UIEvents::ScreenPointOf(*Find("FinalScreen/CameraButton"));
  for (int dy = -20; dy <= 20; dy += 5)
    for (int dx = -20; dx <= 20; dx += 5) {
      ink::Color32 p = at(before, button + ink::Vec2{float(dx), float(dy)});
      ink::Color32 q = at(saved, button + ink::Vec2{float(dx), float(dy)});
      differ += p.r != q.r || p.g != q.g || p.b != q.b;
    }
  EXPECT_GT(differ, 40);
}

TEST_F(FinalScreen, TheCornerBarSlidesOutMutesAndFoldsWhenTheStudioIsLeft) {
  auto* bar = Find("CornerBar")->GetComponent<inkvale::BaseButtonsMenu>();
  ASSERT_TRUE(Tap("CornerBar/MenuButton"));
  game.Wait(0.3f);
  EXPECT_TRUE(bar->isMenuExpanded);
  EXPECT_TRUE(bar->isEnable);  // re-armed once the slide played out
  ASSERT_TRUE(Tap("CornerBar/SoundButton"));
  EXPECT_TRUE(gm().isSoundPaused);
  EXPECT_FALSE(inkvale::SoundManager::Instance()->isSound);
  EXPECT_EQ(Find("CornerBar/SoundButton")->GetComponent<ink::SpriteWidget>()->spriteName,
            inkvale::sprites::kButtonMute);
  ASSERT_TRUE(Tap("CornerBar/SoundButton"));
  EXPECT_FALSE(gm().isSoundPaused);
  EXPECT_TRUE(inkvale::SoundManager::Instance()->isSound);

  ASSERT_TRUE(Tap("CornerBar/MenuButton"));
  game.Wait(0.3f);
  EXPECT_FALSE(bar->isMenuExpanded);
  ASSERT_TRUE(Tap("CornerBar/MenuButton"));
  game.Wait(0.3f);
  // Home from the bar leaves the studio for the menu; the bar folds on its way out.
  ASSERT_TRUE(Tap("CornerBar/HomeButton"));
  game.Step();
  EXPECT_EQ(game.Top(), GameState::MainMenu);
}

TEST_F(FinalScreen, RefreshRestartsTheStudioWithoutItsStencil) {
  ASSERT_TRUE(Tap("CornerBar/MenuButton"));
  game.Wait(0.3f);
  ink::SceneObject* before = game.Live(GameState::InkvalePanel);
  ASSERT_TRUE(Tap("CornerBar/ReplayButton"));
  game.Step(2);
  ink::SceneObject* after = game.Live(GameState::InkvalePanel);
  ASSERT_NE(after, nullptr);
  EXPECT_NE(after, before);
  EXPECT_EQ(panel().tattoo.get(), nullptr);
  EXPECT_FALSE(Shown("FinalScreen"));
}

}  // namespace studiotest
