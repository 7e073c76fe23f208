#include "engine/render/Compositor.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <unordered_map>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Worker.h"
#include "engine/render/AlphaGroup.h"
#include "engine/render/Camera.h"
#include "engine/render/ClipGroup.h"
#include "engine/render/DrawContext.h"
#include "engine/render/Graphic.h"
#include "engine/render/Png.h"
#include "engine/render/internal/Bounds.h"
#include "engine/render/internal/FreshPages.h"
#include "engine/render/internal/Resample.h"
#include "engine/render/internal/SurfaceCache.h"

namespace ink {

namespace {

// The draw order of one frame: a tree of units, the root and one per clip group, each holding
// its graphics and sub-units sorted back to front.
struct DrawList {
  struct Entry {
    Graphic* graphic;  // null for a sub-unit
    int unit;
    int queue, depth, order;
    float opacity;
    // Filled when the frame is tracked: local -> framebuffer pixels, whether that can draw
    // at all, and the framebuffer box the entry may touch.
    cairo_matrix_t m{};
    bool visible = false;
    PixelBox box;
    // Its place in the frame's record of what is shown (Compositor::Seen): [seen, seenEnd)
    // holds it and, for a sub-unit, everything inside.
    size_t seen = 0, seenEnd = 0;
  };
  struct Unit {
    ClipGroup* clip = nullptr;
    std::vector<Entry> entries;
  };
  std::vector<Unit> units;
  int used = 0;

  int NewUnit(ClipGroup* clip) {
    if (used == int(units.size())) units.emplace_back();
    Unit& u = units[used];
    u.clip = clip;
    u.entries.clear();
    return used++;
  }

  void Build(const Scene& scene) {
    used = 0;
    NewUnit(nullptr);
    int order = 0;
    for (SceneObject* root : scene.roots()) Walk(*root, 0, 1.0f, order);
    for (int i = 0; i < used; ++i)
      std::sort(units[i].entries.begin(), units[i].entries.end(),
                [](const Entry& a, const Entry& b) {
                  if (a.queue != b.queue) return a.queue < b.queue;
                  if (a.depth != b.depth) return a.depth < b.depth;
                  return a.order < b.order;
                });
  }

  void Walk(const SceneObject& obj, int unit, float opacity, int& order) {
    if (!obj.activeInHierarchy()) return;
    ClipGroup* clip = nullptr;
    for (auto& c : obj.components()) {
      if (!c->alive() || !c->enabled()) continue;
      if (auto* a = dynamic_cast<AlphaGroup*>(c.get())) opacity *= Clamp01(a->alpha);
      if (!clip) clip = dynamic_cast<ClipGroup*>(c.get());
    }
    if (clip) {
      int sub = NewUnit(clip);
      // units may have grown: index, never hold a reference across NewUnit
      units[unit].entries.push_back(
          {nullptr, sub, clip->renderQueue, clip->depth, order++, 1, {}, false, {}, 0, 0});
      unit = sub;
    }
    for (auto& c : obj.components()) {
      if (!c->alive() || !c->enabled()) continue;
      if (auto* g = dynamic_cast<Graphic*>(c.get()))
        units[unit].entries.push_back(
            {g, -1, g->renderQueue(), g->depth, order++, opacity, {}, false, {}, 0, 0});
    }
    for (SceneObject* child : obj.children()) Walk(*child, unit, opacity, order);
  }

  void Flatten(int unit, std::vector<Graphic*>& out) const {
    for (const Entry& e : units[unit].entries) {
      if (e.graphic)
        out.push_back(e.graphic);
      else
        Flatten(e.unit, out);
    }
  }
};

bool Invertible(const cairo_matrix_t& m) {
  double det = m.xx * m.yy - m.xy * m.yx;
  return std::isfinite(det) && std::fabs(det) > 1e-12 && std::isfinite(m.x0) && std::isfinite(m.y0);
}

cairo_matrix_t ToCairo(const Mat4& w) {
  cairo_matrix_t m;
  cairo_matrix_init(&m, w.m[0][0], w.m[0][1], w.m[1][0], w.m[1][1], w.m[3][0], w.m[3][1]);
  return m;
}

inline uint8_t Unpremultiply(uint32_t c, uint32_t a) {
  return uint8_t(std::min<uint32_t>(255, (c * 255 + a / 2) / a));
}

Color32 FromPremultiplied(uint32_t p) {
  uint32_t a = p >> 24;
  if (a == 0) return {0, 0, 0, 0};
  uint32_t r = (p >> 16) & 0xff, g = (p >> 8) & 0xff, b = p & 0xff;
  if (a == 255) return {uint8_t(r), uint8_t(g), uint8_t(b), 255};
  return {Unpremultiply(r, a), Unpremultiply(g, a), Unpremultiply(b, a), uint8_t(a)};
}

// Changed-area tracking: boxes grow by this much past a graphic's own bounds, for antialiased
// edges and rounding; a redraw of more than this share of the framebuffer redraws it whole;
// at most this many separate boxes are redrawn (the closest are merged).
constexpr int kBoxPad = 2;
constexpr double kWholeShare = 0.5;
constexpr size_t kMaxBoxes = 8;
// Boxes redrawn one by one draw every fill and cut picture they meet whole, each time: a
// dimmer over sparkles flying in eight boxes was filled eight times. They are drawn in one
// pass over the box around them instead when that saves more than this share of the
// framebuffer's pixels.
constexpr double kShareSaving = 1.0 / 16;
// Backdrops: one is taken at the first change of a graphic covering at least kLargeShare of the
// framebuffer (smaller changes below it are drawn again into the copy where they are); a redraw
// in parts is made whole to take one only when its parts cover kPromoteShare (a small one costs
// little anyway); changes below the copy's place covering more than kStaleShare drop it; one
// not started from or taken for kKeepBackdropFrames is let go.
constexpr double kLargeShare = 0.125;
constexpr double kPromoteShare = 0.25;
constexpr double kStaleShare = 0.25;
constexpr long kKeepBackdropFrames = 120;
// The scratch buffer and clip layers go once not drawn into for this many frames (a still
// screen, or one whose changes all lie over its backdrop, as the camera's flash does).
constexpr long kKeepWorkFrames = 6;

bool Overlap(const PixelBox& a, const PixelBox& b) {
  return a.x0 <= b.x1 && b.x0 <= a.x1 && a.y0 <= b.y1 && b.y0 <= a.y1;  // touching counts
}

PixelBox Union(const PixelBox& a, const PixelBox& b) {
  return {std::min(a.x0, b.x0), std::min(a.y0, b.y0), std::max(a.x1, b.x1), std::max(a.y1, b.y1)};
}

// The framebuffer pixels a local rectangle can touch under m, padded, within the framebuffer.
PixelBox DeviceBox(const cairo_matrix_t& m, const Rect& r, int pad, int width, int height) {
  const auto [x0, y0, x1, y1] = TransformedBounds(m, r.x, r.y, r.x + r.width, r.y + r.height);
  if (!std::isfinite(x0 + y0 + x1 + y1)) return {0, 0, width, height};
  const double lo = -1e6, hi = 1e6;
  PixelBox b{
      int(std::floor(std::clamp(x0, lo, hi))) - pad, int(std::floor(std::clamp(y0, lo, hi))) - pad,
      int(std::ceil(std::clamp(x1, lo, hi))) + pad, int(std::ceil(std::clamp(y1, lo, hi))) + pad};
  b = {std::max(b.x0, 0), std::max(b.y0, 0), std::min(b.x1, width), std::min(b.y1, height)};
  return b.empty() ? PixelBox{} : b;
}

void AddMatrix(DrawSummary& s, const cairo_matrix_t& m) {
  s.Add(m.xx);
  s.Add(m.yx);
  s.Add(m.xy);
  s.Add(m.yy);
  s.Add(m.x0);
  s.Add(m.y0);
}

}  // namespace

struct Compositor::Frame : DrawList {
  Mat4 view;             // world -> framebuffer pixels (y down)
  bool unknown = false;  // a graphic could not summarize itself
  DrawSummary summary;
};

// One thing drawn, as the changed-area tracking remembers it from frame to frame.
struct Compositor::Seen {
  uint64_t id;   // the graphic's or clip group's instance id
  uint64_t sig;  // its fingerprint
  PixelBox box;
  // A graphic keeping its parts apart (DrawSummary::KeepPartsApart): their boxes, which a
  // change redraws in place of the box around them all.
  bool apart = false;
  std::vector<PixelBox> parts;
  // For a graphic that draws one whole picture: the fingerprint without texture versions,
  // the picture's version shown, and (this frame only) what it draws and where.
  uint64_t still = 0;
  uint64_t texId = 0, version = 0;
  DrawSummary::Picture picture;
  cairo_matrix_t m{};
  // A graphic of the root drawing one picture or fill at full opacity (this frame only):
  // what it draws, which may hide what lies under it.
  bool covers = false;
  DrawSummary::Cover cover;
  // Drawn only where a redrawn part meets it (a whole picture, a clip layer), not whole for
  // every part it meets as cairo draws fills, text and cut pictures.
  bool limited = false;
};

// The framebuffer as drawing left it on reaching a place in draw order, and what the entries
// before that place were when it was taken.
struct Compositor::Backdrop {
  struct Key {
    uint64_t id, sig;
    PixelBox box;
    bool operator==(const Key&) const = default;
  };
  static Key KeyOf(const Seen& s) { return {s.id, s.sig, s.box}; }

  cairo_surface_t* surface = nullptr;
  bool valid = false;
  size_t at = 0;
  std::vector<Key> keys;  // this frame's seen_[0, at) must be these
  Color bg;
  Mat4 view;
  long lastUsed = 0;
  // The large graphic whose change placed the copy (a popup, its dimmer, a wheel; 0: none
  // known) and whether this frame lacks it: the copy goes at the end of the frame it went
  // in, as what it served has closed.
  uint64_t top = 0;
  bool topGone = false;
  // The copy this frame takes: its place, keys, background and top, set before drawing.
  size_t nextAt = 0;
  std::vector<Key> nextKeys;
  Color nextBg;
  uint64_t nextTop = 0;
  ~Backdrop() {
    if (surface) cairo_surface_destroy(surface);
  }
};

struct Compositor::Group {
  long lastUsed = 0;  // the frame it was last drawn into
  cairo_surface_t* surface = nullptr;
  cairo_t* cr = nullptr;
  cairo_pattern_t* pattern = nullptr;
  pixman_image_t* image = nullptr;  // the layer's pixels, for masking it by a clip picture
  ~Group() {
    if (image) pixman_image_unref(image);
    if (pattern) cairo_pattern_destroy(pattern);
    if (cr) cairo_destroy(cr);
    if (surface) cairo_surface_destroy(surface);
  }
};

std::vector<Graphic*> ComputeDrawOrder(const Scene& scene) {
  DrawList list;
  list.Build(scene);
  std::vector<Graphic*> out;
  list.Flatten(0, out);
  return out;
}

Compositor::Compositor(int width, int height)
    : cache_(std::make_unique<TextureSurfaceCache>()), frame_(std::make_unique<Frame>()) {
  Resize(width, height);
}

Compositor::~Compositor() {
  groups_.clear();
  if (scratchCr_) cairo_destroy(scratchCr_);
  if (scratch_) cairo_surface_destroy(scratch_);
  if (cr_) cairo_destroy(cr_);
  if (surface_) cairo_surface_destroy(surface_);
}

Compositor* Compositor::Current() {
  Scene* s = Scene::Current();
  return s ? s->GetModule<Compositor>() : nullptr;
}

void Compositor::Resize(int width, int height) {
  width = std::max(width, 1);
  height = std::max(height, 1);
  if (surface_ && width == width_ && height == height_) return;
  wholeNext_ = true;
  groups_.clear();
  if (scratchCr_) cairo_destroy(scratchCr_);
  if (scratch_) cairo_surface_destroy(scratch_);
  scratchCr_ = nullptr;
  scratch_ = nullptr;
  backdrop_.reset();
  if (cr_) cairo_destroy(cr_);
  if (surface_) cairo_surface_destroy(surface_);
  width_ = width;
  height_ = height;
  surface_ = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width_, height_);
  cr_ = cairo_create(surface_);
  if (cairo_status(cr_) != CAIRO_STATUS_SUCCESS)
    Log::Error("Could not make a " + std::to_string(width_) + " x " + std::to_string(height_) +
               " framebuffer: " + cairo_status_to_string(cairo_status(cr_)));
}

bool Compositor::holdsBackdrop() const {
  return backdrop_ && backdrop_->surface;
}

const uint8_t* Compositor::pixels() const {
  return cairo_image_surface_get_data(surface_);
}
int Compositor::stride() const {
  return cairo_image_surface_get_stride(surface_);
}

Compositor::Group& Compositor::GroupAt(int level, bool most) {
  if (int(groups_.size()) <= level) groups_.resize(size_t(level) + 1);
  std::unique_ptr<Group>& g = groups_[size_t(level)];
  if (!g) {
    g = std::make_unique<Group>();
    g->surface = LendScratch();  // cleared where it is drawn
    if (!g->surface) g->surface = fresh::Surface(width_, height_, most);
    g->cr = cairo_create(g->surface);
    g->pattern = cairo_pattern_create_for_surface(g->surface);
  }
  g->lastUsed = frames_;
  return *g;
}

cairo_surface_t* Compositor::LendScratch() {
  if (!scratch_ || scratchBusy_) return nullptr;
  cairo_destroy(scratchCr_);
  cairo_surface_t* s = scratch_;
  scratch_ = nullptr;
  scratchCr_ = nullptr;
  return s;
}

cairo_t* Compositor::Scratch() {
  if (!scratch_) {
    scratch_ = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width_, height_);
    scratchCr_ = cairo_create(scratch_);
  }
  scratchUsed_ = frames_;
  scratchBusy_ = true;
  return scratchCr_;
}

void Compositor::ReleaseIdleBuffers() {
  // Done at the frame's end, before anything copies the frame (a picture saved of it).
  if (backdrop_ && backdrop_->topGone) backdrop_.reset();
  if (scratch_ && frames_ - scratchUsed_ > kKeepWorkFrames) {
    cairo_destroy(scratchCr_);
    cairo_surface_destroy(scratch_);
    scratchCr_ = nullptr;
    scratch_ = nullptr;
  }
  for (std::unique_ptr<Group>& g : groups_)
    if (g && frames_ - g->lastUsed > kKeepWorkFrames) g.reset();
}

int Compositor::screenBuffers() const {
  int n = 1 + (scratch_ ? 1 : 0) + (holdsBackdrop() ? 1 : 0);
  for (const std::unique_ptr<Group>& g : groups_) n += g ? 1 : 0;
  return n;
}

void Compositor::Render(Scene& scene) {
  if (rendering_) return;  // a graphic asking for a frame while one is drawn
  rendering_ = true;
  if (cairo_status(cr_) != CAIRO_STATUS_SUCCESS) {
    // A broken context stays broken: start from a fresh one rather than draw nothing forever.
    if (!warnedBroken_)
      Log::Error(std::string("Drawing failed: ") + cairo_status_to_string(cairo_status(cr_)));
    warnedBroken_ = true;
    cairo_destroy(cr_);
    cr_ = cairo_create(surface_);
    wholeNext_ = true;
  }
  scratchBusy_ = false;
  auto* work = scene.GetModule<WorkerModule>();
  cache_->SetWorker(work ? &work->worker : nullptr);
  cache_->BeginFrame();

  Camera* cam = Camera::MainOf(scene);
  Mat4 screen =
      cam ? Camera::ScreenMatrix(cam->transform().position(), cam->transform().rotationZ(),
                                 cam->orthographicSize, width_, height_)
          : Camera::ScreenMatrix({0, 0, -10}, 0, 1, width_, height_);
  // Screen points have y up from the bottom row; cairo's y runs down from the top row.
  Mat4 flip = Mat4::Translation({0, float(height_), 0}) * Mat4::Scale({1, -1, 1});
  frame_->view = flip * screen;

  Color bg = cam ? cam->backgroundColor : Color::Black();

  frame_->Build(scene);
  frame_->unknown = false;
  seen_.clear();
  Track(0, 0);
  bool whole = wholeNext_ || fullRedraw_ || frame_->unknown || !(bg == lastBackground_) ||
               std::memcmp(&frame_->view, &lastView_, sizeof(Mat4)) != 0 || !Diff();
  auto overHalf = [this](const std::vector<PixelBox>& boxes) {
    long area = 0;
    for (const PixelBox& b : boxes) area += b.area();
    return double(area) > kWholeShare * double(width_) * double(height_);
  };
  // Whether what changed (not counting last frame's tints) takes a whole redraw.
  const bool bySize = !whole;
  const bool wholeChange = whole || overHalf(changed_);
  whole = wholeChange || overHalf(dirty_);
  // Parts are drawn on the scratch buffer (a frame with nothing to draw leaves it idle).
  if (!whole && !dirty_.empty()) whole = cairo_status(Scratch()) != CAIRO_STATUS_SUCCESS;

  whole = PlanBackdrop(whole, bg);
  const PixelBox within = whole && bySize ? ChangedOverBackdrop() : PixelBox{};
  const PixelBox hidden = within.empty() ? PixelBox{} : HiddenOverBackdrop(within);
  redrawn_.clear();
  if (!within.empty())
    redrawn_.push_back(within);
  else if (whole)
    redrawn_.push_back({0, 0, width_, height_});
  else
    redrawn_ = dirty_;
  PixelBox shared;
  const bool sharing = !whole && SharePass(shared);
  std::swap(seen_, seenBefore_);
  lastView_ = frame_->view;
  lastBackground_ = bg;
  wholeNext_ = false;
  ++frames_;
  lastChange_ = {};
  tinted_.clear();
  if (redrawn_.empty()) {  // nothing changed: the framebuffer already shows this frame
    resume_ = 0;
    ReleaseIdleBuffers();
    rendering_ = false;
    return;
  }

  PixelBox all = redrawn_[0];
  for (const PixelBox& b : redrawn_) all = Union(all, b);
  if (resume_ > 0) {
    ++backdropStarts_;
    backdrop_->lastUsed = frames_;
  }
  if (!within.empty()) {
    // Drawn on the framebuffer itself, as a whole redraw from the backdrop is: nothing drawn
    // reaches past the box, so the pixels around it, which did not change, stay as they are.
    // Over every pixel of hidden the first graphic lays a fully opaque one: what lay there is
    // lost, so it is not copied.
    ++partWholes_;
    const PixelBox& o = hidden;
    if (o.empty()) {
      CopyBox(backdrop_->surface, surface_, all);
    } else {
      const PixelBox around[] = {{all.x0, all.y0, all.x1, o.y0},
                                 {all.x0, o.y0, o.x0, o.y1},
                                 {o.x1, o.y0, all.x1, o.y1},
                                 {all.x0, o.y1, all.x1, all.y1}};
      for (const PixelBox& b : around)
        if (!b.empty()) CopyBox(backdrop_->surface, surface_, b);
    }
    DrawArea(cr_, all, bg);
  } else if (whole) {
    if (resume_ > 0) CopyBox(backdrop_->surface, surface_, all);
    DrawArea(cr_, all, bg);
    // Drawn from nothing, this frame drew everything on screen; from a backdrop, only what
    // lies on top of it.
    if (resume_ == 0) cache_->DropUndrawn();
  } else {
    // Each box is drawn on a scratch framebuffer of the same size, with no clip: what cairo
    // draws (fills, text, cut pictures) is then drawn whole, exactly as in a full redraw, and
    // only the box is copied out. Whole pictures stay inside the box (DrawContext::SetArea).
    cairo_surface_flush(surface_);
    const size_t resume = resume_;
    auto copyOut = [this](const PixelBox& b) {
      const uint8_t* from = cairo_image_surface_get_data(scratch_);
      uint8_t* to = cairo_image_surface_get_data(surface_);
      const int fs = cairo_image_surface_get_stride(scratch_), ts = stride();
      for (int y = b.y0; y < b.y1; ++y)
        std::memcpy(to + size_t(y) * ts + size_t(b.x0) * 4,
                    from + size_t(y) * fs + size_t(b.x0) * 4, size_t(b.x1 - b.x0) * 4);
      cairo_surface_mark_dirty_rectangle(surface_, b.x0, b.y0, b.x1 - b.x0, b.y1 - b.y0);
    };
    // The boxes not drawn from nothing in one pass over the box around them, when that costs
    // less; each is still copied out alone (what lies between them on the scratch is not
    // shown). A pass draws any part of the frame as a whole redraw does, so the bytes are
    // the same.
    if (sharing) {
      ++sharedPasses_;
      for (size_t i = 0; i < redrawn_.size(); ++i)
        if (resume > 0 && !fresh_[i]) CopyBox(backdrop_->surface, scratch_, redrawn_[i]);
      DrawArea(scratchCr_, shared, bg);
      cairo_surface_flush(scratch_);
      for (size_t i = 0; i < redrawn_.size(); ++i)
        if (!(resume > 0 && fresh_[i])) copyOut(redrawn_[i]);
    }
    for (size_t i = 0; i < redrawn_.size(); ++i) {
      const PixelBox& b = redrawn_[i];
      // A box over a change below the backdrop's place is drawn from nothing, and brings the
      // backdrop up to date there on the way.
      const bool fresh = resume > 0 && fresh_[i];
      if (sharing && !fresh) continue;
      resume_ = fresh ? 0 : resume;
      if (resume_ > 0) CopyBox(backdrop_->surface, scratch_, b);
      if (fresh) {
        takeAt_ = backdrop_->at;
        takeWhole_ = false;
        takeBox_ = b;
      }
      DrawArea(scratchCr_, b, bg);
      cairo_surface_flush(scratch_);
      copyOut(b);
    }
  }

  if (showRedraw_) {
    // Tinted for this frame only: the next one redraws these boxes clean. What is redrawn
    // only to take a tint away is not tinted again, or one whole frame would keep every
    // later frame whole and tinted.
    if (wholeChange)
      tinted_.push_back({0, 0, width_, height_});
    else
      tinted_ = changed_;
    cairo_save(cr_);
    cairo_identity_matrix(cr_);
    cairo_reset_clip(cr_);
    cairo_set_source_rgba(cr_, 1, 0, 1, 0.3);
    for (const PixelBox& b : tinted_) cairo_rectangle(cr_, b.x0, b.y0, b.x1 - b.x0, b.y1 - b.y0);
    cairo_fill(cr_);
    cairo_restore(cr_);
  }
  resume_ = 0;
  takeAt_ = kNoPlace;
  ReleaseIdleBuffers();
  cairo_surface_flush(surface_);
  lastChange_ = all;
  ++changes_;
  rendering_ = false;
}

void Compositor::DrawArea(cairo_t* cr, const PixelBox& area, Color bg) {
  cairo_save(cr);
  cairo_identity_matrix(cr);
  cairo_reset_clip(cr);
  if (resume_ == 0) {  // else the backdrop copied in holds the background already
    cairo_rectangle(cr, area.x0, area.y0, area.x1 - area.x0, area.y1 - area.y0);
    cairo_clip(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_set_source_rgba(cr, Clamp01(bg.r), Clamp01(bg.g), Clamp01(bg.b), Clamp01(bg.a));
    cairo_paint(cr);
    cairo_reset_clip(cr);
  }
  cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
  const int box[4] = {0, 0, width_, height_};
  const int limit[4] = {area.x0, area.y0, area.x1, area.y1};
  // What lies under a new backdrop is drawn from it from now on: no placed copies for it.
  if (takeAt_ != kNoPlace && takeWhole_) cache_->SetNewCopies(false);
  DrawUnit(0, cr, 0, box, limit);
  if (takeAt_ != kNoPlace) TakeBackdrop();  // the place is past the last entry
  cache_->SetNewCopies(true);
  cairo_restore(cr);
}

bool Compositor::SharePass(PixelBox& all) const {
  // What drawing a part costs, in pixels: every graphic meeting it is drawn, a fill or a cut
  // picture whole (its kept-apart pieces, for particles), a whole picture or a clip layer only
  // where it meets the part.
  auto cost = [this](const PixelBox& b) {
    long c = 0;
    for (size_t i = resume_; i < seen_.size(); ++i) {
      const Seen& s = seen_[i];
      if (s.box.empty() ||
          !(s.box.x0 < b.x1 && b.x0 < s.box.x1 && s.box.y0 < b.y1 && b.y0 < s.box.y1))
        continue;  // as DrawUnit skips it
      if (s.limited) {
        c += PixelBox{std::max(s.box.x0, b.x0), std::max(s.box.y0, b.y0), std::min(s.box.x1, b.x1),
                      std::min(s.box.y1, b.y1)}
                 .area();
      } else if (s.apart) {
        for (const PixelBox& part : s.parts) c += part.area();
      } else {
        c += s.box.area();
      }
    }
    return c;
  };
  size_t n = 0;
  long apart = 0;
  for (size_t i = 0; i < redrawn_.size(); ++i) {
    if (resume_ > 0 && fresh_[i]) continue;
    all = n++ ? Union(all, redrawn_[i]) : redrawn_[i];
    apart += cost(redrawn_[i]);
  }
  return n >= 2 && cost(all) + long(kShareSaving * double(width_) * double(height_)) < apart;
}

bool Compositor::PlanBackdrop(bool whole, Color bg) {
  resume_ = 0;
  takeAt_ = kNoPlace;
  uint64_t top = 0;
  const size_t place = wholeNext_ ? kNoPlace : TakePlace(bg, top);
  const size_t lastPlace = lastPlace_;
  lastPlace_ = place;
  if (fullRedraw_ || frame_->unknown) {
    backdrop_.reset();
    return whole;
  }
  if (backdrop_ && backdrop_->top != 0) {
    // Its popup closed: this frame may still start from the copy (redrawing where the popup
    // was), then the copy's screen-size buffer is let go (ReleaseClosedBackdrop) rather than
    // kept for a while.
    const uint64_t id = backdrop_->top;
    backdrop_->topGone =
        std::none_of(seen_.begin(), seen_.end(), [id](const Seen& s) { return s.id == id; });
  }
  std::vector<PixelBox> stale;
  bool hiddenStale = false;
  if (backdrop_ && backdrop_->valid && !StaleBoxes(bg, stale, true, hiddenStale))
    backdrop_->valid = false;
  const bool valid = backdrop_ && backdrop_->valid;
  size_t resume = valid ? backdrop_->at : 0;
  // Only a place that stayed put since the frame before: a change moving down the order every
  // frame would take a copy every frame.
  if (place != kNoPlace && place > 0 && place == lastPlace && resume != place) {
    if (!whole) {
      long area = 0;
      for (const PixelBox& b : dirty_) area += b.area();
      whole = double(area) >= kPromoteShare * double(width_) * double(height_);
    }
    if (whole) {
      if (!backdrop_) backdrop_ = std::make_unique<Backdrop>();
      Backdrop& b = *backdrop_;
      b.nextAt = place;
      b.nextKeys.clear();
      for (size_t i = 0; i < place; ++i) b.nextKeys.push_back(Backdrop::KeyOf(seen_[i]));
      b.nextBg = bg;
      b.nextTop = top;
      takeAt_ = place;
      takeWhole_ = true;
      if (resume > place) resume = 0;
      // The new copy is drawn from the old one and keeps what it shows: all of it up to date.
      if (resume > 0 && hiddenStale && !StaleBoxes(bg, stale, false, hiddenStale)) {
        backdrop_->valid = false;
        resume = 0;
      }
    }
  }
  fresh_.assign(dirty_.size(), 0);
  if (resume > 0 && !stale.empty()) {
    // Below the place something changed: draw it again into the backdrop. A part redrawn this
    // frame that is mostly such a change does that as it goes (drawn from nothing); the rest
    // first, here, so that the parts around them still start from the backdrop.
    std::vector<PixelBox> apart;
    for (const PixelBox& st : stale) {
      bool held = false;
      for (size_t i = 0; !whole && i < dirty_.size(); ++i)
        if (dirty_[i].x0 <= st.x0 && dirty_[i].y0 <= st.y0 && st.x1 <= dirty_[i].x1 &&
            st.y1 <= dirty_[i].y1 && 2 * st.area() >= dirty_[i].area()) {
          fresh_[i] = 1;
          held = true;
          break;
        }
      if (!held) apart.push_back(st);
    }
    if (!apart.empty() && !RedrawBelow(bg, apart)) {
      backdrop_->valid = false;
      resume = 0;
    } else {
      Backdrop& b = *backdrop_;
      for (size_t i = 0; i < b.at; ++i) b.keys[i] = Backdrop::KeyOf(seen_[i]);
    }
  }
  resume_ = resume;
  if (backdrop_ && resume_ == 0 && takeAt_ == kNoPlace &&
      frames_ - backdrop_->lastUsed > kKeepBackdropFrames)
    backdrop_.reset();
  return whole;
}

size_t Compositor::TakePlace(Color bg, uint64_t& top) const {
  top = 0;
  if (!(bg == lastBackground_) || std::memcmp(&frame_->view, &lastView_, sizeof(Mat4)) != 0)
    return 0;
  const double large = kLargeShare * double(width_) * double(height_);
  for (size_t i = 0; i < seen_.size(); ++i) {
    const bool had = i < seenBefore_.size();
    if (had && Backdrop::KeyOf(seen_[i]) == Backdrop::KeyOf(seenBefore_[i])) continue;
    const bool largeNow = double(seen_[i].box.area()) >= large;
    if (largeNow || (had && double(seenBefore_[i].box.area()) >= large)) {
      if (largeNow) top = seen_[i].id;
      return SplitPoint(0, i);
    }
  }
  return kNoPlace;
}

bool Compositor::StaleBoxes(Color bg, std::vector<PixelBox>& stale, bool hide, bool& hiddenStale) {
  const Backdrop& b = *backdrop_;
  hiddenStale = false;
  if (b.at > seen_.size() || !(b.bg == bg) ||
      std::memcmp(&b.view, &frame_->view, sizeof(Mat4)) != 0 || SplitPoint(0, b.at) != b.at)
    return false;
  auto add = [&stale](PixelBox box) {
    if (box.empty()) return;
    for (size_t i = 0; i < stale.size();) {
      if (Overlap(stale[i], box)) {
        box = Union(box, stale[i]);
        stale.erase(stale.begin() + long(i));
        i = 0;
      } else {
        ++i;
      }
    }
    stale.push_back(box);
  };
  // A change under an opaque graphic drawn on top of the copy may stay in it out of date:
  // every frame that starts from the copy draws that graphic over it. Its key stays the old
  // one, so it is drawn in once nothing hides it. Only when every change is hidden: a part of
  // the copy redrawn around a hidden one would leave it half up to date.
  std::vector<PixelBox> hiders;
  if (hide)
    for (size_t j = b.at; j < seen_.size(); ++j)
      if (seen_[j].covers)
        if (PixelBox o = OpaqueBox(seen_[j].cover, seen_[j].m); !o.empty()) hiders.push_back(o);
  auto hidden = [&hiders](const PixelBox& box) {
    return box.empty() || std::any_of(hiders.begin(), hiders.end(), [&box](const PixelBox& o) {
             return o.x0 <= box.x0 && o.y0 <= box.y0 && box.x1 <= o.x1 && box.y1 <= o.y1;
           });
  };
  // A change under an opaque graphic in the copy that is as it was when the copy was brought
  // up to date leaves the copy as it is: that graphic's pixels are all it shows there.
  struct InCopy {
    PixelBox opaque;
    size_t at;
  };
  std::vector<InCopy> inCopy;
  for (size_t j = 0; j < b.at; ++j)
    if (seen_[j].covers && Backdrop::KeyOf(seen_[j]) == b.keys[j])
      if (PixelBox o = OpaqueBox(seen_[j].cover, seen_[j].m); !o.empty()) inCopy.push_back({o, j});
  auto unseen = [&](size_t i) {
    auto under = [&](const PixelBox& box) {
      return box.empty() || std::any_of(inCopy.begin(), inCopy.end(), [&](const InCopy& h) {
               return h.at > i && h.opaque.x0 <= box.x0 && h.opaque.y0 <= box.y0 &&
                      box.x1 <= h.opaque.x1 && box.y1 <= h.opaque.y1;
             });
    };
    if (!under(b.keys[i].box) || !under(seen_[i].box)) return false;
    return std::all_of(seen_[i].parts.begin(), seen_[i].parts.end(), under);
  };
  bool allHidden = true, any = false;
  for (size_t i = 0; i < b.at; ++i) {
    const Backdrop::Key k = Backdrop::KeyOf(seen_[i]);
    if (k == b.keys[i]) continue;
    if (k.id != b.keys[i].id) return false;  // something came or went below the place
    if (unseen(i)) continue;
    any = true;
    if (!allHidden) continue;
    allHidden = hidden(b.keys[i].box) && hidden(k.box);
    for (const PixelBox& p : seen_[i].parts) allHidden = allHidden && hidden(p);
  }
  if (hide && any && allHidden) {
    hiddenStale = true;
    return true;
  }
  for (size_t i = 0; i < b.at; ++i) {
    const Backdrop::Key k = Backdrop::KeyOf(seen_[i]);
    if (k == b.keys[i] || unseen(i)) continue;
    add(b.keys[i].box);
    add(k.box);
    for (const PixelBox& p : seen_[i].parts) add(p);
  }
  long area = 0;
  for (const PixelBox& s : stale) area += s.area();
  return double(area) <= kStaleShare * double(width_) * double(height_);
}

bool Compositor::RedrawBelow(Color bg, const std::vector<PixelBox>& boxes) {
  if (cairo_status(Scratch()) != CAIRO_STATUS_SUCCESS) return false;
  // Nothing is taken on the way: this frame's own drawing may take a backdrop later.
  const size_t takeAt = takeAt_, resume = resume_;
  takeAt_ = kNoPlace;
  resume_ = 0;
  stopAt_ = backdrop_->at;
  for (const PixelBox& box : boxes) {
    DrawArea(scratchCr_, box, bg);
    cairo_surface_flush(scratch_);
    CopyBox(scratch_, backdrop_->surface, box);
  }
  stopAt_ = kNoPlace;
  takeAt_ = takeAt;
  resume_ = resume;
  return true;
}

size_t Compositor::SplitPoint(int unit, size_t at) const {
  for (const DrawList::Entry& e : frame_->units[unit].entries) {
    if (e.graphic || at <= e.seen || at >= e.seenEnd) continue;
    // Inside this sub-unit: a clip picture's layer is drawn and composited whole.
    const ClipGroup* clip = frame_->units[e.unit].clip;
    const Rect r = clip->EffectiveRect();
    const bool layered = clip->clipTexture && clip->clipTexture->width() > 0 &&
                         clip->clipTexture->height() > 0 && r.width > 0 && r.height > 0;
    return layered ? e.seen : SplitPoint(e.unit, at);
  }
  return at;
}

void Compositor::TakeBackdrop() {
  Backdrop& b = *backdrop_;
  takeAt_ = kNoPlace;
  cache_->SetNewCopies(true);
  if (!takeWhole_) {  // a part drawn from nothing, brought into the backdrop
    cairo_surface_flush(scratch_);
    CopyBox(scratch_, b.surface, takeBox_);
    return;
  }
  if (!b.surface) {
    b.surface = LendScratch();
    if (!b.surface) b.surface = fresh::Surface(width_, height_, true);  // copied whole, below
    if (cairo_surface_status(b.surface) != CAIRO_STATUS_SUCCESS) {
      cairo_surface_destroy(b.surface);
      b.surface = nullptr;
      b.valid = false;
      return;
    }
  }
  cairo_surface_flush(surface_);
  cairo_surface_flush(b.surface);
  const uint8_t* from = pixels();
  uint8_t* to = cairo_image_surface_get_data(b.surface);
  const int fs = stride(), ts = cairo_image_surface_get_stride(b.surface);
  if (fs == ts)
    std::memcpy(to, from, size_t(ts) * height_);
  else
    for (int y = 0; y < height_; ++y)
      std::memcpy(to + size_t(y) * ts, from + size_t(y) * fs, size_t(width_) * 4);
  cairo_surface_mark_dirty(b.surface);
  b.valid = true;
  b.at = b.nextAt;
  b.bg = b.nextBg;
  b.view = frame_->view;
  std::swap(b.keys, b.nextKeys);
  b.top = b.nextTop;
  b.topGone = false;
  b.lastUsed = frames_;
  ++backdropsTaken_;
}

PixelBox Compositor::ChangedOverBackdrop() const {
  if (resume_ == 0 || takeAt_ != kNoPlace || dirty_.empty()) return {};
  PixelBox d = dirty_[0];
  for (const PixelBox& b : dirty_) d = Union(d, b);
  for (size_t i = resume_; i < seen_.size(); ++i) {
    const PixelBox& b = seen_[i].box;
    if (b.empty() || !Overlap(b, d)) continue;  // not drawn in the box
    if (b.x0 < d.x0 || b.y0 < d.y0 || b.x1 > d.x1 || b.y1 > d.y1) return {};
  }
  return d;
}

PixelBox Compositor::HiddenOverBackdrop(const PixelBox& box) {
  if (resume_ >= seen_.size() || !seen_[resume_].covers) return {};
  const PixelBox o = OpaqueBox(seen_[resume_].cover, seen_[resume_].m);
  const PixelBox in{std::max(o.x0, box.x0), std::max(o.y0, box.y0), std::min(o.x1, box.x1),
                    std::min(o.y1, box.y1)};
  return o.empty() || in.empty() ? PixelBox{} : in;
}

void Compositor::CopyBox(cairo_surface_t* from, cairo_surface_t* to, const PixelBox& box) {
  cairo_surface_flush(to);
  const uint8_t* src = cairo_image_surface_get_data(from);
  uint8_t* dst = cairo_image_surface_get_data(to);
  const int fs = cairo_image_surface_get_stride(from), ts = cairo_image_surface_get_stride(to);
  if (box.x0 == 0 && box.x1 == width_ && fs == ts)
    std::memcpy(dst + size_t(box.y0) * ts, src + size_t(box.y0) * fs, size_t(box.y1 - box.y0) * ts);
  else
    for (int y = box.y0; y < box.y1; ++y)
      std::memcpy(dst + size_t(y) * ts + size_t(box.x0) * 4,
                  src + size_t(y) * fs + size_t(box.x0) * 4, size_t(box.x1 - box.x0) * 4);
  cairo_surface_mark_dirty_rectangle(to, box.x0, box.y0, box.x1 - box.x0, box.y1 - box.y0);
}

void Compositor::Track(int unit, uint64_t clipId) {
  Frame& f = *frame_;
  const size_t n = f.units[unit].entries.size();
  for (size_t i = 0; i < n; ++i) {
    DrawList::Entry& e = f.units[unit].entries[i];
    DrawSummary& s = f.summary;
    s.Reset();
    s.Add(clipId);
    if (e.graphic) {
      e.m = ToCairo(f.view * e.graphic->transform().LocalToWorld());
      e.visible = Invertible(e.m);  // not when scaled to nothing (a grow tween at 0, say)
      e.box = {};
      const bool known = e.graphic->Summarize(s);
      if (!known) {
        f.unknown = true;
        e.box = {0, 0, width_, height_};
      } else if (e.visible && s.hasBounds()) {
        e.box = DeviceBox(e.m, s.bounds(), kBoxPad, width_, height_);
      }
      AddMatrix(s, e.m);
      s.Add(e.opacity);
      e.seen = seen_.size();
      e.seenEnd = e.seen + 1;
      Seen& seen = seen_.emplace_back();
      seen.id = e.graphic->instanceId();
      seen.sig = s.hash();
      seen.box = e.box;
      if (known && e.visible && !s.parts().empty()) {
        seen.apart = true;
        for (const Rect& r : s.parts())
          if (PixelBox b = DeviceBox(e.m, r, kBoxPad, width_, height_); !b.empty())
            seen.parts.push_back(b);
      }
      if (const DrawSummary::Cover* c = s.cover();
          c && known && e.visible && clipId == 0 && e.opacity >= 1) {
        seen.covers = true;
        seen.cover = *c;
        seen.m = e.m;
      }
      if (const DrawSummary::Picture* pic = s.picture(); pic && e.visible) {
        seen.still = s.hashWithoutVersions();
        seen.texId = pic->tex->id();
        seen.version = pic->tex->version();
        seen.picture = *pic;
        seen.m = e.m;
        seen.limited = true;
      }
      continue;
    }
    ClipGroup* clip = f.units[e.unit].clip;
    const Rect r = clip->EffectiveRect();
    const bool hasRect = r.width > 0 && r.height > 0;
    e.m = ToCairo(f.view * clip->transform().LocalToWorld());
    e.visible = Invertible(e.m);
    if (!hasRect && !clip->clipTexture)
      e.box = {0, 0, width_, height_};  // only grouped: its subtree draws where it likes
    else if (!hasRect || !e.visible)
      e.box = {};  // an empty clip picture shows nothing
    else
      e.box = DeviceBox(e.m, r, 1, width_, height_);
    s.AddTexture(clip->clipTexture.get());
    s.Add(r);
    AddMatrix(s, e.m);
    e.seen = seen_.size();
    Seen& seen = seen_.emplace_back();
    seen.id = clip->instanceId();
    seen.sig = s.hash();
    seen.box = e.box;
    seen.limited = true;
    Track(e.unit, clip->instanceId());
    e.seenEnd = seen_.size();
  }
}

void Compositor::AddDirty(PixelBox b) {
  if (b.empty()) return;
  for (size_t i = 0; i < dirty_.size();) {
    if (Overlap(dirty_[i], b)) {
      b = Union(b, dirty_[i]);
      dirty_.erase(dirty_.begin() + long(i));
      i = 0;
    } else {
      ++i;
    }
  }
  dirty_.push_back(b);
  while (dirty_.size() > kMaxBoxes) {
    // Merge the two boxes whose union adds the least area.
    size_t bi = 0, bj = 1;
    long best = -1;
    for (size_t i = 0; i < dirty_.size(); ++i)
      for (size_t j = i + 1; j < dirty_.size(); ++j) {
        long extra = Union(dirty_[i], dirty_[j]).area() - dirty_[i].area() - dirty_[j].area();
        if (best < 0 || extra < best) {
          best = extra;
          bi = i;
          bj = j;
        }
      }
    PixelBox u = Union(dirty_[bi], dirty_[bj]);
    dirty_.erase(dirty_.begin() + long(bj));
    dirty_.erase(dirty_.begin() + long(bi));
    AddDirty(u);
  }
}

void Compositor::AddDirtyOf(const Seen& s) {
  if (!s.apart) {
    AddDirty(s.box);
    return;
  }
  for (const PixelBox& b : s.parts) AddDirty(b);
}

bool Compositor::Diff() {
  dirty_.clear();
  changed_.clear();
  const std::vector<Seen>& now = seen_;
  const std::vector<Seen>& before = seenBefore_;
  // What changed, with the places in both frames' orders of what it belongs to (kNoPlace: not
  // in that frame): a graphic shown in both frames, unchanged, drawn later in both and opaque
  // over all of a box hides that box's change, which then needs no redraw.
  struct Pending {
    PixelBox box;
    size_t now, before;
  };
  std::vector<Pending> pending;
  std::vector<size_t> beforeOf(now.size(), kNoPlace);
  std::vector<char> still(now.size(), 0);
  auto addOf = [&pending](const Seen& s, size_t n, size_t b) {
    if (!s.apart) {
      pending.push_back({s.box, n, b});
      return;
    }
    for (const PixelBox& p : s.parts) pending.push_back({p, n, b});
  };
  auto compare = [&](size_t i, size_t k) {
    const Seen& a = now[i];
    const Seen& b = before[k];
    beforeOf[i] = k;
    const bool sameBox = a.box == b.box;
    if (a.sig == b.sig && sameBox) {
      still[i] = 1;
      return;
    }
    PixelBox part;
    // (Only this frame's picture is looked at: last frame's texture may be gone.)
    if (sameBox && a.texId && a.texId == b.texId && a.still == b.still &&
        ChangedPart(a, b.version, part)) {
      pending.push_back({part, i, k});  // only the picture's pixels changed: those that did
      return;
    }
    addOf(a, i, k);
    addOf(b, i, k);
  };
  size_t same = 0;
  while (same < now.size() && same < before.size() && now[same].id == before[same].id) {
    compare(same, same);
    ++same;
  }
  if (same < now.size() || same < before.size()) {
    // Something came or went: match the rest by id. What stays must keep its order, or the
    // order of what overlaps may have changed: then everything is redrawn.
    std::unordered_map<uint64_t, size_t> index;
    for (size_t i = same; i < before.size(); ++i) index.emplace(before[i].id, i);
    std::vector<char> matched(before.size(), 0);
    size_t last = same;
    for (size_t i = same; i < now.size(); ++i) {
      auto it = index.find(now[i].id);
      if (it == index.end()) {
        addOf(now[i], i, kNoPlace);
        continue;
      }
      if (it->second < last) return false;
      last = it->second;
      matched[it->second] = 1;
      compare(i, it->second);
    }
    for (size_t i = same; i < before.size(); ++i)
      if (!matched[i]) addOf(before[i], kNoPlace, i);
  }
  struct Hider {
    PixelBox opaque;
    size_t now, before;
  };
  std::vector<Hider> hiders;
  for (size_t j = 0; j < now.size() && !pending.empty(); ++j)
    if (still[j] && now[j].covers)
      if (PixelBox o = OpaqueBox(now[j].cover, now[j].m); !o.empty())
        hiders.push_back({o, j, beforeOf[j]});
  for (const Pending& p : pending) {
    const bool hidden = std::any_of(hiders.begin(), hiders.end(), [&p](const Hider& h) {
      return (p.now == kNoPlace || h.now > p.now) &&
             (p.before == kNoPlace || h.before > p.before) && h.opaque.x0 <= p.box.x0 &&
             h.opaque.y0 <= p.box.y0 && p.box.x1 <= h.opaque.x1 && p.box.y1 <= h.opaque.y1;
    });
    if (!hidden) AddDirty(p.box);
  }
  changed_ = dirty_;
  for (const PixelBox& b : tinted_) AddDirty(b);
  return true;
}

PixelBox Compositor::OpaqueBox(const DrawSummary::Cover& c, const cairo_matrix_t& m) {
  // Only drawn upright (turned, the edges are antialiased across the box) and fully opaque.
  if (!(c.tint.a >= 1) || m.xy != 0 || m.yx != 0) return {};
  const Rect& d = c.dest;
  double lx0 = std::min(d.x, d.x + d.width), lx1 = std::max(d.x, d.x + d.width);
  double ly0 = std::min(d.y, d.y + d.height), ly1 = std::max(d.y, d.y + d.height);
  if (c.tex) {
    const Texture& tex = *c.tex;
    const int w = tex.width(), h = tex.height();
    if (w <= 0 || h <= 0 || d.width == 0 || d.height == 0) return {};
    const bool whole = c.src.width <= 0 || c.src.height <= 0;
    const Rect s = whole ? Rect{0, 0, float(w), float(h)} : c.src;
    // The part's texels, rows from the top.
    const int region[4] = {std::max(0, int(std::floor(s.x))),
                           std::max(0, int(std::floor(double(h) - s.y - s.height))),
                           std::min(w, int(std::ceil(double(s.x) + s.width))),
                           std::min(h, int(std::ceil(double(h) - s.y)))};
    const std::array<int, 4> o = OpaqueTexels(tex, region);
    // Two texels in: what a pixel samples there (bilinear reaches one) is all opaque.
    const double u0 = o[0] + 2, u1 = o[2] - 2, v0 = double(h) - o[3] + 2, v1 = double(h) - o[1] - 2;
    if (!(u0 < u1 && v0 < v1)) return {};
    const double kx = d.width / s.width, ky = d.height / s.height;
    const double ax = d.x + (u0 - s.x) * kx, bx = d.x + (u1 - s.x) * kx;
    const double ay = d.y + (v0 - s.y) * ky, by = d.y + (v1 - s.y) * ky;
    lx0 = std::max(lx0, std::min(ax, bx));
    lx1 = std::min(lx1, std::max(ax, bx));
    ly0 = std::max(ly0, std::min(ay, by));
    ly1 = std::min(ly1, std::max(ay, by));
  }
  const double x0 = m.xx * lx0 + m.x0, x1 = m.xx * lx1 + m.x0;
  const double y0 = m.yy * ly0 + m.y0, y1 = m.yy * ly1 + m.y0;
  if (!std::isfinite(x0 + x1 + y0 + y1)) return {};
  // The pixels lying wholly inside.
  PixelBox b{int(std::ceil(std::clamp(std::min(x0, x1), 0.0, double(width_)))),
             int(std::ceil(std::clamp(std::min(y0, y1), 0.0, double(height_)))),
             int(std::floor(std::clamp(std::max(x0, x1), 0.0, double(width_)))),
             int(std::floor(std::clamp(std::max(y0, y1), 0.0, double(height_))))};
  return b.empty() ? PixelBox{} : b;
}

std::array<int, 4> Compositor::OpaqueTexels(const Texture& tex, const int region[4]) {
  const std::array<uint64_t, 6> key = {tex.id(),
                                       tex.version(),
                                       uint64_t(region[0]),
                                       uint64_t(region[1]),
                                       uint64_t(region[2]),
                                       uint64_t(region[3])};
  if (auto it = opaqueTexels_.find(key); it != opaqueTexels_.end()) return it->second;
  std::array<int, 4> best{0, 0, 0, 0};
  TextureSurfaceCache::Entry* e = cache_->Get(tex);
  if (e && e->surface && region[0] < region[2] && region[1] < region[3]) {
    // Found on blocks of kBlock x kBlock texels, a block counting when all its texels inside
    // the region are opaque: a girl is 2.3 million texels, and the search texel by texel
    // took 5 ms of the frame that first showed her. What it finds is at most a few texels
    // short of the exact largest rectangle, which only means a little less is known hidden.
    constexpr int kBlock = 4;
    cairo_surface_flush(e->surface);
    const uint8_t* px = cairo_image_surface_get_data(e->surface);
    const int stride = cairo_image_surface_get_stride(e->surface);
    const int n = region[2] - region[0];
    const int blocks = (n + kBlock - 1) / kBlock;
    // Per column, the texels of the block's rows ANDed: all opaque when the alpha byte is.
    std::vector<uint32_t> column(size_t(blocks) * kBlock);
    std::vector<int> run(size_t(blocks) + 1, 0), stack;
    long bestArea = 0;
    for (int y0 = region[1]; y0 < region[3]; y0 += kBlock) {
      const int y1 = std::min(region[3], y0 + kBlock);
      std::fill(column.begin(), column.end(), 0xffffffffu);  // past the region's edge too
      for (int y = y0; y < y1; ++y) {
        const uint32_t* row =
            reinterpret_cast<const uint32_t*>(px + size_t(y) * stride) + region[0];
        for (int i = 0; i < n; ++i) column[i] &= row[i];
      }
      for (int b = 0; b < blocks; ++b) {
        uint32_t all = 0xffffffffu;
        for (int k = 0; k < kBlock; ++k) all &= column[size_t(b) * kBlock + k];
        run[b] = (all >> 24) == 0xff ? run[b] + 1 : 0;
      }
      // The widest rectangle each run's height allows (a stack of rising heights).
      stack.clear();
      for (int i = 0; i <= blocks; ++i) {
        const int hgt = i < blocks ? run[i] : 0;
        while (!stack.empty() && run[stack.back()] >= hgt) {
          const int top = run[stack.back()];
          stack.pop_back();
          const int from = stack.empty() ? 0 : stack.back() + 1;
          const int x0 = region[0] + from * kBlock,
                    x1 = std::min(region[2], region[0] + i * kBlock);
          const int ty0 = y0 - (top - 1) * kBlock;
          if (long(x1 - x0) * (y1 - ty0) > bestArea) {
            bestArea = long(x1 - x0) * (y1 - ty0);
            best = {x0, ty0, x1, y1};
          }
        }
        stack.push_back(i);
      }
    }
  }
  if (opaqueTexels_.size() >= 256) opaqueTexels_.clear();
  opaqueTexels_.emplace(key, best);
  return best;
}

namespace {
bool Meets(const PixelBox& b, const int area[4]) {
  return b.x0 < area[2] && area[0] < b.x1 && b.y0 < area[3] && area[1] < b.y1;
}
// Composites a clip layer onto cr's target through the clip picture (toDevice: its pixels ->
// the framebuffer's) within area, with the compositor's own sampling; false: cairo must.
bool MaskLayer(cairo_t* cr, cairo_surface_t* layer, pixman_image_t*& layerImage,
               TextureSurfaceCache& cache, const Texture& tex, TextureSurfaceCache::Entry& maskPic,
               const cairo_matrix_t& toDevice, cairo_filter_t filter, const int area[4]) {
  cairo_surface_t* target = cairo_get_group_target(cr);
  cairo_matrix_t toPicture = toDevice;
  resample::Placement p;
  if (cairo_surface_get_type(target) != CAIRO_SURFACE_TYPE_IMAGE ||
      cairo_image_surface_get_format(target) != CAIRO_FORMAT_ARGB32 || !maskPic.image ||
      cairo_matrix_invert(&toPicture) != CAIRO_STATUS_SUCCESS ||
      !resample::Place(toPicture, tex.width(), tex.height(), filter == CAIRO_FILTER_BILINEAR, p))
    return false;
  // Only a clip of whole-pixel rectangles (an enclosing clip layer's box) can be honoured.
  cairo_rectangle_list_t* clip = cairo_copy_clip_rectangle_list(cr);
  bool ok = clip->status == CAIRO_STATUS_SUCCESS;
  for (int i = 0; ok && i < clip->num_rectangles; ++i) {
    const cairo_rectangle_t& c = clip->rectangles[i];
    ok = c.x == std::floor(c.x) && c.y == std::floor(c.y) && c.width == std::floor(c.width) &&
         c.height == std::floor(c.height);
  }
  pixman_image_t* dst = ok ? resample::ImageOf(target) : nullptr;
  if (!dst) {
    cairo_rectangle_list_destroy(clip);
    return false;
  }
  if (!layerImage) layerImage = resample::ImageOf(layer);
  if (!layerImage) {
    cairo_rectangle_list_destroy(clip);
    pixman_image_unref(dst);
    return false;
  }
  TextureSurfaceCache::Placed* placed = cache.GetPlaced(
      tex, Color::White(), maskPic.image, p, true, cairo_image_surface_get_width(target),
      cairo_image_surface_get_height(target), area);
  cairo_surface_flush(layer);
  cairo_surface_flush(target);
  for (int i = 0; i < clip->num_rectangles; ++i) {
    const cairo_rectangle_t& c = clip->rectangles[i];
    const int b[4] = {std::max({area[0], int(c.x), p.foot[0]}),
                      std::max({area[1], int(c.y), p.foot[1]}),
                      std::min({area[2], int(c.x + c.width), p.foot[2]}),
                      std::min({area[3], int(c.y + c.height), p.foot[3]})};
    if (b[0] >= b[2] || b[1] >= b[3]) continue;
    if (placed)
      resample::OverMaskedCopy(dst, b, layerImage, placed->image, placed->x, placed->y);
    else
      resample::OverMasked(dst, b, layerImage, maskPic.image, p);
    cairo_surface_mark_dirty_rectangle(target, b[0], b[1], b[2] - b[0], b[3] - b[1]);
  }
  cairo_rectangle_list_destroy(clip);
  pixman_image_unref(dst);
  return true;
}

}  // namespace

bool Compositor::ChangedPart(const Seen& now, uint64_t shownVersion, PixelBox& out) {
  const Texture& tex = *now.picture.tex;
  TextureSurfaceCache::Entry* e = cache_->Get(tex);  // rebuilds it if need be
  if (!e || e->version != now.version || e->changedFrom != shownVersion) return false;
  out = {};
  if (e->changed[0] >= e->changed[2] || e->changed[1] >= e->changed[3]) return true;  // no change
  // The changed texels (copy rows run from the top) in local units, a texel wider all round:
  // bilinear samples reach that far from a pixel's own texels.
  const float w = float(tex.width()), h = float(tex.height());
  const float u0 = (e->changed[0] - 1) / w, u1 = (e->changed[2] + 1) / w;
  const float v0 = (h - e->changed[3] - 1) / h, v1 = (h - e->changed[1] + 1) / h;
  const DrawSummary::UvMap& p = now.picture.map;
  cairo_matrix_t uvToDevice, uvToLocal;
  cairo_matrix_init(&uvToLocal, p.xx, p.yx, p.xy, p.yy, p.x0, p.y0);
  cairo_matrix_multiply(&uvToDevice, &uvToLocal, &now.m);
  out = DeviceBox(uvToDevice, {u0, v0, u1 - u0, v1 - v0}, kBoxPad, width_, height_);
  out = {std::max(out.x0, now.box.x0), std::max(out.y0, now.box.y0), std::min(out.x1, now.box.x1),
         std::min(out.y1, now.box.y1)};
  if (out.empty()) out = {};
  return true;
}

void Compositor::DrawUnit(int unit, cairo_t* cr, int level, const int box[4], const int area[4]) {
  // Entries are read by index: a sub-unit's drawing never adds entries, but keep it cheap
  // and safe.
  const size_t n = frame_->units[unit].entries.size();
  for (size_t i = 0; i < n; ++i) {
    const DrawList::Entry& e = frame_->units[unit].entries[i];
    if (e.seen >= stopAt_) return;          // drawing only what lies below a place
    if (e.seen >= takeAt_) TakeBackdrop();  // what is below this entry is all drawn
    if (e.seenEnd <= resume_) continue;     // in the backdrop the drawing started from
    // What cannot reach the area cannot change it. (A full redraw draws everything: the area
    // is the whole framebuffer then, and boxes of graphics that cannot say are too.)
    if (!Meets(e.box, area)) continue;
    if (!e.graphic) {
      DrawClipUnit(e.unit, cr, level, box, area);
      continue;
    }
    if (!e.visible) continue;
    cairo_save(cr);
    cairo_set_matrix(cr, &e.m);
    DrawContext ctx(cr, e.opacity, cache_.get());
    ctx.SetArea(area[0], area[1], area[2], area[3]);
    e.graphic->Draw(ctx);
    cairo_restore(cr);
  }
}

void Compositor::DrawClipUnit(int unit, cairo_t* cr, int level, const int box[4],
                              const int area[4]) {
  if (frame_->units[unit].entries.empty()) return;  // nothing inside to clip
  ClipGroup* clip = frame_->units[unit].clip;
  Rect r = clip->EffectiveRect();
  const bool masked = clip->clipTexture && clip->clipTexture->width() > 0 &&
                      clip->clipTexture->height() > 0 && r.width > 0 && r.height > 0;
  if (!masked && !(r.width > 0 && r.height > 0)) {
    if (clip->clipTexture) return;         // an empty clip picture shows nothing
    DrawUnit(unit, cr, level, box, area);  // nothing to clip by: only grouped for ordering
    return;
  }
  cairo_matrix_t m = ToCairo(frame_->view * clip->transform().LocalToWorld());
  if (!Invertible(m)) return;

  // The clip area in framebuffer pixels, within the area of the layer drawn into. It is the
  // same whichever part of the frame is redrawn, so that what cairo draws inside is clipped
  // the same; the part to redraw (la) only limits what is cleared, sampled and composited.
  const auto [x0, y0, x1, y1] = TransformedBounds(m, r.x, r.y, r.x + r.width, r.y + r.height);
  int nb[4] = {std::max(box[0], int(std::floor(std::max(x0, -1e9)))),
               std::max(box[1], int(std::floor(std::max(y0, -1e9)))),
               std::min(box[2], int(std::ceil(std::min(x1, 1e9)))),
               std::min(box[3], int(std::ceil(std::min(y1, 1e9))))};
  if (nb[0] >= nb[2] || nb[1] >= nb[3]) return;
  const int la[4] = {std::max(nb[0], area[0]), std::max(nb[1], area[1]), std::min(nb[2], area[2]),
                     std::min(nb[3], area[3])};
  if (la[0] >= la[2] || la[1] >= la[3]) return;

  if (!masked) {
    cairo_save(cr);
    cairo_set_matrix(cr, &m);
    cairo_new_path(cr);
    cairo_rectangle(cr, r.x, r.y, r.width, r.height);
    cairo_clip(cr);
    DrawUnit(unit, cr, level, nb, la);
    cairo_restore(cr);
    return;
  }

  TextureSurfaceCache::Entry* maskPic = cache_->Get(*clip->clipTexture);
  if (!maskPic) return;
  // A layer about to be cleared over most of the screen has its pages made at once.
  Group& g = GroupAt(level, 2 * long(la[2] - la[0]) * (la[3] - la[1]) >= long(width_) * height_);
  cairo_save(g.cr);
  cairo_identity_matrix(g.cr);
  cairo_rectangle(g.cr, la[0], la[1], la[2] - la[0], la[3] - la[1]);
  cairo_clip(g.cr);
  cairo_set_operator(g.cr, CAIRO_OPERATOR_CLEAR);
  cairo_paint(g.cr);
  cairo_reset_clip(g.cr);
  cairo_rectangle(g.cr, nb[0], nb[1], nb[2] - nb[0], nb[3] - nb[1]);
  cairo_clip(g.cr);
  cairo_set_operator(g.cr, CAIRO_OPERATOR_OVER);
  DrawUnit(unit, g.cr, level + 1, nb, la);
  cairo_restore(g.cr);

  // User space = the clip picture's pixels (row 0 at its top) laid over the clip rectangle.
  const Texture& tex = *clip->clipTexture;
  cairo_save(cr);
  cairo_set_matrix(cr, &m);
  cairo_translate(cr, r.x, double(r.y) + r.height);
  cairo_scale(cr, r.width / tex.width(), -double(r.height) / tex.height());
  const cairo_filter_t filter =
      tex.filterMode == FilterMode::Point ? CAIRO_FILTER_NEAREST : CAIRO_FILTER_BILINEAR;
  cairo_matrix_t toDevice;
  cairo_get_matrix(cr, &toDevice);
  cairo_identity_matrix(cr);
  if (!MaskLayer(cr, g.surface, g.image, *cache_, tex, *maskPic, toDevice, filter, la)) {
    // cairo's own mask, clipped to the layer's box as in every frame.
    cairo_rectangle(cr, nb[0], nb[1], nb[2] - nb[0], nb[3] - nb[1]);
    cairo_clip(cr);
    cairo_matrix_t identity;
    cairo_matrix_init_identity(&identity);
    cairo_pattern_set_matrix(g.pattern, &identity);
    cairo_set_source(cr, g.pattern);
    cairo_matrix_t patternMatrix = toDevice;
    cairo_matrix_invert(&patternMatrix);
    cairo_pattern_set_matrix(maskPic->pattern, &patternMatrix);
    cairo_pattern_set_filter(maskPic->pattern, filter);
    cairo_pattern_set_extend(maskPic->pattern, CAIRO_EXTEND_NONE);
    cairo_mask(cr, maskPic->pattern);
  }
  cairo_restore(cr);
}

Color32 Compositor::GetPixel(int x, int y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return {0, 0, 0, 0};
  const uint8_t* row = pixels() + size_t(height_ - 1 - y) * stride();
  return FromPremultiplied(reinterpret_cast<const uint32_t*>(row)[x]);
}

void Compositor::ReadPixels(int x, int y, int w, int h, std::vector<Color32>& out) const {
  out.assign(size_t(std::max(w, 0)) * std::max(h, 0), Color32{});
  for (int j = 0; j < h; ++j)
    for (int i = 0; i < w; ++i) out[size_t(j) * w + i] = GetPixel(x + i, y + j);
}

bool Compositor::SavePng(const std::filesystem::path& path, bool withAlpha) const {
  return SavePremultipliedPng(pixels(), width_, height_, stride(), path, withAlpha);
}

}  // namespace ink
