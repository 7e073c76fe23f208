#pragma once
// PNG in and out with libpng, straight (not premultiplied) RGBA so pixel values survive
// exactly. Textures keep row 0 at the bottom; PNG files start with the top row, so rows are
// flipped both ways.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/render/Texture.h"

namespace ink {

// Any PNG (palette, grey, 16-bit, interlaced) comes in as RGBA8; no gamma change. Null with
// the reason in error for a missing or broken file.
TexturePtr LoadPng(const std::filesystem::path& path, std::string& error);
TexturePtr DecodePng(const uint8_t* data, size_t size, std::string& error);

// Decoded pixels before they become a texture: decoding may run on any thread, the texture is
// made where it is used (Texture's own layout: straight rows bottom-up, premultiplied rows top
// first).
struct PngPixels {
  int width = 0, height = 0;
  PixelForm form = PixelForm::Straight;
  std::vector<uint8_t> pixels;
};
// As DecodePng. Asked for PixelForm::Premultiplied, each row is turned as it is decoded, while
// it is still in the cache, when the whole picture's trip back is exact (else the pixels come
// straight, as Texture::Premultiply would leave them). Thread-safe, logs nothing.
bool DecodePngPixels(const uint8_t* data, size_t size, PixelForm wanted, PngPixels& out,
                     std::string& error);
bool ReadPngPixels(const std::filesystem::path& path, PixelForm wanted, PngPixels& out,
                   std::string& error);
// The pixels as a texture named after the file's stem (main thread: textures are numbered).
TexturePtr MakeTexture(PngPixels&& decoded, const std::filesystem::path& path);

// RGBA, or 24-bit RGB when withAlpha is false.
bool EncodePng(const Texture& tex, std::vector<uint8_t>& out, bool withAlpha, std::string& error);
// The picture's bytes as PNG, with an alpha channel unless the texture is RGB24.
std::vector<uint8_t> EncodeToPng(const Texture& tex);
// Written atomically (temporary file, then renamed); false with an error in the log.
bool SavePng(const Texture& tex, const std::filesystem::path& path, bool withAlpha = true);

// A premultiplied ARGB32 picture in native byte order, row 0 at the top (a cairo image
// surface, e.g. the framebuffer), un-premultiplied into a PNG file.
bool SavePremultipliedPng(const uint8_t* argb, int width, int height, int stride,
                          const std::filesystem::path& path, bool withAlpha = true);

}  // namespace ink
