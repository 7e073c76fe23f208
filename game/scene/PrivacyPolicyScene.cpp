#include "engine/ui/ScrollView.h"
#include "engine/ui/SwipePager.h"
#include "game/common/Sprites.h"
#include "game/scene/Panels.h"
#include "game/screens/MyScrollView.h"
#include "game/screens/PrivacyPolicyPanel.h"

namespace inkvale {
namespace {

// The notice, one page of the popup each: a heading and its text.
struct NoticePage {
  const char* heading;
  const char* text;
};
const NoticePage kPages[] = {
    {"What Inkvale keeps",
     "Your game stays on this device: the designs and girls you have unlocked, your daily gift "
     "and your answer about ads. Pictures you save go to your own gallery, and only you decide "
     "to share them."},
    {"Ads",
     "Ads keep Inkvale free. With your consent, our ad partners use your device's advertising "
     "identifier to choose the ads you see and to count them. Without it, no ads are shown."},
    {"Your choice",
     "You can withdraw your consent at any time from the settings bar. "
     "Questions? Write to us with the mail button of the rating popup."},
};
constexpr float kNoticeWidth = 500;

void Build(ink::SceneObject& root, PrivacyPolicyPanel& panel, const kit::Art& art) {
  auto box = kit::Popup(root, art, {.title = "Privacy", .size = {600, 760}});
  // The pages slide through a window the width of one; the arrows page them.
  auto window = kit::Group(box, "Pages", {0, 40});
  auto* view = window->AddComponent<ink::ScrollView>();
  view->viewRect = {-kNoticeWidth / 2, -250, kNoticeWidth, 500};
  auto grid = kit::GridOf(window, "Grid", {0, 0}, {kNoticeWidth, 500}, 0);
  for (int i = 0; i < static_cast<int>(std::size(kPages)); ++i) {
    auto page = kit::Box(grid, "Page" + std::to_string(i + 1), {0, 0}, {kNoticeWidth, 500});
    kit::Text(page, "Heading", kPages[i].heading, {0, 205}, {kNoticeWidth - 40, 60},
              {.size = 38, .bold = true, .align = ink::Label::Alignment::Left});
    kit::Text(
        page, "Text", kPages[i].text, {0, -30}, {kNoticeWidth - 40, 400},
        {.align = ink::Label::Alignment::Left, .vertical = ink::Label::VerticalAlignment::Top});
  }
  auto* pager = grid->AddComponent<MyScrollView>();
  pager->elementsPerPage = 1;
  pager->scrollView = ink::Ref<ink::ScrollView>(view);
  // The first and the last page rest on the popup's centre line, x = 0; an arrow shows while a
  // page lies beyond it on its side by more than a quarter page, so it goes as soon as the page
  // slides in, not when the slide has settled a second later.
  pager->previousArrowPosition = {-kNoticeWidth / 4, 0, 0};
  pager->nextArrowPosition = {kNoticeWidth / 4, 0, 0};

  auto prev =
      kit::SpriteButton(box, "PreviousButton", art, sprites::kArrowLeft, {-200, -250}, {96, 96});
  prev.OnClick(kit::Call(pager, &MyScrollView::PreviousPage)).ClickSound();
  auto next =
      kit::SpriteButton(box, "NextButton", art, sprites::kArrowRight, {200, -250}, {96, 96});
  next.OnClick(kit::Call(pager, &MyScrollView::NextPage)).ClickSound();
  pager->previousArrow = ink::Ref<ink::Widget>(prev.Get<ink::Widget>());
  pager->nextArrow = ink::Ref<ink::Widget>(next.Get<ink::Widget>());
  // A sideways swipe over the page turns it as the arrows do.
  auto* swipe = box->AddComponent<ink::SwipePager>();
  swipe->window = {-kNoticeWidth / 2, 40 - 250, kNoticeWidth, 500};
  swipe->next = kit::Call(pager, &MyScrollView::NextPage);
  swipe->previous = kit::Call(pager, &MyScrollView::PreviousPage);

  kit::WordButton(box, "OkButton", art, "OK", {0, -250}, {200, 104}, sprites::kButtonWideGreen)
      .OnClick(kit::Call(&panel, &PrivacyPolicyPanel::OnOkButtonClicked));
}

}  // namespace

ink::Prefab PrivacyPolicyScene(const kit::Art& art) {
  return kit::PanelTemplate<PrivacyPolicyPanel>(GameState::PrivacyPolicy, kit::kPopup, art, Build);
}

}  // namespace inkvale
