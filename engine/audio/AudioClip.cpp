#include "engine/audio/AudioClip.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>

#include <sys/stat.h>

// The decoder is built from its source with the engine (VorbisDecoder.c).
#define STB_VORBIS_HEADER_ONLY
#include <stb_vorbis.h>

#include "engine/core/FileBytes.h"
#include "engine/core/Log.h"

namespace ink {

int AudioClip::frames() const {
  if (channels <= 0) return 0;
  if (stream_) return streamFrames_;
  size_t n = format == SampleFormat::Int16 ? samples16.size() : samplesFloat.size();
  return static_cast<int>(n / static_cast<size_t>(channels));
}

float AudioClip::length() const {
  return sampleRate > 0 ? static_cast<float>(frames()) / static_cast<float>(sampleRate) : 0.0f;
}

float AudioClip::Sample(int frame, int channel) const {
  if (frame < 0 || frame >= frames() || channel < 0 || channel >= channels) return 0;
  if (stream_) return StreamedSample(frame, channel);
  size_t i = static_cast<size_t>(frame) * static_cast<size_t>(channels) + channel;
  if (format == SampleFormat::Int16) return samples16[i] / 32768.0f;
  return samplesFloat[i];
}

std::shared_ptr<AudioClip> AudioClip::Create(std::string name, int sampleRate, int channels,
                                             std::vector<int16_t> samples) {
  auto c = std::make_shared<AudioClip>();
  c->name = std::move(name);
  c->sampleRate = sampleRate;
  c->channels = channels;
  c->format = SampleFormat::Int16;
  c->samples16 = std::move(samples);
  return c;
}

std::shared_ptr<AudioClip> AudioClip::Create(std::string name, int sampleRate, int channels,
                                             std::vector<float> samples) {
  auto c = std::make_shared<AudioClip>();
  c->name = std::move(name);
  c->sampleRate = sampleRate;
  c->channels = channels;
  c->format = SampleFormat::Float32;
  c->samplesFloat = std::move(samples);
  return c;
}

std::shared_ptr<AudioClip> AudioClip::Silence(std::string name, float seconds, int sampleRate) {
  size_t n = seconds > 0 ? static_cast<size_t>(seconds * static_cast<float>(sampleRate)) : 0;
  return Create(std::move(name), sampleRate, 1, std::vector<int16_t>(n, 0));
}

namespace {

uint32_t U32(const uint8_t* p) {
  return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}
uint16_t U16(const uint8_t* p) {
  return uint16_t(p[0] | p[1] << 8);
}

std::shared_ptr<AudioClip> Fail(std::string& error, const char* why) {
  error = why;
  return nullptr;
}

std::string StemOf(const std::string& path) {
  size_t slash = path.find_last_of("/\\");
  std::string base = slash == std::string::npos ? path : path.substr(slash + 1);
  size_t dot = base.find_last_of('.');
  return dot == std::string::npos || dot == 0 ? base : base.substr(0, dot);
}

}  // namespace

std::shared_ptr<AudioClip> AudioClip::ParseWav(const uint8_t* data, size_t size, std::string name,
                                               std::string& error) {
  if (!data || size < 12 || std::memcmp(data, "RIFF", 4) != 0 ||
      std::memcmp(data + 8, "WAVE", 4) != 0)
    return Fail(error, "not a RIFF/WAVE file");
  bool haveFmt = false;
  uint16_t fmtTag = 0, channels = 0, bits = 0;
  uint32_t rate = 0;
  const uint8_t* pcm = nullptr;
  size_t pcmSize = 0;
  size_t pos = 12;
  while (pos + 8 <= size) {
    const uint8_t* chunk = data + pos;
    uint32_t len = U32(chunk + 4);
    size_t body = pos + 8;
    size_t avail = size - body;
    if (std::memcmp(chunk, "fmt ", 4) == 0) {
      if (len < 16 || len > avail) return Fail(error, "broken format chunk");
      fmtTag = U16(chunk + 8);
      channels = U16(chunk + 10);
      rate = U32(chunk + 12);
      bits = U16(chunk + 22);
      // WAVE_FORMAT_EXTENSIBLE names the real format in its sub-format GUID.
      if (fmtTag == 0xFFFE) {
        if (len < 40) return Fail(error, "broken format chunk");
        fmtTag = U16(chunk + 8 + 24);
      }
      haveFmt = true;
    } else if (std::memcmp(chunk, "data", 4) == 0) {
      pcm = data + body;
      // Writers that stream sometimes leave the length unset or too long: take what is there.
      pcmSize = len > avail ? avail : len;
      break;
    }
    if (len > avail) return Fail(error, "truncated chunk");
    pos = body + len + (len & 1);  // chunks are padded to an even length
  }
  if (!haveFmt) return Fail(error, "no format chunk");
  if (!pcm) return Fail(error, "no data chunk");
  if (channels == 0 || channels > 8) return Fail(error, "unsupported channel count");
  if (rate == 0 || rate > 384000) return Fail(error, "unsupported sample rate");
  auto clip = std::make_shared<AudioClip>();
  clip->name = std::move(name);
  clip->sampleRate = static_cast<int>(rate);
  clip->channels = channels;
  size_t frameBytes = size_t(channels) * (bits / 8);
  if (fmtTag == 1 && bits == 16) {
    size_t n = (pcmSize / frameBytes) * channels;
    clip->format = SampleFormat::Int16;
    clip->samples16.resize(n);
    for (size_t i = 0; i < n; ++i) clip->samples16[i] = static_cast<int16_t>(U16(pcm + 2 * i));
  } else if (fmtTag == 3 && bits == 32) {
    size_t n = (pcmSize / frameBytes) * channels;
    clip->format = SampleFormat::Float32;
    clip->samplesFloat.resize(n);
    for (size_t i = 0; i < n; ++i) {
      uint32_t u = U32(pcm + 4 * i);
      std::memcpy(&clip->samplesFloat[i], &u, 4);
    }
  } else {
    return Fail(error, "unsupported sample format (16-bit PCM or 32-bit float expected)");
  }
  return clip;
}

std::shared_ptr<AudioClip> AudioClip::LoadWav(const std::string& path) {
  std::vector<uint8_t> bytes;
  std::string why;
  switch (ReadFileBytes(path, bytes, kWavFileLimit, why)) {
    case ReadStatus::Ok:
      break;
    case ReadStatus::Missing:
      Log::Warning("Could not load sound '" + path + "': file not found");
      return nullptr;
    default:
      Log::Warning("Could not load sound '" + path + "': " + why);
      return nullptr;
  }
  auto clip = ParseWav(bytes.data(), bytes.size(), StemOf(path), why);
  if (!clip) Log::Warning("Could not load sound '" + path + "': " + why);
  return clip;
}

// --- streamed clips

struct AudioClip::Stream {
  std::mutex mu;
  int frames = 0;
  // The block of frames last read, and its first frame.
  static constexpr int kBlockFrames = 8192;
  int blockStart = -1;
  // WAV: the file, read a block at a time, its raw bytes in block.
  std::FILE* file = nullptr;
  long dataOffset = 0;
  int frameBytes = 0;
  std::vector<uint8_t> block;
  // Ogg Vorbis: the compressed file in memory, decoded a block at a time into decoded.
  std::vector<uint8_t> compressed;
  stb_vorbis* vorbis = nullptr;
  int decoderFrame = 0;  // where the decoder stands
  std::vector<int16_t> decoded;
  ~Stream() {
    if (file) std::fclose(file);
    if (vorbis) stb_vorbis_close(vorbis);
  }
};

AudioClip::AudioClip() = default;
AudioClip::~AudioClip() = default;

std::shared_ptr<AudioClip> AudioClip::StreamWav(const std::string& path) {
  auto fail = [&path](const char* why) {
    Log::Warning("Could not load sound '" + path + "': " + why);
    return std::shared_ptr<AudioClip>();
  };
  // A device or a pipe in the file's place is refused, as every reader of game files does.
  struct stat st;
  if (::stat(path.c_str(), &st) != 0) return fail("file not found");
  if (!S_ISREG(st.st_mode)) {
    const std::string why = "it is " + FileKindName(st.st_mode) + ", not a regular file";
    return fail(why.c_str());
  }
  auto stream = std::make_shared<Stream>();
  stream->file = std::fopen(path.c_str(), "rb");
  if (!stream->file) return fail("file not found");
  std::FILE* f = stream->file;
  uint8_t head[12];
  if (std::fread(head, 1, 12, f) != 12 || std::memcmp(head, "RIFF", 4) != 0 ||
      std::memcmp(head + 8, "WAVE", 4) != 0)
    return fail("not a RIFF/WAVE file");
  if (std::fseek(f, 0, SEEK_END) != 0) return fail("cannot read the file");
  const long size = std::ftell(f);
  long pos = 12;
  bool haveFmt = false;
  uint16_t fmtTag = 0, channels = 0, bits = 0;
  uint32_t rate = 0;
  long pcmSize = -1;
  while (pos + 8 <= size) {
    uint8_t chunk[8];
    if (std::fseek(f, pos, SEEK_SET) != 0 || std::fread(chunk, 1, 8, f) != 8) break;
    const uint32_t len = U32(chunk + 4);
    const long body = pos + 8, avail = size - body;
    if (std::memcmp(chunk, "fmt ", 4) == 0) {
      uint8_t fmt[40] = {};
      if (len < 16 || long(len) > avail) return fail("broken format chunk");
      const size_t want = len < 40 ? len : 40;
      if (std::fread(fmt, 1, want, f) != want) return fail("broken format chunk");
      fmtTag = U16(fmt);
      channels = U16(fmt + 2);
      rate = U32(fmt + 4);
      bits = U16(fmt + 14);
      if (fmtTag == 0xFFFE) {
        if (len < 40) return fail("broken format chunk");
        fmtTag = U16(fmt + 24);
      }
      haveFmt = true;
    } else if (std::memcmp(chunk, "data", 4) == 0) {
      stream->dataOffset = body;
      pcmSize = long(len) > avail ? avail : long(len);
      break;
    }
    if (long(len) > avail) return fail("truncated chunk");
    pos = body + long(len) + long(len & 1);
  }
  if (!haveFmt) return fail("no format chunk");
  if (pcmSize < 0) return fail("no data chunk");
  if (channels == 0 || channels > 8) return fail("unsupported channel count");
  if (rate == 0 || rate > 384000) return fail("unsupported sample rate");
  auto clip = std::make_shared<AudioClip>();
  clip->name = StemOf(path);
  clip->sampleRate = int(rate);
  clip->channels = channels;
  if (fmtTag == 1 && bits == 16)
    clip->format = SampleFormat::Int16;
  else if (fmtTag == 3 && bits == 32)
    clip->format = SampleFormat::Float32;
  else
    return fail("unsupported sample format (16-bit PCM or 32-bit float expected)");
  stream->frameBytes = channels * (bits / 8);
  stream->frames = int(pcmSize / stream->frameBytes);
  clip->streamFrames_ = stream->frames;
  clip->stream_ = std::move(stream);
  return clip;
}

namespace {

// What the decoder took while a thread opens a file with it (the hooks below): a failed open
// leaves some of it behind, and the opener frees that.
thread_local std::vector<void*>* g_vorbisTaken = nullptr;

void Forget(void* p) {
  if (!g_vorbisTaken || !p) return;
  auto& taken = *g_vorbisTaken;
  auto it = std::find(taken.begin(), taken.end(), p);
  if (it != taken.end()) taken.erase(it);
}

uint32_t Le32(const std::vector<uint8_t>& b, uint64_t at) {
  return uint32_t(b[at]) | uint32_t(b[at + 1]) << 8 | uint32_t(b[at + 2]) << 16 |
         uint32_t(b[at + 3]) << 24;
}

// Whether the file's second packet, the comment header, holds the vendor string and every
// comment it counts. The decoder trusts the count: it makes the list first and, when the packet
// ends before the list is filled, frees entries it never set. A file whose pages cannot be
// walked is refused too; one whose second packet is no comment header is left to the decoder,
// which refuses it before its comments.
bool CommentsFit(const std::vector<uint8_t>& b) {
  std::vector<uint8_t> packet;  // the second packet, as far as the file holds it
  int packets = 0;              // packets ended so far
  size_t page = 0;
  while (packets < 2 && page + 27 <= b.size()) {
    if (std::memcmp(&b[page], "OggS", 4) != 0) return false;
    const size_t segments = b[page + 26];
    size_t body = page + 27 + segments;
    if (body > b.size()) return false;
    for (size_t i = 0; i < segments && packets < 2; ++i) {
      const size_t length = b[page + 27 + i];
      if (body + length > b.size()) return false;
      if (packets == 1)
        packet.insert(packet.end(), b.begin() + long(body), b.begin() + long(body + length));
      body += length;
      if (length < 255) ++packets;
    }
    page = body;
  }
  if (packet.size() < 7 || packet[0] != 3 || std::memcmp(&packet[1], "vorbis", 6) != 0)
    return packets >= 2;
  uint64_t at = 7;
  if (at + 4 > packet.size()) return false;
  at += 4 + uint64_t(Le32(packet, at));  // the vendor string
  if (at + 4 > packet.size()) return false;
  const uint32_t comments = Le32(packet, at);
  at += 4;
  for (uint32_t i = 0; i < comments; ++i) {
    if (at + 4 > packet.size()) return false;
    at += 4 + uint64_t(Le32(packet, at));
  }
  return at <= packet.size();
}

// stb_vorbis_open_memory, freeing what the decoder leaves behind when it fails.
stb_vorbis* OpenVorbis(const std::vector<uint8_t>& bytes, int& error) {
  if (!CommentsFit(bytes)) {
    error = VORBIS_invalid_setup;
    return nullptr;
  }
  std::vector<void*> taken;
  g_vorbisTaken = &taken;
  stb_vorbis* v = stb_vorbis_open_memory(bytes.data(), int(bytes.size()), &error, nullptr);
  g_vorbisTaken = nullptr;
  if (!v)
    for (void* p : taken) std::free(p);
  return v;
}

// Decodes up to frames frames from where the decoder stands; returns how many it gave (fewer
// only at the end of the stream or of a broken one).
int DecodeVorbis(stb_vorbis* v, int channels, int16_t* out, int frames) {
  int done = 0;
  while (done < frames) {
    const int n = stb_vorbis_get_samples_short_interleaved(
        v, channels, out + size_t(done) * size_t(channels), (frames - done) * channels);
    if (n <= 0) break;
    done += n;
  }
  return done;
}

const char* VorbisError(int code) {
  switch (code) {
    case VORBIS_outofmem:
      return "out of memory";
    case VORBIS_unexpected_eof:
      return "the file is cut short";
    case VORBIS_invalid_setup:
    case VORBIS_invalid_stream:
    case VORBIS_invalid_first_page:
    case VORBIS_invalid_stream_structure_version:
      return "not an Ogg Vorbis file";
    default:
      return "a broken Ogg Vorbis file";
  }
}

// Opens an Ogg Vorbis file into a clip whose stream holds the compressed bytes; null, with the
// reason in why, when it cannot.
std::shared_ptr<AudioClip> OpenOgg(const std::string& path, std::vector<uint8_t>& bytes,
                                   stb_vorbis*& vorbis, int& frames, std::string& why) {
  switch (ReadFileBytes(path, bytes, kWavFileLimit, why)) {
    case ReadStatus::Ok:
      break;
    case ReadStatus::Missing:
      why = "file not found";
      return nullptr;
    default:
      return nullptr;
  }
  if (bytes.empty() || bytes.size() > size_t(INT32_MAX)) {
    why = "not an Ogg Vorbis file";
    return nullptr;
  }
  int error = 0;
  vorbis = OpenVorbis(bytes, error);
  if (!vorbis) {
    why = VorbisError(error);
    return nullptr;
  }
  const stb_vorbis_info info = stb_vorbis_get_info(vorbis);
  const unsigned length = stb_vorbis_stream_length_in_samples(vorbis);
  if (info.channels <= 0 || info.channels > 8) {
    why = "unsupported channel count";
  } else if (info.sample_rate == 0 || info.sample_rate > 384000) {
    why = "unsupported sample rate";
  } else if (length == 0 || length > unsigned(INT32_MAX / 8)) {
    why = "a broken Ogg Vorbis file";
  } else {
    auto clip = std::make_shared<AudioClip>();
    clip->name = StemOf(path);
    clip->sampleRate = int(info.sample_rate);
    clip->channels = info.channels;
    clip->format = SampleFormat::Int16;
    frames = int(length);
    return clip;
  }
  stb_vorbis_close(vorbis);
  vorbis = nullptr;
  return nullptr;
}

}  // namespace

std::shared_ptr<AudioClip> AudioClip::LoadOgg(const std::string& path) {
  std::vector<uint8_t> bytes;
  stb_vorbis* vorbis = nullptr;
  int frames = 0;
  std::string why;
  auto clip = OpenOgg(path, bytes, vorbis, frames, why);
  if (!clip) {
    Log::Warning("Could not load sound '" + path + "': " + why);
    return nullptr;
  }
  clip->samples16.resize(size_t(frames) * size_t(clip->channels));
  const int got = DecodeVorbis(vorbis, clip->channels, clip->samples16.data(), frames);
  stb_vorbis_close(vorbis);
  clip->samples16.resize(size_t(got) * size_t(clip->channels));
  return clip;
}

std::shared_ptr<AudioClip> AudioClip::StreamOgg(const std::string& path) {
  auto stream = std::make_shared<Stream>();
  std::string why;
  auto clip = OpenOgg(path, stream->compressed, stream->vorbis, stream->frames, why);
  if (!clip) {
    Log::Warning("Could not load sound '" + path + "': " + why);
    return nullptr;
  }
  clip->streamFrames_ = stream->frames;
  clip->stream_ = std::move(stream);
  return clip;
}

std::shared_ptr<AudioClip> AudioClip::Load(const std::string& path, bool streamed) {
  const bool ogg = path.size() >= 4 && path.compare(path.size() - 4, 4, ".ogg") == 0;
  if (ogg) return streamed ? StreamOgg(path) : LoadOgg(path);
  return streamed ? StreamWav(path) : LoadWav(path);
}

float AudioClip::StreamedSample(int frame, int channel) const {
  Stream& s = *stream_;
  std::lock_guard lock(s.mu);
  if (s.vorbis) {
    if (s.blockStart < 0 || frame < s.blockStart || frame >= s.blockStart + Stream::kBlockFrames) {
      s.blockStart = frame - frame % Stream::kBlockFrames;
      const int n = std::min(Stream::kBlockFrames, s.frames - s.blockStart);
      s.decoded.assign(size_t(n) * size_t(channels), 0);
      // Played through, the next block starts where the decoder stands; a loop or a jump seeks.
      bool ready = s.decoderFrame == s.blockStart;
      if (!ready) ready = stb_vorbis_seek(s.vorbis, unsigned(s.blockStart)) != 0;
      // A broken stream plays the rest as silence.
      const int got = ready ? DecodeVorbis(s.vorbis, channels, s.decoded.data(), n) : 0;
      s.decoderFrame = ready ? s.blockStart + got : -1;
    }
    return s.decoded[size_t(frame - s.blockStart) * size_t(channels) + size_t(channel)] / 32768.0f;
  }
  if (s.blockStart < 0 || frame < s.blockStart || frame >= s.blockStart + Stream::kBlockFrames) {
    s.blockStart = frame - frame % Stream::kBlockFrames;
    const int n = std::min(Stream::kBlockFrames, s.frames - s.blockStart);
    s.block.resize(size_t(n) * size_t(s.frameBytes));
    const bool read =
        std::fseek(s.file, s.dataOffset + long(s.blockStart) * s.frameBytes, SEEK_SET) == 0 &&
        std::fread(s.block.data(), 1, s.block.size(), s.file) == s.block.size();
    if (!read) std::fill(s.block.begin(), s.block.end(), uint8_t(0));  // a file cut short: silence
  }
  const uint8_t* p = s.block.data() + size_t(frame - s.blockStart) * size_t(s.frameBytes);
  if (format == SampleFormat::Int16) return int16_t(U16(p + 2 * channel)) / 32768.0f;
  float v;
  const uint32_t u = U32(p + 4 * channel);
  std::memcpy(&v, &u, 4);
  return v;
}

}  // namespace ink

// The decoder's memory (VorbisDecoder.c): malloc's, noted while an open is under way. A block
// larger than a whole sound file may be is refused, as malloc refuses what it cannot give: a
// forged header asks for gigabytes (a negative size), the game's sounds for kilobytes.
extern "C" void* ink_vorbis_malloc(size_t size) {
  if (size > ink::kWavFileLimit) return nullptr;
  void* p = std::malloc(size);
  if (p && ink::g_vorbisTaken) ink::g_vorbisTaken->push_back(p);
  return p;
}

// The decoder reallocates only when it decodes a whole file by itself, which the engine never
// asks of it; a block it fails to grow is no longer noted.
extern "C" void* ink_vorbis_realloc(void* p, size_t size) {
  if (size > ink::kWavFileLimit) return nullptr;
  ink::Forget(p);
  void* q = std::realloc(p, size);
  if (q && ink::g_vorbisTaken) ink::g_vorbisTaken->push_back(q);
  return q;
}

extern "C" void ink_vorbis_free(void* p) {
  ink::Forget(p);
  std::free(p);
}
