#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "engine/assets/Assets.h"
#include "engine/core/Log.h"
#include "engine/core/Worker.h"
#include "engine/render/Png.h"
#include "render/RenderFixture.h"
#include "support/TempDir.h"

using namespace ink;
using namespace ink::testing;

namespace {
class AssetsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::create_directories(root / "TatooGirls");
    ASSERT_TRUE(SavePng(*Solid(3, 5, kRed), root / "TatooGirls/Girl-0.png"));
    ASSERT_TRUE(SavePng(*Solid(2, 2, kGreen), root / "TatooGirls/Girl-1.png"));
    std::ofstream(root / "TatooGirls/Girl-2.png") << "garbage";
    Log::Clear();
  }
  ink::test::TempDir root;
};
}  // namespace

TEST_F(AssetsTest, LoadsByNameFromTheRootAndCaches) {
  Assets assets(root);
  TexturePtr girl = assets.LoadTexture("TatooGirls/Girl-0");
  ASSERT_TRUE(girl);
  EXPECT_EQ(girl->width(), 3);
  EXPECT_EQ(girl->height(), 5);
  EXPECT_EQ(girl->name, "Girl-0");
  EXPECT_EQ(girl->GetPixels32()[0], kRed);
  EXPECT_EQ(assets.LoadTexture("TatooGirls/Girl-0"), girl);
  EXPECT_EQ(assets.ResolvePath("Sounds/Click", ".wav"), root / "Sounds/Click.wav");
  EXPECT_EQ(assets.ResolvePath("prefs", "json"), root / "prefs.json");
}

// Sounds: the compressed file where there is one (the page's), else the WAV; a missing sound
// names the WAV it looked for.
TEST_F(AssetsTest, ResolvesASoundToItsOggBeforeItsWav) {
  Assets assets(root);
  std::filesystem::create_directories(root / "Audio");
  for (const char* f : {"Audio/Both.ogg", "Audio/Both.wav", "Audio/Wav.wav"})
    std::ofstream(root / f) << "x";
  std::filesystem::create_directories(root / "Audio/Folder.ogg");
  EXPECT_EQ(assets.ResolveSound("Audio/Both"), root / "Audio/Both.ogg");
  EXPECT_EQ(assets.ResolveSound("Audio/Wav"), root / "Audio/Wav.wav");
  EXPECT_EQ(assets.ResolveSound("Audio/Folder"), root / "Audio/Folder.wav");
  EXPECT_EQ(assets.ResolveSound("Audio/None"), root / "Audio/None.wav");
  EXPECT_EQ(assets.ResolveSound("../Audio/Both"), std::filesystem::path());
}

TEST_F(AssetsTest, MissingBrokenAndEscapingNamesLoadAsNothingWithAWarning) {
  Assets assets(root);
  EXPECT_EQ(assets.LoadTexture("TatooGirls/Girl-9"), nullptr);
  EXPECT_EQ(
      Log::Count(LogLevel::Warning, "Missing asset: " + (root / "TatooGirls/Girl-9.png").string()),
      1);
  // Not cached: each attempt looks again (and says so again).
  EXPECT_EQ(assets.LoadTexture("TatooGirls/Girl-9"), nullptr);
  EXPECT_EQ(Log::CountPrefix("Missing asset: "), 2);

  EXPECT_EQ(assets.LoadTexture("TatooGirls/Girl-2"), nullptr);
  EXPECT_EQ(Log::CountPrefix("Broken asset: " + (root / "TatooGirls/Girl-2.png").string()), 1);

  for (const char* bad : {"../secret", "TatooGirls/../../etc/passwd", "/etc/passwd", ""}) {
    EXPECT_EQ(assets.LoadTexture(bad), nullptr) << bad;
    EXPECT_EQ(assets.ResolvePath(bad, ".json"), std::filesystem::path()) << bad;
  }
  EXPECT_EQ(Log::CountPrefix("Asset name refused"), 4);
}

TEST_F(AssetsTest, UnloadDropsOnlyWhatNothingHolds) {
  Assets assets(root);
  TexturePtr held = assets.LoadTexture("TatooGirls/Girl-0");
  assets.LoadTexture("TatooGirls/Girl-1");  // dropped by the caller at once
  EXPECT_EQ(assets.UnloadUnusedAssets(), 1);
  EXPECT_TRUE(assets.IsCached("TatooGirls/Girl-0"));
  EXPECT_FALSE(assets.IsCached("TatooGirls/Girl-1"));
  EXPECT_EQ(assets.LoadTexture("TatooGirls/Girl-0"), held);
  held.reset();
  EXPECT_EQ(assets.UnloadUnusedAssets(), 1);
  EXPECT_EQ(assets.UnloadUnusedAssets(), 0);
}

TEST_F(AssetsTest, RootComesFromTheEnvironment) {
  const char* old = std::getenv("INKVALE_ASSET_DIR");
  std::string saved = old ? old : "";
  setenv("INKVALE_ASSET_DIR", root.path().c_str(), 1);
  Scene scene;
  auto& assets = scene.AddModule<Assets>();
  EXPECT_EQ(Assets::Current(), &assets);
  EXPECT_EQ(assets.root(), root.path());
  EXPECT_TRUE(assets.LoadTexture("TatooGirls/Girl-1"));
  unsetenv("INKVALE_ASSET_DIR");
  EXPECT_EQ(Assets().root(), std::filesystem::path(INKVALE_DEFAULT_ASSET_DIR));
  if (old) setenv("INKVALE_ASSET_DIR", saved.c_str(), 1);
}

// A scene with the app's headless worker: results come at the second frame end after their post.
struct AheadScene {
  Scene scene;
  WorkerModule& work = scene.AddModule<WorkerModule>(/*lockstep=*/true);
  Assets& assets;
  explicit AheadScene(const std::filesystem::path& root) : assets(scene.AddModule<Assets>(root)) {}
  void Frames(int n) {
    for (int i = 0; i < n; ++i) scene.Step(1.0f / 60);
  }
};

TEST_F(AssetsTest, PicturesDecodedAheadAreTakenWithoutADecodeHere) {
  AheadScene s(root);
  Assets& assets = s.assets;
  assets.LoadAhead("TatooGirls/Girl-0");
  EXPECT_TRUE(assets.IsOnItsWay("TatooGirls/Girl-0"));
  s.Frames(2);
  ASSERT_TRUE(assets.IsHeldAhead("TatooGirls/Girl-0"));
  EXPECT_FALSE(assets.IsCached("TatooGirls/Girl-0"));
  TexturePtr girl = assets.LoadTexture("TatooGirls/Girl-0");
  ASSERT_TRUE(girl);
  EXPECT_EQ(girl->form(), PixelForm::Premultiplied);
  EXPECT_EQ(girl->GetPixels32()[0], kRed);
  EXPECT_EQ(girl->name, "Girl-0");
  EXPECT_FALSE(assets.IsHeldAhead("TatooGirls/Girl-0"));
  EXPECT_EQ(assets.decodes().here, 0u);
  EXPECT_EQ(assets.decodes().ahead, 1u);
  assets.LoadAhead("TatooGirls/Girl-0");  // cached: nothing to do
  EXPECT_FALSE(assets.IsOnItsWay("TatooGirls/Girl-0"));

  // Asked for before it came: decoded here, and the worker's copy is dropped.
  assets.LoadAhead("TatooGirls/Girl-1");
  TexturePtr early = assets.LoadTexture("TatooGirls/Girl-1");
  EXPECT_EQ(assets.decodes().here, 1u);
  EXPECT_EQ(assets.decodes().aheadTooLate, 1u);
  s.Frames(2);
  EXPECT_FALSE(assets.IsHeldAhead("TatooGirls/Girl-1"));
  EXPECT_EQ(assets.LoadTexture("TatooGirls/Girl-1"), early);

  // Broken or missing: nothing is held, and the LoadTexture that asks says why, once.
  assets.LoadAhead("TatooGirls/Girl-2");
  assets.LoadAhead("TatooGirls/Girl-9");
  assets.LoadAhead("../secret");
  s.Frames(2);
  EXPECT_FALSE(assets.IsHeldAhead("TatooGirls/Girl-2"));
  EXPECT_FALSE(assets.IsHeldAhead("TatooGirls/Girl-9"));
  EXPECT_EQ(Log::CountPrefix("Broken asset: "), 0);
  EXPECT_EQ(assets.LoadTexture("TatooGirls/Girl-2"), nullptr);
  EXPECT_EQ(Log::CountPrefix("Broken asset: " + (root / "TatooGirls/Girl-2.png").string()), 1);
}

TEST_F(AssetsTest, WhatWasDecodedAheadAndNeverAskedForGoesWithItsScreen) {
  AheadScene s(root);
  Assets& assets = s.assets;
  assets.LoadAhead("TatooGirls/Girl-0");
  s.Frames(2);
  ASSERT_TRUE(assets.IsHeldAhead("TatooGirls/Girl-0"));
  assets.UnloadUnusedAssets();                          // an unload of the same screen keeps it
  assets.UnloadUnusedAssetsSoon(/*screenLeft=*/false);  // a popup closed
  s.Frames(3);
  EXPECT_TRUE(assets.IsHeldAhead("TatooGirls/Girl-0"));
  assets.UnloadUnusedAssetsSoon();  // the screen left
  s.Frames(3);
  EXPECT_FALSE(assets.IsHeldAhead("TatooGirls/Girl-0"));

  // And never more than a few wait at once: the oldest go first.
  for (size_t i = 0; i <= Assets::kHeldAhead; ++i) {
    ASSERT_TRUE(SavePng(*Solid(2, 2, kGreen), root / ("Many-" + std::to_string(i) + ".png")));
    assets.LoadAhead("Many-" + std::to_string(i));
  }
  s.Frames(2);
  EXPECT_FALSE(assets.IsHeldAhead("Many-0"));
  for (size_t i = 1; i <= Assets::kHeldAhead; ++i)
    EXPECT_TRUE(assets.IsHeldAhead("Many-" + std::to_string(i))) << i;
}

// A screen left and the next one's decode ahead asked for in the same frame: the decode starts
// only once the left screen's pictures are gone, so the two never sit in memory together.
TEST_F(AssetsTest, DecodesAheadWaitForTheLeftScreensUnload) {
  AheadScene s(root);
  Assets& assets = s.assets;
  ASSERT_TRUE(assets.LoadTexture("TatooGirls/Girl-0"));  // the left screen's, held by nothing
  assets.UnloadUnusedAssetsSoon();
  assets.LoadAhead("TatooGirls/Girl-1");
  EXPECT_TRUE(assets.IsOnItsWay("TatooGirls/Girl-1"));
  EXPECT_EQ(s.work.worker.pending(), 0u);
  s.Frames(1);
  EXPECT_EQ(s.work.worker.pending(), 0u);
  s.Frames(1);  // the second unload frame: the left screen's picture is gone, then the post
  EXPECT_FALSE(assets.IsCached("TatooGirls/Girl-0"));
  EXPECT_EQ(s.work.worker.pending(), 1u);
  s.Frames(2);
  EXPECT_TRUE(assets.IsHeldAhead("TatooGirls/Girl-1"));
  ASSERT_TRUE(assets.LoadTexture("TatooGirls/Girl-1"));
  EXPECT_EQ(assets.decodes().ahead, 1u);
}

// Asked for while its decode ahead still waits for that unload: decoded here once, and the
// waiting decode is not started (the picture would sit in memory twice when it came).
TEST_F(AssetsTest, APictureDecodedHereIsNotDecodedAheadAgain) {
  AheadScene s(root);
  Assets& assets = s.assets;
  assets.UnloadUnusedAssetsSoon();
  assets.LoadAhead("TatooGirls/Girl-1");
  TexturePtr girl;
  bool handed = false;
  assets.LoadTextureAsync("TatooGirls/Girl-1", TextureUse::Drawn,
                          [&](TexturePtr t) { handed = t == girl; });
  girl = assets.LoadTexture("TatooGirls/Girl-1");
  ASSERT_TRUE(girl);
  EXPECT_EQ(assets.decodes().aheadTooLate, 1u);
  s.Frames(2);
  EXPECT_EQ(s.work.worker.pending(), 0u);
  EXPECT_FALSE(assets.IsOnItsWay("TatooGirls/Girl-1"));
  EXPECT_TRUE(handed);  // the caller waiting for it gets the one decoded here
  s.Frames(2);
  EXPECT_FALSE(assets.IsHeldAhead("TatooGirls/Girl-1"));
  EXPECT_EQ(assets.decodes().here, 1u);
  EXPECT_EQ(assets.decodes().ahead, 0u);
}

TEST_F(AssetsTest, LoadTextureAsyncHandsThePictureOverInALaterFrame) {
  AheadScene s(root);
  TexturePtr got;
  int calls = 0;
  s.assets.LoadTextureAsync("TatooGirls/Girl-1", TextureUse::Drawn, [&](TexturePtr t) {
    got = std::move(t);
    ++calls;
  });
  s.Frames(1);
  EXPECT_EQ(calls, 0);
  s.Frames(1);
  ASSERT_EQ(calls, 1);
  ASSERT_TRUE(got);
  EXPECT_EQ(got->GetPixels32()[0], kGreen);
  EXPECT_TRUE(s.assets.IsCached("TatooGirls/Girl-1"));
  EXPECT_EQ(s.assets.decodes().here, 0u);
  // Cached: at once. Missing: a later frame, with nothing and the warning.
  s.assets.LoadTextureAsync("TatooGirls/Girl-1", TextureUse::Drawn, [&](TexturePtr t) {
    EXPECT_EQ(t, got);
    ++calls;
  });
  EXPECT_EQ(calls, 2);
  s.assets.LoadTextureAsync("TatooGirls/Girl-9", TextureUse::Drawn, [&](TexturePtr t) {
    EXPECT_EQ(t, nullptr);
    ++calls;
  });
  s.Frames(2);
  EXPECT_EQ(calls, 3);
  EXPECT_EQ(Log::CountPrefix("Missing asset: "), 1);

  // Without a worker the picture is decoded here and handed over at once.
  Scene bare;
  Assets& plain = bare.AddModule<Assets>(root);
  plain.LoadTextureAsync("TatooGirls/Girl-0", TextureUse::ReadBack, [&](TexturePtr t) {
    ASSERT_TRUE(t);
    EXPECT_EQ(t->form(), PixelForm::Straight);
    ++calls;
  });
  EXPECT_EQ(calls, 4);
}
