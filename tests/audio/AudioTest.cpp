#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/audio/NullAudio.h"
#include "engine/core/FileBytes.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "support/Frames.h"
#include "support/TempDir.h"

using namespace ink;

namespace {

using ink::test::kStep;
using ink::test::StepFrames;

void Put16(std::vector<uint8_t>& b, uint16_t v) {
  b.push_back(v & 0xff);
  b.push_back(v >> 8);
}
void Put32(std::vector<uint8_t>& b, uint32_t v) {
  Put16(b, v & 0xffff);
  Put16(b, v >> 16);
}
void PutTag(std::vector<uint8_t>& b, const char* t) {
  b.insert(b.end(), t, t + 4);
}

// A RIFF/WAVE file; an odd-sized "LIST" chunk before the data checks the chunk padding.
std::vector<uint8_t> Wav(int channels, int rate, int bits, const std::vector<int16_t>& samples,
                         uint16_t format = 1) {
  std::vector<uint8_t> b;
  PutTag(b, "RIFF");
  Put32(b, 0);
  PutTag(b, "WAVE");
  PutTag(b, "fmt ");
  Put32(b, 16);
  Put16(b, format);
  Put16(b, channels);
  Put32(b, rate);
  Put32(b, rate * channels * bits / 8);
  Put16(b, channels * bits / 8);
  Put16(b, bits);
  PutTag(b, "LIST");
  Put32(b, 3);
  b.insert(b.end(), {'a', 'b', 'c', 0});
  PutTag(b, "data");
  Put32(b, uint32_t(samples.size() * 2));
  for (int16_t s : samples) Put16(b, uint16_t(s));
  return b;
}

// Writes a file into the folder and returns its path.
std::string WriteFile(const ink::test::TempDir& dir, const std::string& name,
                      const std::vector<uint8_t>& bytes) {
  std::ofstream(dir / name, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  return (dir / name).string();
}

bool WarnedAbout(const std::string& path) {
  for (auto& e : Log::Entries())
    if (e.level == LogLevel::Warning && e.text.find(path) != std::string::npos) return true;
  return false;
}

// A clip whose every sample is v.
AudioClipPtr Constant(const char* name, float v, int frames, int rate = 1000) {
  return AudioClip::Create(name, rate, 1, std::vector<float>(size_t(frames), v));
}

struct AudioScene : ::testing::Test {
  Scene scene;
  NullAudio& audio = scene.AddModule<NullAudio>();
  AudioSource* Source(const char* name, AudioClipPtr clip = nullptr, bool loop = false) {
    auto* s = scene.CreateObject(name)->AddComponent<AudioSource>();
    s->playOnAwake = false;
    s->clip = std::move(clip);
    s->loop = loop;
    return s;
  }
  std::vector<std::string> Heard() {
    std::vector<std::string> out;
    for (auto& h : audio.Audible())
      out.push_back(h.sourceName + ":" + h.clip + (h.loop ? ":loop" : "") +
                    (h.oneShot ? ":once" : ""));
    return out;
  }
  using L = std::vector<std::string>;
};

}  // namespace

TEST(AudioClipLoad, ReadsSixteenBitPcm) {
  ink::test::TempDir dir;
  std::string path = WriteFile(dir, "blip.wav", Wav(2, 22050, 16, {0, 16384, -32768, 32767, 1, 2}));
  auto clip = AudioClip::LoadWav(path);
  ASSERT_TRUE(clip);
  EXPECT_EQ(clip->name, "blip");
  EXPECT_EQ(clip->channels, 2);
  EXPECT_EQ(clip->sampleRate, 22050);
  EXPECT_EQ(clip->frames(), 3);
  EXPECT_FLOAT_EQ(clip->length(), 3.0f / 22050);
  EXPECT_EQ(clip->Sample(0, 1), 0.5f);
  EXPECT_EQ(clip->Sample(1, 0), -1.0f);
  EXPECT_EQ(clip->Sample(3, 0), 0.0f);  // past the end
}

// Music streamed from its file reads the samples a held clip holds, across the blocks it reads
// them in, and holds none itself.
TEST(AudioClipLoad, StreamedClipReadsWhatAHeldOneHolds) {
  ink::test::TempDir dir;
  std::vector<int16_t> samples;
  for (int i = 0; i < 2 * 20000; ++i) samples.push_back(int16_t((i * 37) % 65536 - 32768));
  std::string path = WriteFile(dir, "song.wav", Wav(2, 48000, 16, samples));
  auto held = AudioClip::LoadWav(path);
  auto streamed = AudioClip::StreamWav(path);
  ASSERT_TRUE(held && streamed);
  EXPECT_TRUE(streamed->streamed());
  EXPECT_TRUE(streamed->samples16.empty());
  EXPECT_EQ(streamed->name, "song");
  EXPECT_EQ(streamed->channels, 2);
  EXPECT_EQ(streamed->sampleRate, 48000);
  EXPECT_EQ(streamed->frames(), 20000);
  // Forwards, back to the start (a loop) and jumping about.
  for (int f : {0, 1, 8191, 8192, 8193, 19999, 20000, 0, 12345, 3, 16384, -1})
    for (int c : {0, 1, 2}) EXPECT_EQ(streamed->Sample(f, c), held->Sample(f, c)) << f << " " << c;
}

// The page's sounds are Ogg Vorbis: decoded whole they give back the tones they were made from
// (within what the lossy code leaves), and streamed the same samples across blocks, loops and
// jumps.
TEST(AudioClipLoad, OggVorbisDecodesHeldAndStreamed) {
  const std::string path = std::string(INKVALE_AUDIO_FIXTURES) + "/tones.ogg";
  auto held = AudioClip::Load(path);
  auto streamed = AudioClip::Load(path, true);
  ASSERT_TRUE(held && streamed);
  EXPECT_FALSE(held->streamed());
  EXPECT_TRUE(streamed->streamed());
  EXPECT_TRUE(streamed->samples16.empty());
  for (const auto& clip : {held, streamed}) {
    EXPECT_EQ(clip->name, "tones");
    EXPECT_EQ(clip->channels, 2);
    EXPECT_EQ(clip->sampleRate, 22050);
    EXPECT_EQ(clip->frames(), 16537);
  }
  double error = 0;
  for (int f = 0; f < held->frames(); ++f) {
    const double t = 2 * M_PI * f / 22050.0;
    error = std::max(error, std::abs(held->Sample(f, 0) - 0.5 * std::sin(440 * t)));
    error = std::max(error, std::abs(held->Sample(f, 1) - 0.25 * std::sin(660 * t)));
  }
  EXPECT_LT(error, 0.02);
  for (int f : {0, 1, 8191, 8192, 8193, 16536, 16537, 0, 12345, 3, 16384, 9000, -1})
    for (int c : {0, 1, 2}) EXPECT_EQ(streamed->Sample(f, c), held->Sample(f, c)) << f << " " << c;
}

TEST(AudioClipLoad, MissingOrBrokenFileGivesNullAndAWarningNamingIt) {
  ink::test::TempDir dir;
  auto good = Wav(1, 8000, 16, {1, 2, 3, 4});
  auto noData = good;
  noData.resize(good.size() - 8 - 8);  // cut the data chunk off
  auto cutFmt = good;
  cutFmt.resize(20);
  std::vector<uint8_t> text(64, 'x');
  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
  } cases[] = {
      {"text.wav", text},
      {"eight-bit.wav", Wav(1, 8000, 8, {1, 2})},
      {"adpcm.wav", Wav(1, 8000, 16, {1, 2}, 2)},
      {"no-data.wav", noData},
      {"cut.wav", cutFmt},
      {"empty.wav", {}},
      {"no-channels.wav", Wav(0, 8000, 16, {1, 2})},
  };
  for (auto load : {&AudioClip::LoadWav, &AudioClip::StreamWav}) {
    for (auto& c : cases) {
      Log::Clear();
      std::string path = WriteFile(dir, c.name, c.bytes);
      EXPECT_EQ(load(path), nullptr) << c.name;
      EXPECT_TRUE(WarnedAbout(path)) << c.name;
    }
    Log::Clear();
    std::string missing = (dir / "nowhere.wav").string();
    EXPECT_EQ(load(missing), nullptr);
    EXPECT_TRUE(WarnedAbout(missing));
  }
  std::vector<uint8_t> ogg;
  ASSERT_TRUE(ReadFileBytes(std::string(INKVALE_AUDIO_FIXTURES) + "/tones.ogg", ogg));
  auto damaged = ogg;
  for (size_t i = ogg.size() * 3 / 4; i < ogg.size() * 3 / 4 + 64; ++i) damaged[i] ^= 0x5a;
  // Two of the game's sounds broken in their headers: a set-up header that ends in a sparse
  // codebook once left the decoder's memory behind, and a comment count beyond its packet once
  // made it free entries it never set (a crash); a codebook of no dimensions once had it turn an
  // infinity into an int.
  auto fixture = [](const char* name) {
    std::vector<uint8_t> bytes;
    EXPECT_TRUE(ReadFileBytes(std::string(INKVALE_AUDIO_FIXTURES) + "/" + name, bytes)) << name;
    return bytes;
  };
  const Case oggCases[] = {
      {"text.ogg", text},
      {"empty.ogg", {}},
      {"wave.ogg", Wav(1, 8000, 16, {1, 2})},
      {"headers-cut.ogg", std::vector<uint8_t>(ogg.begin(), ogg.begin() + 200)},
      {"damaged.ogg", damaged},  // past the headers: the length on the last page is unreadable
      {"broken-codebook.ogg", fixture("broken-codebook.ogg")},
      {"broken-comments.ogg", fixture("broken-comments.ogg")},
      {"broken-dimensions.ogg", fixture("broken-dimensions.ogg")},  // a codebook of none
  };
  for (auto load : {&AudioClip::LoadOgg, &AudioClip::StreamOgg}) {
    for (auto& c : oggCases) {
      Log::Clear();
      std::string path = WriteFile(dir, c.name, c.bytes);
      EXPECT_EQ(load(path), nullptr) << c.name;
      EXPECT_TRUE(WarnedAbout(path)) << c.name;
    }
    Log::Clear();
    std::string missing = (dir / "nowhere.ogg").string();
    EXPECT_EQ(load(missing), nullptr);
    EXPECT_TRUE(WarnedAbout(missing));
  }
  // A device in a sound's place once grew memory without end.
  Log::Clear();
  EXPECT_EQ(AudioClip::LoadWav("/dev/zero"), nullptr);
  EXPECT_TRUE(WarnedAbout("'/dev/zero': it is a character device, not a regular file"));
  Log::Clear();
  EXPECT_EQ(AudioClip::StreamWav("/dev/zero"), nullptr);
  EXPECT_TRUE(WarnedAbout("'/dev/zero': it is a character device, not a regular file"));
}

TEST_F(AudioScene, MixSumsAOneShotOverTheLoopWithMuteVolumeAndMaster) {
  auto* s = Source("Music", Constant("hum", 0.25f, 100), true);
  s->Play();
  s->PlayOneShot(Constant("click", 0.5f, 10));
  std::vector<float> out(40);
  audio.Mix(out.data(), 20, 2, 1000);  // stereo out of mono clips
  EXPECT_EQ(out[0], 0.75f);
  EXPECT_EQ(out[1], 0.75f);
  EXPECT_EQ(out[19], 0.75f);  // the click's tenth and last frame
  EXPECT_EQ(out[20], 0.25f);  // the click has ended
  EXPECT_EQ(out[39], 0.25f);

  struct Case {
    float volume, master;
    bool mute;
    float expected;
  } cases[] = {
      {0.5f, 1, false, 0.125f}, {1, 0.5f, false, 0.125f}, {1, 1, true, 0}, {1, 0, false, 0}};
  for (auto& c : cases) {
    s->volume = c.volume;
    s->mute = c.mute;
    audio.SetMasterVolume(c.master);
    audio.EndOfFrame(scene);  // the fields are read once a frame
    audio.Mix(out.data(), 1, 1, 1000);
    EXPECT_EQ(out[0], c.expected) << c.volume << " " << c.master << " " << c.mute;
  }
  // A looping clip wraps around: 100 frames at 1000 Hz, mixed far past its end.
  s->volume = 1;
  s->mute = false;
  audio.SetMasterVolume(1);
  audio.EndOfFrame(scene);
  std::vector<float> longer(250);
  audio.Mix(longer.data(), 250, 1, 1000);
  EXPECT_EQ(longer[249], 0.25f);
  EXPECT_TRUE(s->isPlaying());
}

TEST_F(AudioScene, OneShotPlaysOverTheLoopAndStopEndsBoth) {
  auto* music = Source("Music", AudioClip::Silence("theme", 2), true);
  music->Play();
  music->PlayOneShot(AudioClip::Silence("click", 0.09f));
  EXPECT_EQ(Heard(), (L{"Music:theme:loop", "Music:click:once"}));
  EXPECT_EQ(music->clip->name, "theme");

  StepFrames(scene, 5);  // 0.083 s: the click still sounds
  EXPECT_EQ(Heard(), (L{"Music:theme:loop", "Music:click:once"}));
  scene.Step(kStep);  // 0.1 s: it has ended
  EXPECT_EQ(Heard(), (L{"Music:theme:loop"}));
  EXPECT_NEAR(music->time(), 0.1f, 1e-4f);

  music->PlayOneShot(AudioClip::Silence("click", 0.09f));
  music->Stop();
  EXPECT_EQ(Heard(), L{});
  EXPECT_FALSE(music->isPlaying());
  EXPECT_EQ(music->time(), 0);
  ASSERT_EQ(audio.Started().size(), 3u);
  EXPECT_EQ(audio.StartCount("click"), 2);
}

TEST_F(AudioScene, ClipWithoutLoopEndsAtItsLength) {
  auto* s = Source("Jingle", AudioClip::Silence("jingle", 0.09f));
  s->Play();
  StepFrames(scene, 5);
  EXPECT_TRUE(s->isPlaying());
  scene.Step(kStep);
  EXPECT_FALSE(s->isPlaying());
  EXPECT_EQ(Heard(), L{});
}

TEST_F(AudioScene, MutedSourcePlaysOnSilently) {
  auto* music = Source("Music", AudioClip::Silence("theme", 2), true);
  auto* loop = Source("Loop", AudioClip::Silence("buzz", 2), true);
  music->Play();
  loop->Play();
  music->mute = true;
  EXPECT_EQ(Heard(), (L{"Loop:buzz:loop"}));
  music->PlayOneShot(AudioClip::Silence("click", 1));
  EXPECT_FALSE(audio.Started().back().audible);
  EXPECT_EQ(Heard(), (L{"Loop:buzz:loop"}));
  scene.Step(kStep);
  EXPECT_TRUE(music->isPlaying());
  EXPECT_GT(music->time(), 0);
  music->mute = false;
  EXPECT_EQ(Heard(), (L{"Music:theme:loop", "Music:click:once", "Loop:buzz:loop"}));
}

TEST_F(AudioScene, MasterVolumeZeroSilencesEverySource) {
  auto* music = Source("Music", AudioClip::Silence("theme", 2), true);
  auto* loop = Source("Loop", AudioClip::Silence("buzz", 2), true);
  music->Play();
  loop->Play();
  audio.SetMasterVolume(0);
  loop->PlayOneShot(AudioClip::Silence("shutter", 1));
  EXPECT_EQ(Heard(), L{});
  EXPECT_FALSE(audio.IsAudible("shutter"));
  scene.Step(kStep);
  EXPECT_TRUE(music->isPlaying());
  audio.SetMasterVolume(1);
  EXPECT_EQ(Heard(), (L{"Music:theme:loop", "Loop:buzz:loop", "Loop:shutter:once"}));
}

TEST_F(AudioScene, NewClipStopsTheSourceUntilPlayedAgain) {
  auto* s = Source("Music", AudioClip::Silence("menu", 2), true);
  s->Play();
  scene.Step(kStep);
  s->clip = AudioClip::Silence("game", 2);
  EXPECT_FALSE(s->isPlaying());
  EXPECT_EQ(Heard(), L{});
  s->Play();
  EXPECT_EQ(Heard(), (L{"Music:game:loop"}));
  EXPECT_EQ(s->time(), 0);
}

TEST_F(AudioScene, PlayOnAwakeAndDisabledSources) {
  auto* o = scene.CreateObject("Ambience");
  {
    BuildScope build(scene);
    auto* s = o->AddComponent<AudioSource>();
    s->clip = AudioClip::Silence("wind", 2);
    s->loop = true;
  }
  EXPECT_EQ(Heard(), (L{"Ambience:wind:loop"}));
  o->SetActive(false);  // switching off stops it
  EXPECT_EQ(Heard(), L{});
  auto* s = o->GetComponent<AudioSource>();
  Log::Clear();
  s->Play();
  EXPECT_EQ(Heard(), L{});
  EXPECT_EQ(Log::CountPrefix("Can not play a disabled audio source"), 1);
  o->SetActive(true);  // and switching on plays its clip again
  EXPECT_EQ(Heard(), (L{"Ambience:wind:loop"}));
  scene.DestroyImmediate(o);
  EXPECT_EQ(Heard(), L{});
}
