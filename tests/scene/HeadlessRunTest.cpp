// Runs the built game headless on a data folder and reads what it left there, as a player's
// device would keep it.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <string>

#include "support/Catalogue.h"
#include "support/Files.h"
#include "support/TempDir.h"

namespace fs = std::filesystem;

namespace {

// exitCode is -1 when the game did not end by a normal exit, so a check against 0 fails then too.
struct Result {
  int exitCode;
  std::string stderrText;
};

struct HeadlessRun : ::testing::Test {
  ink::test::TempDir dir;

  // Pastes args into the shell line unquoted, so one string can carry several options. TZ=UTC
  // fixes the local time: --now 2024-03-05T21:30:00 is stored as 9:30:00 PM on any machine.
  Result Run(const std::string& args) {
    fs::path err = dir / "stderr.txt";
    std::string cmd = "TZ=UTC " + std::string(INKVALE_BINARY) + " --headless " + args +
                      " --data-dir '" + dir.string() + "' 2>'" + err.string() + "'";
    int status = std::system(cmd.c_str());
    Result r{WIFEXITED(status) ? WEXITSTATUS(status) : -1, Read(err)};
    // The error text was written into the data folder itself; once read it is removed, so the
    // folder holds only what the game and the test put there.
    fs::remove(err);
    return r;
  }
  static std::string Read(const fs::path& p) { return ink::test::Read(p); }
  // Malformed JSON makes parse throw, which fails the test that asked for the file.
  nlohmann::json Json(const char* file) { return nlohmann::json::parse(Read(dir / file)); }
};

}  // namespace

TEST_F(HeadlessRun, AFirstRunWritesEveryLockUnlockedTheRewardsStateAndTwoReminders) {
  Result r = Run("--frames 2 --now 2024-03-05T21:30:00");
  ASSERT_EQ(r.exitCode, 0) << r.stderrText;
  auto prefs = Json("prefs.json");
  std::set<std::string> keys;
  for (auto& [k, v] : prefs.items())
    if (ink::test::AllLockKeys().count(k)) {
      keys.insert(k);
      EXPECT_EQ(v, "False") << k;
    }
  // Only known lock keys were collected, so the sets can differ only by a lock the game did not
  // write.
  EXPECT_EQ(keys, ink::test::AllLockKeys());
  // The first start of the daily bonus, the surprise box past every (unlocked) prize, and the
  // ad manager's flag written on the way out.
  EXPECT_EQ(prefs["GameLastOpened"], "3/5/2024 9:30:00 PM");
  EXPECT_EQ(prefs["DailyBonusIndex"], 0);
  EXPECT_EQ(prefs["SBOX_ITEMS"], 4);
  EXPECT_EQ(prefs["FirstSessionPlayed"], 1);
  // 140 locks and the four entries checked above; one more key of any name breaks the count.
  EXPECT_EQ(prefs.size(), 144u);

  auto notes = Json("notifications.json");
  // Stops the test here on a wrong count, since entries 0 and 1 are read next.
  ASSERT_EQ(notes.size(), 2u);
  auto& n = notes[0];
  EXPECT_EQ(n["id"], 2222);
  // 8 hours: 8 x 3600 x 1000 ms.
  EXPECT_EQ(n["delayMs"], 28800000);
  EXPECT_EQ(n["title"], "Inkvale");
  EXPECT_EQ(n["color"], 16777215);
  EXPECT_EQ(n["smallIcon"], "notify_icon_small");
  // The run is given no seed, so any of the three texts is accepted.
  std::set<std::string> texts = {"Play Inkvale to show your creativity",
                                 "New tattoo categories waiting just for you, play Inkvale now!",
                                 "Select from range of colors. Play Inkvale now!"};
  EXPECT_TRUE(texts.count(n["message"].get<std::string>())) << n["message"];
  // The daily bonus's reminder: the start-up check's text replaced the first-start one.
  auto& bonus = notes[1];
  EXPECT_EQ(bonus["id"], 2221);
  // 24 hours: 24 x 3600 x 1000 ms.
  EXPECT_EQ(bonus["delayMs"], 86400000);
  EXPECT_EQ(bonus["title"], "Congratulations");
  EXPECT_EQ(bonus["message"],
            "You have just unlocked Tribal Tattoo No. 7 Play Inkvale daily to unlock more Items");
  EXPECT_EQ(bonus["executeMode"], 0);
}

TEST_F(HeadlessRun, LocksAnEarlierRunLeftLockedAreUnlockedAgain) {
  // The unnamed stream closes at the end of the statement, so the file is complete before the game
  // starts. Locks are the strings "True" and "False", not JSON booleans.
  std::ofstream(dir / "prefs.json") << R"({"3_Character": "True", "7_TribalTattoo": "True"})";
  ASSERT_EQ(Run("--frames 2").exitCode, 0);
  auto prefs = Json("prefs.json");
  EXPECT_EQ(prefs["3_Character"], "False");
  EXPECT_EQ(prefs["7_TribalTattoo"], "False");
}

TEST_F(HeadlessRun, ABrokenPreferenceFileIsMovedAsideAndTheRunStillSucceeds) {
  // One text is JSON cut off inside a string, the other is not JSON from its first byte.
  for (std::string broken : {std::string(R"({"3_Character": "Tr)"), std::string("\x7f garbage")}) {
    SCOPED_TRACE(broken);
    // Clears the file moved aside in the round before, which would make the count below 2;
    // remove_all takes the folder too, so it is made again.
    fs::remove_all(dir);
    fs::create_directories(dir);
    std::ofstream(dir / "prefs.json") << broken;
    Result r = Run("--frames 2");
    EXPECT_EQ(r.exitCode, 0) << r.stderrText;
    EXPECT_NE(r.stderrText.find("prefs.json"), std::string::npos) << r.stderrText;
    int aside = 0;
    for (auto& e : fs::directory_iterator(dir))
      if (e.path().filename().string().starts_with("prefs.json.corrupt-")) {
        ++aside;
        // The broken text must survive byte for byte under its new name.
        EXPECT_EQ(Read(e.path()), broken);
      }
    EXPECT_EQ(aside, 1);
    EXPECT_EQ(Json("prefs.json").size(), 144u);  // every lock and the rewards' four entries
  }
}

TEST_F(HeadlessRun, TheSameSeedAndClockWriteTheSameFilesAndPicture) {
  std::ofstream(dir / "s.txt") << "wait 0.5\nkey u\nwait 0.25\n";
  std::string files[2][3];
  for (int i = 0; i < 2; ++i) {
    fs::path data = dir / ("run" + std::to_string(i));
    // A folder for each run, so the second does not start from the first one's preferences.
    fs::create_directories(data);
    // Built by hand because Run always passes the fixture's own folder as the data folder.
    std::string cmd = "TZ=UTC " + std::string(INKVALE_BINARY) +
                      " --headless --seed 7 --now 2024-03-05T21:30:00 --script '" +
                      (dir / "s.txt").string() + "' --screenshot '" + (data / "shot.png").string() +
                      "' --data-dir '" + data.string() + "' 2>/dev/null";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    files[i][0] = Read(data / "prefs.json");
    files[i][1] = Read(data / "notifications.json");
    files[i][2] = Read(data / "shot.png");
  }
  for (int f = 0; f < 3; ++f) {
    // Two empty texts would compare equal, so the first run's must hold something for the next
    // check to mean anything.
    EXPECT_FALSE(files[0][f].empty()) << f;
    EXPECT_EQ(files[0][f], files[1][f]) << f;
  }
  // The reminder was stamped with the set clock, not the machine's.
  EXPECT_NE(files[0][1].find("\"scheduledAt\": \"2024-03-05T21:30:00Z\""), std::string::npos)
      << files[0][1];
}
