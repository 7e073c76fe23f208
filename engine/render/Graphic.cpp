#include "engine/render/Graphic.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/render/Texture.h"

namespace ink {

void DrawSummary::AddTexture(const Texture* tex) {
  others_ = true;  // IncludePicture takes this back for its one whole picture
  if (!tex) {
    Add(uint64_t(0));
    return;
  }
  Add(tex->id());
  const uint64_t v = tex->version();
  Bytes(&v, sizeof v, true);
  Add(tex->width());
  Add(tex->height());
  Add(tex->filterMode);
  Add(tex->wrapMode);
}

void DrawSummary::Include(const Rect& in) {
  const Rect r{std::min(in.x, in.x + in.width), std::min(in.y, in.y + in.height),
               std::fabs(in.width), std::fabs(in.height)};
  ++includes_;
  if (apart_) parts_.push_back(r);
  if (!hasBounds_) {
    bounds_ = r;
    hasBounds_ = true;
    return;
  }
  const float x0 = std::min(bounds_.x, r.x), y0 = std::min(bounds_.y, r.y);
  const float x1 = std::max(bounds_.x + bounds_.width, r.x + r.width);
  const float y1 = std::max(bounds_.y + bounds_.height, r.y + r.height);
  bounds_ = {x0, y0, x1 - x0, y1 - y0};
}

void DrawSummary::IncludePicture(const Texture& tex, const Rect& dest, const Rect& src,
                                 Color tint) {
  const bool othersBefore = others_;
  AddTexture(&tex);
  Add(dest);
  Add(src);
  if (src.width <= 0 || src.height <= 0) {
    others_ = othersBefore || tex.wrapMode == WrapMode::Repeat;
    if (++pictures_ == 1) picture_ = {&tex, {dest.width, 0, 0, dest.height, dest.x, dest.y}, tint};
  }
  Rect r{std::min(dest.x, dest.x + dest.width), std::min(dest.y, dest.y + dest.height),
         std::fabs(dest.width), std::fabs(dest.height)};
  const bool whole = src.width <= 0 || src.height <= 0;
  if (++covers_ == 1 && tex.wrapMode != WrapMode::Repeat) cover_ = {&tex, dest, src, tint};
  if (tex.wrapMode == WrapMode::Repeat) ++covers_;  // its edges blend: never opaque for sure
  const float sw = whole ? float(tex.width()) : std::fabs(src.width);
  const float sh = whole ? float(tex.height()) : std::fabs(src.height);
  if (tex.wrapMode != WrapMode::Repeat && sw > 0 && sh > 0) {
    // Bilinear sampling reaches half a texel past a whole picture's edge, and past a part's
    // drawn turned (as a picture of its own); allow a texel.
    const float tx = r.width / sw, ty = r.height / sh;
    r = {r.x - tx, r.y - ty, r.width + 2 * tx, r.height + 2 * ty};
  }
  Include(r);
}

void DrawSummary::IncludeFill(const Rect& r, Color color) {
  Add(color);
  Add(r);
  if (++covers_ == 1) cover_ = {nullptr, r, {}, color};
  Include(r);
}

void DrawSummary::IncludeMappedPicture(const Texture& tex, const UvMap& m, Color tint) {
  const bool othersBefore = others_;
  AddTexture(&tex);
  Add(m);
  // Repeating edges are cut to the quad by cairo: not one whole picture then.
  others_ = othersBefore || tex.wrapMode == WrapMode::Repeat;
  if (++pictures_ == 1) picture_ = {&tex, m, tint};
  float x0 = float(m.x0), y0 = float(m.y0), x1 = x0, y1 = y0;
  for (const auto& [u, v] : {std::pair{1.0, 0.0}, {0.0, 1.0}, {1.0, 1.0}}) {
    const float x = float(m.xx * u + m.xy * v + m.x0), y = float(m.yx * u + m.yy * v + m.y0);
    x0 = std::min(x0, x);
    y0 = std::min(y0, y);
    x1 = std::max(x1, x);
    y1 = std::max(y1, y);
  }
  if (tex.width() > 0 && tex.height() > 0) {
    // Bilinear sampling reaches half a texel past the quad's edges; allow a texel.
    const float ex = float(std::fabs(m.xx) / tex.width() + std::fabs(m.xy) / tex.height());
    const float ey = float(std::fabs(m.yx) / tex.width() + std::fabs(m.yy) / tex.height());
    x0 -= ex;
    x1 += ex;
    y0 -= ey;
    y1 += ey;
  }
  Include({x0, y0, x1 - x0, y1 - y0});
}

}  // namespace ink
