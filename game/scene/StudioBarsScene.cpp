// The studio's bars: the tool bar, the adjustment bar and the corner buttons.
#include "game/scene/StudioScene.h"

#include "engine/ui/PlayOnShow.h"
#include "game/common/Sprites.h"
#include "game/scene/Panels.h"

namespace inkvale::studioscene {

// Builds the studio's controls under the page's root and wires their taps to the panel. Each
// builder keeps references to its objects in the panel's fields, through which the panel can reach
// them later. The tool bar, the adjustment bar, the finish button and the unlock button are built
// hidden, so something must activate them before they can be used. The corner nodes are also
// returned, and BuildCameraFlash takes two of them to hide for the picture.
ToolButtons BuildTools(ink::SceneObject& root, Panel& panel, const kit::Art& art) {
  kit::Node tools = kit::Group(root, "ToolsGrid").Active(false);
  panel.toolsGrid = ObjectRef(tools.get());
  // Centred 22 below the icons' row: 190 high, it reaches 73 above that row and 117 below it.
  kit::Sprite(tools, "Bar", art, sprites::kBar, {0, kToolRow - 22}, {720, 190})
      .Tappable(0)
      .ToBottom();

  kit::Node design =
      IconButton(tools, "DesignButton", art, sprites::kButtonDesign, "Designs", {-90, kToolRow})
          .ToBottom();
  kit::Node colour =
      IconButton(tools, "ColorButton", art, sprites::kButtonColour, "Inks", {90, kToolRow})
          .ToBottom();
  ink::TweenScale* designPulse = kit::Pulse(design);
  ink::TweenScale* colourPulse = kit::Pulse(colour);
  // Both pulses start switched off; the panel holds them in buttonTweens, design at index 0 and
  // colour at index 1.
  designPulse->SetEnabled(false);
  colourPulse->SetEnabled(false);
  panel.buttonTweens = {ink::Ref<ink::TweenScale>(designPulse),
                        ink::Ref<ink::TweenScale>(colourPulse)};
  panel.tattooColorButton = ink::Ref<ink::Button>(colour.Get<ink::Button>());

  design.OnClick(kit::Call(&panel, &Panel::OnTattooPatternButtonClicked));
  colour.OnClick(kit::Call(&panel, &Panel::OnColorGridButtonClicked));

  // A child of the tools group although it sits at the top of the page, so it shows and hides
  // together with the bar.
  IconButton(tools, "DoneButton", art, sprites::kButtonDone, "Done", {270, kTopRow})
      .ToTop()
      .OnClick(kit::Call(&panel, &Panel::OnDoneButtonClicked));
  return {design, colour};
}

// Lays out six buttons from left to right: grow, shrink, the two turns, lock, delete. The group
// itself is anchored to the bottom, so its children need no anchor of their own.
void BuildAdjust(ink::SceneObject& root, Panel& panel, const kit::Art& art) {
  kit::Node bar = kit::Group(root, "AdjustGrid").ToBottom().Active(false);
  panel.tattooAdjustGrid = ObjectRef(bar.get());
  // Slides the bar up its last 24 units in 0.2 s.
  kit::Tween<ink::TweenPosition>(bar, ink::Vec3{0, -24, 0}, ink::Vec3{0, 0, 0}, 0.2f,
                                 ink::TweenEase::EaseOut);
  bar->AddComponent<ink::PlayOnShow>();
  kit::Sprite(bar, "Bar", art, sprites::kBar, {0, kAdjustRow - 22}, {720, 150}).Tappable(0);
  const float step = 112;  // 96 buttons, 16 apart
  // Centres six places on the page: -280, -168, -56, 56, 168, 280. A seventh button needs a new
  // start, -3 steps.
  float x = -2.5f * step;
  kit::Node grow = BarButton(bar, "GrowButton", art, sprites::kButtonGrow, "Grow", {x, kAdjustRow});
  grow.OnClick(kit::Call(&panel, &Panel::OnExpandButtonClicked));
  // x moves on inside the argument, so the order of these statements is the order on the bar;
  // moving one shifts the others.
  kit::Node shrink = BarButton(bar, "ShrinkButton", art, sprites::kButtonShrink, "Shrink",
                               {x += step, kAdjustRow});
  shrink.OnClick(kit::Call(&panel, &Panel::OnShrinkButtonClicked));
  // Which way each turns, in a word: the two arrows alone look alike at a glance.
  kit::Node left = BarButton(bar, "RotateLeftButton", art, sprites::kButtonRotateLeft, "Left",
                             {x += step, kAdjustRow});
  left.OnClick(kit::Call(&panel, &Panel::OnRotateLefButtonClicked));
  kit::Node right = BarButton(bar, "RotateRightButton", art, sprites::kButtonRotateRight, "Right",
                              {x += step, kAdjustRow});
  right.OnClick(kit::Call(&panel, &Panel::OnRotateRightButtonClicked));
  // Lock and delete stay out of this list, so whatever the panel does to adjustTools leaves those
  // two alone.
  for (kit::Node tool : {grow, shrink, left, right})
    panel.adjustTools.push_back(ink::Ref<ink::Button>(tool.Get<ink::Button>()));

  // The lock: one tap area; it locks in its open look and unlocks in its closed one.
  kit::Node lock =
      kit::Box(bar, "LockButton", {x += step, kAdjustRow}, {kSmallIcon, kSmallIcon}).Tappable();
  kit::Node open =
      kit::Sprite(lock, "Open", art, sprites::kButtonLockOpen, {0, 0}, {kSmallIcon, kSmallIcon});
  BarWord(*open, "Lock");
  kit::Node closed =
      kit::Sprite(lock, "Closed", art, sprites::kButtonLockClosed, {0, 0}, {kSmallIcon, kSmallIcon})
          .Active(false);
  BarWord(*closed, "Unlock");
  // The panel gets the whole button and each of its looks; exactly one look should be active at a
  // time, the open one at first.
  panel.LockBtn = ObjectRef(lock.get());
  panel.openLockObject = ObjectRef(open.get());
  panel.closeLockObject = ObjectRef(closed.get());
  lock.OnClick(kit::Call(&panel, &Panel::OnLockButtonClicked));

  BarButton(bar, "DeleteButton", art, sprites::kButtonDelete, "Delete", {x += step, kAdjustRow})
      .OnClick(kit::Call(&panel, &Panel::OnDeleteButtonClicked));
}

CornerButtons BuildCorners(ink::SceneObject& root, Panel& panel, const kit::Art& art) {
  // Same place as the tool bar's "DoneButton", hence hidden at first: the two must not show
  // together.
  kit::Node finish =
      IconButton(root, "DoneButton2", art, sprites::kButtonFinish, "Finish", {270, kTopRow});
  finish.ToTop().OnClick(kit::Call(&panel, &Panel::OnDoneButton2Clicked)).Active(false);
  panel.doneButton2 = ObjectRef(finish.get());

  kit::Node girls =
      IconButton(root, "NextCharacterButton", art, sprites::kButtonGirls, "Girls", {140, kTopRow});
  girls.ToTop().OnClick(kit::Call(&panel, &Panel::OnNextCharacterButtonClicked));
  panel.nextCharacterButton = ObjectRef(girls.get());

  // Only the click sound is attached here; the node goes back in the result for its tap to be
  // given an action.
  kit::Node backdrops = IconButton(root, "BackgroundsButton", art, sprites::kButtonBackgrounds,
                                   "Backdrop", {270, kOutsideRow});
  backdrops.ToBottom().ClickSound();
  panel.backgroundsButton = ObjectRef(backdrops.get());

  // Top-left: the expandable bar. Its home and replay leave the studio as the final screen's do.
  auto corner = ExpandableBar(root, art, {-270, kTopRow});
  corner.home.OnClick(kit::Call(&panel, &Panel::OnHomeButtonClicked));
  corner.replay.OnClick(kit::Call(&panel, &Panel::OnReplayButtonClicked));

  // Offers the third girl while she is locked; the shipped catalogue starts her unlocked.
  kit::Node unlock =
      kit::Picture(root, "UnlockCharacterButton", nullptr, {-270, kOutsideRow}, {kIcon, kIcon})
          .Tappable()
          .ToBottom()
          .Active(false);
  // The button is made without a picture and passes itself to the handler.
  unlock.OnClick(kit::CallWithSelf(&panel, &Panel::OnUnlockCharacterClicked, unlock));
  panel.unlockCharacterButton = ObjectRef(unlock.get());
  // The finish and unlock buttons are not in the result; they are reached through the panel.
  return {girls, backdrops, corner.bar};
}

}  // namespace inkvale::studioscene
