// PNG decoding around libpng: any bytes give a picture or an error, never a crash.
#include "engine/render/Png.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::ScratchDir();
  std::string error;
  auto tex = ink::DecodePng(data, size, error);
  if (tex && (tex->width() <= 0 || tex->height() <= 0)) __builtin_trap();
  ink::Log::Clear();
  return 0;
}
