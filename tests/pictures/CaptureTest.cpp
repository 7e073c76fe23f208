// Keeping the tattoo: the camera's timeline, the gallery's names and the share picture, on the
// real scene with a data folder of its own.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <future>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/WallClock.h"
#include "engine/core/Worker.h"
#include "engine/render/Compositor.h"
#include "engine/render/Png.h"
#include "engine/render/internal/SurfaceCache.h"
#include "engine/services/Gallery.h"
#include "engine/services/Share.h"
#include "engine/ui/Widget.h"
#include "game/common/Identity.h"
#include "game/scene/GameScene.h"
#include "game/shell/ShortNote.h"
#include "game/studio/CaptureGalleryScreenshot.h"
#include "game/studio/CaptureScreenShot.h"
#include "game/studio/ShareScreenshot.h"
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
  game.Settle();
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
  game.Settle();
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
  game.Settle();
  const fs::path file = dir.path() / "Inkvale.png";
  ASSERT_TRUE(fs::is_regular_file(file));
  int files = 0;
  for (auto& e : fs::directory_iterator(dir.path())) files += e.path().extension() == ".png";
  EXPECT_EQ(files, 1);
  std::string error;
  auto picture = ink::LoadPng(file, error);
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

namespace {

// Holds the worker inside an earlier job until released: whatever is posted after it waits, so a
// frame that waited for its own picture could not end. Bounded, so a fault fails rather than
// hangs.
struct HeldWorker {
  std::promise<void> release;
  explicit HeldWorker(ink::Worker& w) {
    w.Post([held = release.get_future().share()] { held.wait_for(std::chrono::seconds(30)); });
  }
};

}  // namespace

TEST_F(Pictures, NeitherACameraSaveNorAShareMakesTheFrameWaitForItsFile) {
  ink::Log::Clear();
  auto& worker = game.scene.GetModule<ink::WorkerModule>()->worker;
  std::vector<ink::GallerySave> outcomes;
  auto sub =
      gallery().saveFinished.Subscribe([&](const ink::GallerySave& s) { outcomes.push_back(s); });
  auto& shared = game.scene.GetModule<ink::Share>()->shared();
  const fs::path shareFile = dir.path() / "Inkvale.png";

  HeldWorker held(worker);
  CaptureGalleryScreenshot::Instance()->TakeScreenshot();
  NativeShareTest::Instance()->OnShare();
  game.scene.Step(gametest::kStep);  // the frame both read the screen in
  // The frame ended with both pictures still queued behind the held job: it took only copies
  // (beside them, the copies of still pictures the compositor has resampled there).
  const size_t resampling = game.scene.GetModule<ink::Compositor>()->surfaces().placedOnTheirWay();
  EXPECT_EQ(worker.pending(), 3u + resampling);
  EXPECT_EQ(gallery().savesInFlight(), 1u);
  EXPECT_TRUE(outcomes.empty());
  EXPECT_TRUE(gallery().saved().empty());
  EXPECT_FALSE(fs::exists(shareFile));
  EXPECT_TRUE(shared.empty());  // nothing is handed on before its file is complete

  held.release.set_value();
  game.Settle();
  ASSERT_EQ(outcomes.size(), 1u);
  EXPECT_TRUE(outcomes[0].saved);
  ASSERT_EQ(gallery().saved().size(), 1u);
  EXPECT_EQ(outcomes[0].where, gallery().saved()[0]);
  EXPECT_EQ(gallery().savesInFlight(), 0u);
  EXPECT_EQ(ink::Log::Count("screenshot finished saving"), 1);
  auto* screen = game.scene.GetModule<ink::Compositor>();
  for (const fs::path& file : {gallery().saved()[0], shareFile}) {
    std::string error;
    auto picture = ink::LoadPng(file, error);
    ASSERT_TRUE(picture) << file << ": " << error;
    EXPECT_EQ(picture->width(), screen->width());
    EXPECT_EQ(picture->height(), screen->height());
  }
  ASSERT_EQ(shared.size(), 1u);
  EXPECT_EQ(shared[0].mediaPath, shareFile.string());
}

TEST_F(Pictures, AQuitDuringAShareLeavesTheWholeNewPictureAndNothingBesideIt) {
  const fs::path file = dir.path() / "Inkvale.png";
  NativeShareTest::Instance()->OnShare();
  game.Step();
  game.Settle();
  std::string error;
  auto old = ink::LoadPng(file, error);
  ASSERT_TRUE(old) << error;

  // Something new on the screen, then a share and at once a quit, while its picture is queued.
  auto* cover = game.scene.CreateObject("Cover", game.scene.FindByPath("UI Root"));
  auto* w = cover->AddComponent<ink::RectWidget>();
  w->width = 4000;
  w->height = 4000;
  w->color = {1, 0, 1, 1};
  auto& worker = game.scene.GetModule<ink::WorkerModule>()->worker;
  HeldWorker held(worker);
  NativeShareTest::Instance()->OnShare();
  game.scene.Step(gametest::kStep);
  auto* screen = game.scene.GetModule<ink::Compositor>();
  std::vector<ink::Color32> shown;
  screen->ReadPixels(0, 0, screen->width(), screen->height(), shown);
  ASSERT_FALSE(shown == old->GetPixels32());
  held.release.set_value();
  game.scene.Shutdown();  // the quit waits for the write in flight

  auto now = ink::LoadPng(file, error);
  ASSERT_TRUE(now) << error;
  std::vector<ink::Color32> written = now->GetPixels32();
  ASSERT_EQ(written.size(), shown.size());
  for (auto& p : shown) p.a = 255;  // the file keeps no alpha
  EXPECT_TRUE(written == shown);    // the new picture, every pixel of it
  std::vector<fs::path> left;
  for (auto& e : fs::directory_iterator(dir.path()))
    if (e.is_regular_file() && e.path().filename() != "prefs.json" &&
        e.path().filename() != "notifications.json")
      left.push_back(e.path().filename());
  EXPECT_EQ(left, std::vector<fs::path>{"Inkvale.png"});  // no temporary file beside it
  EXPECT_EQ(game.scene.GetModule<ink::Share>()->shared().size(), 2u);
}

// The player hears where a shared picture went when no app took it: the folder alone, or
// nothing at all; a share an app took says nothing.
TEST(ShareNote, WithoutAnAppToSendItTheNoteSaysWhereThePictureIs) {
  struct Case {
    std::vector<std::string> missing;
    bool note;
  };
  for (const Case& c :
       {Case{{}, false}, Case{{"xdg-email"}, true}, Case{{"xdg-email", "xdg-open"}, true}}) {
    ink::test::TempDir dir(std::to_string(c.missing.size()));
    ink::Scene scene;
    auto launcher = std::make_unique<ink::RecordingLauncher>();
    launcher->missing = c.missing;
    // Added first, so it serves the scene's share requests.
    scene.AddModule<ink::DesktopShare>(std::move(launcher));
    app::EngineConfig config;
    config.dataDir = dir.path();
    app::AddEngineModules(scene, config);
    BuildGameScene(scene);
    scene.Step(1.0f / 60);
    ink::Log::SetEcho(false);
    NativeShareTest::Instance()->OnShare();
    scene.Step(1.0f / 60);
    // The picture is written on the worker; its share follows on the main thread.
    scene.GetModule<ink::WorkerModule>()->worker.Drain();
    ShortNote* note = ShortNote::Find(scene);
    ASSERT_NE(note, nullptr);
    const std::string where = fs::absolute(dir.path() / "Inkvale.png").string();
    EXPECT_EQ(note->shown(), c.note ? NativeShareTest::SavedAtNote(where) : "")
        << c.missing.size() << " missing";
    if (c.note) {
      EXPECT_EQ(note->shown(), "No app took the picture. It is saved at " + where);
    }
    scene.Shutdown();
  }
}
