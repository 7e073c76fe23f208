/*
 * Turns a screen capture or a texture into a stored picture and reports the outcome.
 * SaveScreenshot and SaveImage each hand Keep a function that yields a picture of their own; Keep
 * splits the rest into a job, which makes and stores the picture, and a done step, which updates
 * the gallery's state and raises the events. Both share one heap-held work record, so the job must
 * finish before done reads it. Subclasses decide where the bytes go through Store, Stored and
 * StoreFile.
 */
#include "engine/services/Gallery.h"

#include <system_error>
#include <utility>

#include "engine/core/AtomicFile.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/WallClock.h"
#include "engine/core/Worker.h"
#include "engine/render/Compositor.h"
#include "engine/render/FrameCopy.h"
#include "engine/render/Png.h"

namespace ink {

namespace {

// The local date, yyyy-MM-dd, on the game's clock.
std::string LocalDate() {
  // The first ten characters of the ISO form are the yyyy-MM-dd part; the time after them is cut
  // off.
  return FormatIsoLocal(LocalNow()).substr(0, 10);
}

// A name from the game must not climb out of the album or name a folder.
bool PlainName(const std::string& s) {
  // Only a whole name of "." or ".." is refused, so "a..b" passes: without a separator it cannot
  // leave the folder. A zero byte is refused because system calls would end the path there.
  return !s.empty() && s != "." && s != ".." && s.find('/') == std::string::npos &&
         s.find('\\') == std::string::npos && s.find('\0') == std::string::npos;
}

}  // namespace

Routine Gallery::SaveScreenshot(std::string baseName, std::string album, bool notify) {
  co_await WaitForEndOfFrame{};
  Compositor* c = Compositor::Current();
  if (!c) {
    Log::Error("Gallery: no screen to capture");
    co_return;
  }
  // The frame pays for one copy of the screen; the picture is made from it on the worker.
  auto frame = std::make_shared<FrameCopy>(CopyFrame(*c));
  // The copy sits behind a shared_ptr because std::function needs a callable it can copy. The
  // function moves the pixels out, so it can give the picture only once.
  Keep(
      [frame]() mutable {
        TexturePtr shot = PictureOf(std::move(*frame));  // in the copy's own bytes
        frame.reset();
        return shot;
      },
      baseName, album, notify ? &screenshotSaved : nullptr);
}

bool Gallery::SaveImage(const Texture& picture, const std::string& baseName,
                        const std::string& album) {
  // The caller may change or drop its texture as soon as this returns, so the worker gets a
  // separate one with the same size, format and bytes.
  auto copy = std::make_shared<Texture>(picture.width(), picture.height(), picture.format());
  copy->mutableData() = picture.data();
  return Keep([copy] { return copy; }, baseName, album, &imageSaved);
}

bool Gallery::Keep(std::function<TexturePtr()> picture, const std::string& baseName,
                   const std::string& album, Event<>* notice) {
  // Checked before the count goes up: a refused name leaves savesInFlight() as it was and raises
  // no event, not even saveFinished.
  if (!PlainName(baseName) || !PlainName(album)) {
    Log::Error("Gallery: refusing the picture name '" + baseName + "' in album '" + album + "'");
    return false;
  }
  ++inFlight_;
  struct Work {
    std::function<TexturePtr()> make;
    TexturePtr picture;
    GallerySave save;
  };
  auto work = std::make_shared<Work>();
  work->make = std::move(picture);
  work->save.baseName = baseName;
  work->save.album = album;
  // Fixed when the save is asked for: one requested just before midnight keeps that day's date
  // even if it is encoded after it.
  work->save.date = LocalDate();
  // The job touches only its own copy and what never changes in the gallery.
  auto job = [this, work] {
    work->picture = work->make();
    // Drops whatever the function captured as soon as the picture exists, leaving the work
    // record's own reference to it.
    work->make = nullptr;
    GallerySave& s = work->save;
    s.saved = Store(*work->picture, s);
  };
  auto done = [this, work, notice] {
    --inFlight_;
    GallerySave& s = work->save;
    if (s.saved) {
      // Must come before where is read: RecordingGallery fills in where only here.
      Stored(work->picture, s);
      saved_.push_back(s.where);
      Log::Info("Gallery: saved " + s.where.string());
    } else {
      Log::Warning("Gallery: could not save '" + s.baseName + "' in album '" + s.album +
                   "': " + s.why);
    }
    work->picture.reset();
    // Set before any event is raised, so a handler that asks for lastSave(), saved() or
    // savesInFlight() already sees this save counted as finished.
    lastSave_ = s;
    if (s.saved && notice) notice->Raise();
    saveFinished.Raise(s);
  };
  Scene* scene = Scene::Current();
  if (auto* worker = scene ? scene->GetModule<WorkerModule>() : nullptr) {
    worker->worker.Post(std::move(job), std::move(done));
  } else {  // a scene without a worker (a bare test scene) saves at once
    job();
    done();
    return lastSave_->saved;
  }
  // Here true means only that the save was queued; it can still fail, which saveFinished then
  // tells.
  return true;
}

bool Gallery::StoreFile(const std::string&, const std::string&, const std::string&,
                        std::filesystem::path&, std::string& why) {
  why = "this gallery keeps pictures only";
  return false;
}

void Gallery::FileStored(const std::filesystem::path& where) {
  saved_.push_back(where);
  imageSaved.Raise();
}

bool DesktopGallery::StoreFile(const std::string& bytes, const std::string& fileName,
                               const std::string& album, std::filesystem::path& where,
                               std::string& why) {
  if (!PlainName(fileName) || !PlainName(album)) {
    why = "refusing the file name '" + fileName + "' in album '" + album + "'";
    return false;
  }
  std::error_code ec;
  const std::filesystem::path dir = root_ / album;
  std::filesystem::create_directories(dir, ec);
  // The folder's presence decides, not the error from creating it, so an album that already exists
  // passes and a plain file of that name fails.
  if (!std::filesystem::is_directory(dir, ec)) {
    why = "cannot make the folder " + dir.string();
    return false;
  }
  const std::filesystem::path named(fileName);
  // Split at the last dot, so a taken "clip.gif" is tried next as "clip_2.gif", and "a.tar.gz" as
  // "a.tar_2.gz".
  const std::string stem = named.stem().string(), extension = named.extension().string();
  std::string error;
  for (int n = 1; n < 100000; ++n) {
    const std::filesystem::path file =
        dir / (n == 1 ? fileName : stem + "_" + std::to_string(n) + extension);
    if (std::filesystem::exists(file, ec)) continue;
    if (!WriteFileAtomically(file, bytes, error)) {
      why = "cannot write into the folder " + dir.string() + ": " + error;
      return false;
    }
    where = file;
    return true;
  }
  why = "the album is full";
  return false;
}

bool DesktopGallery::Store(const Texture& picture, GallerySave& save) {
  const std::string& baseName = save.baseName;
  std::string& why = save.why;
  std::error_code ec;
  std::filesystem::path dir = root_ / save.album;
  std::filesystem::create_directories(dir, ec);
  if (!std::filesystem::is_directory(dir, ec)) {
    why = "cannot make the folder " + dir.string();
    return false;
  }
  std::vector<uint8_t> png;
  std::string error;
  if (!EncodePng(picture, png, false, error)) {
    why = error;
    return false;
  }
  const std::string& date = save.date;
  const std::string bytes(png.begin(), png.end());
  // Counts from 1 on each save. The date is part of the name, so with _1 and _2 taken today the
  // next is _3, while the first save of another day starts at _1 again.
  for (int n = 1; n < 100000; ++n) {
    std::filesystem::path file = dir / (baseName + "_" + std::to_string(n) + "_" + date + ".png");
    // Written beside under a hidden name and renamed into place, so a half-written picture never
    // shows in the album; a name another save took meanwhile is never replaced.
    switch (WriteNewFileAtomically(file, bytes, error)) {
      case NewFileResult::Written:
        save.where = file;
        return true;
      case NewFileResult::NameTaken:
        // Goes on with the for loop, not the switch: the next number is tried with the same
        // encoded bytes.
        continue;
      case NewFileResult::Failed:
        why = "cannot write into the folder " + dir.string() + ": " + error;
        return false;
    }
  }
  why = "the album is full";
  return false;
}

std::vector<RecordingGallery::File> RecordingGallery::files() const {
  // The list is copied under the lock, so the caller can read its result while the worker adds
  // more files.
  std::lock_guard lock(filesMutex_);
  return files_;
}

bool RecordingGallery::StoreFile(const std::string& bytes, const std::string& fileName,
                                 const std::string& album, std::filesystem::path& where,
                                 std::string&) {
  std::lock_guard lock(filesMutex_);
  files_.push_back({album, fileName, bytes});
  where = album + "/" + fileName;
  return true;
}

bool RecordingGallery::Store(const Texture&, GallerySave&) {
  return true;  // kept on the main thread, in Stored
}

void RecordingGallery::Stored(const TexturePtr& picture, GallerySave& save) {
  pictures_.push_back({save.album, save.baseName, picture});
  // The size is taken after the push, so the first picture is _1; the count runs across all
  // albums, so a second one in another album is _2.
  save.where = save.album + "/" + save.baseName + "_" + std::to_string(pictures_.size());
}

}  // namespace ink
