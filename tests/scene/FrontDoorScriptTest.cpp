// The front door played by the built game from a script, as a player's first start: consent,
// agree, the main menu, play, the next girl, a tap on her, a screenshot at each step.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <string>

#include "support/Files.h"
#include "support/TempDir.h"

namespace fs = std::filesystem;

namespace {

using ink::test::Read;

}  // namespace

TEST(FrontDoorScript, AFirstStartWalksFromConsentToTheChosenGirl) {
  ink::test::TempDir dir;
  fs::create_directories(dir / "shots");
  fs::create_directories(dir / "data");
  std::string cmd = "cd '" + dir.string() + "' && TZ=UTC '" + INKVALE_BINARY +
                    "' --headless --seed 3 --now 2024-03-05T10:00:00 --data-dir data --script '" +
                    INKVALE_FRONT_DOOR_SCRIPT + "' 2>stderr.txt";
  int status = std::system(cmd.c_str());
  ASSERT_TRUE(WIFEXITED(status));
  ASSERT_EQ(WEXITSTATUS(status), 0) << Read(dir / "stderr.txt");

  // Every step shows something new.
  const char* shots[] = {"1-consent.png",   "2-agreed.png",    "3-main-menu.png",
                         "4-selection.png", "5-next-girl.png", "6-girl-tapped.png"};
  std::set<std::string> pictures;
  for (const char* shot : shots) {
    std::string png = Read(dir / "shots" / shot);
    EXPECT_GT(png.size(), 1000u) << shot;
    pictures.insert(png);
  }
  EXPECT_EQ(pictures.size(), 6u);

  auto after = nlohmann::json::parse(Read(dir / "shots" / "after.json"));
  std::vector<std::string> stack = after["navigation"]["stack"];
  EXPECT_EQ(stack, (std::vector<std::string>{"GDPRConsentPopup", "MainMenu", "SelectionPanel",
                                             "InkvalePanel"}));
  auto prefs = nlohmann::json::parse(Read(dir / "data" / "prefs.json"));
  EXPECT_EQ(prefs["ADS_ENABLED"], 1);
}
