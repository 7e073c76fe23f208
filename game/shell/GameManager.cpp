#include "game/shell/GameManager.h"
#include "game/shell/SceneInstance.h"

#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "game/catalogue/DataProvider.h"
#include "game/common/Identity.h"
#include "game/common/Prefs.h"
#include "game/common/Tags.h"
#include "game/shell/LocalNotification.h"

namespace inkvale {

namespace {
// Out of reach of other files; the Ref empties with its object, so a new scene starts clear.
SceneInstance<GameManager> instance_;
}  // namespace

GameManager* GameManager::Instance() {
  return instance_.Get();
}

const char* const GameManager::kReminderTexts[3] = {
    "Play Inkvale to show your creativity",
    "New tattoo categories waiting just for you, play Inkvale now!",
    "Select from range of colors. Play Inkvale now!",
};

void GameManager::OnCreate() {
  instance_.Set(this);
  // A copy marked for destruction no longer counts, so of two managers exactly one survives.
  if (scene().FindObjectsWithTag(tags::kGameManager).size() < 2)
    object().SetSurvivesSceneLoads(true);
  else
    scene().Destroy(&object());

  if (auto* gm = Instance()) gm->isSoundPaused = false;

  // Building the lists writes every item's lock entry, before any other object reads one.
  tattooCategoriesList = DataProvider::getCategoriesList();
  for (size_t i = 0; i < catalogue::kCategoryCount; ++i)
    designLists[i] = DataProvider::getDesignList(catalogue::kDesignCategories[i]);
  characterList = DataProvider::getCharacterList();
  backgroundList = DataProvider::getBackgroundList();
}

void GameManager::Start() {
  ScheduleLocalNotification();
}

bool GameManager::Ads_Enabled() const {
  return Prefs().GetInt(ADS_ENABLED, 0) != 0;
}
void GameManager::Ads_Enabled(bool v) {
  Prefs().SetInt(ADS_ENABLED, v ? 1 : 0);
}
bool GameManager::Game_Rated() const {
  return Prefs().GetInt(GAME_RATED, 0) != 0;
}
void GameManager::Game_Rated(bool v) {
  Prefs().SetInt(GAME_RATED, v ? 1 : 0);
}

void GameManager::PauseGame() {
  isPaused = true;
  ink::Time::SetTimeScale(0);
}

void GameManager::UnPauseGame() {
  isPaused = false;
  ink::Time::SetTimeScale(1);
}

void GameManager::ScheduleLocalNotification() {
  int pick = ink::Random::Current().Range(0, 3);
  LocalNotification::SendNotification(kReminderId, kReminderDelaySeconds, identity::kGameName,
                                      kReminderTexts[pick], {255, 255, 255, 255});
}

}  // namespace inkvale
