// The road of a tattoo played by the built game from one script, first start to quit: what it
// leaves behind (preferences, reminders, the album's picture, the share file), the ink on her
// back in the last screenshot, and the same screenshots byte for byte from a second run.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <future>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <string>

#include "engine/render/Png.h"
#include "support/Files.h"
#include "support/Pixels.h"
#include "support/TempDir.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kNow = "2024-05-01T14:03:59";

using ink::test::Read;

// Plays the road in `dir` (which gets shots/ and data/); returns the run's stderr on failure.
std::string PlayRoad(const fs::path& dir) {
  fs::create_directories(dir / "shots");
  std::string cmd = "cd '" + dir.string() + "' && '" + INKVALE_BINARY +
                    "' --headless --seed 5 --now " + kNow + " --data-dir data --script '" +
                    INKVALE_ROAD_SCRIPT + "' 2>stderr.txt";
  int status = std::system(cmd.c_str());
  if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return {};
  return "exit " + std::to_string(status) + "\n" + Read(dir / "stderr.txt");
}

std::set<std::string> LockKeys(const nlohmann::json& prefs) {
  std::set<std::string> keys;
  for (const auto& [key, value] : prefs.items())
    if (!key.empty() && key[0] >= '1' && key[0] <= '9' && key.find('_') != std::string::npos)
      keys.insert(key);
  return keys;
}

}  // namespace

TEST(RoadScript, FromFirstStartToQuitLeavesTheGameAsAPlayerWouldFindIt) {
  ink::test::TempDir dir;
  ASSERT_EQ(PlayRoad(dir.path()), "");
  const fs::path data = dir / "data", shots = dir / "shots";

  // The back key at the main menu kept the game there; on the consent popup it quit, so the
  // line after it never ran.
  auto home = nlohmann::json::parse(Read(shots / "15-home.json"));
  EXPECT_EQ(home["navigation"]["top"], "MainMenu");
  EXPECT_TRUE(fs::exists(shots / "16-consent.png"));
  EXPECT_FALSE(fs::exists(shots / "17-not-quit.png"));

  auto prefs = nlohmann::json::parse(Read(data / "prefs.json"));
  EXPECT_EQ(LockKeys(prefs).size(), 140u);
  EXPECT_EQ(prefs.value("1_AnimalTattoo", ""), "False");
  EXPECT_EQ(prefs["ADS_ENABLED"], 1);
  EXPECT_EQ(prefs["FirstSessionPlayed"], 1);
  EXPECT_EQ(prefs["GameLastOpened"], "5/1/2024 2:03:59 PM");  // the start, as the clock tells it
  EXPECT_EQ(prefs["DailyBonusIndex"], 0);

  std::set<int> ids;
  for (const auto& n : nlohmann::json::parse(Read(data / "notifications.json")))
    ids.insert(n["id"].get<int>());
  EXPECT_EQ(ids, (std::set<int>{2221, 2222}));

  std::vector<fs::path> album;
  for (auto& e : fs::directory_iterator(data / "Pictures" / "Inkvale")) album.push_back(e.path());
  ASSERT_EQ(album.size(), 1u);
  EXPECT_EQ(album[0].filename().string().rfind("Inkvale 2024-05-01_14-", 0), 0u) << album[0];
  for (const fs::path& picture : {album[0], data / "Inkvale.png"}) {
    SCOPED_TRACE(picture);
    auto png = ink::test::ReadPng(picture);
    ASSERT_TRUE(png);
    EXPECT_EQ(png->width(), 540);
    EXPECT_EQ(png->height(), 960);
  }

  // The final screen shows both tattoos on her back: the floral one in red on her left shoulder
  // blade, the heart in blue lower on her right; neither ink anywhere else on the page.
  auto final = ink::test::ReadPng(shots / "14-final.png");
  ASSERT_TRUE(final);
  struct Ink {
    const char* name;
    ink::Color32 colour;
    float x, y, w, h;  // where on her back
  };
  const Ink inks[] = {{"red", {204, 20, 30, 255}, -90, 140, 110, 120},
                      {"blue", {26, 64, 191, 255}, 0, 40, 110, 100}};
  for (const Ink& i : inks) {
    SCOPED_TRACE(i.name);
    const int there = ink::test::Near(*final, i.colour, i.x, i.y, i.w, i.h);
    EXPECT_GT(there, 300);
    EXPECT_EQ(ink::test::Near(*final, i.colour, -360, -640, 720, 1280), there);
  }
}

TEST(RoadScript, TheSameSeedAndClockWriteTheSameScreenshots) {
  ink::test::TempDir first("first"), second("second");
  auto a = std::async(std::launch::async, PlayRoad, first.path());
  auto b = std::async(std::launch::async, PlayRoad, second.path());
  ASSERT_EQ(a.get(), "");
  ASSERT_EQ(b.get(), "");
  std::map<std::string, std::string> shots;
  for (auto& e : fs::directory_iterator(first / "shots"))
    if (e.path().extension() == ".png") shots[e.path().filename()] = Read(e.path());
  ASSERT_EQ(shots.size(), 16u);
  for (const auto& [name, bytes] : shots)
    EXPECT_TRUE(bytes == Read(second / "shots" / name)) << name;
}
