#pragma once
// The game's catalogue in one table: the design categories, the backdrops and the sound clips.
// The catalogue lists, the studio's chooser and grids and the asset generators in tools/ all read
// it, so adding a design category is one row here (and its drawer in tools/designs/). Plain data
// with no engine includes: the generators are built without the engine.
#include <array>
#include <cstddef>
#include <string_view>

namespace inkvale {

// The ids of the design categories the game's code names one by one. An id names the category's
// button, the folder of its design pictures ("BodyTattoos/<id>") and its badge sprite
// ("category_<id>").
namespace categories {
inline constexpr const char* kAnimals = "AnimalsTattoos";
inline constexpr const char* kGeometrical = "GeometricalTattoos";
inline constexpr const char* kTribal = "TribalTattoos";
inline constexpr const char* kFloral = "FloralTattoos";
inline constexpr const char* kHearts = "HeartsTattoos";
inline constexpr const char* kHenna = "HennaTattoos";
inline constexpr const char* kStars = "StarsTattoos";
inline constexpr const char* kWings = "WingsTattoos";
inline constexpr const char* kCross = "CrossTattoos";
}  // namespace categories

// The sound clips, by file name under "Audio/". Music streams; the effects are held.
namespace sounds {
inline constexpr const char* kButtonClick = "ButtonClick";
inline constexpr const char* kLevelFailed = "LevelFailed";
inline constexpr const char* kLevelSuccess = "LevelSuccess";
inline constexpr const char* kPopUp = "PopUp";
inline constexpr const char* kDailyBonus = "DailyBonus";
inline constexpr const char* kCreamApply = "CreamApply";
inline constexpr const char* kCamera = "Camera";
inline constexpr const char* kMachine = "Machine";
inline constexpr const char* kMenuMusic = "MenuMusic";
inline constexpr const char* kGameMusic = "GameMusic";
inline constexpr const char* kEndGameMusic = "EndGameMusic";
}  // namespace sounds

namespace catalogue {

struct DesignCategory {
  std::string_view id;
  std::string_view itemName;   // the catalogue item name of its designs
  int count;                   // designs "1" to count
  std::string_view label;      // under its badge and over its grid
  std::string_view offerText;  // the unlock offer's text for one of its designs
  // A lock over the whole category: its item in the category list, at position lockSlot (-1:
  // none), and the unlock offer's text for it.
  std::string_view lockItem = {};
  int lockSlot = -1;
  std::string_view lockOfferText = {};
};

// In the chooser's order: five badges over four.
inline constexpr std::array kDesignCategories = {
    DesignCategory{categories::kAnimals, "AnimalTattoo", 25, "Animals", "Blackened Tattoo"},
    DesignCategory{categories::kGeometrical, "GeometricTattoo", 12, "Shapes", "Geometrical Tattoo"},
    DesignCategory{categories::kTribal, "TribalTattoo", 12, "Tribal", "Tribal Tattoo"},
    DesignCategory{categories::kFloral, "FloralTattoo", 12, "Floral", "Floral Tattoo"},
    DesignCategory{categories::kHearts, "HeartsTattoo", 12, "Hearts", "Heart Tattoo"},
    DesignCategory{categories::kHenna, "HennaTattoo", 12, "Henna", "Heena Tattoo", "HennaCategory",
                   0, "Henna Category"},
    DesignCategory{categories::kStars, "StarsTattoo", 12, "Stars", "Stars Tattoo", "StarsCategory",
                   1, "Stars Category"},
    DesignCategory{categories::kWings, "WingsTattoo", 12, "Wings", "Wings Tattoo", "WingsCategory",
                   2, "Wings Category"},
    DesignCategory{categories::kCross, "CrossTattoo", 12, "Cross", "Cross Tattoo", "CrossCategory",
                   3, "Cross Category"},
};

inline constexpr std::size_t kCategoryCount = kDesignCategories.size();

// The studio backdrops: file "Backgrounds/<n>" is backdrop n (one-based) of this list, drawn by
// the generator's painter of that name.
inline constexpr std::array<std::string_view, 12> kBackdrops = {
    "Bricks",    "Neon",    "Planks",  "Tiles",  "Concrete",  "Damask",
    "FlashWall", "Checker", "Curtain", "Marble", "CityNight", "Tropical"};

inline constexpr std::size_t kCharacterCount = 3;
inline constexpr std::string_view kCharacterItem = "Character";
inline constexpr std::string_view kBackdropItem = "Background";

struct SoundClip {
  std::string_view name;
  bool streamed;  // music, read from its file as it plays
};
inline constexpr std::array kSoundClips = {
    SoundClip{sounds::kButtonClick, false},  SoundClip{sounds::kLevelFailed, false},
    SoundClip{sounds::kLevelSuccess, false}, SoundClip{sounds::kPopUp, false},
    SoundClip{sounds::kDailyBonus, false},   SoundClip{sounds::kCreamApply, false},
    SoundClip{sounds::kCamera, false},       SoundClip{sounds::kMachine, false},
    SoundClip{sounds::kMenuMusic, true},     SoundClip{sounds::kGameMusic, true},
    SoundClip{sounds::kEndGameMusic, true}};

// The position of a category in the table, or -1.
constexpr int CategoryIndex(std::string_view id) {
  for (std::size_t i = 0; i < kCategoryCount; ++i)
    if (kDesignCategories[i].id == id) return int(i);
  return -1;
}

// The position of a category the code names, checked while compiling.
consteval std::size_t At(std::string_view id) {
  const int i = CategoryIndex(id);
  if (i < 0) throw "not a category of the table";
  return std::size_t(i);
}

constexpr const DesignCategory* FindCategory(std::string_view id) {
  const int i = CategoryIndex(id);
  return i < 0 ? nullptr : &kDesignCategories[std::size_t(i)];
}

// How many categories carry a lock of their own: the length of the category list.
constexpr std::size_t LockableCount() {
  std::size_t n = 0;
  for (const auto& c : kDesignCategories) n += c.lockSlot >= 0 ? 1 : 0;
  return n;
}
inline constexpr std::size_t kLockableCount = LockableCount();

// The category whose lock sits at that position of the category list, or nullptr.
constexpr const DesignCategory* LockableAt(std::size_t slot) {
  for (const auto& c : kDesignCategories)
    if (c.lockSlot >= 0 && std::size_t(c.lockSlot) == slot) return &c;
  return nullptr;
}

// A row the game could not use: an id twice, a slot twice or past the list, a lock without its
// item or offer text, a category without designs.
constexpr bool TableIsSound() {
  for (std::size_t i = 0; i < kCategoryCount; ++i) {
    const DesignCategory& c = kDesignCategories[i];
    if (c.id.empty() || c.itemName.empty() || c.count < 1 || CategoryIndex(c.id) != int(i))
      return false;
    if (c.lockSlot >= 0 && (std::size_t(c.lockSlot) >= kLockableCount || c.lockItem.empty() ||
                            c.lockOfferText.empty() || LockableAt(std::size_t(c.lockSlot)) != &c))
      return false;
    if (c.lockSlot < 0 && !c.lockItem.empty()) return false;
  }
  return true;
}
static_assert(TableIsSound(), "the design category table has a broken row");

}  // namespace catalogue
}  // namespace inkvale
