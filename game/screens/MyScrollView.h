#pragma once
// MyScrollView: pages a grid inside a scroll view and shows its two arrows only while there is
// more to see on their side. It sits on the grid's object, below the ScrollView's moving object;
// NextPage and PreviousPage spring the scroll panel by whole pages of grid cells, always along x;
// a vertical grid of several rows pages by its columns.
// The arrows follow the first and last grid elements, watched along `movement`, against the two
// threshold positions the scene sets. Both are in the window's units: the scroll view's own
// layout units at its resting place, where the scene lays the grid out, so neither the camera nor
// a popup growing in around the window changes what they mean.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/ui/Grid.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Widget.h"

namespace inkvale {

class MyScrollView : public ink::Component {
 public:
  using Movement = ink::ScrollView::Movement;

  float springStrength = 8;
  ink::Ref<ink::ScrollView> scrollView;  // empty: the first one among the parents
  int elementsPerPage = 1;
  // Set: the last page starts a whole number of pages in and may be part empty, so no element
  // shows on two pages. Unset: the last page is a full one and repeats what the page before
  // showed.
  bool wholePages = false;
  int currentScrolledElements = 0;
  ink::Vec3 startingScrollPosition{0, 0, 0};
  ink::Ref<ink::Grid> grid;
  ink::Ref<ink::Widget> previousArrow, nextArrow;
  Movement movement = Movement::Horizontal;
  ink::Vec3 firstItemPosition{0, 0, 0}, lastItemPosition{0, 0, 0};       // window units
  ink::Vec3 previousArrowPosition{0, 0, 0}, nextArrowPosition{0, 0, 0};  // scene configuration

  void NextPage();
  void PreviousPage();
  // Springs the scroll panel toward startingScrollPosition - target.
  void MoveBy(ink::Vec3 target);

  void Start() override;
  void LateUpdate() override;

 private:
  bool CanPage() const { return scrollView.get() != nullptr; }
  float CellWidth() const;
  int ChildCount() const;
  // Elements in one column of cells: a vertical grid's line length, else 1; paging moves by
  // columns.
  int ElementsPerColumn() const;
  // Where the last page starts.
  int LastPageStart() const;
  // An element's place in the window's units.
  ink::Vec3 InWindow(const ink::SceneObject& element) const;
};

}  // namespace inkvale
