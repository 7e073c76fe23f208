#include "engine/core/Scene.h"
#include "game/common/Identity.h"
#include "game/common/Sprites.h"
#include "game/scene/Panels.h"
#include "game/screens/MainMenuPanel.h"
#include "game/shell/ShortNote.h"

namespace inkvale {
namespace {

// One round button of the bottom row with its word beneath, so each says what it does.
kit::Node RowButton(ink::SceneObject& parent, const std::string& name, const kit::Art& art,
                    const std::string& sprite, const std::string& word, float x) {
  auto b = kit::SpriteButton(parent, name, art, sprite, {x, 0}, {132, 132});
  kit::Text(parent, name + "Label", word, {x, -94}, {180, 40},
            {.size = 24, .colour = kit::kTextDark, .bold = true});
  return b;
}

// More games are not out yet: the button says so rather than doing nothing.
constexpr const char* kMoreGamesNote = "More games are on their way!";

void Build(ink::SceneObject& root, MainMenuPanel& panel, const kit::Art& art) {
  kit::MenuBackground(root);
  kit::Sprite(root, "Logo", art, sprites::kLogo, {0, 400}, {600, 225});
  kit::Text(root, "Tagline", "Design it. Ink it. Show it off.", {0, 262}, {600, 44},
            {.size = 32, .colour = kit::kTextDark});

  auto play = kit::SpriteButton(root, "PlayButton", art, sprites::kButtonPlay, {0, 40}, {280, 280});
  play.OnClick(kit::Call(&panel, &MainMenuPanel::OnPlayButtonClicked));
  kit::Pulse(play, 1.08f);

  auto row = kit::Group(root, "Buttons", {0, -200});
  RowButton(row, "DailyBonusButton", art, sprites::kButtonDailyBonus, "Daily gift", -240)
      .OnClick(kit::Call(&panel, &MainMenuPanel::OnDailybonusButtonClicked));
  RowButton(row, "FeedbackButton", art, sprites::kButtonFeedback, "Rate us", -80)
      .OnClick(kit::Call(&panel, &MainMenuPanel::OnFeedbackButtonClicked));
  RowButton(row, "PrivacyButton", art, sprites::kButtonPrivacy, "Privacy", 80)
      .OnClick(kit::Call(&panel, &MainMenuPanel::OnPrivacyButtonClicked));
  RowButton(row, "MoreGamesButton", art, sprites::kButtonMoreGames, "More games", 240)
      .OnClick(kit::Call(&panel, &MainMenuPanel::OnMoreGamesButtonClicked))
      .OnClick([] {
        if (ink::Scene* scene = ink::Scene::Current()) ShortNote::Tell(*scene, kMoreGamesNote);
      });

  // The companion game's card: its picture and name; a tap opens its store page.
  auto card = kit::Sprite(root, "GirlIcon", art, sprites::kPanelSmall, {0, -410}, {560, 128});
  card.Tappable();
  card.OnClick(kit::Call(&panel, &MainMenuPanel::OnGirlIconClicked));
  kit::Sprite(card, "Picture", art, sprites::kCompanionIcon, {-206, 0}, {104, 104});
  kit::Text(
      card, "Name", std::string("Try ") + identity::kCompanionName, {50, 16}, {380, 44},
      {.size = 32, .colour = kit::kTextDark, .bold = true, .align = ink::Label::Alignment::Left});
  kit::Text(card, "Hint", "Our salon game, free to play", {50, -24}, {380, 36},
            {.size = 24, .colour = kit::kTextDark, .align = ink::Label::Alignment::Left});
  SettingsBar(root, art);  // last: drawn over the page when it slides out
}

}  // namespace

ink::Prefab MainMenuScene(const kit::Art& art) {
  return kit::PanelTemplate<MainMenuPanel>(GameState::MainMenu, kit::kScreen, art, Build);
}

}  // namespace inkvale
