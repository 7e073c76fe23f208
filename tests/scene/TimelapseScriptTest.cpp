// The road of a tattoo with its time-lapse, played by the built game from a script: the file in
// the album beside the camera's pictures and the share file, an animated WebP of the page's
// shape that libwebp reads back, and the same file and screenshots from a second run.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <webp/demux.h>

#include <cstdlib>
#include <future>
#include <string>

#include "support/Files.h"
#include "support/TempDir.h"

namespace fs = std::filesystem;

namespace {

using ink::test::Read;

std::string Play(const fs::path& dir) {
  fs::create_directories(dir / "shots");
  std::string cmd = "cd '" + dir.string() + "' && '" + INKVALE_BINARY +
                    "' --headless --seed 5 --now 2024-05-01T14:03:59 --data-dir data --script '" +
                    INKVALE_TIMELAPSE_SCRIPT + "' 2>stderr.txt";
  int status = std::system(cmd.c_str());
  if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return {};
  return "exit " + std::to_string(status) + "\n" + Read(dir / "stderr.txt");
}

}  // namespace

TEST(TimelapseScript, TheRoadsTimelapseIsSavedAndSharedAsTheSameAnimatedWebpEachRun) {
  ink::test::TempDir first("first"), second("second");
  auto a = std::async(std::launch::async, Play, first.path());
  auto b = std::async(std::launch::async, Play, second.path());
  ASSERT_EQ(a.get(), "");
  ASSERT_EQ(b.get(), "");

  // Named by the game's clock when Save was tapped, beside the camera's pictures.
  const fs::path album = first / "data" / "Pictures" / "Inkvale";
  const fs::path saved = album / "Inkvale 2024-05-01_14-04-34.webp";
  ASSERT_TRUE(fs::exists(saved)) << Read(first / "stderr.txt");
  const std::string bytes = Read(saved);
  EXPECT_EQ(Read(first / "data" / "Inkvale.webp"), bytes);
  EXPECT_LE(bytes.size(), 2u << 20);
  for (const auto& e : fs::directory_iterator(album)) EXPECT_EQ(e.path(), saved);

  WebPData data{reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()};
  WebPAnimDecoderOptions options;
  WebPAnimDecoderOptionsInit(&options);
  WebPAnimDecoder* dec = WebPAnimDecoderNew(&data, &options);
  ASSERT_NE(dec, nullptr);
  WebPAnimInfo info;
  WebPAnimDecoderGetInfo(dec, &info);
  EXPECT_EQ(info.canvas_width, 360u);
  EXPECT_EQ(info.canvas_height, 640u);
  EXPECT_GT(info.frame_count, 30u) << "the replay moves";
  int end = 0;
  uint8_t* pixels = nullptr;
  while (WebPAnimDecoderHasMoreFrames(dec)) ASSERT_TRUE(WebPAnimDecoderGetNext(dec, &pixels, &end));
  WebPAnimDecoderDelete(dec);
  EXPECT_EQ(end, 97 * 1000 / 15 + 1500) << "6.5 s of replay, the finished picture held 1.5 s";

  EXPECT_TRUE(Read(second / "data" / "Pictures" / "Inkvale" / saved.filename()) == bytes);
  for (const char* shot : {"timelapse-half.png", "timelapse-ready.png"})
    EXPECT_TRUE(Read(first / "shots" / shot) == Read(second / "shots" / shot)) << shot;
}
