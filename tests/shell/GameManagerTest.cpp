/*
 * Checks what a game manager does as it is created and started (item lists, stored locks, flags,
 * the reminder, pausing), then how Singleton finds or makes its instance. The manager tests build
 * a run on a store in a temporary directory and read the outcome from the store and the recorded
 * notifications; a second run on the same directory plays the next start of the game. The
 * Singleton tests use tiny types of their own in a bare scene and tell the path Instance() took by
 * the log lines it wrote.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/services/Notifications.h"
#include "game/common/Tags.h"
#include "game/shell/GameManager.h"
#include "game/shell/Singleton.h"
#include "support/Frames.h"
#include "support/TempDir.h"

using namespace inkvale;

namespace {

using ink::test::kStep;

// One run of the game. The scene is declared first because both references are bound to modules it
// hands out, and the modules are in place before a manager is added, since the manager writes to
// the store during its creation.
struct GameRun {
  ink::Scene scene;
  ink::PreferenceStore& store;
  ink::RecordingNotifications& notes;
  explicit GameRun(const std::filesystem::path& dir)
      : store(scene.AddModule<ink::PreferenceStore>(dir)),
        notes(scene.AddModule<ink::RecordingNotifications>()) {}
  GameManager* AddManager(const std::string& name = "GameManager") {
    auto* obj = scene.CreateObject(name);
    // Tagged before the component is added: outside a BuildScope, adding it runs its creation at
    // once.
    obj->SetTag(tags::kGameManager);
    return obj->AddComponent<GameManager>();
  }
};

using GameManagerTest = ink::test::TempDirTest;

}  // namespace

TEST_F(GameManagerTest, CreationBuildsEveryListAndWritesEveryLock) {
  GameRun run(dir);
  // Stored ahead of the manager to show that creation overwrites a lock: the loop below expects
  // "False" in every entry, this one included.
  run.store.SetString("7_TribalTattoo", "True");
  auto* gm = run.AddManager();
  EXPECT_EQ(GameManager::Instance(), gm);
  EXPECT_EQ(gm->tattooCategoriesList.size(), 4u);
  EXPECT_EQ(gm->animalsTattoosList.size(), 25u);
  EXPECT_EQ(gm->wingsTattoosList.size(), 12u);
  EXPECT_EQ(gm->characterList.size(), 3u);
  EXPECT_EQ(gm->backgroundList.size(), 12u);
  EXPECT_EQ(run.store.size(), 140u);
  // std::get throws on an entry that holds another type, so this also shows that creation stored
  // no integer flag.
  for (auto& [key, value] : run.store.entries()) EXPECT_EQ(std::get<std::string>(value), "False");
  EXPECT_TRUE(gm->object().survivesSceneLoads());
}

TEST_F(GameManagerTest, FlagsStartFalseAndPersistIntoTheNextRun) {
  {
    GameRun run(dir);
    auto* gm = run.AddManager();
    EXPECT_FALSE(gm->Ads_Enabled());
    EXPECT_FALSE(gm->Game_Rated());
    gm->Ads_Enabled(true);
    gm->Game_Rated(true);
    EXPECT_EQ(run.store.GetInt("ADS_ENABLED"), 1);
    run.scene.Shutdown();  // quitting saves the store
  }
  // The first run has ended with its block, so these flags can only come from what it saved.
  GameRun next(dir);
  auto* gm = next.AddManager();
  EXPECT_TRUE(gm->Ads_Enabled());
  EXPECT_TRUE(gm->Game_Rated());
  gm->Ads_Enabled(false);
  // The default of 7 shows that false is stored as 0, not by dropping the key.
  EXPECT_EQ(next.store.GetInt("ADS_ENABLED", 7), 0);
}

TEST_F(GameManagerTest, EveryStartSchedulesTheReminderUnderTheSameId) {
  std::vector<ink::NotificationRequest> seen;
  for (int start = 0; start < 2; ++start) {
    GameRun run(dir);
    run.AddManager();
    run.scene.Step(kStep);
    // A second frame, to show that the reminder is scheduled once per run and not once per frame.
    run.scene.Step(kStep);
    ASSERT_EQ(run.notes.calls().size(), 1u);
    seen.push_back(run.notes.calls()[0]);
  }
  for (auto& n : seen) {
    EXPECT_EQ(n.id, 2222);
    // 8 hours: 8 * 60 * 60 * 1000 ms.
    EXPECT_EQ(n.delayMs, 28800000);
    EXPECT_EQ(n.title, "Inkvale");
    // The text is one of three and the test doesn't fix which, so two starts may differ here.
    EXPECT_TRUE(n.message == GameManager::kReminderTexts[0] ||
                n.message == GameManager::kReminderTexts[1] ||
                n.message == GameManager::kReminderTexts[2])
        << n.message;
    EXPECT_EQ(n.message2, n.message);
    EXPECT_EQ(n.color, 16777215);
    EXPECT_EQ(n.sound, 1);
    EXPECT_EQ(n.vibrate, 1);
    EXPECT_EQ(n.lights, 1);
    EXPECT_EQ(n.bigIcon, "");
    EXPECT_EQ(n.smallIcon, "notify_icon_small");
    EXPECT_EQ(n.executeMode, 0);
    EXPECT_FALSE(n.mainActivity.empty());
  }
}

TEST_F(GameManagerTest, OfTwoManagersOneDestroysItselfAndInstanceFindsTheSurvivor) {
  GameRun run(dir);
  GameManager* first;
  GameManager* second;
  {
    ink::BuildScope build(run.scene);  // both exist before either is created
    first = run.AddManager("First");
    second = run.AddManager("Second");
  }
  // Refs turn empty when their object is destroyed; the raw pointers would dangle after the step.
  ink::Ref<GameManager> a(first), b(second);
  run.scene.Step(kStep);
  // Exactly one is left. The test doesn't demand which one.
  EXPECT_NE(bool(a), bool(b));
  GameManager* survivor = a ? a.get() : b.get();
  EXPECT_EQ(GameManager::Instance(), survivor);
  EXPECT_TRUE(survivor->object().survivesSceneLoads());
  EXPECT_EQ(run.notes.calls().size(), 1u);  // the copy that went never started
}

TEST_F(GameManagerTest, PauseStopsGameTimeAndUnpauseRestoresIt) {
  GameRun run(dir);
  auto* gm = run.AddManager();
  gm->PauseGame();
  EXPECT_TRUE(gm->isPaused);
  EXPECT_EQ(ink::Time::timeScale(), 0);
  run.scene.Step(kStep);
  // No frame ran before the pause, so game time is still 0 and a whole step must not move it.
  EXPECT_EQ(ink::Time::time(), 0);
  gm->UnPauseGame();
  EXPECT_FALSE(gm->isPaused);
  EXPECT_EQ(ink::Time::timeScale(), 1);
}

namespace {
struct Offer : Singleton<Offer> {};
}  // namespace

TEST(SingletonTest, CreatesAHolderOnceThenReusesIt) {
  ink::Scene scene;
  ink::Log::Clear();
  Offer* o = Offer::Instance();
  ASSERT_NE(o, nullptr);
  EXPECT_EQ(o->object().name(), "(singleton) " + detail::FullTypeName(typeid(Offer)));
  EXPECT_TRUE(o->object().survivesSceneLoads());
  // Only the start of the message is matched, because it goes on with the holder's name.
  EXPECT_EQ(ink::Log::CountPrefix("[Singleton] An instance of Offer is needed in the scene, so '"),
            1);
  EXPECT_EQ(Offer::Instance(), o);
  // Counts every Singleton message: the second call neither searched nor created, or it would have
  // logged again.
  EXPECT_EQ(ink::Log::CountPrefix("[Singleton]"), 1);
}

TEST(SingletonTest, FindsOneInTheSceneAndComplainsAboutTwo) {
  {
    ink::Scene scene;
    ink::Log::Clear();
    auto* found = scene.CreateObject("OfferHolder")->AddComponent<Offer>();
    EXPECT_EQ(Offer::Instance(), found);
    EXPECT_EQ(ink::Log::Count("[Singleton] Using instance already created: OfferHolder"), 1);
  }
  ink::Scene second;  // a fresh run: nothing held from the last one
  second.CreateObject("A")->AddComponent<Offer>();
  second.CreateObject("B")->AddComponent<Offer>();
  ink::Log::Clear();
  // Two instances are reported as an error, yet the caller still gets one of them.
  EXPECT_NE(Offer::Instance(), nullptr);
  EXPECT_EQ(ink::Log::Count(ink::LogLevel::Error,
                            "[Singleton] Something went really wrong  - there should never be more "
                            "than 1 singleton! Reopenning the scene might fix it."),
            1);
}

TEST(SingletonTest, AfterItsComponentIsDestroyedInstanceIsEmpty) {
  ink::Scene scene;
  Offer* o = Offer::Instance();
  scene.DestroyImmediate(&o->object());
  ink::Log::Clear();
  // Once its instance has been destroyed, Instance() gives null instead of making a new holder, so
  // late callers have to check.
  EXPECT_EQ(Offer::Instance(), nullptr);
  EXPECT_EQ(ink::Log::Count(ink::LogLevel::Warning,
                            "[Singleton] Instance 'Offer' already destroyed on application quit. "
                            "Won't create again - returning null."),
            1);
  EXPECT_EQ(scene.FindComponent<Offer>(), nullptr);  // and nothing was created
}

namespace {
// Asks for its own instance as it is created, as a holder that wires itself up would.
struct SelfAware : Singleton<SelfAware> {
  SelfAware* seen = nullptr;
  // Runs inside the outer Instance() call that is still making the object, so the inner call must
  // return this same object without waiting for the outer one or making a second.
  void OnCreate() override { seen = Instance(); }
};
}  // namespace

TEST(SingletonTest, AnInstanceMadeOnDemandMayAskForItselfAsItIsCreated) {
  ink::Scene scene;
  SelfAware* s = SelfAware::Instance();  // used to wait forever on its own lock
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->seen, s);
  EXPECT_EQ(SelfAware::Instance(), s);
  EXPECT_EQ(scene.FindComponents<SelfAware>().size(), 1u);
}
