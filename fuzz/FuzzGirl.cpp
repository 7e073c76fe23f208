// The girl's geometry JSON (her size and the outline of her back): broken text, missing or
// ill-typed fields give no outline and a reason. Never a crash.
#include <string_view>

#include "fuzz/FuzzSupport.h"
#include "game/studio/GirlOutline.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::ScratchDir();
  std::string error;
  auto outline =
      inkvale::ParseGirlOutline(std::string_view(reinterpret_cast<const char*>(data), size), error);
  if (!error.empty() && !outline.points.empty()) __builtin_trap();  // a failed read keeps nothing
  return 0;
}
