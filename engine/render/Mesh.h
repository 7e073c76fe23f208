#pragma once
// Mesh: vertices (local space), texture coordinates, triangles (index triples), tangents and
// normals. Shared between renderers and colliders: hold as MeshPtr.
#include <memory>
#include <vector>

#include "engine/core/Math.h"

namespace ink {

class Mesh {
 public:
  std::vector<Vec3> vertices;
  std::vector<Vec2> uv;
  std::vector<int> triangles;
  std::vector<Vec4> tangents;
  std::vector<Vec3> normals;

  void Clear() {
    vertices.clear();
    uv.clear();
    triangles.clear();
    tangents.clear();
    normals.clear();
  }
  void RecalculateNormals();
  // A w x h quad centred on the origin in the xy plane, uv (0,0) at the lower-left corner.
  static std::shared_ptr<Mesh> Quad(float w, float h);
};

using MeshPtr = std::shared_ptr<Mesh>;

}  // namespace ink
