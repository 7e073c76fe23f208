#include "engine/services/Gallery.h"

#include <system_error>

#include "engine/core/AtomicFile.h"
#include "engine/core/Log.h"
#include "engine/core/WallClock.h"
#include "engine/render/Compositor.h"
#include "engine/render/Png.h"

namespace ink {

namespace {

// The local date, yyyy-MM-dd, on the game's clock.
std::string LocalDate() {
  return FormatIsoLocal(LocalNow()).substr(0, 10);
}

// A name from the game must not climb out of the album or name a folder.
bool PlainName(const std::string& s) {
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
  Texture shot(c->width(), c->height());
  std::vector<Color32> pixels;
  c->ReadPixels(0, 0, c->width(), c->height(), pixels);
  for (auto& p : pixels) p.a = 255;  // the screen is opaque
  shot.SetPixels32(pixels);
  if (Keep(shot, baseName, album) && notify) screenshotSaved.Raise();
}

bool Gallery::SaveImage(const Texture& picture, const std::string& baseName,
                        const std::string& album) {
  if (!Keep(picture, baseName, album)) return false;
  imageSaved.Raise();
  return true;
}

bool Gallery::Keep(const Texture& picture, const std::string& baseName, const std::string& album) {
  if (!PlainName(baseName) || !PlainName(album)) {
    Log::Error("Gallery: refusing the picture name '" + baseName + "' in album '" + album + "'");
    return false;
  }
  std::filesystem::path where;
  std::string why;
  if (!Store(picture, baseName, album, where, why)) {
    Log::Warning("Gallery: could not save '" + baseName + "' in album '" + album + "': " + why);
    return false;
  }
  saved_.push_back(where);
  Log::Info("Gallery: saved " + where.string());
  return true;
}

bool DesktopGallery::Store(const Texture& picture, const std::string& baseName,
                           const std::string& album, std::filesystem::path& where,
                           std::string& why) {
  std::error_code ec;
  std::filesystem::path dir = root_ / album;
  std::filesystem::create_directories(dir, ec);
  if (!std::filesystem::is_directory(dir, ec)) {
    why = "cannot make the folder " + dir.string();
    return false;
  }
  std::vector<uint8_t> png;
  std::string error;
  if (!EncodePng(picture, png, false, &error)) {
    why = error;
    return false;
  }
  const std::string date = LocalDate();
  for (int n = 1; n < 100000; ++n) {
    std::filesystem::path file = dir / (baseName + "_" + std::to_string(n) + "_" + date + ".png");
    if (std::filesystem::exists(file, ec)) continue;
    // Written beside and renamed into place, so a half-written picture never shows in the album.
    if (!WriteFileAtomically(file, std::string(png.begin(), png.end()), error)) {
      why = "cannot write into the folder " + dir.string() + ": " + error;
      return false;
    }
    where = file;
    return true;
  }
  why = "the album is full";
  return false;
}

bool RecordingGallery::Store(const Texture& picture, const std::string& baseName,
                             const std::string& album, std::filesystem::path& where, std::string&) {
  auto copy = std::make_shared<Texture>(picture.width(), picture.height());
  copy->SetPixels32(picture.GetPixels32());
  pictures_.push_back({album, baseName, copy});
  where = album + "/" + baseName + "_" + std::to_string(pictures_.size());
  return true;
}

}  // namespace ink
