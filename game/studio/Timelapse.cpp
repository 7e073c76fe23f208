/*
 * Replays an action log frame by frame, paints each frame with cairo and can feed the frames to an
 * animated WebP encoder. AddFrame moves the replay on, collects the canvases that are still there
 * and hands them to Draw, which lays white, the backdrop, the girl and the ink over one another in
 * frame_. FrameTexels reads the same frame_ back, so it gives whatever Draw left there last. The
 * girl and the backdrops are scaled to frame size once and kept. Frames must come in order from 0,
 * and Finish needs the full count.
 */
#include "game/studio/Timelapse.h"

#include <cairo.h>

#include <cstring>

#include "engine/render/AnimatedWebp.h"
#include "engine/render/Png.h"

namespace inkvale {

namespace {

// Straight RGBA, row 0 at the bottom, as a premultiplied cairo picture with row 0 at the top.
cairo_surface_t* ToSurface(const uint8_t* rgba, int w, int h) {
  // On failure cairo gives back a surface in an error state, not null, so the caller has something
  // to destroy either way.
  cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
  if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) return s;
  // cairo wants a flush before its pixels are touched directly and a mark_dirty after, or it may
  // work from stale contents.
  cairo_surface_flush(s);
  uint8_t* data = cairo_image_surface_get_data(s);
  const int stride = cairo_image_surface_get_stride(s);
  for (int y = 0; y < h; ++y) {
    // Turns the rows over: with h = 640, y = 0 reads source row 639.
    const uint8_t* src = rgba + static_cast<size_t>(h - 1 - y) * w * 4;
    auto* dst = reinterpret_cast<uint32_t*>(data + static_cast<size_t>(y) * stride);
    for (int x = 0; x < w; ++x, src += 4) {
      const uint32_t a = src[3];
      // Premultiplies with rounding: 200 at alpha 128 becomes (25600 + 127) / 255 = 100.
      const uint32_t r = (src[0] * a + 127) / 255, g = (src[1] * a + 127) / 255,
                     b = (src[2] * a + 127) / 255;
      dst[x] = (a << 24) | (r << 16) | (g << 8) | b;
    }
  }
  cairo_surface_mark_dirty(s);
  return s;
}

// A local space as cairo sees it: x' = xx x + xy y + x0, y' = yx x + yy y + y0.
cairo_matrix_t Affine(const ink::Mat4& m) {
  // Sends the origin and two unit points through the matrix; less the origin, the unit points are
  // the columns of the linear part. z is dropped.
  const ink::Vec3 o = m.MultiplyPoint({0, 0, 0});
  const ink::Vec3 a = m.MultiplyPoint({1, 0, 0}) - o;
  const ink::Vec3 b = m.MultiplyPoint({0, 1, 0}) - o;
  cairo_matrix_t r;
  cairo_matrix_init(&r, a.x, a.y, b.x, b.y, o.x, o.y);
  return r;
}

// Draws a picture of iw x ih pixels into the w x h rectangle centred on the origin of the local
// space `toPage`, on a frame whose page-to-pixel matrix is `page`.
void DrawPicture(cairo_t* cr, cairo_surface_t* picture, const cairo_matrix_t& toPage,
                 const cairo_matrix_t& page, float w, float h) {
  const int iw = cairo_image_surface_get_width(picture);
  const int ih = cairo_image_surface_get_height(picture);
  if (iw <= 0 || ih <= 0 || w <= 0 || h <= 0) return;
  cairo_matrix_t local, t;
  // From picture pixels to local units: pixel (0, 0) goes to (-w/2, h/2), the top left, and (iw,
  // ih) to (w/2, -h/2). The minus turns cairo's downward rows into y up.
  cairo_matrix_init(&local, w / iw, 0, 0, -h / ih, -w / 2, h / 2);
  // cairo applies the first factor first, so a point goes from pixels to local space, then to the
  // page, then to the frame. The order matters.
  cairo_matrix_multiply(&t, &local, &toPage);
  cairo_matrix_multiply(&t, &t, &page);
  cairo_save(cr);
  cairo_transform(cr, &t);
  cairo_set_source_surface(cr, picture, 0, 0);
  cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
  cairo_rectangle(cr, 0, 0, iw, ih);
  cairo_fill(cr);
  cairo_restore(cr);
}

// The caller owns the surface. Returns null with error set when the PNG cannot be read or does not
// hold four bytes a pixel, which ToSurface counts on.
cairo_surface_t* LoadPicture(const std::filesystem::path& file, std::string& error) {
  std::string why;
  ink::TexturePtr t = ink::LoadPng(file, why);
  if (!t || t->data().size() != static_cast<size_t>(t->width()) * t->height() * 4) {
    error = "cannot read " + file.string() + (why.empty() ? "" : ": " + why);
    return nullptr;
  }
  return ToSurface(t->data().data(), t->width(), t->height());
}

}  // namespace

TimelapseMaker::TimelapseMaker(std::shared_ptr<const ActionLog> log, TimelapseStage stage,
                               TimelapseFormat format)
    : log_(std::move(log)), stage_(std::move(stage)), format_(format) {
  // Built from the member, as the parameter has been moved from by now. A frame_ that cairo could
  // not make is noticed in Draw, not here.
  replay_ = std::make_unique<ActionReplay>(log_);
  frame_ = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, format_.width, format_.height);
}

TimelapseMaker::~TimelapseMaker() {
  if (frame_) cairo_surface_destroy(frame_);
  if (girl_) cairo_surface_destroy(girl_);
  for (auto& [name, s] : backdrops_)
    if (s) cairo_surface_destroy(s);
}

namespace {
cairo_matrix_t PageToPixels(int width, int height) {
  // The 720 x 1280 page, origin at its centre and y up, onto the frame's pixels.
  const double sx = width / 720.0, sy = height / 1280.0;
  cairo_matrix_t m;
  // At 360 x 640 both scales are 0.5: the page's origin lands on pixel (180, 320) and its corner
  // (-360, 640) on (0, 0).
  cairo_matrix_init(&m, sx, 0, 0, -sy, 360 * sx, 640 * sy);
  return m;
}
}  // namespace

bool TimelapseMaker::LoadGirl(std::string& error) {
  if (girl_) return true;
  // Made before the picture is read, so a failed read leaves a transparent layer for Draw to use
  // as source and mask. Later calls find it and return true, so the failure is reported once.
  girl_ = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, format_.width, format_.height);
  cairo_surface_t* picture = LoadPicture(stage_.girlPicture, error);
  if (!picture) return false;
  cairo_t* cr = cairo_create(girl_);
  DrawPicture(cr, picture, Affine(stage_.girlToPage), PageToPixels(format_.width, format_.height),
              stage_.girlSize.x, stage_.girlSize.y);
  cairo_destroy(cr);
  cairo_surface_destroy(picture);
  return true;
}

cairo_surface_t* TimelapseMaker::Backdrop(const std::string& name, std::string& error) {
  auto known = backdrops_.find(name);
  if (known != backdrops_.end()) return known->second;
  // The null entry goes in before anything can fail, so a missing backdrop is remembered and not
  // looked for again on each frame. The reference points into the map, so setting it fills the
  // entry.
  cairo_surface_t*& layer = backdrops_[name];
  auto file = stage_.backdrops.find(name);
  if (file == stage_.backdrops.end()) {
    error = "no picture for the backdrop '" + name + "'";
    return nullptr;
  }
  cairo_surface_t* picture = LoadPicture(file->second, error);
  if (!picture) return nullptr;
  layer = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, format_.width, format_.height);
  cairo_t* cr = cairo_create(layer);
  cairo_matrix_t identity;
  cairo_matrix_init_identity(&identity);
  DrawPicture(cr, picture, identity, PageToPixels(format_.width, format_.height), 720, 1280);
  cairo_destroy(cr);
  cairo_surface_destroy(picture);
  return layer;
}

bool TimelapseMaker::Draw(const std::string& backdrop, const std::vector<CanvasView>& canvases,
                          std::string& error) {
  if (!frame_ || cairo_surface_status(frame_) != CAIRO_STATUS_SUCCESS) {
    error = "no room for a " + std::to_string(format_.width) + " x " +
            std::to_string(format_.height) + " frame";
    return false;
  }
  // A missing picture draws as nothing (white behind her), as it does in the studio; the first
  // reason is kept for the log.
  std::string missing;
  LoadGirl(missing);
  cairo_surface_t* back = Backdrop(backdrop, missing);
  if (!missing.empty() && warning.empty()) warning = missing;

  const cairo_matrix_t page = PageToPixels(format_.width, format_.height);
  const cairo_matrix_t container = Affine(stage_.containerToPage);
  cairo_t* cr = cairo_create(frame_);
  // Opaque white comes first, so nothing of the frame before shows through and the result has
  // alpha 255 throughout.
  cairo_set_source_rgb(cr, 1, 1, 1);
  cairo_paint(cr);
  if (back) {
    cairo_set_source_surface(cr, back, 0, 0);
    cairo_paint(cr);
  }
  // Her picture and the ink on it, clipped to her as the studio clips them.
  cairo_push_group(cr);
  cairo_set_source_surface(cr, girl_, 0, 0);
  cairo_paint(cr);
  for (const CanvasView& c : canvases) {
    // ToSurface reads width x height x 4 bytes, so a canvas with a buffer of another size is left
    // out.
    if (!c.pixels || c.pixels->size() != static_cast<size_t>(c.width) * c.height * 4) continue;
    cairo_surface_t* ink = ToSurface(c.pixels->data(), c.width, c.height);
    const ink::Mat4 stencil =
        ink::Mat4::TRS({c.place.position.x, c.place.position.y, 0}, c.place.rotationZ,
                       {c.place.scale.x, c.place.scale.y, 1});
    cairo_matrix_t toPage = Affine(stencil);
    // Stencil to container, then container to page. Later canvases cover earlier ones.
    cairo_matrix_multiply(&toPage, &toPage, &container);
    DrawPicture(cr, ink, toPage, page, stage_.stencilSize.x, stage_.stencilSize.y);
    cairo_surface_destroy(ink);
  }
  cairo_pop_group_to_source(cr);
  // Her layer's alpha lets the group through: ink beyond her outline is dropped, and with a
  // transparent girl_ all of it is.
  cairo_mask_surface(cr, girl_, 0, 0);
  cairo_destroy(cr);
  cairo_surface_flush(frame_);
  return true;
}

bool TimelapseMaker::AddFrame(int i, bool encode, std::string& error) {
  if (i != next_) {
    error = "frame " + std::to_string(i) + " out of order (" + std::to_string(next_) + " next)";
    return false;
  }
  // Counted before drawing, so a frame that fails cannot be asked for again.
  ++next_;
  // The index movingFrames is the finished picture; those below it are spread evenly over the log.
  // With a length of 970 and 97 moving frames, frame 10 stands at 100.
  if (i >= format_.movingFrames)
    replay_->Finish();
  else
    replay_->AdvanceTo(replay_->length() * i / format_.movingFrames);
  std::vector<CanvasView> views;
  for (const auto& c : replay_->canvases())
    if (!c->removed)
      views.push_back({&c->painter.pixels, c->painter.texWidth, c->painter.texHeight, c->place});
  if (!Draw(replay_->backdrop(), views, error)) return false;

  const uint8_t* data = cairo_image_surface_get_data(frame_);
  const size_t bytes = static_cast<size_t>(cairo_image_surface_get_stride(frame_)) * format_.height;
  // previous_ is empty at first, so the first frame counts as distinct.
  if (previous_.size() != bytes || std::memcmp(previous_.data(), data, bytes) != 0) {
    ++distinct_;
    previous_.assign(data, data + bytes);
  }
  if (!encode) return true;
  if (!encoder_)
    encoder_ = std::make_unique<ink::AnimatedWebp>(format_.width, format_.height, format_.quality);
  // The stride is passed in pixels, hence the division by 4.
  return encoder_->Add(reinterpret_cast<const uint32_t*>(data),
                       cairo_image_surface_get_stride(frame_) / 4, format_.TimestampMs(i), error);
}

std::vector<uint8_t> TimelapseMaker::FrameTexels() const {
  std::vector<uint8_t> out(static_cast<size_t>(format_.width) * format_.height * 4);
  const uint8_t* data = cairo_image_surface_get_data(frame_);
  const int stride = cairo_image_surface_get_stride(frame_);
  for (int y = 0; y < format_.height; ++y) {
    const auto* src = reinterpret_cast<const uint32_t*>(
        data + static_cast<size_t>(format_.height - 1 - y) * stride);
    uint8_t* dst = &out[static_cast<size_t>(y) * format_.width * 4];
    for (int x = 0; x < format_.width; ++x, dst += 4) {
      const uint32_t p = src[x];
      const uint32_t a = p >> 24;
      // Undoes the premultiplying, rounded: 100 at alpha 128 gives (25500 + 64) / 128 = 199. Alpha
      // 0 has no colour to recover and must not be divided by.
      auto un = [a](uint32_t c) { return a ? static_cast<uint8_t>((c * 255 + a / 2) / a) : 0; };
      dst[0] = un((p >> 16) & 0xff);
      dst[1] = un((p >> 8) & 0xff);
      dst[2] = un(p & 0xff);
      dst[3] = static_cast<uint8_t>(a);
    }
  }
  return out;
}

bool TimelapseMaker::Finish(std::string& webp, std::string& error) {
  // Without an encoder no frame was ever added with encode set, so a maker used only for preview
  // is refused too.
  if (!encoder_ || next_ != format_.frames()) {
    error = "the animation is not complete (" + std::to_string(next_) + " of " +
            std::to_string(format_.frames()) + " frames)";
    return false;
  }
  // The total length settles how long the last frame stands: by default it starts at 97 * 1000 /
  // 15 = 6466 ms and the animation ends at 7966 ms.
  return encoder_->Finish(format_.lengthMs(), webp, error);
}

}  // namespace inkvale
