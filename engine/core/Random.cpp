/*
 * Produces random numbers from a small generator with 64 bits of state. Random::Current finds the
 * scene's generator or adds one, and the range draws turn its 32-bit output into whole numbers or
 * floats. Each draw advances the shared state, so the order of calls decides the results.
 */
#include "engine/core/Random.h"

#include <chrono>

#include "engine/core/Scene.h"

namespace ink {

// The increment must be odd for the state to pass through all 2^64 values.
Pcg32::Pcg32(uint64_t seed, uint64_t stream) : inc_((stream << 1) | 1) {
  Next();
  state_ += seed;
  Next();
}

uint32_t Pcg32::Next() {
  uint64_t old = state_;
  state_ = old * 6364136223846793005ULL + inc_;
  auto xorshifted = static_cast<uint32_t>(((old >> 18) ^ old) >> 27);
  auto rot = static_cast<uint32_t>(old >> 59);
  // The mask turns the left shift into 0 when rot is 0; a shift by 32 would be undefined.
  return (xorshifted >> rot) | (xorshifted << ((-rot) & 31));
}

Random& Random::Current() {
  Scene* scene = Scene::Current();
  if (!scene) {
    static Random detached(SeedFromClock());
    return detached;
  }
  if (auto* r = scene->GetModule<Random>()) return *r;
  return scene->AddModule<Random>(SeedFromClock());
}

uint64_t Random::SeedFromClock() {
  auto t = std::chrono::system_clock::now().time_since_epoch();
  return static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::nanoseconds>(t).count());
}

int Random::Range(int minInclusive, int maxExclusive) {
  if (maxExclusive <= minInclusive) return minInclusive;
  // Subtracted in 64 bits, because the distance between two ints may not fit an int.
  auto span = static_cast<uint32_t>(static_cast<int64_t>(maxExclusive) - minInclusive);
  // Draws below the threshold would make the low values a little more likely: redraw them.
  uint32_t threshold = (0u - span) % span;
  // For Range(1, 7) span is 6 and threshold 4: draws 0 to 3 are redrawn, and a draw of 10 gives 1
  // + 10 % 6 = 5.
  for (;;) {
    uint32_t r = gen_.Next();
    if (r >= threshold) return static_cast<int>(minInclusive + static_cast<int64_t>(r % span));
  }
}

float Random::Value() {
  return static_cast<float>(gen_.Next() >> 8) * (1.0f / 16777216.0f);
}

float Random::Range(float minInclusive, float maxExclusive) {
  return minInclusive + (maxExclusive - minInclusive) * Value();
}

}  // namespace ink
