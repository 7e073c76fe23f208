// Inking as the player feels it: the needle's ink shows in the frame drawn for its move, strokes
// have no gaps however fast the machine moves, and a zig-zag over a stencil inks the design.
#include <gtest/gtest.h>

#include "engine/assets/Assets.h"
#include "studio/StudioFixture.h"

namespace studiotest {

namespace {

int Opaque(const std::vector<uint8_t>& rgba) {
  int n = 0;
  for (size_t i = 3; i < rgba.size(); i += 4) n += rgba[i] > 0;
  return n;
}

}  // namespace

struct Inking : Studio {
  void SetUp() override {
    Enter(0);
    StartWork();
    ChooseDesign("HeartsTattoos", "1");
    LockAndPickInk("Red");  // (0.80, 0.08, 0.12) -> (204, 20, 30)
  }
  ink::Vec2 StencilCentre() { return PageOf(panel().tattoo->transform().position()); }
  // The canvas pixel under a page point of the current stencil.
  ink::Color32 CanvasAt(ink::Vec2 page) {
    ink::SceneObject* canvas = panel().tattoo->child(0);
    auto* root = ink::UIRoot::Find(game.scene);
    ink::Vec2 screen = root->LayoutToScreen(page);
    ink::Vec3 world = ink::Camera::MainOf(game.scene)->ScreenToWorldPoint({screen.x, screen.y, 0});
    ink::Vec3 local = canvas->transform().InverseTransformPoint(world);
    const int w = paint().texWidth;
    int x = int((local.x / 300 + 0.5f) * float(w)), y = int((local.y / 300 + 0.5f) * float(w));
    const uint8_t* p = &paint().pixels[(size_t(y) * size_t(w) + size_t(x)) * 4];
    return {p[0], p[1], p[2], p[3]};
  }
};

TEST_F(Inking, TheNeedlesInkShowsInTheFrameDrawnForItsMove) {
  ink::SceneObject* machine = Find("MachinePanel/TattooMachine");
  const ink::Vec2 centre = StencilCentre();  // the heart's middle is solid ink
  machine->transform().localPosition = {centre.x + 40, centre.y, 0};
  ink::Vec2 grip = ink::UIEvents::ScreenPointOf(*machine);
  game.Press(grip);
  auto* compositor = game.scene.GetModule<ink::Compositor>();
  const ink::Vec2 target = Screen(centre);
  // Looked at just below the needle's tip, which the machine's own picture covers.
  const ink::Vec2 seen = Screen(centre - ink::Vec2{0, 14});
  ASSERT_GT(compositor->GetPixel(int(seen.x), int(seen.y)).g, 100)
      << "the heart's middle was inked before the needle got there";

  const long before = compositor->framesRendered();
  game.MoveTo(grip +
              (target - Screen({centre.x + 40, centre.y})));  // one frame: needle to the middle
  EXPECT_EQ(compositor->framesRendered(), before + 1);
  ink::Color32 shown = compositor->GetPixel(int(seen.x), int(seen.y));
  EXPECT_NEAR(shown.r, 204, 6);
  EXPECT_NEAR(shown.g, 20, 6);
  EXPECT_NEAR(shown.b, 30, 6);
  game.Release(grip);
}

TEST_F(Inking, AFastStrokeLeavesNoGap) {
  const ink::Vec2 c = StencilCentre();
  // Across the heart's solid middle in two frames: far more than a brush between the points.
  InkAlong({c - ink::Vec2{50, 0}, c + ink::Vec2{50, 0}}, 100);
  for (float x = -45; x <= 45; x += 3) {
    ink::Color32 p = CanvasAt(c + ink::Vec2{x, 0});
    EXPECT_EQ(p.a, 255) << "no ink " << x << " units from the middle";
    EXPECT_EQ(p.r, 204);
  }
}

TEST_F(Inking, AZigZagInksTheWholeDesignAndASecondTattooGoesBesideIt) {
  auto* assets = game.scene.GetModule<ink::Assets>();
  const int designInk = Opaque(assets->LoadTexture("BodyTattoos/HeartsTattoos/1")->data());
  ASSERT_GT(designInk, 1000);

  InkAlong(ZigZag(StencilCentre(), 150, 36));
  const int inked = Opaque(paint().pixels);
  EXPECT_GE(inked, designInk * 9 / 10);
  EXPECT_LE(inked, designInk) << "ink outside the design";
  ink::TexturePtr first = paint().tex;
  ASSERT_TRUE(Tap("ToolsGrid/DoneButton"));

  // The second: a star, dragged beside the heart.
  StartWork();
  ChooseDesign("StarsTattoos", "1");
  ink::Vec2 at = ink::UIEvents::ScreenPointOf(*panel().tattoo);
  game.Press(at);
  game.MoveTo(at + Screen({-140, -90}) - Screen({0, 0}));
  game.Release(at + Screen({-140, -90}) - Screen({0, 0}));
  game.Step(2);
  ASSERT_TRUE(panel().LockBtn->GetComponent<ink::BoxCollider>()->enabled());
  LockAndPickInk("Black");
  const int starInk = Opaque(assets->LoadTexture("BodyTattoos/StarsTattoos/1")->data());
  InkAlong(ZigZag(StencilCentre(), 150, 36));
  EXPECT_GE(Opaque(paint().pixels), starInk * 9 / 10);
  EXPECT_EQ(Opaque(first->data()), inked) << "the first tattoo changed";
  ASSERT_TRUE(Tap("ToolsGrid/DoneButton"));
  ASSERT_TRUE(Tap("DoneButton2"));
  EXPECT_TRUE(panel().finalScreen->activeSelf());
  EXPECT_EQ(panel().tattooParentUpper->childCount(), 2);
}

}  // namespace studiotest

namespace studiotest {

// The needle on its way over a finished tattoo lays nothing: neither on that one (it is done)
// nor, at that tattoo's spot, on the stencil being inked.
TEST_F(Inking, AFinishedTattooTakesNoMoreInk) {
  const ink::Vec2 first = StencilCentre();
  InkAlong({first - ink::Vec2{30, 0}, first + ink::Vec2{30, 0}});
  ink::TexturePtr done = paint().tex;
  const std::vector<uint8_t> doneInk = done->data();
  ASSERT_TRUE(Tap("ToolsGrid/DoneButton"));
  StartWork();
  ChooseDesign("StarsTattoos", "1");
  ink::Vec2 at = ink::UIEvents::ScreenPointOf(*panel().tattoo);
  game.Press(at);
  game.MoveTo(at + Screen({-160, -100}) - Screen({0, 0}));
  game.Release(at + Screen({-160, -100}) - Screen({0, 0}));
  LockAndPickInk("Black");
  const std::vector<uint8_t> fresh = paint().pixels;
  InkAlong({first - ink::Vec2{40, 0}, first + ink::Vec2{40, 0}});
  EXPECT_EQ(done->data(), doneInk);
  EXPECT_EQ(paint().pixels, fresh);
}

}  // namespace studiotest
