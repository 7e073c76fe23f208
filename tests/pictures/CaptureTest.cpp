// Keeping the tattoo: the camera's timeline, the gallery's names and the share picture, on the
// real scene with a data folder of its own.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/Log.h"
#include "engine/core/WallClock.h"
#include "engine/render/Compositor.h"
#include "engine/render/Png.h"
#include "engine/services/Gallery.h"
#include "engine/services/Share.h"
#include "engine/ui/Widget.h"
#include "game/common/Identity.h"
#include "game/studio/CaptureGalleryScreenshot.h"
#include "game/studio/CaptureScreenShot.h"
#include "game/studio/NativeShareTest.h"
#include "support/GameSceneFixture.h"
#include "support/TempDir.h"

using namespace inkvale;
namespace fs = std::filesystem;

namespace {

struct Pictures : ::testing::Test {
  ink::test::TempDir dir;
  gametest::GameScene game{Config(dir.path())};

  static app::EngineConfig Config(const fs::path& data) {
    app::EngineConfig c;
    c.dataDir = data;
    return c;
  }
  ink::Gallery& gallery() { return *game.scene.GetModule<ink::Gallery>(); }
  void SetTime(int h, int m, int s) {
    game.scene.GetModule<ink::WallClock>()->Set({2024, 5, 1, h, m, s});
  }
};

// The colour type byte of a PNG's header chunk: 2 is RGB, 6 is RGBA.
int PngColourType(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  char header[26] = {};
  in.read(header, sizeof header);
  return in ? static_cast<unsigned char>(header[25]) : -1;
}

}  // namespace

TEST_F(Pictures, TheCameraHidesTheButtonsFlashesThenSavesAndBringsThemBack) {
  auto* root = game.scene.FindByPath("UI Root");
  auto* button = game.scene.CreateObject("CameraButton", root);
  auto* flash = game.scene.CreateObject("Flash", root);
  flash->AddComponent<ink::RectWidget>()->width = 720;
  flash->SetActive(false);
  auto* other = game.scene.CreateObject("ShareButton", root);
  auto* capture = button->AddComponent<CaptureScreenShot>();
  capture->cameraFlashObject = flash;
  capture->buttons = {ink::Ref<ink::SceneObject>(button), ink::Ref<ink::SceneObject>(other)};
  game.Step();

  capture->OnClick();
  EXPECT_FALSE(button->activeSelf());
  EXPECT_FALSE(other->activeSelf());
  EXPECT_TRUE(flash->activeSelf());
  game.Step(11);  // 11/60 s: the flash still shows
  EXPECT_TRUE(flash->activeSelf());
  EXPECT_TRUE(gallery().saved().empty());
  game.Step(1);  // 0.2 s: flash off, and the save reads this very frame
  EXPECT_FALSE(flash->activeSelf());
  ASSERT_EQ(gallery().saved().size(), 1u);
  EXPECT_FALSE(button->activeSelf());
  game.Step(17);  // 0.2 + 17/60 s: still hidden
  EXPECT_FALSE(other->activeSelf());
  game.Step(1);  // 0.5 s: back
  EXPECT_TRUE(button->activeSelf());
  EXPECT_TRUE(other->activeSelf());
  EXPECT_EQ(gallery().saved().size(), 1u);
}

TEST_F(Pictures, GalleryPicturesAreNamedAfterTheLocalTimeAndTwoInASecondAreKept) {
  ink::Log::Clear();
  SetTime(14, 3, 59);
  EXPECT_EQ(CaptureGalleryScreenshot::BaseName(game.scene), "Inkvale 2024-05-01_14-03-59");
  SetTime(9, 5, 7);
  auto* gallery = CaptureGalleryScreenshot::Instance();
  ASSERT_NE(gallery, nullptr);
  gallery->TakeScreenshot();
  gallery->TakeScreenshot();
  game.Step();
  ASSERT_EQ(this->gallery().saved().size(), 2u);
  EXPECT_NE(this->gallery().saved()[0], this->gallery().saved()[1]);
  for (const auto& p : this->gallery().saved()) {
    EXPECT_EQ(p.parent_path().filename(), "Inkvale");
    EXPECT_EQ(p.filename().string().rfind("Inkvale 2024-05-01_09-05-07_", 0), 0u) << p;
  }
  EXPECT_EQ(ink::Log::Count("screenshot finished saving"), 2);
}

TEST_F(Pictures, ShareWritesTheWholeScreenAsRgbAndReplacesTheOldPicture) {
  auto* share = NativeShareTest::Instance();
  ASSERT_NE(share, nullptr);
  share->OnShare();
  game.Step();
  share->OnShare();
  game.Step();
  const fs::path file = dir.path() / "Inkvale.png";
  ASSERT_TRUE(fs::is_regular_file(file));
  int files = 0;
  for (auto& e : fs::directory_iterator(dir.path())) files += e.path().extension() == ".png";
  EXPECT_EQ(files, 1);
  std::string error;
  auto picture = ink::LoadPng(file, &error);
  ASSERT_TRUE(picture) << error;
  auto* screen = game.scene.GetModule<ink::Compositor>();
  EXPECT_EQ(picture->width(), screen->width());
  EXPECT_EQ(picture->height(), screen->height());
  EXPECT_EQ(PngColourType(file), 2);  // truecolour, no alpha

  auto& shared = game.scene.GetModule<ink::Share>()->shared();
  ASSERT_EQ(shared.size(), 2u);
  EXPECT_EQ(shared[1].mediaPath, file.string());
  EXPECT_EQ(shared[1].subject, "Inkvale");
  EXPECT_EQ(shared[1].message, "Hey, Checkout this awesome Inkvale game, its just amazing.\n" +
                                   identity::StorePage(identity::kPackageId));
  EXPECT_TRUE(shared[1].isImage);
  EXPECT_EQ(shared[1].authority, identity::kPackageId);
}
