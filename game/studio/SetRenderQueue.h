#pragma once
// SetRenderQueue: shows a renderer's picture in a UI texture widget. The widget shares the
// texture itself, so whatever is painted into it later shows there too.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Widget.h"

namespace inkvale {

class SetRenderQueue : public ink::Component {
 public:
  ink::Ref<ink::TextureWidget> tattooTexture;
  ink::Ref<ink::Renderer> ren;

  // Shows the main texture of ren's material in tattooTexture again.
  void AssignTattooTexture();
  void Start() override { AssignTattooTexture(); }
};

}  // namespace inkvale
