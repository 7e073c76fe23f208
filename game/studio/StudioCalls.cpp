#include "game/studio/StudioCalls.h"

// The classes that answer these calls join the build with the rewards, ads and pictures work;
// each call is made as soon as its class is there, and does nothing before.
#if __has_include("game/rewards/UnlockOffer.h")
#include "game/rewards/UnlockOffer.h"
#define INKVALE_HAVE_UNLOCK_OFFER 1
#endif
#if __has_include("game/rewards/EmitShineParticles.h")
#include "game/rewards/EmitShineParticles.h"
#define INKVALE_HAVE_SPARKLES 1
#endif
#if __has_include("game/ads/AdvertisementManager.h")
#include "game/ads/AdvertisementManager.h"
#define INKVALE_HAVE_ADS 1
#endif
#if __has_include("game/studio/NativeShareTest.h")
#include "game/studio/NativeShareTest.h"
#define INKVALE_HAVE_SHARE 1
#endif

namespace inkvale::studio {

void SetUnlockOffer([[maybe_unused]] const BaseItemPtr& item,
                    [[maybe_unused]] const std::string& text,
                    [[maybe_unused]] ink::TexturePtr picture) {
#ifdef INKVALE_HAVE_UNLOCK_OFFER
  if (auto* offer = UnlockOffer::Instance()) {
    offer->itemToUnlock = item;
    offer->itemToUnlockText = text;
    offer->itemToUnlockTexture = std::move(picture);
  }
#endif
}

void PlaySparkles() {
#ifdef INKVALE_HAVE_SPARKLES
  if (auto* sparkles = EmitShineParticles::Instance()) sparkles->EmitTheParticles();
#endif
}

void HideBanner() {
#ifdef INKVALE_HAVE_ADS
  if (auto* ads = AdvertisementManager::Instance()) ads->HideBannerAd();
#endif
}

void MarkFirstSessionPlayed() {
#ifdef INKVALE_HAVE_ADS
  if (auto* ads = AdvertisementManager::Instance()) ads->firstSessionPlayed(true);
#endif
}

void Share() {
#ifdef INKVALE_HAVE_SHARE
  if (auto* share = NativeShareTest::Instance()) share->OnShare();
#endif
}

}  // namespace inkvale::studio
