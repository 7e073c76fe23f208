/*
 * Passes playback calls on to the scene's AudioSystem, which it looks up again on each call;
 * without one, calls do nothing and queries give false or 0. Enabling can start the clip,
 * disabling ends it and its one-shots, and destruction drops the source's entry from the system.
 */
#include "engine/audio/AudioSource.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"

namespace ink {

AudioSystem* AudioSource::System() const {
  return scene().GetModule<AudioSystem>();
}

void AudioSource::Play() {
  // The AudioSystem starts whatever it is handed without looking at the enabled state, so the
  // refusal has to happen here.
  if (!isActiveAndEnabled()) {
    Log::Warning("Can not play a disabled audio source: " + object().Path());
    return;
  }
  if (auto* sys = System()) sys->Play(*this);
}

void AudioSource::Stop() {
  if (auto* sys = System()) sys->Stop(*this);
}

void AudioSource::PlayOneShot(std::shared_ptr<AudioClip> oneShot, float volumeScale) {
  if (!oneShot) return;
  if (!isActiveAndEnabled()) {
    Log::Warning("Can not play a disabled audio source: " + object().Path());
    return;
  }
  if (auto* sys = System()) sys->PlayOneShot(*this, std::move(oneShot), volumeScale);
}

bool AudioSource::isPlaying() const {
  auto* sys = System();
  return sys && sys->IsPlaying(*this);
}

float AudioSource::time() const {
  auto* sys = System();
  return sys ? static_cast<float>(sys->Time(*this)) : 0.0f;
}

void AudioSource::OnEnable() {
  if (playOnAwake && clip) Play();
}

void AudioSource::OnDisable() {
  Stop();
}

void AudioSource::OnDestroy() {
  if (auto* sys = System()) sys->Forget(*this);
}

}  // namespace ink
