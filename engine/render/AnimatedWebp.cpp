/*
 * Encodes frames into an endlessly looping WebP through libwebp's animation encoder. The
 * constructor prepares one encoder and one lossy config, Add feeds both to libwebp frame by frame,
 * and Finish closes the sequence and hands out the bytes. If set-up fails the encoder stays null,
 * which Add and Finish report as an error.
 */
#include "engine/render/AnimatedWebp.h"

#include <webp/encode.h>
#include <webp/mux.h>

namespace ink {

struct AnimatedWebp::Impl {
  WebPAnimEncoder* encoder = nullptr;
  WebPConfig config;
  int width = 0, height = 0;
};

AnimatedWebp::AnimatedWebp(int width, int height, float quality) : impl_(std::make_unique<Impl>()) {
  impl_->width = width;
  impl_->height = height;
  WebPAnimEncoderOptions options;
  // Fails when the headers and the linked libwebp differ in ABI version.
  if (WebPAnimEncoderOptionsInit(&options)) {
    options.anim_params.loop_count = 0;  // forever
    options.anim_params.bgcolor = 0xffffffff;
    impl_->encoder = WebPAnimEncoderNew(width, height, &options);
  }
  // Writes all the defaults, so quality and method have to be set after it.
  WebPConfigInit(&impl_->config);
  impl_->config.quality = quality;
  impl_->config.method = 2;  // a quick one: most frames change only where the needle went
}

AnimatedWebp::~AnimatedWebp() {
  if (impl_->encoder) WebPAnimEncoderDelete(impl_->encoder);
}

bool AnimatedWebp::Add(const uint32_t* argb, int stride, int timestampMs, std::string& error) {
  if (!impl_->encoder) {
    error = "the WebP animation encoder could not start (" + std::to_string(impl_->width) + " x " +
            std::to_string(impl_->height) + ")";
    return false;
  }
  WebPPicture picture;
  if (!WebPPictureInit(&picture)) {
    error = "libwebp: picture set-up failed";
    return false;
  }
  // Makes libwebp read the argb plane. The pixels stay the caller's, so no WebPPictureFree
  // follows.
  picture.use_argb = 1;
  picture.width = impl_->width;
  picture.height = impl_->height;
  // Read only: the encoder copies what it keeps.
  picture.argb = const_cast<uint32_t*>(argb);
  picture.argb_stride = stride;
  const int ok = WebPAnimEncoderAdd(impl_->encoder, &picture, timestampMs, &impl_->config);
  if (!ok) error = std::string("libwebp: ") + WebPAnimEncoderGetError(impl_->encoder);
  return ok != 0;
}

bool AnimatedWebp::Finish(int endMs, std::string& out, std::string& error) {
  if (!impl_->encoder) {
    error = "the WebP animation encoder could not start";
    return false;
  }
  WebPData data;
  WebPDataInit(&data);
  // The null frame only marks the end: after frames at 0 and 40 ms, endMs 100 shows the last for
  // 60 ms.
  if (!WebPAnimEncoderAdd(impl_->encoder, nullptr, endMs, nullptr) ||
      !WebPAnimEncoderAssemble(impl_->encoder, &data)) {
    error = std::string("libwebp: ") + WebPAnimEncoderGetError(impl_->encoder);
    WebPDataClear(&data);
    return false;
  }
  // Copied first, since WebPDataClear frees these bytes.
  out.assign(reinterpret_cast<const char*>(data.bytes), data.size);
  WebPDataClear(&data);
  return true;
}

}  // namespace ink
