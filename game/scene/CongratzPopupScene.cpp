// What was just won: its picture and name. No button; it fades out by itself.
#include "engine/render/AlphaGroup.h"
#include "game/common/Sprites.h"
#include "game/rewards/CongratzPopup.h"
#include "game/scene/Panels.h"

namespace inkvale {

namespace {

void Build(ink::SceneObject& root, CongratzPopup& panel, const kit::Art& art) {
  root.AddComponent<ink::AlphaGroup>();
  kit::Tween<ink::TweenAlpha>(&root, 1.0f, 0.0f, CongratzPopup::kFadeSeconds);
  auto box = kit::Popup(root, art, {.title = "Unlocked!", .size = {600, 760}});
  kit::Text(box, "Message", "You have unlocked", {0, 255}, {520, 50});
  // Soft rays turning slowly behind the prize.
  auto glow = kit::Sprite(box, "Glow", art, sprites::kGlow, {0, 20}, {440, 440});
  kit::Tween<ink::TweenRotation>(glow, 0.0f, -360.0f, 16.0f, ink::TweenEase::Linear, true)->style =
      ink::TweenStyle::Loop;
  auto picture = kit::Picture(box, "Picture", nullptr, {0, 20}, {256, 256});
  panel.imageHolder = ink::Ref<ink::TextureWidget>(picture.Get<ink::TextureWidget>());
  // Between the line above and the name below; a design (256) takes 384.
  panel.largestPicture = {480, 400};
  auto name = kit::Text(box, "ItemName", "", {0, -250}, {520, 64}, {.size = 44, .bold = true});
  panel.imageName = ink::Ref<ink::Label>(name.Get<ink::Label>());
}

}  // namespace

ink::Prefab CongratzPopupScene(const kit::Art& art) {
  return kit::PanelTemplate<CongratzPopup>(GameState::Congratulations, kit::kPopup, art, Build);
}

}  // namespace inkvale
