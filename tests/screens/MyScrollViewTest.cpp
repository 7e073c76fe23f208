// MyScrollView: paging by whole pages of grid cells, the arrows that watch the grid's ends, and
// the warning when there is no scroll view to move.
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/ui/SpringMotion.h"
#include "game/screens/MyScrollView.h"
#include "ui/UITestScene.h"

using namespace ink;
using inkvale::MyScrollView;

namespace {

struct Pager {
  uitest::UIScene ui;
  SceneObject* panel = nullptr;  // the scroll view's moving object
  MyScrollView* pager = nullptr;

  explicit Pager(int elements, int perPage = 5) {
    panel = ui.scene.CreateObject("Scroll", ui.root);
    panel->transform().localPosition = {-200, 40, 0};
    panel->AddComponent<ScrollView>()->viewRect = {-250, -50, 500, 100};
    auto* gridObj = ui.scene.CreateObject("Grid", panel);
    auto* grid = gridObj->AddComponent<Grid>();
    grid->cellWidth = 100;
    for (int i = 0; i < elements; ++i) ui.AddBox(std::to_string(i), gridObj, 0, 0, 90, 90);
    pager = gridObj->AddComponent<MyScrollView>();
    pager->elementsPerPage = perPage;
    ui.scene.Step(uitest::kStep);
  }
  // Where the spring is taking the panel.
  float TargetX() const { return panel->GetComponent<SpringMotion>()->target.x; }
};

}  // namespace

TEST(MyScrollView, PagesByWholePagesAndStopsAtTheLastFullPage) {
  Pager p(12);
  EXPECT_EQ(p.pager->startingScrollPosition.x, -200);
  struct Step {
    bool next;
    int scrolled;
    float targetX;  // -200 less 100 a scrolled element
  };
  const Step steps[] = {{true, 5, -700},  {true, 7, -900},  {true, 7, -900},
                        {false, 2, -400}, {false, 0, -200}, {false, 0, -200}};
  for (const Step& s : steps) {
    s.next ? p.pager->NextPage() : p.pager->PreviousPage();
    EXPECT_EQ(p.pager->currentScrolledElements, s.scrolled);
    EXPECT_EQ(p.TargetX(), s.targetX);
  }
  // The spring lands on its target.
  p.pager->NextPage();
  for (int i = 0; i < 240; ++i) p.ui.scene.Step(uitest::kStep);
  EXPECT_EQ(p.panel->transform().localPosition.x, -700);
}

TEST(MyScrollView, TwoRowsOfWholePagesPageByColumnsAndNeverRepeatAnElement) {
  // 25 elements, two to a column of 100 units, 8 to a page: pages start at 0, 8, 16 and 24.
  Pager p(25, 8);
  auto* grid = p.pager->object().GetComponent<Grid>();
  grid->arrangement = Grid::Arrangement::Vertical;
  grid->maxPerLine = 2;
  p.pager->wholePages = true;
  struct Step {
    bool next;
    int scrolled;
    float targetX;  // -200 less 100 a column scrolled
  };
  const Step steps[] = {{true, 8, -600},    {true, 16, -1000}, {true, 24, -1400}, {true, 24, -1400},
                        {false, 16, -1000}, {false, 8, -600},  {false, 0, -200}};
  for (const Step& s : steps) {
    s.next ? p.pager->NextPage() : p.pager->PreviousPage();
    EXPECT_EQ(p.pager->currentScrolledElements, s.scrolled);
    EXPECT_EQ(p.TargetX(), s.targetX);
  }
}

TEST(MyScrollView, FewerElementsThanAPageScrollTheOtherWay) {
  Pager p(3);
  p.pager->NextPage();
  EXPECT_EQ(p.pager->currentScrolledElements, -2);
  EXPECT_EQ(p.TargetX(), 0);  // two cells to the right of -200
}

TEST(MyScrollView, ArrowsShowOnlyWhileThereIsMoreOnTheirSide) {
  // On the page, and in a popup that has grown in only part way, off the page's centre: the
  // thresholds are the window's own units either way.
  for (bool inPopup : {false, true}) {
    SCOPED_TRACE(inPopup ? "in a popup" : "on the page");
    Pager p(12);
    SceneObject* parent = p.ui.root;
    if (inPopup) {
      parent = p.ui.scene.CreateObject("Popup", p.ui.root);
      parent->transform().localPosition = {30, -20, 0};
      parent->transform().localScale = {0.6f, 0.6f, 1};
      p.panel->SetParent(parent);
    }
    auto* prev = ink::ui::AddWidget<Widget>(p.ui.scene, "Prev", parent, {-300, 0}, {96, 96});
    auto* next = ink::ui::AddWidget<Widget>(p.ui.scene, "Next", parent, {300, 0}, {96, 96});
    p.pager->previousArrow = Ref<Widget>(prev);
    p.pager->nextArrow = Ref<Widget>(next);
    // Cells of 100 from the window's origin: the first element rests at 0, the fifth (the last of
    // the first page) at 400.
    p.pager->previousArrowPosition = {0, 0, 0};
    p.pager->nextArrowPosition = {401, 0, 0};
    p.ui.scene.Step(uitest::kStep);
    EXPECT_FLOAT_EQ(p.pager->firstItemPosition.x, 0);
    EXPECT_FLOAT_EQ(p.pager->lastItemPosition.x, 1100);
    EXPECT_FALSE(prev->object().activeSelf());
    EXPECT_TRUE(next->object().activeSelf());

    p.pager->NextPage();
    p.pager->NextPage();  // the last page: seven elements in
    for (int i = 0; i < 240; ++i) p.ui.scene.Step(uitest::kStep);
    EXPECT_NEAR(p.pager->firstItemPosition.x, -700, 0.5f);
    EXPECT_TRUE(prev->object().activeSelf());
    EXPECT_FALSE(next->object().activeSelf());
  }
}

TEST(MyScrollView, WithoutAScrollViewItWarnsAndStaysOff) {
  uitest::UIScene ui;
  auto* gridObj = ui.scene.CreateObject("Grid", ui.root);
  gridObj->AddComponent<Grid>();
  auto* pager = gridObj->AddComponent<MyScrollView>();
  Log::Clear();
  ui.scene.Step(uitest::kStep);
  EXPECT_TRUE(Log::Contains("MyScrollView requires ScrollView object in order to work"));
  EXPECT_FALSE(pager->enabled());
  pager->NextPage();  // nothing to move
  EXPECT_EQ(pager->currentScrolledElements, 0);
}
