#pragma once
// The scene's one random generator. Every random choice of the game draws from it, so a run
// seeded the same way makes the same choices. The generator (PCG32) and the range draws are our
// own: the standard distributions give different numbers on different library versions.
#include <cstdint>

#include "engine/core/SceneModule.h"

namespace ink {

// PCG32 (XSH-RR on a 64-bit linear congruential state).
class Pcg32 {
 public:
  explicit Pcg32(uint64_t seed, uint64_t stream = 0xda3e39cb94b95bdbULL);
  uint32_t Next();

 private:
  uint64_t state_ = 0;
  uint64_t inc_ = 0;
};

class Random : public SceneModule {
 public:
  explicit Random(uint64_t seed) : seed_(seed), gen_(seed) {}

  // The current scene's generator. A scene built without one (a bare test scene) gets one seeded
  // from the clock; with no scene at all, a detached one serves.
  static Random& Current();
  // A seed from the system clock, for runs that were given none.
  static uint64_t SeedFromClock();

  uint64_t seed() const { return seed_; }
  uint32_t NextU32() { return gen_.Next(); }
  // A whole number in [minInclusive, maxExclusive), every value equally likely. An empty range
  // gives minInclusive.
  int Range(int minInclusive, int maxExclusive);
  // [0, 1), in steps of 2^-24.
  float Value();
  // [minInclusive, maxExclusive).
  float Range(float minInclusive, float maxExclusive);

 private:
  uint64_t seed_;
  Pcg32 gen_;
};

}  // namespace ink
