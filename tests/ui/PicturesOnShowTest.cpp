// Pictures loaded when their page is shown, and let go when it is hidden.
#include <gtest/gtest.h>

#include "engine/assets/Assets.h"
#include "engine/core/Scene.h"
#include "engine/core/Worker.h"
#include "engine/render/Png.h"
#include "engine/ui/PicturesOnShow.h"
#include "engine/ui/Widget.h"
#include "support/TempDir.h"

using namespace ink;

// A hidden page holds no decoded picture: shown, its widgets get theirs; hidden, they let go
// and the cache drops them once the frame is over; shown again, they load anew. A picture the
// game has put in a widget meanwhile is its own and stays.
TEST(PicturesOnShow, AHiddenPageLetsGoOfItsPicturesAndLoadsThemWhenShownAgain) {
  ink::test::TempDir dir;
  for (const char* name : {"a", "b"})
    ASSERT_TRUE(SavePng(Texture(2, 2), dir / (std::string(name) + ".png")));
  Scene scene;
  Assets& assets = scene.AddModule<Assets>(dir);
  SceneObject* page = scene.CreateObject("Page");
  page->SetActive(false);
  auto* a = scene.CreateObject("A", page)->AddComponent<TextureWidget>();
  auto* b = scene.CreateObject("B", page)->AddComponent<TextureWidget>();
  auto* onShow = page->AddComponent<PicturesOnShow>();
  onShow->Add(*a, "a");
  onShow->Add(*b, "b");
  auto frames = [&] {
    for (int i = 0; i < 3; ++i) scene.Step(1.0f / 60);
  };
  frames();
  EXPECT_EQ(assets.cachedCount(), 0u);

  page->SetActive(true);
  ASSERT_TRUE(a->mainTexture && b->mainTexture);
  EXPECT_EQ(assets.cachedCount(), 2u);
  page->SetActive(false);
  EXPECT_FALSE(a->mainTexture || b->mainTexture);
  frames();
  EXPECT_EQ(assets.cachedCount(), 0u);

  page->SetActive(true);
  ASSERT_TRUE(a->mainTexture && b->mainTexture);
  auto own = std::make_shared<Texture>(1, 1);
  b->mainTexture = own;
  page->SetActive(false);
  frames();
  EXPECT_FALSE(a->mainTexture);
  EXPECT_EQ(b->mainTexture, own);
  EXPECT_EQ(assets.cachedCount(), 0u);
  page->SetActive(true);
  EXPECT_TRUE(a->mainTexture);
  EXPECT_EQ(b->mainTexture, own);
}

// A rising sheet's pictures come from the worker: its show decodes nothing on the frame, they go
// up as they arrive, and one that arrives after the sheet was hidden is not put up.
TEST(PicturesOnShow, ASheetThatRisesTakesItsPicturesFromTheWorkerAsTheyCome) {
  ink::test::TempDir dir;
  for (const char* name : {"a", "b"})
    ASSERT_TRUE(SavePng(Texture(2, 2), dir / (std::string(name) + ".png")));
  Scene scene;
  scene.AddModule<WorkerModule>(/*lockstep=*/true);
  Assets& assets = scene.AddModule<Assets>(dir);
  SceneObject* sheet = scene.CreateObject("Sheet");
  sheet->SetActive(false);
  auto* a = scene.CreateObject("A", sheet)->AddComponent<TextureWidget>();
  auto* b = scene.CreateObject("B", sheet)->AddComponent<TextureWidget>();
  auto* onShow = sheet->AddComponent<PicturesOnShow>();
  onShow->arriveLater = true;
  onShow->Add(*a, "a");
  onShow->Add(*b, "b");
  auto frames = [&] {
    for (int i = 0; i < 3; ++i) scene.Step(1.0f / 60);
  };
  frames();

  sheet->SetActive(true);
  EXPECT_FALSE(a->mainTexture || b->mainTexture);
  frames();
  ASSERT_TRUE(a->mainTexture && b->mainTexture);
  EXPECT_EQ(assets.decodes().here, 0u);
  EXPECT_EQ(assets.decodes().ahead, 2u);

  // Hidden before they come: shown again later, they come again, and only then.
  sheet->SetActive(false);
  frames();
  EXPECT_EQ(assets.cachedCount(), 0u);
  sheet->SetActive(true);
  sheet->SetActive(false);
  frames();
  EXPECT_FALSE(a->mainTexture || b->mainTexture);
  EXPECT_EQ(assets.decodes().here, 0u);
}
