#pragma once
// GameManager: the state of one run of the game — the catalogue lists, the chosen girl and
// design, painting mode, the pause switch and the two persisted flags. Every screen reaches it
// through Instance().
#include <array>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/catalogue/BaseItem.h"
#include "game/common/Catalogue.h"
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
  // The designs of every category, in the catalogue table's order; the named lists are views.
  std::array<ItemList, catalogue::kCategoryCount> designLists;
  ItemList& animalsTattoosList = designLists[catalogue::At(categories::kAnimals)];
  ItemList& floralTattoosList = designLists[catalogue::At(categories::kFloral)];
  ItemList& tribalTattoosList = designLists[catalogue::At(categories::kTribal)];
  ItemList& geometricalTattoosList = designLists[catalogue::At(categories::kGeometrical)];
  ItemList& heartsTattoosList = designLists[catalogue::At(categories::kHearts)];
  ItemList& hennaTattoosList = designLists[catalogue::At(categories::kHenna)];
  ItemList& starsTattoosList = designLists[catalogue::At(categories::kStars)];
  ItemList& crossTattoosList = designLists[catalogue::At(categories::kCross)];
  ItemList& wingsTattoosList = designLists[catalogue::At(categories::kWings)];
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
