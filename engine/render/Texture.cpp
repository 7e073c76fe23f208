/*
 * Keeps a picture's pixels in one shared byte buffer that is either straight RGBA with the bottom
 * row first or premultiplied 32-bit words with the top row first, and converts between the two.
 * Premultiply first checks that the picture survives the round trip, then rewrites the rows;
 * MakeStraight goes back, and the pixel writers call it before touching bytes. Readers go through
 * StraightAt, which hides the form and the row order. The writers leave publishing to the caller:
 * Apply has to follow them so that copies keyed by version are seen as stale.
 */
#include "engine/render/Texture.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/render/Compositor.h"
#include "engine/render/internal/SurfaceCache.h"

namespace ink {

namespace {
// Atomic so that textures made on different threads still get distinct ids; counting starts at 1.
std::atomic<uint64_t> g_nextTextureId{1};

const char* FormatName(TextureFormat f) {
  switch (f) {
    case TextureFormat::RGBA32:
      return "RGBA32";
    case TextureFormat::ARGB32:
      return "ARGB32";
    case TextureFormat::RGB24:
      return "RGB24";
    case TextureFormat::Alpha8:
      return "Alpha8";
  }
  return "?";
}

// Adding a / 2 rounds to nearest: c = 64 under a = 128 gives (16320 + 64) / 128 = 128. The cap
// handles a colour larger than its alpha, and a must not be 0.
inline uint8_t Unpremultiply(uint32_t c, uint32_t a) {
  return uint8_t(std::min<uint32_t>(255, (c * 255 + a / 2) / a));
}
// a * b / 255 rounded to nearest without a division, for operands 0..255: 128 * 128 gives t =
// 16512, then (16512 + 64) >> 8 = 64.
inline uint32_t Mul255(uint32_t a, uint32_t b) {
  uint32_t t = a * b + 128;
  return (t + (t >> 8)) >> 8;
}

// Takes the pixel as a native-order word with alpha in the top byte. Alpha 0 has to return early,
// since it would divide by zero; alpha 255 needs no arithmetic.
Color32 FromPremultiplied(uint32_t p) {
  const uint32_t a = p >> 24;
  if (a == 0) return {0, 0, 0, 0};
  const uint32_t r = (p >> 16) & 0xff, g = (p >> 8) & 0xff, b = p & 0xff;
  if (a == 255) return {uint8_t(r), uint8_t(g), uint8_t(b), 255};
  return {Unpremultiply(r, a), Unpremultiply(g, a), Unpremultiply(b, a), uint8_t(a)};
}

// Whether premultiplying a channel value c under alpha a (1..254) and un-premultiplying it
// gives c back: one bit per (a, c), worked out once, so checking a picture costs a look-up a
// channel rather than a division.
class RoundTripTable {
 public:
  // At alpha 1 only channel values 0 and 255 survive: 100 premultiplies to 0 and comes back as 0,
  // so its bit stays clear. The answers hold for a converter only while it rounds as Mul255 does.
  RoundTripTable() {
    for (uint32_t a = 1; a < 255; ++a)
      for (uint32_t c = 0; c < 256; ++c)
        if (Unpremultiply(Mul255(c, a), a) == c) bits_[a * 8 + c / 32] |= 1u << (c % 32);
  }
  bool Exact(uint32_t c, uint32_t a) const { return (bits_[a * 8 + c / 32] >> (c % 32)) & 1; }

 private:
  // Eight 32-bit words, so 256 bits, per alpha. The rows for alpha 0 and 255 stay zero, because
  // RoundTrips settles those alphas before it looks here.
  uint32_t bits_[256 * 8] = {};
};

// Whether premultiplying loses nothing: clear texels lose their colour (which nothing can
// show), translucent ones must come back as they are.
bool RoundTrips(const uint8_t* rgba, size_t bytes) {
  // Built on the first call; initialisation of a local static is thread-safe, which matters
  // because decoders may arrive here from several threads.
  static const RoundTripTable table;
  for (size_t i = 0; i < bytes; i += 4) {
    const uint32_t a = rgba[i + 3];
    if (a == 255) continue;
    if (a == 0) {
      // A clear texel comes back as all zeros, so a single (255, 255, 255, 0) makes the whole
      // picture fail the test.
      if (rgba[i] | rgba[i + 1] | rgba[i + 2]) return false;
      continue;
    }
    if (!table.Exact(rgba[i], a) || !table.Exact(rgba[i + 1], a) || !table.Exact(rgba[i + 2], a))
      return false;
  }
  return true;
}
}  // namespace

Texture::Texture(int width, int height, TextureFormat format, bool /*mipChain*/)
    : width_(std::max(width, 0)),
      height_(std::max(height, 0)),
      format_(format),
      data_(std::make_shared<std::vector<uint8_t>>()),
      id_(g_nextTextureId++) {
  if (width < 0 || height < 0)
    Log::Error("Texture of negative size " + std::to_string(width) + " x " +
               std::to_string(height) + " made empty");
  // The factors are widened before multiplying so the product is not computed in int. A size of -5
  // x 10 was clamped to 0 x 10 above and gets no bytes.
  data_->assign(size_t(width_) * size_t(height_) * 4, 0);
}

Texture::Texture(int width, int height, PixelForm form, std::vector<uint8_t>&& pixels)
    : width_(std::max(width, 0)),
      height_(std::max(height, 0)),
      format_(TextureFormat::RGBA32),
      form_(form),
      data_(std::make_shared<std::vector<uint8_t>>(std::move(pixels))),
      id_(g_nextTextureId++) {
  const size_t expected = size_t(width_) * size_t(height_) * 4;
  if (data_->size() != expected) {
    Log::Error("Texture of " + std::to_string(width_) + " x " + std::to_string(height_) +
               " given " + std::to_string(data_->size()) + " bytes; made clear");
    // All zero bytes mean clear in both forms, so form_ can stay as given.
    data_->assign(expected, 0);
  }
}

bool Texture::Premultiply() {
  if (form_ == PixelForm::Premultiplied) return true;
  if (!RoundTrips(data_->data(), data_->size())) return false;
  // Whoever still holds the buffer from sharedData keeps the old bytes; the rewrite below happens
  // in a private copy.
  if (data_.use_count() > 1) data_ = std::make_shared<std::vector<uint8_t>>(*data_);
  // In place, a pair of rows at a time: texture row 0 is the bottom, cairo's the top.
  const size_t rowBytes = size_t(width_) * 4;
  std::vector<uint8_t> keep(rowBytes);
  uint8_t* px = data_->data();
  const Color32 white{255, 255, 255, 255};
  // Five rows are handled as pairs (0, 4), (1, 3) and then row 2 alone. Row y is saved in keep
  // because converting row z overwrites it. Convert gets one row at a time, so the flip comes from
  // this swap.
  for (int y = 0, z = height_ - 1; y <= z; ++y, --z) {
    uint8_t* a = px + size_t(y) * rowBytes;
    uint8_t* b = px + size_t(z) * rowBytes;
    std::memcpy(keep.data(), a, rowBytes);
    TextureSurfaceCache::Convert(b, width_, 1, a, int(rowBytes), white);
    if (y != z) TextureSurfaceCache::Convert(keep.data(), width_, 1, b, int(rowBytes), white);
  }
  form_ = PixelForm::Premultiplied;
  Apply();
  return true;
}

void Texture::MakeStraight() {
  if (form_ == PixelForm::Straight) return;
  // A fresh buffer rather than an in-place change, so holders of the premultiplied bytes are
  // undisturbed.
  auto out = std::make_shared<std::vector<uint8_t>>(data_->size());
  const uint32_t* src = reinterpret_cast<const uint32_t*>(data_->data());
  for (int y = 0; y < height_; ++y) {
    const uint32_t* s = src + size_t(height_ - 1 - y) * width_;
    uint8_t* d = out->data() + size_t(y) * width_ * 4;
    for (int x = 0; x < width_; ++x, d += 4) {
      const Color32 c = FromPremultiplied(s[x]);
      d[0] = c.r;
      d[1] = c.g;
      d[2] = c.b;
      d[3] = c.a;
    }
  }
  data_ = std::move(out);
  form_ = PixelForm::Straight;
  Apply();
}

// The test runs before the conversion, which is why a refused row is left untouched. Only the
// texels change; putting rows in top-first order is left to the caller.
bool Texture::PremultiplyRow(uint8_t* row, int width) {
  if (width <= 0) return true;
  if (!RoundTrips(row, size_t(width) * 4)) return false;
  TextureSurfaceCache::Convert(row, width, 1, row, width * 4, {255, 255, 255, 255});
  return true;
}

void Texture::UnpremultiplyRow(uint8_t* row, int width) {
  for (int x = 0; x < width; ++x, row += 4) {
    uint32_t p;
    // Copying the word out avoids any alignment demand on row.
    std::memcpy(&p, row, 4);
    const Color32 c = FromPremultiplied(p);
    row[0] = c.r;
    row[1] = c.g;
    row[2] = c.b;
    row[3] = c.a;
  }
}

// Does no bounds check; callers clamp, wrap or loop within the picture. In a premultiplied picture
// of height 10, y = 0 is stored row 9.
Color32 Texture::StraightAt(int x, int y) const {
  if (form_ == PixelForm::Premultiplied)
    return FromPremultiplied(
        reinterpret_cast<const uint32_t*>(data_->data())[size_t(height_ - 1 - y) * width_ + x]);
  const uint8_t* p = &(*data_)[(size_t(y) * width_ + x) * 4];
  return {p[0], p[1], p[2], p[3]};
}

uint8_t Texture::AlphaAt(int x, int y) const {
  if (width_ == 0 || height_ == 0) return 0;
  return StraightAt(std::clamp(x, 0, width_ - 1), std::clamp(y, 0, height_ - 1)).a;
}

std::shared_ptr<Texture> Texture::Region(int x, int y, int w, int h) const {
  if (x < 0 || y < 0 || w <= 0 || h <= 0 || x + w > width_ || y + h > height_) return nullptr;
  std::vector<uint8_t> px(size_t(w) * h * 4);
  // Straight rows count from the bottom, premultiplied ones from the top.
  const int top = form_ == PixelForm::Premultiplied ? height_ - y - h : y;
  // With height_ 10, y 2 and h 3, a premultiplied source has top = 5: stored rows 5, 6, 7 are
  // picture rows 4, 3, 2. The copy thus keeps the source's row order and can carry the same form_.
  for (int j = 0; j < h; ++j)
    std::memcpy(&px[size_t(j) * w * 4], &(*data_)[(size_t(top + j) * width_ + x) * 4],
                size_t(w) * 4);
  auto out = std::make_shared<Texture>(w, h, form_, std::move(px));
  out->filterMode = filterMode;
  out->wrapMode = wrapMode;
  return out;
}

// Concerns raw input only; the stored buffer uses four bytes a pixel whatever the format.
size_t Texture::BytesPerPixel(TextureFormat f) {
  switch (f) {
    case TextureFormat::RGBA32:
    case TextureFormat::ARGB32:
      return 4;
    case TextureFormat::RGB24:
      return 3;
    case TextureFormat::Alpha8:
      return 1;
  }
  return 4;
}

bool Texture::LoadRawTextureData(const uint8_t* src, size_t size) {
  const size_t n = size_t(width_) * size_t(height_);
  const size_t expected = n * BytesPerPixel(format_);
  if (size != expected || (size > 0 && !src)) {
    Log::Error("Texture '" + name + "': raw data of " + std::to_string(size) +
               " bytes does not fit " + std::to_string(width_) + " x " + std::to_string(height_) +
               " " + FormatName(format_) + " (" + std::to_string(expected) + " bytes)");
    return false;
  }
  // Comes after the size check, so rejected data changes nothing, and before d is taken, because
  // it may replace the buffer. Any version bump it makes precedes the new bytes, so the caller
  // still needs Apply.
  MakeStraight();
  uint8_t* d = data_->data();
  switch (format_) {
    case TextureFormat::RGBA32:
      // An empty texture accepts a null src, which must not reach memcpy.
      if (n) std::memcpy(d, src, n * 4);
      break;
    case TextureFormat::ARGB32:
      for (size_t i = 0; i < n; ++i, d += 4, src += 4) {
        d[0] = src[1];
        d[1] = src[2];
        d[2] = src[3];
        d[3] = src[0];
      }
      break;
    case TextureFormat::RGB24:
      for (size_t i = 0; i < n; ++i, d += 4, src += 3) {
        d[0] = src[0];
        d[1] = src[1];
        d[2] = src[2];
        d[3] = 255;
      }
      break;
    case TextureFormat::Alpha8:
      // An alpha-only picture reads as white with that alpha, which is what masks want.
      for (size_t i = 0; i < n; ++i, d += 4) {
        d[0] = d[1] = d[2] = 255;
        d[3] = src[i];
      }
      break;
  }
  return true;
}

// For size 4, v = -1 gives 3 when repeating and 0 when clamping; v = 5 gives 1 and 3. The % of a
// negative v is negative or zero, hence the added size. Size must not be 0, so callers return
// early for empty pictures.
int Texture::Wrap(int v, int size) const {
  if (v >= 0 && v < size) return v;
  if (wrapMode == WrapMode::Repeat) {
    int m = v % size;
    return m < 0 ? m + size : m;
  }
  return v < 0 ? 0 : size - 1;
}

Color Texture::GetPixel(int x, int y) const {
  if (width_ == 0 || height_ == 0) return Color::Clear();
  const Color32 p = StraightAt(Wrap(x, width_), Wrap(y, height_));
  return {p.r / 255.0f, p.g / 255.0f, p.b / 255.0f, p.a / 255.0f};
}

void Texture::SetPixel(int x, int y, Color c) {
  if (width_ == 0 || height_ == 0) return;
  // Must precede taking p, which would otherwise point into a buffer that has been replaced.
  MakeStraight();
  uint8_t* p = &(*data_)[(size_t(Wrap(y, height_)) * width_ + Wrap(x, width_)) * 4];
  Color32 b = ToColor32(c);
  p[0] = b.r;
  p[1] = b.g;
  p[2] = b.b;
  p[3] = b.a;
}

std::vector<Color32> Texture::GetPixels32() const {
  std::vector<Color32> out(size_t(width_) * height_);
  static_assert(sizeof(Color32) == 4);
  if (form_ == PixelForm::Premultiplied) {
    for (int y = 0; y < height_; ++y)
      for (int x = 0; x < width_; ++x) out[size_t(y) * width_ + x] = StraightAt(x, y);
  } else if (!out.empty()) {
    // A plain copy works because straight storage already has the r, g, b, a bytes and
    // bottom-first rows of the result.
    std::memcpy(out.data(), data_->data(), data_->size());
  }
  return out;
}

void Texture::SetPixels32(const std::vector<Color32>& pixels) {
  if (pixels.size() != size_t(width_) * height_) {
    Log::Error("Texture '" + name + "': SetPixels32 got " + std::to_string(pixels.size()) +
               " colours for " + std::to_string(width_) + " x " + std::to_string(height_));
    return;
  }
  MakeStraight();
  if (!pixels.empty()) std::memcpy(data_->data(), pixels.data(), data_->size());
}

void Texture::ReadPixels(int x, int y, int w, int h, int destX, int destY) {
  Scene* scene = Scene::Current();
  Compositor* comp = scene ? scene->GetModule<Compositor>() : nullptr;
  if (!comp) {
    Log::Error("ReadPixels: no drawn screen to read (the scene has no compositor)");
    return;
  }
  if (w <= 0 || h <= 0) return;
  if (x < 0 || y < 0 || x + w > comp->width() || y + h > comp->height())
    Log::Warning("ReadPixels: rectangle " + std::to_string(x) + "," + std::to_string(y) + " " +
                 std::to_string(w) + " x " + std::to_string(h) + " reaches outside the " +
                 std::to_string(comp->width()) + " x " + std::to_string(comp->height()) +
                 " screen; the outside reads as clear");
  std::vector<Color32> px;
  comp->ReadPixels(x, y, w, h, px);
  // Reached only once the screen has been read, so the early returns leave the texture's form and
  // version alone.
  MakeStraight();
  for (int j = 0; j < h; ++j) {
    int ty = destY + j;
    // The destination is clipped pixel by pixel: with destX = -2 the rectangle's first two columns
    // are dropped and the third lands in column 0.
    if (ty < 0 || ty >= height_) continue;
    for (int i = 0; i < w; ++i) {
      int tx = destX + i;
      if (tx < 0 || tx >= width_) continue;
      const Color32& c = px[size_t(j) * w + i];
      uint8_t* p = &(*data_)[(size_t(ty) * width_ + tx) * 4];
      p[0] = c.r;
      p[1] = c.g;
      p[2] = c.b;
      p[3] = c.a;
    }
  }
}

void Texture::Apply(bool /*updateMipmaps*/) {
  // No pixels are converted here; a cached copy that remembers an older version is found out of
  // date when next compared.
  ++version_;
}

}  // namespace ink
