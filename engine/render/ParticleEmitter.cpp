/*
 * Spawns, moves and ages particles, then presents the live ones as tinted squares. Update passes
 * the scene's frame time to Simulate, which removes expired particles before adding new ones, so
 * the freed places count towards the cap. Draw and Summarize share ForEachSquare, which keeps the
 * reported areas in step with what is drawn.
 */
#include "engine/render/ParticleEmitter.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Scene.h"
#include "engine/render/DrawContext.h"

namespace ink {

void ParticleEmitter::Spawn() {
  if (int(particles_.size()) >= maxParticles) return;
  // Plain arithmetic on the engine's raw stream keeps the sequence the same on every library.
  auto unit = [this] { return float(rng_() >> 8) * (1.0f / 16777216.0f); };
  // Angle is drawn before speed; swapping the two would change the sequence a seed produces.
  float angle = unit() * 2 * kPi;
  // With speed 100 and speedSpread 0.5 this ranges from 50 up to 150.
  float v = speed * (1 + speedSpread * (2 * unit() - 1));
  particles_.push_back({{0, 0}, {std::cos(angle) * v, std::sin(angle) * v}, 0, lifetime});
}

void ParticleEmitter::Emit(int count) {
  for (int i = 0; i < count; ++i) Spawn();
}

void ParticleEmitter::Simulate(float dt) {
  // Written as a negation so that NaN is rejected too.
  if (!(dt > 0)) return;
  for (auto& p : particles_) {
    p.age += dt;
    p.position = p.position + p.velocity * dt;
  }
  std::erase_if(particles_, [](const Particle& p) { return p.age >= p.life; });
  if (emitting_ && rate > 0) {
    spawnCarry_ += rate * dt;
    int n = int(spawnCarry_);
    // At rate 30 and dt 0.05, 1.5 are owed: one spawns and 0.5 carries over. Spawns refused at
    // maxParticles are not owed later.
    spawnCarry_ -= float(n);
    Emit(n);
  } else {
    spawnCarry_ = 0;
  }
}

void ParticleEmitter::Update() {
  Simulate(scene().clock().deltaTime);
}

template <class F>
void ParticleEmitter::ForEachSquare(F&& f) const {
  Color tint = material ? Color{material->color.r * color.r, material->color.g * color.g,
                                material->color.b * color.b, material->color.a * color.a}
                        : color;
  for (const auto& p : particles_) {
    float left = p.life - p.age;
    // With life 1 and fadeFraction 0.4, 0.2 seconds left gives fade 0.5, so a size of 24 is drawn
    // at 18.
    float fade = fadeFraction > 0 ? std::clamp(left / (fadeFraction * p.life), 0.0f, 1.0f) : 1;
    float s = size * (0.5f + 0.5f * fade);
    f(Rect{p.position.x - s / 2, p.position.y - s / 2, s, s},
      Color{tint.r, tint.g, tint.b, tint.a * fade});
  }
}

void ParticleEmitter::Draw(DrawContext& ctx) {
  TexturePtr tex = texture ? texture : (material ? material->mainTexture() : nullptr);
  ForEachSquare([&](const Rect& r, Color c) {
    if (tex)
      ctx.DrawTexture(*tex, r, c);
    else
      ctx.FillRect(r, c);
  });
}

bool ParticleEmitter::Summarize(DrawSummary& s) const {
  TexturePtr tex = texture ? texture : (material ? material->mainTexture() : nullptr);
  s.AddTexture(tex.get());
  // A burst flies apart: redraw around each particle, not the box around them all.
  s.KeepPartsApart();
  ForEachSquare([&](const Rect& r, Color c) {
    s.Add(c);
    if (tex)
      s.IncludePicture(*tex, r);
    else {
      // Include records only the area, so the rectangle is hashed separately; IncludePicture does
      // both.
      s.Add(r);
      s.Include(r);
    }
  });
  return true;
}

}  // namespace ink
