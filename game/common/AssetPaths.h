#pragma once
// Asset folders and files the game loads by path (below the asset folder, without extension).
#include <string>

namespace inkvale::assets {

inline constexpr const char* kGirlsFolder = "TatooGirls";         // "TatooGirls/Girl-<n>"
inline constexpr const char* kDesignsFolder = "BodyTattoos";      // "BodyTattoos/<category>/<item>"
inline constexpr const char* kBackgroundsFolder = "Backgrounds";  // "Backgrounds/<item>"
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

}  // namespace inkvale::assets
