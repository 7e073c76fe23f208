#pragma once
// The content tables. Each operation builds a new list of new items, every one unlocked through
// the latch, which writes its lock entry: at every start all 140 entries read "False".
#include <string>
#include <vector>

#include "game/catalogue/BaseItem.h"
#include "game/common/Catalogue.h"

namespace inkvale {

class DataProvider {
 public:
  // Every item's lock key, without building (or writing) anything.
  static std::vector<std::string> LockKeys();
  // The designs of any category of the catalogue table; the named lists below are these.
  static ItemList getDesignList(const catalogue::DesignCategory& category);
  static ItemList getCategoriesList();  // one per category with a lock of its own, by lock slot
  static ItemList getAnimalTatooList();
  static ItemList getFloralTatooList();
  static ItemList getTribalTatooList();
  static ItemList getGeometricTatooList();
  static ItemList getHeartsTatooList();
  static ItemList getHennaTatooList();
  static ItemList getStarsTatooList();
  static ItemList getCrossTatooList();
  static ItemList getWingsTatooList();
  static ItemList getCharacterList();
  static ItemList getBackgroundList();  // one per backdrop
};

}  // namespace inkvale
