#pragma once
// The share sheet: hands a file with a subject and a message to the apps that can send it. The
// desktop has no share sheet: it hands the picture to the desktop's own tools instead.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/SceneModule.h"
#include "engine/services/Programs.h"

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
  // authority. Returns at once; nothing waits for the share to complete. A desktop that cannot
  // take the file is a warning in the log.
  bool ShareMedia(const std::string& mediaPath, const std::string& subject,
                  const std::string& message, bool isImage, const std::string& authority);

  // Every request handed on, oldest first.
  const std::vector<ShareRequest>& shared() const { return shared_; }

  // Where the last request went: to an app that sends it, only to a view of the folder holding
  // the file (no app to send it with answered), or nowhere.
  enum class Outcome { Sent, FolderShown, NotShared };
  Outcome lastOutcome() const { return lastOutcome_; }

 protected:
  // Opens the sheet; false with why set when it cannot. An implementation that could only show
  // the file's folder calls FolderShownOnly().
  virtual bool Open(const ShareRequest& request, std::string& why) = 0;
  void FolderShownOnly() { folderOnly_ = true; }

 private:
  std::vector<ShareRequest> shared_;
  Outcome lastOutcome_ = Outcome::NotShared;
  bool folderOnly_ = false;
};

// The mail composer with the picture attached and the subject and message filled in
// (xdg-email); where that cannot start, the file manager on the folder that holds the picture
// (xdg-open). Paths are made absolute, so none starts with "-".
class DesktopShare : public Share {
 public:
  explicit DesktopShare(std::unique_ptr<ProgramLauncher> launcher = nullptr);
  ProgramLauncher& launcher() { return *launcher_; }

 protected:
  bool Open(const ShareRequest& request, std::string& why) override;

 private:
  std::unique_ptr<ProgramLauncher> launcher_;
};

// Starts nothing: logs "Sharing <path>: <subject>" and keeps the request (headless runs, tests).
class RecordingShare : public Share {
 protected:
  bool Open(const ShareRequest& request, std::string& why) override;
};

}  // namespace ink
