#pragma once
// Small arithmetic shared by the stamps and fills. Every float step is kept in single precision
// so the bytes come out the same on every machine (the build forbids fused multiply-add).
#include <cmath>
#include <cstdint>
#include <cstring>

#include "engine/core/Math.h"

namespace inkvale::paintmath {

// A 32-bit view of one RGBA pixel that may alias the byte buffers.
using Pixel32 = uint32_t __attribute__((may_alias));

inline uint32_t Load32(const uint8_t* p) {
  uint32_t v;
  std::memcpy(&v, p, 4);
  return v;
}
inline uint32_t Pack(ink::Color32 c) {
  uint8_t b[4] = {c.r, c.g, c.b, c.a};
  return Load32(b);
}

// clamp(t, 0, 1); an undefined strength counts as none rather than poisoning the bytes.
inline float Clamp01(float t) {
  if (!(t > 0.0f)) return 0.0f;
  return t > 1.0f ? 1.0f : t;
}

// old + (new - old) * t, truncated toward zero to a byte.
inline uint8_t Blend(uint8_t oldValue, uint8_t newValue, float t) {
  t = Clamp01(t);
  const float o = static_cast<float>(oldValue);
  const float d = static_cast<float>(newValue) - o;
  const float r = o + d * t;
  return static_cast<uint8_t>(static_cast<int>(r));
}

// t - floor(t / length) * length, clamped to 0..length.
inline float Repeat(float t, float length) {
  const float q = std::floor(t / length);
  const float m = q * length;
  float r = t - m;
  if (r < 0.0f)
    r = 0.0f;
  else if (r > length)
    r = length;
  return r;
}

// Stroke points come from texture coordinates; anything else (a far-off or undefined point
// handed to a public line call) is pinned to a range where integer steps cannot overflow.
inline int TruncToInt(float v) {
  constexpr float kLimit = 16777216.0f;  // 2^24
  if (!(v == v)) return 0;
  if (v > kLimit) return static_cast<int>(kLimit);
  if (v < -kLimit) return -static_cast<int>(kLimit);
  return static_cast<int>(v);
}

inline bool IsOpaqueBlack(const uint8_t* p) {
  return p[3] != 0 && p[0] == 0 && p[1] == 0 && p[2] == 0;
}

}  // namespace inkvale::paintmath
