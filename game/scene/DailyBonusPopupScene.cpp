// The daily bonus popup of the main menu: the bonus wheel, turned to the bonus given last.
#include <cmath>

#include "engine/core/Scene.h"
#include "engine/ui/PicturesOnShow.h"
#include "game/common/Sprites.h"
#include "game/rewards/CongratulationPopUp.h"
#include "game/rewards/DailyBonusPopup.h"
#include "game/rewards/DisableDailybonus.h"
#include "game/scene/Panels.h"
#include "game/scene/RewardValues.h"

namespace inkvale {

namespace {

constexpr int kSegments = 6;
constexpr ink::Vec2 kPopupSize{620, 940};
// The atlas wheel (560) shown at 460: each segment's white slot, 118 across and 146 from the
// middle there, comes out 97 across and 120 from the middle.
constexpr float kWheelSize = 460;
constexpr float kWheelScale = kWheelSize / 560;
constexpr float kSlotRadius = 146 * kWheelScale;
constexpr float kThumbSize = 88;
constexpr ink::Vec2 kWheelAt{0, 60};

void BuildWheel(ink::SceneObject& parent, const kit::Art& art) {
  auto holder = kit::Group(parent, "Wheel", kWheelAt);
  auto* wheel = holder->AddComponent<CongratulationPopUp>();
  wheel->state = GameState::DailyBonusPopup;
  wheel->isPopup = true;
  wheel->numberOfItems = kSegments;
  for (const auto& d : rewardvalues::kBonusDesigns) wheel->itemNames.push_back(d.name);

  // Segment k is centred k steps clockwise from the top; its design is tilted with it, so
  // turning the wheel k steps counter-clockwise brings it upright under the pointer.
  auto disc = kit::Group(holder, "Circle");
  kit::Sprite(disc, "Picture", art, sprites::kWheel, {0, 0}, {kWheelSize, kWheelSize});
  // The designs' thumbnails are decoded when the wheel shows, not with its template at start.
  auto* thumbs = disc->AddComponent<ink::PicturesOnShow>();
  for (int k = 0; k < kSegments; ++k) {
    float clockwise = 360.0f / kSegments * float(k);
    float radians = clockwise * 3.14159265f / 180;
    auto design = kit::Picture(disc, "Design" + std::to_string(k), nullptr,
                               {kSlotRadius * std::sin(radians), kSlotRadius * std::cos(radians)},
                               {kThumbSize, kThumbSize})
                      .Rotation(-clockwise);
    thumbs->Add(*design.Get<ink::TextureWidget>(), rewardvalues::kBonusDesigns[k].ThumbPath());
  }
  auto* turn =
      kit::Tween<ink::TweenRotation>(disc, 0.0f, 720.0f, 2.5f, ink::TweenEase::EaseOut, true);
  wheel->circle = ink::Ref<ink::TweenRotation>(turn);
  turn->onFinished.push_back(kit::Call(wheel, &CongratulationPopUp::ShowLabelTag));
  // Above the top segment, its tip dipping into the rim.
  kit::Sprite(holder, "Pointer", art, sprites::kWheelPointer, {0, kWheelSize / 2 + 28}, {72, 96});

  auto caption =
      kit::Text(parent, "Caption", "Your latest bonus", {0, -225}, {520, 44}).Active(false);
  wheel->label = ink::Ref<ink::Label>(caption.Get<ink::Label>());
  wheel->labelBeforeFirstBonus = "Your first gift comes within a day";
  auto tag = kit::Text(parent, "ItemTag", "", {0, -275}, {560, 52}, {.size = 38, .bold = true})
                 .Active(false);
  wheel->itemTag = ink::Ref<ink::Label>(tag.Get<ink::Label>());
}

void Build(ink::SceneObject& root, DailyBonusPopup& panel, const kit::Art& art) {
  (void)panel;
  // Named as the main menu's button names it.
  auto box = kit::Popup(root, art, {.title = "Daily Gift", .size = kPopupSize});
  // A shorter ribbon than the kit's, so the corner close button stands clear of its tails.
  if (auto* ribbon = box->FindChild("Title")) {
    ribbon->GetComponent<ink::Widget>()->width = 420;
    if (auto* word = ribbon->FindChild("Label")) {
      auto* label = word->GetComponent<ink::Label>();
      label->width = 340;
      label->fontSize = 48;
    }
  }
  ink::SceneObject* frame = box->parent();
  auto* closer = frame->AddComponent<DisableDailybonus>();
  closer->state = GameState::DailyBonusPopup;
  closer->isPopup = true;
  BuildWheel(box, art);
  kit::Text(box, "Message", "Come back every day: a new design waits for you", {0, -370}, {500, 80},
            {.size = 28});
  kit::SpriteButton(box, "CloseButton", art, sprites::kButtonClose,
                    {kPopupSize.x / 2 - 30, kPopupSize.y / 2 - 24}, {96, 96})
      .ClickSound()
      .OnClick(kit::Call(closer, &DisableDailybonus::DailyBonusCrossButtonClicked));
}

}  // namespace

ink::Prefab DailyBonusPopupScene(const kit::Art& art) {
  return kit::PanelTemplate<DailyBonusPopup>(GameState::DailyBonusPopup, kit::kPopup, art, Build);
}

}  // namespace inkvale
