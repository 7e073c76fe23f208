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
