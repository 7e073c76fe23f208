#pragma once
// The selection screen: one girl at a time, the arrows to step through the three, and a tap on
// her to open the studio with her (or the unlock offer while she is locked). On a page whose
// designs and backdrops are still downloading, the studio opens once they are there, with a
// note meanwhile. While it is up, the girl the last arrow pressed would show next (Next's at
// first) and the studio's first pictures are decoded ahead: one girl, not both neighbours,
// as each is a large picture.
#include <array>

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Texture.h"
#include "game/shell/BasePanel.h"

namespace inkvale {

class SelectionScreenPanel : public BasePanel {
 public:
  ink::TexturePtr girlIcon;  // shown in the unlock offer for a locked girl; none: her own picture
  // The three girls in catalogue order, named "0", "1", "2"; each one's first child is her lock
  // overlay.
  std::array<ink::Ref<ink::SceneObject>, 3> girls;
  int index = 0;

  void OnNextButtonClicked();
  void OnPreviousButtonClicked();
  void OnCharacterClicked(ink::SceneObject* selectedCharacter);
  // Hides the lock overlay of every girl that is unlocked (overlays are only ever removed).
  void InitializeCharacterList();

  void OnCreate() override;
  void Start() override;
  void Update() override;

  static constexpr const char* kLoadingNote = "Loading the designs…";

 private:
  void Show(int position);
  // The girl the last arrow pressed leads to, decoded ahead on the worker, so that pressing it
  // again does not wait.
  void LoadNextAhead();
  int lastStep_ = 1;              // +1 after Next (and at first), -1 after Previous
  bool waitingForFiles_ = false;  // a girl was chosen before the studio's files were there
};

}  // namespace inkvale
