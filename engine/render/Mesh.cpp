/*
 * Derives vertex normals from triangle winding and builds a rectangle mesh with them filled in.
 */
#include "engine/render/Mesh.h"

namespace ink {

void Mesh::RecalculateNormals() {
  normals.assign(vertices.size(), Vec3{});
  const size_t n = vertices.size();
  for (size_t t = 0; t + 2 < triangles.size(); t += 3) {
    int i0 = triangles[t], i1 = triangles[t + 1], i2 = triangles[t + 2];
    if (i0 < 0 || i1 < 0 || i2 < 0 || size_t(i0) >= n || size_t(i1) >= n || size_t(i2) >= n)
      continue;
    // Clockwise triangles as seen from the camera (looking along +z) face it: normal -z.
    Vec3 face = (vertices[i1] - vertices[i0]).Cross(vertices[i2] - vertices[i0]);
    // The face vector is not normalised before summing, so larger triangles weigh more in a shared
    // corner's normal.
    for (int i : {i0, i1, i2}) normals[i] = normals[i] + face;
  }
  for (auto& v : normals) v = v.Normalized();
}

std::shared_ptr<Mesh> Mesh::Quad(float w, float h) {
  auto m = std::make_shared<Mesh>();
  float x = w / 2, y = h / 2;
  m->vertices = {{-x, -y, 0}, {-x, y, 0}, {x, y, 0}, {x, -y, 0}};
  m->uv = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
  // Both triangles wind clockwise: for w = h = 2 the first has edges (0,2,0) and (2,2,0), whose
  // cross product is (0,0,-4).
  m->triangles = {0, 1, 2, 2, 3, 0};
  m->tangents.assign(4, Vec4{1, 0, 0, -1});
  m->RecalculateNormals();
  return m;
}

}  // namespace ink
