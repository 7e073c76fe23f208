#include "game/studio/CaptureGalleryScreenshot.h"

#include <cstdio>

#include "engine/core/Log.h"
#include "engine/core/WallClock.h"
#include "engine/services/Gallery.h"
#include "game/shell/ShortNote.h"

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
  saveFinished_ =
      gallery->saveFinished.Subscribe([this](const ink::GallerySave& s) { SaveFinished(s); });
  subscribed_ = true;
}

void CaptureGalleryScreenshot::TakeScreenshot(bool flashWhenSaved) {
  Subscribe();
  auto* gallery = scene().GetModule<ink::Gallery>();
  if (!gallery) {
    ink::Log::Warning("No gallery to save the picture in");
    ShortNote::Tell(scene(), kFailedNote);
    return;
  }
  // The picture shows the screen, not the note of an earlier picture.
  if (ShortNote* note = ShortNote::Find(scene())) {
    note->HideNote();
    note->HideFlash();
  }
  pending_.push_back(flashWhenSaved);
  StartRoutine(gallery->SaveScreenshot(BaseName(scene()), kAlbum, true));
}

void CaptureGalleryScreenshot::ScreenshotSaved() {
  ink::Log::Info("screenshot finished saving");
}

// The player hears of a picture when its outcome is known (a few frames after the tap, once the
// worker has written it), not at the tap.
void CaptureGalleryScreenshot::SaveFinished(const ink::GallerySave& save) {
  const bool flash = !pending_.empty() && pending_.front();
  if (!pending_.empty()) pending_.pop_front();
  ShortNote* note = ShortNote::Find(scene());
  if (!note) return;
  if (!save.saved) {
    note->Show(kFailedNote);
    return;
  }
  if (flash) note->Flash();
  note->Show(kSavedNote);
}

void CaptureGalleryScreenshot::ImageSaved() {
  ink::Log::Info(" finished saving");
}

}  // namespace inkvale
