// The corner bars that screens put on their templates: the settings bar of the menus.
#include "engine/physics/Collider.h"
#include "engine/ui/Tween.h"
#include "game/common/Sprites.h"
#include "game/scene/Panels.h"
#include "game/screens/Setting.h"

namespace inkvale {

namespace {

constexpr float kBarButton = 104;
constexpr float kBarStep = kBarButton + 20;

// A bar button that rests hidden behind the settings button and slides out along the top edge.
kit::Node SlidingButton(ink::SceneObject& bar, const std::string& name, const kit::Art& art,
                        const std::string& sprite, int slot) {
  auto b = kit::SpriteButton(bar, name, art, sprite, {0, 0}, {kBarButton, kBarButton});
  kit::Tween<ink::TweenPosition>(b, ink::Vec3{0, 0, 0}, ink::Vec3{kBarStep * slot, 0, 0}, 0.25f,
                                 ink::TweenEase::EaseOut);
  b->GetComponent<ink::BoxCollider>()->SetEnabled(false);  // not tappable while tucked away
  return b;
}

}  // namespace

kit::Node SettingsBar(ink::SceneObject& root, const kit::Art& art) {
  // Top-left corner, a margin from both edges.
  auto bar = kit::Group(
      root, "SettingsBar",
      {-kit::kPageWidth / 2 + kit::kMargin + 60, kit::kPageHeight / 2 - kit::kMargin - 60});
  auto* setting = bar->AddComponent<Setting>();

  auto sound = SlidingButton(bar, "SoundButton", art, sprites::kButtonSound, 1);
  sound.OnClick(kit::Call(setting, &Setting::SoundOnBtnCallBack));
  auto on =
      kit::Sprite(sound, "MusicOn", art, sprites::kButtonSound, {0, 0}, {kBarButton, kBarButton});
  auto off =
      kit::Sprite(sound, "MusicOff", art, sprites::kButtonMute, {0, 0}, {kBarButton, kBarButton});
  setting->musicOn = on.get();
  setting->musicOff = off.get();

  auto consent = SlidingButton(bar, "ConsentButton", art, sprites::kButtonPrivacy, 2);
  consent.OnClick(kit::Call(setting, &Setting::OnPopupBtnClicked));
  auto camera = SlidingButton(bar, "CameraButton", art, sprites::kButtonCamera, 3);
  camera.OnClick(kit::Call(setting, &Setting::OnCameraButtonClicked));
  setting->buttons = {sound.get(), consent.get(), camera.get()};

  // Last, so it is drawn over the tucked-away buttons.
  kit::SpriteButton(bar, "SettingsButton", art, sprites::kButtonSettings, {0, 0}, {120, 120})
      .OnClick(kit::Call(setting, &Setting::OnClick));
  return bar;
}

}  // namespace inkvale
