#pragma once
// SurprizeBox: a small button that offers the next tattoo category still locked, through the
// offer popup and a rewarded video. "SBOX_ITEMS" keeps the index of the first prize not yet
// handed out.
//
// When it shows: the box starts hidden. The first time in a run that the main menu is on top
// while a prize is still locked, it appears (with the sparkles) for 20 s and then shrinks away.
// It is seen only while the main menu itself is on top: a popup or another screen hides it
// (the gate object), and the 20 s keep running meanwhile.
#include <string>
#include <vector>

#include "engine/assets/Assets.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Texture.h"
#include "game/catalogue/BaseItem.h"
#include "game/shell/GameState.h"

namespace inkvale {

class SurprizeBox : public ink::Component {
 public:
  static constexpr float kShowSeconds = 20;
  static constexpr float kShrinkSeconds = 1;
  static constexpr float kAppearDelay = 1;  // after the main menu first shows
  static constexpr int kPrizeCount = 4;

  int itemsToUnlockCount = 0;
  std::vector<std::string> categoriesText;          // scene configuration
  std::vector<ink::PictureRef> categoriesTextures;  // scene configuration, decoded when offered
  bool surprizeBoxClick = false;
  int surprizeBoxItemIndex = 0;
  ItemList itemsToUnlock;

  // Scene configuration: the box button (shown and hidden by the steps below; it carries the
  // scale tween the box shrinks away with) and the gate above it, open only while the main menu
  // is on top.
  ink::Ref<ink::SceneObject> box;
  ink::Ref<ink::SceneObject> gate;

  void OnSurprizeBoxClicked();
  void RewardUser();
  void ToggleSurprizeBoxClicked();
  void TurnOffSurprizeBox();

  bool shownThisRun() const { return shownThisRun_; }

  void OnCreate() override;
  void Start() override;

 private:
  void TurnOnIcon();
  void TurnOffIcon();
  // The index under "SBOX_ITEMS" moved past every prize already unlocked, stored and flushed.
  int AdvancePastUnlocked();
  void OnStateChanged(GameState top);

  ink::Subscription stateChanged_;
  bool shownThisRun_ = false;
};

}  // namespace inkvale
