#pragma once
// MeshFilter holds an object's mesh; MeshRenderer draws it with its material's "_MainTex".
#include "engine/core/Component.h"
#include "engine/render/Graphic.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

namespace ink {

class MeshFilter : public Component {
 public:
  MeshPtr sharedMesh;
};

class MeshRenderer : public Graphic {
 public:
  MaterialPtr material;
  int renderQueue() const override { return material ? material->renderQueue : 3000; }
  void Draw(DrawContext& ctx) override;
};

}  // namespace ink
