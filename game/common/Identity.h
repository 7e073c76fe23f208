#pragma once
// Who the game is in the stores, and the companion game its menus and ads promote.
#include <string>

namespace inkvale::identity {

inline constexpr const char* kGameName = "Inkvale";
inline constexpr const char* kPackageId = "com.inkvale.tattoo";
inline constexpr const char* kCompanionName = "Glamvale Salon";
inline constexpr const char* kCompanionPackageId = "com.inkvale.glamvale";
inline constexpr const char* kFeedbackAddress = "feedback@inkvale.example";

// The desktop has no store app: a store page is the store's web page for a package.
inline std::string StorePage(const std::string& packageId) {
  return "https://play.google.com/store/apps/details?id=" + packageId;
}

}  // namespace inkvale::identity
