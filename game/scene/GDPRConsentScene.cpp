#include "game/common/Sprites.h"
#include "game/scene/Panels.h"
#include "game/screens/GDPRConsent.h"

namespace inkvale {
namespace {

void Build(ink::SceneObject& root, GDPRConsent& panel, const kit::Art& art) {
  // The first thing a player sees: the menus' page behind the popup, not a black screen.
  kit::MenuBackground(root);
  auto box = kit::Popup(root, art, {.title = "Your privacy"});
  // The popup grows in only when it waits for the player (its start-up plays the animation); a
  // copy that goes straight on to the menu is never seen.
  kit::Node frame = box->parent();
  frame.Scale(0);
  frame.Get<ink::TweenScale>()->SetEnabled(false);
  panel.panelContainer = ink::Ref<ink::SceneObject>(frame.get());

  kit::Text(box, "Message",
            "Inkvale is free because it shows ads. We and our ad partners use your device's "
            "advertising identifier to choose the ads you see and to count them.\n\n"
            "Tap Agree to allow this and start playing.",
            {0, 70}, {500, 440});
  auto agree = kit::WordButton(box, "AgreeButton", art, "Agree", {0, -258}, {280, 110},
                               sprites::kButtonWideGreen);
  kit::Pulse(agree, 1.08f);
  agree.OnClick(kit::CallWithSelf(&panel, &GDPRConsent::OnAgree, agree));
  auto tick = kit::Sprite(box, "Tick", art, sprites::kTick, {196, -258}, {96, 96}).Active(false);
  panel.tick = ink::Ref<ink::SceneObject>(tick.get());
}

}  // namespace

ink::Prefab GDPRConsentScene(const kit::Art& art) {
  return kit::PanelTemplate<GDPRConsent>(GameState::GDPRConsentPopup, kit::kPopup, art, Build);
}

}  // namespace inkvale
