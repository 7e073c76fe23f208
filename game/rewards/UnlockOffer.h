#pragma once
// UnlockOffer: the one holder of the item offered for unlocking, its display text and picture.
// Screens fill it and open the offer popup; the daily bonus hands its text and picture to the
// congratulations popup through it. RewardUser grants the offer when a rewarded video was
// watched to the end: it answers the by-name message "RewardUser".
#include <string>

#include "engine/render/Texture.h"
#include "game/catalogue/BaseItem.h"
#include "game/shell/Singleton.h"

namespace inkvale {

class UnlockOffer : public Singleton<UnlockOffer> {
 public:
  ink::TexturePtr itemToUnlockTexture;
  std::string itemToUnlockText;
  BaseItemPtr itemToUnlock;

  // Unlocks the offered item (when one is set), lets every screen rebuild its lists, plays the
  // sparkles, flushes the store and shows the congratulations popup. The offer is kept as it is.
  void RewardUser();

  void OnCreate() override;
};

}  // namespace inkvale
