#pragma once
// One entry of the catalogue: a tattoo category, a design, a girl or a background. Its lock is
// not kept in the object but in the preference store under id + "_" + itemName, as "True" or
// "False", so it survives restarts and every object describing the same item sees the same
// lock. The lock is a latch: once unlocked, an item is never locked again.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace inkvale {

enum class CurrencyType : int32_t { Default, XP, Coins, Gems };

class BaseItem {
 public:
  std::string id;
  std::string itemName;
  CurrencyType currencyType = CurrencyType::Default;
  float price = 0;

  // All fields empty; nothing is written to the store.
  BaseItem() = default;
  // Sets the four fields, then the lock through the latch (which writes the entry).
  BaseItem(std::string id, std::string itemName, CurrencyType currencyType, float price,
           bool isLocked);

  // Read from the store every time; an absent entry reads locked.
  bool isLocked() const;
  // The latch: false stores "False"; true stores "True" only while the item is still locked.
  // Does not flush the store.
  void isLocked(bool value);

  std::string LockKey() const { return id + "_" + itemName; }
};

using BaseItemPtr = std::shared_ptr<BaseItem>;
using ItemList = std::vector<BaseItemPtr>;

}  // namespace inkvale
