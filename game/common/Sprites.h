#pragma once
// Sprite names of the UI atlas ("UI/atlas") that the game's code names (scene files included).
namespace inkvale::sprites {

inline constexpr const char* kPanel = "panel";
inline constexpr const char* kPanelSmall = "panel_small";
inline constexpr const char* kPanelTitle = "panel_title";
inline constexpr const char* kBar = "bar";
inline constexpr const char* kLogo = "logo";
inline constexpr const char* kTick = "tick";
inline constexpr const char* kStarEmpty = "star_empty";
inline constexpr const char* kStarFull = "star_full";
inline constexpr const char* kSparkle = "sparkle";
inline constexpr const char* kSurpriseBox = "surprise_box";
inline constexpr const char* kLockOverlay = "lock_overlay";
inline constexpr const char* kGridItem = "grid_item";
inline constexpr const char* kSwatch = "swatch";
inline constexpr const char* kSwatchRing = "swatch_ring";
inline constexpr const char* kMachine = "machine";
inline constexpr const char* kMachineDot = "machine_dot";
inline constexpr const char* kHandGesture = "hand_gesture";
inline constexpr const char* kDragHint = "drag_hint";
inline constexpr const char* kTapGuide = "tap_guide";
inline constexpr const char* kCategoryPrefix = "category_";  // + category id
inline constexpr const char* kCategoryLocked = "category_locked";

inline constexpr const char* kButtonWide = "button_wide";
inline constexpr const char* kButtonWideGreen = "button_wide_green";
inline constexpr const char* kButtonClose = "button_close";
inline constexpr const char* kButtonOk = "button_ok";
inline constexpr const char* kButtonPlay = "button_play";
inline constexpr const char* kButtonNext = "button_next";
inline constexpr const char* kButtonPrevious = "button_previous";
inline constexpr const char* kButtonSound = "button_sound";
inline constexpr const char* kButtonMute = "button_mute";
inline constexpr const char* kButtonSettings = "button_settings";
inline constexpr const char* kButtonHome = "button_home";
inline constexpr const char* kButtonReplay = "button_replay";
inline constexpr const char* kButtonCamera = "button_camera";
inline constexpr const char* kButtonShare = "button_share";
inline constexpr const char* kButtonDailyBonus = "button_daily_bonus";
inline constexpr const char* kButtonFeedback = "button_feedback";
inline constexpr const char* kButtonPrivacy = "button_privacy";
inline constexpr const char* kButtonMoreGames = "button_more_games";
inline constexpr const char* kButtonWatchVideo = "button_watch_video";
inline constexpr const char* kButtonDesign = "button_design";
inline constexpr const char* kButtonColour = "button_colour";
inline constexpr const char* kButtonBackgrounds = "button_backgrounds";
inline constexpr const char* kButtonDone = "button_done";
inline constexpr const char* kButtonFinish = "button_finish";
inline constexpr const char* kButtonGrow = "button_grow";
inline constexpr const char* kButtonShrink = "button_shrink";
inline constexpr const char* kButtonRotateLeft = "button_rotate_left";
inline constexpr const char* kButtonRotateRight = "button_rotate_right";
inline constexpr const char* kButtonLockOpen = "button_lock_open";
inline constexpr const char* kButtonLockClosed = "button_lock_closed";
inline constexpr const char* kButtonDelete = "button_delete";

}  // namespace inkvale::sprites
