// Other window shapes, played by the built game: a tall phone (443 x 960, and 1080 x 2340), the
// page's own shape (540 x 960) and landscape (960 x 540). Backgrounds and popups' dimmers cover
// the whole window, bars sit at its real top and bottom, the girl stays in the middle, and in
// landscape the sides show the studio's backdrop and nothing else.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <set>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/render/Png.h"
#include "support/Files.h"
#include "support/Pixels.h"
#include "support/TempDir.h"

namespace fs = std::filesystem;

namespace {

using ink::test::Read;

struct Shape {
  int width, height;
  // The window's height in layout units (the page is 720 wide in every window at least as tall
  // as 9:16, 1280 tall in wider ones): 720 * 960 / 443 = 1560.27, 720 * 2340 / 1080 = 1560.
  float viewHeight;
  // The page's column in pixels (a pixel it only partly covers included), in a window wider than
  // the page.
  int pageLeft, pageRight;
};

const Shape kShapes[] = {
    {443, 960, 1560.27f, 0, 443},
    {540, 960, 1280, 0, 540},
    // 720 * 540 / 1280 = 303.75 pixels wide, centred: 328.1 to 631.9.
    {960, 540, 1280, 328, 632},
    {1080, 2340, 1560, 0, 1080},
};

uint32_t Rgb(const ink::Texture& t, int x, int y) {
  const uint8_t* p = &t.data()[(size_t(y) * size_t(t.width()) + size_t(x)) * 4];
  return uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2];
}

// How many colours one edge line of the picture shows: a letterbox bar is one flat colour.
size_t EdgeColours(const ink::Texture& t, bool row, int at) {
  std::set<uint32_t> seen;
  const int n = row ? t.width() : t.height();
  for (int i = 0; i < n; ++i) seen.insert(row ? Rgb(t, i, at) : Rgb(t, at, i));
  return seen.size();
}

nlohmann::json Rect(const nlohmann::json& dump, const std::string& path) {
  for (const auto& o : dump["objects"])
    if (o["path"] == "UI Root/Camera/" + path) return o.value("rect", nlohmann::json());
  return {};
}

class WindowShapes : public ::testing::TestWithParam<Shape> {};

TEST_P(WindowShapes, EveryScreenCoversTheWindowWithItsBarsAtTheEdges) {
  const Shape shape = GetParam();
  ink::test::TempDir dir;
  fs::create_directories(dir / "shots");
  const std::string size = std::to_string(shape.width) + "x" + std::to_string(shape.height);
  std::string cmd = "cd '" + dir.string() + "' && '" + INKVALE_BINARY +
                    "' --headless --seed 5 --now 2024-05-01T14:03:59 --data-dir data --size " +
                    size + " --script '" + INKVALE_SHAPES_SCRIPT + "' 2>stderr.txt";
  int status = std::system(cmd.c_str());
  ASSERT_TRUE(WIFEXITED(status));
  // Every tap of the script found its button through the window's transform.
  ASSERT_EQ(WEXITSTATUS(status), 0) << Read(dir / "stderr.txt");

  auto menu = ink::test::ReadPng(dir / "shots" / "menu.png");
  auto rate = ink::test::ReadPng(dir / "shots" / "rate.png");
  auto studio = ink::test::ReadPng(dir / "shots" / "studio.png");
  auto zoomed = ink::test::ReadPng(dir / "shots" / "zoomed.png");
  ASSERT_TRUE(menu && rate && studio && zoomed);
  ASSERT_EQ(zoomed->width(), shape.width);
  ASSERT_EQ(zoomed->height(), shape.height);

  // No bar of a flat colour along any edge: the screen's own picture reaches every edge.
  for (const auto& [name, shot] :
       {std::pair{"menu", &*menu}, std::pair{"studio", &*studio}, std::pair{"zoomed", &*zoomed}}) {
    EXPECT_GT(EdgeColours(*shot, true, 0), 8u) << name << ": bottom row";
    EXPECT_GT(EdgeColours(*shot, true, shape.height - 1), 8u) << name << ": top row";
    EXPECT_GT(EdgeColours(*shot, false, 0), 8u) << name << ": left column";
    EXPECT_GT(EdgeColours(*shot, false, shape.width - 1), 8u) << name << ": right column";
  }

  // The popup's dimmer darkens the whole window to its edges (60 % black: 40 % remains); the
  // banner at the bottom is drawn over it.
  const int top = shape.height - 1, middle = shape.height / 2, right = shape.width - 1;
  for (auto [x, y] :
       {std::pair{0, top}, std::pair{right, top}, std::pair{0, middle}, std::pair{right, middle}})
    for (int shift : {16, 8, 0}) {
      const int under = int(Rgb(*menu, x, y) >> shift & 255);
      const int over = int(Rgb(*rate, x, y) >> shift & 255);
      EXPECT_LE(over, under * 4 / 10 + 2) << "corner " << x << "," << y;
    }

  // Zoomed in, the girl grows well past the page; beside the page only the backdrop shows,
  // exactly as beside the whole girl before.
  for (int y = 0; y < shape.height; y += 3)
    for (int x = 0; x < shape.width; ++x) {
      if (x >= shape.pageLeft && x < shape.pageRight) continue;
      ASSERT_EQ(Rgb(*zoomed, x, y), Rgb(*studio, x, y)) << "pixel " << x << "," << y;
    }

  // Bars at the window's edges, as far from them as at 9:16; the girl in the middle.
  const auto dump = nlohmann::json::parse(Read(dir / "shots" / "zoomed.json"));
  const float room = (shape.viewHeight - 1280) / 2;
  auto bar = Rect(dump, "InkvalePanel/ToolsGrid/Bar");
  auto done = Rect(dump, "InkvalePanel/ToolsGrid/DoneButton");
  auto menuButton = Rect(dump, "InkvalePanel/CornerBar/MenuButton");
  auto girl = Rect(dump, "InkvalePanel/Girl/GirlPicture");
  ASSERT_FALSE(bar.is_null() || done.is_null() || menuButton.is_null() || girl.is_null());
  EXPECT_NEAR(bar["y"].get<float>(), -617 - room, 0.02f);
  EXPECT_NEAR(done["y"].get<float>() + done["h"].get<float>(), 592 + room, 0.02f);
  EXPECT_NEAR(menuButton["y"].get<float>() + menuButton["h"].get<float>(), 596 + room, 0.02f);
  EXPECT_NEAR(girl["x"].get<float>(), -590, 0.02f);
  EXPECT_NEAR(girl["y"].get<float>(), -1290, 0.02f);
}

INSTANTIATE_TEST_SUITE_P(Sizes, WindowShapes, ::testing::ValuesIn(kShapes),
                         [](const ::testing::TestParamInfo<Shape>& info) {
                           return std::to_string(info.param.width) + "x" +
                                  std::to_string(info.param.height);
                         });

}  // namespace
