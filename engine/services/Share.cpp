#include "engine/services/Share.h"

#include <filesystem>
#include <system_error>

#include "engine/core/Log.h"

namespace ink {

bool Share::ShareMedia(const std::string& mediaPath, const std::string& subject,
                       const std::string& message, bool isImage, const std::string& authority) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(mediaPath, ec)) {
    Log::Error("Share: the file '" + mediaPath + "' does not exist");
    return false;
  }
  if (authority.empty()) {
    Log::Error("Share: the authority is empty");
    return false;
  }
  ShareRequest r{mediaPath, subject, message, isImage, authority};
  std::string why;
  if (!Open(r, why)) {
    Log::Error("Share: could not share '" + mediaPath + "': " + why);
    return false;
  }
  shared_.push_back(std::move(r));
  return true;
}

bool DesktopShare::Open(const ShareRequest& request, std::string&) {
  Log::Info("Sharing " + request.mediaPath + ": " + request.subject);
  return true;
}

}  // namespace ink
