#pragma once
// The picture gallery: screenshots and pictures saved into a named album. On a phone this is the
// system gallery; the desktop keeps albums as folders of PNG files.
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneModule.h"
#include "engine/render/Texture.h"

namespace ink {

class Gallery : public SceneModule {
 public:
  // Raised after a screenshot saved with the notify flag, and after every SaveImage.
  Event<> screenshotSaved;
  Event<> imageSaved;

  // A waiting routine for the caller to start on its component: it captures the screen as drawn
  // at the end of the frame in which it starts and stores it in the album under a file name made
  // from baseName (a running number, the date and ".png" are added). With notify set it then
  // raises screenshotSaved. A failed save raises nothing (the reason goes to the log).
  Routine SaveScreenshot(std::string baseName, std::string album, bool notify);
  // Stores a picture in the album; raises imageSaved when it was stored.
  bool SaveImage(const Texture& picture, const std::string& baseName, const std::string& album);

  // Every picture stored so far, oldest first.
  const std::vector<std::filesystem::path>& saved() const { return saved_; }

 protected:
  // Stores the picture; false with why set when it cannot.
  virtual bool Store(const Texture& picture, const std::string& baseName, const std::string& album,
                     std::filesystem::path& where, std::string& why) = 0;

 private:
  bool Keep(const Texture& picture, const std::string& baseName, const std::string& album);
  std::vector<std::filesystem::path> saved_;
};

// Albums are folders below root: root/<album>/<baseName>_<n>_<yyyy-MM-dd>.png, n the first
// number not yet taken, so two saves in the same second never overwrite each other.
class DesktopGallery : public Gallery {
 public:
  explicit DesktopGallery(std::filesystem::path root) : root_(std::move(root)) {}
  const std::filesystem::path& root() const { return root_; }

 protected:
  bool Store(const Texture& picture, const std::string& baseName, const std::string& album,
             std::filesystem::path& where, std::string& why) override;

 private:
  std::filesystem::path root_;
};

// Keeps the pictures in memory, for tests.
class RecordingGallery : public Gallery {
 public:
  struct Picture {
    std::string album;
    std::string baseName;
    TexturePtr picture;
  };
  const std::vector<Picture>& pictures() const { return pictures_; }

 protected:
  bool Store(const Texture& picture, const std::string& baseName, const std::string& album,
             std::filesystem::path& where, std::string& why) override;

 private:
  std::vector<Picture> pictures_;
};

}  // namespace ink
