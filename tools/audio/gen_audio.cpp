// Synthesises every sound of the game: short effects, two seamless effect loops and three music
// loops, written as 16-bit PCM mono WAV at 44100 Hz into <out>/Audio/<Clip>.wav.
//
// Loops are rendered into a circular buffer: a note or echo that runs past the end continues at
// the start, and filters run over the loop twice so their state at the start equals the state at
// the end. The first sample therefore follows the last one without a click.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <exception>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "game/common/Catalogue.h"
#include "tools/common/Gen.h"

using namespace inkgen;

namespace {

// Builds each clip as a Track of float samples and writes it as a WAV file. A clip function mixes
// voices into the track through Render, then applies the finishing steps it needs in a fixed
// order: Reverb, Normalize, FadeEdges. Reverb changes the level, so it comes before Normalize; the
// fades come last and only on one-shots, since they would put a dip in a loop's seam. Run walks
// the catalogue's clips, finds the function for each name and passes its track to Wav. Random
// parts use generators with fixed seeds, so the number and order of draws shape the sound.
constexpr int kRate = 44100;
constexpr double kTwoPi = 2 * kPi;

// Starts silent with a fixed length: 0.09 seconds gives 3969 samples. The loop flag decides how
// Add treats positions outside the track and how often Reverb runs.
struct Track {
  std::vector<float> s;
  bool loop = false;
  explicit Track(double seconds, bool loops = false)
      : s(size_t(std::lround(seconds * kRate)), 0.f), loop(loops) {}
  size_t size() const { return s.size(); }
  // Mixes v into what is already there. A one-shot drops positions outside the track. In a
  // 2-second loop of 88200 samples, index 88210 lands on 10; the remainder of -1 is -1 in C++, so
  // adding n turns it into 88199. A loop must hold at least one sample, as its length is the
  // divisor.
  void Add(long i, double v) {
    long n = long(s.size());
    if (loop) {
      i %= n;
      if (i < 0) i += n;
    } else if (i < 0 || i >= n) {
      return;
    }
    s[size_t(i)] += float(v);
  }
};

// Note 69 is 440 Hz and every 12 notes double it, so 81 is 880 Hz. Fractions are allowed; Pad uses
// them to detune.
double MidiHz(double note) {
  return 440.0 * std::pow(2.0, (note - 69) / 12.0);
}

// Envelope: linear attack, then exponential decay with time constant `decay`, then a short
// release at `length`.
double Env(double t, double attack, double decay, double length) {
  if (t < 0) return 0;
  double a = t < attack ? t / attack : 1.0;
  double d = std::exp(-(std::max(0.0, t - attack)) / decay);
  // The release takes 0.05 seconds: with length 0.2 the factor is 0.5 at t = 0.225 and 0 from 0.25
  // on. A voice should therefore be rendered at least 0.05 seconds past its length, or it is cut
  // off with a click.
  double r = t > length ? std::max(0.0, 1 - (t - length) / 0.05) : 1.0;
  return a * d * r;
}

// A voice writes `seconds` of sound starting at `start`.
using Voice = std::function<double(double t)>;
// v receives time from the voice's own start, so its phase doesn't depend on where it is placed.
// It is called once per sample in rising order, even for samples that Add drops; the noise voices
// rely on that because they carry state from one call to the next.
void Render(Track& tr, double start, double seconds, const Voice& v) {
  long i0 = std::lround(start * kRate);
  long n = long(seconds * kRate);
  for (long i = 0; i < n; ++i) tr.Add(i0 + i, v(double(i) / kRate));
}

// --- instruments ---------------------------------------------------------------------------

void EPiano(Track& tr, double start, double note, double len, double amp) {
  double f = MidiHz(note);
  Render(tr, start, len + 1.2, [=](double t) {
    // The modulation depth falls from 1.6 with a time constant of 0.25 seconds, so the note starts
    // bright and mellows.
    double idx = 1.6 * std::exp(-t / 0.25);
    double mod = std::sin(kTwoPi * f * t) * idx;
    double e = Env(t, 0.004, 0.55, len);
    // The octave partial is multiplied by the envelope a second time, so it fades sooner than the
    // fundamental.
    return amp * e * (std::sin(kTwoPi * f * t + mod) + 0.2 * std::sin(kTwoPi * 2 * f * t) * e);
  });
}

// The modulator runs at 3.5 times the pitch; the uneven ratio gives the metallic ring. Five decay
// times are rendered, by when the level is under 1%. The envelope length of 10 lies beyond that
// for the decays used here, so its release never sets in.
void Bell(Track& tr, double start, double note, double amp, double decay = 0.8) {
  double f = MidiHz(note);
  Render(tr, start, decay * 5, [=](double t) {
    double mod = std::sin(kTwoPi * f * 3.5 * t) * 2.2 * std::exp(-t / 0.3);
    return amp * Env(t, 0.002, decay, 10) * std::sin(kTwoPi * f * t + mod);
  });
}

void Pluck(Track& tr, double start, double note, double len, double amp) {
  double f = MidiHz(note);
  Render(tr, start, len + 0.6, [=](double t) {
    double e = Env(t, 0.003, 0.18, len);
    double v = 0;
    // Harmonic h starts at 1/h of the strength and decays h times as fast as the first, as on a
    // plucked string, where the high partials die first.
    for (int h = 1; h <= 6; ++h) v += std::sin(kTwoPi * f * h * t) * std::exp(-t * h * 3.0) / h;
    return amp * e * v;
  });
}

// The slow decay of 1.5 seconds keeps the level nearly steady, so len is what ends the note; the
// extra 0.1 seconds leave room for the release.
void Bass(Track& tr, double start, double note, double len, double amp) {
  double f = MidiHz(note);
  Render(tr, start, len + 0.1, [=](double t) {
    double e = Env(t, 0.01, 1.5, len);
    return amp * e *
           (std::sin(kTwoPi * f * t) + 0.35 * std::sin(kTwoPi * 2 * f * t) +
            0.1 * std::sin(kTwoPi * 3 * f * t));
  });
}

void Pad(Track& tr, double start, const std::vector<int>& notes, double len, double amp) {
  Render(tr, start, len + 0.6, [=](double t) {
    double a = std::min(1.0, t / 0.4) * (t > len ? std::max(0.0, 1 - (t - len) / 0.6) : 1.0);
    double v = 0;
    for (int n : notes) {
      // Two copies of each note, 0.14 semitones apart, beat slowly against each other and thicken
      // the chord.
      for (double det : {-0.07, 0.07}) {
        double f = MidiHz(n + det);
        for (int h = 1; h <= 5; ++h) v += std::sin(kTwoPi * f * h * t) / (h * h);
      }
    }
    // Dividing by the number of notes keeps big chords no louder than small ones; notes must not
    // be empty.
    return amp * a * v / notes.size();
  });
}

void Kick(Track& tr, double start, double amp) {
  Render(tr, start, 0.35, [=](double t) {
    double f = 45 + 90 * std::exp(-t / 0.03);
    // This is the integral of a pitch that drops from 135 to 45 Hz. Multiplying the momentary
    // pitch by t instead would bend the sweep wrongly.
    double phase = kTwoPi * (45 * t + 90 * 0.03 * (1 - std::exp(-t / 0.03)));
    (void)f;
    return amp * std::exp(-t / 0.12) * std::sin(phase);
  });
}

// Draws one random number per sample, 11025 for a hit. Hits that share rng follow one another in
// its sequence, so changing the length here changes the noise of every later hit.
void Snare(Track& tr, double start, double amp, Rng& rng) {
  double prev = 0;
  Render(tr, start, 0.25, [&, amp](double t) {
    double n = rng.Range(-1, 1);
    double hp = n - prev;  // a crude high-pass keeps it crisp
    prev = n;
    return amp * (0.6 * hp * std::exp(-t / 0.05) +
                  0.5 * std::sin(kTwoPi * 190 * t) * std::exp(-t / 0.04));
  });
}

// The snare's filtered noise without its tone, dying away within a few hundredths of a second.
void Hat(Track& tr, double start, double amp, Rng& rng) {
  double prev = 0;
  Render(tr, start, 0.06, [&, amp](double t) {
    double n = rng.Range(-1, 1);
    double hp = n - prev;
    prev = n;
    return amp * hp * std::exp(-t / 0.012);
  });
}

// --- effects -------------------------------------------------------------------------------

// A small Schroeder reverb. For loops it runs over the loop twice and keeps the second pass.
void Reverb(Track& tr, double mix, double roomSeconds = 1.0) {
  // Delay lengths in samples; 1557 is about 35 milliseconds. roomSeconds multiplies the comb
  // lengths rather than setting a duration: 0.6 turns 1557 into 934. It must leave each comb at
  // least one sample. The lengths differ so that the echoes don't pile up on the same instants.
  const int combs[] = {1557, 1617, 1491, 1422};
  const int allpass[] = {225, 556};
  size_t n = tr.size();
  int passes = tr.loop ? 2 : 1;
  // The wet signal is kept apart because a loop's second pass must read the same dry samples as
  // the first.
  std::vector<float> wet(n, 0.f);
  std::vector<std::vector<float>> cb;
  std::vector<size_t> ci(4, 0);
  for (int c : combs) cb.emplace_back(size_t(c * roomSeconds), 0.f);
  std::vector<std::vector<float>> ab;
  std::vector<size_t> ai(2, 0);
  for (int a : allpass) ab.emplace_back(size_t(a), 0.f);
  for (int p = 0; p < passes; ++p) {
    for (size_t i = 0; i < n; ++i) {
      double x = tr.s[i], y = 0;
      for (int k = 0; k < 4; ++k) {
        float& slot = cb[k][ci[k]];
        double out = slot;
        // Each trip round the comb returns at 0.8 of its level, so one impulse comes back at 1,
        // 0.8, 0.64 and so on.
        slot = float(x + out * 0.8);
        ci[k] = (ci[k] + 1) % cb[k].size();
        y += out;
      }
      y *= 0.25;
      for (int k = 0; k < 2; ++k) {
        float& slot = ab[k][ai[k]];
        double buf = slot;
        // The all-pass stages multiply the echoes into a denser tail, so the combs aren't heard as
        // separate repeats.
        double out = -y + buf;
        slot = float(y + buf * 0.5);
        ai[k] = (ai[k] + 1) % ab[k].size();
        y = out;
      }
      if (p == passes - 1) wet[i] = float(y);
    }
  }
  // With a mix of 0.22 the dry sound keeps 0.78 and the wet one gets 0.352; the factor 1.6 makes
  // up for the quieter reverb.
  for (size_t i = 0; i < n; ++i) tr.s[i] = float(tr.s[i] * (1 - mix) + wet[i] * mix * 1.6);
}

void Normalize(Track& tr, double peak) {
  // The tiny starting value keeps the division below defined for a silent track.
  double m = 1e-9;
  for (float v : tr.s) m = std::max(m, double(std::abs(v)));
  double g = peak / m;
  // The tanh curve rounds off the loudest samples and lifts the quieter ones relative to them.
  // With peak 0.7 the loudest sample ends near 0.81; for a peak of up to 1 the result stays within
  // -1 to 1.
  for (float& v : tr.s) v = float(std::tanh(v * g * 1.1) / std::tanh(1.1));
}

// Short fades so one-shots start and end at silence.
void FadeEdges(Track& tr, double in, double out) {
  size_t n = tr.size();
  size_t fi = size_t(in * kRate), fo = size_t(out * kRate);
  // The gain starts at 0 on the very first sample, and the next loop does the same from the last
  // one. A fade of zero samples skips its loop, so there is no division by zero.
  for (size_t i = 0; i < std::min(fi, n); ++i) tr.s[i] *= float(double(i) / fi);
  for (size_t i = 0; i < std::min(fo, n); ++i) tr.s[n - 1 - i] *= float(double(i) / fo);
}

std::vector<uint8_t> Wav(const Track& tr) {
  std::vector<uint8_t> b;
  // Writes the low byte first, as WAV requires, whatever the byte order of the machine.
  auto u32 = [&](uint32_t v) {
    for (int i = 0; i < 4; ++i) b.push_back(uint8_t(v >> (8 * i)));
  };
  auto u16 = [&](uint16_t v) {
    b.push_back(uint8_t(v));
    b.push_back(uint8_t(v >> 8));
  };
  uint32_t data = uint32_t(tr.size() * 2);
  b.insert(b.end(), {'R', 'I', 'F', 'F'});
  // The RIFF size counts everything after itself: 36 header bytes plus the samples. A 0.09-second
  // clip has 7938 bytes of samples, so this is 7974.
  u32(36 + data);
  b.insert(b.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
  u32(16);
  u16(1);  // PCM
  u16(1);  // mono
  u32(kRate);
  u32(kRate * 2);
  u16(2);
  u16(16);
  b.insert(b.end(), {'d', 'a', 't', 'a'});
  u32(data);
  for (float v : tr.s) {
    // Without the clamp, a sample beyond full scale would wrap round in 16 bits and crack loudly.
    int q = int(std::lround(std::clamp(double(v), -1.0, 1.0) * 32767));
    u16(uint16_t(int16_t(q)));
  }
  return b;
}

// --- the clips -----------------------------------------------------------------------------

Track ButtonClick() {
  Track tr(0.09);
  Render(tr, 0, 0.09, [](double t) {
    // The integral of a pitch falling from 1020 to 520 Hz; the 3000 Hz burst added below gives the
    // click its hard edge.
    double phase = kTwoPi * (520 * t + 500 * 0.015 * (1 - std::exp(-t / 0.015)));
    return std::exp(-t / 0.018) * std::sin(phase) +
           0.3 * std::exp(-t / 0.002) * std::sin(kTwoPi * 3000 * t);
  });
  Normalize(tr, 0.7);
  FadeEdges(tr, 0.001, 0.01);
  return tr;
}

Track PopUp() {
  Track tr(0.45);
  Render(tr, 0, 0.3, [](double t) {
    double f0 = 320, f1 = 980, k = t / 0.16;
    // Integral of a pitch rising evenly from 320 to 980 Hz in 0.16 seconds and holding there. Both
    // halves meet at 104 cycles, so the phase doesn't jump at the join.
    double phase = kTwoPi * (f0 * t + (f1 - f0) * 0.16 * std::min(k, 1.0) * std::min(k, 1.0) / 2 +
                             (k > 1 ? (f1 - f0) * (t - 0.16) : 0));
    return Env(t, 0.005, 0.09, 0.3) * std::sin(phase + 0.4 * std::sin(kTwoPi * 30 * t));
  });
  Bell(tr, 0.12, 88, 0.35, 0.12);
  Reverb(tr, 0.2, 0.6);
  Normalize(tr, 0.7);
  FadeEdges(tr, 0.002, 0.08);
  return tr;
}

Track LevelSuccess() {
  Track tr(2.4);
  const int notes[] = {72, 76, 79, 84};
  // The four notes climb one by one and are then struck together at 0.5 seconds. The chord has
  // died by about 1.55, which leaves the rest of the track for the reverb.
  for (int i = 0; i < 4; ++i) EPiano(tr, i * 0.12, notes[i], 0.2, 0.5);
  for (int n : {72, 76, 79, 84}) EPiano(tr, 0.5, n, 1.0, 0.3);
  Bass(tr, 0.5, 48, 1.0, 0.35);
  Rng rng(3);
  for (int i = 0; i < 8; ++i)
    Bell(tr, 0.55 + i * 0.07, 96 + (i % 4) * 2 + rng.Int(0, 1) * 3, 0.12, 0.25);
  Reverb(tr, 0.25);
  Normalize(tr, 0.8);
  FadeEdges(tr, 0.002, 0.3);
  return tr;
}

Track LevelFailed() {
  Track tr(2.2);
  const double notes[] = {67, 66, 65};
  auto wah = [&](double start, double note, double len, bool vibrato) {
    double f = MidiHz(note);
    Render(tr, start, len + 0.2, [=](double t) {
      double vib = vibrato ? 0.012 * std::sin(kTwoPi * 6 * t) * std::min(1.0, t / 0.2) : 0;
      double ph = kTwoPi * f * t * (1 + vib);
      double v = std::sin(ph) + 0.4 * std::sin(2 * ph) + 0.25 * std::sin(3 * ph);
      // Swells from half level to full at the middle of the note and back, which makes the
      // mournful "wah". The clamp holds it at half during the release.
      double wahEnv = 0.5 + 0.5 * std::sin(std::min(t / len, 1.0) * kPi);
      return 0.45 * Env(t, 0.02, 2.0, len) * v * wahEnv;
    });
  };
  for (int i = 0; i < 3; ++i) wah(i * 0.34, notes[i], 0.28, false);
  // The last note falls one more semitone, is held longer and gets a vibrato that grows in over
  // 0.2 seconds.
  wah(1.02, 64, 0.9, true);
  Bass(tr, 1.02, 40, 0.9, 0.3);
  Reverb(tr, 0.2);
  Normalize(tr, 0.75);
  FadeEdges(tr, 0.002, 0.3);
  return tr;
}

Track DailyBonus() {
  Track tr(2.0);
  // Two coin pings, then a rising cascade of sparkles.
  Bell(tr, 0.0, 83, 0.45, 0.08);
  Bell(tr, 0.07, 88, 0.5, 0.5);
  const int scale[] = {84, 86, 88, 91, 93, 96, 98, 100};
  // The bells start 0.06 seconds apart but ring far longer, so they overlap into a shimmer.
  for (int i = 0; i < 8; ++i) Bell(tr, 0.3 + i * 0.06, scale[i], 0.18, 0.35);
  for (int n : {72, 76, 79}) EPiano(tr, 0.3, n, 0.9, 0.22);
  Reverb(tr, 0.3);
  Normalize(tr, 0.8);
  FadeEdges(tr, 0.001, 0.3);
  return tr;
}

Track Camera() {
  Track tr(0.45);
  Rng rng(9);
  // The clicks and the whirr draw from one generator in turn, so reordering the calls changes the
  // noise in each of them.
  auto click = [&](double start, double tone, double amp) {
    double prev = 0;
    Render(tr, start, 0.05, [&, tone, amp](double t) {
      double n = rng.Range(-1, 1);
      // Subtracting only 0.6 of the previous sample leaves more body in the noise than the snare's
      // full difference.
      double hp = n - prev * 0.6;
      prev = n;
      return amp *
             (hp * std::exp(-t / 0.004) + 0.6 * std::sin(kTwoPi * tone * t) * std::exp(-t / 0.01));
    });
  };
  click(0.0, 1800, 0.9);
  // The mirror's travel: a short mechanical whirr.
  Render(tr, 0.01, 0.08, [&](double t) {
    // The half sine makes the whirr start and end at zero, so it adds no clicks of its own.
    return 0.18 * std::sin(kTwoPi * (600 + 2000 * t) * t) * std::sin(kPi * t / 0.08) *
           rng.Range(0.6, 1.0);
  });
  click(0.1, 1300, 0.8);
  Reverb(tr, 0.12, 0.5);
  Normalize(tr, 0.8);
  FadeEdges(tr, 0.0005, 0.05);
  return tr;
}

Track Machine() {
  // A coil machine at 125 Hz: a buzzy wave plus the armature's rattle once per cycle. The loop
  // holds exactly 250 cycles, and the slow wobbles complete whole periods within it.
  const double loop = 2.0, f0 = 125;
  Track tr(loop, true);
  Rng rng(21);
  for (size_t i = 0; i < tr.size(); ++i) {
    double t = double(i) / kRate;
    // The wobbles at 0.5, 1.5 and 3 Hz make 1, 3 and 6 full turns in the 2-second loop. A new rate
    // must be a multiple of 0.5 Hz, or the seam will be heard.
    double wob = 1 + 0.08 * std::sin(kTwoPi * 0.5 * t) + 0.04 * std::sin(kTwoPi * 1.5 * t + 1);
    double ph = kTwoPi * f0 * t + 0.02 * std::sin(kTwoPi * 3 * t);
    double v = 0;
    for (int h = 1; h <= 24; ++h) {
      double a = 1.0 / std::pow(h, 1.15) * (h == 2 ? 1.6 : 1.0) * (h == 3 ? 1.3 : 1.0);
      v += a * std::sin(h * ph + h * 0.3);
    }
    tr.s[i] = float(0.22 * v * wob);
  }
  const int cycles = int(loop * f0);
  for (int k = 0; k < cycles; ++k) {
    // Each rattle starts 1.5 milliseconds into its 8-millisecond cycle and lasts 6, so it ends
    // before the next cycle begins.
    double start = double(k) / f0 + 0.0015;
    double amp = rng.Range(0.25, 0.4);
    double tone = rng.Range(2400, 2800);
    Render(tr, start, 0.006, [=](double t) {
      return amp * std::exp(-t / 0.0012) *
             (std::sin(kTwoPi * tone * t) + 0.5 * std::sin(kTwoPi * 4100 * t));
    });
  }
  Normalize(tr, 0.6);
  return tr;
}

Track CreamApply() {
  // Soft, wet rubbing: low-passed noise swelling with the hand's strokes, with small squelches.
  const double loop = 2.0;
  Track tr(loop, true);
  Rng rng(33);
  std::vector<float> noise(tr.size());
  for (float& v : noise) v = float(rng.Range(-1, 1));
  // One-pole low-pass run twice round the loop so it has no seam.
  double y = 0;
  for (int p = 0; p < 2; ++p)
    for (size_t i = 0; i < noise.size(); ++i) {
      // y is carried from the first pass into the second, and only the second is stored. The
      // factor 0.06 lets through roughly what lies below 430 Hz.
      y += 0.06 * (noise[i] - y);
      if (p == 1) tr.s[i] = float(y);
    }
  for (size_t i = 0; i < tr.size(); ++i) {
    double t = double(i) / kRate;
    // The level moves between 0.1 and 1 and is lowest at the start, so the loop's seam falls in
    // the quiet between two strokes.
    double stroke = 0.55 + 0.45 * std::sin(kTwoPi * 2.0 * t - kPi / 2);  // four strokes per loop
    tr.s[i] *= float(stroke * 2.2);
  }
  for (int k = 0; k < 8; ++k) {
    // At the latest the last squelch starts at 1.83 seconds and lasts 0.07, so it stays clear of
    // the seam.
    double start = k * 0.25 + rng.Range(0, 0.08);
    double f = rng.Range(300, 520);
    Render(tr, start, 0.07, [=](double t) {
      return 0.16 * std::sin(kTwoPi * (f + 900 * t) * t) * std::sin(kPi * t / 0.07);
    });
  }
  Normalize(tr, 0.5);
  return tr;
}

// The chord list must not be empty and repeats when there are more bars than chords. Each chord
// needs at least three notes, since Music indexes the first three. swing delays the off-beat
// eighths by that fraction of an eighth: 0.3 at 80 beats a minute is 0.1125 seconds.
struct Song {
  double bpm;
  int bars;
  std::vector<std::vector<int>> chords;  // one per bar, MIDI notes (root first)
  int melodySeed;
  bool drums;
  double swing;
};

// Renders a loop: pad chords, a bass line, an arpeggio or plucks, a melody drawn from the
// chord tones and the major pentatonic, and light drums.
Track Music(const Song& s) {
  double beat = 60.0 / s.bpm, bar = 4 * beat;
  Track tr(bar * s.bars, true);
  Rng rng(uint64_t(s.melodySeed));
  // The drums have their own generator, so switching them on or altering them leaves the melody as
  // it was.
  Rng drumRng(uint64_t(s.melodySeed) + 100);
  const int penta[] = {0, 2, 4, 7, 9};
  int last = 76;
  for (int b = 0; b < s.bars; ++b) {
    const std::vector<int>& ch = s.chords[size_t(b) % s.chords.size()];
    double t0 = b * bar;
    Pad(tr, t0, {ch[0] + 12, ch[1] + 12, ch[2] + 12}, bar - 0.05, 0.09);
    // Bass on beats 1 and 3, a passing note on the last eighth.
    Bass(tr, t0, ch[0] - 12, beat * 1.6, 0.32);
    // Even bars repeat the root here; odd bars take the fifth, seven semitones up.
    Bass(tr, t0 + 2 * beat, ch[0] - 12 + (b % 2 ? 7 : 0), beat * 1.4, 0.28);
    Bass(tr, t0 + 3.5 * beat, ch[0] - 12 + 12, beat * 0.4, 0.18);
    // Arpeggio in eighths.
    for (int e = 0; e < 8; ++e) {
      // Climbs the three chord tones, repeats them an octave higher and starts over: 60, 64, 67
      // gives 72, 76, 79, 84, 88, 91, 72, 76.
      int n = ch[size_t(e % 3)] + 12 * (e / 3 % 2) + 12;
      double sw = (e % 2) ? s.swing * beat * 0.5 : 0;
      Pluck(tr, t0 + e * beat / 2 + sw, n, beat * 0.4, 0.11);
    }
    // Melody: a phrase every bar, resting more in even bars so it breathes.
    for (int e = 0; e < 8; ++e) {
      // The first eighth plays without drawing a number; the others draw one even when they rest.
      bool play = (e == 0) || rng.Uniform() < (b % 2 ? 0.55 : 0.35);
      if (!play) continue;
      int target;
      if (e == 0 || rng.Uniform() < 0.5) {
        target = ch[size_t(rng.Int(0, 2))] + 24;
      } else {
        target = 72 + penta[rng.Int(0, 4)] + (rng.Uniform() < 0.3 ? 12 : 0);
      }
      while (target - last > 7) target -= 12;
      while (last - target > 7) target += 12;
      // Octave shifts have brought the note within seven semitones of the last one: after 76, a
      // drawn 91 becomes 79. Clamping can't widen that leap, because last is itself within 67 to
      // 91.
      target = std::clamp(target, 67, 91);
      last = target;
      double len = beat * (rng.Uniform() < 0.3 ? 1.0 : 0.5);
      double sw = (e % 2) ? s.swing * beat * 0.5 : 0;
      EPiano(tr, t0 + e * beat / 2 + sw, target, len, 0.26);
    }
    if (s.drums) {
      for (int q = 0; q < 4; ++q) {
        if (q % 2 == 0) Kick(tr, t0 + q * beat, 0.55);
        if (q % 2 == 1) Snare(tr, t0 + q * beat, 0.22, drumRng);
        // The off-beat hat takes the same swing as the arpeggio and melody, so they stay together.
        Hat(tr, t0 + q * beat + beat / 2 + s.swing * beat * 0.5, 0.12, drumRng);
        Hat(tr, t0 + q * beat, 0.07, drumRng);
      }
    }
  }
  Reverb(tr, 0.22);
  Normalize(tr, 0.75);
  return tr;
}

// Twelve bars pass through the four chords three times, so the loop closes on a complete
// progression.
Track MenuMusic() {
  // C - Am - F - G, bright and light, 120 beats a minute, 24 seconds.
  return Music({120, 12, {{60, 64, 67}, {57, 60, 64}, {53, 57, 60}, {55, 59, 62}}, 11, true, 0.0});
}

Track GameMusic() {
  // A slow, swung Cmaj7 - Am7 - Dm7 - G7 for concentrating on the ink, 24 seconds.
  return Music({80,
                8,
                {{60, 64, 67, 71}, {57, 60, 64, 67}, {62, 65, 69, 72}, {55, 59, 62, 65}},
                23,
                true,
                0.3});
}

Track EndGameMusic() {
  // F - G - Em - Am, celebratory, 24 seconds.
  return Music({120, 12, {{53, 57, 60}, {55, 59, 62}, {52, 55, 59}, {57, 60, 64}}, 37, true, 0.0});
}

}  // namespace

static int Run(int argc, char** argv) {
  if (argc < 2 || argc > 3) {
    std::fprintf(stderr, "usage: %s OUT_DIR [CLIP]\n", argv[0]);
    return 2;
  }
  namespace sounds = inkvale::sounds;
  struct Synth {
    std::string_view name;
    Track (*make)();
  };
  // The names must match the catalogue's. An entry whose name isn't in the catalogue is never
  // rendered, as the loop below follows the catalogue.
  const Synth synths[] = {{sounds::kButtonClick, ButtonClick},
                          {sounds::kLevelFailed, LevelFailed},
                          {sounds::kLevelSuccess, LevelSuccess},
                          {sounds::kPopUp, PopUp},
                          {sounds::kDailyBonus, DailyBonus},
                          {sounds::kCreamApply, CreamApply},
                          {sounds::kCamera, Camera},
                          {sounds::kMachine, Machine},
                          {sounds::kMenuMusic, MenuMusic},
                          {sounds::kGameMusic, GameMusic},
                          {sounds::kEndGameMusic, EndGameMusic}};
  std::string only = argc == 3 ? argv[2] : "";
  bool found = only.empty();
  // The catalogue's clips, each by the synthesiser of its name.
  for (const auto& clip : inkvale::catalogue::kSoundClips) {
    const std::string name(clip.name);
    // Skipped clips aren't looked up, so asking for one clip works even if another has no
    // synthesiser.
    if (!only.empty() && only != name) continue;
    found = true;
    const Synth* synth = nullptr;
    for (const Synth& s : synths)
      if (s.name == clip.name) synth = &s;
    // Stops at the first clip without a synthesiser; files written before it stay on disk.
    if (!synth) {
      std::fprintf(stderr, "no synthesiser for clip %s\n", name.c_str());
      return 1;
    }
    WriteFileBytes(std::string(argv[1]) + "/Audio/" + name + ".wav", Wav(synth->make()));
  }
  if (!found) {
    std::fprintf(stderr, "unknown clip: %s\n", only.c_str());
    return 2;
  }
  return 0;
}

int main(int argc, char** argv) {
  return GeneratorMain(argc, argv, Run);
}
