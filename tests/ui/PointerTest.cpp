/*
 * Checks how presses, moves and releases reach the object under a screen point, and what buttons,
 * drag handlers, clips and scroll windows make of them. A test builds a UIScene, asks
 * UIEvents::ScreenPointOf for an object's pixel and drives the pointer from there. Buttons made by
 * AddButton write name:press, name:release and name:click into a Journal, so a test compares both
 * which events came and in what order. In the default 540 x 960 window one layout unit is 0.75
 * pixels, the page centre is (270, 480) and screen y grows upwards.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/render/ClipGroup.h"
#include "engine/ui/ClipPanel.h"
#include "engine/ui/DragObject.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/SpringMotion.h"
#include "engine/ui/SpriteWidget.h"
#include "ui/UITestScene.h"

using namespace ink;
using uitest::UIScene;
using Journal = std::vector<std::string>;

namespace {

// Notes in its Update whether the click handler had already run in this frame.
struct SeenInUpdate : Component {
  // Borrowed from the test and read in Update, so the flag must outlive the last frame stepped.
  bool* clicked;
  // Latches: once set it stays set, so the test may look after any number of later frames.
  bool seen = false;
  explicit SeenInUpdate(bool* c) : clicked(c) {}
  void Update() override {
    if (*clicked) seen = true;
  }
};

}  // namespace

TEST(ButtonTap, ReachesEveryHandlerInOrderAndTheSameFramesUpdate) {
  UIScene ui;
  Journal j;
  Button* play = ui.AddButton("Play", j);
  bool clicked = false;
  // Appended behind the journal handler that AddButton installed; handlers run in the order of the
  // list, so Play:second has to follow Play:click.
  play->onClick.push_back([&] {
    j.push_back("Play:second");
    clicked = true;
  });
  auto* watcher = ui.scene.CreateObject("Watcher")->AddComponent<SeenInUpdate>(&clicked);

  Vec2 p = UIEvents::ScreenPointOf(play->object());
  EXPECT_EQ(p, (Vec2{270, 480}));
  ui.Press(p);
  EXPECT_EQ(j, (Journal{"Play:press"}));
  EXPECT_TRUE(play->isPressed());
  ui.Release(p);
  EXPECT_EQ(j, (Journal{"Play:press", "Play:release", "Play:click", "Play:second"}));
  // No Step stands between Release and this check, so Release itself has to run a frame, with the
  // click handlers called before the components' Update.
  EXPECT_TRUE(watcher->seen) << "a handler run by a tap must be seen by the same frame's Update";
  // Idle frames after the tap must not repeat the click.
  ui.Step(3);
  EXPECT_EQ(j.size(), 4u);
}

TEST(ButtonTap, ReleasingOverAnotherObjectIsNoClick) {
  UIScene ui;
  Journal j;
  Button* a = ui.AddButton("A", j, nullptr, -200, 0);
  Button* b = ui.AddButton("B", j, nullptr, 200, 0);
  ui.Press(UIEvents::ScreenPointOf(a->object()));
  ui.MoveTo(UIEvents::ScreenPointOf(b->object()));
  // The release goes to A, which holds the press, and not to B under the pointer. That keeps A's
  // press and release paired, while B hears nothing.
  ui.Release(UIEvents::ScreenPointOf(b->object()));
  EXPECT_EQ(j, (Journal{"A:press", "A:release"}));
  // Pressing empty space and releasing over a button does not click it either.
  j.clear();
  ui.Press({5, 5});
  ui.Release(UIEvents::ScreenPointOf(b->object()));
  EXPECT_TRUE(j.empty());
}

TEST(ButtonTap, AFingerThatWanderedFurtherThanTheSlopDraggedAndIsNoTap) {
  // 20 layout units of slop, 15 pixels at 540 x 960; a 100-unit button.
  struct Case {
    float movedPixels;
    bool click;
  };
  // 14 and 16 pixels bracket the limit of 15. The button reaches 37.5 pixels to each side of its
  // centre, so at 16 the finger is still over it: the lost click comes from the distance moved,
  // not from leaving the button.
  for (Case c : {Case{0, true}, Case{14, true}, Case{16, false}}) {
    SCOPED_TRACE(c.movedPixels);
    UIScene ui;
    Journal j;
    Button* b = ui.AddButton("B", j);
    const Vec2 p = UIEvents::ScreenPointOf(b->object());
    ui.Press(p);
    ui.MoveTo(p + Vec2{c.movedPixels, 0});
    ui.Release(p);  // back where it began: the way counts, not the end
    EXPECT_EQ(j, c.click ? (Journal{"B:press", "B:release", "B:click"})
                         : (Journal{"B:press", "B:release"}));
  }
}

TEST(ButtonTap, DisabledButtonTakesNoTapAndLooksGrey) {
  UIScene ui;
  Journal j;
  Button* colour = ui.AddButton("Colour", j);
  auto* widget = colour->object().GetComponent<RectWidget>();
  widget->color = {1, 0.8f, 0.6f, 0.5f};

  colour->SetInteractable(false);
  EXPECT_FALSE(colour->isInteractable());
  // Greying halves red, green and blue and leaves alpha alone: 0.8 becomes 0.4, 0.6 becomes 0.3,
  // and the 0.5 alpha stays.
  EXPECT_EQ(widget->color, (Color{0.5f, 0.4f, 0.3f, 0.5f}));
  ui.Tap(colour->object());
  // Calling Click from code is refused as well, so a disabled button cannot be fired by going
  // round the pointer.
  colour->Click();
  EXPECT_TRUE(j.empty());

  colour->SetInteractable(true);
  EXPECT_EQ(widget->color, (Color{1, 0.8f, 0.6f, 0.5f}));
  ui.Tap(colour->object());
  EXPECT_EQ(j, (Journal{"Colour:press", "Colour:release", "Colour:click"}));
}

TEST(ButtonTap, SwitchingTheComponentOffIsNotGreyingTheButton) {
  UIScene ui;
  Journal j;
  Button* b = ui.AddButton("Colour", j);
  auto* widget = b->object().GetComponent<RectWidget>();
  widget->color = {1, 0.8f, 0.6f, 1};
  // Through a base reference, as generic code switches components: off means no taps at all,
  // and the button keeps its own look and its interactable state.
  Component& base = *b;
  base.SetEnabled(false);
  EXPECT_TRUE(b->isInteractable());
  EXPECT_EQ(b->state(), Button::State::Normal);
  EXPECT_EQ(widget->color, (Color{1, 0.8f, 0.6f, 1}));
  ui.Tap(b->object());
  EXPECT_TRUE(j.empty());
  base.SetEnabled(true);
  // Now the other way round: the component is on but the button is greyed. The two switches are
  // independent, and either one is enough to stop taps.
  b->SetInteractable(false);
  EXPECT_TRUE(b->enabled());
  EXPECT_EQ(b->state(), Button::State::Disabled);
  ui.Tap(b->object());
  EXPECT_TRUE(j.empty());
}

TEST(ButtonTap, DisabledWhileHeldStillReleasesButDoesNotClick) {
  UIScene ui;
  Journal j;
  Button* b = ui.AddButton("Machine", j);
  Vec2 p = UIEvents::ScreenPointOf(b->object());
  ui.Press(p);
  // Disabling in mid-hold takes away the click but not the release, so a handler that started
  // something on press still gets its matching end.
  b->SetInteractable(false);
  ui.Release(p);
  EXPECT_EQ(j, (Journal{"Machine:press", "Machine:release"}));
}

TEST(ButtonTap, HidingAHeldButtonEndsTheHoldOnce) {
  UIScene ui;
  Journal j;
  auto* panel = ui.scene.CreateObject("MachinePanel", ui.root);
  Button* machine = ui.AddButton("Machine", j, panel);
  Vec2 p = UIEvents::ScreenPointOf(machine->object());
  ui.Press(p);
  ui.Step(10);
  // Hiding the parent must end the hold at once: the journal is checked before another frame runs.
  panel->SetActive(false);
  EXPECT_EQ(j, (Journal{"Machine:press", "Machine:release"}));
  // The finger comes up after the hold has already ended, so this must not add a second release;
  // the journal stays at two entries.
  ui.Release(p);
  panel->SetActive(true);
  ui.Step();
  EXPECT_EQ(j.size(), 2u);
  EXPECT_FALSE(machine->isPressed());
}

// A tap needs a press the button took: one that went down while it was disabled, or that was
// ended by hiding the button, does not click it when the finger comes up after it is back.
TEST(ButtonTap, PressTheButtonDidNotTakeIsNoTap) {
  // What happens around the press under test. EarlierPressLetGoElsewhere also enables the button
  // before the release, like Enable, but first makes a complete press that ends off the button,
  // whose memory must not turn the later release into a click.
  enum class Between { Enable, ShowAgain, EarlierPressLetGoElsewhere };
  struct Case {
    const char* what;
    bool disabledAtPress;
    Between between;
    Journal expected;
  };
  const Case cases[] = {
      {"pressed while disabled, enabled before the release", true, Between::Enable, {}},
      {"an earlier press let go elsewhere, then pressed while disabled",
       true,
       Between::EarlierPressLetGoElsewhere,
       {"B:press", "B:release"}},
      {"hidden while held, shown before the release",
       false,
       Between::ShowAgain,
       {"B:press", "B:release"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    UIScene ui;
    Journal j;
    auto* panel = ui.scene.CreateObject("Panel", ui.root);
    Button* b = ui.AddButton("B", j, panel);
    Vec2 p = UIEvents::ScreenPointOf(b->object());
    if (c.between == Between::EarlierPressLetGoElsewhere) {
      ui.Press(p);
      // (2, 2) is a corner far from the button, so this press ends in a release without a click.
      // Those two entries are all the case expects; the press made while disabled adds none.
      ui.MoveTo({2, 2});
      ui.Release({2, 2});
      ui.MoveTo(p);
    }
    b->SetInteractable(!c.disabledAtPress);
    ui.Press(p);
    if (c.between != Between::ShowAgain) {
      b->SetInteractable(true);
    } else {
      // Hidden and shown again with no frame between: the hold has to end in SetActive itself,
      // because a check made once a frame would find the button visible again.
      panel->SetActive(false);
      panel->SetActive(true);
    }
    ui.Release(p);
    EXPECT_EQ(j, c.expected);
    // The next whole tap works as usual.
    j.clear();
    ui.Tap(b->object());
    EXPECT_EQ(j, (Journal{"B:press", "B:release", "B:click"}));
  }
}

// The tints are relative to the colour the game gives the widget: a colour set while the
// button is tinted (a handler of its own tap, or while it is greyed) is what it returns to.
TEST(ButtonTap, ColourSetWhileTintedIsKeptWhenTheTintEnds) {
  UIScene ui;
  Journal j;
  Button* b = ui.AddButton("Lock", j);
  auto* widget = b->object().GetComponent<RectWidget>();
  widget->color = Color::White();
  // Runs during the tap, while the widget shows a tint. The button must take this red as the new
  // base colour instead of restoring the white it had before.
  b->onClick.push_back([widget] { widget->color = {1, 0, 0, 1}; });
  Vec2 p = UIEvents::ScreenPointOf(b->object());
  ui.Tap(b->object());
  ui.MoveTo({2, 2});  // the pointer leaves: hover ends
  EXPECT_EQ(b->state(), Button::State::Normal);
  EXPECT_EQ(widget->color, (Color{1, 0, 0, 1}));

  b->SetInteractable(false);
  // Red at half strength: the grey is worked out from the handler's colour, not from the white of
  // the start.
  EXPECT_EQ(widget->color, (Color{0.5f, 0, 0, 1}));
  widget->color = {0, 0, 1, 1};
  b->SetInteractable(true);
  EXPECT_EQ(widget->color, (Color{0, 0, 1, 1}));
  ui.MoveTo(p);
  ui.Press(p);
  // The pressed tint multiplies the colour by 0.85, here the blue that was set while the button
  // was grey.
  EXPECT_EQ(widget->color, (Color{0, 0, 0.85f, 1}));
  ui.Release(p);
  ui.MoveTo({2, 2});
  // Red and not blue, because the release at p was a click and ran the handler again.
  EXPECT_EQ(widget->color, (Color{1, 0, 0, 1}));
}

TEST(ButtonTap, StateSpritesFollowHoverPressAndDisable) {
  UIScene ui;
  auto* o = ui.AddBox<SpriteWidget>("Sound", nullptr, 0, 0);
  auto* sprite = o->GetComponent<SpriteWidget>();
  auto* b = o->AddComponent<Button>();
  b->normalSprite = "button_sound";
  b->pressedSprite = "button_sound_down";
  b->disabledSprite = "button_sound_off";  // no hover sprite: the normal one stands in
  Vec2 p = UIEvents::ScreenPointOf(*o);

  ui.MoveTo(p);
  EXPECT_EQ(b->state(), Button::State::Hover);
  EXPECT_EQ(sprite->spriteName, "button_sound");
  ui.Press(p);
  EXPECT_EQ(sprite->spriteName, "button_sound_down");
  ui.Release(p);
  EXPECT_EQ(b->state(), Button::State::Hover);
  // The pointer is still over the button here, so the disabled look has to win over hover.
  b->SetInteractable(false);
  EXPECT_EQ(sprite->spriteName, "button_sound_off");
  b->SetInteractable(true);
  b->SetSprite("button_mute");
  // SetSprite replaces the normal picture. With no hover sprite set, the hovered button shows the
  // new one at once, and it remains after the pointer leaves.
  EXPECT_EQ(sprite->spriteName, "button_mute");
  ui.MoveTo({2, 2});
  EXPECT_EQ(b->state(), Button::State::Normal);
  EXPECT_EQ(sprite->spriteName, "button_mute");
}

// Which of two overlapping tap areas gets the tap.
TEST(ButtonTap, TopmostOfOverlappingObjectsGetsTheTap) {
  struct Case {
    const char* what;
    // Widget depths; depthA has no effect when aHasGraphic is false, as A then has no widget to
    // carry it.
    int depthA, depthB;
    bool aHasGraphic;
    bool bFirstInHierarchy;
    const char* winner;
  };
  const Case cases[] = {
      {"later in the hierarchy is drawn on top", 0, 0, true, false, "B"},
      {"hierarchy order either way", 0, 0, true, true, "A"},
      {"a higher depth draws later", 1, 0, true, false, "A"},
      {"a bare tap area counts where it stands in the hierarchy", 0, 0, false, false, "B"},
      {"a bare tap area after a button is above it", 0, 0, false, true, "A"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    UIScene ui;
    Journal j;
    SceneObject* a = nullptr;
    SceneObject* b = nullptr;
    auto makeA = [&] {
      if (c.aHasGraphic) {
        a = &ui.AddButton("A", j, nullptr, 0, 0)->object();
      } else {
        a = ui.scene.CreateObject("A", ui.root);
        a->AddComponent<BoxCollider>()->size = {100, 100, 0};
        // The bare A logs clicks but no presses or releases, which is why the comparison below
        // filters the journal down to clicks.
        a->AddComponent<Button>()->onClick.push_back([&] { j.push_back("A:click"); });
      }
      if (auto* g = a->GetComponent<Widget>()) g->depth = c.depthA;
    };
    auto makeB = [&] {
      // Shifted by 30 units, so that the 100-unit box of B covers -20 to 80 on both axes and takes
      // in A's centre at 0.
      b = &ui.AddButton("B", j, nullptr, 30, 30)->object();
      b->GetComponent<Widget>()->depth = c.depthB;
    };
    // Creation order is hierarchy order among children of the same root, so swapping the two calls
    // swaps which one is drawn later.
    if (c.bFirstInHierarchy) {
      makeB();
      makeA();
    } else {
      makeA();
      makeB();
    }
    ui.Tap(*a);  // the centre of A lies inside B too
    Journal clicks;
    for (auto& e : j)
      if (e.ends_with(":click")) clicks.push_back(e);
    EXPECT_EQ(clicks, (Journal{std::string(c.winner) + ":click"}));
  }
}

TEST(ButtonTap, DisabledButtonOnTopStillShieldsWhatLiesBeneath) {
  UIScene ui;
  Journal j;
  ui.AddButton("Below", j);
  Button* above = ui.AddButton("Above", j);
  above->SetInteractable(false);
  // Both buttons sit at the centre and Above was added later, so it is the one hit. It swallows
  // the tap although it is disabled; Below must not fire through it.
  ui.Tap(above->object());
  EXPECT_TRUE(j.empty());
  // Hidden or without an enabled collider, it lets the tap through.
  above->object().GetComponent<BoxCollider>()->SetEnabled(false);
  ui.Tap(above->object());
  EXPECT_EQ(j, (Journal{"Below:press", "Below:release", "Below:click"}));
}

TEST(ButtonTap, TriggerCollidersAndOtherLayersTakeNoTaps) {
  UIScene ui;
  Journal j;
  Button* b = ui.AddButton("Stencil", j);
  // Larger than the button and a child of it, so it lies on top of the whole button and would take
  // the tap if triggers counted.
  auto* probe = ui.AddBox("Probe", &b->object(), 0, 0, 300, 300);
  probe->GetComponent<BoxCollider>()->isTrigger = true;
  ui.Tap(b->object());
  EXPECT_EQ(j.back(), "Stencil:click");

  j.clear();
  // Clears bit 5 and leaves the other layers on; the button then moves to layer 5 and can no
  // longer be hit.
  ui.events.eventMask = ~(1 << 5);
  b->object().SetLayer(5);
  ui.Tap(b->object());
  EXPECT_TRUE(j.empty());
}

TEST(ButtonTap, PartsCutAwayByAClipCannotBeTapped) {
  UIScene ui;
  Journal j;
  auto* view = ui.scene.CreateObject("View", ui.root);
  auto* clip = view->AddComponent<ClipPanel>();
  // Corner and size, so the window runs from -100 to 100 on both axes. Outside, centred at 250,
  // covers 200 to 300 and is cut away whole.
  clip->clipRect = {-100, -100, 200, 200};
  Button* inside = ui.AddButton("Inside", j, view, 0, 0);
  Button* outside = ui.AddButton("Outside", j, view, 250, 0);
  ui.Tap(outside->object());
  EXPECT_TRUE(j.empty());
  ui.Tap(inside->object());
  EXPECT_EQ(j.back(), "Inside:click");

  // With a clip picture, its clear pixels cut too: left half clear, right half opaque.
  auto tex = std::make_shared<Texture>(2, 1);
  // The picture is stretched over the 200-unit window. A tap at x = -50 lies a quarter of the way
  // across and meets the clear pixel; x = 50 lies three quarters across and meets the opaque one.
  tex->SetPixels32({{0, 0, 0, 0}, {255, 255, 255, 255}});
  clip->clipTexture = tex;
  j.clear();
  Button* left = ui.AddButton("Left", j, view, -50, 0);
  left->object().GetComponent<BoxCollider>()->size = {20, 20, 0};
  Button* right = ui.AddButton("Right", j, view, 50, 0);
  right->object().GetComponent<BoxCollider>()->size = {20, 20, 0};
  ui.Tap(left->object());
  ui.Tap(right->object());
  EXPECT_EQ(j, (Journal{"Right:press", "Right:release", "Right:click"}));
}

TEST(DragObjectTest, FollowsTheFingerInItsParentsSpaceUntilItsColliderIsOff) {
  UIScene ui;
  auto* body = ui.scene.CreateObject("UpperTattooContainer", ui.root);
  body->transform().localScale = {2, 2, 1};
  auto* stencil = ui.AddBox("TattooOnBody", body, -100, 300);
  auto* drag = stencil->AddComponent<DragObject>();
  (void)drag;
  Vec2 p = UIEvents::ScreenPointOf(*stencil);
  // 1 layout unit is 0.75 px and the parent doubles: 30 px is 40 layout units, 20 parent units.
  ui.Press(p);
  ui.MoveTo(p + Vec2{15, 0});
  ui.MoveTo(p + Vec2{30, -30});
  // The whole way since the press counts, including the first 15 pixels: -100 + 20 = -80, and 300
  // - 20 = 280 for the downward part.
  EXPECT_NEAR(stencil->transform().localPosition.x, -80, 1e-3);
  EXPECT_NEAR(stencil->transform().localPosition.y, 280, 1e-3);

  // Locking the stencil turns its collider off: it stays where it is.
  stencil->GetComponent<BoxCollider>()->SetEnabled(false);
  // Another 60 pixels would carry it to -40 if the drag were still followed.
  ui.MoveTo(p + Vec2{90, -30});
  EXPECT_NEAR(stencil->transform().localPosition.x, -80, 1e-3);
  ui.Release(p + Vec2{90, -30});

  // Unlocked again it follows a new drag; a disabled drag handler pins it too.
  stencil->GetComponent<BoxCollider>()->SetEnabled(true);
  Vec2 q = UIEvents::ScreenPointOf(*stencil);
  ui.Press(q);
  // 15 pixels are 20 layout units and 10 parent units, so the new drag runs from where the last
  // one stopped: -80 - 10 = -90 and 280 + 10 = 290.
  ui.MoveTo(q + Vec2{-15, 15});
  EXPECT_NEAR(stencil->transform().localPosition.x, -90, 1e-3);
  EXPECT_NEAR(stencil->transform().localPosition.y, 290, 1e-3);
  drag->SetEnabled(false);
  ui.MoveTo(q + Vec2{-60, 15});
  EXPECT_NEAR(stencil->transform().localPosition.x, -90, 1e-3);
}

TEST(DragObjectTest, HeldMachineFollowsItsTargetBetweenPressAndRelease) {
  UIScene ui;
  Journal j;
  auto* machine = ui.scene.CreateObject("PaintMachine", ui.root);
  Button* handle = ui.AddButton("Handle", j);
  // With a target set, the drag moves that object and the handle stays put: 75 pixels up are 100
  // units for the machine.
  handle->object().AddComponent<DragObject>()->target = machine;
  Vec2 p = UIEvents::ScreenPointOf(handle->object());
  ui.Press(p);
  ui.MoveTo(p + Vec2{0, 75});
  EXPECT_EQ(j, (Journal{"Handle:press"}));
  EXPECT_EQ(handle->object().transform().localPosition, (Vec3{0, 0, 0}));
  EXPECT_NEAR(machine->transform().localPosition.y, 100, 1e-3);
  ui.Release(p + Vec2{0, 75});
  // No click follows, since 75 pixels are well past the 15-pixel slop.
  EXPECT_EQ(j, (Journal{"Handle:press", "Handle:release"}));
}

TEST(ClipPanelTest, ClipsToWhatAPictureWidgetShows) {
  UIScene ui;
  Journal j;
  auto* girl = ui.scene.CreateObject("GirlCharacter", ui.root);
  auto* clip = girl->AddComponent<ClipPanel>();
  auto* picture = ui.scene.CreateObject("Girl", girl);
  picture->transform().localPosition = {10, -20, 0};
  picture->transform().localScale = {2, 2, 1};
  auto* tw = picture->AddComponent<TextureWidget>();
  tw->mainTexture = std::make_shared<Texture>(150, 300);
  tw->MakePixelPerfect();
  // The rectangle is in the clip object's own space and includes the picture's offset and scale.
  // 150 x 300 doubled is 300 x 600, centred on (10, -20), so its corner is at 10 - 150 = -140 and
  // -20 - 300 = -320.
  clip->ClipTo(*tw);
  EXPECT_EQ(clip->clipTexture, tw->mainTexture);
  EXPECT_FLOAT_EQ(clip->clipRect.x, -140);
  EXPECT_FLOAT_EQ(clip->clipRect.y, -320);
  EXPECT_FLOAT_EQ(clip->clipRect.width, 300);
  EXPECT_FLOAT_EQ(clip->clipRect.height, 600);
}

TEST(UIRootTest, FitsThePageToWideAndTallWindows) {
  struct Case {
    int w, h;
    // Expected scale of the root. The side that limits the fit decides it: in the wide window the
    // height gives 1080 / 1280 = 0.84375 pixels a unit, so the page is 607.5 wide with bands of
    // 656.25. In the tall one the width gives 0.75, so the page is 960 high with bands of 120.
    float scale;
    Vec2 topLeft, bottomRight;  // screen pixels of the page corners (-360, 640), (360, -640)
  };
  const Case cases[] = {
      {540, 960, 2.f / 1280, {0, 960}, {540, 0}},
      {1920, 1080, 2.f / 1280, {656.25f, 1080}, {1263.75f, 0}},  // wide: bands left and right
      {540, 1200, 0.9f / 720, {0, 1080}, {540, 120}},            // tall: bands above and below
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
    UIScene ui(c.w, c.h);
    ui.Step();
    EXPECT_FLOAT_EQ(ui.root->transform().localScale.x, c.scale);
    Vec2 tl = ui.uiRoot->LayoutToScreen({-360, 640});
    Vec2 br = ui.uiRoot->LayoutToScreen({360, -640});
    EXPECT_NEAR(tl.x, c.topLeft.x, 1e-2);
    EXPECT_NEAR(tl.y, c.topLeft.y, 1e-2);
    EXPECT_NEAR(br.x, c.bottomRight.x, 1e-2);
    EXPECT_NEAR(br.y, c.bottomRight.y, 1e-2);
    // The inverse must lead back to the corner, bands included.
    Vec2 back = ui.uiRoot->ScreenToLayout(tl);
    EXPECT_NEAR(back.x, -360, 1e-2);
    EXPECT_NEAR(back.y, 640, 1e-2);
  }
  // A resized window is refitted by the next frame.
  UIScene ui;
  ui.camera->SetPixelSize(540, 1200);
  ui.Step();
  EXPECT_FLOAT_EQ(ui.root->transform().localScale.x, 0.00125f);
}

TEST(ScrollViewTest, WindowStaysPutWhileTheContentSpringsThrough) {
  UIScene ui;
  Journal j;
  auto* panel = ui.scene.CreateObject("ScrollPanel", ui.root);
  auto* sv = panel->AddComponent<ScrollView>();
  sv->viewRect = {-150, -100, 300, 200};
  Button* first = ui.AddButton("1", j, panel, 0, 0);
  Button* second = ui.AddButton("2", j, panel, 400, 0);
  ui.Step();
  ui.Tap(second->object());
  EXPECT_TRUE(j.empty()) << "the second item lies outside the window";

  // Slides the panel left by 400 units, which brings the second item to the middle of the window
  // and takes the first out of it.
  SpringMotion::Begin(*panel, {-400, 0, 0}, 8);
  ui.Step(240);
  EXPECT_EQ(panel->transform().localPosition, (Vec3{-400, 0, 0}));
  // The clip rectangle is in the panel's moving space, so it has to shift against the motion to
  // stand still on screen: -150 + 400 = 250.
  EXPECT_FLOAT_EQ(sv->clipRect.x, 250);
  ui.Tap(first->object());
  ui.Tap(second->object());
  EXPECT_EQ(j, (Journal{"2:press", "2:release", "2:click"}));
}
