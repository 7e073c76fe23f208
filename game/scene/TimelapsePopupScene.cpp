// The time-lapse of the visit: the replay playing in a phone-shaped frame, the bar of the file
// being made under it, then Save and Share.
#include "game/common/Sprites.h"
#include "game/scene/Panels.h"
#include "game/studio/TimelapsePopup.h"

namespace inkvale {

namespace {

constexpr ink::Vec2 kPanelSize{600, 1060};
constexpr ink::Vec2 kReplaySize{360, 640};  // the page's shape at half its size
constexpr float kReplayY = 90;
constexpr float kBarWidth = 360;
constexpr ink::Color kBarBack{0.86f, 0.80f, 0.84f, 1};
constexpr ink::Color kBarFill{0.85f, 0.22f, 0.50f, 1};

void Build(ink::SceneObject& root, TimelapsePopup& panel, const kit::Art& art) {
  auto box =
      kit::Popup(root, art, {.title = "Time-lapse", .size = kPanelSize, .closeButton = true});
  // A dark frame around the replay, so a pale backdrop still reads as a picture.
  kit::Fill(box, "ReplayFrame", {0, kReplayY}, {kReplaySize.x + 16, kReplaySize.y + 16},
            {0.16f, 0.10f, 0.20f, 1});
  auto replay = kit::Picture(box, "Replay", nullptr, {0, kReplayY}, kReplaySize);
  panel.replayPicture = ink::Ref<ink::TextureWidget>(replay.Get<ink::TextureWidget>());

  const float barY = kReplayY - kReplaySize.y / 2 - 40;
  auto bar = kit::Fill(box, "ProgressBar", {0, barY}, {kBarWidth, 20}, kBarBack);
  auto fill = kit::Fill(bar, "Fill", {-kBarWidth / 2, 0}, {0, 20}, kBarFill);
  panel.progressFill = ink::Ref<ink::Widget>(fill.Get<ink::Widget>());
  panel.progressWidth = kBarWidth;
  auto status = kit::Text(box, "Status", "", {0, barY - 50}, {520, 48}, {.size = 28});
  panel.statusLabel = ink::Ref<ink::Label>(status.Get<ink::Label>());

  const float buttonsY = -kPanelSize.y / 2 + 80;
  auto save = kit::WordButton(box, "SaveButton", art, "Save", {-134, buttonsY}, {240, 104},
                              sprites::kButtonWideTeal);
  save.OnClick(kit::Call(&panel, &TimelapsePopup::OnSaveButtonClicked));
  panel.saveButton = ink::Ref<ink::Button>(save.Get<ink::Button>());
  auto share = kit::WordButton(box, "ShareButton", art, "Share", {134, buttonsY}, {240, 104},
                               sprites::kButtonWideGreen);
  share.OnClick(kit::Call(&panel, &TimelapsePopup::OnShareButtonClicked));
  panel.shareButton = ink::Ref<ink::Button>(share.Get<ink::Button>());
}

}  // namespace

ink::Prefab TimelapsePopupScene(const kit::Art& art) {
  return kit::PanelTemplate<TimelapsePopup>(GameState::TimelapsePopup, kit::kPopup, art, Build);
}

}  // namespace inkvale
