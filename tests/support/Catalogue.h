#pragma once
// The shipped catalogue as the tests expect it, written out by hand: the design categories, the
// backdrops, the sound clips and the 140 lock keys (id + "_" + itemName). Tests compare the game's
// table and the stored data against this copy, never against the code that makes them.
#include <set>
#include <string>
#include <vector>

namespace ink::test {

struct ExpectedCategory {
  std::string id, itemName;
  int count;
  std::string label, offerText;
  std::string lockItem;  // empty: no lock of its own
  int lockSlot;
  std::string lockOfferText;
};

// In the chooser's order.
inline const std::vector<ExpectedCategory>& ExpectedCategories() {
  static const std::vector<ExpectedCategory> kRows = {
      {"AnimalsTattoos", "AnimalTattoo", 25, "Animals", "Blackened Tattoo", "", -1, ""},
      {"GeometricalTattoos", "GeometricTattoo", 12, "Shapes", "Geometrical Tattoo", "", -1, ""},
      {"TribalTattoos", "TribalTattoo", 12, "Tribal", "Tribal Tattoo", "", -1, ""},
      {"FloralTattoos", "FloralTattoo", 12, "Floral", "Floral Tattoo", "", -1, ""},
      {"HeartsTattoos", "HeartsTattoo", 12, "Hearts", "Heart Tattoo", "", -1, ""},
      {"HennaTattoos", "HennaTattoo", 12, "Henna", "Heena Tattoo", "HennaCategory", 0,
       "Henna Category"},
      {"StarsTattoos", "StarsTattoo", 12, "Stars", "Stars Tattoo", "StarsCategory", 1,
       "Stars Category"},
      {"WingsTattoos", "WingsTattoo", 12, "Wings", "Wings Tattoo", "WingsCategory", 2,
       "Wings Category"},
      {"CrossTattoos", "CrossTattoo", 12, "Cross", "Cross Tattoo", "CrossCategory", 3,
       "Cross Category"},
  };
  return kRows;
}

inline constexpr int kExpectedBackdrops = 12;

inline const std::vector<std::string>& ExpectedSoundClips() {
  static const std::vector<std::string> kClips = {
      "ButtonClick", "LevelFailed", "LevelSuccess", "PopUp",     "DailyBonus",  "CreamApply",
      "Camera",      "Machine",     "MenuMusic",    "GameMusic", "EndGameMusic"};
  return kClips;
}

inline std::set<std::string> AllLockKeys() {
  std::set<std::string> keys;
  for (const char* c : {"HennaCategory", "StarsCategory", "WingsCategory", "CrossCategory"})
    keys.insert(std::to_string(keys.size() + 1) + "_" + c);
  auto add = [&](int n, const char* name) {
    for (int i = 1; i <= n; ++i) keys.insert(std::to_string(i) + "_" + name);
  };
  add(25, "AnimalTattoo");
  for (const char* name :
       {"FloralTattoo", "TribalTattoo", "GeometricTattoo", "HeartsTattoo", "HennaTattoo",
        "StarsTattoo", "CrossTattoo", "WingsTattoo", "Background"})
    add(12, name);
  add(3, "Character");
  return keys;
}

}  // namespace ink::test
