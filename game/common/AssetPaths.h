#pragma once
// Asset folders and files the game loads by path (below the asset folder, without extension).
#include <string>

namespace inkvale::assets {

inline constexpr const char* kGirlsFolder = "TatooGirls";         // "TatooGirls/Girl-<n>"
inline constexpr const char* kDesignsFolder = "BodyTattoos";      // "BodyTattoos/<category>/<item>"
inline constexpr const char* kBackgroundsFolder = "Backgrounds";  // "Backgrounds/<item>"
inline constexpr const char* kThumbsFolder = "Thumbs";            // small copies for the grids
inline constexpr const char* kAudioFolder = "Audio";
inline constexpr const char* kAtlas = "UI/atlas";
inline constexpr const char* kMenuBackground = "UI/menu_background";  // 720 x 1280, opaque

inline constexpr const char* kAdsFolder = "Ads";
// House ads for the companion game. The banner is 720 x 100, the interstitial 720 x 1280 with
// its top-right corner left clear for a close button.
inline constexpr const char* kAdBanner = "Ads/banner";
inline constexpr const char* kAdInterstitial = "Ads/interstitial";
// Layers of the rewarded video, which the game animates over about 5 s: the page (720 x 1280),
// the girl (520 x 624), the logo (600 x 240), the call to action (400 x 120) and four salon
// things (120 x 120 each).
inline constexpr const char* kAdVideoBackground = "Ads/video-bg";
inline constexpr const char* kAdVideoHero = "Ads/video-hero";
inline constexpr const char* kAdVideoLogo = "Ads/video-logo";
inline constexpr const char* kAdVideoCallToAction = "Ads/video-cta";
inline constexpr const char* kAdVideoProps[] = {"Ads/video-lipstick", "Ads/video-varnish",
                                                "Ads/video-dryer", "Ads/video-comb"};

inline std::string GirlPath(int index) {
  return std::string(kGirlsFolder) + "/Girl-" + std::to_string(index);
}
inline std::string DesignPath(const std::string& category, const std::string& item) {
  return std::string(kDesignsFolder) + "/" + category + "/" + item;
}
inline std::string BackgroundPath(const std::string& item) {
  return std::string(kBackgroundsFolder) + "/" + item;
}
inline std::string AudioPath(const std::string& clip) {
  return std::string(kAudioFolder) + "/" + clip;
}
// 96 x 96: the design's ink scaled to fill the square, centred on transparency.
inline std::string DesignThumbPath(const std::string& category, const std::string& item) {
  return std::string(kThumbsFolder) + "/" + DesignPath(category, item);
}
// 90 x 160: the whole page at an eighth of its size.
inline std::string BackgroundThumbPath(const std::string& item) {
  return std::string(kThumbsFolder) + "/" + BackgroundPath(item);
}

}  // namespace inkvale::assets
