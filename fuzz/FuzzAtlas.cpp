// The sprite atlas's JSON table over a small picture: sprites outside it or of no size are
// skipped, broken JSON gives no atlas. Never a crash.
#include <string_view>

#include "engine/render/Texture.h"
#include "engine/ui/SpriteAtlas.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::ScratchDir();
  static const auto picture = std::make_shared<ink::Texture>(64, 32);
  auto atlas = ink::SpriteAtlas::FromJson(
      "fuzz", picture, std::string_view(reinterpret_cast<const char*>(data), size));
  if (atlas)
    for (const auto& [name, s] : atlas->sprites())
      if (s.x < 0 || s.y < 0 || s.w <= 0 || s.h <= 0 || s.x + s.w > 64 || s.y + s.h > 32)
        __builtin_trap();  // a sprite outside the picture must have been skipped
  ink::Log::Clear();
  return 0;
}
