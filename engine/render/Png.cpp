#include "engine/render/Png.h"

#include <png.h>

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <functional>

#include "engine/core/AtomicFile.h"
#include "engine/core/FileBytes.h"
#include "engine/core/Log.h"

namespace ink {

namespace {

// Larger pictures than this are refused rather than risking a huge allocation from a
// corrupt header (the contact sheet of every asset is the tallest picture, near 5000).
constexpr png_uint_32 kMaxSide = 8192;
// Deflate packs at most about 1032 bytes into one, so a file cannot hold more image data
// than this many times its own size (with some room to spare).
constexpr size_t kMaxInflation = 1100;

struct ErrorState {
  char message[256] = "";
};

void OnError(png_structp png, png_const_charp msg) {
  auto* e = static_cast<ErrorState*>(png_get_error_ptr(png));
  std::snprintf(e->message, sizeof e->message, "%s", msg);
  png_longjmp(png, 1);
}
void OnWarning(png_structp, png_const_charp) {}

struct Reader {
  const uint8_t* data;
  size_t size, pos;
};
void ReadBytes(png_structp png, png_bytep out, png_size_t n) {
  auto* r = static_cast<Reader*>(png_get_io_ptr(png));
  if (n > r->size - r->pos) png_error(png, "the file ends early");
  std::memcpy(out, r->data + r->pos, n);
  r->pos += n;
}

void WriteBytes(png_structp png, png_bytep in, png_size_t n) {
  auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
  out->insert(out->end(), in, in + n);
}
void Flush(png_structp) {}

// Rows top first, [0, turned) of them premultiplied: straight again (exact for those rows, which
// PremultiplyRow turned), bottom row first.
void BackToStraight(std::vector<uint8_t>& rgba, png_uint_32 w, png_uint_32 h, png_uint_32 turned) {
  const size_t rowBytes = size_t(w) * 4;
  for (png_uint_32 i = 0; i < turned; ++i)
    Texture::UnpremultiplyRow(&rgba[size_t(i) * rowBytes], int(w));
  std::vector<uint8_t> keep(rowBytes);
  for (png_uint_32 y = 0, z = h - 1; h > 0 && y < z; ++y, --z) {
    std::memcpy(keep.data(), &rgba[size_t(y) * rowBytes], rowBytes);
    std::memcpy(&rgba[size_t(y) * rowBytes], &rgba[size_t(z) * rowBytes], rowBytes);
    std::memcpy(&rgba[size_t(z) * rowBytes], keep.data(), rowBytes);
  }
}

// The rows are filled bottom-up (straight), or top first and turned row by row while the
// picture's trip back stays exact (premultiplied wanted, one pass only: not interlaced).
// Everything that lives across setjmp is owned by the caller, so a longjmp skips no destructor.
bool DecodeRows(const uint8_t* data, size_t size, PixelForm wanted, std::vector<uint8_t>& rgba,
                std::vector<png_bytep>& rows, png_uint_32& w, png_uint_32& h, PixelForm& form,
                ErrorState& err) {
  if (size < 8 || png_sig_cmp(data, 0, 8) != 0) {
    std::snprintf(err.message, sizeof err.message, "not a PNG file");
    return false;
  }
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &err, OnError, OnWarning);
  if (!png) return false;
  png_infop info = png_create_info_struct(png);
  Reader reader{data, size, 0};
  if (!info || setjmp(png_jmpbuf(png))) {
    png_destroy_read_struct(&png, &info, nullptr);
    return false;
  }
  png_set_read_fn(png, &reader, ReadBytes);
  png_set_user_limits(png, kMaxSide, kMaxSide);
  png_read_info(png, info);
  w = png_get_image_width(png, info);
  h = png_get_image_height(png, info);
  // Each row is stored with a filter byte in front.
  if ((size_t(png_get_rowbytes(png, info)) + 1) * h > size * kMaxInflation)
    png_error(png, "the header claims a picture larger than the file can hold");
  int type = png_get_color_type(png, info);
  png_set_expand(png);  // palette and low bit depths to 8-bit channels, tRNS to alpha
  png_set_strip_16(png);
  if (type == PNG_COLOR_TYPE_GRAY || type == PNG_COLOR_TYPE_GRAY_ALPHA) png_set_gray_to_rgb(png);
  if (!(type & PNG_COLOR_MASK_ALPHA) && !png_get_valid(png, info, PNG_INFO_tRNS))
    png_set_filler(png, 0xff, PNG_FILLER_AFTER);
  const int passes = png_set_interlace_handling(png);
  png_read_update_info(png, info);
  if (png_get_rowbytes(png, info) != size_t(w) * 4) png_error(png, "unexpected row layout");
  rgba.resize(size_t(w) * h * 4);
  const size_t rowBytes = size_t(w) * 4;
  form = PixelForm::Straight;
  if (wanted == PixelForm::Premultiplied && passes == 1) {
    // Rows [0, turned) are premultiplied; once one is not exact the rest stay straight.
    png_uint_32 turned = 0;
    bool exact = true;
    for (png_uint_32 i = 0; i < h; ++i) {
      uint8_t* row = &rgba[size_t(i) * rowBytes];
      png_read_row(png, row, nullptr);
      if (exact && Texture::PremultiplyRow(row, int(w)))
        ++turned;
      else
        exact = false;
    }
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    if (exact)
      form = PixelForm::Premultiplied;
    else
      BackToStraight(rgba, w, h, turned);
    return true;
  }
  // Interlaced pictures come whole; premultiplied wanted, they are read top first and turned
  // after.
  const bool turn = wanted == PixelForm::Premultiplied;
  rows.resize(h);
  for (png_uint_32 i = 0; i < h; ++i) rows[i] = &rgba[size_t(turn ? i : h - 1 - i) * rowBytes];
  png_read_image(png, rows.data());
  png_read_end(png, nullptr);
  png_destroy_read_struct(&png, &info, nullptr);
  if (!turn) return true;
  png_uint_32 turned = 0;
  while (turned < h && Texture::PremultiplyRow(&rgba[size_t(turned) * rowBytes], int(w))) ++turned;
  if (turned == h)
    form = PixelForm::Premultiplied;
  else
    BackToStraight(rgba, w, h, turned);
  return true;
}

// Makes the file's row y (top first) of w pixels, channels 3 or 4, into row.
using RowSource = std::function<void(int y, uint8_t* row)>;

// The picture is handed over one row at a time, so no packed copy of the whole picture is made
// beside the one being encoded. Everything that lives across setjmp is owned by the caller, so
// a longjmp skips no destructor.
bool EncodeRows(const RowSource& source, int w, int h, int channels, std::vector<uint8_t>& out,
                std::vector<uint8_t>& row, ErrorState& err) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &err, OnError, OnWarning);
  if (!png) return false;
  png_infop info = png_create_info_struct(png);
  row.resize(size_t(w) * channels);
  if (!info || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_set_write_fn(png, &out, WriteBytes, Flush);
  png_set_IHDR(png, info, png_uint_32(w), png_uint_32(h), 8,
               channels == 4 ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  for (int y = 0; y < h; ++y) {
    source(y, row.data());
    png_write_row(png, row.data());
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return true;
}

bool Encode(const RowSource& source, int w, int h, int channels, std::vector<uint8_t>& out,
            std::string& error) {
  out.clear();
  if (w <= 0 || h <= 0) {
    error = "an empty picture cannot be written as PNG";
    return false;
  }
  ErrorState err;
  std::vector<uint8_t> row;
  if (!EncodeRows(source, w, h, channels, out, row, err)) {
    error = err.message[0] ? err.message : "PNG encoding failed";
    out.clear();
    return false;
  }
  return true;
}

// n premultiplied ARGB32 pixels (native byte order) as straight RGB or RGBA bytes.
void Unpremultiplied(const uint8_t* argb, int n, int channels, uint8_t* d) {
  for (int x = 0; x < n; ++x, d += channels) {
    uint32_t p;
    std::memcpy(&p, argb + size_t(x) * 4, 4);
    const uint32_t a = p >> 24;
    const uint32_t c[3] = {(p >> 16) & 0xff, (p >> 8) & 0xff, p & 0xff};
    for (int k = 0; k < 3; ++k)
      d[k] = a == 255 ? uint8_t(c[k])
             : a == 0 ? 0
                      : uint8_t(std::min<uint32_t>(255, (c[k] * 255 + a / 2) / a));
    if (channels == 4) d[3] = uint8_t(a);
  }
}

bool WritePng(const std::vector<uint8_t>& bytes, const std::filesystem::path& path) {
  std::string error;
  if (!WriteFileAtomically(path, std::string(bytes.begin(), bytes.end()), error)) {
    Log::Error("Could not write " + path.string() + ": " + error);
    return false;
  }
  return true;
}

}  // namespace

bool DecodePngPixels(const uint8_t* data, size_t size, PixelForm wanted, PngPixels& out,
                     std::string& error) {
  std::vector<png_bytep> rows;
  png_uint_32 w = 0, h = 0;
  ErrorState err;
  out = {};
  if (!DecodeRows(data, size, wanted, out.pixels, rows, w, h, out.form, err)) {
    error = err.message[0] ? err.message : "PNG decoding failed";
    out = {};
    return false;
  }
  out.width = int(w);
  out.height = int(h);
  return true;
}

bool ReadPngPixels(const std::filesystem::path& path, PixelForm wanted, PngPixels& out,
                   std::string& error) {
  std::vector<uint8_t> bytes;
  std::string why;
  switch (ReadFileBytes(path, bytes, kPngFileLimit, why)) {
    case ReadStatus::Ok:
      break;
    case ReadStatus::Missing:
    case ReadStatus::Failed:
      error = "cannot open the file";
      return false;
    case ReadStatus::Refused:
      error = why;
      return false;
  }
  return DecodePngPixels(bytes.data(), bytes.size(), wanted, out, error);
}

TexturePtr MakeTexture(PngPixels&& decoded, const std::filesystem::path& path) {
  auto tex = std::make_shared<Texture>(decoded.width, decoded.height, decoded.form,
                                       std::move(decoded.pixels));
  tex->name = path.stem().string();
  return tex;
}

TexturePtr DecodePng(const uint8_t* data, size_t size, std::string& error) {
  PngPixels px;
  if (!DecodePngPixels(data, size, PixelForm::Straight, px, error)) return nullptr;
  return std::make_shared<Texture>(px.width, px.height, PixelForm::Straight, std::move(px.pixels));
}

TexturePtr LoadPng(const std::filesystem::path& path, std::string& error) {
  PngPixels px;
  if (!ReadPngPixels(path, PixelForm::Straight, px, error)) return nullptr;
  return MakeTexture(std::move(px), path);
}

bool EncodePng(const Texture& tex, std::vector<uint8_t>& out, bool withAlpha, std::string& error) {
  const int w = tex.width(), h = tex.height(), ch = withAlpha ? 4 : 3;
  const uint8_t* px = tex.data().data();
  const size_t rowBytes = size_t(w) * 4;
  RowSource source;
  if (tex.form() == PixelForm::Premultiplied) {
    // Held as the compositor draws it: row 0 at the top already, as the file wants.
    source = [&](int y, uint8_t* d) { Unpremultiplied(px + size_t(y) * rowBytes, w, ch, d); };
  } else if (withAlpha) {
    source = [&](int y, uint8_t* d) {
      std::memcpy(d, px + size_t(h - 1 - y) * rowBytes, rowBytes);
    };
  } else {
    source = [&](int y, uint8_t* d) {
      const uint8_t* s = px + size_t(h - 1 - y) * rowBytes;
      for (int x = 0; x < w; ++x, s += 4, d += 3) {
        d[0] = s[0];
        d[1] = s[1];
        d[2] = s[2];
      }
    };
  }
  return Encode(source, w, h, ch, out, error);
}

std::vector<uint8_t> EncodeToPng(const Texture& tex) {
  std::vector<uint8_t> out;
  std::string error;
  if (!EncodePng(tex, out, tex.format() != TextureFormat::RGB24, error))
    Log::Error("Could not encode texture '" + tex.name + "' as PNG: " + error);
  return out;
}

bool SavePng(const Texture& tex, const std::filesystem::path& path, bool withAlpha) {
  std::vector<uint8_t> bytes;
  std::string error;
  if (!EncodePng(tex, bytes, withAlpha, error)) {
    Log::Error("Could not write " + path.string() + ": " + error);
    return false;
  }
  return WritePng(bytes, path);
}

bool SavePremultipliedPng(const uint8_t* argb, int width, int height, int stride,
                          const std::filesystem::path& path, bool withAlpha) {
  const int ch = withAlpha ? 4 : 3;
  std::vector<uint8_t> bytes;
  std::string error;
  if (!Encode([&](int y, uint8_t* d) { Unpremultiplied(argb + size_t(y) * stride, width, ch, d); },
              width, height, ch, bytes, error)) {
    Log::Error("Could not write " + path.string() + ": " + error);
    return false;
  }
  return WritePng(bytes, path);
}

}  // namespace ink
