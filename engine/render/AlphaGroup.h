#pragma once
// AlphaGroup: multiplies the opacity of everything drawn in its object's subtree (nested
// groups multiply). The UI's alpha tween drives it, e.g. a popup fading out.
#include "engine/core/Component.h"

namespace ink {

class AlphaGroup : public Component {
 public:
  float alpha = 1;  // 0..1
};

}  // namespace ink
