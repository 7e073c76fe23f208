/*
 * Turns the catalogue table into lists of items numbered from 1. The named design getters look up
 * their row by id and hand it to getDesignList; that, the characters and the backdrops go through
 * MakeList, while the category list walks the lock slots, and all of them end in MakeItem.
 * Building a list writes to the preference store, so building it again puts its items back to
 * their starting locks. LockKeys spells the same keys straight from the table and must keep to
 * MakeItem's numbering.
 */
#include "game/catalogue/DataProvider.h"

#include <string_view>

#include "game/common/Catalogue.h"
#include "game/common/Prefs.h"
#include "game/common/RunOptions.h"

namespace inkvale {

namespace {

BaseItemPtr MakeItem(int position, const std::string& itemName) {
  // Built the way every catalogue item is: empty, then the fields, then the latch.
  auto item = std::make_shared<BaseItem>();
  item->id = std::to_string(position + 1);
  item->itemName = itemName;
  item->currencyType = CurrencyType::Default;
  item->price = 0;
  // The id and name must be set by now, since they form the store key: position 0 of
  // "HennaCategory" gives "1_HennaCategory". The step below writes the store directly because the
  // latch would refuse to lock an item that already reads "False".
  item->isLocked(false);
  // --lock: the item starts this run locked, whatever an earlier run left.
  if (RunOptions::Current().StartsLocked(item->LockKey()))
    Prefs().SetString(item->LockKey(), "True");
  return item;
}

ItemList MakeList(std::size_t count, std::string_view itemName) {
  ItemList list;
  list.reserve(count);
  for (std::size_t i = 0; i < count; ++i) list.push_back(MakeItem(int(i), std::string(itemName)));
  return list;
}

// The list of a category the catalogue names, or an empty list for an id it does not.
ItemList CategoryList(const char* id) {
  const catalogue::DesignCategory* c = catalogue::FindCategory(id);
  return c ? DataProvider::getDesignList(*c) : ItemList{};
}

}  // namespace

// Keys come as categories, designs, characters, backdrops: 4 + 121 + 3 + 12 = 140 with the present
// table.
std::vector<std::string> DataProvider::LockKeys() {
  std::vector<std::string> keys;
  auto add = [&](std::size_t count, std::string_view name) {
    for (std::size_t i = 1; i <= count; ++i)
      keys.push_back(std::to_string(i) + "_" + std::string(name));
  };
  // The table's static_assert keeps lock slots distinct and below kLockableCount, so every slot is
  // filled and LockableAt cannot return nullptr here.
  for (std::size_t slot = 0; slot < catalogue::kLockableCount; ++slot)
    keys.push_back(std::to_string(slot + 1) + "_" +
                   std::string(catalogue::LockableAt(slot)->lockItem));
  for (const auto& c : catalogue::kDesignCategories) add(std::size_t(c.count), c.itemName);
  add(catalogue::kCharacterCount, catalogue::kCharacterItem);
  add(catalogue::kBackdrops.size(), catalogue::kBackdropItem);
  return keys;
}

ItemList DataProvider::getDesignList(const catalogue::DesignCategory& category) {
  return MakeList(std::size_t(category.count), category.itemName);
}

ItemList DataProvider::getCategoriesList() {
  ItemList list;
  for (std::size_t slot = 0; slot < catalogue::kLockableCount; ++slot)
    list.push_back(MakeItem(int(slot), std::string(catalogue::LockableAt(slot)->lockItem)));
  return list;
}

ItemList DataProvider::getAnimalTatooList() {
  return CategoryList(categories::kAnimals);
}
ItemList DataProvider::getFloralTatooList() {
  return CategoryList(categories::kFloral);
}
ItemList DataProvider::getTribalTatooList() {
  return CategoryList(categories::kTribal);
}
ItemList DataProvider::getGeometricTatooList() {
  return CategoryList(categories::kGeometrical);
}
ItemList DataProvider::getHeartsTatooList() {
  return CategoryList(categories::kHearts);
}
ItemList DataProvider::getHennaTatooList() {
  return CategoryList(categories::kHenna);
}
ItemList DataProvider::getStarsTatooList() {
  return CategoryList(categories::kStars);
}
ItemList DataProvider::getCrossTatooList() {
  return CategoryList(categories::kCross);
}
ItemList DataProvider::getWingsTatooList() {
  return CategoryList(categories::kWings);
}
ItemList DataProvider::getCharacterList() {
  return MakeList(catalogue::kCharacterCount, catalogue::kCharacterItem);
}
ItemList DataProvider::getBackgroundList() {
  return MakeList(catalogue::kBackdrops.size(), catalogue::kBackdropItem);
}

}  // namespace inkvale
