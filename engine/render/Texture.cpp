#include "engine/render/Texture.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/render/Compositor.h"

namespace ink {

namespace {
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
}  // namespace

Texture::Texture(int width, int height, TextureFormat format, bool /*mipChain*/)
    : width_(std::max(width, 0)),
      height_(std::max(height, 0)),
      format_(format),
      id_(g_nextTextureId++) {
  if (width < 0 || height < 0)
    Log::Error("Texture of negative size " + std::to_string(width) + " x " +
               std::to_string(height) + " made empty");
  data_.assign(size_t(width_) * size_t(height_) * 4, 0);
}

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
  uint8_t* d = data_.data();
  switch (format_) {
    case TextureFormat::RGBA32:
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
  const uint8_t* p = &data_[(size_t(Wrap(y, height_)) * width_ + Wrap(x, width_)) * 4];
  return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
}

void Texture::SetPixel(int x, int y, Color c) {
  if (width_ == 0 || height_ == 0) return;
  uint8_t* p = &data_[(size_t(Wrap(y, height_)) * width_ + Wrap(x, width_)) * 4];
  Color32 b = ToColor32(c);
  p[0] = b.r;
  p[1] = b.g;
  p[2] = b.b;
  p[3] = b.a;
}

std::vector<Color32> Texture::GetPixels32() const {
  std::vector<Color32> out(size_t(width_) * height_);
  static_assert(sizeof(Color32) == 4);
  if (!out.empty()) std::memcpy(out.data(), data_.data(), data_.size());
  return out;
}

void Texture::SetPixels32(const std::vector<Color32>& pixels) {
  if (pixels.size() != size_t(width_) * height_) {
    Log::Error("Texture '" + name + "': SetPixels32 got " + std::to_string(pixels.size()) +
               " colours for " + std::to_string(width_) + " x " + std::to_string(height_));
    return;
  }
  if (!pixels.empty()) std::memcpy(data_.data(), pixels.data(), data_.size());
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
  for (int j = 0; j < h; ++j) {
    int ty = destY + j;
    if (ty < 0 || ty >= height_) continue;
    for (int i = 0; i < w; ++i) {
      int tx = destX + i;
      if (tx < 0 || tx >= width_) continue;
      const Color32& c = px[size_t(j) * w + i];
      uint8_t* p = &data_[(size_t(ty) * width_ + tx) * 4];
      p[0] = c.r;
      p[1] = c.g;
      p[2] = c.b;
      p[3] = c.a;
    }
  }
}

void Texture::Apply(bool /*updateMipmaps*/) {
  ++version_;
}

}  // namespace ink
