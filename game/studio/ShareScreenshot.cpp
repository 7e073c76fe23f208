#include "game/studio/ShareScreenshot.h"

#include <utility>

#include "engine/core/AtomicFile.h"
#include "engine/core/Log.h"
#include "engine/core/Worker.h"
#include "engine/render/Compositor.h"
#include "engine/render/FrameCopy.h"
#include "engine/render/Png.h"
#include "engine/render/Texture.h"
#include "engine/services/DataFolder.h"
#include "engine/services/Share.h"
#include "game/common/Identity.h"
#include "game/shell/ShortNote.h"

namespace inkvale {

std::string NativeShareTest::Message() {
  return std::string(kMessage) + "\n" + identity::StorePage(identity::kPackageId);
}

std::string NativeShareTest::SavedAtNote(const std::string& path) {
  return "No app took the picture. It is saved at " + path;
}

void NativeShareTest::OnShare() {
  // The shared picture shows the screen, not a note left by an earlier picture.
  if (ShortNote* note = ShortNote::Find(scene())) note->HideNote();
  StartRoutine(TakeSSAndShare());
}

ink::Routine NativeShareTest::TakeSSAndShare() {
  ink::Log::Info("Capture screen");
  co_await ink::WaitForEndOfFrame{};
  ink::Compositor* screen = scene().GetModule<ink::Compositor>();
  if (!screen) {
    ink::Log::Warning("Share: no screen to capture");
    co_return;
  }
  std::filesystem::path folder = ink::DataFolder::Of(scene());
  if (folder.empty()) {
    ink::Log::Warning("Share: no data folder to write the picture in");
    co_return;
  }
  // The frame only copies the screen; the picture is made, encoded and written on the worker,
  // and handed to the share sheet once its file is complete.
  struct Work {
    ink::FrameCopy frame;
    std::filesystem::path path;
    bool written = false;
    std::string error;
  };
  auto work = std::make_shared<Work>();
  work->frame = ink::CopyFrame(*screen);
  work->path = folder / kFileName;
  auto write = [work] {
    ink::TexturePtr picture = ink::PictureOf(std::move(work->frame));
    std::vector<uint8_t> png;
    work->written =
        ink::EncodePng(*picture, png, false, work->error) &&
        ink::WriteFileAtomically(work->path, std::string(png.begin(), png.end()), work->error);
  };
  auto handOn = [work, self = ink::Ref<NativeShareTest>(this)] {
    if (!work->written) {
      ink::Log::Warning("Share: could not write " + work->path.string() + ": " + work->error);
      return;  // nothing is shared without its picture
    }
    ink::Scene* scene = self ? &self->scene() : ink::Scene::Current();
    auto* share = scene ? scene->GetModule<ink::Share>() : nullptr;
    if (!share) return;
    // Without an app to send it with, the player learns where the picture is.
    if (!share->ShareMedia(work->path.string(), kSubject, Message(), true, identity::kPackageId) ||
        share->lastOutcome() != ink::Share::Outcome::Sent)
      ShortNote::Tell(*scene, SavedAtNote(std::filesystem::absolute(work->path).string()));
  };
  if (auto* worker = scene().GetModule<ink::WorkerModule>()) {
    worker->worker.Post(std::move(write), std::move(handOn));
  } else {
    write();
    handOn();
  }
}

}  // namespace inkvale
