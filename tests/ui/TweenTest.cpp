/*
 * Checks the motion components by stepping a Scene in frames of a sixtieth of a second, or by
 * calling Advance directly where an exact amount of time matters. Tweens are followed through
 * their three styles: one that stops at its end, a ping-pong that turns round there and a loop
 * that wraps. In each, time left over at an end is handed on and not lost. Springs must not depend
 * on the frame rate, and a grid must place its children in cells. End positions are compared
 * exactly, points on the way with a tolerance.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/Scene.h"
#include "engine/ui/Grid.h"
#include "engine/ui/SpringMotion.h"
#include "engine/ui/Tween.h"
#include "support/Frames.h"

using namespace ink;

namespace {

using ink::test::kStep;
using ink::test::StepFrames;

// A half-second slide from (0,0) to (120,-60), waiting until told to play.
struct SlideFixture : ::testing::Test {
  // Members are initialised in this order, and each needs the one before it: the scene makes the
  // object, and the object makes the tween.
  Scene scene;
  SceneObject* obj = scene.CreateObject("Button");
  TweenPosition* tw = obj->AddComponent<TweenPosition>();
  int finished = 0;
  void SetUp() override {
    tw->from = {0, 0, 0};
    tw->to = {120, -60, 5};
    tw->duration = 0.5f;
    tw->SetEnabled(false);
    tw->onFinished.push_back([this] { ++finished; });
  }
  Vec3 pos() const { return obj->transform().localPosition; }
};

}  // namespace

TEST_F(SlideFixture, ForwardReachesExactEndAtItsDurationAndNotBefore) {
  // A place that is neither end of the slide, so a disabled tween that wrote either one would
  // show.
  obj->transform().localPosition = {7, 7, 7};
  StepFrames(scene, 3);
  EXPECT_EQ(pos(), (Vec3{7, 7, 7})) << "a disabled tween must not move its object";

  tw->PlayForward();
  StepFrames(scene, 15);  // half the duration
  EXPECT_NEAR(pos().x, 60, 1e-3);
  EXPECT_NEAR(pos().y, -30, 1e-3);
  StepFrames(scene, 14);  // 29 frames: one short
  EXPECT_LT(pos().x, 120);
  EXPECT_EQ(finished, 0);
  EXPECT_TRUE(tw->enabled());
  StepFrames(scene, 1);  // 30 frames = 0.5 s
  EXPECT_EQ(pos(), (Vec3{120, -60, 5}));
  EXPECT_EQ(finished, 1);
  // Having arrived, the tween switches itself off, so further frames neither move the object nor
  // call the handlers again.
  EXPECT_FALSE(tw->enabled());
  StepFrames(scene, 10);
  EXPECT_EQ(pos(), (Vec3{120, -60, 5}));
  EXPECT_EQ(finished, 1);
}

TEST_F(SlideFixture, ReverseReturnsToExactStart) {
  tw->PlayForward();
  StepFrames(scene, 30);
  tw->PlayReverse();
  // Six of 30 frames take back a fifth of the way: 120 - 24 = 96.
  StepFrames(scene, 6);  // 0.1 s back: 4/5 of the way
  EXPECT_NEAR(pos().x, 96, 1e-3);
  StepFrames(scene, 23);
  EXPECT_GT(pos().x, 0);
  EXPECT_EQ(finished, 1);
  StepFrames(scene, 1);
  EXPECT_EQ(pos(), (Vec3{0, 0, 0}));
  // Arriving back at the start counts as finishing too.
  EXPECT_EQ(finished, 2);
}

TEST_F(SlideFixture, ReversingMidwayTurnsBackFromWhereItStands) {
  tw->PlayForward();
  StepFrames(scene, 12);  // 0.2 s: x = 48
  tw->PlayReverse();
  // Eleven of the twelve frames back leave one frame's share, 120 / 30 = 4.
  StepFrames(scene, 11);
  EXPECT_NEAR(pos().x, 4, 1e-3);
  StepFrames(scene, 1);
  EXPECT_EQ(pos().x, 0);
  // Turning round midway is no finish; the arrival at the start is the one that counts.
  EXPECT_EQ(finished, 1);
}

TEST_F(SlideFixture, ResetToBeginningAppliesFromAtOnce) {
  tw->PlayForward();
  StepFrames(scene, 30);
  tw->ResetToBeginning();
  // Read before the next frame: the reset itself writes the start position, although the finished
  // tween is switched off.
  EXPECT_EQ(pos(), (Vec3{0, 0, 0}));
  tw->PlayForward();
  StepFrames(scene, 30);
  EXPECT_EQ(pos(), (Vec3{120, -60, 5}));
  EXPECT_EQ(finished, 2);
}

TEST_F(SlideFixture, AdvanceHandsOnLeftoverTimeAndSampleDoesNotMoveTheHead) {
  tw->PlayForward();
  EXPECT_FLOAT_EQ(tw->Advance(0.2f), 0.f);
  // Sample shows the end position but leaves progress at 0.2 / 0.5 = 0.4, so the next Advance
  // carries on from there.
  tw->Sample(1);
  EXPECT_EQ(pos(), (Vec3{120, -60, 5}));
  EXPECT_FLOAT_EQ(tw->progress(), 0.4f);
  // 0.3 s were still to play, so 0.2 s of the 0.5 come back to the caller.
  EXPECT_NEAR(tw->Advance(0.5f), 0.2f, 1e-6);
  EXPECT_EQ(pos(), (Vec3{120, -60, 5}));
}

TEST_F(SlideFixture, FinishedHandlerMayPlayTheTweenBack) {
  tw->onFinished.push_back([this] {
    // Runs after the fixture's counter, so the count is 1 on the first arrival. Without the
    // condition the arrival back at the start would call PlayReverse again.
    if (finished == 1) tw->PlayReverse();
  });
  tw->PlayForward();
  StepFrames(scene, 30);
  // The handler's restart must survive the finish: switching the tween off after calling the
  // handlers would undo it.
  EXPECT_TRUE(tw->enabled());
  StepFrames(scene, 30);
  EXPECT_EQ(pos(), (Vec3{0, 0, 0}));
  EXPECT_EQ(finished, 2);
}

TEST_F(SlideFixture, GameTimeScaleSlowsTheTween) {
  scene.clock().timeScale = 0.5f;
  tw->PlayForward();
  StepFrames(scene, 30);
  // 30 frames at half speed are 0.25 s of game time, half of the slide. At time scale 0 it then
  // stands still.
  EXPECT_NEAR(pos().x, 60, 1e-3);
  scene.clock().timeScale = 0;
  StepFrames(scene, 30);
  EXPECT_NEAR(pos().x, 60, 1e-3);
}

TEST(TweenPingPong, PulsesBetweenBothEndsUntilDisabled) {
  Scene scene;
  auto* obj = scene.CreateObject("ColourButton");
  auto* pulse = obj->AddComponent<TweenScale>();
  pulse->from = {1, 1, 1};
  pulse->to = {1.2f, 1.2f, 1};
  pulse->duration = 0.5f;
  pulse->style = TweenStyle::PingPong;
  int finished = 0;
  pulse->onFinished.push_back([&] { ++finished; });
  auto sx = [&] { return obj->transform().localScale.x; };

  StepFrames(scene, 30);
  EXPECT_EQ(sx(), 1.2f);
  StepFrames(scene, 15);
  EXPECT_NEAR(sx(), 1.1f, 1e-5);
  StepFrames(scene, 15);
  EXPECT_EQ(sx(), 1.0f);
  StepFrames(scene, 6);
  // Six frames into the next climb, a fifth of the 0.2 range: 1 + 0.04.
  EXPECT_NEAR(sx(), 1.04f, 1e-5);
  // Many beats later it is still in step: no drift from summed frame times.
  StepFrames(scene, 24 + 60 * 20);
  EXPECT_EQ(sx(), 1.2f);
  // A ping-pong tween reports no finish at its turning points.
  EXPECT_EQ(finished, 0);

  StepFrames(scene, 9);
  pulse->SetEnabled(false);
  float frozen = sx();
  EXPECT_LT(frozen, 1.2f);
  StepFrames(scene, 30);
  // Switched off on the way down, it keeps its size, as resetOnDisable was not set.
  EXPECT_EQ(sx(), frozen);
}

TEST(TweenPingPong, BounceCarriesTheLeftoverIntoTheWayBack) {
  Scene scene;
  auto* obj = scene.CreateObject("Box");
  auto* rot = obj->AddComponent<TweenRotation>();
  rot->from = 0;
  rot->to = 90;
  rot->duration = 1;
  rot->style = TweenStyle::PingPong;
  rot->Advance(1.25f);  // 1 s up, 0.25 s back down
  // A quarter of the way back down from 90 is 67.5.
  EXPECT_NEAR(obj->transform().localRotationZ, 67.5f, 1e-4);
  EXPECT_FALSE(rot->playingForward());
  // One call may cross several ends; it has to turn at each of them, not just at the first.
  rot->Advance(2.5f);  // down to 0 (0.75 s), up (1 s), 0.75 s back down
  EXPECT_NEAR(obj->transform().localRotationZ, 22.5f, 1e-4);
}

TEST(TweenPingPong, ResetOnDisableReturnsThePulseToRest) {
  Scene scene;
  auto* obj = scene.CreateObject("DesignButton");
  auto* pulse = obj->AddComponent<TweenScale>();
  pulse->to = {1.2f, 1.2f, 1};
  pulse->duration = 0.5f;
  pulse->style = TweenStyle::PingPong;
  pulse->resetOnDisable = true;
  StepFrames(scene, 20);
  EXPECT_GT(obj->transform().localScale.x, 1.0f);
  // Stopped 20 frames into a climb of 30, it must return to the start size at once, without
  // another frame.
  pulse->SetEnabled(false);
  EXPECT_EQ(obj->transform().localScale, (Vec3{1, 1, 1}));
}

TEST(TweenLoop, WrapsToTheStartWithTheLeftover) {
  Scene scene;
  auto* obj = scene.CreateObject("Spinner");
  auto* rot = obj->AddComponent<TweenRotation>();
  rot->to = 360;
  rot->duration = 2;
  rot->style = TweenStyle::Loop;
  // One turn takes 2 s; the 0.5 s left over make a quarter of the next, 90 degrees.
  rot->Advance(2.5f);
  EXPECT_NEAR(obj->transform().localRotationZ, 90, 1e-4);
  rot->PlayReverse();
  // One second is 180 degrees: 90 down to 0, then 90 more down from 360.
  rot->Advance(1.0f);  // from 90 back through 0 to 270
  EXPECT_NEAR(obj->transform().localRotationZ, 270, 1e-4);
}

TEST(TweenEdges, ZeroDurationJumpsToTheEndAndEasingKeepsExactEnds) {
  Scene scene;
  auto* obj = scene.CreateObject("Popup");
  auto* tw = obj->AddComponent<TweenPosition>();
  tw->to = {3, 4, 0};
  // Progress cannot be worked out by dividing by this duration; the first frame has to put the
  // object at the end and finish.
  tw->duration = 0;
  scene.Step(kStep);
  EXPECT_EQ(obj->transform().localPosition, (Vec3{3, 4, 0}));
  EXPECT_FALSE(tw->enabled());

  tw->duration = 0.3f;
  tw->ease = TweenEase::EaseInOut;
  tw->ResetToBeginning();
  tw->PlayForward();
  StepFrames(scene, 6);  // a third of the way, eased in: 0.5 - 0.5 cos(pi/3) = 0.25
  // A quarter of the way to x = 3.
  EXPECT_NEAR(obj->transform().localPosition.x, 0.75f, 1e-4);
  StepFrames(scene, 3);  // halfway: ease in-out passes the middle exactly halfway
  EXPECT_NEAR(obj->transform().localPosition.x, 1.5f, 1e-4);
  StepFrames(scene, 9);
  EXPECT_EQ(obj->transform().localPosition, (Vec3{3, 4, 0}));
}

TEST(TweenEdges, BackEaseOvershootsSlightlyAndSettlesExactlyOnTheEnd) {
  Scene scene;
  auto* obj = scene.CreateObject("Popup");
  auto* tw = obj->AddComponent<TweenScale>();
  tw->from = {0.6f, 0.6f, 1};
  tw->to = {1, 1, 1};
  tw->duration = 0.25f;
  tw->ease = TweenEase::EaseOutBack;
  float largest = 0;
  for (int i = 0; i < 15; ++i) {
    scene.Step(kStep);
    // The peak lies 7/11 of the way through, between the ninth and tenth of 15 frames, so the
    // largest sampled value falls a little short of it; hence the tolerance in the check.
    largest = std::max(largest, obj->transform().localScale.x);
  }
  // 1 + 2.2 u^3 + 1.2 u^2 peaks at u = -4/11: 1 + 0.0529 of the way, about 1.021 here.
  EXPECT_NEAR(largest, 1.0f + 0.4f * 0.0529f, 2e-3);
  EXPECT_EQ(obj->transform().localScale, (Vec3{1, 1, 1}));
}

TEST(SpringMotionTest, ApproachesExponentiallyAndLandsExactlyOnTarget) {
  Scene scene;
  auto* panel = scene.CreateObject("ScrollPanel");
  panel->transform().localPosition = {0, 50, 0};
  int arrived = 0;
  auto* sm = SpringMotion::Begin(*panel, {-600, 50, 0}, 8);
  sm->onFinished.push_back([&] { ++arrived; });
  // After 1/8 s at strength 8 the remaining distance is e^-1 of 600.
  sm->Advance(0.125f);
  EXPECT_NEAR(panel->transform().localPosition.x, -600 + 600 * 0.3678794f, 1e-2);
  EXPECT_EQ(panel->transform().localPosition.y, 50);

  // The limit of 600 frames makes a spring that never settles fail the checks below instead of
  // hanging the test.
  for (int i = 0; i < 600 && sm->enabled(); ++i) scene.Step(kStep);
  EXPECT_EQ(panel->transform().localPosition, (Vec3{-600, 50, 0}));
  EXPECT_FALSE(sm->enabled());
  EXPECT_EQ(arrived, 1);

  // Begin again reuses the component and retargets it.
  EXPECT_EQ(SpringMotion::Begin(*panel, {0, 50, 0}, 8), sm);
  EXPECT_TRUE(sm->enabled());
  // A second spring on the same object would pull it towards the old target as well.
  EXPECT_EQ(panel->GetComponents<SpringMotion>().size(), 1u);
}

TEST(SpringMotionTest, MotionDoesNotDependOnTheFrameRate) {
  Scene scene;
  auto* a = scene.CreateObject("A");
  auto* b = scene.CreateObject("B");
  auto* sa = SpringMotion::Begin(*a, {100, 0, 0}, 5);
  auto* sb = SpringMotion::Begin(*b, {100, 0, 0}, 5);
  // Shares of the remaining distance multiply: four steps leave e^-0.25 each, together e^-1, the
  // same as one step of 0.2 s at strength 5. Both objects end near 63.2.
  for (int i = 0; i < 4; ++i) sa->Advance(0.05f);
  sb->Advance(0.2f);
  EXPECT_NEAR(a->transform().localPosition.x, b->transform().localPosition.x, 1e-3);
}

TEST(GridTest, LaysOutActiveChildrenInRowsOrColumns) {
  Scene scene;
  auto* gridObj = scene.CreateObject("Grid");
  for (int i = 0; i < 6; ++i) {
    auto* c = scene.CreateObject(std::to_string(i + 1), gridObj);
    // The grid sets x and y; this depth must come through unchanged.
    c->transform().localPosition.z = -1;
  }
  gridObj->child(2)->SetActive(false);
  auto* grid = gridObj->AddComponent<Grid>();
  grid->cellWidth = 150;
  grid->cellHeight = 180;
  grid->maxPerLine = 2;
  scene.Step(kStep);  // Start lays it out

  auto at = [&](int i) { return gridObj->child(i)->transform().localPosition; };
  // Horizontal, two per row, the hidden third child skipped.
  EXPECT_EQ(at(0), (Vec3{0, 0, -1}));
  EXPECT_EQ(at(1), (Vec3{150, 0, -1}));
  // The fourth child takes the third cell, which opens the second row; rows go downwards, so y is
  // negative.
  EXPECT_EQ(at(3), (Vec3{0, -180, -1}));
  EXPECT_EQ(at(4), (Vec3{150, -180, -1}));
  EXPECT_EQ(at(5), (Vec3{0, -360, -1}));

  grid->arrangement = Grid::Arrangement::Vertical;
  grid->hideInactive = false;
  grid->Reposition();
  EXPECT_EQ(at(1), (Vec3{0, -180, -1}));
  // Vertical fills a column of two before moving right, and with hideInactive off the hidden child
  // has a cell again: the third of them, at the top of the second column.
  EXPECT_EQ(at(2), (Vec3{150, 0, -1}));
  EXPECT_EQ(at(5), (Vec3{300, -180, -1}));

  grid->maxPerLine = 0;
  grid->arrangement = Grid::Arrangement::Horizontal;
  // Asks for a layout on the next frame, which also clears the flag. With maxPerLine 0 the line
  // never breaks, so the sixth child is at 5 x 150 = 750.
  grid->repositionNow = true;
  scene.Step(kStep);
  EXPECT_EQ(at(5), (Vec3{750, 0, -1}));
  EXPECT_FALSE(grid->repositionNow);

  // A list rebuilt within one frame: items on their way out take no cell.
  scene.Destroy(gridObj->child(0));
  grid->Reposition();
  // The destroyed child still holds index 0 until the frame ends, so the indices here are
  // unchanged while the cells move up by one: the sixth child goes from 750 to 600.
  EXPECT_EQ(at(1), (Vec3{0, 0, -1}));
  EXPECT_EQ(at(5), (Vec3{600, 0, -1}));
}
