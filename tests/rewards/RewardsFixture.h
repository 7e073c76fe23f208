#pragma once
// The real scene for the rewards' tests: consent stored (so the main menu opens), the clock set,
// chosen items locked, preferences written before anything starts.
#include <filesystem>
#include <map>
#include <string>
#include <variant>
#include <vector>

#include "engine/core/WallClock.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/services/Notifications.h"
#include "game/rewards/UnlockOffer.h"
#include "game/shell/GameManager.h"
#include "support/GameSceneFixture.h"

namespace rewardstest {

inline constexpr ink::LocalDateTime kNow{2024, 3, 5, 21, 30, 0};

struct RunSetup {
  inkvale::AdsMode ads = inkvale::AdsMode::Instant;
  std::vector<std::string> lock;
  std::map<std::string, std::variant<int, std::string>> prefs;
  bool consent = true;
  ink::LocalDateTime now = kNow;
  std::filesystem::path dataDir;  // empty: the store stays in memory
};

inline inkvale::app::EngineConfig ConfigOf(const RunSetup& s) {
  inkvale::app::EngineConfig c;
  c.ads = s.ads;
  c.lockKeys = s.lock;
  c.now = s.now;
  c.seed = 1;
  c.dataDir = s.dataDir;
  return c;
}

struct Game : gametest::GameScene {
  explicit Game(const RunSetup& s = {}) : gametest::GameScene(ConfigOf(s), /*start=*/false) {
    auto& store = Store();
    if (s.consent) store.SetInt("ADS_ENABLED", 1);
    for (auto& [k, v] : s.prefs) {
      if (auto* i = std::get_if<int>(&v))
        store.SetInt(k, *i);
      else
        store.SetString(k, std::get<std::string>(v));
    }
    Step();
  }
  ink::PreferenceStore& Store() { return *scene.GetModule<ink::PreferenceStore>(); }
  std::vector<ink::NotificationRequest> Pending() {
    return scene.GetModule<ink::Notifications>()->Pending();
  }
  const ink::NotificationRequest* Reminder(int id) {
    static ink::NotificationRequest found;
    for (auto& r : Pending())
      if (r.id == id) return &(found = r);
    return nullptr;
  }
  inkvale::UnlockOffer& Offer() { return *inkvale::UnlockOffer::Instance(); }
  inkvale::GameManager& Gm() { return *inkvale::GameManager::Instance(); }
};

// "M/d/yyyy h:mm:ss AM" of kNow moved by the given seconds.
inline std::string TextAt(int64_t secondsFromNow) {
  return ink::FormatUsGeneral(
      ink::LocalDateTime::FromCivilSeconds(kNow.ToCivilSeconds() + secondsFromNow));
}

}  // namespace rewardstest
