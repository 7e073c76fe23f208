#include "game/scene/RewardsScene.h"

#include <cstring>

#include "engine/assets/Assets.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/render/Graphic.h"
#include "engine/render/ParticleEmitter.h"
#include "engine/ui/PicturesOnShow.h"
#include "engine/ui/Widget.h"
#include "game/ads/AdvertisementManager.h"
#include "game/ads/BannerPlacement.h"
#include "game/ads/HouseAds.h"
#include "game/common/AssetPaths.h"
#include "game/common/Catalogue.h"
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

constexpr ink::Color kPromoViolet{0.36f, 0.20f, 0.62f, 1};
// The house ads' pink page (as the pictures' lower half) and their dark violet ink.
constexpr ink::Color kAdPagePink{0.99f, 0.82f, 0.90f, 1};
constexpr ink::Color kAdInk{0.27f, 0.15f, 0.36f, 1};
// The top-right corner the full-page pictures keep clear: the close button and the countdown.
constexpr ink::Vec2 kAdCorner{264, 544};
// The interstitial's picture has its logo up to about 110 pixels from its top: the close button
// sits above it, clear of the logo's star.
constexpr ink::Vec2 kInterstitialClose{292, 584};

void SetDepth(ink::SceneObject& o, int depth) {
  for (auto* g : o.GetComponents<ink::Graphic>()) g->depth = depth;
  for (auto* c : o.children()) SetDepth(*c, depth);
}

void BuildSparkles(ink::Scene& scene, const kit::Art& art) {
  auto* obj = scene.CreateObject("ShineParticles", &Camera(scene));
  AddShineEmitter(*obj, art).depth = kSparklesDepth;
  auto* audio = obj->AddComponent<ink::AudioSource>();
  audio->playOnAwake = false;
  if (auto* assets = scene.GetModule<ink::Assets>())
    audio->clip = ink::AudioClip::Load(
        assets->ResolveSound(assets::AudioPath(sounds::kLevelSuccess)).string());
  obj->AddComponent<EmitShineParticles>();
}

void BuildDailyBonus(ink::Scene& scene) {
  auto* obj = scene.CreateObject("DailyBonus");
  auto* bonus = obj->AddComponent<DailyBonusHalvex>();
  for (int h : rewardvalues::kBonusHours) bonus->hoursSlots.push_back(h);
  for (const auto& d : rewardvalues::kBonusDesigns) {
    bonus->itemsName.push_back(d.name);
    bonus->itemsTextures.push_back({d.Path()});
  }
  bonus->DBitemsCount = 6;
}

// On the main menu, beside the play button.
void BuildSurpriseBox(ink::Scene& scene, const kit::Art& art) {
  auto* holder = scene.CreateObject("SurprizeBox", &Camera(scene));
  auto* box = holder->AddComponent<SurprizeBox>();
  for (const auto& p : rewardvalues::kSurprisePrizes) {
    box->categoriesText.push_back(p.name);
    box->categoriesTextures.push_back({p.Path()});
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

// The page a tap lands on, under each full-page ad's picture: its colour covers the whole window,
// whatever its shape, so nothing of the screen beneath shows beside the ad.
kit::Node AdPage(ink::SceneObject& parent, const std::string& name, ink::Color colour) {
  auto page = kit::Fill(parent, name, {0, 0}, {2 * kit::kPageWidth, 2 * kit::kPageHeight}, colour);
  page.Tappable(0).CoverWindow();
  return page;
}

// An ad's picture, decoded when its page is first shown rather than with the scene: most runs
// never see most of them.
kit::Node LazyPicture(kit::Node page, kit::Node parent, const std::string& name, const char* asset,
                      ink::Vec2 at, ink::Vec2 size) {
  auto picture = kit::Picture(parent, name, nullptr, at, size);
  auto* onShow = page->GetComponent<ink::PicturesOnShow>();
  if (!onShow) onShow = page->AddComponent<ink::PicturesOnShow>();
  onShow->Add(*picture.Get<ink::TextureWidget>(), asset);
  return picture;
}

ink::SceneObject* BannerStrip(ink::SceneObject& parent, HouseBannerAd& adapter) {
  // Decoded when the banner first shows, which is never before consent.
  auto strip = kit::Picture(parent, "HouseBanner", nullptr, {0, -590}, {kit::kPageWidth, 100});
  strip->AddComponent<ink::PicturesOnShow>()->Add(*strip.Get<ink::TextureWidget>(),
                                                  assets::kAdBanner);
  strip.ToBottom().Tappable(0).OnClick(kit::Call(&adapter, &HouseBannerAd::OnBannerClicked));
  return strip.get();
}

ink::SceneObject* InterstitialPage(ink::SceneObject& parent, const kit::Art& art,
                                   HouseInterstitialAd& adapter) {
  auto page = AdPage(parent, "HouseInterstitial", kAdPagePink);
  LazyPicture(page, page, "Art", assets::kAdInterstitial, {0, 0},
              {kit::kPageWidth, kit::kPageHeight});
  // The picture's own "PLAY FREE" pill.
  kit::Box(page, "InstallButton", {0, -512}, {400, 120})
      .Tappable(0)
      .OnClick(kit::Call(&adapter, &HouseInterstitialAd::OnInstallClicked));
  // In the top-right corner, above the logo's star.
  kit::SpriteButton(page, "CloseButton", art, sprites::kButtonClose, kInterstitialClose, {96, 96})
      .OnClick(kit::Call(&adapter, &HouseInterstitialAd::OnCloseClicked));
  return page.get();
}

// A layer of the video that the adapter shows `at` seconds in; its entrance is a tween on the
// layer's own object.
kit::Node VideoLayer(kit::Node page, HouseRewardedVideoAd& adapter, const std::string& name,
                     ink::Vec2 where, float at) {
  auto layer = kit::Group(page, name, where);
  adapter.layers.push_back({ink::Ref<ink::SceneObject>(layer.get()), at});
  return layer;
}

// The promotion, about five seconds: the girl rises in, the salon things pop in round her one
// after the other and bob, the logo drops in, the call to action grows in and pulses.
ink::SceneObject* VideoPage(ink::SceneObject& parent, const kit::Art& art,
                            HouseRewardedVideoAd& adapter) {
  auto page = AdPage(parent, "HouseVideo", kAdPagePink);
  LazyPicture(page, page, "Background", assets::kAdVideoBackground, {0, 0},
              {kit::kPageWidth, kit::kPageHeight})
      .CoverWindow(true);

  constexpr ink::Vec2 kHeroAt{0, -20};
  constexpr float kHeroHalf = 312;  // half the picture's height
  auto hero = VideoLayer(page, adapter, "Hero", kHeroAt, 0);
  kit::Tween<ink::TweenPosition>(hero, ink::Vec3{0, -720, 0}, ink::Vec3{kHeroAt.x, kHeroAt.y, 0},
                                 0.6f, ink::TweenEase::EaseOut);
  // She breathes from her shoulders, the picture's bottom edge.
  auto breath = kit::Group(hero, "Breath", {0, -kHeroHalf});
  kit::Pulse(breath, 1.03f, 2.4f);
  LazyPicture(page, breath, "Girl", assets::kAdVideoHero, {0, kHeroHalf}, {520, 624});

  constexpr ink::Vec2 kPropsAt[] = {{-250, 140}, {250, 90}, {-255, -190}, {255, -220}};
  constexpr const char* kPropNames[] = {"Lipstick", "Varnish", "Dryer", "Comb"};
  for (int i = 0; i < 4; ++i) {
    auto prop = VideoLayer(page, adapter, kPropNames[i], kPropsAt[i], 0.8f + 0.4f * float(i));
    kit::Tween<ink::TweenScale>(prop, ink::Vec3{0.1f, 0.1f, 1}, ink::Vec3{1, 1, 1}, 0.35f,
                                ink::TweenEase::EaseOutBack);
    auto bob = kit::Group(prop, "Bob");
    auto* t =
        kit::Tween<ink::TweenPosition>(bob, ink::Vec3{0, -6, 0}, ink::Vec3{0, 6, 0},
                                       0.8f + 0.1f * float(i), ink::TweenEase::EaseInOut, true);
    t->style = ink::TweenStyle::PingPong;
    LazyPicture(page, bob, "Picture", assets::kAdVideoProps[i], {0, 0}, {120, 120});
  }

  constexpr ink::Vec2 kLogoAt{0, 390};
  auto logo = VideoLayer(page, adapter, "Logo", kLogoAt, 1.5f);
  kit::Tween<ink::TweenPosition>(logo, ink::Vec3{0, 820, 0}, ink::Vec3{kLogoAt.x, kLogoAt.y, 0},
                                 0.5f, ink::TweenEase::EaseOutBack);
  LazyPicture(page, logo, "Picture", assets::kAdVideoLogo, {0, 0}, {540, 216});

  auto cta = VideoLayer(page, adapter, "CallToAction", {0, -440}, 3);
  kit::Tween<ink::TweenScale>(cta, ink::Vec3{0.3f, 0.3f, 1}, ink::Vec3{1, 1, 1}, 0.35f,
                              ink::TweenEase::EaseOutBack);
  auto install =
      LazyPicture(page, cta, "InstallButton", assets::kAdVideoCallToAction, {0, 0}, {400, 120});
  kit::Pulse(install, 1.06f);
  install.Tappable(0).OnClick(kit::Call(&adapter, &HouseRewardedVideoAd::OnInstallClicked));

  constexpr ink::Vec2 kHintAt{0, -560};
  constexpr kit::TextStyle kHintStyle{.size = 28, .colour = kAdInk, .bold = true};
  // Shown at the end, when the hint below goes with the countdown.
  auto earned = VideoLayer(page, adapter, "Earned", kHintAt, HouseRewardedVideoAd::kVideoSeconds);
  kit::Text(earned, "Label", "Reward earned: close the ad to get it", {0, 0}, {640, 44},
            kHintStyle);
  auto mark = kit::Fill(page, "AdMark", {-296, 592}, {64, 36}, kAdInk);
  kit::Text(mark, "Label", "AD", {0, 0}, {60, 32},
            {.size = 20, .colour = kit::kTextLight, .bold = true});

  auto ring = kit::Sprite(page, "Countdown", art, sprites::kCountdown, kAdCorner);
  auto seconds = kit::Text(ring, "Seconds", "5", {0, 0}, {96, 96},
                           {.size = 48, .colour = kit::kTextLight, .bold = true});
  // The hint belongs to the countdown and goes with it.
  kit::Text(ring, "Hint", "Watch to the end to get your reward",
            {kHintAt.x - kAdCorner.x, kHintAt.y - kAdCorner.y}, {640, 44}, kHintStyle);
  adapter.countdown = ink::Ref<ink::SceneObject>(ring.get());
  adapter.secondsLeft = ink::Ref<ink::Label>(seconds.Get<ink::Label>());
  auto close =
      kit::SpriteButton(page, "CloseButton", art, sprites::kButtonClose, kAdCorner, {96, 96});
  close.OnClick(kit::Call(&adapter, &HouseRewardedVideoAd::OnCloseClicked));
  adapter.closeButton = ink::Ref<ink::SceneObject>(close.get());
  for (auto& layer : adapter.layers) layer.object->SetActive(false);
  return page.get();
}

}  // namespace

ink::ParticleEmitter& AddShineEmitter(ink::SceneObject& on, const kit::Art& art) {
  on.transform().localPosition = {0, 100, 0};
  auto* emitter = on.AddComponent<ink::ParticleEmitter>(uint32_t(0x5eed));
  emitter->texture = art.Cut(sprites::kSparkle);
  emitter->rate = 40;
  emitter->lifetime = 1.2f;
  emitter->speed = 420;
  emitter->size = 56;
  return *emitter;
}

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
  banner->strip = ink::Ref<ink::SceneObject>(BannerStrip(*overlay, *banner));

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
