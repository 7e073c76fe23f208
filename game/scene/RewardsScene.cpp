#include "game/scene/RewardsScene.h"

#include <cstring>

#include "engine/assets/Assets.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/render/Graphic.h"
#include "engine/render/ParticleEmitter.h"
#include "game/ads/AdvertisementManager.h"
#include "game/ads/BannerPlacement.h"
#include "game/ads/HouseAds.h"
#include "game/common/AssetPaths.h"
#include "game/common/Identity.h"
#include "game/common/RunOptions.h"
#include "game/common/Sprites.h"
#include "game/common/Tags.h"
#include "game/rewards/DailyBonusHalvex.h"
#include "game/rewards/EmitShineParticles.h"
#include "game/rewards/SurprizeBox.h"
#include "game/rewards/UnlockOffer.h"
#include "game/scene/RewardValues.h"

namespace inkvale {

namespace {

ink::SceneObject& Camera(ink::Scene& scene) {
  return *scene.FindWithTag(tags::kMainCamera);
}

ink::TexturePtr Load(ink::Scene& scene, const std::string& path) {
  auto* assets = scene.GetModule<ink::Assets>();
  return assets ? assets->LoadTexture(path) : nullptr;
}

// A sprite of the atlas as a picture of its own (the particle emitter draws whole pictures).
ink::TexturePtr SpriteTexture(const kit::Art& art, const char* name) {
  const ink::Sprite* s = art.atlas ? art.atlas->Find(name) : nullptr;
  if (!s || !art.atlas->texture) return nullptr;
  const ink::Texture& sheet = *art.atlas->texture;
  auto out = std::make_shared<ink::Texture>(s->w, s->h);
  int x0 = int(s->uv.x), y0 = int(s->uv.y);
  for (int y = 0; y < s->h; ++y)
    std::memcpy(&out->mutableData()[size_t(y) * size_t(s->w) * 4],
                &sheet.data()[(size_t(y0 + y) * size_t(sheet.width()) + size_t(x0)) * 4],
                size_t(s->w) * 4);
  out->Apply();
  return out;
}

constexpr ink::Color kPromoViolet{0.36f, 0.20f, 0.62f, 1};
constexpr ink::Color kPromoPink{0.96f, 0.38f, 0.62f, 1};
constexpr ink::Color kPromoGold{1.0f, 0.80f, 0.30f, 1};

void SetDepth(ink::SceneObject& o, int depth) {
  for (auto* g : o.GetComponents<ink::Graphic>()) g->depth = depth;
  for (auto* c : o.children()) SetDepth(*c, depth);
}

void BuildSparkles(ink::Scene& scene, const kit::Art& art) {
  auto* obj = scene.CreateObject("ShineParticles", &Camera(scene));
  obj->transform().localPosition = {0, 100, 0};
  auto* emitter = obj->AddComponent<ink::ParticleEmitter>(uint32_t(0x5eed));
  emitter->texture = SpriteTexture(art, sprites::kSparkle);
  emitter->rate = 40;
  emitter->lifetime = 1.2f;
  emitter->speed = 420;
  emitter->size = 56;
  emitter->depth = kSparklesDepth;
  auto* audio = obj->AddComponent<ink::AudioSource>();
  audio->playOnAwake = false;
  if (auto* assets = scene.GetModule<ink::Assets>())
    audio->clip = ink::AudioClip::LoadWav(
        assets->ResolvePath(assets::AudioPath("LevelSuccess"), "wav").string());
  obj->AddComponent<EmitShineParticles>();
}

void BuildDailyBonus(ink::Scene& scene) {
  auto* obj = scene.CreateObject("DailyBonus");
  auto* bonus = obj->AddComponent<DailyBonusHalvex>();
  for (int h : rewardvalues::kBonusHours) bonus->hoursSlots.push_back(h);
  for (const auto& d : rewardvalues::kBonusDesigns) {
    bonus->itemsName.push_back(d.name);
    bonus->itemsTextures.push_back(Load(scene, d.Path()));
  }
  bonus->DBitemsCount = 6;
}

// On the main menu, beside the play button.
void BuildSurpriseBox(ink::Scene& scene, const kit::Art& art) {
  auto* holder = scene.CreateObject("SurprizeBox", &Camera(scene));
  auto* box = holder->AddComponent<SurprizeBox>();
  for (const auto& p : rewardvalues::kSurprisePrizes) {
    box->categoriesText.push_back(p.name);
    box->categoriesTextures.push_back(Load(scene, p.Path()));
  }
  auto gate = kit::Group(*holder, "Gate");
  auto button = kit::SpriteButton(gate, "Box", art, sprites::kSurpriseBox, {252, 50}, {150, 150});
  button.OnClick(kit::Call(box, &SurprizeBox::OnSurprizeBoxClicked));
  kit::Tween<ink::TweenScale>(button, ink::Vec3{0.2f, 0.2f, 1}, ink::Vec3{1, 1, 1}, 0.3f,
                              ink::TweenEase::EaseOutBack);
  kit::Text(button, "Label", "Free!", {0, -88}, {200, 44},
            {.size = 32, .colour = kPromoViolet, .bold = true});
  box->box = ink::Ref<ink::SceneObject>(button.get());
  box->gate = ink::Ref<ink::SceneObject>(gate.get());
  // Over the main menu, which is built after it; the gate hides it under popups.
  SetDepth(*holder, kSurpriseBoxDepth);
}

// --- the house ads' overlays

ink::SceneObject* BannerStrip(ink::SceneObject& parent, const kit::Art& art,
                              HouseBannerAd& adapter) {
  auto strip = kit::Fill(parent, "HouseBanner", {0, -590}, {720, 100}, kPromoViolet);
  strip.Tappable(0).OnClick(kit::Call(&adapter, &HouseBannerAd::OnBannerClicked));
  kit::Sprite(strip, "Icon", art, sprites::kStarFull, {-300, 0}, {72, 72});
  kit::Text(
      strip, "Name", identity::kCompanionName, {-90, 14}, {320, 44},
      {.size = 34, .colour = kit::kTextLight, .bold = true, .align = ink::Label::Alignment::Left});
  kit::Text(strip, "Tagline", "Style your dream salon", {-90, -24}, {320, 32},
            {.size = 22, .colour = kit::kTextLight, .align = ink::Label::Alignment::Left});
  auto play = kit::Fill(strip, "Play", {250, 0}, {170, 64}, kPromoPink);
  kit::Text(play, "Label", "PLAY FREE", {0, 0}, {160, 50},
            {.size = 26, .colour = kit::kTextLight, .bold = true});
  kit::Text(strip, "AdMark", "Ad", {335, 34}, {40, 26}, {.size = 18, .colour = kit::kTextLight});
  return strip.get();
}

ink::SceneObject* InterstitialPage(ink::SceneObject& parent, const kit::Art& art,
                                   HouseInterstitialAd& adapter) {
  auto page = kit::Fill(parent, "HouseInterstitial", {0, 0},
                        {2 * kit::kPageWidth, 2 * kit::kPageHeight}, kPromoViolet);
  page.Tappable(0);
  kit::Text(page, "AdMark", "Advertisement", {-220, 590}, {240, 40},
            {.size = 24, .colour = kit::kTextLight, .align = ink::Label::Alignment::Left});
  kit::Sprite(page, "Star", art, sprites::kStarFull, {0, 300}, {200, 200});
  kit::Text(page, "Name", identity::kCompanionName, {0, 120}, {640, 100},
            {.size = 72, .colour = kit::kTextLight, .bold = true});
  kit::Text(page, "Tagline", "Hair, nails and make-up: style the salon of your dreams", {0, -10},
            {600, 110}, {.size = 34, .colour = kit::kTextLight});
  kit::WordButton(page, "InstallButton", art, "Play free", {0, -260}, {320, 110},
                  sprites::kButtonWideGreen)
      .OnClick(kit::Call(&adapter, &HouseInterstitialAd::OnInstallClicked));
  kit::SpriteButton(page, "CloseButton", art, sprites::kButtonClose, {290, 570}, {96, 96})
      .OnClick(kit::Call(&adapter, &HouseInterstitialAd::OnCloseClicked));
  return page.get();
}

// Three promotion frames, one after the other while the countdown runs.
ink::SceneObject* VideoPage(ink::SceneObject& parent, const kit::Art& art,
                            HouseRewardedVideoAd& adapter) {
  auto page = kit::Fill(parent, "HouseVideo", {0, 0}, {2 * kit::kPageWidth, 2 * kit::kPageHeight},
                        {0.10f, 0.06f, 0.16f, 1});
  page.Tappable(0);
  struct Frame {
    const char* name;
    const char* line;
    ink::Color colour;
    const char* sprite;
  };
  const Frame frames[] = {
      {"Frame0", "Pick a look", kPromoPink, sprites::kHandGesture},
      {"Frame1", "Style her hair", kPromoViolet, sprites::kStarFull},
      {"Frame2", "Open your salon", kPromoGold, sprites::kSurpriseBox},
  };
  for (int i = 0; i < 3; ++i) {
    auto f = kit::Fill(page, frames[i].name, {0, 80}, {620, 760}, frames[i].colour);
    kit::Pulse(kit::Sprite(f, "Art", art, frames[i].sprite, {0, 120}, {240, 240}));
    kit::Text(f, "Line", frames[i].line, {0, -150}, {560, 90},
              {.size = 56, .colour = kit::kTextLight, .bold = true});
    // The adapter plays it in when its turn comes.
    kit::Tween<ink::TweenScale>(f, ink::Vec3{0.85f, 0.85f, 1}, ink::Vec3{1, 1, 1}, 0.35f,
                                ink::TweenEase::EaseOutBack);
    f.Active(i == 0);
    adapter.frames.push_back(ink::Ref<ink::SceneObject>(f.get()));
  }
  kit::Text(page, "Name", identity::kCompanionName, {0, -420}, {640, 80},
            {.size = 56, .colour = kit::kTextLight, .bold = true});
  kit::Text(page, "Hint", "Watch to the end to get your reward", {0, -500}, {640, 50},
            {.size = 30, .colour = kit::kTextLight});
  auto count = kit::Text(page, "Countdown", "5", {290, 570}, {96, 96},
                         {.size = 48, .colour = kit::kTextLight, .bold = true});
  adapter.countdown = ink::Ref<ink::Label>(count.Get<ink::Label>());
  auto close =
      kit::SpriteButton(page, "CloseButton", art, sprites::kButtonClose, {290, 570}, {96, 96});
  close.OnClick(kit::Call(&adapter, &HouseRewardedVideoAd::OnCloseClicked));
  adapter.closeButton = ink::Ref<ink::SceneObject>(close.get());
  return page.get();
}

}  // namespace

void BuildRewards(ink::Scene& scene, const kit::Art& art) {
  scene.CreateObject("UnlockOffer")->AddComponent<UnlockOffer>();
  BuildSparkles(scene, art);
  BuildDailyBonus(scene);
  BuildSurpriseBox(scene, art);
}

void BuildAds(ink::Scene& scene, const kit::Art& art) {
  const AdsMode mode = RunOptions::Current().ads;
  auto* obj = scene.CreateObject("AdvertisementManager");
  auto* manager = obj->AddComponent<AdvertisementManager>();
  manager->bannerAdPosition = eBannerAdPosition::BOTTOM;
  obj->AddComponent<BannerPlacement>();

  // The ads' pictures, above every panel; each starts hidden.
  auto* overlay = scene.CreateObject("Ads", &Camera(scene));

  auto* banner = scene.CreateObject("HouseBannerAd", obj)->AddComponent<HouseBannerAd>();
  banner->mode = mode;
  banner->configuration = {.showAdAt = eAdsLoop::MAINMENU,
                           .adCategory = eAdsCategory::CROSSPROMO,
                           .adType = eAdsType::BANNER,
                           .adPriority = 1};
  banner->strip = ink::Ref<ink::SceneObject>(BannerStrip(*overlay, art, *banner));

  auto* inter = scene.CreateObject("HouseInterstitialAd", obj)->AddComponent<HouseInterstitialAd>();
  inter->mode = mode;
  inter->configuration = {.showAdAt = eAdsLoop::GAMEOVER,
                          .adCategory = eAdsCategory::MONETIZATION,
                          .adType = eAdsType::INTERSTITIAL,
                          .adPriority = 1};
  inter->page = ink::Ref<ink::SceneObject>(InterstitialPage(*overlay, art, *inter));

  auto* video =
      scene.CreateObject("HouseRewardedVideoAd", obj)->AddComponent<HouseRewardedVideoAd>();
  video->mode = mode;
  video->configuration = {.showAdAt = eAdsLoop::INCENTIVIZED,
                          .adCategory = eAdsCategory::VIDEO,
                          .adType = eAdsType::REWARDEDVIDEO,
                          .adPriority = 1};
  video->page = ink::Ref<ink::SceneObject>(VideoPage(*overlay, art, *video));

  // Every build runs the Android lists (see AdvertisementManager).
  manager->androidBannerAds = {ink::Ref<BasicAdNetwork>(banner)};
  manager->androidInterstitialAndVideoAds = {ink::Ref<BasicAdNetwork>(inter),
                                             ink::Ref<BasicAdNetwork>(video)};

  SetDepth(*overlay, kAdsDepth);
  for (auto* page : overlay->children()) page->SetActive(false);
}

}  // namespace inkvale
