// The daily bonus popup of the main menu: the bonus wheel, turned to the bonus given last.
#include <cmath>

#include "engine/assets/Assets.h"
#include "engine/core/Scene.h"
#include "game/common/Sprites.h"
#include "game/rewards/DailyBonusPanels.h"
#include "game/scene/Panels.h"
#include "game/scene/RewardValues.h"

namespace inkvale {

namespace {

constexpr int kSegments = 6;
constexpr float kWheelRadius = 150;

void BuildWheel(ink::SceneObject& parent, const kit::Art& art) {
  auto holder = kit::Group(parent, "Wheel", {0, 40});
  auto* wheel = holder->AddComponent<CongratulationPopUp>();
  wheel->state = GameState::DailyBonusPopup;
  wheel->isPopup = true;
  wheel->numberOfItems = kSegments;
  for (const auto& d : rewardvalues::kBonusDesigns) wheel->itemNames.push_back(d.name);

  // Segment k sits k steps clockwise from the top, tilted with the wheel, so turning the wheel
  // k steps counter-clockwise brings it upright under the pointer.
  auto disc = kit::Group(holder, "Circle");
  auto* assets = parent.scene().GetModule<ink::Assets>();
  for (int k = 0; k < kSegments; ++k) {
    float degrees = -360.0f / kSegments * float(k);
    float radians = (90 + degrees) * 3.14159265f / 180;
    auto cell = kit::Sprite(disc, "Segment" + std::to_string(k), art, sprites::kGridItem,
                            {kWheelRadius * std::cos(radians), kWheelRadius * std::sin(radians)},
                            {120, 120});
    cell.Rotation(degrees);
    ink::TexturePtr thumb =
        assets ? assets->LoadTexture(rewardvalues::kBonusDesigns[k].ThumbPath()) : nullptr;
    kit::Picture(cell, "Design", thumb, {0, 0}, {96, 96});
  }
  auto* turn =
      kit::Tween<ink::TweenRotation>(disc, 0.0f, 720.0f, 2.5f, ink::TweenEase::EaseOut, true);
  wheel->circle = ink::Ref<ink::TweenRotation>(turn);
  turn->onFinished.push_back(kit::Call(wheel, &CongratulationPopUp::ShowLabelTag));
  // The pointer above the top segment.
  kit::Sprite(holder, "Pointer", art, sprites::kStarFull, {0, kWheelRadius + 75}, {72, 72});

  auto caption =
      kit::Text(parent, "Caption", "Your latest bonus", {0, -205}, {520, 44}).Active(false);
  wheel->label = ink::Ref<ink::Label>(caption.Get<ink::Label>());
  auto tag = kit::Text(parent, "ItemTag", "", {0, -255}, {520, 52}, {.size = 38, .bold = true})
                 .Active(false);
  wheel->itemTag = ink::Ref<ink::Label>(tag.Get<ink::Label>());
}

void Build(ink::SceneObject& root, DailyBonusPopup& panel, const kit::Art& art) {
  (void)panel;
  auto box = kit::Popup(root, art, {.title = "Daily Bonus", .size = {600, 820}});
  ink::SceneObject* frame = box->parent();
  auto* closer = frame->AddComponent<DisableDailybonus>();
  closer->state = GameState::DailyBonusPopup;
  closer->isPopup = true;
  BuildWheel(box, art);
  kit::Text(box, "Message", "Come back every day: a new design waits for you", {0, -335}, {500, 80},
            {.size = 28});
  kit::SpriteButton(box, "CloseButton", art, sprites::kButtonClose, {276, 386}, {96, 96})
      .ClickSound()
      .OnClick(kit::Call(closer, &DisableDailybonus::DailyBonusCrossButtonClicked));
}

}  // namespace

ink::Prefab DailyBonusPopupScene(const kit::Art& art) {
  return kit::PanelTemplate<DailyBonusPopup>(GameState::DailyBonusPopup, kit::kPopup, art, Build);
}

}  // namespace inkvale
