/*
 * Starts the game with a chosen clock, stored last-opened time and bonus index, then checks what
 * that start did with the daily bonus. A bonus that is due raises the index, stores the current
 * time, unlocks an item, schedules the reminder for the next bonus and brings up a popup two
 * seconds later. The first two tests cover that rule, within one start and across two starts that
 * share a data directory. The last two open the wheel popup by hand and check where it stops and
 * how it closes.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "game/rewards/CongratulationPopUp.h"
#include "game/rewards/DailyBonusPopup.h"
#include "game/rewards/DisableDailybonus.h"
#include "rewards/RewardsFixture.h"
#include "support/TempDir.h"

using namespace inkvale;
using namespace rewardstest;

namespace {

// In seconds, the unit TextAt takes its offsets in.
constexpr int64_t kHour = 3600;
const char* const kNames[] = {"Tribal Tattoo No. 7",  "Animal Tattoo No. 10",
                              "Floral Tattoo No. 12", "Geometric Tattoo No. 8",
                              "Hearts Tattoo No. 8",  "Hearts Tattoo No. 12"};
// Runs parallel to kNames: entry i is the lock key of the item kNames[i] shows, so the two must be
// reordered together.
const char* const kBonusLocks[] = {"7_TribalTattoo",    "10_AnimalTattoo", "12_FloralTattoo",
                                   "8_GeometricTattoo", "8_HeartsTattoo",  "12_HeartsTattoo"};

// The text is for the bonus still to come: it says "just unlocked" because it is read when the
// wait is over.
std::string Reminder(int bonus) {
  return std::string("You have just unlocked ") + kNames[bonus] +
         " Play Inkvale daily to unlock more Items";
}

}  // namespace

TEST(DailyBonus, TheTimeline) {
  struct Case {
    const char* what;
    // Holds an int as well as text so that a case can store the wrong kind of value under this
    // key. Only the int -1 means absent; 12345 is stored as it is.
    std::variant<int, std::string> lastOpened;  // -1: absent
    int index;                                  // -1: absent
    // Also the number of bonuses given so far, so the latest one is at expectedIndex - 1.
    int expectedIndex;
    std::string expectedLastOpened;
    int reminderFor;  // -1: none
    int64_t reminderHours;
    bool congratulations;
  };
  const std::string now = TextAt(0);
  // The wait depends on the bonus that comes next: 24 hours for bonuses 0 and 1, 48 for 2 and 3.
  // So 30 hours are enough at index 1 but not at index 2. The stored time moves to now when a
  // bonus is given or when it was absent or unreadable; otherwise it keeps its old text.
  const Case cases[] = {
      {"first start", -1, -1, 0, now, 0, 24, false},
      {"due after 24 h", TextAt(-24 * kHour), 0, 1, now, 1, 24, true},
      {"30 h count as 30", TextAt(-30 * kHour), 1, 2, now, 2, 48, true},
      {"23 h 59 min: not yet, a full 24 h ahead", TextAt(-24 * kHour + 60), 0, 0,
       TextAt(-24 * kHour + 60), 0, 24, false},
      {"30 h are not the 48 of bonus 2", TextAt(-30 * kHour), 2, 2, TextAt(-30 * kHour), 2, 48,
       false},
      {"clock set back before the stored time", TextAt(+5 * kHour), 1, 1, TextAt(+5 * kHour), 1, 24,
       false},
      {"complete: no bonus, no reminder", TextAt(-500 * kHour), 6, 6, TextAt(-500 * kHour), -1, 0,
       false},
      {"an index beyond the count reads complete", TextAt(-500 * kHour), 99, 99,
       TextAt(-500 * kHour), -1, 0, false},
      {"a negative index reads as the first bonus", TextAt(-25 * kHour), -7, 1, now, 1, 24, true},
      {"unparseable: the wait restarts, progress kept", std::string("31.12.2024 23:00:00"), 3, 3,
       now, 3, 48, false},
      {"a stored time of the wrong kind is unparseable too", 12345, 2, 2, now, 2, 48, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The log outlives a single game, so a message left by an earlier case would be counted in
    // this one.
    ink::Log::Clear();
    RunSetup s;
    s.consent = false;  // the consent popup stays; the congratulations popup goes over it
    s.lock.assign(std::begin(kBonusLocks), std::end(kBonusLocks));
    if (!(std::holds_alternative<int>(c.lastOpened) && std::get<int>(c.lastOpened) == -1))
      s.prefs["GameLastOpened"] = c.lastOpened;
    if (c.index != -1) s.prefs["DailyBonusIndex"] = c.index;
    Game g(s);
    auto& store = g.Store();
    // The fallback of -100 matches no expected index, so a start that fails to store the index
    // cannot pass, even on first start.
    EXPECT_EQ(store.GetInt("DailyBonusIndex", -100), c.expectedIndex);
    EXPECT_EQ(store.GetString("GameLastOpened"), c.expectedLastOpened);
    const ink::NotificationRequest* r = g.Reminder(2221);
    if (c.reminderFor < 0) {
      EXPECT_EQ(r, nullptr);
    } else {
      ASSERT_NE(r, nullptr);
      EXPECT_EQ(r->message, Reminder(c.reminderFor));
      EXPECT_EQ(r->title, "Congratulations");
      EXPECT_EQ(r->delayMs, c.reminderHours * kHour * 1000);
      EXPECT_EQ(r->color, 0xffffff);
      EXPECT_EQ(r->executeMode, 0);
    }
    // Every bonus given so far is unlocked in this start; the rest stay as --lock left them.
    int given = std::clamp(c.expectedIndex, 0, 6);
    // The clamp turns the stored 99 into 6, which means that every item is unlocked.
    for (int i = 0; i < 6; ++i)
      EXPECT_EQ(store.GetString(kBonusLocks[i]), i < given ? "False" : "True") << kBonusLocks[i];
    // These cases are recognised by the start of their names, so renaming one changes what is
    // expected of the log.
    bool unparseable = std::string(c.what).starts_with("unparseable") ||
                       std::string(c.what).starts_with("a stored time of the wrong");
    EXPECT_EQ(ink::Log::CountPrefix("Daily bonus: cannot read the stored time") > 0, unparseable);

    // The congratulations popup: 2 s after start, with the bonus's name and picture.
    g.Wait(1.9f);
    EXPECT_NE(g.Top(), GameState::Congratulations);
    g.Wait(0.1f);
    EXPECT_EQ(g.Top() == GameState::Congratulations, c.congratulations);
    if (c.congratulations) {
      g.Step();  // the popup's own start-up step
      auto* name = g.Live(GameState::Congratulations, "Popup/Panel/ItemName");
      ASSERT_NE(name, nullptr);
      EXPECT_EQ(name->GetComponent<ink::Label>()->text, kNames[c.expectedIndex - 1]);
      EXPECT_NE(g.Offer().itemToUnlockTexture, nullptr);
    }
  }
}

TEST(DailyBonus, TwoStartsWithinAnHourAfterABonusGiveOnlyTheFirst) {
  ink::test::TempDir dir;
  RunSetup s;
  s.prefs = {{"GameLastOpened", TextAt(-24 * kHour)}, {"DailyBonusIndex", 0}};
  inkvale::app::EngineConfig c1 = ConfigOf(s);
  c1.dataDir = dir.path();
  {
    // The preferences are written into the store before the first Step, so the start logic finds a
    // bonus that is exactly 24 hours old.
    gametest::GameScene first(c1, false);
    for (auto& [k, v] : s.prefs)
      std::visit(
          [&](auto& x) {
            // The setter is chosen by the type held: the index goes in as an int, the time as
            // text.
            if constexpr (std::is_same_v<std::decay_t<decltype(x)>, int>)
              first.scene.GetModule<ink::PreferenceStore>()->SetInt(k, x);
            else
              first.scene.GetModule<ink::PreferenceStore>()->SetString(k, x);
          },
          v);
    first.Step();
    first.scene.Shutdown();
  }
  // Same data directory, with the clock 50 minutes on, so this start reads what the first one
  // left.
  inkvale::app::EngineConfig c2 = c1;
  c2.now = ink::LocalDateTime::FromCivilSeconds(kNow.ToCivilSeconds() + 50 * 60);
  gametest::GameScene second(c2);
  auto* store = second.scene.GetModule<ink::PreferenceStore>();
  EXPECT_EQ(store->GetInt("DailyBonusIndex"), 1);
  // Still the first start's time: had the second start given the bonus, this would be 50 minutes
  // later.
  EXPECT_EQ(store->GetString("GameLastOpened"), TextAt(0));
}

TEST(DailyBonus, TheWheelTurnsToTheBonusGivenLast) {
  struct Case {
    int count;
    float extraDegrees;
    std::string tag;
  };
  // Six segments: 60 degrees a step. Before the first bonus it names nothing.
  const Case cases[] = {
      {0, 0, ""}, {3, 120, "Floral Tattoo No. 12"}, {6, 300, "Hearts Tattoo No. 12"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.count);
    RunSetup s;
    // Opened a minute ago, so no bonus falls due at start and the index stays at the case's count.
    s.prefs = {{"GameLastOpened", TextAt(-60)}, {"DailyBonusIndex", c.count}};
    Game g(s);
    g.nav().PushPanel(GameState::DailyBonusPopup);
    g.Step();
    auto* wheel = g.Live(GameState::DailyBonusPopup, "Popup/Panel/Wheel");
    ASSERT_NE(wheel, nullptr);
    auto* w = wheel->GetComponent<CongratulationPopUp>();
    // Two full turns plus 60 degrees for each bonus after the first: a count of 3 gives 720 + 2 *
    // 60 = 840.
    EXPECT_FLOAT_EQ(w->circle->to, 720 + c.extraDegrees);
    EXPECT_EQ(w->itemTag->text, c.tag);
    // Before the first bonus the caption says when it comes instead of naming a latest one.
    EXPECT_EQ(w->label->text,
              c.count == 0 ? "Your first gift comes within a day" : "Your latest bonus");
    // The caption and the name appear when the wheel stops.
    EXPECT_FALSE(w->itemTag->object().activeSelf());
    g.Wait(2.6f);
    EXPECT_TRUE(w->itemTag->object().activeSelf());
    // The angle is kept whole, not wrapped to 360: 840 stays 840 rather than 120.
    EXPECT_FLOAT_EQ(w->circle->transform().localRotationZ, 720 + c.extraDegrees);
  }
}

TEST(DailyBonus, ThePopupClosesWithItsShrinkAfterOneSecond) {
  Game g;
  g.nav().PushPanel(GameState::DailyBonusPopup);
  g.Wait(0.5f);
  ASSERT_TRUE(g.TapInPanel(GameState::DailyBonusPopup, "Popup/Panel/CloseButton"));
  ASSERT_TRUE(g.Tap(g.Live(GameState::DailyBonusPopup, "Popup/Panel/CloseButton")));  // again
  // The two waits bracket the one-second close: still up 0.9 s after the taps, gone by 1.1 s.
  g.Wait(0.9f);
  EXPECT_EQ(g.Top(), GameState::DailyBonusPopup);
  g.Wait(0.2f);
  EXPECT_EQ(g.Top(), GameState::MainMenu);  // one pop, however many taps
}
