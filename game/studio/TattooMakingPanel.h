#pragma once
// TattooMakingPanel: the studio, where the chosen girl gets her tattoos. The player taps her upper
// back to zoom in, picks a design (it becomes a stencil she drags, grows, shrinks and turns),
// locks it, picks an ink and drags the tattoo machine over it; the done button leaves the inked
// canvas on the body, the finish button opens the final screen.
//
// Every field is wired by the studio's scene file; the handlers are bound to its buttons. The
// screen is made afresh at every visit, so nothing here outlives one.
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Prefab.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "engine/render/ParticleEmitter.h"
#include "engine/render/Texture.h"
#include "engine/ui/Button.h"
#include "engine/ui/SpriteWidget.h"
#include "engine/ui/Tween.h"
#include "engine/ui/Widget.h"
#include "game/catalogue/BaseItem.h"
#include "game/common/Catalogue.h"
#include "game/paint/ActionLog.h"
#include "game/shell/BasePanel.h"
#include "game/studio/Timelapse.h"

namespace inkvale {

class TattooMakingPanel : public BasePanel {
 public:
  using ObjectRef = ink::Ref<ink::SceneObject>;
  using Objects = std::vector<ObjectRef>;

  // --- scene configuration and state, in the game's order
  std::vector<ink::TexturePtr> lockedCategoryTextures;  // [0] locked, then by lock slot
  ObjectRef nextCharacterButton;
  ObjectRef unlockCharacterButton;
  const ItemList* itemsToUnlock = nullptr;  // a list of the GameManager
  ink::Vec3 machinePosition{0, 0, 0};
  ObjectRef handGesture;
  Objects backgroundsList;
  // The tick on each backdrop item ([i] on backgroundsList[i]): it marks the one she stands before.
  Objects backdropTicks;
  // The items of every category's design grid, in the catalogue table's order; the named grids
  // are views.
  std::array<Objects, catalogue::kCategoryCount> tattoosInGrids;
  Objects& animalTattoosInGrid = tattoosInGrids[catalogue::At(categories::kAnimals)];
  Objects& floralTattoosInGrid = tattoosInGrids[catalogue::At(categories::kFloral)];
  Objects& tribalTattoosInGrid = tattoosInGrids[catalogue::At(categories::kTribal)];
  Objects& geometricalTattoosInGrid = tattoosInGrids[catalogue::At(categories::kGeometrical)];
  Objects& heartsTattoosInGrid = tattoosInGrids[catalogue::At(categories::kHearts)];
  Objects& hennaTattoosInGrid = tattoosInGrids[catalogue::At(categories::kHenna)];
  Objects& starsTattoosInGrid = tattoosInGrids[catalogue::At(categories::kStars)];
  Objects& crossTattoosInGrid = tattoosInGrids[catalogue::At(categories::kCross)];
  Objects& wingsTattoosInGrid = tattoosInGrids[catalogue::At(categories::kWings)];
  Objects lockedCategories;  // overlays whose parents are the lockable category buttons
  ObjectRef doneButton2;
  ObjectRef finalScreen;
  ink::Ref<ink::TextureWidget> girlTexture;
  ink::Prefab tattooPrefab;
  ObjectRef tattooParentUpper;
  ObjectRef tattooParentMiddle;
  ObjectRef tattooParentLower;
  ObjectRef tattooGrid;
  ObjectRef tattooColorGrid;
  std::vector<ink::Color> tattooColors;
  // Entry i is the name of the swatch of tattooColors[i]: swatches are named after their inks.
  std::vector<std::string> tattooColorNames;
  ObjectRef tattooAdjustGrid;
  ObjectRef tattooMachinePanel;
  ink::Ref<ink::Button> tattooColorButton;
  std::vector<ink::Ref<ink::TweenScale>> buttonTweens;  // [0] design button, [1] colour button
  Objects tapGuides;                                    // [0] the upper body's
  ObjectRef toolsGrid;
  ink::Ref<ink::TextureWidget> machineSlotColor;
  ObjectRef machineDot;
  ObjectRef openLockObject;
  ObjectRef closeLockObject;
  ObjectRef dragHint;
  ObjectRef paintMachine;
  Objects tattoosCategoryGrids;
  ink::Ref<ink::TextureWidget> bgTexture;
  ObjectRef bgsGrid;
  ObjectRef girlCharacter;
  std::vector<ink::Vec3> girlPositions;
  ink::Vec3 girlScale{1, 1, 1};
  std::vector<ink::Ref<ink::BoxCollider>> bodyColliders;
  ObjectRef backgroundsButton;
  bool painitngStarted = false;
  ObjectRef tattoo;
  int32_t activeBodyPortion = 0;
  bool tattooLocked = false;
  bool gestureShown = true;
  bool machineHeld() const { return machineHeld_; }  // the player is inking
  std::string currentTattooCategory;
  ObjectRef LockBtn;
  // Grow, shrink and the two turns: greyed while the stencil is locked, as they do nothing then.
  std::vector<ink::Ref<ink::Button>> adjustTools;
  // "Hold the machine and move it over the design": shown the first time the machine is ready
  // in a visit, gone once she holds it.
  ObjectRef machineHint;
  // The final screen's time-lapse button (shown when the visit did something to replay), and the
  // size of a stencil's canvas quad, for drawing the replay as the final screen shows her.
  ObjectRef timelapseButton;
  ink::Vec2 stencilCanvasSize{300, 300};
  // The done buttons' sparkles, drawn in the page over the girl and under its sheets and final
  // screen (the burst's own are drawn above every panel, over an open sheet too).
  ink::Ref<ink::ParticleEmitter> doneSparkles;

  // Where the girl group goes when a tattoo is done (zoomed out).
  static constexpr ink::Vec3 kZoomedOutPosition{-35, -50, 0};
  // Where a new stencil is placed, in the upper-body container.
  static constexpr ink::Vec3 kStencilStart{-100, 300, 0};
  static constexpr const char* kUpperBodyArea = "UpperTattooContainer";
  // The backdrop the studio shows until one is chosen.
  static constexpr const char* kFirstBackdrop = "1";

  // --- set-up and the rebuilds (also by-name messages)
  void InitializeTattoosList();
  void InitializeBackgroundsList();
  void InitializeCategoryList();
  void RewardUser();

  // --- design chooser
  void OnCategoryClicked(ink::SceneObject* categoryClicked, ink::SceneObject* itemToOn,
                         ink::SceneObject* itemToOff);
  void SetCurrentTattooCategory(ink::SceneObject* categoryClicked);
  // A category button's way to its grid: a category with a lock of its own goes through
  // OnCategoryClicked's lock check; any other opens its grid (itemToOn) over the categories
  // (itemToOff) at once.
  void OpenCategory(ink::SceneObject* categoryClicked, ink::SceneObject* itemToOn,
                    ink::SceneObject* itemToOff);
  void OnTattooPatternButtonClicked();
  void OnTattooGridClosedClicked();

  // --- the body and the stencil
  void OnGirlBodyClicked(ink::SceneObject* bodyPartClicked);
  void SetGirlScale();
  void SetGirlScaleBackToDefault();
  void OnTattooItemClicked(ink::SceneObject* tattooClicked);
  // The stencil of design n (from 0) of a category, with its picture, onto her back.
  void PutOnDesign(const std::string& category, int n, ink::TexturePtr design);
  void OnExpandButtonClicked();
  void OnShrinkButtonClicked();
  void OnRotateLefButtonClicked();
  void OnRotateRightButtonClicked();
  void OnLockOpenButtonClicked();
  void OnLockCloseButtonClicked();
  // The lock button, one tap area over both looks: in its open look it locks the stencil, in its
  // closed one it unlocks it.
  void OnLockButtonClicked();
  void OnDeleteButtonClicked();
  void DisableDragHint();
  void OnTattooReposition();
  void OnTattooRepositionEnd();

  // --- inking, backgrounds, finishing
  void OnColorGridButtonClicked();
  void OnTattooColorClicked(ink::SceneObject* colorIndex);
  void OnMachinePressed();
  void OnMachineReleased();
  // Takes back the last stroke of the machine (the paint engine's one-level undo).
  void OnUndoButtonClicked();
  void OnBackgroundClicked(ink::SceneObject* bgIndex);
  void OnDoneButtonClicked();
  void OnDoneButton2Clicked();
  ink::Routine ActiveRateUs();
  void OnNextCharacterButtonClicked();
  void OnHomeButtonClicked();
  void OnReplayButtonClicked();
  void OnGirlIconClicked();
  void OnUnlockCharacterClicked(ink::SceneObject* sp);
  void OnShareButtonClicked();
  // Opens the time-lapse popup with this visit's log.
  void OnTimelapseButtonClicked();
  // What changed her look during this visit (null before the studio started).
  const ActionLog* actionLog() const { return actionLog_.get(); }
  // Where her picture, the stencils' container and the backdrops are now, for the replay.
  TimelapseStage TimelapseStageNow();

  // A swatch colour as the paint engine's 8-bit ink: each channel clamped to [0, 1], times 255,
  // truncated.
  static ink::Color32 ToInk(ink::Color c);
  // The stencil's guide: the design over a light rim (its coverage widened by a few pixels, in
  // white), so its lines read on every skin.
  static ink::TexturePtr LightEdgeOf(const ink::Texture& design);

  void OnCreate() override;
  void Start() override;
  // The key "u" is the Undo button's shortcut, held machine or not.
  void Update() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  // Takes the stencil's collider, drag handler and "Tattoo" child (with its probe) away, so it
  // stays on the body as a finished tattoo.
  void StripStencil(ink::SceneObject& stencil);
  // The lock entry of the offered item, its display text and picture, then the offer popup.
  void OfferUnlock(const BaseItemPtr& item, const std::string& text, ink::TexturePtr picture);
  // Greys the lock (or gives it back its colours).
  void TintLock(ink::Color c);
  // The machine lets go: no ink, no buzz.
  void ReleaseMachine();

  // The ways out of the studio that throw her work away.
  enum class WayOut { None, Girls, Home, Replay };
  // With a stencil or a finished tattoo on her (and the final screen not up, where leaving is
  // what she came for), asks first and remembers where to go; true when it asked.
  bool AskBeforeLeaving(WayOut way);
  // The popup's answer: go where she asked.
  void OnLeaveStudioConfirmed();
  void Leave(WayOut way);

  // The hand shows with the first stencil until she moves it: dragged, grown, shrunk or turned.
  void StencilMoved();
  // The newest stencil's place, size and turn, into the log.
  void RecordPlace();

  bool machineHeld_ = false;
  bool stencilMoved_ = false;
  bool machineHintShown_ = false;
  WayOut askedWayOut_ = WayOut::None;
  std::shared_ptr<ActionLog> actionLog_;
  // The backdrop chosen last, decoding on the worker; the one shown stays until it comes.
  std::string backdropOnItsWay_;
  // The design tapped last, decoding on the worker; its stencil goes on when it comes.
  std::string designOnItsWay_;
};

}  // namespace inkvale
