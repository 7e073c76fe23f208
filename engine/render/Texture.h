#pragma once
// Texture: a 2D picture held as RGBA8 with straight (not premultiplied) alpha, row 0 at
// texture coordinate v = 0 (the bottom of the picture as it is drawn). Pixel (x, y) begins at
// byte (y * width + x) * 4. Textures are shared: hold them as TexturePtr.
//
// A picture that is only ever drawn may instead hold the one form the compositor draws from
// (PixelForm::Premultiplied): cairo's ARGB32, premultiplied, native byte order, row 0 at the
// TOP. The compositor then draws straight from these bytes, so the picture is held once. It is
// taken only when the trip back is exact (every translucent texel's colour is what
// un-premultiplying gives back, as for pictures drawn by cairo), so reading a pixel, tinting it
// or turning the picture back to straight form gives the very bytes it was loaded with.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace ink {

// The layout of raw data handed to LoadRawTextureData and of pictures read back; storage is
// always RGBA8.
enum class TextureFormat { RGBA32, ARGB32, RGB24, Alpha8 };
enum class FilterMode { Point = 0, Bilinear = 1, Trilinear = 2 };
enum class WrapMode { Clamp, Repeat };
enum class PixelForm { Straight, Premultiplied };

class Texture : public std::enable_shared_from_this<Texture> {
 public:
  Texture(int width, int height, TextureFormat format = TextureFormat::RGBA32,
          bool mipChain = false);
  // Takes pixels already in the given form (width * height * 4 bytes, else the texture is
  // left clear with an error in the log), without clearing a buffer first.
  Texture(int width, int height, PixelForm form, std::vector<uint8_t>&& pixels);

  int width() const { return width_; }
  int height() const { return height_; }
  TextureFormat format() const { return format_; }

  std::string name;
  FilterMode filterMode = FilterMode::Bilinear;
  WrapMode wrapMode = WrapMode::Clamp;

  // Raw bytes in this texture's format, rows from y = 0 upward. A size that does not match
  // width * height * bytes-per-pixel is rejected with an error in the log.
  bool LoadRawTextureData(const uint8_t* data, size_t size);
  bool LoadRawTextureData(const std::vector<uint8_t>& data) {
    return LoadRawTextureData(data.data(), data.size());
  }
  // One pixel as four floats in 0..1 (channel byte / 255). Outside the picture the wrap mode
  // decides (clamp to the edge, or repeat).
  Color GetPixel(int x, int y) const;
  void SetPixel(int x, int y, Color c);
  std::vector<Color32> GetPixels32() const;
  // Must hold width * height colours.
  void SetPixels32(const std::vector<Color32>& pixels);
  // Reads a rectangle of the drawn screen (origin lower-left, in framebuffer pixels) into this
  // texture at (destX, destY). Needs a current scene with a compositor.
  void ReadPixels(int x, int y, int w, int h, int destX, int destY);
  // Publishes changed pixels to the renderer (which then rebuilds its premultiplied copy).
  void Apply(bool updateMipmaps = false);

  // Direct access to the storage, in the texture's form. mutableData turns the texture to
  // straight form first: writers always write straight RGBA.
  const std::vector<uint8_t>& data() const { return *data_; }
  std::vector<uint8_t>& mutableData() {
    MakeStraight();
    return *data_;
  }
  // The same bytes, shared: the compositor's drawing copy of a premultiplied texture is these
  // bytes, kept alive until it lets them go.
  std::shared_ptr<const std::vector<uint8_t>> sharedData() const { return data_; }

  PixelForm form() const { return form_; }
  // To the premultiplied form when the trip back is exact; false (staying straight) when it
  // is not. Counts as an Apply.
  bool Premultiply();
  // Back to straight RGBA, exactly as loaded; counts as an Apply. Nothing when straight.
  void MakeStraight();
  // One row of straight RGBA texels turned into the premultiplied form in place, when its trip
  // back is exact (as Premultiply decides for a whole picture); false, and the row untouched,
  // when it is not. For decoders, which may run on any thread.
  static bool PremultiplyRow(uint8_t* row, int width);
  // The way back, in place: exact for a row PremultiplyRow turned.
  static void UnpremultiplyRow(uint8_t* row, int width);
  // A pixel's alpha in either form (clamped to the picture).
  uint8_t AlphaAt(int x, int y) const;
  // The pixels (x, y) .. (x + w, y + h) (origin lower-left) as a texture of their own, in this
  // texture's form; null when the rectangle is not inside the picture.
  std::shared_ptr<Texture> Region(int x, int y, int w, int h) const;
  // Bumped by Apply: renderers cache derived copies per version.
  uint64_t version() const { return version_; }
  // Unique for the process's lifetime (unlike the address), so caches keyed by it never
  // mistake a new texture for a dead one.
  uint64_t id() const { return id_; }

  static size_t BytesPerPixel(TextureFormat f);

 private:
  // Maps a coordinate outside 0..size-1 by the wrap mode.
  int Wrap(int v, int size) const;
  Color32 StraightAt(int x, int y) const;  // x, y inside the picture

  int width_, height_;
  TextureFormat format_;
  PixelForm form_ = PixelForm::Straight;
  std::shared_ptr<std::vector<uint8_t>> data_;
  uint64_t version_ = 1;
  uint64_t id_;
};

using TexturePtr = std::shared_ptr<Texture>;

}  // namespace ink
