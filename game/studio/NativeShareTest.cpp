/*
 * Captures the screen, encodes it as a PNG in the data folder and passes the file's path to the
 * share sheet. OnShare starts one routine that does it all after a single wait, and a step that
 * fails logs a warning and ends the routine before the share.
 */
#include "game/studio/NativeShareTest.h"

#include "engine/core/AtomicFile.h"
#include "engine/core/Log.h"
#include "engine/render/Compositor.h"
#include "engine/render/Png.h"
#include "engine/render/Texture.h"
#include "engine/services/DataFolder.h"
#include "engine/services/Share.h"
#include "game/common/Identity.h"

namespace inkvale {

std::string NativeShareTest::Message() {
  return std::string(kMessage) + "\n" + identity::StorePage(identity::kPackageId);
}

void NativeShareTest::OnShare() {
  StartRoutine(TakeSSAndShare());
}

ink::Routine NativeShareTest::TakeSSAndShare() {
  ink::Log::Info("Capture screen");
  // The pixels are read once the frame is drawn; read earlier, they could miss part of it.
  co_await ink::WaitForEndOfFrame{};
  ink::Compositor* screen = scene().GetModule<ink::Compositor>();
  if (!screen) {
    ink::Log::Warning("Share: no screen to capture");
    co_return;
  }
  const int w = screen->width(), h = screen->height();
  std::vector<ink::Color32> pixels;
  screen->ReadPixels(0, 0, w, h, pixels);
  ink::Texture picture(w, h, ink::TextureFormat::RGB24);
  picture.SetPixels32(pixels);
  picture.Apply();

  std::filesystem::path folder = ink::DataFolder::Of(scene());
  if (folder.empty()) {
    ink::Log::Warning("Share: no data folder to write the picture in");
    co_return;
  }
  // The name is fixed, so a new share replaces the picture of the last one.
  std::filesystem::path path = folder / kFileName;
  std::vector<uint8_t> png;
  std::string error;
  if (!ink::EncodePng(picture, png, false, &error) ||
      !ink::WriteFileAtomically(path, std::string(png.begin(), png.end()), error)) {
    ink::Log::Warning("Share: could not write " + path.string() + ": " + error);
    co_return;  // nothing is shared without its picture
  }
  if (auto* share = scene().GetModule<ink::Share>())
    share->ShareMedia(path.string(), kSubject, Message(), true, identity::kPackageId);
}

}  // namespace inkvale
