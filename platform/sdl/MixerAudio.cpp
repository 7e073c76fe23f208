#include "platform/sdl/MixerAudio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"

namespace ink::sdl {

MixerAudio::MixerAudio() {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    Log::Warning(std::string("No sound device, playing silently: ") + SDL_GetError());
    return;
  }
  subsystem_ = true;
  // Float samples in exactly this format: SDL converts for the hardware, and our mixer's output
  // goes straight into the stream.
  if (Mix_OpenAudioDevice(48000, AUDIO_F32SYS, 2, 1024, nullptr, 0) != 0) {
    Log::Warning(std::string("No sound device, playing silently: ") + Mix_GetError());
    return;
  }
  int freq = 0, ch = 0;
  Uint16 format = 0;
  if (Mix_QuerySpec(&freq, &format, &ch) == 0 || format != AUDIO_F32SYS || ch < 1) {
    Log::Warning("The sound device took an unexpected format, playing silently");
    Mix_CloseAudio();
    return;
  }
  rate_ = freq;
  channels_ = ch;
  open_ = true;
  // The hook runs on the device's thread; AudioSystem::Mix is safe from any thread.
  Mix_HookMusic(&MixerAudio::Fill, this);
}

MixerAudio::~MixerAudio() {
  Close();
}

void MixerAudio::Fill(void* self, uint8_t* stream, int bytes) {
  auto* me = static_cast<MixerAudio*>(self);
  const int frames = bytes / static_cast<int>(sizeof(float) * me->channels_);
  me->Mix(reinterpret_cast<float*>(stream), frames, me->channels_, me->rate_);
}

void MixerAudio::ReadInput(Scene& scene) {
  // Without a device nothing pulls samples, so time moves playback on.
  if (!open_) Advance(scene.clock().unscaledDeltaTime);
}

void MixerAudio::Shutdown(Scene& scene) {
  AudioSystem::Shutdown(scene);
  Close();
}

void MixerAudio::Close() {
  if (open_) {
    Mix_HookMusic(nullptr, nullptr);  // waits for a running callback to finish
    Mix_CloseAudio();
    open_ = false;
  }
  if (subsystem_) {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    subsystem_ = false;
  }
}

}  // namespace ink::sdl
