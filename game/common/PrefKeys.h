#pragma once
// Keys of the preference store that the game writes. Item locks are keyed id + "_" + itemName
// (see BaseItem).
namespace inkvale::prefkeys {

inline constexpr const char* kAdsEnabled = "ADS_ENABLED";
inline constexpr const char* kGameRated = "GAME_RATED";
inline constexpr const char* kGameLastOpened = "GameLastOpened";
inline constexpr const char* kDailyBonusIndex = "DailyBonusIndex";
inline constexpr const char* kSurpriseBoxItems = "SBOX_ITEMS";
inline constexpr const char* kFirstSessionPlayed = "FirstSessionPlayed";

}  // namespace inkvale::prefkeys
