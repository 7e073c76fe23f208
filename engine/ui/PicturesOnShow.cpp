#include "engine/ui/PicturesOnShow.h"

#include "engine/assets/Assets.h"
#include "engine/core/Scene.h"

namespace ink {

void PicturesOnShow::LoadMissing() {
  auto* assets = scene().GetModule<Assets>();
  if (!assets) return;
  for (auto& e : pictures) {
    TextureWidget* w = e.widget.get();
    if (w && !w->mainTexture) w->mainTexture = assets->LoadTexture(e.asset);
  }
}

void PicturesOnShow::LoadAhead(Assets& assets) const {
  for (const auto& e : pictures) {
    const TextureWidget* w = e.widget.get();
    if (w && !w->mainTexture) assets.LoadAhead(e.asset);
  }
}

}  // namespace ink
