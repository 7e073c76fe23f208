// The studio on the real scene: set-up per girl, the chooser's locks, the stencil's adjustments,
// lock, delete, done, inks, the machine, backgrounds, finishing and the way out.
#include <gtest/gtest.h>

#include "engine/assets/Assets.h"
#include "engine/audio/AudioSource.h"
#include "engine/render/ParticleEmitter.h"
#include "engine/ui/ClipPanel.h"
#include "engine/ui/DragObject.h"
#include "engine/ui/SpriteWidget.h"
#include "game/common/AssetPaths.h"
#include "game/common/Messages.h"
#include "game/common/Prefs.h"
#include "game/rewards/EmitShineParticles.h"
#include "game/rewards/UnlockOffer.h"
#include "game/shell/BannerAds.h"
#include "game/shell/SoundManager.h"
#include "game/studio/TattooCollision.h"
#include "studio/StudioFixture.h"

namespace studiotest {

using inkvale::TattooMakingPanel;

namespace {
// Looks at the object's own switch, not at its parents'. An empty reference, or one whose object
// has been destroyed, counts as not active, so a false result does not prove that the object
// exists.
bool Active(const ink::Ref<ink::SceneObject>& o) {
  return o && o->activeSelf();
}
// The one looping source the machine's buzz plays on. It belongs to the SoundManager, so it can
// still be asked after the studio is gone.
ink::AudioSource& MachineLoop() {
  return *inkvale::SoundManager::Instance()->inGameLoopAudioSource;
}
}  // namespace

// Opens the studio for each girl in turn and closes it again, so each round checks a fresh set-up
// and not what the last girl left.
TEST_F(Studio, SetUpShowsTheChosenGirlClippedToHerPicture) {
  for (int girl : {0, 1, 2}) {
    SCOPED_TRACE(girl);
    Enter(girl);
    TattooMakingPanel& p = panel();
    auto* assets = game.scene.GetModule<ink::Assets>();
    // Loaded by the same path the studio uses. The comparisons below are of pointers, so they also
    // show that the picture and its clip share one texture.
    ink::TexturePtr picture = assets->LoadTexture("TatooGirls/Girl-" + std::to_string(girl));
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(p.girlTexture->mainTexture, picture);
    EXPECT_EQ(p.girlCharacter->GetComponent<ink::ClipPanel>()->clipTexture, picture);
    // The machine starts with the first ink, but the ink button stays off until a stencil has been
    // locked.
    EXPECT_EQ(p.machineSlotColor->color, p.tattooColors[0]);
    EXPECT_FALSE(p.tattooColorButton->isInteractable());
    EXPECT_TRUE(Active(p.nextCharacterButton));
    EXPECT_FALSE(gm().inPaintingMode);
    EXPECT_EQ(paint().paintMachine, p.paintMachine);
    game.nav().PopMenu();
    game.Step();
  }
}

TEST_F(Studio, WithEverythingUnlockedNoOverlayShowsAndCategoriesShowTheirOwnPictures) {
  Enter();
  TattooMakingPanel& p = panel();
  // The list holds the addresses of the panel's vectors, so the loop walks the real grids without
  // copying them.
  for (auto* grid : {&p.animalTattoosInGrid, &p.floralTattoosInGrid, &p.heartsTattoosInGrid,
                     &p.wingsTattoosInGrid, &p.crossTattoosInGrid})
    for (auto& item : *grid) EXPECT_FALSE(item->child(1)->activeSelf()) << item->Path();
  // The paging test counts on this number: three full pages of eight and one page with the last
  // design.
  EXPECT_EQ(p.animalTattoosInGrid.size(), 25u);
  for (auto& bg : p.backgroundsList) EXPECT_FALSE(bg->child(0)->activeSelf()) << bg->Path();
  ASSERT_EQ(p.lockedCategories.size(), 4u);
  for (size_t i = 0; i < 4; ++i) {
    EXPECT_FALSE(p.lockedCategories[i]->activeSelf());
    // The lock overlay is a child of its category's button, so the parent's widget is the one that
    // carries the picture.
    auto* button = p.lockedCategories[i]->parent()->GetComponent<ink::TextureWidget>();
    // Slot 0 holds the picture shared by locked categories, so each category's own is one further
    // on: index 2, the wings, uses slot 3.
    EXPECT_EQ(button->mainTexture, p.lockedCategoryTextures[i + 1]);
    EXPECT_NE(button->mainTexture, nullptr);
  }
}

// Follows one category from locked, through the offer and its reward, to open. The same button
// object is watched throughout.
TEST_F(Studio, ALockedCategoryShowsTheLockedPictureKeepsItsGridShutAndOpensOnceUnlocked) {
  auto wings = gm().tattooCategoriesList[2];
  // The latch never locks again: the stored entry is written as a locked one.
  inkvale::Prefs().SetString(wings->LockKey(), "True");
  Enter();
  StartWork();
  TattooMakingPanel& p = panel();
  ink::SceneObject* button = Find("TattooGrid/Categories/WingsTattoos");
  // The lock was stored before the studio opened, so set-up already shows the locked picture from
  // slot 0.
  EXPECT_EQ(button->GetComponent<ink::TextureWidget>()->mainTexture, p.lockedCategoryTextures[0]);

  ASSERT_TRUE(Tap("ToolsGrid/DesignButton"));
  ASSERT_TRUE(Tap("TattooGrid/Categories/WingsTattoos"));
  EXPECT_FALSE(Find("TattooGrid/WingsTattoosGrid")->activeSelf());
  EXPECT_TRUE(Find("TattooGrid/Categories")->activeSelf());
  // The tapped category is remembered although its grid stays shut. Being current therefore does
  // not mean being open.
  EXPECT_EQ(p.currentTattooCategory, "WingsTattoos");
  EXPECT_EQ(game.Top(), GameState::WatchVideoPopUp);
  inkvale::UnlockOffer* offer = inkvale::UnlockOffer::Instance();
  EXPECT_EQ(offer->itemToUnlock, wings);
  EXPECT_EQ(offer->itemToUnlockText, "Wings Category");
  EXPECT_EQ(offer->itemToUnlockTexture, p.lockedCategoryTextures[3]);

  // The reward unlocks it and broadcasts the rebuilds while the studio stays live beneath.
  offer->RewardUser();
  // There is no frame between the reward and this check: the picture has to change within the
  // call, on the button that was already there.
  EXPECT_EQ(button->GetComponent<ink::TextureWidget>()->mainTexture, p.lockedCategoryTextures[3]);
  // The reward may leave popups on top, so they are closed one at a time, with a step after each.
  // The loop ends because the studio lies beneath them on the stack.
  while (game.Top() != GameState::InkvalePanel) {
    game.nav().PopMenu();
    game.Step();
  }
  ASSERT_TRUE(Tap("TattooGrid/Categories/WingsTattoos"));
  EXPECT_TRUE(Find("TattooGrid/WingsTattoosGrid")->activeSelf());
}

// OnCategoryClicked is the way in for categories that can be locked, OpenCategory the one without
// a check. Opening a grid and setting the current category are separate steps.
TEST_F(Studio, AnimalsIsNoLockableCategoryAndADesignTapNeedsACategory) {
  Enter();
  TattooMakingPanel& p = panel();
  ink::SceneObject* animals = Find("TattooGrid/Categories/AnimalsTattoos");
  ink::SceneObject* grid = Find("TattooGrid/AnimalsTattoosGrid");
  ink::SceneObject* categories = Find("TattooGrid/Categories");
  // The arguments are the tapped button, the grid to show and the category list to hide. Animals
  // is not among the lockable ones, so nothing changes.
  p.OnCategoryClicked(animals, grid, categories);
  EXPECT_FALSE(grid->activeSelf());
  // Its button's way in opens it at once, with no lock to check.
  p.OpenCategory(animals, grid, categories);
  EXPECT_TRUE(grid->activeSelf());
  EXPECT_FALSE(categories->activeSelf());
  p.OnTattooItemClicked(p.animalTattoosInGrid[0].get());
  EXPECT_FALSE(p.tattoo);
  // The category is taken from the object's name, which is why the buttons are named like the
  // design folders.
  p.SetCurrentTattooCategory(animals);
  EXPECT_EQ(p.currentTattooCategory, "AnimalsTattoos");
}

// Starts from the busiest state, with a stencil locked, an ink picked and the machine out, and
// expects the chooser to open as if for the first time.
TEST_F(Studio, TheDesignButtonResetsTheChooserWhateverWasOpen) {
  Enter();
  StartWork();
  ChooseDesign("HeartsTattoos", "2");
  LockAndPickInk("Orange");
  TattooMakingPanel& p = panel();
  // Makes sure the machine is really out, or the check that it has gone would pass for nothing.
  ASSERT_TRUE(Active(p.tattooMachinePanel));
  ASSERT_TRUE(Tap("ToolsGrid/DesignButton"));
  for (auto& g : p.tattoosCategoryGrids) EXPECT_FALSE(g->activeSelf());
  // The first tween belongs to the design button and the second to the ink button. The zoom starts
  // the one and the lock starts the other, and opening the chooser stops both.
  EXPECT_FALSE(p.buttonTweens[0]->enabled());
  EXPECT_FALSE(p.buttonTweens[1]->enabled());
  // The lock had switched the ink button on. Choosing a new design takes that back until the next
  // lock.
  EXPECT_FALSE(p.tattooColorButton->isInteractable());
  EXPECT_FALSE(Active(p.tattooMachinePanel));
  EXPECT_TRUE(Find("TattooGrid/Categories")->activeSelf());
}

// The zoom comes in two parts: the position and the tools change with the tap, the scale follows a
// moment later. The checks are split around the wait for that reason.
TEST_F(Studio, TappingHerUpperBackZoomsInAndHandsOutTheTools) {
  Enter();
  TattooMakingPanel& p = panel();
  ASSERT_TRUE(Tap("Girl/UpperTattooContainer"));
  EXPECT_EQ(p.girlCharacter->transform().localPosition, p.girlPositions[0]);
  EXPECT_TRUE(gm().inPaintingMode);
  EXPECT_TRUE(p.buttonTweens[0]->enabled());
  EXPECT_TRUE(Active(p.toolsGrid));
  EXPECT_FALSE(Active(p.tapGuides[0]));
  // With her colliders off, a tap on her body while the tools are out cannot start the zoom again.
  for (auto& c : p.bodyColliders) EXPECT_FALSE(c->enabled());
  game.Wait(0.03f);
  EXPECT_EQ(p.girlCharacter->transform().localScale, (ink::Vec3{1, 1, 1}));
}

TEST_F(Studio, ATapOnHerWaistOrLegsChangesNothing) {
  Enter();
  TattooMakingPanel& p = panel();
  StartWork();
  ASSERT_TRUE(Tap("ToolsGrid/DoneButton"));  // zoomed out, finish and backdrop buttons up
  // Her waist, at page (-35, -15).
  ASSERT_TRUE(Tap("Girl/MiddleTattooContainer"));
  // Longer than the zoom's delay of 0.03 s, so a zoom started by this tap would have changed her
  // scale by the time it is checked.
  game.Wait(0.05f);
  EXPECT_TRUE(Active(p.backgroundsButton));
  EXPECT_TRUE(Active(p.doneButton2));
  EXPECT_FALSE(Active(p.toolsGrid));
  EXPECT_FALSE(gm().inPaintingMode);
  EXPECT_EQ(p.girlCharacter->transform().localScale, p.girlScale);
  for (auto& c : p.bodyColliders) EXPECT_TRUE(c->enabled());
}

TEST_F(Studio, GrowShrinkAndTurnInTheirSteps) {
  Enter();
  StartWork();
  ChooseDesign("HeartsTattoos", "1");
  TattooMakingPanel& p = panel();
  // A reference into the stencil itself, good for the whole test because no other design is chosen
  // and nothing deletes this one.
  ink::Transform& t = p.tattoo->transform();
  EXPECT_EQ(t.localScale.x, 0.5f);
  EXPECT_EQ(t.localPosition, TattooMakingPanel::kStencilStart);

  struct Step {
    const char* button;
    float scale, rotation;
  };
  // Scale moves by 0.1 and stops at 0.6 and 0.3: from 0.5 it grows to 0.6, stays there on the
  // second tap, then shrinks to 0.3 and stays again. Each turn is 15 degrees, left being positive,
  // so four lefts make 60 and one right brings it back to 45.
  const Step steps[] = {
      {"AdjustGrid/GrowButton", 0.6f, 0},         {"AdjustGrid/GrowButton", 0.6f, 0},
      {"AdjustGrid/ShrinkButton", 0.5f, 0},       {"AdjustGrid/ShrinkButton", 0.4f, 0},
      {"AdjustGrid/ShrinkButton", 0.3f, 0},       {"AdjustGrid/ShrinkButton", 0.3f, 0},
      {"AdjustGrid/RotateLeftButton", 0.3f, 15},  {"AdjustGrid/RotateLeftButton", 0.3f, 30},
      {"AdjustGrid/RotateLeftButton", 0.3f, 45},  {"AdjustGrid/RotateLeftButton", 0.3f, 60},
      {"AdjustGrid/RotateRightButton", 0.3f, 45},
  };
  for (const auto& s : steps) {
    ASSERT_TRUE(Tap(s.button));
    // The scale is built up by adding and taking away 0.1, which a float cannot hold exactly,
    // hence the tolerance. The angles are whole numbers and are compared exactly.
    EXPECT_NEAR(t.localScale.x, s.scale, 1e-6) << s.button;
    EXPECT_EQ(t.localScale.x, t.localScale.y);
    EXPECT_EQ(t.localRotationZ, s.rotation) << s.button;
  }

  // Locked, it ignores all four and cannot be dragged; unlocked they work again.
  ASSERT_TRUE(Tap("AdjustGrid/LockButton"));
  EXPECT_TRUE(p.tattooLocked);
  for (const char* b : {"AdjustGrid/GrowButton", "AdjustGrid/ShrinkButton",
                        "AdjustGrid/RotateLeftButton", "AdjustGrid/RotateRightButton"})
    ASSERT_TRUE(Tap(b));
  // The four taps landed on their buttons, yet scale and angle are what they were before the lock.
  EXPECT_NEAR(t.localScale.x, 0.3f, 1e-6);
  EXPECT_EQ(t.localRotationZ, 45);
  EXPECT_FALSE(p.tattoo->GetComponent<ink::DragObject>()->canDrag());
  ASSERT_TRUE(Tap("AdjustGrid/LockButton"));
  EXPECT_FALSE(p.tattooLocked);
  // One tap from 0.3 gives 0.4, so the taps made while it was locked were dropped and not saved
  // up.
  ASSERT_TRUE(Tap("AdjustGrid/GrowButton"));
  EXPECT_NEAR(t.localScale.x, 0.4f, 1e-6);
  EXPECT_TRUE(p.tattoo->GetComponent<ink::DragObject>()->canDrag());
}

TEST_F(Studio, LockingEnablesTheInksAndMarksPaintingStarted) {
  Enter();
  StartWork();
  ChooseDesign("StarsTattoos", "3");
  TattooMakingPanel& p = panel();
  // The open lock is the look of an unlocked stencil. The two lock objects take turns, one shown
  // at a time.
  EXPECT_TRUE(Active(p.openLockObject));
  EXPECT_FALSE(Active(p.closeLockObject));
  EXPECT_TRUE(Active(p.handGesture));
  ASSERT_TRUE(Tap("AdjustGrid/LockButton"));
  EXPECT_FALSE(Active(p.openLockObject));
  EXPECT_TRUE(Active(p.closeLockObject));
  EXPECT_TRUE(p.tattooColorButton->isInteractable());
  EXPECT_TRUE(p.buttonTweens[1]->enabled());
  EXPECT_FALSE(Active(p.handGesture));
  // The mark is set by the lock and not by the first stroke. Done goes by it: a stencil that was
  // never locked is thrown away, a locked one stays as a tattoo.
  EXPECT_TRUE(p.painitngStarted);
  // Unlocking keeps the inks and the mark.
  ASSERT_TRUE(Tap("AdjustGrid/LockButton"));
  EXPECT_TRUE(p.tattooColorButton->isInteractable());
  EXPECT_TRUE(p.painitngStarted);

  // The button's one handler goes by the look it shows, not by what it did last.
  p.closeLockObject->SetActive(true);
  p.openLockObject->SetActive(false);
  // The state already says unlocked, but the closed look was forced on. The handler reads that
  // look, so it unlocks: tattooLocked stays false and the open lock comes back. A handler that
  // flipped the state would have locked it here.
  p.OnLockButtonClicked();
  EXPECT_FALSE(p.tattooLocked);
  EXPECT_TRUE(Active(p.openLockObject));
  p.OnLockButtonClicked();
  EXPECT_TRUE(p.tattooLocked);
  EXPECT_TRUE(Active(p.closeLockObject));
}

// The whole way from finger to clamp is tested here, where the clamp's own test only feeds it
// numbers.
TEST_F(Studio, DraggingTheStencilIsHeldInsideHerBack) {
  Enter();
  StartWork();
  ChooseDesign("HeartsTattoos", "1");
  TattooMakingPanel& p = panel();
  ink::Vec2 start = ink::UIEvents::ScreenPointOf(*p.tattoo);
  // Dragged far up and right: the clamp keeps it at the top band's column.
  game.Press(start);
  game.MoveTo(start + ink::Vec2{300, 300});
  game.Release(start + ink::Vec2{300, 300});
  // The stencil starts at (-100, 300). The drag takes it above 425, where y stops, and at that
  // height x may not go right of -120.
  EXPECT_EQ(p.tattoo->transform().localPosition.y, 425);
  EXPECT_EQ(p.tattoo->transform().localPosition.x, -120);
}

// The probe is what finds her outline. A slim design gets one half as wide, so it can be placed
// nearer the edge before the lock greys.
TEST_F(Studio, NarrowDesignsHalveTheProbe) {
  Enter();
  StartWork();
  // Item names count from 1 and design numbers from 0: item "10" is number 9, which is narrow, and
  // item "9" below is number 8, which is not.
  ChooseDesign("FloralTattoos", "10");
  game.Step();
  TattooMakingPanel& p = panel();
  // The width alone is halved. The height stays, as these designs are as tall as the others.
  EXPECT_EQ(p.tattoo->Find("Tattoo/Probe")->transform().localScale, (ink::Vec3{0.5f, 1, 1}));
  ChooseDesign("FloralTattoos", "9");
  game.Step();
  // The second choice made a new stencil, so the probe is looked up again through p.tattoo and has
  // its full width back.
  EXPECT_EQ(p.tattoo->Find("Tattoo/Probe")->transform().localScale, (ink::Vec3{1, 1, 1}));
}

// The stencil is taken to the edge and back in one drag, to see the lock switch off and on again
// while the finger stays down.
TEST_F(Studio, TouchingHerOutlineGreysTheLockUntilTheStencilIsBackOnHerBack) {
  Enter();
  StartWork();
  ChooseDesign("HeartsTattoos", "1");
  // A new stencil shows the drag hint by itself for its first seconds. Once that is over, the hint
  // can come back because of the outline.
  game.Wait(3.1f);  // the first drag hint is gone
  TattooMakingPanel& p = panel();
  auto* lockWidget = p.LockBtn->GetComponent<ink::Widget>();
  auto* lockBox = p.LockBtn->GetComponent<ink::BoxCollider>();
  ASSERT_FALSE(Active(p.dragHint));

  // Far left, the probe lies across the edge of her back.
  ink::Vec2 at = ink::UIEvents::ScreenPointOf(*p.tattoo);
  game.Press(at);
  game.MoveTo(at - ink::Vec2{400, 0});
  // The finger is still down. The two frames give the probe time to report the touch to the panel.
  game.Step(2);
  // The clamp stops the stencil at -350, and that is still far enough out for the probe to cross
  // her outline.
  EXPECT_EQ(p.tattoo->transform().localPosition.x, -350);
  EXPECT_TRUE(Active(p.dragHint));
  EXPECT_FALSE(Active(p.handGesture));
  EXPECT_EQ(lockWidget->color, (ink::Color{0.5f, 0.5f, 0.5f, 1}));
  EXPECT_EQ(p.openLockObject->GetComponent<ink::SpriteWidget>()->color, lockWidget->color)
      << "the lock does not look grey";
  // The lock's box is switched off as well as greyed, which is why the tap below finds nothing to
  // hit.
  EXPECT_FALSE(lockBox->enabled());
  EXPECT_FALSE(Tap("AdjustGrid/LockButton"));

  // The clamp held the stencil short of the finger, so its present place is asked for instead of
  // being worked out from the drag.
  ink::Vec2 now = ink::UIEvents::ScreenPointOf(*p.tattoo);
  // The difference of two screen points turns 220 layout units into pixels and leaves out where
  // the layout's origin lies.
  game.MoveTo(now + Screen({220, 0}) - Screen({0, 0}));
  game.Release(now + Screen({220, 0}) - Screen({0, 0}));
  game.Step(2);
  EXPECT_FALSE(Active(p.dragHint));
  EXPECT_FALSE(Active(p.handGesture)) << "she has moved it: the hand has done its work";
  EXPECT_EQ(lockWidget->color, ink::Color::White());
  EXPECT_EQ(p.openLockObject->GetComponent<ink::SpriteWidget>()->color, ink::Color::White());
  EXPECT_TRUE(lockBox->enabled());
  EXPECT_TRUE(Tap("AdjustGrid/LockButton"));
  EXPECT_TRUE(p.tattooLocked);
}

// No time passes between the choice and the lock, so the hint would still be up by itself. Its
// going away is the lock's doing.
TEST_F(Studio, LockingTheStencilTakesTheDragHintAway) {
  Enter();
  StartWork();
  ChooseDesign("HeartsTattoos", "1");
  TattooMakingPanel& p = panel();
  ASSERT_TRUE(Active(p.dragHint));  // its first seconds
  ASSERT_TRUE(Tap("AdjustGrid/LockButton"));
  EXPECT_FALSE(Active(p.dragHint)) << "nothing is left to drag";
}

TEST_F(Studio, DesignPagesHoldEightAndTurnBySwipeWithNoDesignOnTwoPages) {
  Enter();
  StartWork();
  ASSERT_TRUE(Tap("ToolsGrid/DesignButton"));
  ASSERT_TRUE(Tap("TattooGrid/Categories/AnimalsTattoos"));
  game.Wait(0.5f);
  const std::string items = "TattooGrid/AnimalsTattoosGrid/Scroll/Items/";
  // An item counts as reachable when a ray at its centre hits that very item first. One that is
  // clipped by the window or covered by something else does not.
  auto reachable = [&](int n) {
    ink::SceneObject* o = Find(items + std::to_string(n));
    auto* events = game.scene.GetModule<ink::UIEvents>();
    return events->Raycast(game.scene, ink::UIEvents::ScreenPointOf(*o)) == o;
  };
  auto shown = [&] {
    std::vector<int> out;
    for (int n = 1; n <= 25; ++n)
      if (reachable(n)) out.push_back(n);
    return out;
  };
  EXPECT_EQ(shown(), (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8}));
  // A finger swiping to the left over the designs: the next page, and no design chosen.
  ink::Vec2 a = ink::UIEvents::ScreenPointOf(*Find(items + "7"));
  ink::Vec2 b = ink::UIEvents::ScreenPointOf(*Find(items + "1"));
  // Press and release both land on a design, 7 and then 1, so a chooser that took either for a tap
  // would pick one here.
  game.Press(a);
  game.MoveTo((a + b) * 0.5f);
  game.Release(b);
  game.Wait(0.8f);
  EXPECT_FALSE(panel().tattoo) << "a swipe is no tap";
  EXPECT_EQ(shown(), (std::vector<int>{9, 10, 11, 12, 13, 14, 15, 16}));
  // From the second page the arrow leads to 17 to 24 and then to 25 alone. In the third round it
  // is hidden, so the loop just waits.
  for (int i = 0; i < 3; ++i) {  // the arrow goes no further than the last page
    if (Find("TattooGrid/AnimalsTattoosGrid/NextArrow")->activeSelf()) {
      ASSERT_TRUE(Tap("TattooGrid/AnimalsTattoosGrid/NextArrow"));
    }
    game.Wait(0.8f);
  }
  EXPECT_EQ(shown(), (std::vector<int>{25}));
  EXPECT_FALSE(Find("TattooGrid/AnimalsTattoosGrid/NextArrow")->activeSelf());
  // Back to the categories has an icon of its own.
  EXPECT_NE(Find("TattooGrid/AnimalsTattoosGrid/BackButton")
                ->GetComponent<ink::SpriteWidget>()
                ->spriteName,
            Find("TattooGrid/AnimalsTattoosGrid/PreviousArrow")
                ->GetComponent<ink::SpriteWidget>()
                ->spriteName);
}

// The first half goes through the ways of moving a stencil, each in a newly opened studio. The
// second half looks at the adjustment buttons around a lock.
TEST_F(Studio, TheHandGoesOnceSheMovesTheStencilAndTheToolsGreyWhileItIsLocked) {
  // Dragged, grown, shrunk or turned: any of them shows she has understood.
  for (const char* move : {"drag", "GrowButton", "ShrinkButton", "RotateRightButton"}) {
    SCOPED_TRACE(move);
    // Opened afresh in each round, so that the hand is showing again before the next kind of move.
    Enter();
    StartWork();
    ChooseDesign("HeartsTattoos", "1");
    TattooMakingPanel& p = panel();
    ASSERT_TRUE(Active(p.handGesture));
    if (std::string(move) == "drag") {
      ink::Vec2 at = ink::UIEvents::ScreenPointOf(*p.tattoo);
      game.Press(at);
      // A short drag that stays on her back, so neither the clamp nor the outline plays a part.
      game.MoveTo(at + ink::Vec2{30, 0});
      game.Release(at + ink::Vec2{30, 0});
    } else {
      ASSERT_TRUE(Tap(std::string("AdjustGrid/") + move));
    }
    game.Step();
    EXPECT_FALSE(Active(p.handGesture));
    game.nav().PopMenu();
    game.Step();
  }
  Enter();
  StartWork();
  ChooseDesign("HeartsTattoos", "1");
  TattooMakingPanel& p = panel();
  // The count is checked first, or the loops below would pass on an empty list.
  ASSERT_EQ(p.adjustTools.size(), 4u);
  ASSERT_TRUE(Tap("AdjustGrid/LockButton"));
  for (auto& tool : p.adjustTools) EXPECT_FALSE(tool->isInteractable()) << tool->object().name();
  ASSERT_TRUE(Tap("AdjustGrid/LockButton"));  // unlocked again
  for (auto& tool : p.adjustTools) EXPECT_TRUE(tool->isInteractable()) << tool->object().name();
}

// Two tattoos are put on the same spot, where a wrong order would hide the new stencil under old
// ink.
TEST_F(Studio, TheStencilBeingPlacedIsDrawnOverTheInkOfEarlierTattoos) {
  Enter();
  StartWork();
  ChooseDesign("HeartsTattoos", "1");
  LockAndPickInk("Black");
  TattooMakingPanel& p = panel();
  InkAlong(ZigZag(PageOf(p.tattoo->transform().position()), 100, 10));
  // Finishing strips the heart of its guide and leaves its canvas with the ink on her back.
  ASSERT_TRUE(Tap("ToolsGrid/DoneButton"));
  StartWork();
  ChooseDesign("StarsTattoos", "1");  // placed where the heart is
  // The compositor's draw order: the heart's ink, then the new stencil's guide, then its canvas.
  std::vector<ink::Graphic*> order = ink::ComputeDrawOrder(game.scene);
  // The place of an object's graphic in the list. What comes earlier is drawn earlier, so a
  // smaller number means further below.
  auto at = [&](ink::SceneObject* o) {
    auto* g = o->GetComponent<ink::Graphic>();
    return std::find(order.begin(), order.end(), g) - order.begin();
  };
  ink::SceneObject* container = Find("Girl/UpperTattooContainer");
  ASSERT_EQ(container->children().size(), 2u);
  // Child 0 of a tattoo is its canvas, the part that holds the ink. The child named "Tattoo" is
  // the guide, which a finished tattoo no longer has.
  ink::SceneObject* heartInk = container->child(0)->child(0);
  ink::SceneObject* starGuide = container->child(1)->FindChild("Tattoo");
  ink::SceneObject* starCanvas = container->child(1)->child(0);
  EXPECT_LT(at(heartInk), at(starGuide));
  EXPECT_LT(at(starGuide), at(starCanvas));
}

TEST_F(Studio, TheStencilsGuideHasALightRimAroundItsLines) {
  // A 9 x 9 design with one black pixel at its centre: the guide keeps the pixel black and opaque
  // and gives the pixels up to 3 away a white rim at 80 %, and nothing beyond.
  ink::Texture design(9, 9);
  // Four zero bytes a pixel: black and fully transparent everywhere.
  design.mutableData().assign(9 * 9 * 4, 0);
  // Pixel (4, 4) is number 40 in rows of nine, and its alpha is byte 163. The colour bytes stay
  // zero, so the pixel becomes opaque black.
  design.mutableData()[(4 * 9 + 4) * 4 + 3] = 255;
  ink::TexturePtr guide = TattooMakingPanel::LightEdgeOf(design);
  ASSERT_NE(guide, nullptr);
  auto px = [&](int x, int y) {
    const uint8_t* p = &guide->data()[(size_t(y) * 9 + x) * 4];
    return ink::Color32{p[0], p[1], p[2], p[3]};
  };
  EXPECT_EQ(px(4, 4), (ink::Color32{0, 0, 0, 255}));
  // Three away both across and down and still in the rim, so the reach is a square and not a
  // circle. The alpha of 204 is 80 % of 255.
  EXPECT_EQ(px(1, 7), (ink::Color32{255, 255, 255, 204}));
  EXPECT_EQ(px(7, 4), (ink::Color32{255, 255, 255, 204}));
  // Four columns from the centre, one past the rim.
  EXPECT_EQ(px(0, 4).a, 0);
  EXPECT_EQ(px(8, 8).a, 0);
}

// The hint is shown until the machine is first held, and does not return for another ink or
// another tattoo.
TEST_F(Studio, TheMachinesHintShowsTheFirstTimeItIsReadyAndGoesWhenSheHoldsIt) {
  Enter();
  StartWork();
  ChooseDesign("HeartsTattoos", "1");
  LockAndPickInk("Black");
  TattooMakingPanel& p = panel();
  ASSERT_TRUE(p.machineHint);
  // Asked through the hierarchy, because the hint counts as seen only while the machine's panel
  // around it is showing too.
  EXPECT_TRUE(p.machineHint->activeInHierarchy());
  ink::Vec2 grip = ink::UIEvents::ScreenPointOf(*p.paintMachine);
  game.Press(grip);
  // Gone with the press itself, before any drawing or release.
  EXPECT_FALSE(p.machineHint->activeInHierarchy());
  game.Release(grip);
  // Another ink, another tattoo: she knows by now.
  ASSERT_TRUE(Tap("ToolsGrid/ColorButton"));
  ASSERT_TRUE(Tap("TattooColorGrid/Orange"));
  EXPECT_FALSE(p.machineHint->activeInHierarchy());
  ASSERT_TRUE(Tap("ToolsGrid/DoneButton"));
  StartWork();
  ChooseDesign("StarsTattoos", "1");
  LockAndPickInk("Red");
  // The second tattoo has been through the same lock and ink steps that brought the hint up the
  // first time.
  EXPECT_FALSE(p.machineHint->activeInHierarchy());
}

TEST_F(Studio, TheInkSheetClosesAndItsSwatchesSitSixteenApart) {
  Enter();
  StartWork();
  ChooseDesign("HeartsTattoos", "1");
  ASSERT_TRUE(Tap("AdjustGrid/LockButton"));
  ASSERT_TRUE(Tap("ToolsGrid/ColorButton"));
  TattooMakingPanel& p = panel();
  ASSERT_TRUE(Active(p.tattooColorGrid));
  // Neighbours in a row: their tap areas (layout units) 16 apart at least.
  ASSERT_EQ(p.tattooColorNames.size(), p.tattooColors.size());
  // The first six swatches make up the row, which gives five neighbouring pairs.
  for (size_t i = 0; i + 1 < 6; ++i) {
    auto* a = Find("TattooColorGrid/" + p.tattooColorNames[i])->GetComponent<ink::BoxCollider>();
    auto* b =
        Find("TattooColorGrid/" + p.tattooColorNames[i + 1])->GetComponent<ink::BoxCollider>();
    // The left edge of the right-hand box less the right edge of the left-hand one. Centres 100
    // apart with boxes 84 wide, for example, leave 16.
    const float gap = (b->object().transform().localPosition.x - b->size.x / 2) -
                      (a->object().transform().localPosition.x + a->size.x / 2);
    EXPECT_GE(gap, 16) << i;
  }
  ASSERT_TRUE(Tap("TattooColorGrid/CloseButton"));
  EXPECT_FALSE(Active(p.tattooColorGrid));
  // The sheet was closed without an ink being picked, so the machine is not handed out.
  EXPECT_FALSE(Active(p.tattooMachinePanel));
}

// Choosing again after a lock finishes the first tattoo where it is and starts a new stencil, with
// the lock, the machine and the paint target all set back for it.
TEST_F(Studio, ASecondDesignLeavesTheFirstInkedOnTheBody) {
  Enter();
  StartWork();
  ChooseDesign("HeartsTattoos", "1");
  TattooMakingPanel& p = panel();
  ink::Ref<ink::SceneObject> first = p.tattoo;
  LockAndPickInk("Black");
  // Size 120 with a row step of 40 gives four rows, at 60, 20, -20 and -60 from the centre.
  InkAlong(ZigZag(PageOf(first->transform().position()), 120, 40));
  // A copy, since the painter's buffer will belong to the next canvas once a new design is chosen.
  // The texture pointer below keeps hold of the first canvas.
  const std::vector<uint8_t> ink = paint().pixels;
  ink::TexturePtr firstCanvas = paint().tex;

  p.paintMachine->transform().localPosition = {0, 0, 0};  // moved away; the choice brings it back
  ChooseDesign("StarsTattoos", "1");
  ASSERT_TRUE(first);
  EXPECT_NE(p.tattoo, first);
  // Without its guide, its box and its drag handler, the first tattoo can no longer be grabbed or
  // moved.
  EXPECT_EQ(first->FindChild("Tattoo"), nullptr);
  EXPECT_EQ(first->GetComponent<ink::BoxCollider>(), nullptr);
  EXPECT_EQ(first->GetComponent<ink::DragObject>(), nullptr);
  EXPECT_EQ(firstCanvas->data(), ink) << "the first tattoo's ink left the body";
  EXPECT_EQ(p.tattoo->transform().localPosition, TattooMakingPanel::kStencilStart);
  EXPECT_FALSE(p.tattooLocked);
  EXPECT_EQ(p.paintMachine->transform().localPosition, p.machinePosition);
  EXPECT_FALSE(Active(p.handGesture));
  // The painter now points at the new stencil's canvas, so further strokes cannot reach the first
  // one.
  EXPECT_EQ(paint().tattooObject.get(), p.tattoo->child(0));
}

TEST_F(Studio, DeleteRemovesTheStencilAndItsInkAtOnce) {
  Enter();
  StartWork();
  ChooseDesign("HeartsTattoos", "1");
  TattooMakingPanel& p = panel();
  // The reference empties itself when the object is destroyed. It is checked with no frame in
  // between, so the delete has to happen within the tap.
  ink::Ref<ink::SceneObject> stencil = p.tattoo;
  ASSERT_TRUE(Tap("AdjustGrid/DeleteButton"));
  EXPECT_FALSE(stencil);
  EXPECT_FALSE(p.tattoo);
  // The painter lets go of the canvas too and keeps nothing that points at the deleted stencil.
  EXPECT_FALSE(paint().tattooObject);
  EXPECT_FALSE(Active(p.tattooAdjustGrid));
}

// Two runs through the same studio with the same design. The lock is what decides whether Done
// throws the stencil away or keeps it.
TEST_F(Studio, DoneBeforeALockDeletesTheStencilAndAfterOneLeavesTheTattoo) {
  Enter();
  StartWork();
  ChooseDesign("HeartsTattoos", "1");
  TattooMakingPanel& p = panel();
  ink::Ref<ink::SceneObject> unlocked = p.tattoo;
  ASSERT_TRUE(Tap("ToolsGrid/DoneButton"));
  EXPECT_FALSE(unlocked);
  for (auto& g : p.tattoosCategoryGrids) EXPECT_FALSE(g->activeSelf());
  EXPECT_EQ(p.girlCharacter->transform().localPosition, TattooMakingPanel::kZoomedOutPosition);
  EXPECT_EQ(p.girlCharacter->transform().localScale, p.girlScale);

  // Works a second time because Done zoomed out and switched her colliders back on.
  StartWork();
  ChooseDesign("HeartsTattoos", "1");
  ink::Ref<ink::SceneObject> locked = p.tattoo;
  LockAndPickInk("Red");
  ASSERT_TRUE(Tap("ToolsGrid/DoneButton"));
  ASSERT_TRUE(locked);
  // The object stays on her back but has lost its guide, and the panel no longer counts it as the
  // stencil being worked on.
  EXPECT_EQ(locked->FindChild("Tattoo"), nullptr);
  EXPECT_FALSE(p.tattoo);
  EXPECT_FALSE(p.painitngStarted);
  EXPECT_FALSE(gm().inPaintingMode);
  EXPECT_TRUE(Active(p.doneButton2));
  EXPECT_TRUE(Active(p.backgroundsButton));
  for (auto* o :
       {&p.toolsGrid, &p.tattooMachinePanel, &p.tattooGrid, &p.tattooColorGrid, &p.dragHint})
    EXPECT_FALSE(Active(*o));
  for (auto& c : p.bodyColliders) EXPECT_TRUE(c->enabled());
  EXPECT_EQ(p.girlCharacter->transform().localPosition, TattooMakingPanel::kZoomedOutPosition);
}

// Picking an ink is not part of this path, so the adjustment bar is still up when Done comes and
// has to be closed by Done itself.
TEST_F(Studio, DoneAfterALockWithNoInkTakesTheAdjustmentBarAway) {
  Enter();
  TattooMakingPanel& p = panel();
  // By the done button, and by the back key's message.
  for (bool backKey : {false, true}) {
    SCOPED_TRACE(backKey);
    StartWork();
    ChooseDesign("FloralTattoos", "1");
    ASSERT_TRUE(Tap("AdjustGrid/LockButton"));
    ASSERT_TRUE(Active(p.tattooAdjustGrid));
    if (backKey)
      game.scene.BroadcastMessage(inkvale::messages::kOnDoneButtonClicked);
    else
      ASSERT_TRUE(Tap("ToolsGrid/DoneButton"));
    game.Step();
    EXPECT_FALSE(Active(p.tattooAdjustGrid));
  }
  ASSERT_TRUE(Tap("DoneButton2"));
  // Checked through the hierarchy on the final screen as well, where a bar left over would lie
  // above the finished picture.
  EXPECT_FALSE(Find("AdjustGrid")->activeInHierarchy());
}

TEST_F(Studio, DoneBeforeTheZoomLandsStaysZoomedOut) {
  Enter();
  TattooMakingPanel& p = panel();
  ASSERT_TRUE(Tap("Girl/UpperTattooContainer"));  // the zoom's scale step is 0.03 s away
  // Done arrives between the zoom's two parts: she has been moved, but her scale is still to
  // change.
  game.scene.BroadcastMessage(inkvale::messages::kOnDoneButtonClicked);
  // Well past the 0.03 s, so a scale step that was still waiting would have fired and left her
  // zoomed in.
  game.Wait(0.1f);
  EXPECT_EQ(p.girlCharacter->transform().localScale, p.girlScale);
}

TEST_F(Studio, AnInkSwatchSetsThePaintColourInEightBits) {
  struct Case {
    ink::Color colour;
    ink::Color32 ink;
  };
  // Each channel is held to 0 to 1, multiplied by 255 and cut off, not rounded: 0.5 gives 127.5
  // and so 127, while 1.5 becomes 255 and -0.3 becomes 0.
  const Case cases[] = {{{1, 0.5f, 0, 1}, {255, 127, 0, 255}},
                        {{0.2f, 1.5f, -0.3f, 0.5f}, {51, 255, 0, 127}},
                        {{0, 0, 0, 1}, {0, 0, 0, 255}}};
  for (const auto& c : cases) EXPECT_EQ(TattooMakingPanel::ToInk(c.colour), c.ink);

  Enter();
  StartWork();
  ChooseDesign("HeartsTattoos", "1");
  TattooMakingPanel& p = panel();
  // Slot 3 is the one behind "Orange". It gets a colour with a half in it, so the cut to 127 can
  // be seen through the whole tap.
  p.tattooColors[3] = {1, 0.5f, 0, 1};
  LockAndPickInk("Orange");
  EXPECT_EQ(paint().paintColor, (ink::Color32{255, 127, 0, 255}));
  EXPECT_EQ(p.machineSlotColor->color, p.tattooColors[3]);
  EXPECT_FALSE(Active(p.tattooColorGrid));
  EXPECT_TRUE(Active(p.tattooMachinePanel));

  // A swatch is found by its ink's name, not by its place: one named by a number (as swatches
  // once were) is no ink's, warns and keeps the ink.
  ink::Log::Clear();
  // A bare object whose name is all the handler has to go by.
  ink::SceneObject* stray = game.scene.CreateObject("2");
  p.OnTattooColorClicked(stray);
  EXPECT_TRUE(ink::Log::Contains("A colour swatch named '2' has no colour"));
  EXPECT_EQ(paint().paintColor, (ink::Color32{255, 127, 0, 255}));
}

// Press and release are each checked straight away, so the flag, the dot and the sound have to
// follow the finger without waiting for a frame.
TEST_F(Studio, HoldingTheMachineBuzzesAndShowsItsDot) {
  Enter();
  StartWork();
  ChooseDesign("HeartsTattoos", "1");
  LockAndPickInk("Black");
  TattooMakingPanel& p = panel();
  ink::Vec2 grip = ink::UIEvents::ScreenPointOf(*p.paintMachine);
  game.Press(grip);
  EXPECT_TRUE(paint().machinePressed);
  EXPECT_TRUE(Active(p.machineDot));
  EXPECT_TRUE(MachineLoop().isPlaying());
  game.Release(grip);
  EXPECT_FALSE(paint().machinePressed);
  EXPECT_FALSE(Active(p.machineDot));
  EXPECT_FALSE(MachineLoop().isPlaying());
}

// The finger is never lifted here, so no release arrives. Closing the studio has to stop the loop
// and clear the flag by itself.
TEST_F(Studio, LeavingTheStudioWithTheMachineHeldStopsTheBuzzAndTheInk) {
  Enter();
  StartWork();
  ChooseDesign("HeartsTattoos", "1");
  LockAndPickInk("Black");
  game.Press(ink::UIEvents::ScreenPointOf(*panel().paintMachine));
  ASSERT_TRUE(MachineLoop().isPlaying());
  game.nav().PopMenu();
  game.Step();
  EXPECT_FALSE(MachineLoop().isPlaying());
  EXPECT_FALSE(paint().machinePressed);
}

TEST_F(Studio, TheBackKeyWhileTheMachineIsHeldFinishesTheTattooAndLetsGo) {
  Enter();
  StartWork();
  ChooseDesign("HeartsTattoos", "1");
  LockAndPickInk("Black");
  TattooMakingPanel& p = panel();
  ink::Ref<ink::SceneObject> stencil = p.tattoo;
  ink::Vec2 grip = ink::UIEvents::ScreenPointOf(*p.paintMachine);
  game.Press(grip);
  // Done's message, sent while the finger is still on the machine.
  game.scene.BroadcastMessage(inkvale::messages::kOnDoneButtonClicked);
  EXPECT_FALSE(paint().machinePressed);
  EXPECT_FALSE(MachineLoop().isPlaying());
  // The finger goes on moving and lifts after the tattoo is finished. The late events must find
  // nothing to draw on and must leave the tattoo in place.
  game.MoveTo(grip + ink::Vec2{0, -40});
  game.Release(grip + ink::Vec2{0, -40});
  ASSERT_TRUE(stencil);
  EXPECT_EQ(stencil->FindChild("Tattoo"), nullptr);
}

// Design taps are requests answered some frames later. The test covers the orders that can go
// wrong: two requests at once, and Done while one is on its way.
TEST_F(Studio, ADesignDecodesOnTheWorkerAndOfTwoTappedBeforeItCameTheLastGoesOn) {
  Enter();
  StartWork();
  ChooseDesign("HeartsTattoos", "1");
  TattooMakingPanel& p = panel();
  ink::Ref<ink::SceneObject> first = p.tattoo;
  ASSERT_TRUE(first);
  auto* assets = game.scene.GetModule<ink::Assets>();
  ASSERT_TRUE(Tap("ToolsGrid/DesignButton"));
  ASSERT_TRUE(Tap("TattooGrid/Categories/HeartsTattoos"));
  // Taken after the grid has opened, so whatever opening it decoded is not charged to the taps.
  const uint64_t decodedHere = assets->decodes().here;
  // Two designs, neither cached, tapped in one frame: the taps only ask, the stencil there
  // stays until the last one comes.
  p.OnTattooItemClicked(Find("TattooGrid/HeartsTattoosGrid/Scroll/Items/2"));
  p.OnTattooItemClicked(Find("TattooGrid/HeartsTattoosGrid/Scroll/Items/3"));
  EXPECT_TRUE(assets->IsOnItsWay(inkvale::assets::DesignPath("HeartsTattoos", "3")));
  EXPECT_EQ(p.tattoo, first);
  // Frames for the worker's pictures to arrive and for the stencil to be put on.
  game.Step(3);
  EXPECT_EQ(assets->decodes().here, decodedHere) << "a tap's frame decoded the design";
  ASSERT_TRUE(p.tattoo);
  EXPECT_NE(p.tattoo, first);
  // Item "3" counted from zero.
  EXPECT_EQ(gm().tattooNumber, 2);
  // Counts the children that still have a guide. Two would mean that the overtaken design had been
  // put on as well.
  int live = 0;
  for (auto* s : p.tattooParentUpper->children()) live += s->FindChild("Tattoo") != nullptr;
  EXPECT_EQ(live, 1);
  EXPECT_EQ(paint().tattooObject.get(), p.tattoo->child(0));
  ASSERT_FALSE(paint().customPatterns.empty());
  // The painter's pattern must come from the last design too, or the ink would follow the shape of
  // another one.
  EXPECT_EQ(paint().customPatterns[0],
            assets->LoadTexture(inkvale::assets::DesignPath("HeartsTattoos", "3")));
  // Done before a design comes: it stays off.
  ASSERT_TRUE(Tap("ToolsGrid/DesignButton"));
  ASSERT_TRUE(Tap("TattooGrid/Categories/HeartsTattoos"));
  ASSERT_TRUE(Tap("TattooGrid/HeartsTattoosGrid/Scroll/Items/4"));
  // The design is still being fetched at this moment. Done has to cancel the request, or the
  // picture would put a stencil on her after the zoom out.
  p.OnDoneButtonClicked();
  game.Step(3);
  EXPECT_FALSE(p.tattoo);
}

// Follows a change of backdrop from the tap until the old picture is dropped, with the decoding
// kept off the tap's frames.
TEST_F(Studio, BackgroundFiveReplacesTheOldPicture) {
  Enter();
  TattooMakingPanel& p = panel();
  auto* assets = game.scene.GetModule<ink::Assets>();
  ASSERT_TRUE(assets->IsCached("Backgrounds/1"));
  ASSERT_TRUE(Tap("BackgroundsButton"));
  ASSERT_TRUE(Active(p.bgsGrid));
  // Risen, the open sheet stops above the backdrop button, which stays in sight and within reach;
  // the backdrop she stands before has the tick.
  game.Wait(0.3f);
  // A second tap on the button lands and leaves the sheet open. It is not a switch that closes it
  // again.
  EXPECT_TRUE(Tap("BackgroundsButton"));
  EXPECT_TRUE(Active(p.bgsGrid));
  auto chosen = [&](const std::string& n) {
    return game.Live(GameState::InkvalePanel, "BackgroundsGrid/Scroll/Items/" + n + "/Chosen")
        ->activeSelf();
  };
  EXPECT_TRUE(chosen("1"));
  // Backdrop 5 is not on the first page. The wait lets the page come to rest before the tap.
  ASSERT_TRUE(Tap("BackgroundsGrid/NextArrow"));
  game.Wait(0.6f);
  // Read just before the tap, so the comparison further down covers nothing but the change of
  // backdrop.
  const uint64_t decodedHere = assets->decodes().here;
  ASSERT_TRUE(Tap("BackgroundsGrid/Scroll/Items/5"));
  // Decoded on the worker: the old backdrop stays up until the new one comes.
  EXPECT_TRUE(assets->IsOnItsWay("Backgrounds/5"));
  EXPECT_EQ(p.bgTexture->mainTexture, assets->LoadTexture("Backgrounds/1"));
  game.Step(2);
  EXPECT_EQ(p.bgTexture->mainTexture, assets->LoadTexture("Backgrounds/5"));
  EXPECT_EQ(assets->decodes().here, decodedHere) << "the tap's frames decoded the backdrop";
  EXPECT_TRUE(chosen("5"));
  EXPECT_FALSE(chosen("1"));
  // The old picture is released once the new one is up, so the two are not kept in memory together
  // afterwards.
  EXPECT_FALSE(assets->IsCached("Backgrounds/1")) << "two full-screen backgrounds were held";
  EXPECT_FALSE(Active(p.bgsGrid));
  // The same address, not an equal copy: an unlock made through the panel reaches the game
  // manager's own list.
  EXPECT_EQ(p.itemsToUnlock, &gm().backgroundList);
}

TEST_F(Studio, ALockedBackdropIsOfferedAndLeavesTheTickWhereItWas) {
  // Index 2 is the backdrop whose item is named "3".
  auto third = gm().backgroundList[2];
  // Stored before the studio opens, so set-up finds the backdrop locked.
  inkvale::Prefs().SetString(third->LockKey(), "True");
  Enter();
  TattooMakingPanel& p = panel();
  ASSERT_EQ(p.backdropTicks.size(), p.backgroundsList.size());
  ASSERT_TRUE(Tap("BackgroundsButton"));
  ASSERT_TRUE(Tap("BackgroundsGrid/Scroll/Items/3"));
  EXPECT_EQ(game.Top(), GameState::WatchVideoPopUp);
  EXPECT_EQ(inkvale::UnlockOffer::Instance()->itemToUnlock, third);
  // A locked backdrop brings up the offer and changes nothing underneath: the sheet stays open and
  // the tick stays on the first.
  EXPECT_TRUE(Active(p.bgsGrid));
  EXPECT_TRUE(Active(p.backdropTicks[0]));
  EXPECT_FALSE(Active(p.backdropTicks[2]));
  game.nav().PopMenu();
  game.Step();
  ASSERT_TRUE(Tap("BackgroundsGrid/Scroll/Items/2"));
  EXPECT_FALSE(Active(p.bgsGrid));
  // Item "2" is index 1. Going through the whole list also shows that the first tick was taken
  // away.
  for (size_t i = 0; i < p.backdropTicks.size(); ++i)
    EXPECT_EQ(Active(p.backdropTicks[i]), i == 1) << i;
}

TEST_F(Studio, DonesSparklesFlyUnderTheBackdropSheetAndFinishClosesIt) {
  Enter();
  TattooMakingPanel& p = panel();
  StartWork();
  ASSERT_TRUE(Tap("ToolsGrid/DoneButton"));
  ASSERT_TRUE(Tap("BackgroundsButton"));
  game.Wait(0.4f);  // the sheet has risen; the burst is at its fullest
  // Without living sparkles the two pictures below would be the same, and the comparison would say
  // nothing.
  ASSERT_GT(p.doneSparkles->aliveCount(), 0);

  // The same frame with and without the sparkles: over the sheet's card (96 % opaque) they may
  // show through as a faint glow at most; above it they shine.
  auto& screen = *game.scene.GetModule<ink::Compositor>();
  std::vector<ink::Color32> flying, gone;
  screen.ReadPixels(0, 0, screen.width(), screen.height(), flying);
  // Ends the burst at once. The step after it draws the frame again without the sparkles.
  inkvale::EmitShineParticles::Instance()->EndBurst();
  game.Step();
  screen.ReadPixels(0, 0, screen.width(), screen.height(), gone);
  const ink::SceneObject* card = Find("BackgroundsGrid/Card");
  const auto* box = card->GetComponent<ink::Widget>();
  // Pixels to a layout unit, used to turn the card's width and height into screen pixels.
  const float unit = Screen({1, 0}).x - Screen({0, 0}).x;
  const ink::Vec2 centre = ink::UIEvents::ScreenPointOf(*card);
  // The card's edges on the screen: its centre less and plus half its size. Rows count upwards, so
  // the bottom is the smaller number.
  const int left = int(centre.x - box->width * unit / 2),
            right = int(centre.x + box->width * unit / 2);
  const int bottom = int(centre.y - box->height * unit / 2),
            top = int(centre.y + box->height * unit / 2);
  // The largest difference in any colour channel between the two frames, over the card's columns
  // and the rows from y0 up to y1. The limits are cut to the screen, so a card reaching past its
  // edge does not read outside the buffers.
  auto largestChange = [&](int y0, int y1) {
    int most = 0;
    for (int y = std::max(y0, 0); y < std::min(y1, screen.height()); ++y)
      for (int x = std::max(left, 0); x < std::min(right, screen.width()); ++x) {
        const ink::Color32 a = flying[size_t(y) * size_t(screen.width()) + size_t(x)];
        const ink::Color32 b = gone[size_t(y) * size_t(screen.width()) + size_t(x)];
        most = std::max({most, std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
      }
    return most;
  };
  // Through a card that is 96 % opaque even a full change of 255 comes to about 10, so 16 lets the
  // faint glow pass and catches sparkles drawn on top.
  EXPECT_LE(largestChange(bottom, top), 16) << "sparkles drawn over the open sheet";
  // The counter-check: the sparkles must show clearly above the card, or the small change over it
  // would prove nothing.
  EXPECT_GE(largestChange(top, screen.height()), 100) << "no sparkles above the sheet";

  // Finish takes the open sheet away with its button, rather than standing over it.
  ASSERT_TRUE(Tap("DoneButton2"));
  EXPECT_TRUE(Active(p.finalScreen));
  EXPECT_FALSE(Active(p.bgsGrid));
}

// Follows one run through finish, prompt, replay and a second finish. The flag that stops the
// second prompt lives in the game manager and so outlasts the studio.
TEST_F(Studio, FinishShowsTheFinalScreenAndAsksForARatingOncePerRun) {
  Enter();
  TattooMakingPanel& p = panel();
  StartWork();
  ASSERT_TRUE(Tap("ToolsGrid/DoneButton"));
  ASSERT_TRUE(Tap("DoneButton2"));
  EXPECT_TRUE(Active(p.finalScreen));
  EXPECT_FALSE(Active(p.doneButton2));
  EXPECT_FALSE(Active(p.backgroundsButton));
  for (auto& g : p.tapGuides) EXPECT_FALSE(Active(g));
  // Together with the 0.15 s below this closes in on the prompt's two-second delay: nothing at 1.9
  // s, the prompt by 2.05 s.
  game.Wait(1.9f);
  EXPECT_FALSE(gm().isRate);
  ink::ParticleEmitter* sparkles = p.doneSparkles.get();
  EXPECT_GT(sparkles->aliveCount(), 0);  // the finish's burst
  game.Wait(0.15f);
  EXPECT_TRUE(gm().isRate);
  EXPECT_EQ(game.Top(), GameState::RateUs);
  // None of them is left flying over the prompt's dimmer.
  EXPECT_EQ(sparkles->aliveCount(), 0);
  game.nav().PopMenu();
  game.Step();

  // Replay: the studio is made afresh for the same girl, without her tattoos.
  ink::Ref<ink::SceneObject> old(&p.object());
  ASSERT_TRUE(Tap("FinalScreen/ReplayButton"));
  game.Step();
  EXPECT_FALSE(old);
  TattooMakingPanel& fresh = panel();
  EXPECT_TRUE(fresh.tattooParentUpper->children().empty());
  EXPECT_FALSE(Active(fresh.finalScreen));

  // A second finish in the same run asks nothing.
  StartWork();
  ASSERT_TRUE(Tap("ToolsGrid/DoneButton"));
  ASSERT_TRUE(Tap("DoneButton2"));
  // Past the two seconds after which the first finish asked.
  game.Wait(2.5f);
  EXPECT_EQ(game.Top(), GameState::InkvalePanel);
}

TEST_F(Studio, LeavingWithinTwoSecondsOfFinishAsksNothing) {
  Enter();
  StartWork();
  ASSERT_TRUE(Tap("ToolsGrid/DoneButton"));
  ASSERT_TRUE(Tap("DoneButton2"));
  // Leaves while the prompt is still waiting for its time. The wait afterwards runs past that
  // moment, and the flag shows that it never came.
  game.nav().PopMenu();
  game.Wait(2.5f);
  EXPECT_FALSE(gm().isRate);
}

// Each way starts from two separate strokes and must end with the first alone, apart from the
// popup, under which the key does nothing.
TEST_F(Studio, UndoAndTheKeyUTakeBackTheLastStrokeAndKeepTheOneBefore) {
  enum class Way { Button, Key, KeyWhileHeld, KeyTwiceWhileHeld, KeyUnderAPopup };
  for (Way way :
       {Way::Button, Way::Key, Way::KeyWhileHeld, Way::KeyTwiceWhileHeld, Way::KeyUnderAPopup}) {
    SCOPED_TRACE(int(way));
    Enter();
    StartWork();
    ChooseDesign("HeartsTattoos", "1");
    LockAndPickInk("Black");
    TattooMakingPanel& p = panel();
    ink::Vec2 c = PageOf(p.tattoo->transform().position());
    // The first stroke runs 40 units to the centre, and the second goes from there at a right
    // angle. Each ends with a release, so undo sees two strokes.
    InkAlong({c - ink::Vec2{40, 0}, c});
    const std::vector<uint8_t> afterFirst = paint().pixels;
    InkAlong({c, c + ink::Vec2{0, 50}});
    const std::vector<uint8_t> afterSecond = paint().pixels;
    // The second stroke must have left ink of its own, or an undo that did nothing could pass.
    ASSERT_NE(afterSecond, afterFirst);
    // Picked up again from its rest, right of her back.
    p.paintMachine->transform().localPosition = p.machinePosition;
    const ink::Vec2 grip = ink::UIEvents::ScreenPointOf(*p.paintMachine);
    switch (way) {
      case Way::Button:
        ASSERT_TRUE(Tap("MachinePanel/UndoButton"));
        break;
      case Way::Key:
        game.Key(ink::Key::U);
        break;
      case Way::KeyWhileHeld:
      case Way::KeyTwiceWhileHeld:
        game.Press(grip);
        game.Key(ink::Key::U);
        // A second press while the machine is held must not take the first stroke as well: the
        // expected result is the same as for one press.
        if (way == Way::KeyTwiceWhileHeld) game.Key(ink::Key::U);
        ASSERT_TRUE(paint().machinePressed);
        game.Release(grip);
        break;
      case Way::KeyUnderAPopup:
        game.nav().PushPanel(GameState::RateUs);
        game.Step();
        game.Key(ink::Key::U);
        EXPECT_EQ(paint().pixels, afterSecond) << "the popup takes the key";
        game.nav().PopMenu();
        game.Step();
        // The checks below expect an undo, and here there was none. It is the last way in the
        // list, so leaving the studio open disturbs no later round.
        continue;
    }
    EXPECT_EQ(paint().pixels, afterFirst);
    // The texture on her back must match the painter's buffer, or the undone stroke would still be
    // seen.
    EXPECT_EQ(paint().tex->data(), afterFirst);
    game.nav().PopMenu();
    game.Step();
  }
}

}  // namespace studiotest

namespace studiotest {

namespace {
// Stands in for the ad manager's banner: counts the requests to hide it.
struct BannerProbe : ink::Component, inkvale::BannerAds {
  // Adds up over the whole test, so the checks expect 1, still 1, and then 2.
  int hidden = 0;
  void HideBannerAd() override { ++hidden; }
};
}  // namespace

TEST_F(Studio, HomeAndReplayHideTheBannerAndNextCharacterDoesNot) {
  // With the scene's own ad manager switched off, if there is one, the requests are left for the
  // probe to count.
  if (auto* ads = game.scene.FindByPath("AdvertisementManager")) ads->SetActive(false);
  auto* probe = game.scene.CreateObject("BannerProbe")->AddComponent<BannerProbe>();
  // The menu and the selection screen go in first, as in a real visit, so that the ways out have a
  // screen to return to.
  game.nav().PushPanel(GameState::MainMenu);
  game.nav().PushPanel(GameState::SelectionPanel);
  Enter();
  StartWork();
  ASSERT_TRUE(Tap("ToolsGrid/DoneButton"));
  ASSERT_TRUE(Tap("DoneButton2"));
  ASSERT_TRUE(Tap("FinalScreen/ReplayButton"));
  // One request for one replay, and the studio is on top again.
  EXPECT_EQ(probe->hidden, 1);
  EXPECT_EQ(game.Top(), GameState::InkvalePanel);
  game.Step();
  ASSERT_TRUE(Tap("NextCharacterButton"));
  // Going on to the next girl leads back to the selection screen without another request.
  EXPECT_EQ(probe->hidden, 1);
  EXPECT_EQ(game.Top(), GameState::SelectionPanel);
  Enter();
  StartWork();
  ASSERT_TRUE(Tap("ToolsGrid/DoneButton"));
  ASSERT_TRUE(Tap("DoneButton2"));
  ASSERT_TRUE(Tap("FinalScreen/HomeButton"));
  EXPECT_EQ(probe->hidden, 2);
  EXPECT_EQ(game.Top(), GameState::MainMenu);
}

}  // namespace studiotest

namespace studiotest {

// A screen left takes its pictures with it: back at the main menu, the girl the studio showed
// is no longer cached, and the cache holds fewer pictures than while she was shown.
TEST_F(Studio, LeavingTheStudioReleasesItsPictures) {
  Enter(1);
  game.Step(2);
  auto* assets = game.scene.GetModule<ink::Assets>();
  const std::string girl = "TatooGirls/Girl-1";
  ASSERT_TRUE(assets->IsCached(girl));
  // Counted while her picture and the rest of the studio's are in use.
  const size_t shown = assets->cachedCount();
  game.nav().PushPanel(GameState::MainMenu);
  // A few frames for the change of screen to finish and the studio's pictures to be let go.
  game.Step(3);
  ASSERT_EQ(game.Top(), GameState::MainMenu);
  EXPECT_FALSE(assets->IsCached(girl));
  // The main menu's own pictures count here too, so the studio must have given up more than the
  // menu took.
  EXPECT_LT(assets->cachedCount(), shown);
}

}  // namespace studiotest
