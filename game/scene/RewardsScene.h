#pragma once
// The rewards' and ads' scene objects that are not panels: the offer holder, the sparkles, the
// daily bonus, the surprise box, the ad manager with the house adapters and their overlays.
#include "engine/core/Scene.h"
#include "engine/render/ParticleEmitter.h"
#include "game/scene/PanelKit.h"

namespace inkvale {

// Both hang their pictures under the camera; it must exist.
void BuildRewards(ink::Scene& scene, const kit::Art& art);
void BuildAds(ink::Scene& scene, const kit::Art& art);

// The sparkle burst's emitter, on the object at `on` (its place on the page): the burst's own
// under the camera and the one the studio lends it are the same sparkles.
ink::ParticleEmitter& AddShineEmitter(ink::SceneObject& on, const kit::Art& art);

// Draw orders above the panels: the surprise box over the main menu, the sparkles over popups,
// the ads over everything.
inline constexpr int kSurpriseBoxDepth = 100;
inline constexpr int kSparklesDepth = 500;
inline constexpr int kAdsDepth = 1000;
inline constexpr int kNoteDepth = 2000;  // the short note, over the ads too

}  // namespace inkvale
