#pragma once
// MeshFilter holds an object's mesh; MeshRenderer draws it with its material's "_MainTex"
// (tinted by the material's colour and its own), each triangle mapped affinely; a quad that
// maps the whole picture is one image draw. Without a picture the triangles are filled with
// the tint.
#include "engine/core/Component.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"

namespace ink {

class MeshFilter : public Component {
 public:
  MeshPtr sharedMesh;
};

class MeshRenderer : public Renderer {
 public:
  void Draw(DrawContext& ctx) override;
  bool Summarize(DrawSummary& s) const override;
};

}  // namespace ink
