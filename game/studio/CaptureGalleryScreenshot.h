#pragma once
// Saves the screen into the gallery's "Inkvale" album, named after the local time.
#include <string>

#include "engine/core/Event.h"
#include "game/shell/Singleton.h"

namespace inkvale {

class CaptureGalleryScreenshot : public Singleton<CaptureGalleryScreenshot> {
 public:
  static constexpr const char* kAlbum = "Inkvale";

  // "Inkvale " + the local date and time as "yyyy-MM-dd_HH-mm-ss", on the scene's clock.
  static std::string BaseName(const ink::Scene& scene);

  void TakeScreenshot();
  void ScreenshotSaved();
  void ImageSaved();

  void Start() override;

 private:
  void Subscribe();
  ink::Subscription screenshotSaved_;
  ink::Subscription imageSaved_;
  bool subscribed_ = false;
};

}  // namespace inkvale
