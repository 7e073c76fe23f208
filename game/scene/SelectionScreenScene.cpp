#include "engine/ui/PicturesOnShow.h"
#include "game/common/AssetPaths.h"
#include "game/common/Sprites.h"
#include "game/scene/Panels.h"
#include "game/screens/SelectionScreenPanel.h"

namespace inkvale {
namespace {

const char* const kGirlNames[] = {"Rosa", "Zuri", "Emelda"};

void Build(ink::SceneObject& root, SelectionScreenPanel& panel, const kit::Art& art) {
  kit::MenuBackground(root);

  kit::Text(root, "Title", "Choose your girl", {0, 480}, {520, 72},
            {.size = kit::kTitleText, .bold = true})
      .ToTop();
  kit::Text(root, "Hint", "Tap her to start", {0, 420}, {520, 44}).ToTop();
  // Back to the menu, in the top-left corner above the title.
  kit::SpriteButton(root, "HomeButton", art, sprites::kButtonHome, {-280, 568}, {104, 104})
      .OnClick(kit::Call(static_cast<BasePanel*>(&panel), &BasePanel::BackBtnPressed))
      .ClickSound()
      .ToTop();

  auto girls = kit::Group(root, "Girls", {0, -10});
  for (int i = 0; i < 3; ++i) {
    // The girl's object carries her position as its name; her lock overlay is its first child.
    auto girl = kit::Picture(girls, std::to_string(i), nullptr, {0, 0}, {400, 764});
    // Her full picture loads when she is shown, not with the never-shown template nor while
    // another girl is up, so the screen holds one whole girl at a time.
    girl->AddComponent<ink::PicturesOnShow>()->Add(*girl.Get<ink::TextureWidget>(),
                                                   assets::GirlPath(i));
    girl.Tappable();
    girl.OnClick(kit::CallWithSelf(&panel, &SelectionScreenPanel::OnCharacterClicked, girl));
    kit::Sprite(girl, "Lock", art, sprites::kLockOverlay, {0, 40}, {200, 200});
    auto ribbon = kit::Sprite(girl, "Name", art, sprites::kPanelTitle, {0, -430}, {360, 96});
    kit::Text(ribbon, "Label", kGirlNames[i], {0, 6}, {300, 70},
              {.size = 44, .colour = kit::kTextLight, .bold = true});
    girl.Active(i == 0);  // index starts at 0
    panel.girls[i] = ink::Ref<ink::SceneObject>(girl.get());
  }

  kit::SpriteButton(root, "PreviousButton", art, sprites::kButtonPrevious, {-284, -10}, {128, 128})
      .OnClick(kit::Call(&panel, &SelectionScreenPanel::OnPreviousButtonClicked));
  kit::SpriteButton(root, "NextButton", art, sprites::kButtonNext, {284, -10}, {128, 128})
      .OnClick(kit::Call(&panel, &SelectionScreenPanel::OnNextButtonClicked));
}

}  // namespace

ink::Prefab SelectionScreenScene(const kit::Art& art) {
  return kit::PanelTemplate<SelectionScreenPanel>(GameState::SelectionPanel, kit::kScreen, art,
                                                  Build);
}

}  // namespace inkvale
