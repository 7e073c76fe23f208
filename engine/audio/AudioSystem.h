#pragma once
// AudioSystem: the scene's sound. It keeps, for every source that played, the state of its voices
// (the source's clip and its one-shots: clip, position, gain) and the master volume, and mixes
// them. Backends derive from it.
//
// Contract for a backend:
//  - Add it to the scene as its module (scene.AddModule<MyAudio>()); sources find it through
//    Scene::GetModule<AudioSystem>().
//  - Either pull samples with Mix() from any thread (a device callback): it sums every audible
//    voice into the buffer and moves the voices on; or, with no device, call Advance() once per
//    frame to move playback on with time (NullAudio does this with unscaled frame time).
//  - Everything else (Play, Stop, Audible, the sources' fields) belongs to the main thread. The
//    sources' fields (loop, mute, volume, clip) are read into the voice table on every call from
//    a source and at the end of every frame (EndOfFrame); a backend overriding EndOfFrame or
//    Shutdown calls the base version.
//  - OnStarted() is told of every start, on the main thread.
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneModule.h"

namespace ink {

// A sound a listener hears now.
struct HeardSound {
  Ref<AudioSource> source;
  std::string sourceName;  // the name of the source's object
  std::string clip;        // the clip's name
  bool loop = false;
  bool oneShot = false;
  float gain = 1;  // master volume x source volume x one-shot scale
};

// A start of a sound, audible or not.
struct StartedSound {
  std::string sourceName;
  std::string clip;
  bool loop = false;
  bool oneShot = false;
  bool audible = false;  // whether it could be heard when it started
};

class AudioSystem : public SceneModule {
 public:
  AudioSystem();
  ~AudioSystem() override;

  // The current scene's audio, or null.
  static AudioSystem* Current();

  // 0..1; scales every source.
  float masterVolume() const;
  void SetMasterVolume(float v);

  // --- main thread: used by AudioSource
  void Play(AudioSource& s);
  void Stop(AudioSource& s);
  void PlayOneShot(AudioSource& s, std::shared_ptr<AudioClip> clip, float volumeScale);
  bool IsPlaying(const AudioSource& s);
  double Time(const AudioSource& s);
  void Forget(const AudioSource& s);

  // Every voice heard now: playing, not muted, and with a gain above 0.
  std::vector<HeardSound> Audible();

  // --- backend
  // Sums every voice into out (frames x channels floats, interleaved, overwritten, clipped to
  // -1..1) at the given rate and moves the voices on. Any thread.
  void Mix(float* out, int frames, int channels, int sampleRate);
  // Moves every voice on by the given seconds without producing sound. Any thread.
  void Advance(double seconds);

  void EndOfFrame(Scene&) override;
  void Shutdown(Scene&) override;

 protected:
  virtual void OnStarted(const StartedSound&) {}

 private:
  struct Voice {
    std::shared_ptr<AudioClip> clip;
    double position = 0;  // in the clip's sample frames
    float scale = 1;
    bool playing = false;
  };
  struct Entry {
    Ref<AudioSource> source;
    const AudioSource* key = nullptr;
    std::string name;
    bool loop = false, mute = false;
    float volume = 1;
    Voice main;
    std::vector<Voice> oneShots;
  };
  Entry& EntryFor(AudioSource& s);
  Entry* Find(const AudioSource& s);
  void SyncLocked();
  void SyncEntry(Entry& e);
  float GainLocked(const Entry& e, const Voice& v) const;
  static bool Step(Voice& v, double frames, bool loop);

  mutable std::mutex mu_;
  std::vector<Entry> entries_;
  float master_ = 1;
};

}  // namespace ink
