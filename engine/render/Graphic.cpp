#include "engine/render/Graphic.h"

#include <algorithm>
#include <cmath>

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
    if (++pictures_ == 1) picture_ = {&tex, dest, tint};
  }
  Rect r{std::min(dest.x, dest.x + dest.width), std::min(dest.y, dest.y + dest.height),
         std::fabs(dest.width), std::fabs(dest.height)};
  const bool whole = src.width <= 0 || src.height <= 0;
  if (whole && tex.wrapMode != WrapMode::Repeat && tex.width() > 0 && tex.height() > 0) {
    // Bilinear sampling reaches half a texel past a whole picture's edge; allow a texel.
    const float tx = r.width / float(tex.width()), ty = r.height / float(tex.height());
    r = {r.x - tx, r.y - ty, r.width + 2 * tx, r.height + 2 * ty};
  }
  Include(r);
}

}  // namespace ink
