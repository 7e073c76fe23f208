#pragma once
// PlayOnShow: plays its object's tweens from their start each time the object is shown, so a
// sheet slides in at every opening and not only at the first.
#include "engine/core/Component.h"

namespace ink {

class PlayOnShow : public Component {
 public:
  void OnEnable() override;
};

}  // namespace ink
