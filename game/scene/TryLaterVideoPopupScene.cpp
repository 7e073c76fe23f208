// No video to be had right now: try again later.
#include "game/common/Sprites.h"
#include "game/rewards/TryLaterVideoPopup.h"
#include "game/scene/Panels.h"

namespace inkvale {

namespace {

// Built once as the panel's template: a 620-high box laid out around its centre, with y up. The
// bottom edge is therefore at -310, and the OK button at -205, 104 high, ends at -257, 53 above
// it.
void Build(ink::SceneObject& root, TryLaterVideoPopup& panel, const kit::Art& art) {
  auto box = kit::Popup(root, art, {.title = "Sorry", .size = {600, 620}});
  kit::Sprite(box, "Icon", art, sprites::kIconTryLater, {0, 110});
  kit::Text(box, "Message", "No video is available right now. Please try again later.", {0, -55},
            {500, 100});
  // The click is bound to this panel instance, so whatever closes the popup belongs in
  // OnOKButtonClicked.
  kit::WordButton(box, "OKButton", art, "OK", {0, -205}, {240, 104}, sprites::kButtonWideGreen)
      .OnClick(kit::Call(&panel, &TryLaterVideoPopup::OnOKButtonClicked));
}

}  // namespace

ink::Prefab TryLaterVideoPopupScene(const kit::Art& art) {
  return kit::PanelTemplate<TryLaterVideoPopup>(GameState::TryLaterVideoPopup, kit::kPopup, art,
                                                Build);
}

}  // namespace inkvale
