/*
 * Steps a scene in sixtieths of a second to check when particles appear, when they die and that
 * their look depends on the seed. Births come from the rate while emission is on, or at once from
 * Emit; switching emission off leaves living particles to age out.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "engine/render/ParticleEmitter.h"
#include "render/RenderFixture.h"

using namespace ink;
using namespace ink::testing;

namespace {
// At rate 30 a particle is born every second step, and a lifetime lasts 30 steps; the counts in
// the tests rest on both.
ParticleEmitter* AddEmitter(Scene& s, uint32_t seed = 7) {
  auto* e = s.CreateObject("Sparkles")->AddComponent<ParticleEmitter>(seed);
  e->rate = 30;
  e->lifetime = 0.5f;
  e->speed = 20;
  e->size = 3;
  return e;
}
}  // namespace

TEST(Particles, EmitAtTheRateWhileOnAndNotWhenOff) {
  Scene s;
  ParticleEmitter* e = AddEmitter(s);
  EXPECT_FALSE(e->emitting());
  for (int i = 0; i < 10; ++i) s.Step(kStep);
  EXPECT_EQ(e->aliveCount(), 0);
  e->SetEmission(true);
  EXPECT_TRUE(e->emitting());
  for (int i = 0; i < 10; ++i) s.Step(kStep);
  EXPECT_EQ(e->aliveCount(), 5);  // 30 a second for 1/6 s
  e->SetEmission(false);
  for (int i = 0; i < 10; ++i) s.Step(kStep);
  EXPECT_EQ(e->aliveCount(), 5);  // none new, none old enough to go
  // With these, 40 steps have passed since emission stopped, so even the youngest is 2/3 s old.
  for (int i = 0; i < 30; ++i) s.Step(kStep);
  EXPECT_EQ(e->aliveCount(), 0);
}

TEST(Particles, ABurstLivesItsLifetime) {
  Scene s;
  ParticleEmitter* e = AddEmitter(s);
  e->Emit(4);
  for (int i = 0; i < 29; ++i) s.Step(kStep);
  EXPECT_EQ(e->aliveCount(), 4);  // 29/60 s < 0.5 s
  // Two steps at once, because at exactly 30/60 s the result would hang on float rounding.
  s.Step(kStep);
  s.Step(kStep);
  EXPECT_EQ(e->aliveCount(), 0);  // 31/60 s
  // The first four are gone, so all ten places are free and the other 40 are dropped.
  e->maxParticles = 10;
  e->Emit(50);
  EXPECT_EQ(e->aliveCount(), 10);
}

TEST(Particles, SameSeedSameSparklesDifferentSeedDifferent) {
  auto frame = [](uint32_t seed, int count = 20) {
    RenderScene rs(64, 64);
    ParticleEmitter* e = AddEmitter(rs.scene, seed);
    e->color = {1, 1, 0, 1};
    e->Emit(count);
    for (int i = 0; i < 10; ++i) rs.scene.Step(kStep);
    const uint8_t* p = rs.compositor.pixels();
    return std::vector<uint8_t>(p, p + size_t(rs.compositor.stride()) * 64);
  };
  std::vector<uint8_t> a = frame(3), b = frame(3), c = frame(4);
  EXPECT_EQ(a, b);
  EXPECT_NE(a, c);
  EXPECT_NE(a, frame(3, 0));  // the sparkles show at all
}
