#include "game/catalogue/DataProvider.h"

#include <initializer_list>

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
  item->isLocked(false);
  // --lock: the item starts this run locked, whatever an earlier run left.
  if (RunOptions::Current().StartsLocked(item->LockKey()))
    Prefs().SetString(item->LockKey(), "True");
  return item;
}

ItemList MakeList(int count, const std::string& itemName) {
  ItemList list;
  list.reserve(count);
  for (int i = 0; i < count; ++i) list.push_back(MakeItem(i, itemName));
  return list;
}

}  // namespace

std::vector<std::string> DataProvider::LockKeys() {
  std::vector<std::string> keys;
  for (const char* name : {"HennaCategory", "StarsCategory", "WingsCategory", "CrossCategory"})
    keys.push_back(std::to_string(keys.size() + 1) + "_" + name);
  const std::pair<const char*, int> lists[] = {
      {"AnimalTattoo", 25}, {"FloralTattoo", 12}, {"TribalTattoo", 12}, {"GeometricTattoo", 12},
      {"HeartsTattoo", 12}, {"HennaTattoo", 12},  {"StarsTattoo", 12},  {"CrossTattoo", 12},
      {"WingsTattoo", 12},  {"Character", 3},     {"Background", 12}};
  for (auto [name, count] : lists)
    for (int i = 1; i <= count; ++i) keys.push_back(std::to_string(i) + "_" + name);
  return keys;
}

ItemList DataProvider::getCategoriesList() {
  ItemList list;
  int i = 0;
  for (const char* name : {"HennaCategory", "StarsCategory", "WingsCategory", "CrossCategory"})
    list.push_back(MakeItem(i++, name));
  return list;
}

ItemList DataProvider::getAnimalTatooList() {
  return MakeList(25, "AnimalTattoo");
}
ItemList DataProvider::getFloralTatooList() {
  return MakeList(12, "FloralTattoo");
}
ItemList DataProvider::getTribalTatooList() {
  return MakeList(12, "TribalTattoo");
}
ItemList DataProvider::getGeometricTatooList() {
  return MakeList(12, "GeometricTattoo");
}
ItemList DataProvider::getHeartsTatooList() {
  return MakeList(12, "HeartsTattoo");
}
ItemList DataProvider::getHennaTatooList() {
  return MakeList(12, "HennaTattoo");
}
ItemList DataProvider::getStarsTatooList() {
  return MakeList(12, "StarsTattoo");
}
ItemList DataProvider::getCrossTatooList() {
  return MakeList(12, "CrossTattoo");
}
ItemList DataProvider::getWingsTatooList() {
  return MakeList(12, "WingsTattoo");
}
ItemList DataProvider::getCharacterList() {
  return MakeList(3, "Character");
}
ItemList DataProvider::getBackgroundList() {
  return MakeList(12, "Background");
}

}  // namespace inkvale
