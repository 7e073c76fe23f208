#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "engine/assets/Assets.h"
#include "engine/core/Log.h"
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
