#include "engine/render/internal/SurfaceCache.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "engine/core/Log.h"
#include "engine/core/Worker.h"
#include "engine/render/internal/Bounds.h"
#include "engine/render/internal/FreshPages.h"

namespace ink {

namespace {
// Copies not drawn for this many frames are dropped; a screen shown again rebuilds them.
constexpr long kKeepFrames = 120;
// Placed copies go sooner: a picture that moved leaves its old copy behind.
constexpr long kKeepPlacedFrames = 30;
// A placed copy is made only of a picture drawn over at least this share of its footprint.
constexpr double kPlaceShare = 0.25;

// round(a * b / 255) for bytes, exact.
inline uint32_t Mul255(uint32_t a, uint32_t b) {
  uint32_t t = a * b + 128;
  return (t + (t >> 8)) >> 8;
}

// The straight colour of a premultiplied one: entry a * 256 + c is c * 255 / a rounded (at most
// 255), as exact for every texel a premultiplied texture holds.
const uint8_t* StraightTable() {
  static const std::vector<uint8_t> table = [] {
    std::vector<uint8_t> t(256 * 256, 0);
    for (uint32_t a = 1; a < 256; ++a)
      for (uint32_t c = 0; c < 256; ++c)
        t[a * 256 + c] = uint8_t(std::min<uint32_t>(255, (c * 255 + a / 2) / a));
    return t;
  }();
  return table.data();
}

inline uint8_t TintByte(float v) {
  float s = v * 255.0f + 0.5f;
  if (!(s > 0.0f)) return 0;
  if (s >= 255.0f) return 255;
  return static_cast<uint8_t>(s);
}
}  // namespace

TextureSurfaceCache::~TextureSurfaceCache() {
  for (auto& [k, p] : placed_) Release(p);
  for (auto& [k, e] : entries_) Release(e);
}

void TextureSurfaceCache::Release(Placed& p) {
  if (p.image) pixman_image_unref(p.image);
  p.image = nullptr;
}

size_t TextureSurfaceCache::PlacedKeyHash::operator()(const PlacedKey& k) const {
  uint64_t h = 1469598103934665603ull;
  auto mix = [&h](uint64_t v) { h = (h ^ v) * 1099511628211ull; };
  mix(k.id);
  mix(k.version);
  mix(k.tint);
  mix(uint64_t(k.bilinear) << 1 | k.alphaOnly);
  for (int b : k.part) mix(uint32_t(b));
  for (int b : k.box) mix(uint32_t(b));
  for (pixman_fixed_t f : k.fixed) mix(uint32_t(f));
  return size_t(h);
}

TextureSurfaceCache::Placed* TextureSurfaceCache::GetPlaced(
    const Texture& tex, Color tint, pixman_image_t* picture, const resample::Placement& p,
    bool alphaOnly, int targetWidth, int targetHeight, const int drawn[4], const int* part) {
  if (!placing_ || !picture) return nullptr;
  const cairo_matrix_t& m = p.toPicture;
  // Already on whole pixels at scale 1: the direct draw is a blit anyway.
  if (m.xx == 1 && m.yy == 1 && m.xy == 0 && m.yx == 0 && m.x0 == std::floor(m.x0) &&
      m.y0 == std::floor(m.y0))
    return nullptr;
  const int box[4] = {std::max(p.foot[0], 0), std::max(p.foot[1], 0),
                      std::min(p.foot[2], targetWidth), std::min(p.foot[3], targetHeight)};
  if (box[0] >= box[2] || box[1] >= box[3]) return nullptr;

  const Color32 t = TintBytes(tint);
  PlacedKey key{tex.id(),
                tex.version(),
                uint32_t(t.r) << 16 | uint32_t(t.g) << 8 | t.b,
                p.bilinear,
                alphaOnly,
                {part ? part[0] : 0, part ? part[1] : 0, part ? part[2] : 0, part ? part[3] : 0},
                {box[0], box[1], box[2], box[3]},
                {p.fixed.matrix[0][0], p.fixed.matrix[0][1], p.fixed.matrix[0][2],
                 p.fixed.matrix[1][0], p.fixed.matrix[1][1], p.fixed.matrix[1][2]},
                {m.xx, m.yx, m.xy, m.yy, m.x0, m.y0}};
  if (auto it = placed_.find(key); it != placed_.end()) {
    it->second.lastUsed = frame_;
    return &it->second;
  }
  if (auto it = making_.find(key); it != making_.end()) {
    it->second = frame_;
    return nullptr;
  }
  if (!newCopies_) return nullptr;
  // A copy costs a resample of the whole footprint: made the second time a placement is
  // asked for on a later frame. A frame redrawn in parts may not draw a still picture on
  // every frame, so "later" is any frame the placement is still remembered from. Only draws
  // of a good part of the footprint count: a small box redrawn over a large picture (a
  // button shown over the studio's girl) resamples just that box, where a copy would hold a
  // screen's worth of memory to save a little work.
  const long footArea = long(box[2] - box[0]) * (box[3] - box[1]);
  const long drawnArea =
      long(std::max(0, std::min(box[2], drawn[2]) - std::max(box[0], drawn[0]))) *
      std::max(0, std::min(box[3], drawn[3]) - std::max(box[1], drawn[1]));
  if (drawnArea < kPlaceShare * double(footArea)) return nullptr;
  auto cand = candidates_.find(key);
  if (cand == candidates_.end()) {
    candidates_.emplace(key, frame_);
    return nullptr;
  }
  if (cand->second == frame_) return nullptr;  // asked twice in one frame: not yet seen still
  candidates_.erase(cand);

  if (Worker* work = worker_;
      work && t.r == 255 && t.g == 255 && t.b == 255 && tex.form() == PixelForm::Premultiplied) {
    // The job samples the texture's own bytes (kept alive by it) through a pixman image of its
    // own, since sampling sets the transform on the image it reads; a part through a view of
    // its texels, as the draw samples it.
    std::shared_ptr<const std::vector<uint8_t>> bytes = tex.sharedData();
    const size_t first = part ? (size_t(part[1]) * tex.width() + size_t(part[0])) * 4 : 0;
    pixman_image_t* source = pixman_image_create_bits(
        PIXMAN_a8r8g8b8, part ? part[2] : tex.width(), part ? part[3] : tex.height(),
        reinterpret_cast<uint32_t*>(const_cast<uint8_t*>(bytes->data() + first)), tex.width() * 4);
    if (source) {
      // Whatever happens to the result (a cache gone first, a worker stopped), it is let go.
      std::shared_ptr<pixman_image_t*> made(new pixman_image_t*(nullptr), [](pixman_image_t** m) {
        if (*m) pixman_image_unref(*m);
        delete m;
      });
      making_.emplace(key, frame_);
      work->Post(
          [source, bytes, made, p, alphaOnly, x = box[0], y = box[1], w = box[2] - box[0],
           h = box[3] - box[1]] {
            *made =
                pixman_image_create_bits(alphaOnly ? PIXMAN_a8 : PIXMAN_a8r8g8b8, w, h, nullptr, 0);
            if (*made) resample::Sample(*made, x, y, source, p);
            pixman_image_unref(source);
          },
          [this, alive = std::weak_ptr<int>(alive_), key, made, x = box[0], y = box[1]] {
            if (alive.expired()) return;
            auto it = making_.find(key);
            if (it == making_.end()) return;  // no longer drawn there
            const long asked = it->second;
            making_.erase(it);
            if (!*made) return;  // no memory
            Placed placed;
            placed.image = *made;
            *made = nullptr;
            placed.x = x;
            placed.y = y;
            placed.lastUsed = asked;
            ++placedOffFrame_;
            if (!placed_.emplace(key, placed).second) Release(placed);
          });
      return nullptr;
    }
  }

  Placed placed;
  placed.image = pixman_image_create_bits(alphaOnly ? PIXMAN_a8 : PIXMAN_a8r8g8b8, box[2] - box[0],
                                          box[3] - box[1], nullptr, 0);
  if (!placed.image) return nullptr;
  resample::Sample(placed.image, box[0], box[1], picture, p);
  placed.x = box[0];
  placed.y = box[1];
  placed.lastUsed = frame_;
  return &placed_.emplace(key, placed).first->second;
}

void TextureSurfaceCache::Release(Entry& e) {
  e.wrapped.reset();
  if (e.image) pixman_image_unref(e.image);
  e.image = nullptr;
  if (e.pattern) cairo_pattern_destroy(e.pattern);
  if (e.surface) cairo_surface_destroy(e.surface);
  e.pattern = nullptr;
  e.surface = nullptr;
}

namespace {

// One row: straight RGBA bytes -> premultiplied ARGB32, colour times tint, then times alpha,
// each product rounded as Mul255 does.
void ConvertRow(const uint8_t* s, int width, uint32_t* d, Color32 tint) {
  int x = 0;
#if defined(__SSE2__)
  // Two pixels per 16-bit half: (t = v * m + 128, (t + (t >> 8)) >> 8) is Mul255 exactly, and
  // every step stays within 16 bits. Alpha is multiplied by 255 (unchanged).
  const __m128i zero = _mm_setzero_si128(), half = _mm_set1_epi16(128);
  const __m128i tints = _mm_setr_epi16(tint.r, tint.g, tint.b, 255, tint.r, tint.g, tint.b, 255);
  const __m128i alphaLanes = _mm_setr_epi16(0, 0, 0, -1, 0, 0, 0, -1);
  const __m128i full = _mm_and_si128(alphaLanes, _mm_set1_epi16(255));
  auto mul = [&](__m128i v, __m128i m) {
    __m128i t = _mm_add_epi16(_mm_mullo_epi16(v, m), half);
    return _mm_srli_epi16(_mm_add_epi16(t, _mm_srli_epi16(t, 8)), 8);
  };
  auto two = [&](__m128i v) {
    v = mul(v, tints);
    __m128i a = _mm_shufflehi_epi16(_mm_shufflelo_epi16(v, 0xff), 0xff);
    v = mul(v, _mm_or_si128(_mm_andnot_si128(alphaLanes, a), full));
    // r g b a -> b g r a: little-endian ARGB32
    return _mm_shufflehi_epi16(_mm_shufflelo_epi16(v, _MM_SHUFFLE(3, 0, 1, 2)),
                               _MM_SHUFFLE(3, 0, 1, 2));
  };
  for (; x + 4 <= width; x += 4) {
    const __m128i p = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + size_t(x) * 4));
    const __m128i lo = two(_mm_unpacklo_epi8(p, zero)), hi = two(_mm_unpackhi_epi8(p, zero));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(d + x), _mm_packus_epi16(lo, hi));
  }
#endif
  const bool tinted = tint.r != 255 || tint.g != 255 || tint.b != 255;
  for (s += size_t(x) * 4; x < width; ++x, s += 4) {
    uint32_t a = s[3];
    uint32_t r = s[0], g = s[1], b = s[2];
    if (tinted) {
      r = Mul255(r, tint.r);
      g = Mul255(g, tint.g);
      b = Mul255(b, tint.b);
    }
    if (a == 0)
      d[x] = 0;
    else if (a == 255)
      d[x] = 0xff000000u | (r << 16) | (g << 8) | b;
    else
      d[x] = (a << 24) | (Mul255(r, a) << 16) | (Mul255(g, a) << 8) | Mul255(b, a);
  }
}

// One row of premultiplied ARGB32 texels tinted: each texel's straight colour (by the table
// straight) times the tint (times), premultiplied again. Opaque texels are their colour
// times the tint, as Mul255 gives it; clear ones stay clear.
void TintPremultipliedRow(const uint32_t* s, int width, uint32_t* d, Color32 tint,
                          const uint8_t (&times)[3][256], const uint8_t* straight) {
  auto one = [&](int x) {
    const uint32_t p = s[x], a = p >> 24;
    const uint32_t r = (p >> 16) & 0xff, g = (p >> 8) & 0xff, b = p & 0xff;
    if (a == 0) {
      d[x] = 0;
    } else if (a == 255) {
      d[x] = 0xff000000u | uint32_t(times[0][r]) << 16 | uint32_t(times[1][g]) << 8 | times[2][b];
    } else {
      const uint8_t* by = straight + size_t(a) * 256;
      d[x] = (a << 24) | Mul255(times[0][by[r]], a) << 16 | Mul255(times[1][by[g]], a) << 8 |
             Mul255(times[2][by[b]], a);
    }
  };
  int x = 0;
#if defined(__SSE2__)
  // Four texels a step where all are opaque or all clear (most of a picture): the colour
  // products as ConvertRow takes them, with alpha times 255 (unchanged).
  const __m128i zero = _mm_setzero_si128(), half = _mm_set1_epi16(128);
  const __m128i opaque = _mm_set1_epi32(255);
  const __m128i tints = _mm_setr_epi16(tint.b, tint.g, tint.r, 255, tint.b, tint.g, tint.r, 255);
  auto mul = [&](__m128i v) {
    __m128i t = _mm_add_epi16(_mm_mullo_epi16(v, tints), half);
    return _mm_srli_epi16(_mm_add_epi16(t, _mm_srli_epi16(t, 8)), 8);
  };
  for (; x + 4 <= width; x += 4) {
    const __m128i p = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + x));
    const __m128i a = _mm_srli_epi32(p, 24);
    if (_mm_movemask_epi8(_mm_cmpeq_epi32(a, opaque)) == 0xffff) {
      const __m128i lo = mul(_mm_unpacklo_epi8(p, zero)), hi = mul(_mm_unpackhi_epi8(p, zero));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(d + x), _mm_packus_epi16(lo, hi));
    } else if (_mm_movemask_epi8(_mm_cmpeq_epi32(a, zero)) == 0xffff) {
      _mm_storeu_si128(reinterpret_cast<__m128i*>(d + x), zero);
    } else {
      for (int k = 0; k < 4; ++k) one(x + k);
    }
  }
#endif
  for (; x < width; ++x) one(x);
}

}  // namespace

void TextureSurfaceCache::Convert(const uint8_t* rgba, int width, int height, uint8_t* dst,
                                  int dstStride, Color32 tint, int* changed) {
  std::vector<uint32_t> row(changed ? size_t(width) : 0);
  if (changed) changed[0] = changed[1] = changed[2] = changed[3] = 0;
  for (int y = 0; y < height; ++y) {
    // Texture row 0 is the bottom; cairo's row 0 is the top.
    const uint8_t* s = rgba + size_t(height - 1 - y) * width * 4;
    uint32_t* d = reinterpret_cast<uint32_t*>(dst + size_t(y) * dstStride);
    if (!changed) {
      ConvertRow(s, width, d, tint);
      continue;
    }
    ConvertRow(s, width, row.data(), tint);
    if (std::memcmp(row.data(), d, size_t(width) * 4) == 0) continue;
    int x0 = 0, x1 = width;
    while (row[size_t(x0)] == d[x0]) ++x0;
    while (row[size_t(x1) - 1] == d[x1 - 1]) --x1;
    std::memcpy(d + x0, row.data() + x0, size_t(x1 - x0) * 4);
    if (changed[0] >= changed[2]) {
      changed[0] = x0;
      changed[1] = y;
      changed[2] = x1;
    } else {
      changed[0] = std::min(changed[0], x0);
      changed[2] = std::max(changed[2], x1);
    }
    changed[3] = y + 1;
  }
}

Color32 TextureSurfaceCache::TintBytes(Color tint) {
  return {TintByte(tint.r), TintByte(tint.g), TintByte(tint.b), 255};
}

TextureSurfaceCache::Entry* TextureSurfaceCache::Get(const Texture& tex) {
  if (tex.width() == 0 || tex.height() == 0) return nullptr;
  Entry& e = entries_[tex.id()];
  e.lastUsed = frame_;
  const bool premultiplied = tex.form() == PixelForm::Premultiplied;
  if (e.surface && e.version == tex.version() && e.width == tex.width() && e.height == tex.height())
    return &e;

  if (premultiplied) {
    // The texture's own bytes are the copy. New bytes (another buffer) need a new surface;
    // the same ones changed in place only a mark.
    std::shared_ptr<const std::vector<uint8_t>> bytes = tex.sharedData();
    if (!e.surface || e.wrapped != bytes) {
      Release(e);
      e.surface = cairo_image_surface_create_for_data(const_cast<uint8_t*>(bytes->data()),
                                                      CAIRO_FORMAT_ARGB32, tex.width(),
                                                      tex.height(), tex.width() * 4);
      if (cairo_surface_status(e.surface) != CAIRO_STATUS_SUCCESS) {
        Log::Error("Could not draw texture '" + tex.name + "' of " + std::to_string(tex.width()) +
                   " x " + std::to_string(tex.height()));
        Release(e);
        entries_.erase(tex.id());
        return nullptr;
      }
      e.wrapped = std::move(bytes);
      e.pattern = cairo_pattern_create_for_surface(e.surface);
      e.image = resample::ImageOf(e.surface);
      e.width = tex.width();
      e.height = tex.height();
    } else {
      cairo_surface_mark_dirty(e.surface);
    }
    e.changedFrom = 0;  // which texels changed is not known: the whole picture did
    e.version = tex.version();
    e.owner = tex.weak_from_this();
    ++builds_;
    return &e;
  }

  const bool rebuilt =
      e.surface && !e.wrapped && e.width == tex.width() && e.height == tex.height();
  e.changedFrom = rebuilt ? e.version : 0;
  if (!rebuilt) {
    Release(e);
    e.surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, tex.width(), tex.height());
    if (cairo_surface_status(e.surface) != CAIRO_STATUS_SUCCESS) {
      Log::Error("Could not make a " + std::to_string(tex.width()) + " x " +
                 std::to_string(tex.height()) + " drawing copy of texture '" + tex.name + "'");
      Release(e);
      entries_.erase(tex.id());
      return nullptr;
    }
    e.pattern = cairo_pattern_create_for_surface(e.surface);
    e.image = resample::ImageOf(e.surface);
    e.width = tex.width();
    e.height = tex.height();
  }
  cairo_surface_flush(e.surface);
  Convert(tex.data().data(), tex.width(), tex.height(), cairo_image_surface_get_data(e.surface),
          cairo_image_surface_get_stride(e.surface), {255, 255, 255, 255},
          rebuilt ? e.changed : nullptr);
  cairo_surface_mark_dirty(e.surface);
  e.version = tex.version();
  e.owner = tex.weak_from_this();
  ++builds_;
  return &e;
}

TextureSurfaceCache::Tinted::~Tinted() {
  Release(part);
  fresh::Unmap(bytes, size);
}

bool TextureSurfaceCache::Tint(const Texture& tex, const Entry& e, Color32 tint,
                               const int region[4], Tinted& out) {
  const int x0 = std::max(region[0], 0), y0 = std::max(region[1], 0);
  const int x1 = std::min(region[2], e.width), y1 = std::min(region[3], e.height);
  if (x0 >= x1 || y0 >= y1 || !e.surface) return false;
  const int w = x1 - x0;
  const int ds = e.width * 4;
  out.size = size_t(ds) * size_t(e.height);
  // Fresh pages, never from a heap another draw warmed; made at once when most of the picture
  // is to be written (a whole girl's faults took 6 ms).
  const bool most = size_t(w) * size_t(y1 - y0) * 2 >= size_t(e.width) * size_t(e.height);
  out.bytes = fresh::Map(out.size, most);
  if (!out.bytes) return false;
  uint8_t* base = static_cast<uint8_t*>(out.bytes);
  out.part.surface =
      cairo_image_surface_create_for_data(base, CAIRO_FORMAT_ARGB32, e.width, e.height, ds);
  if (cairo_surface_status(out.part.surface) != CAIRO_STATUS_SUCCESS) {
    Release(out.part);
    return false;
  }
  uint8_t* dst = base + size_t(y0) * ds + size_t(x0) * 4;
  if (tex.form() == PixelForm::Straight && tex.width() == e.width && tex.height() == e.height) {
    // From the straight texels, as a tinted copy was always made.
    for (int y = y0; y < y1; ++y)
      Convert(tex.data().data() + (size_t(e.height - 1 - y) * e.width + x0) * 4, w, 1,
              dst + size_t(y - y0) * ds, ds, tint);
  } else {
    // From premultiplied texels, which give back their straight colour exactly (a texture
    // takes that form only then).
    // Tables in place of the three divisions and tint products of every texel (a whole girl
    // is two million texels, tinted in the frame her button is pressed): straight colour by
    // alpha and premultiplied colour, and each channel's tint product.
    cairo_surface_flush(e.surface);
    const uint8_t* src = cairo_image_surface_get_data(e.surface);
    const int ss = cairo_image_surface_get_stride(e.surface);
    const uint8_t* straight = StraightTable();
    uint8_t times[3][256];
    const uint8_t t[3] = {tint.r, tint.g, tint.b};
    for (int k = 0; k < 3; ++k)
      for (uint32_t v = 0; v < 256; ++v) times[k][v] = uint8_t(Mul255(v, t[k]));
    for (int y = y0; y < y1; ++y)
      TintPremultipliedRow(reinterpret_cast<const uint32_t*>(src + size_t(y) * ss) + x0, w,
                           reinterpret_cast<uint32_t*>(dst + size_t(y - y0) * ds), tint, times,
                           straight);
  }
  cairo_surface_mark_dirty(out.part.surface);
  out.part.pattern = cairo_pattern_create_for_surface(out.part.surface);
  out.part.image = resample::ImageOf(out.part.surface);
  out.part.width = e.width;
  out.part.height = e.height;
  return true;
}

void TextureSurfaceCache::BeginFrame() {
  ++frame_;
  // The frame each picture's placed copies were last drawn in: older copies of it are steps
  // it has left (a zoom, a slide) and are not coming back.
  std::unordered_map<uint64_t, long> newest;
  for (const auto& [k, p] : placed_) {
    long& n = newest[k.id];
    n = std::max(n, p.lastUsed);
  }
  // A copy still being made on the worker counts from the frame it was asked for: the steps
  // before it go now, not beside it once it has come.
  for (const auto& [k, asked] : making_) {
    long& n = newest[k.id];
    n = std::max(n, asked);
  }
  for (auto it = placed_.begin(); it != placed_.end();) {
    if (it->second.lastUsed < frame_ - kKeepPlacedFrames ||
        it->second.lastUsed < newest[it->first.id]) {
      Release(it->second);
      it = placed_.erase(it);
    } else {
      ++it;
    }
  }
  std::erase_if(candidates_,
                [this](const auto& kv) { return kv.second < frame_ - kKeepPlacedFrames; });
  // A copy still on its way of a placement no longer drawn is let go when it comes.
  std::erase_if(making_, [this](const auto& kv) { return kv.second < frame_ - kKeepPlacedFrames; });
  for (auto it = entries_.begin(); it != entries_.end();) {
    Entry& e = it->second;
    bool gone = e.owner.expired() && e.lastUsed < frame_ - 1;
    if (gone || e.lastUsed < frame_ - kKeepFrames) {
      Release(e);
      it = entries_.erase(it);
    } else {
      ++it;
    }
  }
  // A picture let go takes its placed copies with it (a backdrop replaced by another).
  for (auto it = placed_.begin(); it != placed_.end();) {
    if (!entries_.count(it->first.id)) {
      Release(it->second);
      it = placed_.erase(it);
    } else {
      ++it;
    }
  }
}

void TextureSurfaceCache::DropUndrawn() {
  for (auto it = placed_.begin(); it != placed_.end();) {
    if (it->second.lastUsed != frame_) {
      Release(it->second);
      it = placed_.erase(it);
    } else {
      ++it;
    }
  }
  for (auto it = entries_.begin(); it != entries_.end();) {
    if (it->second.lastUsed != frame_) {
      Release(it->second);
      it = entries_.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace ink
