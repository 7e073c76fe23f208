// Keeping a tattoo, played by the built game from a script: ink a heart, finish, press the
// camera and the share button, then read the album's picture and the share file.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/render/Png.h"
#include "support/Files.h"
#include "support/Pixels.h"
#include "support/TempDir.h"

namespace fs = std::filesystem;

namespace {

using ink::test::Read;

// Pixels of a box of the page (layout units, 540 x 960 screen: 0.75 pixels a unit), rows from
// the top as a PNG holds them, without alpha.
std::vector<uint32_t> Box(const ink::Texture& t, float x0, float y0, float x1, float y1) {
  std::vector<uint32_t> out;
  auto px = t.GetPixels32();
  for (int y = int(480 + y0 * 0.75f); y < int(480 + y1 * 0.75f); ++y)
    for (int x = int(270 + x0 * 0.75f); x < int(270 + x1 * 0.75f); ++x) {
      ink::Color32 c = px[size_t(y) * size_t(t.width()) + size_t(x)];
      out.push_back(uint32_t(c.r) << 16 | uint32_t(c.g) << 8 | c.b);
    }
  return out;
}

}  // namespace

TEST(PicturesScript, TheAlbumKeepsTheScreenWithoutItsButtonsAndTheShareFileTheWholeScreen) {
  ink::test::TempDir dir;
  fs::create_directories(dir / "shots");
  std::string cmd = "cd '" + dir.string() + "' && '" + INKVALE_BINARY +
                    "' --headless --seed 3 --now 2024-05-01T14:03:59 --data-dir data --script '" +
                    INKVALE_PICTURES_SCRIPT + "' 2>stderr.txt";
  int status = std::system(cmd.c_str());
  ASSERT_TRUE(WIFEXITED(status));
  ASSERT_EQ(WEXITSTATUS(status), 0) << Read(dir / "stderr.txt");

  std::vector<fs::path> album;
  for (auto& e : fs::directory_iterator(dir / "data" / "Pictures" / "Inkvale"))
    album.push_back(e.path());
  ASSERT_EQ(album.size(), 1u);
  EXPECT_EQ(album[0].filename().string().rfind("Inkvale 2024-05-01_14-", 0), 0u) << album[0];
  auto saved = ink::test::ReadPng(album[0]);
  auto before =
      ink::test::ReadPng(dir / "shots" / "final.png");  // the last frame before the camera
  ASSERT_TRUE(saved && before);
  ASSERT_EQ(saved->width(), 540);
  ASSERT_EQ(saved->height(), 960);
  // The bottom-left corner, where no button stands and no sparkle flies, is the screen as it
  // was; where the camera button stood, the picture shows what is behind it.
  EXPECT_EQ(Box(*saved, -350, -630, -290, -580), Box(*before, -350, -630, -290, -580));
  EXPECT_NE(Box(*saved, 50, -460, 110, -400), Box(*before, 50, -460, 110, -400));

  auto shared = ink::test::ReadPng(dir / "data" / "Inkvale.png");
  ASSERT_TRUE(shared);
  EXPECT_EQ(shared->width(), 540);
  EXPECT_EQ(shared->height(), 960);
  std::string png = Read(dir / "data" / "Inkvale.png");
  ASSERT_GT(png.size(), 26u);
  EXPECT_EQ(int(static_cast<unsigned char>(png[25])), 2);  // RGB, no alpha
}
