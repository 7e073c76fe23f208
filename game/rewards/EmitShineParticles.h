#pragma once
// EmitShineParticles: the sparkle burst with its sound, played by a reward, the surprise box and
// the studio's done buttons. Its object carries a particle emitter and an audio source. A second
// call within the two seconds restarts the sound; the first scheduled stop ends both.
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/render/ParticleEmitter.h"

namespace inkvale {

class EmitShineParticles : public ink::Component {
 public:
  static constexpr float kBurstSeconds = 2;
  static EmitShineParticles* Instance();

  void EmitTheParticles();
  void StopEmittingParticles();
  // Stops the burst and takes away the sparkles still flying, so none is left over a popup that
  // opens on top (they are drawn above every panel).
  void EndBurst();

  void OnCreate() override;
  void Start() override;

 private:
  ink::ParticleEmitter* Emitter() const;
  ink::AudioSource* Audio() const;
};

}  // namespace inkvale
