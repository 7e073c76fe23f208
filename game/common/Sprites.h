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
// The bonus wheel (560): segment i centred i x 60 degrees clockwise from the top, each with a
// white slot (118 across) for a thumbnail; the pointer (96 x 128) sits above it, tip down.
inline constexpr const char* kWheel = "wheel";
inline constexpr const char* kWheelPointer = "wheel_pointer";
inline constexpr const char* kGlow = "glow";                     // 480: rays to turn behind a prize
inline constexpr const char* kCompanionIcon = "companion_icon";  // 160: the companion game's girl
inline constexpr const char* kCheckbox = "checkbox";             // 96: empty box for consent
inline constexpr const char* kCheckMark = "check_mark";          // 96: tick laid over the box
inline constexpr const char* kCountdown = "countdown";           // 128: ring behind seconds left
inline constexpr const char* kArrowLeft = "arrow_left";          // 96: scroll view page arrows
inline constexpr const char* kArrowRight = "arrow_right";
inline constexpr const char* kIconTryLater = "icon_try_later";  // 160: hourglass
inline constexpr const char* kCornerTray = "corner_tray";       // 140 x 460: behind a slid-out bar

inline constexpr const char* kButtonWide = "button_wide";
inline constexpr const char* kButtonWideGreen = "button_wide_green";
inline constexpr const char* kButtonWideTeal = "button_wide_teal";
inline constexpr const char* kButtonWidePurple = "button_wide_purple";
inline constexpr const char* kButtonWideGold = "button_wide_gold";
inline constexpr const char* kButtonWideVideo = "button_wide_video";  // gold, video sign at left
inline constexpr const char* kButtonMenu = "button_menu";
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
inline constexpr const char* kButtonUndo = "button_undo";
inline constexpr const char* kButtonCategories = "button_categories";  // back to the categories
inline constexpr const char* kButtonGirls = "button_girls";            // back to the girls

}  // namespace inkvale::sprites
