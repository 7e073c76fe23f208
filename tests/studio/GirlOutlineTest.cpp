// The girls' geometry JSON as the studio reads it for the outline of her back.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "engine/assets/Assets.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "game/studio/GirlOutline.h"
#include "support/TempDir.h"

namespace {

TEST(GirlOutline, TheShippedGirlsTraceTheirBacksInsideTheirPictures) {
  for (int girl = 0; girl < 3; ++girl) {
    SCOPED_TRACE(girl);
    std::ifstream in(std::string(std::getenv("INKVALE_ASSET_DIR")) + "/TatooGirls/Girl-" +
                     std::to_string(girl) + ".json");
    std::stringstream text;
    text << in.rdbuf();
    std::string error;
    // A file that could not be opened arrives here as empty text, which the parser refuses, so the
    // error check below also catches a missing file.
    auto outline = inkvale::ParseGirlOutline(text.str(), error);
    EXPECT_EQ(error, "");
    EXPECT_EQ(outline.width, 1100);
    EXPECT_EQ(outline.height, 2100);
    // Fatal, since an empty outline would pass the loop below without checking a single point.
    ASSERT_GE(outline.points.size(), 3u);
    for (auto p : outline.points) {
      EXPECT_TRUE(p.x > 0 && p.x < outline.width && p.y > 0 && p.y < outline.height);
    }
  }
}

TEST(GirlOutline, BrokenTextOrFieldsGiveNoOutlineAndSayWhy) {
  // In order: empty text, text cut off before its closing brackets, no width, no outline, a
  // coordinate given as text, a point with one number, and a width given as text.
  for (const char* text : {
           "",
           "{\"width\":1100,\"height\":2100,\"backOutline\":[[1,2],[3,4]",
           "{\"height\":2100,\"backOutline\":[[1,2],[3,4],[5,6]]}",
           "{\"width\":1100,\"height\":2100}",
           "{\"width\":1100,\"height\":2100,\"backOutline\":[[1,2],[3,\"4\"],[5,6]]}",
           "{\"width\":1100,\"height\":2100,\"backOutline\":[[1,2],[3],[5,6]]}",
           "{\"width\":\"wide\",\"height\":2100,\"backOutline\":[[1,2],[3,4],[5,6]]}",
       }) {
    SCOPED_TRACE(text);
    std::string error;
    auto outline = inkvale::ParseGirlOutline(text, error);
    // All or nothing: the sound point [1,2] ahead of a bad one is not kept either.
    EXPECT_TRUE(outline.points.empty());
    EXPECT_NE(error, "");
  }
}

// Numbers that parse but no picture has: refused with what is wrong, so no frame lays thousands
// of colliders or a collider at infinity.
TEST(GirlOutline, SizesAndPointsBeyondAPictureAreRefused) {
  auto with = [](const std::string& size, const std::string& points) {
    return "{" + size + ",\"backOutline\":[" + points + "]}";
  };
  const std::string size = "\"width\":1100,\"height\":2100";
  const std::string three = "[1,2],[3,4],[5,6]";
  std::string many;
  // One point over the limit of 4096. Each lies inside the picture, so the count alone is what
  // gets refused.
  for (int i = 0; i < 4097; ++i) many += std::string(i ? "," : "") + "[1,2]";
  struct Case {
    std::string text;
    std::string error;
  };
  // Each case breaks one rule, and the message must match to the letter. 1e39 is past what a float
  // holds (about 3.4e38), yet the message still shows it as 1e+39 and not as infinity. Points are
  // numbered from 0.
  const Case cases[] = {
      {with("\"width\":1e39,\"height\":2100", three),
       "the size 1e+39 x 2100.0 is not a picture's (1 to 8192 a side)"},
      {with("\"width\":1100,\"height\":0", three),
       "the size 1100.0 x 0.0 is not a picture's (1 to 8192 a side)"},
      {with("\"width\":8193,\"height\":2100", three),
       "the size 8193.0 x 2100.0 is not a picture's (1 to 8192 a side)"},
      {with(size, "[1,2],[1e39,4],[5,6]"), "point 1 (1e+39, 4.0) lies outside the picture"},
      {with(size, "[1,2],[3,4],[-1,6]"), "point 2 (-1.0, 6.0) lies outside the picture"},
      {with(size, "[1100.5,2],[3,4],[5,6]"), "point 0 (1100.5, 2.0) lies outside the picture"},
      {with(size, many), "\"backOutline\" has 4097 points, more than 4096"},
  };
  for (const Case& c : cases) {
    std::string error;
    auto outline = inkvale::ParseGirlOutline(c.text, error);
    EXPECT_TRUE(outline.points.empty()) << c.error;
    EXPECT_EQ(error, c.error);
  }
  // At the bounds it is a picture's outline.
  std::string error;
  // Both size limits are used at once, and points on the very edge, such as [8192,1], are
  // accepted: the bounds are inclusive.
  EXPECT_EQ(
      inkvale::ParseGirlOutline(with("\"width\":8192,\"height\":1", "[0,0],[8192,1],[4,0]"), error)
          .points.size(),
      3u);
  EXPECT_EQ(error, "");
}

// The file beside her picture: read through the scene's assets; a missing or broken one gives no
// outline and a warning naming it.
TEST(GirlOutline, HerBackIsReadBesideHerPictureOrWarnedAbout) {
  ink::test::TempDir dir;
  std::filesystem::create_directories(dir / "TatooGirls");
  ink::Scene scene;
  scene.AddModule<ink::Assets>(dir);
  // Built the same way as the logged path, because the missing-file warning is compared whole.
  const std::string path = (dir / "TatooGirls/Girl-1.json").string();
  ink::Log::Clear();
  EXPECT_TRUE(inkvale::ReadBackOutline(scene, 1).points.empty());
  EXPECT_EQ(ink::Log::Count(ink::LogLevel::Warning,
                            "Missing asset: " + path + " (no outline colliders for her)"),
            1);

  // The temporary stream closes at the end of the statement, so the text is on disk before the
  // read. It is valid JSON that lacks only the outline.
  std::ofstream(path) << "{\"width\":1100,\"height\":2100}";
  EXPECT_TRUE(inkvale::ReadBackOutline(scene, 1).points.empty());
  EXPECT_EQ(ink::Log::CountPrefix("Broken asset: " + path + ": "), 1);

  // Overwrites the broken file; the same scene must now read the new text, so an earlier failure
  // may not stick.
  std::ofstream(path) << "{\"width\":1100,\"height\":2100,\"backOutline\":[[1,2],[3,4],[5,6]]}";
  // Drops the earlier "Broken asset" warning, which would otherwise spoil the zero count at the
  // end.
  ink::Log::Clear();
  const inkvale::GirlOutline outline = inkvale::ReadBackOutline(scene, 1);
  ASSERT_EQ(outline.points.size(), 3u);
  EXPECT_EQ(outline.points[2].x, 5);
  EXPECT_EQ(outline.width, 1100);
  EXPECT_EQ(ink::Log::CountPrefix("Broken asset"), 0);
}

}  // namespace
