/*
 * Checks that catalogue items, the lists built from them and the table of categories agree with
 * one another and with the preference store. No item is handed a store, yet its lock state turns
 * up in the fixture's store under the key id_itemName, so two items with the same id and name
 * share one lock. A stored "False" outlasts later lock requests, so the order of writes decides
 * what a test sees. Ids and names double as save keys: changing either one points an item at a
 * different stored lock.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/prefs/PreferenceStore.h"
#include "game/catalogue/BaseItem.h"
#include "game/catalogue/DataProvider.h"
#include "game/common/Catalogue.h"
#include "support/Catalogue.h"

using namespace inkvale;

namespace {
// scene must stay declared before store, whose initializer adds the module to it. Every test gets
// a new fixture, so no lock carries over from one test to the next.
struct CatalogueTest : ::testing::Test {
  ink::Scene scene;
  ink::PreferenceStore& store = scene.AddModule<ink::PreferenceStore>();
};
}  // namespace

TEST_F(CatalogueTest, ConstructionWritesTheLockThroughTheLatch) {
  BaseItem open("1", "HennaCategory", CurrencyType::Default, 0, false);
  BaseItem shut("2", "StarsCategory", CurrencyType::Default, 0, true);
  EXPECT_FALSE(open.isLocked());
  EXPECT_EQ(store.GetString("1_HennaCategory"), "False");
  EXPECT_TRUE(shut.isLocked());
  EXPECT_EQ(store.GetString("2_StarsCategory"), "True");

  BaseItem empty;
  EXPECT_TRUE(empty.isLocked());  // never written: locked
  EXPECT_EQ(store.size(), 2u);    // empty construction writes nothing
}

TEST_F(CatalogueTest, TheLatchNeverLocksAnUnlockedItemAgain) {
  BaseItem a("3", "Character", CurrencyType::Default, 0, true);
  BaseItem sameItem("3", "Character", CurrencyType::Default, 0, true);
  a.isLocked(false);
  EXPECT_FALSE(sameItem.isLocked());  // one lock, two objects
  // The shared key holds "False" by now, so this request changes nothing. The constructors above
  // could write "True" because the key was still unset or already "True".
  sameItem.isLocked(true);
  EXPECT_EQ(store.GetString("3_Character"), "False");
  EXPECT_FALSE(a.isLocked());

  // Any text but "True" reads unlocked and is left alone by a lock request.
  store.SetString("4_Character", "yes");
  // Built empty and named afterwards, so no constructor touches the planted text. The key comes
  // from the fields as they stand at the call, here 4_Character.
  BaseItem odd;
  odd.id = "4";
  odd.itemName = "Character";
  EXPECT_FALSE(odd.isLocked());
  odd.isLocked(true);
  EXPECT_EQ(store.GetString("4_Character"), "yes");
  odd.isLocked(false);
  EXPECT_EQ(store.GetString("4_Character"), "False");
}

TEST_F(CatalogueTest, ListsHaveTheirCountsIdsAndNames) {
  // Filling the rows runs the list builders, and that alone writes the lock keys counted at the
  // end.
  struct Row {
    ItemList list;
    size_t count;
    const char* name;
  } rows[] = {
      {DataProvider::getAnimalTatooList(), 25, "AnimalTattoo"},
      {DataProvider::getFloralTatooList(), 12, "FloralTattoo"},
      {DataProvider::getTribalTatooList(), 12, "TribalTattoo"},
      {DataProvider::getGeometricTatooList(), 12, "GeometricTattoo"},
      {DataProvider::getHeartsTatooList(), 12, "HeartsTattoo"},
      {DataProvider::getHennaTatooList(), 12, "HennaTattoo"},
      {DataProvider::getStarsTatooList(), 12, "StarsTattoo"},
      {DataProvider::getCrossTatooList(), 12, "CrossTattoo"},
      {DataProvider::getWingsTatooList(), 12, "WingsTattoo"},
      {DataProvider::getCharacterList(), 3, "Character"},
      {DataProvider::getBackgroundList(), 12, "Background"},
  };
  for (auto& r : rows) {
    ASSERT_EQ(r.list.size(), r.count) << r.name;
    for (size_t i = 0; i < r.count; ++i) {
      EXPECT_EQ(r.list[i]->id, std::to_string(i + 1));
      EXPECT_EQ(r.list[i]->itemName, r.name);
      EXPECT_EQ(r.list[i]->currencyType, CurrencyType::Default);
      EXPECT_EQ(r.list[i]->price, 0);
    }
  }
  auto cats = DataProvider::getCategoriesList();
  ASSERT_EQ(cats.size(), 4u);
  const char* names[] = {"HennaCategory", "StarsCategory", "WingsCategory", "CrossCategory"};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(cats[i]->id, std::to_string(i + 1));
    EXPECT_EQ(cats[i]->itemName, names[i]);
  }
  EXPECT_EQ(store.GetString("25_AnimalTattoo"), "False");
  EXPECT_EQ(store.GetString("12_Background"), "False");
  // 25 animal tattoos, 8 lists of 12 (96), 3 characters, 12 backgrounds and 4 categories make 140,
  // so no two entries share a key.
  EXPECT_EQ(store.size(), 140u);
}

TEST_F(CatalogueTest, BuildingAListUnlocksWhatAnEarlierRunLocked) {
  store.SetString("3_Character", "True");
  auto first = DataProvider::getCharacterList();
  // The builder creates this item unlocked, and that write turns the stored "True" into "False".
  EXPECT_EQ(store.GetString("3_Character"), "False");
  auto second = DataProvider::getCharacterList();
  EXPECT_NE(first[2].get(), second[2].get());  // fresh items...
  first[2]->isLocked(true);
  EXPECT_FALSE(second[2]->isLocked());  // ...sharing one lock
}

// The one table everything reads, against the tests' own copy: a wrong count, label, offer text
// or lock slot in it would otherwise reach every reader at once and look consistent.
TEST_F(CatalogueTest, TheTableIsTheExpectedCatalogue) {
  const auto& expected = ink::test::ExpectedCategories();
  // A fatal check, because the loop indexes both tables with the same i.
  ASSERT_EQ(catalogue::kDesignCategories.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) {
    const catalogue::DesignCategory& c = catalogue::kDesignCategories[i];
    const ink::test::ExpectedCategory& e = expected[i];
    SCOPED_TRACE(e.id);
    EXPECT_EQ(c.id, e.id);
    EXPECT_EQ(c.itemName, e.itemName);
    EXPECT_EQ(c.count, e.count);
    EXPECT_EQ(c.label, e.label);
    EXPECT_EQ(c.offerText, e.offerText);
    EXPECT_EQ(c.lockItem, e.lockItem);
    EXPECT_EQ(c.lockSlot, e.lockSlot);
    EXPECT_EQ(c.lockOfferText, e.lockOfferText);
  }
  EXPECT_EQ(int(catalogue::kBackdrops.size()), ink::test::kExpectedBackdrops);
  std::vector<std::string> clips;
  for (const auto& clip : catalogue::kSoundClips) clips.emplace_back(clip.name);
  EXPECT_EQ(clips, ink::test::ExpectedSoundClips());

  // Every key once, and the same keys the lists write.
  const std::vector<std::string> keys = DataProvider::LockKeys();
  // Turning the keys into a set hides repeats, so the sizes are compared too: keys a, a, b would
  // pass as a set but count 3 against 2.
  EXPECT_EQ(std::set<std::string>(keys.begin(), keys.end()), ink::test::AllLockKeys());
  EXPECT_EQ(keys.size(), ink::test::AllLockKeys().size());
}
