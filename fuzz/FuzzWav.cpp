// The WAV reader: any bytes give a clip or an error, never a crash.
#include "engine/audio/AudioClip.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::ScratchDir();
  std::string error;
  auto clip = ink::AudioClip::ParseWav(data, size, "fuzz", error);
  (void)clip;
  ink::Log::Clear();
  return 0;
}
