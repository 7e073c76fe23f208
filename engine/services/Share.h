#pragma once
// The share sheet: hands a file with a subject and a message to the apps that can send it. The
// desktop has no share sheet, so its service only logs what would be shared.
#include <string>
#include <vector>

#include "engine/core/SceneModule.h"

namespace ink {

struct ShareRequest {
  std::string mediaPath;
  std::string subject;
  std::string message;
  bool isImage = true;
  std::string authority;  // the app's package identifier
};

class Share : public SceneModule {
 public:
  // Refuses, with an error in the log, a path of a file that does not exist and an empty
  // authority. Returns at once; nothing waits for the share to complete.
  bool ShareMedia(const std::string& mediaPath, const std::string& subject,
                  const std::string& message, bool isImage, const std::string& authority);

  // Every request handed on, oldest first.
  const std::vector<ShareRequest>& shared() const { return shared_; }

 protected:
  // Opens the sheet; false with why set when it cannot.
  virtual bool Open(const ShareRequest& request, std::string& why) = 0;

 private:
  std::vector<ShareRequest> shared_;
};

// Logs "Sharing <path>: <subject>" and keeps the request.
class DesktopShare : public Share {
 protected:
  bool Open(const ShareRequest& request, std::string& why) override;
};

}  // namespace ink
