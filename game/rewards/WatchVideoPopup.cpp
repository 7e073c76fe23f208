#include "game/rewards/WatchVideoPopup.h"

#include <algorithm>

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "game/ads/AdvertisementManager.h"
#include "game/common/Messages.h"
#include "game/rewards/UnlockOffer.h"
#include "game/shell/GameNavigationController.h"
#include "game/shell/SoundManager.h"

namespace inkvale {

void WatchVideoPopup::Start() {
  UnlockOffer* offer = UnlockOffer::Instance();
  if (!offer) return;
  if (auto* picture = itemToUnlockTexture.get()) {
    picture->mainTexture = offer->itemToUnlockTexture;
    // The frame the scene gave it is the room: the picture fills it as far as its shape allows.
    if (const ink::Texture* t = picture->mainTexture.get();
        t && t->width() > 0 && t->height() > 0) {
      ink::Vec2 room{picture->width, picture->height};
      picture->MakePixelPerfect();
      float grow = std::min(room.x / picture->width, room.y / picture->height);
      picture->width *= grow;
      picture->height *= grow;
    }
  }
  if (auto* text = itemToUnloclText.get()) text->text = offer->itemToUnlockText;
}

void WatchVideoPopup::OnWatchVideoButtonClicked() {
  PlayButtonClick();
  PopState();
  // The offer closes first, so a try-later answer opens over the screen beneath it.
  if (auto* ads = AdvertisementManager::Instance()) ads->ShowAd(eAdsLoop::INCENTIVIZED);
}

void WatchVideoPopup::OnCancelButtonClicked() {
  ink::Ref<WatchVideoPopup> self(this);
  PlayButtonClick();
  scene().BroadcastMessage(messages::kToggleSurprizeBoxClicked);
  if (self) PopState();
}

}  // namespace inkvale
