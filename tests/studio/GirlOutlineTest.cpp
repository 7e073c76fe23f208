// The girls' geometry JSON as the studio reads it for the outline of her back.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "game/studio/GirlOutline.h"

namespace {

TEST(GirlOutline, TheShippedGirlsTraceTheirBacksInsideTheirPictures) {
  for (int girl = 0; girl < 3; ++girl) {
    SCOPED_TRACE(girl);
    std::ifstream in(std::string(std::getenv("INKVALE_ASSET_DIR")) + "/TatooGirls/Girl-" +
                     std::to_string(girl) + ".json");
    std::stringstream text;
    text << in.rdbuf();
    std::string error;
    auto outline = inkvale::ParseGirlOutline(text.str(), &error);
    EXPECT_EQ(error, "");
    EXPECT_EQ(outline.width, 1100);
    EXPECT_EQ(outline.height, 2100);
    ASSERT_GE(outline.points.size(), 3u);
    for (auto p : outline.points) {
      EXPECT_TRUE(p.x > 0 && p.x < outline.width && p.y > 0 && p.y < outline.height);
    }
  }
}

TEST(GirlOutline, BrokenTextOrFieldsGiveNoOutlineAndSayWhy) {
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
    auto outline = inkvale::ParseGirlOutline(text, &error);
    EXPECT_TRUE(outline.points.empty());
    EXPECT_NE(error, "");
  }
}

}  // namespace
