/*
 * Tests the two stores that live in JSON files, PreferenceStore in prefs.json and
 * DesktopNotifications in notifications.json. Most tests plant a file, build a store, which loads
 * it at once, then change it and look at the folder, the log or a second store that stands for a
 * restart. Preferences reach the disk on Save or when the scene shuts down, while scheduling a
 * notification writes its file straight away. A file that cannot be accepted is refused as a
 * whole, logged and moved aside, so later writes do not destroy the old data.
 */
#include <gtest/gtest.h>

#include <ctime>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/core/AtomicFile.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/WallClock.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/services/Notifications.h"
#include "support/TempDir.h"

using namespace ink;
namespace fs = std::filesystem;

namespace {

// Shared by both suites through the aliases below. The folder belongs to one test object, so tests
// do not see each other's files.
struct TempDir : ::testing::Test {
  ink::test::TempDir dir;
  // Gives an empty string for a file that cannot be opened, so a missing file and an empty one
  // look the same here.
  std::string Read(const fs::path& p) {
    std::ifstream in(p);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
  }
  void Write(const fs::path& p, const std::string& s) { std::ofstream(p) << s; }
  // Returns bare names, sorted because a folder is read in no fixed order. A name sorts before any
  // longer name that starts with it, so notifications.json comes ahead of its .corrupt- copy.
  std::vector<fs::path> Files() {
    std::vector<fs::path> out;
    for (auto& e : fs::directory_iterator(dir)) out.push_back(e.path().filename());
    std::sort(out.begin(), out.end());
    return out;
  }
};

using PreferenceStoreTest = TempDir;
using DesktopNotificationsTest = TempDir;

}  // namespace

TEST_F(PreferenceStoreTest, EntriesRoundTripThroughTheFile) {
  {
    PreferenceStore store(dir);
    EXPECT_EQ(store.GetInt("ADS_ENABLED", 5), 5);
    EXPECT_EQ(store.GetString("1_HennaCategory", "True"), "True");
    // Reading with a default must not create the entry, or the default would end up in the saved
    // file.
    EXPECT_FALSE(store.HasKey("ADS_ENABLED"));
    store.SetInt("ADS_ENABLED", 1);
    store.SetString("1_HennaCategory", "False");
    store.SetString("GameLastOpened", "12/23/2026 5:30:00 AM");
    EXPECT_TRUE(store.Save());
  }
  auto j = nlohmann::json::parse(Read(dir / "prefs.json"));
  // The file is one flat object in which integers stay numbers and texts stay strings; that is how
  // the kind of a value survives a reload.
  EXPECT_EQ(j, nlohmann::json({{"ADS_ENABLED", 1},
                               {"1_HennaCategory", "False"},
                               {"GameLastOpened", "12/23/2026 5:30:00 AM"}}));
  EXPECT_EQ(Files(), (std::vector<fs::path>{"prefs.json"}));  // no temporary left behind

  PreferenceStore again(dir);
  EXPECT_EQ(again.GetInt("ADS_ENABLED"), 1);
  EXPECT_EQ(again.GetString("1_HennaCategory"), "False");
  // A value read as the other kind gives the default.
  EXPECT_EQ(again.GetInt("1_HennaCategory", -1), -1);
  EXPECT_EQ(again.GetString("ADS_ENABLED", "x"), "x");
}

TEST_F(PreferenceStoreTest, ABrokenFileIsMovedAsideReportedAndNeverOverwritten) {
  struct Case {
    const char* what;
    const char* content;
  } cases[] = {
      {"truncated", "{\"ADS_ENABLED\": 1, \"1_Hen"},
      {"garbage", "\x01\x02not json at all"},
      {"not an object", "[1, 2, 3]"},
      {"a value of another kind", "{\"ADS_ENABLED\": 1.5}"},
      {"an integer out of range", "{\"ADS_ENABLED\": 99999999999}"},
      {"one above 32 bits", "{\"a\": 2147483648}"},
      {"one below 32 bits", "{\"a\": -2147483649}"},
      // Above 2^63 it used to wrap through 64 bits to -1, pass, and be saved back as -1.
      {"the largest unsigned 64-bit value", "{\"a\": 18446744073709551615}"},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Every case starts from an empty folder, so the copy kept by the previous case cannot be
    // mistaken for this one's.
    fs::remove_all(dir);
    fs::create_directories(dir);
    Write(dir / "prefs.json", c.content);
    Log::Clear();
    PreferenceStore store(dir);
    // One bad value rejects the whole file: nothing is loaded in part, even where the other
    // entries would have been readable.
    EXPECT_EQ(store.size(), 0u);
    ASSERT_FALSE(store.movedAside().empty());
    EXPECT_EQ(store.movedAside().parent_path(), dir.path());
    EXPECT_TRUE(store.movedAside().filename().string().starts_with("prefs.json.corrupt-"));
    EXPECT_EQ(Read(store.movedAside()), c.content);  // the player's old data is kept as it was
    EXPECT_EQ(Log::CountPrefix("Preference file "), 1);
    EXPECT_EQ(Log::Entries().back().level, LogLevel::Error);
    store.SetInt("ADS_ENABLED", 1);
    // Saving works again once the broken file is out of the way. It writes a new prefs.json and
    // must leave the copy alone, which the next line checks.
    EXPECT_TRUE(store.Save());
    EXPECT_EQ(Read(store.movedAside()), c.content);
  }
}

TEST_F(PreferenceStoreTest, TheEndsOfThe32BitRangeAreKept) {
  Write(dir / "prefs.json", "{\"max\": 2147483647, \"min\": -2147483648}");
  PreferenceStore store(dir);
  EXPECT_TRUE(store.movedAside().empty());
  EXPECT_EQ(store.GetInt("max"), 2147483647);
  // Written as a subtraction because 2147483648 does not fit in an int, so the direct literal
  // would have a wider type.
  EXPECT_EQ(store.GetInt("min"), -2147483647 - 1);
}

TEST_F(PreferenceStoreTest, AMissingFileStartsEmptyAndAnInMemoryStoreWritesNothing) {
  PreferenceStore store(dir);
  EXPECT_EQ(store.size(), 0u);
  EXPECT_TRUE(store.movedAside().empty());
  // Built without a folder, the store has nowhere to write, and Save still counts as a success.
  PreferenceStore memory;
  memory.SetInt("A", 1);
  EXPECT_TRUE(memory.Save());
  // Also shows that opening a store on an empty folder creates no file by itself.
  EXPECT_TRUE(Files().empty());
}

TEST_F(DesktopNotificationsTest, KeepsOnePendingNotificationPerIdInAJsonFile) {
  {
    DesktopNotifications n(dir);
    n.ScheduleLocalNotification(2222, 28800000, "Inkvale", "first", "first", 1, 1, 1, "",
                                "notify_icon_small", 16777215, 0, "com.example.Main");
    n.ScheduleLocalNotification(2221, 86400000, "Congratulations", "bonus", "bonus", 1, 0, 1, "",
                                "notify_icon_small", 255, 2, "com.example.Main");
    // Same id as the first call. The new request takes over the old one's place in the list, so
    // 2222 stays at index 0 and 2221 at index 1.
    n.ScheduleLocalNotification(2222, 28800000, "Inkvale", "second", "second", 1, 1, 1, "",
                                "notify_icon_small", 16777215, 0, "com.example.Main");
  }
  auto j = nlohmann::json::parse(Read(dir / "notifications.json"));
  ASSERT_TRUE(j.is_array());
  ASSERT_EQ(j.size(), 2u);
  EXPECT_EQ(j[0]["id"], 2222);
  EXPECT_EQ(j[0]["message"], "second");
  EXPECT_EQ(j[0]["message2"], "second");
  EXPECT_EQ(j[0]["delayMs"], 28800000);
  EXPECT_EQ(j[0]["color"], 16777215);
  EXPECT_EQ(j[0]["smallIcon"], "notify_icon_small");
  EXPECT_EQ(j[1]["vibrate"], 0);
  EXPECT_EQ(j[1]["executeMode"], 2);
  for (const char* key :
       {"id", "delayMs", "title", "message", "message2", "sound", "vibrate", "lights", "bigIcon",
        "smallIcon", "color", "executeMode", "mainActivity", "scheduledAt"})
    EXPECT_TRUE(j[0].contains(key)) << key;
  std::string at = j[0]["scheduledAt"];
  // Ten characters of date, the T, eight of time and the Z make 20.
  EXPECT_EQ(at.size(), 20u);  // 2026-12-23T05:30:00Z
  EXPECT_EQ(at.back(), 'Z');

  DesktopNotifications reopened(dir);  // pending ones survive a restart
  ASSERT_EQ(reopened.Pending().size(), 2u);
  EXPECT_EQ(reopened.Pending()[0].message, "second");
}

TEST_F(PreferenceStoreTest, ABrokenFileThatCannotBeMovedAsideMakesEverySaveFail) {
  Write(dir / "prefs.json", "{broken");
  // Something under every name the move could pick, on a clock that stands still, blocks it.
  Scene scene;
  // The clock has to stand still before the stamp is taken, since the store builds its own names
  // from the same clock when it is constructed further down.
  scene.AddModule<WallClock>(scene).Set(*ParseIsoLocal("2024-05-01T14:03:59"));
  const std::string stamp = "prefs.json.corrupt-" + FileNameStampNow();
  // Follows the naming of the kept copies: the bare stamp for n = 1, then -2, -3 and so on up to
  // kMaxKeptCopies, so no free name is left.
  for (int n = 1; n <= kMaxKeptCopies; ++n)
    Write(dir / (n == 1 ? stamp : stamp + "-" + std::to_string(n)), "x");
  Log::Clear();
  PreferenceStore store(dir);
  EXPECT_TRUE(store.movedAside().empty());
  EXPECT_EQ(Log::CountPrefix("Preference file "), 1);
  store.SetInt("ADS_ENABLED", 1);
  EXPECT_FALSE(store.Save());  // nothing reached the disk, so it must not read as saved
  EXPECT_EQ(Log::Entries().back().level, LogLevel::Error);
  // The refused save is what protects this text: writing would replace the one remaining copy of
  // the player's data.
  EXPECT_EQ(Read(dir / "prefs.json"), "{broken");
  EXPECT_TRUE(store.lastSaveFailed());
}

TEST_F(PreferenceStoreTest, ASaveThatCannotWriteIsReportedUntilOneSucceeds) {
  fs::path sub = dir / "data";
  PreferenceStore store(sub);
  EXPECT_FALSE(store.lastSaveFailed());
  // The store was opened first, when the folder was merely missing, which is no error. Opening
  // does not create the folder, so a plain file can take its name here and block the save.
  Write(dir / "data", "a file where the folder should be");
  store.SetInt("ADS_ENABLED", 1);
  EXPECT_FALSE(store.Save());
  EXPECT_TRUE(store.lastSaveFailed());
  fs::remove(sub);
  // The save creates the folder itself once the name is free. The entry set before the failure is
  // still in memory, so a retry needs no new SetInt.
  EXPECT_TRUE(store.Save());
  EXPECT_FALSE(store.lastSaveFailed());
}

TEST_F(DesktopNotificationsTest, ABrokenFileIsReportedKeptAsideAndRebuilt) {
  // Each text fails in its own way, yet all must end alike. 4294967297 is 2^32 + 1, whose low 32
  // bits are 1, so an unchecked conversion would yield a plausible id.
  struct Case {
    const char* what;
    const char* content;
  } cases[] = {
      {"not json", "[{\"id\": 22"},
      {"not an array", "{\"id\": 2222}"},
      {"a value of the wrong kind", "[{\"id\": \"2222\", \"title\": \"Inkvale\"}]"},
      {"a text where a number goes", "[{\"id\": 2222, \"delayMs\": \"soon\"}]"},
      // Numbers outside their field's range used to be converted unchecked.
      {"a sound far beyond int", "[{\"sound\":93e8}]"},
      {"a delay beyond 64 bits", "[{\"id\":1,\"delayMs\":1e300}]"},
      {"an id that wrapped to 1", "[{\"id\": 4294967297}]"},
      {"a colour with a fraction", "[{\"id\": 1, \"color\": 1.5}]"},
      {"a mode below int", "[{\"executeMode\": -2147483649}]"},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(dir);
    fs::create_directories(dir);
    Write(dir / "notifications.json", c.content);
    Log::Clear();
    DesktopNotifications n(dir);
    EXPECT_TRUE(n.Pending().empty());
    EXPECT_EQ(Log::CountPrefix("Notification file "), 1);
    n.ScheduleLocalNotification(2222, 28800000, "Inkvale", "m", "m", 1, 1, 1, "",
                                "notify_icon_small", 16777215, 0, "com.example.Main");
    ASSERT_EQ(n.Pending().size(), 1u);
    std::vector<fs::path> files = Files();
    // Scheduling wrote the new file without a separate save call, next to the copy of the broken
    // one.
    ASSERT_EQ(files.size(), 2u);
    EXPECT_EQ(files[0], "notifications.json");
    ASSERT_TRUE(files[1].string().starts_with("notifications.json.corrupt-"));
    EXPECT_EQ(Read(dir / files[1]), c.content);
  }
}

TEST_F(DesktopNotificationsTest, OnePendingPerIdIsKeptFromAFileThatHasMoreTheLastWins) {
  struct Case {
    const char* content;
    // Missing fields take defaults, so each {} has id 0 and an empty message, and two of them fold
    // into one entry. In the second text the later 5 replaces the message but keeps the first 5's
    // position, ahead of 6.
    std::vector<std::pair<int, std::string>> pending;  // id, message
  } cases[] = {
      {"[{},{}]", {{0, ""}}},
      {"[{\"id\":5,\"message\":\"a\"},{\"id\":6},{\"id\":5,\"message\":\"b\"}]",
       {{5, "b"}, {6, ""}}},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.content);
    Write(dir / "notifications.json", c.content);
    std::vector<std::pair<int, std::string>> seen, saved;
    for (auto& r : DesktopNotifications(dir).Pending()) seen.emplace_back(r.id, r.message);
    EXPECT_EQ(seen, c.pending);
    // Saved back that way, so a later schedule of the id replaces the only one.
    for (auto& o : nlohmann::json::parse(Read(dir / "notifications.json")))
      saved.emplace_back(o["id"], o["message"]);
    // No Schedule call is made in this test, so the folded list reaches the file just from opening
    // the store.
    EXPECT_EQ(saved, c.pending);
  }
}

TEST_F(PreferenceStoreTest, QuittingSavesWhatObjectsStoreOnTheirWayOut) {
  // Writes one key from each of the two hooks, so the reload shows whether a value came too late
  // for the save.
  struct Farewell : Component {
    void OnQuit() override { scene().GetModule<PreferenceStore>()->SetInt("Quit", 1); }
    void OnDestroy() override { scene().GetModule<PreferenceStore>()->SetInt("Destroyed", 1); }
  };
  {
    Scene scene;
    scene.AddModule<PreferenceStore>(dir);
    scene.CreateObject("A")->AddComponent<Farewell>();
    // Nothing here calls Save. The values have to be written after both hooks have run and before
    // the scene is gone.
    scene.Shutdown();
  }
  PreferenceStore after(dir);
  EXPECT_EQ(after.GetInt("Quit"), 1);
  EXPECT_EQ(after.GetInt("Destroyed"), 1);
}

// A special file or a huge one where a store's file belongs: refused without blocking, saying
// what it is, kept aside (it is in our folder), and the store starts empty and saves again.
TEST_F(PreferenceStoreTest, SpecialOrHugeFilesAreRefusedSayingWhatTheyAreAndMovedAside) {
  // make puts the obstacle at the store's file name, and why is the start of the reason expected
  // in the log.
  struct Case {
    const char* what;
    void (*make)(const fs::path& at);
    const char* why;
  };
  const Case cases[] = {
      {"folder", [](const fs::path& at) { fs::create_directories(at / "x"); },
       "it is a folder, not a regular file"},
      {"pipe", [](const fs::path& at) { ASSERT_EQ(::mkfifo(at.c_str(), 0644), 0); },
       "it is a named pipe, not a regular file"},
      {"device", [](const fs::path& at) { fs::create_symlink("/dev/zero", at); },
       "it is a character device, not a regular file"},
      {"huge",
       [](const fs::path& at) {
         // Valid JSON on purpose, so size is the sole ground for refusal: 4 << 20 is 4194304
         // letters, plus 8 characters around them.
         std::ofstream(at) << "{\"a\":\"" << std::string(4 << 20, 'x') << "\"}";
       },
       "it is larger than the limit of "},
  };
  for (const char* file : {"prefs.json", "notifications.json"}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(file) + " as " + c.what);
      ink::test::TempDir data(c.what);
      c.make(data / file);
      Log::Clear();
      // Compared as a std::string because == on two char pointers would compare addresses, not
      // text.
      if (file == std::string("prefs.json")) {
        PreferenceStore store(data);
        EXPECT_EQ(store.size(), 0u);
        EXPECT_FALSE(store.movedAside().empty());
        store.SetInt("ADS_ENABLED", 1);
        EXPECT_TRUE(store.Save());
      } else {
        DesktopNotifications notifications(data);
        EXPECT_TRUE(notifications.Pending().empty());
        NotificationRequest r;
        r.id = 2222;
        notifications.Schedule(r);
      }
      ASSERT_FALSE(Log::Entries().empty());
      // The first log entry has to be the refusal. A search is used because the path comes before
      // the reason, and for the huge file the limit's number follows it.
      EXPECT_NE(Log::Entries().front().text.find(std::string("is broken (") + c.why),
                std::string::npos)
          << Log::Entries().front().text;
      // symlink_status does not follow links, so a link left at this name would fail here even if
      // it led to a regular file.
      EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(data / file)));
      int aside = 0;
      for (auto& e : fs::directory_iterator(data))
        aside += e.path().filename().string().starts_with(std::string(file) + ".corrupt-");
      EXPECT_EQ(aside, 1);
    }
  }
}

// Many entries load in one pass and only the newest ids are kept: the game schedules two.
TEST_F(DesktopNotificationsTest, AFileOfManyEntriesKeepsItsLastThousandIds) {
  std::string text = "[";
  for (int id = 1; id <= 3000; ++id)
    text += (id > 1 ? ",{\"id\":" : "{\"id\":") + std::to_string(id) + ",\"title\":\"t\"}";
  Write(dir / "notifications.json", text + "]");
  Log::Clear();
  {
    DesktopNotifications notifications(dir);
    auto pending = notifications.Pending();
    ASSERT_EQ(pending.size(), 1000u);
    // Of ids 1 to 3000 the last thousand stay, 3000 - 1000 + 1 = 2001 being the first. The drop is
    // logged once, not per entry.
    EXPECT_EQ(pending.front().id, 2001);
    EXPECT_EQ(pending.back().id, 3000);
    EXPECT_EQ(Log::CountPrefix("Notification file "), 1);
    // One more drops the oldest.
    NotificationRequest r;
    r.id = 7;
    notifications.Schedule(r);
    // pending is a copy, so it has to be fetched again to show the new request.
    pending = notifications.Pending();
    ASSERT_EQ(pending.size(), 1000u);
    // Id 7 is not in the list, so it goes to the end and pushes out 2001. Age means position in
    // the list here, not the size of the id.
    EXPECT_EQ(pending.front().id, 2002);
    EXPECT_EQ(pending.back().id, 7);
  }
  auto j = nlohmann::json::parse(Read(dir / "notifications.json"));
  EXPECT_EQ(j.size(), 1000u);
}
