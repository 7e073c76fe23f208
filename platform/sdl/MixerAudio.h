#pragma once
// The window build's sound: the scene's AudioSystem mixed into an SDL2_mixer output device. When
// no device opens, the game goes on silently (with a warning), moving playback on with the frames
// as a headless run does.
#include "engine/audio/AudioSystem.h"

namespace ink::sdl {

class MixerAudio : public AudioSystem {
 public:
  MixerAudio();
  ~MixerAudio() override;

  // Whether a sound device is open.
  bool hasDevice() const { return open_; }
  int sampleRate() const { return rate_; }
  int channels() const { return channels_; }

  void ReadInput(Scene& scene) override;
  void Shutdown(Scene& scene) override;

 private:
  static void Fill(void* self, uint8_t* stream, int bytes);
  void Close();

  bool subsystem_ = false;
  bool open_ = false;
  int rate_ = 0, channels_ = 0;
};

}  // namespace ink::sdl
