/*
 * Loads pictures into empty widgets on enable, at once or through callbacks, and takes back on
 * disable only those it gave. A weak reference per entry remembers what was given without keeping
 * the picture alive, and a hide counter tells late callbacks that their show is over.
 */
#include "engine/ui/PicturesOnShow.h"

#include "engine/assets/Assets.h"
#include "engine/core/Ref.h"
#include "engine/core/Scene.h"

namespace ink {

void PicturesOnShow::LoadMissing() {
  auto* assets = scene().GetModule<Assets>();
  if (!assets) return;
  for (size_t i = 0; i < pictures.size(); ++i) {
    Entry& e = pictures[i];
    TextureWidget* w = e.widget.get();
    if (!w || w->mainTexture) continue;
    if (!arriveLater || assets->IsCached(e.asset)) {
      w->mainTexture = assets->LoadTexture(e.asset);
      e.given = w->mainTexture;
      continue;
    }
    assets->LoadTextureAsync(
        e.asset, TextureUse::Drawn,
        [self = Ref<PicturesOnShow>(this), i, hides = hides_](TexturePtr picture) {
          PicturesOnShow* on = self.get();
          if (!on || !picture || on->hides_ != hides || i >= on->pictures.size()) return;
          Entry& come = on->pictures[i];
          TextureWidget* widget = come.widget.get();
          if (!widget || widget->mainTexture) return;  // the game put its own there meanwhile
          widget->mainTexture = std::move(picture);
          come.given = widget->mainTexture;
        });
  }
}

void PicturesOnShow::Release() {
  // Callbacks still under way compare their captured count with this one, so they are dropped even
  // if the object has been shown again since.
  ++hides_;
  bool released = false;
  for (auto& e : pictures) {
    TextureWidget* w = e.widget.get();
    // A picture the game put in the widget differs from the given one and stays.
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
