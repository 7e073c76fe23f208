#pragma once
// The content tables. Each operation builds a new list of new items, every one unlocked through
// the latch, which writes its lock entry: at every start all 140 entries read "False".
#include <string>
#include <vector>

#include "game/catalogue/BaseItem.h"

namespace inkvale {

class DataProvider {
 public:
  // Every item's lock key, without building (or writing) anything.
  static std::vector<std::string> LockKeys();
  static ItemList getCategoriesList();   // 4: henna, stars, wings, cross
  static ItemList getAnimalTatooList();  // 25
  static ItemList getFloralTatooList();  // 12 each from here on
  static ItemList getTribalTatooList();
  static ItemList getGeometricTatooList();
  static ItemList getHeartsTatooList();
  static ItemList getHennaTatooList();
  static ItemList getStarsTatooList();
  static ItemList getCrossTatooList();
  static ItemList getWingsTatooList();
  static ItemList getCharacterList();   // 3
  static ItemList getBackgroundList();  // 12
};

}  // namespace inkvale
