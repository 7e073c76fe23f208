#pragma once
// Shows the offer's text and picture (at 1.5 times the picture's pixel size, within
// largestPicture), fades out after 5 s and closes 1 s later; a won third girl ("Emelda") goes
// back to the selection screen.
#include <string>

#include "engine/core/Ref.h"
#include "engine/ui/Label.h"
#include "engine/ui/Widget.h"
#include "game/shell/BasePanel.h"

namespace inkvale {

class CongratzPopup : public BasePanel {
 public:
  static constexpr float kShowSeconds = 5;
  static constexpr float kFadeSeconds = 1;
  static inline const std::string kThirdGirlName = "Emelda";

  ink::Ref<ink::TextureWidget> imageHolder;  // scene configuration
  ink::Ref<ink::Label> imageName;            // scene configuration
  // Scene configuration: the most room the picture takes on the popup (layout units, at its
  // 1.5 scale); a larger picture (a whole girl) is shown smaller, its proportions kept. Zero:
  // no limit.
  ink::Vec2 largestPicture{0, 0};

  void HidePopup();
  void PopPanel();
  void OnCreate() override;
  void Start() override;
};

}  // namespace inkvale
