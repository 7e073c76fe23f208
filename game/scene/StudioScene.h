#pragma once
// The studio's template in parts: its area builders (the girl, the bars, the choosers, the final
// screen), the small builders they share, the page's rows and the handles each builder gives back
// for the wiring in TattooMakingPanelScene.cpp. Only the studio's scene files include it.
#include <string>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "game/scene/PanelKit.h"
#include "game/studio/TattooMakingPanel.h"

namespace inkvale::studioscene {

using Panel = TattooMakingPanel;
using ObjectRef = ink::Ref<ink::SceneObject>;

// --- sizes and rows of the page

inline constexpr float kStencilSize = 300;  // the stencil's quad; its scale starts at 0.5

inline constexpr float kTopRow = 540;  // done, finish, girls
// Design and ink buttons (the banner is hidden meanwhile).
inline constexpr float kToolRow = -500;
inline constexpr float kAdjustRow = -360;   // grow, shrink, turn, lock, delete
inline constexpr float kOutsideRow = -430;  // zoomed out: above the banner
inline constexpr float kSheetTop = 20;      // choosers rise up to here
inline constexpr float kSheetBottom = -440;
inline constexpr float kIcon = 104;      // round icon buttons
inline constexpr float kSmallIcon = 96;  // six in a row across the page
// The backdrops' sheet stops above the zoomed-out row, so the button that opened it stays in
// sight, as the tool bar does under the other choosers (8 apart, as they are).
inline constexpr float kBackdropSheetBottom = kOutsideRow + kIcon / 2 + 8;
inline constexpr float kLabelSize = 26;
// The paging arrows (their tap areas are the minimum touch size).
inline constexpr float kArrow = 80;

inline constexpr ink::Color kSheetColour{0.99f, 0.96f, 0.97f, 0.96f};
inline constexpr ink::Color kLabelColour = kit::kTextDark;

// --- small builders

// A word in dark letters, centred at `at`.
kit::Node Label(ink::SceneObject& parent, const std::string& text, ink::Vec2 at, float width = 150);
// A word under a button on the page: light on a dark backing, readable on every backdrop.
kit::Node Caption(ink::SceneObject& parent, const std::string& text, ink::Vec2 at,
                  float textSize = kLabelSize);
// A round icon button with a word under it, so its purpose reads at a glance.
kit::Node IconButton(ink::SceneObject& parent, const std::string& name, const kit::Art& art,
                     const std::string& sprite, const std::string& word, ink::Vec2 at,
                     float size = kIcon, float textSize = kLabelSize);
// The word under a button of the adjustment bar, and such a button.
kit::Node BarWord(ink::SceneObject& parent, const std::string& word);
kit::Node BarButton(ink::SceneObject& parent, const std::string& name, const kit::Art& art,
                    const std::string& sprite, const std::string& word, ink::Vec2 at);
// A sheet rising from the bottom, between the rows top and bottom (hidden until opened).
kit::Node Sheet(ink::SceneObject& parent, const std::string& name, const std::string& title,
                float top, float bottom);
// The sheet's close button, top-right; it hides the sheet after its handlers.
kit::Node CloseButton(kit::Node sheet, const kit::Art& art, float h);
// A click that shows one object and hides another (either may be none).
void ShowHide(kit::Node button, kit::Node on, kit::Node off);

// A paged grid: a window that slides over columns of cells, a page at a time, with arrows either
// side that show while there is more on their side; a sideways swipe over the window pages too.
// The last page holds what is left, so no item shows on two pages.
struct PagedRow {
  kit::Node items;  // the grid: its children are the items, top to bottom, then left to right
  kit::Node previous, next;
};

PagedRow Row(ink::SceneObject& parent, const kit::Art& art, float y, ink::Vec2 cell, int columns,
             int rows);

// --- the areas, each giving back what the wiring binds

// The girl: her backdrop, her picture with its tap areas, the "Boundry" colliders along her back
// and the tap guides; the stencil template; the machine with its hint and Undo; the hints.
void BuildBackground(ink::SceneObject& root, Panel& panel);
void BuildGirl(ink::SceneObject& root, Panel& panel, const kit::Art& art);
void BuildStencil(ink::SceneObject& root);
void BuildMachine(ink::SceneObject& root, Panel& panel, const kit::Art& art);
void BuildHints(ink::SceneObject& root, Panel& panel, const kit::Art& art);

// The bars: the tool bar with the design and ink buttons and done, the adjustment bar, the
// corner buttons.
struct ToolButtons {
  kit::Node design, colour;
};

ToolButtons BuildTools(ink::SceneObject& root, Panel& panel, const kit::Art& art);
void BuildAdjust(ink::SceneObject& root, Panel& panel, const kit::Art& art);
struct CornerButtons {
  kit::Node girls, backdrops, bar;
};

CornerButtons BuildCorners(ink::SceneObject& root, Panel& panel, const kit::Art& art);

// The choosers: designs (a sheet of categories, each with its paged grid), inks and backdrops.
struct DesignChooser {
  kit::Node sheet, categories;
};

DesignChooser BuildDesignChooser(ink::SceneObject& root, Panel& panel, const kit::Art& art);
kit::Node BuildInkChooser(ink::SceneObject& root, Panel& panel, const kit::Art& art);
kit::Node BuildBackgroundChooser(ink::SceneObject& root, Panel& panel, const kit::Art& art);

// The done buttons' sparkle burst, in the page: built after the bars and before the choosers, it
// flies over the girl and the bars and under the sheets and the final screen.
void BuildDoneSparkles(ink::SceneObject& root, Panel& panel, const kit::Art& art);

// The final screen and the camera's flash over everything.
struct FinalButtons {
  kit::Node home, replay, timelapse, camera, share;
};
FinalButtons BuildFinalScreen(ink::SceneObject& root, Panel& panel, const kit::Art& art);
void BuildCameraFlash(ink::SceneObject& root, const FinalButtons& final,
                      const CornerButtons& corners);

}  // namespace inkvale::studioscene
