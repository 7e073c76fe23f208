// The Ogg Vorbis reader: any bytes give a clip or a warning, never a crash or a leak, whether
// decoded whole (a sound) or kept compressed and decoded a block at a time as it plays (music),
// played on from the start and sought about as a loop or a jump does.
#include "engine/audio/AudioClip.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string path = (fuzz::DataDirWith("sound.ogg", data, size) / "sound.ogg").string();
  auto whole = ink::AudioClip::LoadOgg(path);
  (void)whole;
  if (auto music = ink::AudioClip::StreamOgg(path)) {
    const int n = music->frames();
    for (int frame : {0, 1, 8192, n / 2, n - 1, 0})
      for (int c = 0; c < music->channels; ++c) (void)music->Sample(frame, c);
  }
  ink::Log::Clear();
  return 0;
}
