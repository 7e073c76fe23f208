/*
 * Grants timed bonuses from two stored values: the time of the last grant and the number of
 * bonuses given so far. Start builds the list of designs, repairs or creates the stored time,
 * grants at most one due bonus and then unlocks every design the index covers. That order matters:
 * the check needs a readable time, and the unlocking needs the index the check may just have
 * raised. The bonus number is the common subscript into the hours, names, pictures and designs. A
 * grant reaches the congratulations popup through UnlockOffer.
 */
#include "game/rewards/DailyBonusHalvex.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/WallClock.h"
#include "game/common/Prefs.h"
#include "game/rewards/UnlockOffer.h"
#include "game/shell/GameManager.h"
#include "game/shell/GameNavigationController.h"
#include "game/shell/LocalNotification.h"
#include "game/shell/SceneInstance.h"

namespace inkvale {

namespace {
SceneInstance<DailyBonusHalvex> instance_;
}  // namespace

namespace {

std::string NowText() {
  return ink::FormatUsGeneral(ink::LocalNow());
}

// A list shorter than expected yields null instead of an access past its end.
BaseItemPtr At(const ItemList& list, size_t position) {
  return position < list.size() ? list[position] : nullptr;
}

}  // namespace

DailyBonusHalvex* DailyBonusHalvex::Instance() {
  return instance_.Get();
}

void DailyBonusHalvex::OnCreate() {
  ink::RegisterOperations(*this, {{"PushCongratsPopup", &DailyBonusHalvex::PushCongratsPopup}});
}

void DailyBonusHalvex::Start() {
  if (BonusCount() != DBitemsCount)
    ink::Log::Error("Daily bonus: " + std::to_string(DBitemsCount) +
                    " bonuses configured, but the hour slots, names and pictures serve " +
                    std::to_string(BonusCount()));
  dailyBonusItems.clear();
  if (GameManager* gm = GameManager::Instance()) {
    // The position in dailyBonusItems is the bonus number, so these calls must stay in the same
    // order as the scene's hours, names and pictures.
    AddDailyBonusItem(At(gm->tribalTattoosList, 6));
    AddDailyBonusItem(At(gm->animalsTattoosList, 9));
    AddDailyBonusItem(At(gm->floralTattoosList, 11));
    AddDailyBonusItem(At(gm->geometricalTattoosList, 7));
    AddDailyBonusItem(At(gm->heartsTattoosList, 7));
    AddDailyBonusItem(At(gm->heartsTattoosList, 11));
  }
  InitializeDailyGameBonus();
  IsBonusReady();
  UnlockDailyBonusItems();
}

void DailyBonusHalvex::AddDailyBonusItem(BaseItemPtr item) {
  ItemList group;
  // A missing item still takes up an empty group. Skipping it would move each later design one
  // bonus forward.
  if (item) group.push_back(std::move(item));
  dailyBonusItems.push_back(std::move(group));
}

void DailyBonusHalvex::AddDailyBonusItems(const ItemList& items) {
  dailyBonusItems.push_back(items);
}

int DailyBonusHalvex::BonusCount() const {
  auto served =
      static_cast<int>(std::min({hoursSlots.size(), itemsName.size(), itemsTextures.size()}));
  // Keeps every index below the result valid in all three arrays: 6 configured with 6 hours, 5
  // names and 6 pictures gives 5, and a negative setting gives 0.
  return std::clamp(DBitemsCount, 0, served);
}

int DailyBonusHalvex::StoredIndex() const {
  // The result may equal BonusCount(), which means that all bonuses are given, so compare it with
  // the count before using it as a subscript.
  return std::clamp(Prefs().GetInt(Daily_Bonus_Index, 0), 0, BonusCount());
}

void DailyBonusHalvex::InitializeDailyGameBonus() {
  std::string now = NowText();
  auto& store = Prefs();
  // An entry of the wrong kind (a number) is no first start: read it as text that does not parse,
  // so the bonuses given so far are kept.
  bool present = store.HasKey(GAME_LAST_OPENED);
  std::string stored = store.GetString(GAME_LAST_OPENED, present ? std::string() : now);
  auto parsed = ink::ParseUsGeneral(stored);
  if (!parsed) {
    ink::Log::Warning("Daily bonus: cannot read the stored time '" + stored +
                      "'; the wait for the next bonus starts again now");
    store.SetString(GAME_LAST_OPENED, now);
    return;
  }
  // With no entry stored, the default handed to GetString was now itself, so the texts match and
  // the first start is recorded. A stored time from an earlier second leaves the entries alone.
  if (ink::FormatUsGeneral(*parsed) == now) SaveCurrentTime();
}

// Starts the whole series anew: besides storing the time it sets the bonus index back to 0, so it
// must not be used merely to refresh the time.
void DailyBonusHalvex::SaveCurrentTime() {
  auto& store = Prefs();
  store.SetString(GAME_LAST_OPENED, NowText());
  store.SetInt(Daily_Bonus_Index, 0);
  store.Save();
  if (BonusCount() > 0)
    ScheduleDailyBonusNotification(
        "Congratulations",
        "You have just unlocked " + itemsName[0] + ". Play Inkvale daily to unlock more items",
        hoursSlots[0]);
}

void DailyBonusHalvex::IsBonusReady() {
  // The clock is read once, so the time compared and the text stored on a grant are the same
  // moment.
  ink::LocalDateTime now = ink::LocalNow();
  std::string nowText = ink::FormatUsGeneral(now);
  auto& store = Prefs();
  std::string lastText = store.GetString(GAME_LAST_OPENED, nowText);
  // InitializeDailyGameBonus has replaced a text it cannot read; this is only a guard.
  ink::LocalDateTime last = ink::ParseUsGeneral(lastText).value_or(now);
  // A clock set back makes this negative, and a slot of zero or more hours is then simply not due
  // yet.
  int64_t elapsedSeconds = now.ToCivilSeconds() - last.ToCivilSeconds();

  const int count = BonusCount();
  int index = StoredIndex();
  // After the last bonus there is nothing to grant and no reminder to schedule.
  if (index >= count) return;
  // A slot of 24 hours is due from 86400 seconds on. However long the absence, one call grants one
  // bonus.
  if (elapsedSeconds >= int64_t(hoursSlots[size_t(index)]) * 3600) {
    // The next wait counts from this grant, not from the moment the bonus became due.
    store.SetString(GAME_LAST_OPENED, nowText);
    if (UnlockOffer* offer = UnlockOffer::Instance()) {
      // The offer is filled before the popup is scheduled, because the popup takes its text and
      // picture from there.
      offer->itemToUnlockTexture = itemsTextures[size_t(index)].Load();
      offer->itemToUnlockText = itemsName[size_t(index)];
    }
    Invoke("PushCongratsPopup", kCongratsDelay);
    ++index;
    store.SetInt(Daily_Bonus_Index, index);
  }
  // The index has already moved on if a bonus was granted, so the reminder names the following
  // one; otherwise it names the one still awaited, with its full number of hours counted from now.
  if (index < count)
    ScheduleDailyBonusNotification("Congratulations",
                                   "You have just unlocked " + itemsName[size_t(index)] +
                                       " Play Inkvale daily to unlock more Items",
                                   hoursSlots[size_t(index)]);
}

void DailyBonusHalvex::PushCongratsPopup() {
  if (auto* nav = GameNavigationController::Instance()) nav->PushPanel(GameState::Congratulations);
}

void DailyBonusHalvex::UnlockDailyBonusItems() {
  // The index is a count here: 3 unlocks groups 0, 1 and 2. All earlier bonuses are unlocked again
  // on each start, not just the newest.
  int count = std::min(StoredIndex(), static_cast<int>(dailyBonusItems.size()));
  for (int i = 0; i < count; ++i)
    for (auto& item : dailyBonusItems[size_t(i)])
      if (item) item->isLocked(false);
}

void DailyBonusHalvex::ScheduleDailyBonusNotification(const std::string& title,
                                                      const std::string& notificationMessage,
                                                      int nextScheduleHours) {
  LocalNotification::SendNotification(kReminderId, int64_t(nextScheduleHours) * 3600, title,
                                      notificationMessage, {255, 255, 255, 255}, true, true, true,
                                      "", ink::NotificationExecuteMode::Inexact);
}

}  // namespace inkvale
