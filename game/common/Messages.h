#pragma once
// By-name messages sent to every active object, and operation names of delayed calls that more
// than one file names.
namespace inkvale::messages {

inline constexpr const char* kInitializeTattoosList = "InitializeTattoosList";
inline constexpr const char* kInitializeBackgroundsList = "InitializeBackgroundsList";
inline constexpr const char* kInitializeCharacterList = "InitializeCharacterList";
inline constexpr const char* kInitializeCategoryList = "InitializeCategoryList";
inline constexpr const char* kToggleSurprizeBoxClicked = "ToggleSurprizeBoxClicked";
inline constexpr const char* kOnDoneButtonClicked = "OnDoneButtonClicked";
inline constexpr const char* kRewardUser = "RewardUser";
// The player chose to leave the studio with her work (sent by the popup that asked).
inline constexpr const char* kOnLeaveStudioConfirmed = "OnLeaveStudioConfirmed";

}  // namespace inkvale::messages
