#pragma once
// ParticleEmitter: a small sparkle emitter. While emission is on it spawns `rate` particles a
// second at its object's origin, each flying off in a random direction at `speed` units a
// second for `lifetime` seconds, shrinking and fading out over the last part of its life.
// Particles live in the emitter's local space and are drawn as `texture` (a square of the
// tint colour when there is none). The random stream is seeded, so a run is repeatable.
#include <cstdint>
#include <random>
#include <vector>

#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"

namespace ink {

class ParticleEmitter : public Renderer {
 public:
  // Starts with a material of its own, as a particle renderer always has one to re-queue.
  explicit ParticleEmitter(uint32_t seed = 1) : rng_(seed) {
    material = std::make_shared<Material>("Default-Particle");
  }

  float rate = 30;            // particles a second while emitting
  float lifetime = 1;         // seconds
  float speed = 100;          // local units a second
  float speedSpread = 0.5;    // each particle's speed varies by up to this fraction
  float size = 24;            // local units, edge of a particle's square
  float fadeFraction = 0.4f;  // the last part of a life in which a particle fades out
  int maxParticles = 200;
  TexturePtr texture;

  void SetEmission(bool on) { emitting_ = on; }
  bool emitting() const { return emitting_; }
  // Spawns count particles at once, emission on or off.
  void Emit(int count);
  void Clear() { particles_.clear(); }
  int aliveCount() const { return int(particles_.size()); }

  // Advances the particles by dt seconds (the frame's game time in Update).
  void Simulate(float dt);

  void Update() override;
  void Draw(DrawContext& ctx) override;
  bool Summarize(DrawSummary& s) const override;

 private:
  struct Particle {
    Vec2 position, velocity;
    float age, life;
  };
  void Spawn();
  // Calls f(rect, colour) for each particle's square as it is drawn now.
  template <class F>
  void ForEachSquare(F&& f) const;

  std::vector<Particle> particles_;
  std::mt19937 rng_;
  float spawnCarry_ = 0;  // fraction of a particle owed from earlier frames
  bool emitting_ = false;
};

}  // namespace ink
