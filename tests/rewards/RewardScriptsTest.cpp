// The rewards played end to end by the built game, headless, with the scripts beside this file.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "support/Files.h"
#include "support/TempDir.h"

namespace fs = std::filesystem;

namespace {

struct RewardScripts : ::testing::Test {
  ink::test::TempDir dir;
  int Run(const std::string& args) {
    std::string cmd = "cd '" + dir.path().string() + "' && " + INKVALE_BINARY +
                      " --headless --seed 3 --data-dir data " + args + " 2>stderr.txt";
    int status = std::system(cmd.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  static std::string Script(const char* name) {
    return std::string(" --script '") + INKVALE_REWARD_SCRIPTS + "/" + name + "'";
  }
  std::string Read(const std::string& file) { return ink::test::Read(dir.path() / file); }
  nlohmann::json Json(const std::string& file) { return nlohmann::json::parse(Read(file)); }
};

}  // namespace

TEST_F(RewardScripts, ALockedItemIsWonThroughTheOfferTheVideoAndTheReward) {
  ASSERT_EQ(Run("--lock 3_WingsCategory --ads instant" + Script("unlock_offer.txt")), 0)
      << Read("stderr.txt");
  auto prefs = Json("data/prefs.json");
  EXPECT_EQ(prefs["3_WingsCategory"], "False");
  // The box's first locked prize is the wings too, but a reward for the studio's offer is not
  // the box's to record.
  EXPECT_EQ(prefs["SBOX_ITEMS"], 2);
  for (const char* shot :
       {"categories.png", "offer.png", "video_end.png", "congratulations.png", "wings.png"})
    EXPECT_TRUE(fs::exists(dir.path() / shot)) << shot;
  EXPECT_EQ(Json("congratulations.json")["navigation"]["top"], "Congratulations");
  // Once the popup has gone, the category opens on a tap instead of offering itself again.
  auto after = Json("wings.json");
  EXPECT_EQ(after["navigation"]["top"], "InkvalePanel");
  bool gridShown = false;
  for (auto& o : after["objects"])
    if (o["path"] == "UI Root/Camera/InkvalePanel/TattooGrid/WingsTattoosGrid")
      gridShown = o["active"];
  EXPECT_TRUE(gridShown);
}

TEST_F(RewardScripts, WithNoVideoTheOfferMeetsTheTryLaterPopup) {
  ASSERT_EQ(Run("--lock 3_WingsCategory --ads none" + Script("try_later.txt")), 0)
      << Read("stderr.txt");
  EXPECT_TRUE(fs::exists(dir.path() / "try_later.png"));
  auto prefs = Json("data/prefs.json");
  EXPECT_EQ(prefs["3_WingsCategory"], "True");
  EXPECT_EQ(prefs["SBOX_ITEMS"], 2);
}

TEST_F(RewardScripts, ADayLaterTheFirstBonusIsGivenWithItsPopupAndTheNextReminder) {
  ASSERT_EQ(Run("--frames 5 --now 2024-03-05T21:30:00"), 0) << Read("stderr.txt");
  EXPECT_EQ(Json("data/prefs.json")["DailyBonusIndex"], 0);
  ASSERT_EQ(Run("--now 2024-03-06T21:30:00" + Script("daily_bonus.txt")), 0) << Read("stderr.txt");
  auto prefs = Json("data/prefs.json");
  EXPECT_EQ(prefs["DailyBonusIndex"], 1);
  EXPECT_EQ(prefs["GameLastOpened"], "3/6/2024 9:30:00 PM");
  EXPECT_EQ(prefs["7_TribalTattoo"], "False");
  bool found = false;
  for (auto& n : Json("data/notifications.json"))
    if (n["id"] == 2221) {
      found = true;
      EXPECT_EQ(n["message"],
                "You have just unlocked Animal Tattoo No. 10 Play Inkvale daily to unlock more "
                "Items");
      EXPECT_EQ(n["delayMs"], 24 * 3600 * 1000LL);
    }
  EXPECT_TRUE(found);
  // The popup is not up at 1.8 s and is at 2.3 s: the shots differ.
  EXPECT_NE(Read("before.png"), Read("congratulations.png"));
}
