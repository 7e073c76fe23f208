#pragma once
// EmitShineParticles: the sparkle burst with its sound, played by a reward, the surprise box and
// the studio's done buttons. Its object carries a particle emitter and an audio source. A second
// call within the two seconds restarts the sound; the first scheduled stop ends both. Its own
// sparkles are drawn above every panel; a page whose sheets open over its burst lends an emitter
// of its own, drawn in the page's place among its pictures.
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
  // The same burst, its sparkles from `emitter` in place of the object's own: the sound and the
  // two seconds are the same, and the stop and EndBurst end it too.
  void EmitTheParticles(ink::ParticleEmitter& emitter);
  void StopEmittingParticles();
  // Stops the burst and takes away the sparkles still flying, so none is left over a popup that
  // opens on top (they are drawn above every panel).
  void EndBurst();

  void OnCreate() override;
  void Start() override;

 private:
  ink::ParticleEmitter* Emitter() const;
  ink::AudioSource* Audio() const;
  void StartBurst(ink::ParticleEmitter* emitter);

  ink::Ref<ink::ParticleEmitter> lent_;  // the emitter of the burst lent by a page, if any
};

}  // namespace inkvale
