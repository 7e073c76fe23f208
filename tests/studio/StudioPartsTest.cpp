// The studio's small parts on their own (the probe's clamp and narrow designs, the render-queue
// helpers) and the studio opened on assets with pictures missing.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleEmitter.h"
#include "game/studio/SetRenderQueue.h"
#include "game/studio/SetRenderQueueParticles.h"
#include "game/studio/TattooCollision.h"
#include "studio/StudioFixture.h"

namespace fs = std::filesystem;
using inkvale::TattooCollision;

namespace studiotest {

// Clamp is a static function that maps a wished-for position to an allowed one. In these cases x
// stays within -350 to 15 and y within 130 to 425, and z passes through.
TEST(TattooCollisionClamp, HoldsTheStencilOnHerBackStepByStep) {
  struct Case {
    ink::Vec3 in, out;
  };
  // Near the top x narrows to the column from -140 to -120, so {-200, 400} moves right to -140 and
  // {-100, 400} moves left to -120.
  const Case cases[] = {
      {{-100, 500, 7}, {-120, 425, 7}},  // above: back to the top, then into the nape's column
      {{-200, 100, 0}, {-200, 130, 0}},  // below
      {{-100, 400, 0}, {-120, 400, 0}},  // the top band
      {{-200, 400, 0}, {-140, 400, 0}},
      {{-130, 431, 0}, {-130, 425, 0}},  // clamped to 425 first, so it is in the band
      {{-400, 200, 0}, {-350, 200, 0}},
      {{40, 200, 0}, {15, 200, 0}},
      {{-100, 300, 0}, {-100, 300, 0}},  // where a new stencil starts
  };
  for (const auto& c : cases)
    EXPECT_EQ(TattooCollision::Clamp(c.in), c.out) << c.in.x << "," << c.in.y;
}

// The numbers count from zero, so Floral 9 is the design whose item is named "10" in the chooser.
TEST(TattooCollisionClamp, NarrowDesignsAreTheTallSlimOnes) {
  for (int n : {2, 3, 4, 5}) EXPECT_TRUE(TattooCollision::IsNarrowDesign("TribalTattoos", n));
  EXPECT_TRUE(TattooCollision::IsNarrowDesign("FloralTattoos", 3));
  EXPECT_TRUE(TattooCollision::IsNarrowDesign("FloralTattoos", 9));
  EXPECT_TRUE(TattooCollision::IsNarrowDesign("GeometricalTattoos", 0));
  // The neighbour of a narrow design is not narrow itself, and below, a number that is narrow in
  // one category is not in another.
  EXPECT_FALSE(TattooCollision::IsNarrowDesign("FloralTattoos", 8));
  EXPECT_FALSE(TattooCollision::IsNarrowDesign("TribalTattoos", 1));
  EXPECT_FALSE(TattooCollision::IsNarrowDesign("HeartsTattoos", 2));
}

// The helpers are run in a bare scene, with the references wired by hand.
TEST(RenderQueueHelpers, AWidgetSharesTheRenderersPictureAndParticlesGetAQueueOfTheirOwn) {
  ink::Scene scene;
  auto* canvas = scene.CreateObject("Canvas");
  auto* renderer = canvas->AddComponent<ink::MeshRenderer>();
  renderer->material = std::make_shared<ink::Material>("Canvas");
  auto picture = std::make_shared<ink::Texture>(4, 4);
  renderer->material->SetTexture("_MainTex", picture);
  auto* view = scene.CreateObject("View")->AddComponent<ink::TextureWidget>();
  auto* show = canvas->AddComponent<inkvale::SetRenderQueue>();
  show->tattooTexture = ink::Ref<ink::TextureWidget>(view);
  show->ren = ink::Ref<ink::Renderer>(renderer);

  auto shared = std::make_shared<ink::Material>("Sparkle");
  auto* a = scene.CreateObject("A")->AddComponent<ink::ParticleEmitter>();
  auto* b = scene.CreateObject("B")->AddComponent<ink::ParticleEmitter>();
  // Both emitters start on one material, so a queue written into the shared one could show up on
  // b, which has no helper.
  a->material = b->material = shared;
  auto* queue = a->object().AddComponent<inkvale::SetRenderQueueParticles>();
  queue->renderQueue = 3100;
  scene.Step(0.016f);

  // The same texture pointer is expected, not a copy of the picture.
  EXPECT_EQ(view->mainTexture, picture);
  EXPECT_EQ(a->renderQueue(), 3100);
  EXPECT_EQ(b->renderQueue(), ink::kDefaultRenderQueue);
  EXPECT_EQ(b->material, shared);
  EXPECT_EQ(queue->mMat, a->material);
  EXPECT_EQ(queue->ren.get(), a);
}

// A copy of the assets with the girls, one design folder and the backgrounds gone.
struct MissingPictures : ::testing::Test {
  // The process id in the folder's name keeps test processes running side by side out of each
  // other's copy.
  fs::path copy;
  std::string oldRoot;
  void SetUp() override {
    const char* root = std::getenv("INKVALE_ASSET_DIR");
    ASSERT_NE(root, nullptr);
    // Kept as a string of its own, because the pointer from getenv may not survive the setenv
    // below.
    oldRoot = root;
    copy = fs::temp_directory_path() / ("inkvale-assets-" + std::to_string(::getpid()));
    fs::remove_all(copy);
    fs::copy(root, copy, fs::copy_options::recursive);
    fs::rename(copy / "TatooGirls", copy / "TatooGirls-gone");
    fs::rename(copy / "BodyTattoos/HeartsTattoos", copy / "BodyTattoos/HeartsTattoos-gone");
    fs::rename(copy / "Backgrounds", copy / "Backgrounds-gone");
    ::setenv("INKVALE_ASSET_DIR", copy.c_str(), 1);
    // The missing pictures are expected, so their messages stay off the console, and the log
    // starts empty for the searches in the test.
    ink::Log::SetEcho(false);
    ink::Log::Clear();
  }
  void TearDown() override {
    ::setenv("INKVALE_ASSET_DIR", oldRoot.c_str(), 1);
    fs::remove_all(copy);
    ink::Log::SetEcho(true);
  }
};

TEST_F(MissingPictures, TheStudioOpensEmptyWhereAPictureIsMissingAndSaysWhichPath) {
  // Studio is abstract without a TestBody. Building it here, not inheriting from it, creates the
  // scene after SetUp has pointed the variable at the copy.
  struct Open : Studio {
    void TestBody() override {}
  } studio;
  studio.Enter(1);
  inkvale::TattooMakingPanel& p = studio.panel();
  EXPECT_EQ(p.girlTexture->mainTexture, nullptr);
  EXPECT_EQ(p.bgTexture->mainTexture, nullptr);
  EXPECT_TRUE(ink::Log::Contains("Missing asset: " + (copy / "TatooGirls/Girl-1.png").string()));
  EXPECT_TRUE(ink::Log::Contains("Missing asset: " + (copy / "Backgrounds/1.png").string()));

  studio.StartWork();
  studio.ChooseDesign("HeartsTattoos", "2");
  // A failed ASSERT inside a helper returns from that helper alone, so the stencil is checked here
  // before it is used.
  ASSERT_TRUE(p.tattoo);
  EXPECT_EQ(p.tattoo->child(1)->GetComponent<ink::TextureWidget>()->mainTexture, nullptr);
  EXPECT_TRUE(
      ink::Log::Contains("Missing asset: " + (copy / "BodyTattoos/HeartsTattoos/2.png").string()));
  // Locked and inked anyway: nothing shows, nothing breaks.
  studio.LockAndPickInk("Black");
  // Size 100 with a row step of 40 gives three rows, at 50, 10 and -30 from the centre.
  studio.InkAlong(Studio::ZigZag(studio.PageOf(p.tattoo->transform().position()), 100, 40));
  ASSERT_TRUE(studio.Tap("ToolsGrid/DoneButton"));
  ASSERT_TRUE(studio.Tap("BackgroundsButton"));
  // Backdrop 2 is missing as well: the picture stays empty, yet the choice still closes the sheet.
  p.OnBackgroundClicked(studio.Find("BackgroundsGrid/Scroll/Items/2"));
  EXPECT_EQ(p.bgTexture->mainTexture, nullptr);
  EXPECT_FALSE(p.bgsGrid->activeSelf());
}

}  // namespace studiotest
