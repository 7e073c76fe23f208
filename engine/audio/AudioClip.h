#pragma once
// AudioClip: a sound held in memory as interleaved samples, 16-bit integers or floats, or (music)
// streamed from its file as it plays. Files are WAV or Ogg Vorbis (the page's sounds, which it
// downloads, are stored compressed). Clips are shared (AudioClipPtr) between sources and the
// mixer; do not change a clip's samples while it plays.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace ink {

enum class SampleFormat { Int16, Float32 };

class AudioClip {
 public:
  AudioClip();
  ~AudioClip();

  std::string name;
  int sampleRate = 44100;
  int channels = 1;
  SampleFormat format = SampleFormat::Int16;
  std::vector<int16_t> samples16;   // interleaved, when format is Int16
  std::vector<float> samplesFloat;  // interleaved, when format is Float32

  // Sample frames (one sample per channel each).
  int frames() const;
  float length() const;  // seconds
  // One sample in -1..1; 0 outside the clip.
  float Sample(int frame, int channel) const;

  static std::shared_ptr<AudioClip> Create(std::string name, int sampleRate, int channels,
                                           std::vector<int16_t> samples);
  static std::shared_ptr<AudioClip> Create(std::string name, int sampleRate, int channels,
                                           std::vector<float> samples);
  // A silent mono clip of the given length.
  static std::shared_ptr<AudioClip> Silence(std::string name, float seconds,
                                            int sampleRate = 44100);

  // A 16-bit PCM (or 32-bit float) RIFF/WAVE file. A missing or broken file gives null and a
  // warning naming the path. The clip is named after the file, without folder and extension.
  static std::shared_ptr<AudioClip> LoadWav(const std::string& path);
  // The same from bytes in memory; on failure null, with the reason in error.
  static std::shared_ptr<AudioClip> ParseWav(const uint8_t* data, size_t size, std::string name,
                                             std::string& error);
  // The same file read as it plays, a block of frames at a time, rather than held whole: for
  // music, minutes long and played once through between loops. Only the header is read now;
  // samples16 and samplesFloat stay empty.
  static std::shared_ptr<AudioClip> StreamWav(const std::string& path);
  // An Ogg Vorbis file, decoded whole into 16-bit samples; a missing or broken file gives null
  // and a warning naming the path, as for WAV.
  static std::shared_ptr<AudioClip> LoadOgg(const std::string& path);
  // The same kept compressed in memory and decoded a block at a time as it plays.
  static std::shared_ptr<AudioClip> StreamOgg(const std::string& path);
  // By the file's extension: ".ogg" is Ogg Vorbis, anything else WAV.
  static std::shared_ptr<AudioClip> Load(const std::string& path, bool streamed = false);
  bool streamed() const { return stream_ != nullptr; }

 private:
  struct Stream;
  float StreamedSample(int frame, int channel) const;
  std::shared_ptr<Stream> stream_;
  int streamFrames_ = 0;
};

using AudioClipPtr = std::shared_ptr<AudioClip>;

}  // namespace ink
