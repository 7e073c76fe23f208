#pragma once
// The picture gallery: screenshots and pictures saved into a named album. On a phone this is the
// system gallery; the desktop keeps albums as folders of PNG files.
#include <cstddef>
#include <filesystem>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneModule.h"
#include "engine/render/Texture.h"

namespace ink {

// What became of one save, known on the main thread once the picture is written or is not.
struct GallerySave {
  bool saved = false;
  std::string baseName;
  std::string album;
  std::string date;             // the local date, yyyy-MM-dd, when the save was asked for
  std::filesystem::path where;  // saved: the file
  std::string why;              // not saved: the reason, also in the log
};

// Pictures are encoded and stored on the scene's worker thread (the current scene's; without
// one, at once), so no frame waits for the file: the frame only copies the screen. Everything a
// save reports (the notifications below, saved(), lastSave()) happens afterwards on the main
// thread, in the `done` of its job, in the order the saves were asked for.
class Gallery : public SceneModule {
 public:
  // Raised after a screenshot saved with the notify flag, and after every SaveImage.
  Event<> screenshotSaved;
  Event<> imageSaved;
  // Raised after every save, stored or not, with its outcome (a note for the player hangs here).
  Event<const GallerySave&> saveFinished;

  // A waiting routine for the caller to start on its component: it captures the screen as drawn
  // at the end of the frame in which it starts and stores it in the album under a file name made
  // from baseName (a running number, the date and ".png" are added). With notify set it then
  // raises screenshotSaved. A failed save raises nothing but saveFinished (the reason goes to the
  // log).
  Routine SaveScreenshot(std::string baseName, std::string album, bool notify);
  // Stores a copy of the picture in the album; raises imageSaved once it was stored. False, with
  // an error in the log, for a name that would leave the album (nothing is then saved), and,
  // where the save happens at once (no worker), for a picture that could not be stored.
  bool SaveImage(const Texture& picture, const std::string& baseName, const std::string& album);
  // Stores a file as it is (an animation, say) in the album under fileName, or under fileName
  // with "_<n>" before its extension when that is taken; atomically. Safe on the worker thread:
  // it touches nothing of the scene and no other state of the gallery. False with why set.
  virtual bool StoreFile(const std::string& bytes, const std::string& fileName,
                         const std::string& album, std::filesystem::path& where, std::string& why);
  // Main thread, once StoreFile succeeded: listed in saved(), imageSaved raised.
  void FileStored(const std::filesystem::path& where);

  // Every picture stored so far, oldest first.
  const std::vector<std::filesystem::path>& saved() const { return saved_; }
  // The outcome of the last save that finished; none before the first.
  const std::optional<GallerySave>& lastSave() const { return lastSave_; }
  // Saves asked for whose outcome is not known yet.
  std::size_t savesInFlight() const { return inFlight_; }

 protected:
  // Runs on the worker thread with a picture nothing else holds: stores it under the save's
  // names and sets where, or returns false with why set. It may read only the save and what
  // never changes after the gallery is made (not the clock: the date comes in the save).
  virtual bool Store(const Texture& picture, GallerySave& save) = 0;
  // Runs on the main thread after Store succeeded, before anything is raised.
  virtual void Stored(const TexturePtr& /*picture*/, GallerySave& /*save*/) {}

 private:
  // Posts the making (picture) and the store of a picture; notice (may be null) is raised once
  // it was stored.
  bool Keep(std::function<TexturePtr()> picture, const std::string& baseName,
            const std::string& album, Event<>* notice);
  std::vector<std::filesystem::path> saved_;
  std::optional<GallerySave> lastSave_;
  std::size_t inFlight_ = 0;
};

// Albums are folders below root: root/<album>/<baseName>_<n>_<yyyy-MM-dd>.png, n the first
// number not yet taken, so two saves in the same second never overwrite each other.
class DesktopGallery : public Gallery {
 public:
  explicit DesktopGallery(std::filesystem::path root) : root_(std::move(root)) {}
  const std::filesystem::path& root() const { return root_; }
  bool StoreFile(const std::string& bytes, const std::string& fileName, const std::string& album,
                 std::filesystem::path& where, std::string& why) override;

 protected:
  bool Store(const Texture& picture, GallerySave& save) override;

 private:
  std::filesystem::path root_;
};

// Keeps the pictures in memory, for tests (named "<album>/<baseName>_<n>").
class RecordingGallery : public Gallery {
 public:
  struct Picture {
    std::string album;
    std::string baseName;
    TexturePtr picture;
  };
  const std::vector<Picture>& pictures() const { return pictures_; }
  struct File {
    std::string album;
    std::string fileName;
    std::string bytes;
  };
  std::vector<File> files() const;
  bool StoreFile(const std::string& bytes, const std::string& fileName, const std::string& album,
                 std::filesystem::path& where, std::string& why) override;

 protected:
  bool Store(const Texture& picture, GallerySave& save) override;
  void Stored(const TexturePtr& picture, GallerySave& save) override;

 private:
  std::vector<Picture> pictures_;
  mutable std::mutex filesMutex_;  // StoreFile runs on the worker thread
  std::vector<File> files_;
};

}  // namespace ink
