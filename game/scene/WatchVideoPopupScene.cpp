// The offer: what can be unlocked, and a video to watch for it.
#include "game/common/Sprites.h"
#include "game/rewards/WatchVideoPopup.h"
#include "game/scene/Panels.h"

namespace inkvale {

namespace {

void Build(ink::SceneObject& root, WatchVideoPopup& panel, const kit::Art& art) {
  auto box = kit::Popup(root, art, {.title = "Unlock", .size = {600, 760}});
  kit::Sprite(box, "PictureFrame", art, sprites::kGridItem, {0, 150}, {300, 300});
  auto picture = kit::Picture(box, "Picture", nullptr, {0, 150}, {256, 256});
  // The picture starts without a texture and the name below starts empty; the panel keeps a Ref to
  // each so the item on offer can be filled in later.
  panel.itemToUnlockTexture = ink::Ref<ink::TextureWidget>(picture.Get<ink::TextureWidget>());
  auto name = kit::Text(box, "ItemName", "", {0, -45}, {520, 56}, {.size = 40, .bold = true});
  panel.itemToUnloclText = ink::Ref<ink::Label>(name.Get<ink::Label>());
  kit::Text(box, "Message", "Watch a short video to unlock it for good", {0, -125}, {500, 90});
  kit::WordButton(box, "CancelButton", art, "Cancel", {-134, -280}, {240, 104})
      .OnClick(kit::Call(&panel, &WatchVideoPopup::OnCancelButtonClicked));
  // Named because the word's placement below is worked out from it, so a resized button keeps its
  // word clear of the sign.
  constexpr ink::Vec2 kWatchSize{240, 104};
  auto watch = kit::WordButton(box, "WatchVideoButton", art, "Watch", {134, -280}, kWatchSize,
                               sprites::kButtonWideVideo);
  // The word sits right of the video sign, which takes the sprite's left 130 of 320.
  const float sign = kWatchSize.x * 130 / 320;
  // The sign takes 240 * 130 / 320 = 97.5, leaving -22.5 to 120 for the word. The centre of that
  // is 48.75, half the sign's width, and the label is 126.5 wide, 8 clear on either side. The
  // lookup depends on the child being named "Label"; under another name the word keeps its default
  // place.
  if (auto* word = watch->FindChild("Label")) {
    word->transform().localPosition.x = sign / 2;
    auto* label = word->GetComponent<ink::Label>();
    label->width = kWatchSize.x - sign - 16;
    label->fontSize = 30;
  }
  watch.OnClick(kit::Call(&panel, &WatchVideoPopup::OnWatchVideoButtonClicked));
}

}  // namespace

ink::Prefab WatchVideoPopupScene(const kit::Art& art) {
  return kit::PanelTemplate<WatchVideoPopup>(GameState::WatchVideoPopUp, kit::kPopup, art, Build);
}

}  // namespace inkvale
