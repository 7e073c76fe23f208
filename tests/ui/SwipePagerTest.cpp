// SwipePager: a sideways swipe inside its window turns the page; short, upright or outside
// swipes do not.
#include <gtest/gtest.h>

#include <string>

#include "engine/ui/SwipePager.h"
#include "ui/UITestScene.h"

using namespace ink;

TEST(SwipePager, ASidewaysSwipeInsideTheWindowTurnsThePage) {
  // The window is the middle 400 x 200 units of the page; 0.75 pixels a unit, centre (270, 480).
  struct Case {
    Vec2 from, to;  // pixels
    const char* turned;
  };
  const Case cases[] = {
      {{330, 480}, {240, 480}, "next"},      // 120 units to the left
      {{210, 480}, {300, 470}, "previous"},  // to the right, a little down
      {{300, 480}, {270, 480}, ""},          // 40 units: too short
      {{270, 420}, {330, 520}, ""},          // more up than sideways
      {{30, 480}, {230, 480}, ""},           // begun outside the window
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.turned);
    uitest::UIScene ui;
    std::string turned;
    auto* swipe = ui.scene.CreateObject("Swipe", ui.root)->AddComponent<SwipePager>();
    swipe->window = {-200, -100, 400, 200};
    swipe->next = [&] { turned = "next"; };
    swipe->previous = [&] { turned = "previous"; };
    ui.Step();
    ui.Press(c.from);
    ui.MoveTo((c.from + c.to) * 0.5f);
    ui.Release(c.to);
    EXPECT_EQ(turned, c.turned);
  }
}
