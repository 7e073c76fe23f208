#pragma once
// PicturesOnShow: fills texture widgets with pictures loaded by asset name the first time its
// object is shown, so a chooser that may never be opened costs nothing until it is. A picture
// that is missing leaves its widget empty (the assets warn, naming the path) and is tried again
// at the next show.
//
// When the object is hidden again the widgets let go of the pictures it gave them (one the game
// has since put in a widget stays), and the assets are asked to drop what nothing else holds: a
// hidden girl, ad page or chooser holds no decoded picture. Shown again, they load anew (from
// the cache while it still has them).
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Widget.h"

namespace ink {

class Assets;

class PicturesOnShow : public Component {
 public:
  struct Entry {
    Ref<TextureWidget> widget;
    std::string asset;             // "Thumbs/BodyTattoos/HeartsTattoos/7"
    std::weak_ptr<Texture> given;  // what LoadMissing put in the widget
  };
  std::vector<Entry> pictures;
  // For a sheet that rises into view, whose pictures may come a frame or two after its show:
  // those not cached are decoded on the worker and put in their widgets as they come, so the
  // frame that opens it does not wait for a dozen files. Without a worker they load at once.
  bool arriveLater = false;

  void Add(TextureWidget& widget, std::string asset) {
    pictures.push_back({Ref<TextureWidget>(&widget), std::move(asset), {}});
  }
  // Loads every picture whose widget shows none yet.
  void LoadMissing();
  // Takes back the pictures LoadMissing gave that the widgets still show.
  void Release();
  // Has the same pictures decoded ahead on the worker (Assets::LoadAhead), for a show to come.
  void LoadAhead(Assets& assets) const;
  void OnEnable() override { LoadMissing(); }
  void OnDisable() override { Release(); }

 private:
  uint64_t hides_ = 0;  // a picture that comes after a hide is not put up
};

}  // namespace ink
