#pragma once
// Saves the screen into the gallery's "Inkvale" album, named after the local time.
#include <deque>
#include <string>

#include "engine/core/Event.h"
#include "engine/services/Gallery.h"
#include "game/shell/Singleton.h"

namespace inkvale {

class CaptureGalleryScreenshot : public Singleton<CaptureGalleryScreenshot> {
 public:
  static constexpr const char* kAlbum = "Inkvale";

  // "Inkvale " + the local date and time as "yyyy-MM-dd_HH-mm-ss", on the scene's clock.
  static std::string BaseName(const ink::Scene& scene);

  static constexpr const char* kSavedNote = "Saved to Pictures";
  static constexpr const char* kFailedNote = "The picture could not be saved";

  // flashWhenSaved: the camera's white flash once the picture is kept (the settings bar's camera,
  // whose picture is taken at once); the final screen's camera flashes before its picture.
  void TakeScreenshot(bool flashWhenSaved = false);
  void ScreenshotSaved();
  void ImageSaved();

  void Start() override;

 private:
  // Every save's outcome, once it is known: the note (and the flash) for the player.
  void SaveFinished(const ink::GallerySave& save);

  void Subscribe();
  ink::Subscription screenshotSaved_;
  ink::Subscription imageSaved_;
  ink::Subscription saveFinished_;
  // One entry a save on its way, oldest first: whether it flashes once its outcome is known.
  std::deque<bool> pending_;
  bool subscribed_ = false;
};

}  // namespace inkvale
