/*
 * Keeps a table of voices for each source and turns it into samples, a list of audible sounds or
 * plain elapsed playback. Calls from a source find or make its entry, copy the source's fields
 * into it and change its voices. Mix and Advance work from those copies alone, so a device thread
 * does not read a source's fields. One mutex guards the table and the master volume; the private
 * helpers that use them expect the caller to hold it.
 */
#include "engine/audio/AudioSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"

namespace ink {

namespace {
float Clamp01f(float v) {
  // NaN fails both comparisons and then v == v, so it becomes 0 instead of spreading through the
  // gains.
  return v < 0 ? 0 : (v > 1 ? 1 : (v == v ? v : 0));
}
}  // namespace

AudioSystem::AudioSystem() = default;
AudioSystem::~AudioSystem() = default;

AudioSystem* AudioSystem::Current() {
  Scene* s = Scene::Current();
  return s ? s->GetModule<AudioSystem>() : nullptr;
}

float AudioSystem::masterVolume() const {
  std::lock_guard lock(mu_);
  return master_;
}

void AudioSystem::SetMasterVolume(float v) {
  std::lock_guard lock(mu_);
  master_ = Clamp01f(v);
}

AudioSystem::Entry* AudioSystem::Find(const AudioSource& s) {
  // The key alone could match a dead source whose memory was reused: check the handle too.
  for (auto& e : entries_)
    if (e.key == &s && e.source.get() == &s) return &e;
  return nullptr;
}

AudioSystem::Entry& AudioSystem::EntryFor(AudioSource& s) {
  // The returned reference points into entries_, so it holds only until the next insertion or
  // removal, and only under the lock.
  if (Entry* e = Find(s)) return *e;
  Entry e;
  e.source = Ref<AudioSource>(&s);
  e.key = &s;
  entries_.push_back(std::move(e));
  return entries_.back();
}

void AudioSystem::SyncEntry(Entry& e) {
  AudioSource* s = e.source.get();
  if (!s) return;
  e.name = s->object().name();
  e.loop = s->loop;
  e.mute = s->mute;
  // Only a playing voice is compared; resetting it also drops its position, while one-shots play
  // on.
  e.volume = Clamp01f(s->volume);
  // A new clip on a playing source stops it.
  if (e.main.playing && e.main.clip != s->clip) e.main = Voice{};
}

void AudioSystem::SyncLocked() {
  // Dead sources go first, along with any one-shots they still had.
  std::erase_if(entries_, [](const Entry& e) { return !e.source; });
  for (auto& e : entries_) SyncEntry(e);
}

float AudioSystem::GainLocked(const Entry& e, const Voice& v) const {
  if (e.mute) return 0;
  // With master 0.5, source volume 0.8 and scale 0.5 the gain is 0.2.
  return master_ * e.volume * v.scale;
}

void AudioSystem::Play(AudioSource& s) {
  StartedSound started;
  {
    std::lock_guard lock(mu_);
    Entry& e = EntryFor(s);
    SyncEntry(e);
    e.main = Voice{};
    // Without a clip the old voice is already cleared, and no start is reported.
    if (!s.clip) return;
    e.main.clip = s.clip;
    // A clip with no frames never plays, yet its start is still reported, as not audible.
    e.main.playing = s.clip->frames() > 0;
    started = {e.name, s.clip->name, e.loop, false, e.main.playing && GainLocked(e, e.main) > 0};
  }
  // Called after the lock is released: the mutex is not recursive, so an override that calls
  // Audible() would deadlock under it.
  OnStarted(started);
}

void AudioSystem::Stop(AudioSource& s) {
  std::lock_guard lock(mu_);
  if (Entry* e = Find(s)) {
    e->main = Voice{};
    e->oneShots.clear();
  }
}

void AudioSystem::PlayOneShot(AudioSource& s, std::shared_ptr<AudioClip> clip, float volumeScale) {
  if (!clip) return;
  StartedSound started;
  {
    std::lock_guard lock(mu_);
    Entry& e = EntryFor(s);
    SyncEntry(e);
    Voice v;
    v.clip = clip;
    // Negative and NaN scales become 0; there is no upper limit, so a one-shot may be louder than
    // its source's volume.
    v.scale = volumeScale > 0 ? volumeScale : 0;
    v.playing = clip->frames() > 0;
    started = {e.name, clip->name, false, true, v.playing && GainLocked(e, v) > 0};
    if (v.playing) e.oneShots.push_back(std::move(v));
  }
  OnStarted(started);
}

bool AudioSystem::IsPlaying(const AudioSource& s) {
  std::lock_guard lock(mu_);
  Entry* e = Find(s);
  if (!e) return false;
  // Syncing first makes a clip swapped during this frame count as stopped at once.
  SyncEntry(*e);
  return e->main.playing;
}

double AudioSystem::Time(const AudioSource& s) {
  std::lock_guard lock(mu_);
  Entry* e = Find(s);
  if (!e) return 0;
  SyncEntry(*e);
  if (!e->main.playing || !e->main.clip || e->main.clip->sampleRate <= 0) return 0;
  return e->main.position / e->main.clip->sampleRate;
}

void AudioSystem::Forget(const AudioSource& s) {
  std::lock_guard lock(mu_);
  std::erase_if(entries_, [&](const Entry& e) { return e.key == &s; });
}

std::vector<HeardSound> AudioSystem::Audible() {
  std::lock_guard lock(mu_);
  SyncLocked();
  std::vector<HeardSound> out;
  for (auto& e : entries_) {
    auto add = [&](const Voice& v, bool oneShot) {
      float g = GainLocked(e, v);
      if (!v.playing || !v.clip || !(g > 0)) return;
      out.push_back({e.source, e.name, v.clip->name, oneShot ? false : e.loop, oneShot, g});
    };
    add(e.main, false);
    for (auto& v : e.oneShots) add(v, true);
  }
  return out;
}

bool AudioSystem::Step(Voice& v, double frames, bool loop) {
  if (!v.playing || !v.clip) return false;
  double n = v.clip->frames();
  v.position += frames;
  if (v.position >= n) {
    if (loop && n > 0) {
      // The remainder keeps the loop in time: in a 1000-frame clip, 990 plus 25 gives 1015, which
      // wraps to 15. It also copes with a step longer than the clip.
      v.position = std::fmod(v.position, n);
    } else {
      v.playing = false;
      v.position = 0;
    }
  }
  return v.playing;
}

void AudioSystem::Advance(double seconds) {
  // Written this way round so that NaN is turned away along with zero and negative times.
  if (!(seconds > 0)) return;
  std::lock_guard lock(mu_);
  for (auto& e : entries_) {
    if (e.main.clip) Step(e.main, seconds * e.main.clip->sampleRate, e.loop);
    for (auto& v : e.oneShots) Step(v, seconds * v.clip->sampleRate, false);
    std::erase_if(e.oneShots, [](const Voice& v) { return !v.playing; });
  }
}

void AudioSystem::Mix(float* out, int frames, int channels, int sampleRate) {
  if (!out || frames <= 0 || channels <= 0) return;
  std::fill(out, out + static_cast<size_t>(frames) * channels, 0.0f);
  if (sampleRate <= 0) return;
  std::lock_guard lock(mu_);
  auto mixVoice = [&](const Entry& e, Voice& v, bool loop) {
    if (!v.playing || !v.clip) return;
    const AudioClip& c = *v.clip;
    int n = c.frames();
    float g = GainLocked(e, v);
    // Clip frames per output frame: a 22050 Hz clip on a 44100 Hz device moves on by 0.5.
    double step = static_cast<double>(c.sampleRate) / sampleRate;
    for (int i = 0; i < frames && v.playing; ++i) {
      if (g > 0) {
        int f0 = static_cast<int>(v.position);
        float t = static_cast<float>(v.position - f0);
        // Position 10.5 blends frames 10 and 11 equally. After the last frame a loop blends
        // towards frame 0, and a single play holds the last frame.
        int f1 = f0 + 1 < n ? f0 + 1 : (loop ? 0 : f0);
        for (int ch = 0; ch < channels; ++ch) {
          // Output channels reuse the clip's in turn: mono feeds them all, and stereo into four
          // gives 0, 1, 0, 1.
          int src = ch % c.channels;
          float a = c.Sample(f0, src), b = c.Sample(f1, src);
          out[static_cast<size_t>(i) * channels + ch] += g * (a + (b - a) * t);
        }
      }
      // Outside the gain test, so a silent voice keeps its place in time.
      Step(v, step, loop);
    }
  };
  for (auto& e : entries_) {
    mixVoice(e, e.main, e.loop);
    for (auto& v : e.oneShots) mixVoice(e, v, false);
    std::erase_if(e.oneShots, [](const Voice& v) { return !v.playing; });
  }
  for (size_t i = 0; i < static_cast<size_t>(frames) * channels; ++i)
    out[i] = out[i] > 1 ? 1 : (out[i] < -1 ? -1 : out[i]);
}

void AudioSystem::EndOfFrame(Scene&) {
  std::lock_guard lock(mu_);
  SyncLocked();
}

void AudioSystem::Shutdown(Scene&) {
  std::lock_guard lock(mu_);
  entries_.clear();
}

}  // namespace ink
