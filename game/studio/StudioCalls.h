#pragma once
// What the studio asks of the rest of the game beyond the shell: the unlock offer, the sparkle
// burst, the banner ad, the first-session flag and the share sheet. One place, so each call sits
// behind the interface of the class that answers it.
#include <string>

#include "engine/render/Texture.h"
#include "game/catalogue/BaseItem.h"

namespace inkvale::studio {

// UnlockOffer: the item, its display text and picture.
void SetUnlockOffer(const BaseItemPtr& item, const std::string& text, ink::TexturePtr picture);
// EmitShineParticles.Instance.EmitTheParticles().
void PlaySparkles();
// The ad manager's HideBannerAd().
void HideBanner();
// The ad manager's firstSessionPlayed = true.
void MarkFirstSessionPlayed();
// NativeShareTest.Instance.OnShare().
void Share();

}  // namespace inkvale::studio
