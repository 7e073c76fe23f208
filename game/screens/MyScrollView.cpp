/*
 * Pages a grid by counting scrolled elements and turning that count into a distance from the
 * panel's resting place. Start finds the scroll view and records that resting place, which both
 * the paging and the arrow test measure from, so it has to run before either. A page button
 * changes the count, clamps it and hands the distance to MoveBy. Independently, LateUpdate
 * compares the outer elements with the arrow thresholds each frame.
 */
#include "game/screens/MyScrollView.h"

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/SpringMotion.h"

namespace inkvale {

void MyScrollView::Start() {
  if (!scrollView) {
    for (ink::SceneObject* p = object().parent(); p && !scrollView; p = p->parent())
      scrollView = ink::Ref<ink::ScrollView>(p->GetComponent<ink::ScrollView>());
  }
  if (!scrollView) {
    ink::Log::Warning("MyScrollView requires ScrollView object in order to work");
    // Without a scroll view there is nothing to measure or move, so the component switches itself
    // off; the paging methods test for it too, as buttons can still call them.
    SetEnabled(false);
    return;
  }
  grid = ink::Ref<ink::Grid>(object().GetComponent<ink::Grid>());
  currentScrolledElements = 0;
  startingScrollPosition = scrollView->transform().localPosition;
}

void MyScrollView::LateUpdate() {
  const auto& children = object().children();
  if (children.empty() || !scrollView) return;
  firstItemPosition = InWindow(*children.front());
  lastItemPosition = InWindow(*children.back());
  auto show = [](ink::Ref<ink::Widget>& arrow, bool on) {
    if (arrow) arrow->object().SetActive(on);
  };
  switch (movement) {
    case Movement::Horizontal:
      // An arrow shows while the outermost element on its side lies beyond the threshold. With the
      // previous threshold at -100, a first element at -250 shows the arrow and one at -100 hides
      // it.
      show(previousArrow, firstItemPosition.x < previousArrowPosition.x);
      show(nextArrow, lastItemPosition.x > nextArrowPosition.x);
      break;
    case Movement::Vertical:
      // The signs turn round here because y grows upward: the first element leaves at the top, the
      // last at the bottom.
      show(previousArrow, firstItemPosition.y > previousArrowPosition.y);
      show(nextArrow, lastItemPosition.y < nextArrowPosition.y);
      break;
    default:
      break;
  }
}

ink::Vec3 MyScrollView::InWindow(const ink::SceneObject& element) const {
  // Up the local transforms to the panel, so that a cell at rest reads exactly where the scene
  // laid it out; then back by how far the panel has scrolled, in its own units (it may be scaled,
  // never turned).
  const ink::SceneObject& panelObject = scrollView->object();
  ink::Vec3 p{0, 0, 0};
  const ink::SceneObject* o = &element;
  for (; o && o != &panelObject; o = o->parent()) p = o->transform().LocalMatrix().MultiplyPoint(p);
  const ink::Transform& panel = panelObject.transform();
  if (!o) p = panel.InverseTransformPoint(element.transform().position());  // not inside it
  const ink::Vec3 scrolled = panel.localPosition - startingScrollPosition;
  // The offset is in the parent's units, so dividing by the scale gives the panel's own: moved by
  // -600 at scale 2 is -300, and a cell laid out at 300 then reads 0. A scale of 0 skips the
  // division.
  auto over = [](float v, float s) { return s != 0 ? v / s : v; };
  return p + ink::Vec3{over(scrolled.x, panel.localScale.x), over(scrolled.y, panel.localScale.y),
                       over(scrolled.z, panel.localScale.z)};
}

float MyScrollView::CellWidth() const {
  return grid ? grid->cellWidth : 0;
}

int MyScrollView::ChildCount() const {
  return static_cast<int>(object().children().size());
}

int MyScrollView::ElementsPerColumn() const {
  if (grid && grid->arrangement == ink::Grid::Arrangement::Vertical && grid->maxPerLine > 0)
    return grid->maxPerLine;
  return 1;
}

int MyScrollView::LastPageStart() const {
  // With fewer elements than a page this goes below 0 and the grid moves the other way.
  if (!wholePages || elementsPerPage < 1) return ChildCount() - elementsPerPage;
  // Subtracting 1 keeps an exactly full last page from being followed by an empty one. With 3 per
  // page, 7 elements give 6 / 3 * 3 = 6, and 6 elements give 5 / 3 * 3 = 3.
  const int count = ChildCount();
  return count > 0 ? (count - 1) / elementsPerPage * elementsPerPage : 0;
}

void MyScrollView::NextPage() {
  if (!CanPage()) return;
  currentScrolledElements += elementsPerPage;
  if (currentScrolledElements > LastPageStart()) currentScrolledElements = LastPageStart();
  // The distance is counted from the resting place, not from where the panel is now, so a press
  // during a running spring adds no error. With 6 elements scrolled, 2 per column and cells 100
  // wide, the target is 300.
  MoveBy({CellWidth() * float(currentScrolledElements / ElementsPerColumn()), 0, 0});
}

void MyScrollView::PreviousPage() {
  if (!CanPage()) return;
  currentScrolledElements -= elementsPerPage;
  // Stepping back from a clamped last page can miss the earlier page starts: 7 elements by 3
  // without wholePages go 0, 3, 4 and return by 1 and 0.
  if (currentScrolledElements < 0) currentScrolledElements = 0;
  MoveBy({CellWidth() * float(currentScrolledElements / ElementsPerColumn()), 0, 0});
}

void MyScrollView::MoveBy(ink::Vec3 target) {
  if (!CanPage()) return;
  ink::SpringMotion::Begin(scrollView->object(), startingScrollPosition - target, springStrength);
}

}  // namespace inkvale
