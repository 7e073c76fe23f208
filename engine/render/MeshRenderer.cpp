#include "engine/render/MeshRenderer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/render/DrawContext.h"

namespace ink {

namespace {

Color Multiply(Color a, Color b) {
  return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

// The affine map taking texture coordinates of a triangle's corners to its positions.
bool UvToLocal(Vec2 t0, Vec2 t1, Vec2 t2, Vec3 p0, Vec3 p1, Vec3 p2, cairo_matrix_t& out) {
  double e1x = t1.x - t0.x, e1y = t1.y - t0.y, e2x = t2.x - t0.x, e2y = t2.y - t0.y;
  double det = e1x * e2y - e2x * e1y;
  if (!(std::fabs(det) > 1e-12)) return false;
  double f1x = p1.x - p0.x, f1y = p1.y - p0.y, f2x = p2.x - p0.x, f2y = p2.y - p0.y;
  // [f1 f2] * inverse([e1 e2])
  double ixx = e2y / det, ixy = -e2x / det, iyx = -e1y / det, iyy = e1x / det;
  out.xx = f1x * ixx + f2x * iyx;
  out.xy = f1x * ixy + f2x * iyy;
  out.yx = f1y * ixx + f2y * iyx;
  out.yy = f1y * ixy + f2y * iyy;
  out.x0 = p0.x - (out.xx * t0.x + out.xy * t0.y);
  out.y0 = p0.y - (out.yx * t0.x + out.yy * t0.y);
  return std::isfinite(out.xx) && std::isfinite(out.xy) && std::isfinite(out.yx) &&
         std::isfinite(out.yy) && std::isfinite(out.x0) && std::isfinite(out.y0);
}

// A four-corner mesh whose uv are the corners of the unit square, laid out as a parallelogram:
// the whole picture under one affine map.
bool WholePictureQuad(const Mesh& m, cairo_matrix_t& out) {
  if (m.vertices.size() != 4 || m.uv.size() != 4 || m.triangles.size() != 6) return false;
  int corner[4] = {-1, -1, -1, -1};  // index of uv (0,0), (1,0), (0,1), (1,1)
  for (int i = 0; i < 4; ++i) {
    Vec2 t = m.uv[i];
    if ((t.x != 0 && t.x != 1) || (t.y != 0 && t.y != 1)) return false;
    int k = int(t.x) + 2 * int(t.y);
    if (corner[k] >= 0) return false;
    corner[k] = i;
  }
  for (int i : m.triangles)
    if (i < 0 || i > 3) return false;
  // Both triangles must be different and together use all four corners.
  bool used[4] = {};
  for (int i : m.triangles) used[i] = true;
  if (!(used[0] && used[1] && used[2] && used[3])) return false;
  const Vec3& o = m.vertices[corner[0]];
  const Vec3& u = m.vertices[corner[1]];
  const Vec3& v = m.vertices[corner[2]];
  const Vec3& w = m.vertices[corner[3]];
  if (!UvToLocal({0, 0}, {1, 0}, {0, 1}, o, u, v, out)) return false;
  double ex = out.xx + out.xy + out.x0, ey = out.yx + out.yy + out.y0;
  double size = std::fabs(out.xx) + std::fabs(out.xy) + std::fabs(out.yx) + std::fabs(out.yy);
  return std::fabs(ex - w.x) <= 1e-4 * size && std::fabs(ey - w.y) <= 1e-4 * size;
}

}  // namespace

bool MeshRenderer::Summarize(DrawSummary& s) const {
  auto* filter = object().GetComponent<MeshFilter>();
  const Mesh* mesh = filter ? filter->sharedMesh.get() : nullptr;
  s.Add(color);
  if (!mesh || mesh->vertices.empty()) return true;
  TexturePtr tex = material ? material->mainTexture() : nullptr;
  if (material) s.Add(material->color);
  // Meshes are edited in place: their contents are the state.
  for (const Vec3& v : mesh->vertices) s.Add(v);
  for (const Vec2& t : mesh->uv) s.Add(t);
  for (int i : mesh->triangles) s.Add(i);
  s.Add(mesh->uv.size());
  cairo_matrix_t map;
  if (tex && tex->width() > 0 && tex->height() > 0 && WholePictureQuad(*mesh, map)) {
    // Drawn as one whole picture: an upload then redraws only the texels it changed.
    const Color tint = material ? Multiply(material->color, color) : color;
    s.IncludeMappedPicture(*tex, {map.xx, map.yx, map.xy, map.yy, map.x0, map.y0}, tint);
    return true;
  }
  s.AddTexture(tex.get());
  float x0 = mesh->vertices[0].x, y0 = mesh->vertices[0].y, x1 = x0, y1 = y0;
  for (const Vec3& v : mesh->vertices) {
    x0 = std::min(x0, v.x);
    y0 = std::min(y0, v.y);
    x1 = std::max(x1, v.x);
    y1 = std::max(y1, v.y);
  }
  s.Include({x0, y0, x1 - x0, y1 - y0});
  return true;
}

void MeshRenderer::Draw(DrawContext& ctx) {
  auto* filter = object().GetComponent<MeshFilter>();
  const Mesh* mesh = filter ? filter->sharedMesh.get() : nullptr;
  if (!mesh || mesh->vertices.empty()) return;
  Color tint = material ? Multiply(material->color, color) : color;
  TexturePtr tex = material ? material->mainTexture() : nullptr;
  if (tex && (tex->width() == 0 || tex->height() == 0)) return;
  cairo_t* cr = ctx.cairo();

  cairo_matrix_t map;
  if (tex && WholePictureQuad(*mesh, map)) {
    ctx.DrawTextureMapped(*tex, map, tint);
    return;
  }

  const size_t n = mesh->vertices.size();
  const bool hasUv = mesh->uv.size() == n;
  cairo_save(cr);
  // Adjacent triangles would leave a faint seam where two antialiased edges meet.
  cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
  for (size_t t = 0; t + 2 < mesh->triangles.size(); t += 3) {
    int i[3] = {mesh->triangles[t], mesh->triangles[t + 1], mesh->triangles[t + 2]};
    bool ok = true;
    for (int k : i) ok = ok && k >= 0 && size_t(k) < n;
    if (!ok) continue;
    const Vec3 &p0 = mesh->vertices[i[0]], &p1 = mesh->vertices[i[1]], &p2 = mesh->vertices[i[2]];
    cairo_new_path(cr);
    cairo_move_to(cr, p0.x, p0.y);
    cairo_line_to(cr, p1.x, p1.y);
    cairo_line_to(cr, p2.x, p2.y);
    cairo_close_path(cr);
    if (tex && hasUv) {
      if (UvToLocal(mesh->uv[i[0]], mesh->uv[i[1]], mesh->uv[i[2]], p0, p1, p2, map))
        ctx.FillPathWithTexture(*tex, map, tint);
      else
        cairo_new_path(cr);  // a triangle with no picture area shows nothing
    } else if (!tex) {
      float a = Clamp01(ctx.opacity()) * Clamp01(tint.a);
      cairo_set_source_rgba(cr, Clamp01(tint.r), Clamp01(tint.g), Clamp01(tint.b), a);
      cairo_fill(cr);
    } else {
      cairo_new_path(cr);
    }
  }
  cairo_restore(cr);
}

}  // namespace ink
