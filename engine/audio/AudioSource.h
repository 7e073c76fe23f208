#pragma once
// AudioSource: plays its clip (looping or once) and one-shots over whatever it plays. The play
// state lives in the scene's AudioSystem; a scene without one stays silent.
#include <memory>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"

namespace ink {

class AudioSystem;

class AudioSource : public Component {
 public:
  // Giving a playing source another clip stops it; the new clip waits for Play().
  std::shared_ptr<AudioClip> clip;
  bool loop = false;
  bool mute = false;        // still plays on, silently
  float volume = 1;         // 0..1
  bool playOnAwake = true;  // plays its clip when it is enabled

  // Starts the clip from its beginning (restarts it when it already plays). Nothing without a
  // clip, or while the source is disabled or its object inactive.
  void Play();
  // Stops the clip and every one-shot of this source.
  void Stop();
  // Plays the given clip once, over whatever this source plays; the source's clip stays as it is.
  void PlayOneShot(std::shared_ptr<AudioClip> oneShot, float volumeScale = 1);
  // Whether the source's own clip plays (one-shots do not count).
  bool isPlaying() const;
  // Seconds into the source's own clip; 0 when it does not play.
  float time() const;

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  AudioSystem* System() const;
};

}  // namespace ink
