/*
 * Builds the rating popup: a message, a row of five star buttons, and buttons for writing to us,
 * declining and rating. The template adds the RateScript panel to the root first, then Build fills
 * in its fields and binds the buttons to its methods. Build runs anew for each shown copy, so it
 * keeps no state of its own.
 */
#include "game/common/Identity.h"
#include "game/common/Sprites.h"
#include "game/scene/Panels.h"
#include "game/screens/RateScript.h"

namespace inkvale {
namespace {

void Build(ink::SceneObject& root, RateScript& panel, const kit::Art& art) {
  panel.emptyStar = sprites::kStarEmpty;
  panel.fullStar = sprites::kStarFull;
  panel.rateUsURL = identity::StorePage(identity::kPackageId);

  auto box = kit::Popup(root, art, {.title = "Rate us", .size = {600, 700}});
  kit::Text(box, "Message", "Enjoying Inkvale? Tap the stars, then rate us in the store.", {0, 170},
            {500, 130});
  auto row = kit::Group(box, "Stars", {0, 40});
  panel.starsRoot = ink::Ref<ink::SceneObject>(row.get());
  // Stars are 106 apart and 100 wide, centred on the row: x runs -212, -106, 0, 106, 212.
  for (int i = 1; i <= 5; ++i) {
    // The scene starts every star empty; only a tap fills them.
    auto star = kit::SpriteButton(row, std::to_string(i), art, sprites::kStarEmpty,
                                  {-212.0f + 106 * (i - 1), 0}, {100, 100});
    // One handler serves all five stars: it receives the tapped button, whose name is its number.
    star.OnClick(kit::CallWithSelf(&panel, &RateScript::btnStarClicked, star));
  }
  kit::WordButton(box, "EmailButton", art, "Write to us", {0, -100}, {300, 100},
                  sprites::kButtonWideTeal)
      .OnClick(kit::Call(&panel, &RateScript::SendEmail))
      .ClickSound();
  kit::WordButton(box, "NotNowButton", art, "Not now", {-140, -250}, {250, 104})
      .OnClick(kit::Call(&panel, &RateScript::btnNotNow));
  kit::WordButton(box, "RateButton", art, "Rate", {140, -250}, {250, 104},
                  sprites::kButtonWideGreen)
      .OnClick(kit::Call(&panel, &RateScript::btnRate));
}

}  // namespace

ink::Prefab RateScriptScene(const kit::Art& art) {
  return kit::PanelTemplate<RateScript>(GameState::RateUs, kit::kPopup, art, Build);
}

}  // namespace inkvale
