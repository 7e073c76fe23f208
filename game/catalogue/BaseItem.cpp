#include "game/catalogue/BaseItem.h"

#include "game/common/Prefs.h"

namespace inkvale {

namespace {
constexpr const char* kLocked = "True";
constexpr const char* kUnlocked = "False";
}  // namespace

BaseItem::BaseItem(std::string id_, std::string itemName_, CurrencyType currencyType_, float price_,
                   bool locked)
    : id(std::move(id_)),
      itemName(std::move(itemName_)),
      currencyType(currencyType_),
      price(price_) {
  isLocked(locked);
}

bool BaseItem::isLocked() const {
  return Prefs().GetString(LockKey(), kLocked) == kLocked;
}

void BaseItem::isLocked(bool value) {
  auto& store = Prefs();
  const std::string key = LockKey();
  if (!value) {
    store.SetString(key, kUnlocked);
    return;
  }
  // Locking only confirms a lock: an unlocked item (any text but "True") stays as it is.
  if (store.GetString(key, kLocked) == kLocked) store.SetString(key, kLocked);
}

}  // namespace inkvale
