// The studio's small builders: words, captions, icon buttons, sheets and paged grids.
#include "game/scene/StudioScene.h"

#include "engine/ui/Label.h"
#include "engine/ui/PlayOnShow.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/SwipePager.h"
#include "engine/ui/UIBuild.h"
#include "game/common/Sprites.h"
#include "game/screens/MyScrollView.h"

namespace inkvale::studioscene {

kit::Node Label(ink::SceneObject& parent, const std::string& text, ink::Vec2 at, float width) {
  return kit::Text(parent, "Label", text, at, {width, 34},
                   {.size = kLabelSize, .colour = kLabelColour, .bold = true});
}

// A word under a button on the page: light on a dark backing, readable on every backdrop.
kit::Node Caption(ink::SceneObject& parent, const std::string& text, ink::Vec2 at, float textSize) {
  kit::Node backing = kit::Fill(parent, "Caption", at, {0, 36}, {0.16f, 0.11f, 0.18f, 0.72f});
  kit::Node label = kit::Text(backing, "Label", text, {0, 1}, {400, 34},
                              {.size = textSize, .colour = kit::kTextLight, .bold = true});
  // The backing fits the word as the font draws it, so no word wraps inside it.
  auto* l = label.Get<ink::Label>();
  l->wrap = false;
  const float width = l->PrintedSize().x + 22 * textSize / kLabelSize;
  ink::ui::SetSize(*l, width, 34);
  ink::ui::SetSize(*backing.Get<ink::Widget>(), width, 36);
  return backing;
}

// A round icon button with a word under it, so its purpose reads at a glance.
kit::Node IconButton(ink::SceneObject& parent, const std::string& name, const kit::Art& art,
                     const std::string& sprite, const std::string& word, ink::Vec2 at, float size,
                     float textSize) {
  kit::Node b = kit::SpriteButton(parent, name, art, sprite, at, {size, size});
  Caption(*b, word, {0, -size / 2 - 20}, textSize);
  return b;
}

// A button of the adjustment bar: its word in dark letters on the bar's light card, no backing,
// so six words fit the row with room between them.
kit::Node BarWord(ink::SceneObject& parent, const std::string& word) {
  kit::Node label = kit::Text(parent, "Label", word, {0, -kSmallIcon / 2 - 20}, {112, 34},
                              {.size = kLabelSize, .colour = kLabelColour, .bold = true});
  label.Get<ink::Label>()->wrap = false;
  return label;
}
kit::Node BarButton(ink::SceneObject& parent, const std::string& name, const kit::Art& art,
                    const std::string& sprite, const std::string& word, ink::Vec2 at) {
  kit::Node b = kit::SpriteButton(parent, name, art, sprite, at, {kSmallIcon, kSmallIcon});
  BarWord(*b, word);
  return b;
}

// A sheet rising from the bottom: a light card that takes the taps that miss its buttons.
kit::Node Sheet(ink::SceneObject& parent, const std::string& name, const std::string& title,
                float top, float bottom) {
  const float h = top - bottom;
  kit::Node sheet = kit::Group(parent, name, {0, (top + bottom) / 2});
  kit::Fill(sheet, "Card", {0, 0}, {704, h}, kSheetColour).Tappable(0);
  if (!title.empty())
    kit::Text(sheet, "Title", title, {0, h / 2 - 46}, {420, 56},
              {.size = 40, .colour = kit::kTextDark, .bold = true});
  // Rises into place at every opening.
  const ink::Vec3 rest{0, (top + bottom) / 2, 0};
  kit::Tween<ink::TweenPosition>(sheet, rest - ink::Vec3{0, 90, 0}, rest, 0.22f,
                                 ink::TweenEase::EaseOut);
  sheet->AddComponent<ink::PlayOnShow>();
  sheet.ToBottom().Active(false);
  return sheet;
}

// The sheet's close button, top-right; it hides the sheet after its handlers.
kit::Node CloseButton(kit::Node sheet, const kit::Art& art, float h) {
  ObjectRef me(sheet.get());
  kit::Node close = kit::SpriteButton(sheet, "CloseButton", art, sprites::kButtonClose,
                                      {296, h / 2 - 48}, {80, 80})
                        .Tappable(kit::kMinTap);
  close.OnClick([me] {
    if (me) me->SetActive(false);
  });
  return close;
}

// A click that shows one object and hides another (either may be none).
void ShowHide(kit::Node button, kit::Node on, kit::Node off) {
  button.OnClick([on = ObjectRef(on.get()), off = ObjectRef(off.get())] {
    if (off) off->SetActive(false);
    if (on) on->SetActive(true);
  });
}

PagedRow Row(ink::SceneObject& parent, const kit::Art& art, float y, ink::Vec2 cell, int columns,
             int rows) {
  const float window = cell.x * float(columns), windowHeight = cell.y * float(rows);
  kit::Node scroll = kit::Group(parent, "Scroll", {0, y});
  auto* view = scroll->AddComponent<ink::ScrollView>();
  view->movement = ink::ScrollView::Movement::Horizontal;
  view->viewRect = {-window / 2, -windowHeight / 2, window, windowHeight};
  const float firstX = -window / 2 + cell.x / 2, lastX = window / 2 - cell.x / 2;
  kit::Node items =
      kit::GridOf(scroll, "Items", {firstX, windowHeight / 2 - cell.y / 2}, cell, rows, false);
  auto* pager = items->AddComponent<MyScrollView>();
  pager->elementsPerPage = columns * rows;
  pager->wholePages = true;
  pager->scrollView = ink::Ref<ink::ScrollView>(view);
  // Where the first and the last column rest; two units of slack keep the arrows hidden at rest.
  pager->previousArrowPosition = {firstX - 2, 0, 0};
  pager->nextArrowPosition = {lastX + 2, 0, 0};

  // Arrows 16 clear of the window.
  const float arrowX = window / 2 + 16 + kArrow / 2;
  kit::Node previous = kit::SpriteButton(parent, "PreviousArrow", art, sprites::kButtonPrevious,
                                         {-arrowX, y}, {kArrow, kArrow});
  previous.ClickSound().OnClick(kit::Call(pager, &MyScrollView::PreviousPage));
  kit::Node next = kit::SpriteButton(parent, "NextArrow", art, sprites::kButtonNext, {arrowX, y},
                                     {kArrow, kArrow});
  next.ClickSound().OnClick(kit::Call(pager, &MyScrollView::NextPage));
  auto* swipe = parent.AddComponent<ink::SwipePager>();
  swipe->window = {-window / 2, y - windowHeight / 2, window, windowHeight};
  swipe->next = kit::Call(pager, &MyScrollView::NextPage);
  swipe->previous = kit::Call(pager, &MyScrollView::PreviousPage);
  pager->previousArrow = ink::Ref<ink::Widget>(previous.Get<ink::Widget>());
  pager->nextArrow = ink::Ref<ink::Widget>(next.Get<ink::Widget>());
  return {items, previous, next};
}

}  // namespace inkvale::studioscene
