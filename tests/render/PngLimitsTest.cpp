// PNG headers that claim more than the file holds are refused before anything is allocated.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/render/Png.h"

using namespace ink;

namespace {

uint32_t Crc32(const uint8_t* p, size_t n) {
  uint32_t c = 0xffffffffu;
  for (size_t i = 0; i < n; ++i) {
    c ^= p[i];
    for (int k = 0; k < 8; ++k) c = (c >> 1) ^ (0xedb88320u & (0u - (c & 1u)));
  }
  return c ^ 0xffffffffu;
}

void Put32(std::vector<uint8_t>& out, uint32_t v) {
  for (int s = 24; s >= 0; s -= 8) out.push_back(uint8_t(v >> s));
}

void Chunk(std::vector<uint8_t>& out, const char* type, const std::vector<uint8_t>& data) {
  Put32(out, uint32_t(data.size()));
  size_t start = out.size();
  out.insert(out.end(), type, type + 4);
  out.insert(out.end(), data.begin(), data.end());
  Put32(out, Crc32(out.data() + start, out.size() - start));
}

// A well-formed header of an 8-bit RGBA picture of that size, a few bytes of image data and
// the end: about 69 bytes whatever the size claims.
std::vector<uint8_t> ClaimingPng(uint32_t w, uint32_t h) {
  std::vector<uint8_t> out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  std::vector<uint8_t> ihdr;
  Put32(ihdr, w);
  Put32(ihdr, h);
  ihdr.insert(ihdr.end(), {8, 6, 0, 0, 0});
  Chunk(out, "IHDR", ihdr);
  Chunk(out, "IDAT", {0x78, 0x9c, 0x63, 0x00, 0x00, 0x00, 0x01, 0x00, 0x01});
  Chunk(out, "IEND", {});
  return out;
}

}  // namespace

TEST(PngLimits, HeadersClaimingMoreThanTheFileHoldsAreRefused) {
  struct Case {
    uint32_t w, h;
    const char* error;  // null: libpng's own words for a side beyond the limit
  } cases[] = {
      {8193, 16, nullptr},
      {16, 8193, nullptr},
      // 256 MB of pixels from a 69-byte file used to be allocated and zeroed first.
      {8192, 8192, "the header claims a picture larger than the file can hold"},
      {4096, 4096, "the header claims a picture larger than the file can hold"},
      {2048, 64, "the header claims a picture larger than the file can hold"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.w) + " x " + std::to_string(c.h));
    std::vector<uint8_t> file = ClaimingPng(c.w, c.h);
    EXPECT_LT(file.size(), 80u);
    std::string error;
    EXPECT_EQ(DecodePng(file.data(), file.size(), error), nullptr);
    if (c.error)
      EXPECT_EQ(error, c.error);
    else
      EXPECT_FALSE(error.empty());
  }
}

TEST(PngLimits, APictureWhoseDataIsThereStillLoads) {
  // A large, highly compressible picture is far within what its file can hold.
  Texture big(2048, 1024);
  std::vector<uint8_t> file;
  std::string error;
  ASSERT_TRUE(EncodePng(big, file, true, error)) << error;
  TexturePtr back = DecodePng(file.data(), file.size(), error);
  ASSERT_NE(back, nullptr) << error;
  EXPECT_EQ(back->width(), 2048);
  EXPECT_EQ(back->height(), 1024);
}
