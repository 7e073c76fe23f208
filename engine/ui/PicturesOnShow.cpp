#include "engine/ui/PicturesOnShow.h"

#include "engine/assets/Assets.h"
#include "engine/core/Scene.h"

namespace ink {

void PicturesOnShow::LoadMissing() {
  auto* assets = scene().GetModule<Assets>();
  if (!assets) return;
  for (auto& e : pictures) {
    TextureWidget* w = e.widget.get();
    if (w && !w->mainTexture) {
      w->mainTexture = assets->LoadTexture(e.asset);
      e.given = w->mainTexture;
    }
  }
}

void PicturesOnShow::Release() {
  bool released = false;
  for (auto& e : pictures) {
    TextureWidget* w = e.widget.get();
    if (w && w->mainTexture && w->mainTexture == e.given.lock()) {
      w->mainTexture = nullptr;
      released = true;
    }
    e.given.reset();
  }
  // Only a part of the screen went: what was decoded ahead for it stays.
  if (!released) return;
  if (auto* assets = scene().GetModule<Assets>()) assets->UnloadUnusedAssetsSoon(false);
}

void PicturesOnShow::LoadAhead(Assets& assets) const {
  for (const auto& e : pictures) {
    const TextureWidget* w = e.widget.get();
    if (w && !w->mainTexture) assets.LoadAhead(e.asset);
  }
}

}  // namespace ink
