#pragma once
// The page's pictures and share sheet. The album is kept in the page's own store like the
// desktop's folder (the data folder lives there), and each picture is also offered to the
// player as a download; sharing uses the browser's share sheet with the picture as a file where
// the browser has one (phones), else a download of the picture and the mail composer.
#include "engine/services/Gallery.h"
#include "engine/services/Share.h"

namespace ink::web {

class WebGallery : public DesktopGallery {
 public:
  using DesktopGallery::DesktopGallery;

 protected:
  // On the main thread once the picture is in the album: the page offers it as a download.
  void Stored(const TexturePtr& picture, GallerySave& save) override;
};

class WebShare : public Share {
 protected:
  bool Open(const ShareRequest& request, std::string& why) override;
};

// Whether the page's later files (the designs and backdrops, a second download begun after the
// first frame) are still on their way.
bool LaterFilesArriving();

// Hands a file of the page's file system to the player as a download under its own name.
void OfferDownload(const std::filesystem::path& file);

}  // namespace ink::web
