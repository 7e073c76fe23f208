/*
 * Feeds pointer, key and touch events into an Input module and checks what the static getters
 * report after each Step. Queued events take effect only when a frame is stepped, and a press and
 * release of the same pointer or finger queued together are spread over separate frames, so that
 * both can be seen. The fixture turns the pointer's state into short strings that the tests
 * compare frame by frame.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "support/Frames.h"

using namespace ink;

namespace {

using ink::test::kStep;

struct InputScene : ::testing::Test {
  Scene scene;
  // Must follow scene, because members are initialised in declaration order and this one calls
  // into it.
  Input& in = scene.AddModule<Input>();

  // "D" down, "H" held, "U" up, "-" none: the pointer's state after the step.
  std::string Pointer() {
    std::string s;
    if (Input::GetMouseButtonDown()) s += "D";
    if (Input::GetMouseButton()) s += "H";
    if (Input::GetMouseButtonUp()) s += "U";
    return s.empty() ? "-" : s;
  }
  std::string StepPointer() {
    scene.Step(kStep);
    return Pointer();
  }
};

}  // namespace

TEST_F(InputScene, ButtonEdgesLastOneFrameAndHeldLastsWhilePressed) {
  EXPECT_EQ(StepPointer(), "-");
  in.QueuePointerPress({10, 20});
  EXPECT_EQ(Pointer(), "-");  // queued events wait for the frame
  EXPECT_EQ(StepPointer(), "DH");
  EXPECT_EQ(StepPointer(), "H");
  in.QueuePointerMove({30, 40});
  EXPECT_EQ(StepPointer(), "H");
  EXPECT_EQ(Input::mousePosition(), (Vec2{30, 40}));
  in.QueuePointerRelease({35, 45});
  EXPECT_EQ(StepPointer(), "U");
  EXPECT_EQ(Input::mousePosition(), (Vec2{35, 45}));
  EXPECT_EQ(StepPointer(), "-");
  EXPECT_EQ(Input::mousePosition(), (Vec2{35, 45}));  // the pointer stays where it was left
}

TEST_F(InputScene, QuickTapBetweenTwoFramesStillHoldsForOneFrame) {
  in.QueuePointerPress({1, 1});
  in.QueuePointerMove({2, 2});
  in.QueuePointerRelease({3, 3});
  in.QueuePointerPress({4, 4});
  // The four events take three frames: the first takes the press and the move and stops at the
  // release, so it ends at (2, 2); the second takes the release at (3, 3); the third takes the new
  // press.
  EXPECT_EQ(StepPointer(), "DH");
  EXPECT_EQ(Input::mousePosition(), (Vec2{2, 2}));
  EXPECT_EQ(StepPointer(), "U");
  EXPECT_EQ(Input::mousePosition(), (Vec2{3, 3}));
  EXPECT_EQ(StepPointer(), "DH");
  EXPECT_EQ(StepPointer(), "H");
  // A second press while held changes nothing.
  in.QueuePointerPress({5, 5});
  EXPECT_EQ(StepPointer(), "H");
}

TEST_F(InputScene, KeysWentDownThisFrameOnly) {
  in.QueueKey(Key::U);
  scene.Step(kStep);
  EXPECT_TRUE(Input::GetKeyDown(Key::U));
  EXPECT_FALSE(Input::GetKeyDown(Key::Back));
  scene.Step(kStep);
  EXPECT_FALSE(Input::GetKeyDown(Key::U));
}

TEST_F(InputScene, TouchesCarryPhasesPerFinger) {
  auto phases = [] {
    std::string s;
    for (int i = 0; i < Input::touchCount(); ++i) {
      Touch t = Input::GetTouch(i);
      // Indexed by the phase, so the letters must keep the order of the TouchPhase values.
      const char* names[] = {"B", "M", "S", "E", "C"};
      s += std::to_string(t.fingerId) + names[static_cast<int>(t.phase)] + " ";
    }
    return s;
  };
  in.QueueTouch({0, TouchPhase::Began, {10, 10}});
  scene.Step(kStep);
  EXPECT_EQ(phases(), "0B ");
  in.QueueTouch({3, TouchPhase::Began, {50, 50}});
  scene.Step(kStep);
  // A finger without an event in the frame reads S instead of repeating B.
  EXPECT_EQ(phases(), "0S 3B ");
  in.QueueTouch({0, TouchPhase::Moved, {12, 14}});
  scene.Step(kStep);
  EXPECT_EQ(phases(), "0M 3S ");
  EXPECT_EQ(Input::GetTouch(0).position, (Vec2{12, 14}));
  in.QueueTouch({3, TouchPhase::Ended, {51, 50}});
  in.QueueTouch({0, TouchPhase::Canceled, {12, 14}});
  scene.Step(kStep);
  // The list keeps finger 0 ahead of 3 although the event of 3 was queued first; both are gone a
  // frame later.
  EXPECT_EQ(phases(), "0C 3E ");
  scene.Step(kStep);
  EXPECT_EQ(phases(), "");

  // A touch that begins and ends between two frames is seen beginning, then ending.
  in.QueueTouch({1, TouchPhase::Began, {5, 5}});
  in.QueueTouch({1, TouchPhase::Ended, {6, 6}});
  scene.Step(kStep);
  EXPECT_EQ(phases(), "1B ");
  scene.Step(kStep);
  EXPECT_EQ(phases(), "1E ");
  EXPECT_EQ(Input::GetTouch(0).position, (Vec2{6, 6}));
  EXPECT_EQ(Input::GetTouch(7).fingerId, 0);  // out of range reads an empty touch
}

TEST(InputWithoutModule, ReadsNothing) {
  Scene scene;
  scene.Step(kStep);
  // The getters are static and can be called with no module present; they then read as nothing
  // pressed and no touches.
  EXPECT_EQ(Input::Current(), nullptr);
  EXPECT_FALSE(Input::GetMouseButton());
  EXPECT_FALSE(Input::GetKeyDown(Key::Back));
  EXPECT_EQ(Input::touchCount(), 0);
}
