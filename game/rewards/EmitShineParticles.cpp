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
  if (auto* e = Emitter()) e->SetEmission(true);
  if (auto* a = Audio()) a->Play();
  Invoke(kStop, kBurstSeconds);
}

void EmitShineParticles::EndBurst() {
  CancelInvoke(kStop);
  StopEmittingParticles();
  if (auto* e = Emitter()) e->Clear();
}

void EmitShineParticles::StopEmittingParticles() {
  if (auto* a = Audio()) a->Stop();
  if (auto* e = Emitter()) e->SetEmission(false);
}

}  // namespace inkvale
