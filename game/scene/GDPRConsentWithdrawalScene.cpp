/*
 * Lays out the popup that asks whether to withdraw consent and wraps it as the template for its
 * state. Build only wires things up: both buttons call the panel's own methods, and the panel is
 * handed the hidden tick.
 */
#include "game/common/Sprites.h"
#include "game/scene/Panels.h"
#include "game/screens/GDPRConsentWithdrawal.h"

namespace inkvale {
namespace {

void Build(ink::SceneObject& root, GDPRConsentWithdrawal& panel, const kit::Art& art) {
  // The cross's {276, 296} below is half of this 600 x 640 size less 24 each way, so a new size
  // means moving the cross too.
  auto box = kit::Popup(root, art, {.title = "Withdraw consent", .size = {600, 640}});
  // The cross keeps consent as it is.
  kit::SpriteButton(box, "CrossButton", art, sprites::kButtonClose, {276, 296}, {96, 96})
      .OnClick(kit::Call(&panel, &GDPRConsentWithdrawal::OnCross));
  kit::Text(box, "Message",
            "Stop the use of your advertising identifier? Ads stop at once, and the game asks "
            "for your consent again before you play on.",
            {0, 50}, {500, 300});
  kit::WordButton(box, "AgreeButton", art, "Withdraw", {0, -200}, {280, 110})
      .OnClick(kit::Call(&panel, &GDPRConsentWithdrawal::OnAgree));
  auto tick = kit::Sprite(box, "Tick", art, sprites::kTick, {196, -200}, {96, 96}).Active(false);
  panel.tick = ink::Ref<ink::SceneObject>(tick.get());
}

}  // namespace

ink::Prefab GDPRConsentWithdrawalScene(const kit::Art& art) {
  return kit::PanelTemplate<GDPRConsentWithdrawal>(GameState::GDPRConsentWithdrawalPopup,
                                                   kit::kPopup, art, Build);
}

}  // namespace inkvale
