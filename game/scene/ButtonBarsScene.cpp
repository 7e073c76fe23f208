// The corner bars that screens put on their templates: the settings bar of the menus and the
// studio's expandable bar.
#include "engine/physics/Collider.h"
#include "engine/ui/Tween.h"
#include "game/common/Sprites.h"
#include "game/scene/Panels.h"
#include "game/screens/BaseButtonsMenu.h"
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

// Every bar button pops when pressed: a quick grow back to its size.
void AddPop(kit::Node button) {
  kit::Tween<ink::TweenScale>(button, ink::Vec3{0.8f, 0.8f, 1}, ink::Vec3{1, 1, 1}, 0.2f,
                              ink::TweenEase::EaseOutBack);
}

}  // namespace

kit::Node SettingsBar(ink::SceneObject& root, const kit::Art& art) {
  // Top-left corner, a margin from both edges.
  auto bar = kit::Group(
      root, "SettingsBar",
      {-kit::kPageWidth / 2 + kit::kMargin + 60, kit::kPageHeight / 2 - kit::kMargin - 60});
  bar.ToTop();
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

namespace inkvale {

ExpandableBarButtons ExpandableBar(ink::SceneObject& root, const kit::Art& art, ink::Vec2 at) {
  ExpandableBarButtons b{kit::Group(root, "CornerBar", at).ToTop(), nullptr, nullptr, nullptr,
                         nullptr};
  auto* bar = b.bar->AddComponent<BaseButtonsMenu>();
  auto slide = [&](const char* name, const char* sprite, int slot) {
    auto n = kit::SpriteButton(b.bar, name, art, sprite, {0, 0}, {kBarButton, kBarButton});
    auto* t = kit::Tween<ink::TweenPosition>(
        n, ink::Vec3{0, 0, 0}, ink::Vec3{0, -kBarStep * slot, 0}, 0.25f, ink::TweenEase::EaseOut);
    AddPop(n);
    return std::pair{n, t};
  };
  auto [home, homeSlide] = slide("HomeButton", sprites::kButtonHome, 1);
  auto [replay, replaySlide] = slide("ReplayButton", sprites::kButtonReplay, 2);
  auto [sound, soundSlide] = slide("SoundButton", sprites::kButtonSound, 3);
  (void)replaySlide;
  (void)soundSlide;
  b.home = home;
  b.replay = replay;
  b.sound = sound;
  home.OnClick(kit::Call(bar, &BaseButtonsMenu::OnHomeButtonClicked));
  replay.OnClick(kit::Call(bar, &BaseButtonsMenu::OnReplayButtonClicked));
  sound.OnClick(kit::Call(bar, &BaseButtonsMenu::OnSoundButtonClicked))
      .OnClick(kit::Call(bar, &BaseButtonsMenu::FollowSoundPaused));
  // The menu button takes the next press once the slide has played out.
  homeSlide->onFinished.push_back(kit::Call(bar, &BaseButtonsMenu::toogleEnable));

  // Last, so it is drawn over the tucked-away buttons.
  b.menu = kit::SpriteButton(b.bar, "MenuButton", art, sprites::kButtonMenu, {0, 0}, {112, 112});
  b.menu.OnClick(kit::Call(bar, &BaseButtonsMenu::OnMenuButtonClicked));
  AddPop(b.menu);
  bar->MenuButton = b.menu.get();
  bar->HomeButton = home.get();
  bar->ReplayButton = replay.get();
  bar->SoundButton = sound.get();
  return b;
}

}  // namespace inkvale
