// The gallery and the share sheet as the desktop build provides them.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>

#include "app/EngineSetup.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/render/Compositor.h"
#include "engine/services/Gallery.h"
#include "engine/services/Share.h"
#include "engine/ui/UIRoot.h"
#include "engine/ui/Widget.h"
#include "support/Frames.h"
#include "support/TempDir.h"

namespace fs = std::filesystem;
using namespace ink;

namespace {

struct Starter : Component {};

}  // namespace

TEST(Gallery, DesktopAlbumsAreFoldersThatNeverOverwrite) {
  ink::test::TempDir tmp;
  Scene scene;
  auto& gallery = scene.AddModule<DesktopGallery>(tmp.path());
  int saved = 0;
  auto sub = gallery.imageSaved.Subscribe([&] { ++saved; });
  Texture pic(4, 2);
  pic.SetPixel(0, 0, {1, 0, 0, 1});
  // Two saves under one base name (as within one second) keep two files.
  ASSERT_TRUE(gallery.SaveImage(pic, "Inkvale 2024-05-01_14-03-59", "Inkvale"));
  ASSERT_TRUE(gallery.SaveImage(pic, "Inkvale 2024-05-01_14-03-59", "Inkvale"));
  EXPECT_EQ(saved, 2);
  ASSERT_EQ(gallery.saved().size(), 2u);
  std::regex name(R"(Inkvale 2024-05-01_14-03-59_[12]_\d{4}-\d{2}-\d{2}\.png)");
  for (const auto& p : gallery.saved()) {
    EXPECT_EQ(p.parent_path(), tmp.path() / "Inkvale");
    EXPECT_TRUE(std::regex_match(p.filename().string(), name)) << p;
    EXPECT_TRUE(fs::is_regular_file(p));
  }
  EXPECT_NE(gallery.saved()[0], gallery.saved()[1]);

  // Names that would leave the album are refused, and nothing is raised for them.
  Log::Clear();
  EXPECT_FALSE(gallery.SaveImage(pic, "../escape", "Inkvale"));
  EXPECT_FALSE(gallery.SaveImage(pic, "x", "../.."));
  EXPECT_FALSE(gallery.SaveImage(pic, "", "Inkvale"));
  EXPECT_EQ(saved, 2);
  EXPECT_EQ(Log::CountPrefix("Gallery: refusing"), 3);
}

TEST(Gallery, ScreenshotCapturesTheFrameDrawnWhenItStarted) {
  Scene scene;
  inkvale::app::AddEngineModules(scene, {});
  auto* gallery = scene.GetModule<RecordingGallery>();
  ASSERT_NE(gallery, nullptr);
  auto* root = scene.CreateObject("UI Root");
  root->AddComponent<UIRoot>();
  auto* cam = scene.CreateObject("Camera", root);
  cam->SetTag("MainCamera");
  cam->transform().localPosition = {0, 0, -500};
  cam->AddComponent<Camera>();
  auto* box = scene.CreateObject("Box", root);
  auto* w = box->AddComponent<RectWidget>();
  w->width = 720;
  w->height = 1280;
  w->color = {0, 0, 1, 1};
  auto* starter = scene.CreateObject("Starter")->AddComponent<Starter>();
  scene.Step(ink::test::kStep);

  int notices = 0;
  auto sub = gallery->screenshotSaved.Subscribe([&] { ++notices; });
  starter->StartRoutine(gallery->SaveScreenshot("Shot", "Inkvale", true));
  w->color = {0, 1, 0, 1};                   // this frame is drawn green; the one before was blue
  EXPECT_TRUE(gallery->pictures().empty());  // nothing before the frame ends
  scene.Step(ink::test::kStep);
  ASSERT_EQ(gallery->pictures().size(), 1u);
  EXPECT_EQ(notices, 1);
  const auto& shot = *gallery->pictures()[0].picture;
  EXPECT_EQ(shot.width(), 540);
  EXPECT_EQ(shot.height(), 960);
  EXPECT_EQ(ToColor32(shot.GetPixel(270, 480)), (Color32{0, 255, 0, 255}));

  // Without the notify flag the picture is kept but no notice is raised.
  starter->StartRoutine(gallery->SaveScreenshot("Quiet", "Inkvale", false));
  scene.Step(ink::test::kStep);
  EXPECT_EQ(gallery->pictures().size(), 2u);
  EXPECT_EQ(notices, 1);
}

TEST(Share, RefusesMissingFilesAndAnEmptyAuthority) {
  ink::test::TempDir tmp;
  Scene scene;
  auto& share = scene.AddModule<DesktopShare>();
  fs::path file = tmp.path() / "Inkvale.png";
  std::ofstream(file) << "png";
  Log::Clear();
  EXPECT_FALSE(share.ShareMedia((tmp.path() / "none.png").string(), "Inkvale", "m", true, "a.b"));
  EXPECT_FALSE(share.ShareMedia(file.string(), "Inkvale", "m", true, ""));
  EXPECT_EQ(Log::Count(LogLevel::Error, "Share: the authority is empty"), 1);
  EXPECT_TRUE(share.shared().empty());

  EXPECT_TRUE(share.ShareMedia(file.string(), "Inkvale", "Hey\nlink", true, "com.example"));
  ASSERT_EQ(share.shared().size(), 1u);
  EXPECT_EQ(share.shared()[0].message, "Hey\nlink");
  EXPECT_EQ(Log::Count(LogLevel::Info, "Sharing " + file.string() + ": Inkvale"), 1);
}
