#include "game/studio/CaptureGalleryScreenshot.h"

#include <cstdio>

#include "engine/core/Log.h"
#include "engine/core/WallClock.h"
#include "engine/services/Gallery.h"

namespace inkvale {

std::string CaptureGalleryScreenshot::BaseName(const ink::Scene& scene) {
  auto* clock = scene.GetModule<ink::WallClock>();
  ink::LocalDateTime t = clock ? clock->Now() : ink::LocalNow();
  char text[64];
  std::snprintf(text, sizeof text, "Inkvale %04d-%02d-%02d_%02d-%02d-%02d", t.year, t.month, t.day,
                t.hour, t.minute, t.second);
  return text;
}

void CaptureGalleryScreenshot::Start() {
  Subscribe();
}

// A holder made on first use may be asked for a picture before its start-up step has run.
void CaptureGalleryScreenshot::Subscribe() {
  if (subscribed_) return;
  auto* gallery = scene().GetModule<ink::Gallery>();
  if (!gallery) return;
  screenshotSaved_ = gallery->screenshotSaved.Subscribe([this] { ScreenshotSaved(); });
  imageSaved_ = gallery->imageSaved.Subscribe([this] { ImageSaved(); });
  subscribed_ = true;
}

void CaptureGalleryScreenshot::TakeScreenshot() {
  Subscribe();
  auto* gallery = scene().GetModule<ink::Gallery>();
  if (!gallery) {
    ink::Log::Warning("No gallery to save the picture in");
    return;
  }
  StartRoutine(gallery->SaveScreenshot(BaseName(scene()), kAlbum, true));
}

void CaptureGalleryScreenshot::ScreenshotSaved() {
  ink::Log::Info("screenshot finished saving");
}

void CaptureGalleryScreenshot::ImageSaved() {
  ink::Log::Info(" finished saving");
}

}  // namespace inkvale
