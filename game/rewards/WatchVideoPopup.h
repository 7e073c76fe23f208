#pragma once
// The offer: shows the offered picture (fitted into its frame, proportions kept) and text;
// watching asks for a rewarded video.
#include "engine/core/Ref.h"
#include "engine/ui/Label.h"
#include "engine/ui/Widget.h"
#include "game/shell/BasePanel.h"

namespace inkvale {

class WatchVideoPopup : public BasePanel {
 public:
  ink::Ref<ink::TextureWidget> itemToUnlockTexture;  // scene configuration
  ink::Ref<ink::Label> itemToUnloclText;             // scene configuration

  void OnWatchVideoButtonClicked();
  void OnCancelButtonClicked();
  void Start() override;
};

}  // namespace inkvale
