/*
 * Runs one timed burst of sparkles and sound for callers that reach it through Instance. Both
 * EmitTheParticles forms go through StartBurst, which schedules the stop by name;
 * StopEmittingParticles then switches off the object's own emitter and the lent one alike. Start
 * registers the instance.
 */
#include "game/rewards/EmitShineParticles.h"

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "game/shell/SceneInstance.h"

namespace inkvale {

namespace {
SceneInstance<EmitShineParticles> instance_;
}  // namespace

namespace {
constexpr const char* kStop = "StopEmittingParticles";
}

EmitShineParticles* EmitShineParticles::Instance() {
  return instance_.Get();
}

void EmitShineParticles::OnCreate() {
  ink::RegisterOperations(*this, {{kStop, &EmitShineParticles::StopEmittingParticles}});
}

void EmitShineParticles::Start() {
  instance_.Set(this);
}

ink::ParticleEmitter* EmitShineParticles::Emitter() const {
  return object().GetComponent<ink::ParticleEmitter>();
}

ink::AudioSource* EmitShineParticles::Audio() const {
  return object().GetComponent<ink::AudioSource>();
}

void EmitShineParticles::EmitTheParticles() {
  StartBurst(Emitter());
}

void EmitShineParticles::EmitTheParticles(ink::ParticleEmitter& emitter) {
  // Only one lent emitter is remembered, so a different earlier one is switched off now; after the
  // reassignment no stop would reach it.
  if (lent_ && lent_.get() != &emitter) lent_->SetEmission(false);
  lent_ = &emitter;
  StartBurst(&emitter);
}

void EmitShineParticles::StartBurst(ink::ParticleEmitter* emitter) {
  if (emitter) emitter->SetEmission(true);
  if (auto* a = Audio()) a->Play();
  Invoke(kStop, kBurstSeconds);
}

void EmitShineParticles::EndBurst() {
  // Without this the stop still pending would cut short a burst started soon afterwards.
  CancelInvoke(kStop);
  StopEmittingParticles();
  if (auto* e = Emitter()) e->Clear();
  if (lent_) lent_->Clear();
}

void EmitShineParticles::StopEmittingParticles() {
  if (auto* a = Audio()) a->Stop();
  if (auto* e = Emitter()) e->SetEmission(false);
  if (lent_) lent_->SetEmission(false);
}

}  // namespace inkvale
