#pragma once
// GameManager: the state of one run of the game — the catalogue lists, the chosen girl and
// design, painting mode, the pause switch and the two persisted flags. Every screen reaches it
// through Instance().
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/catalogue/BaseItem.h"
#include "game/common/PrefKeys.h"

namespace inkvale {

class TattooPaint;

class GameManager : public ink::Component {
 public:
  static inline const std::string ADS_ENABLED = prefkeys::kAdsEnabled;
  static inline const std::string GAME_RATED = prefkeys::kGameRated;
  static constexpr int kReminderId = 2222;
  static constexpr int64_t kReminderDelaySeconds = 8 * 3600;

  // The one instance: set at creation, or the GameManager found in the live scene when the
  // held one is empty or destroyed.
  static GameManager* Instance();

  ink::Ref<TattooPaint> tattooPaint;  // scene configuration
  int selectedCharacterIndex = 0;
  ItemList tattooCategoriesList;
  ItemList animalsTattoosList;
  ItemList floralTattoosList;
  ItemList tribalTattoosList;
  ItemList geometricalTattoosList;
  ItemList heartsTattoosList;
  ItemList hennaTattoosList;
  ItemList starsTattoosList;
  ItemList crossTattoosList;
  ItemList wingsTattoosList;
  ItemList characterList;
  ItemList backgroundList;
  bool inPaintingMode = false;
  bool cameFromCharacterUnlock = false;
  int tattooNumber = 0;
  std::string tattooCategory;
  bool isPaused = false;
  bool isSoundPaused = false;
  bool isRate = false;

  // Persisted flags, stored as integers 0 and 1.
  bool Ads_Enabled() const;
  void Ads_Enabled(bool value);
  bool Game_Rated() const;
  void Game_Rated(bool value);

  void PauseGame();
  void UnPauseGame();
  void ScheduleLocalNotification();

  static const char* const kReminderTexts[3];

  void OnCreate() override;
  void Start() override;
};

}  // namespace inkvale
