/*
 * Checks a share request, passes it to the subclass's Open and records how it ended. The desktop
 * version tries the mail composer first and then the file manager; falling back to the latter sets
 * a flag through FolderShownOnly, which ShareMedia reads after Open returns.
 */
#include "engine/services/Share.h"

#include <filesystem>
#include <system_error>

#include "engine/core/Log.h"

namespace ink {

bool Share::ShareMedia(const std::string& mediaPath, const std::string& subject,
                       const std::string& message, bool isImage, const std::string& authority) {
  // Reset before the checks, so a refused request does not leave the previous call's outcome or
  // folder flag behind.
  lastOutcome_ = Outcome::NotShared;
  folderOnly_ = false;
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
    Log::Warning("Share: could not share '" + mediaPath + "': " + why);
    return false;
  }
  // Reached only when Open succeeded, so refused and failed requests are not in shared().
  shared_.push_back(std::move(r));
  lastOutcome_ = folderOnly_ ? Outcome::FolderShown : Outcome::Sent;
  return true;
}

// Without a launcher given, real programs are started; tests can pass a RecordingLauncher.
DesktopShare::DesktopShare(std::unique_ptr<ProgramLauncher> launcher)
    : launcher_(launcher ? std::move(launcher) : std::make_unique<SpawnLauncher>()) {}

bool DesktopShare::Open(const ShareRequest& request, std::string& why) {
  std::error_code ec;
  std::filesystem::path file = std::filesystem::absolute(request.mediaPath, ec);
  if (ec) file = request.mediaPath;
  Log::Info("Sharing " + file.string() + ": " + request.subject);
  std::string mailWhy;
  // True means the composer was started, not that a mail was sent; ShareMedia then reports Sent.
  if (launcher_->Start("xdg-email",
                       {"--utf8", "--subject", request.subject, "--body", request.message,
                        "--attach", file.string()},
                       mailWhy))
    return true;
  std::string folderWhy;
  if (launcher_->Start("xdg-open", {file.parent_path().string()}, folderWhy)) {
    Log::Warning("Share: " + mailWhy + "; showing the folder of the picture instead");
    FolderShownOnly();
    return true;
  }
  // Both starts failed, so the warning names both reasons.
  why = mailWhy + "; " + folderWhy;
  return false;
}

bool RecordingShare::Open(const ShareRequest& request, std::string&) {
  Log::Info("Sharing " + request.mediaPath + ": " + request.subject);
  return true;
}

}  // namespace ink
