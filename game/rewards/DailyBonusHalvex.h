#pragma once
// DailyBonusHalvex: six designs handed out one at a time, each when its number of hours has
// passed since the previous one was given (the first: since the first start). The check runs
// once per start; a bonus given shows the congratulations popup 2 s later. Every start also
// schedules reminder 2221 for when the next bonus will be due.
//
// Times are stored as local time text in the US English general form ("3/5/2024 9:30:05 PM").
// A stored text that cannot be read (a broken entry, or one written under another culture) is
// replaced by the current time with a warning and the bonus index is kept: the wait for the next
// bonus starts again, no bonus already given is lost.
#include <string>
#include <vector>

#include "engine/assets/Assets.h"
#include "engine/core/Component.h"
#include "engine/render/Texture.h"
#include "game/catalogue/BaseItem.h"
#include "game/common/PrefKeys.h"

namespace inkvale {

class DailyBonusHalvex : public ink::Component {
 public:
  // The model's own names for the two keys; the strings live in PrefKeys.h.
  static inline const std::string GAME_LAST_OPENED = prefkeys::kGameLastOpened;
  static inline const std::string Daily_Bonus_Index = prefkeys::kDailyBonusIndex;
  static constexpr int kReminderId = 2221;
  static constexpr float kCongratsDelay = 2;

  static DailyBonusHalvex* Instance();

  // Scene configuration.
  std::vector<int32_t> hoursSlots;
  std::vector<std::string> itemsName;
  std::vector<ink::PictureRef> itemsTextures;  // decoded when given
  int32_t DBitemsCount = 0;

  std::vector<ItemList> dailyBonusItems;

  // Checks whether the next bonus is due, grants it if so, and schedules the reminder.
  void IsBonusReady();

  void OnCreate() override;
  void Start() override;

 private:
  void InitializeDailyGameBonus();
  void SaveCurrentTime();
  void PushCongratsPopup();
  void UnlockDailyBonusItems();
  void AddDailyBonusItem(BaseItemPtr item);
  void AddDailyBonusItems(const ItemList& items);
  void ScheduleDailyBonusNotification(const std::string& title,
                                      const std::string& notificationMessage,
                                      int nextScheduleHours);
  // DBitemsCount, cut down to what the scene arrays can serve (Start logs the mismatch).
  int BonusCount() const;
  // The index under "DailyBonusIndex", clamped to 0..BonusCount().
  int StoredIndex() const;
};

}  // namespace inkvale
