#include "platform/web/WebServices.h"

#include <emscripten/emscripten.h>

#include "engine/core/Log.h"

namespace ink::web {

namespace {

// The page's script (web/shell.html) does the browser's part; these only hand it the file.
EM_JS(void, JsOfferDownload, (const char* path), {
  if (Module.inkvale && Module.inkvale.download) Module.inkvale.download(UTF8ToString(path));
});

EM_JS(int, JsShare, (const char* path, const char* subject, const char* message), {
  if (!Module.inkvale || !Module.inkvale.share) return 0;
  Module.inkvale.share(UTF8ToString(path), UTF8ToString(subject), UTF8ToString(message));
  return 1;
});

// The page sets laterReady once its second package's files are all in place (they are written
// in one go, between two frames). A plain ==: the formatter would split JavaScript's ===.
EM_JS(int, JsLaterFilesArriving, (),
      { return Module.inkvale && Module.inkvale.laterReady == false ? 1 : 0; });

}  // namespace

bool LaterFilesArriving() {
  return JsLaterFilesArriving() != 0;
}

void OfferDownload(const std::filesystem::path& file) {
  JsOfferDownload(file.string().c_str());
}

void WebGallery::Stored(const TexturePtr&, GallerySave& save) {
  OfferDownload(save.where);
}

bool WebShare::Open(const ShareRequest& request, std::string& why) {
  Log::Info("Sharing " + request.mediaPath + ": " + request.subject);
  if (JsShare(request.mediaPath.c_str(), request.subject.c_str(), request.message.c_str()))
    return true;
  why = "the page has no share handler";
  return false;
}

}  // namespace ink::web
