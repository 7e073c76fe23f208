#pragma once
// TattooCollision: the stencil's boundary probe. Every frame it holds the stencil's position
// inside the upper back (the top band, the nape, is only a narrow column), and while its trigger
// touches a collider tagged "Boundry" (the girl's outline) it tells the studio, which then keeps
// the stencil from being locked there.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"

namespace inkvale {

class TattooMakingPanel;

class TattooCollision : public ink::Component {
 public:
  ink::Ref<ink::SceneObject> thisParent;  // the stencil root (the template wires it)
  ink::Ref<TattooMakingPanel> _panel;     // found in the scene at start

  // Whether a design (category id, zero-based number) is tall and slim enough for half a probe.
  static bool IsNarrowDesign(const std::string& category, int tattooNumber);
  // The body area's limits, applied in order to a local position (z untouched).
  static ink::Vec3 Clamp(ink::Vec3 p);

  void Start() override;
  void Update() override;
  void OnTriggerStay(ink::Collider& other) override;
  void OnTriggerExit(ink::Collider& other) override;
};

}  // namespace inkvale
