#pragma once
// The 140 lock keys the shipped catalogue writes at every start, written out by hand (id + "_" +
// itemName), so tests of the stored data compare against the table, not the code that makes it.
#include <set>
#include <string>

namespace ink::test {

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
