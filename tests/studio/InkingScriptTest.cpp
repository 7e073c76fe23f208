// Two tattoos inked by the built game from a script, as a player would: the heart in teal, the
// star beside it in red, done and finish. The screenshots must show each design's shape in its
// ink on her back.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "engine/render/Png.h"
#include "support/Files.h"
#include "support/Pixels.h"
#include "support/TempDir.h"

namespace fs = std::filesystem;

namespace {

using ink::test::Read;

// A design's ink as it shows on the page: its solid pixels at the stencil's size (150 units for
// the 256 pixels of the picture), seen at 3/4.
float ShownInk(const fs::path& design, float shotScale) {
  ink::TexturePtr d = ink::test::ReadPng(design);
  if (!d) return 0;
  int solid = 0;
  for (size_t i = 3; i < d->data().size(); i += 4) solid += d->data()[i] >= 128;
  const float k = 150.0f / 256.0f * shotScale;
  return float(solid) * k * k;
}

nlohmann::json Stencil(const nlohmann::json& dump, int nth) {
  int seen = 0;
  for (const auto& o : dump["objects"])
    if (o["name"] == "TattooOnBody" && seen++ == nth) return o["rect"];
  return {};
}

}  // namespace

TEST(InkingScript, TwoTattoosInkedWithTheMachineShowTheirDesignsInTheirInks) {
  ink::test::TempDir dir;
  fs::create_directories(dir / "shots");
  fs::create_directories(dir / "data");
  std::string cmd = "cd '" + dir.string() + "' && '" + INKVALE_BINARY +
                    "' --headless --seed 1 --now 2024-03-05T10:00:00 --data-dir data --script '" +
                    INKVALE_INKING_SCRIPT + "' 2>stderr.txt";
  int status = std::system(cmd.c_str());
  ASSERT_TRUE(WIFEXITED(status));
  ASSERT_EQ(WEXITSTATUS(status), 0) << Read(dir / "stderr.txt");

  const char* assets = std::getenv("INKVALE_ASSET_DIR");
  ASSERT_NE(assets, nullptr) << "CTest names the asset folder";
  const fs::path designs = fs::path(assets) / "BodyTattoos";
  struct Tattoo {
    const char* shot;
    const char* dump;
    int stencil;
    ink::Color32 ink;
    const char* design;
  };
  const Tattoo tattoos[] = {
      {"2-inked.png", "2-inked.json", 0, {0, 140, 140, 255}, "HeartsTattoos/1.png"},
      {"3-inked.png", "3-inked.json", 1, {204, 20, 30, 255}, "StarsTattoos/1.png"}};
  for (const auto& t : tattoos) {
    SCOPED_TRACE(t.shot);
    ink::TexturePtr shot = ink::test::ReadPng(dir / "shots" / t.shot);
    ASSERT_NE(shot, nullptr);
    auto rect = Stencil(nlohmann::json::parse(Read(dir / "shots" / t.dump)), t.stencil);
    ASSERT_FALSE(rect.is_null());
    const float s = float(shot->width()) / 720.0f;
    const float expected = ShownInk(designs / t.design, s);
    ASSERT_GT(expected, 500);
    // The texture keeps row 0 at the bottom, as the page's y runs.
    const int inked = ink::test::Near(*shot, t.ink, rect["x"], rect["y"], rect["w"], rect["h"]);
    EXPECT_GE(float(inked), 0.9f * expected);
    EXPECT_LE(float(inked), 1.1f * expected) << "ink outside the design";
  }
  // The first tattoo is still there when the second is done, and the final screen shows both.
  ink::TexturePtr final = ink::test::ReadPng(dir / "shots" / "4-final.png");
  ASSERT_NE(final, nullptr);
  EXPECT_GT(ink::test::Near(*final, {0, 140, 140, 255}, -360, -640, 720, 1280), 100);
  EXPECT_GT(ink::test::Near(*final, {204, 20, 30, 255}, -360, -640, 720, 1280), 100);
}
