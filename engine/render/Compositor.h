#pragma once
// Compositor: draws the active scene into one premultiplied ARGB32 framebuffer with cairo, in
// the scene's Draw step. The SDL backend streams the framebuffer to the window; headless runs
// read it back or write it as PNG.
//
// Order, back to front: render queue, then depth, then hierarchy pre-order (parents before
// children, children in order). A ClipGroup's subtree is one entry of the order around it, at
// the group's own queue, depth and place, and is ordered the same way inside.
//
// Changed areas: the framebuffer is kept between frames. Each frame every graphic's screen box
// and a fingerprint of its state (Graphic::Summarize, its transform, inherited opacity and
// clip group) are compared with the frame before, giving the boxes of what appeared, went or
// changed, before and after (a graphic that keeps its parts apart, a particle burst, gives
// the box of each part; a graphic drawing one whole picture whose pixels alone changed, a
// widget's or a quad mesh's, gives the box of the texels that changed). A frame where nothing
// changed draws nothing; otherwise only those boxes are redrawn (the whole frame when they
// cover more than half of it), each on a scratch framebuffer from the graphics that reach it,
// and copied in. The picture is the same as a fresh full redraw's, byte for byte: whole
// pictures are sampled so that a pixel's value does not depend on the part drawn
// (internal/Resample.h), and what cairo draws is drawn whole, as cairo's rounding does depend
// on the target's extents and clip.
//
// Backdrop: a redraw often changes only what lies on top (a dimmer fading in over a page, a
// popup growing or a wheel turning over a still page). A whole redraw whose first change in
// draw order has stayed put since the frame before copies the framebuffer as it stands when
// drawing reaches that change; later frames whose order up to there is unchanged start every
// redrawn area from that copy instead of drawing what lies under it again. The bytes are the
// same, as the copy is what drawing the same entries over the same pixels leaves. A change
// inside a clip picture's layer moves the copy's place back to the layer's own entry (the
// layer is composited whole); a copy is let go at the end of the frame in which the large
// graphic whose change placed it has gone (its popup closed), or when left unused a while.
//
// Hidden changes: a change lying wholly inside the opaque pixels of a graphic drawn after it
// (a fill, or a picture's largest rectangle of opaque texels, found once per version) is no
// change to the frame while that graphic stays: it is not redrawn, and the backdrop keeps it
// out of date under a graphic drawn over the copy until nothing hides it any more.
//
// Speed: each texture is premultiplied once per version; a whole picture drawn at the same
// place as on an earlier frame is blitted from a copy already resampled there
// (internal/SurfaceCache.h), with the same bytes as resampling it. Pictures that move are
// resampled by pixman when only scaled (its scaled fast paths are quick); turned ones by the
// engine's own blitter (internal/AffineBlit.h), which pixman would serve only per texel.
#include <array>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/SceneModule.h"
#include "engine/render/Graphic.h"

// cairo's own handles, declared as cairo.h does, so that users of the framebuffer size and
// pixels do not take in cairo.
typedef struct _cairo cairo_t;
typedef struct _cairo_surface cairo_surface_t;
typedef struct _cairo_matrix cairo_matrix_t;

namespace ink {

class Graphic;
class ClipGroup;
class Scene;
class SceneObject;
class TextureSurfaceCache;

// What changed in the framebuffer: pixels from the top-left corner, row 0 at the top.
struct PixelBox {
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // x1, y1 exclusive
  bool empty() const { return x0 >= x1 || y0 >= y1; }
  long area() const { return empty() ? 0 : long(x1 - x0) * (y1 - y0); }
  bool operator==(const PixelBox&) const = default;
};

// The draw order of the active scene, without drawing: what the UI's event system walks (from
// the back) to find the topmost widget under the pointer.
std::vector<Graphic*> ComputeDrawOrder(const Scene& scene);

class Compositor : public SceneModule {
 public:
  Compositor(int width, int height);
  ~Compositor() override;
  Compositor(const Compositor&) = delete;
  Compositor& operator=(const Compositor&) = delete;

  // The compositor of the current scene, or null.
  static Compositor* Current();

  // Reallocates the framebuffer (contents cleared). Sizes below 1 are raised to 1.
  void Resize(int width, int height);
  int width() const { return width_; }
  int height() const { return height_; }

  void Draw(Scene& scene) override { Render(scene); }
  // Draws a frame now: only the areas where something changed since the frame before (see
  // Changed areas above), or nothing at all when nothing did.
  void Render(Scene& scene);
  long framesRendered() const { return frames_; }

  // Redraws every frame whole (a development switch, `--full-redraw`, to compare against), as
  // the compositor did before it tracked changes. The picture is the same either way.
  void SetFullRedraw(bool on) { fullRedraw_ = on; }
  // Tints the areas each frame redraws for that one frame (`--show-redraw`).
  void SetShowRedraw(bool on) { showRedraw_ = on; }
  // The areas the last frame redrew (empty when it drew nothing; one box of the whole
  // framebuffer after a full redraw).
  const std::vector<PixelBox>& lastRedraw() const { return redrawn_; }
  // Frames so far that started from the backdrop, and backdrops taken (see Backdrop above).
  uint64_t backdropStarts() const { return backdropStarts_; }
  uint64_t backdropsTaken() const { return backdropsTaken_; }
  // Whether a backdrop's screen-size buffer is held now.
  bool holdsBackdrop() const;
  // The screen-size buffers held now: the framebuffer, and the scratch buffer of redraws in
  // parts, clip layers and the backdrop while in use (each goes when idle for a few frames).
  int screenBuffers() const;
  // Frames whose boxes were drawn in one pass over the box around them (see SharePass).
  uint64_t sharedPasses() const { return sharedPasses_; }
  // Frames redrawn from the backdrop only inside the box around what changed.
  uint64_t partWholes() const { return partWholes_; }
  // The box around every pixel the last frame changed, tints included; empty when none.
  PixelBox lastChange() const { return lastChange_; }
  // Counts frames that changed pixels: a presenter that has shown change N - 1 needs only
  // lastChange(); one further behind needs the whole framebuffer.
  uint64_t changeCount() const { return changes_; }

  // --- the framebuffer: premultiplied ARGB32 in native byte order, row 0 at the TOP
  cairo_surface_t* surface() const { return surface_; }
  const uint8_t* pixels() const;
  int stride() const;

  // One screen pixel (origin lower-left), straight alpha; outside the framebuffer: clear.
  Color32 GetPixel(int x, int y) const;
  // A rectangle of screen pixels (origin lower-left), straight alpha, rows from the bottom up,
  // w * h entries. Parts outside the framebuffer read as clear.
  void ReadPixels(int x, int y, int w, int h, std::vector<Color32>& out) const;
  // The framebuffer as PNG (24-bit RGB when withAlpha is false), written atomically.
  bool SavePng(const std::filesystem::path& path, bool withAlpha = true) const;

  // Premultiplied copies of the textures drawn (shared with every DrawContext of a frame).
  TextureSurfaceCache& surfaces() { return *cache_; }

 private:
  struct Group;
  struct Frame;
  struct Seen;
  struct Backdrop;
  // Fills the entries' matrices and boxes and this frame's record of what is shown.
  void Track(int unit, uint64_t clipId);
  // The areas to redraw from what changed since the frame before; false: redraw everything.
  bool Diff();
  void AddDirty(PixelBox b);
  // The framebuffer pixels a graphic drawn as c under m leaves opaque whatever lies under
  // them (empty when not known).
  PixelBox OpaqueBox(const DrawSummary::Cover& c, const cairo_matrix_t& m);
  // A rectangle of opaque texels within region (x0, y0, x1, y1, rows from the top) of a
  // picture's premultiplied copy, the largest or a few texels short of it, found once per
  // version.
  std::array<int, 4> OpaqueTexels(const Texture& tex, const int region[4]);
  // What a graphic or clip group covers: its box, or its parts kept apart.
  void AddDirtyOf(const Seen& s);
  // The framebuffer part that a graphic drawing one whole picture needs redrawn when only the
  // picture's pixels changed since shownVersion; false when that is not known.
  bool ChangedPart(const Seen& now, uint64_t shownVersion, PixelBox& out);
  // Paints the background and every entry reaching area (framebuffer pixels) into cr; with a
  // backdrop to start from (resume_), only the entries from its place on.
  void DrawArea(cairo_t* cr, const PixelBox& area, Color bg);
  // Sets resume_ and takeAt_ for this frame (seen_ holds it, seenBefore_ the frame before);
  // returns whether to redraw it whole, which taking a backdrop may need.
  bool PlanBackdrop(bool whole, Color bg);
  // Whether this frame's boxes to redraw that start from the backdrop (or, without one, all)
  // cost less drawn in one pass over the box around them (all): see kShareSaving.
  bool SharePass(PixelBox& all) const;
  // Where a backdrop would be taken this frame: the place of the first change of a large
  // graphic, whose id goes in top (0 when it went); kNoPlace when there is none.
  size_t TakePlace(Color bg, uint64_t& top) const;
  // The boxes where the entries below the backdrop's place changed since it was brought up to
  // date; false when it cannot serve this frame (too much changed, or other entries). With
  // hide, changes all hidden under opaque graphics drawn over the copy are left (hiddenStale).
  bool StaleBoxes(Color bg, std::vector<PixelBox>& stale, bool hide, bool& hiddenStale);
  // Draws what lies below the backdrop's place again in boxes, into the backdrop.
  bool RedrawBelow(Color bg, const std::vector<PixelBox>& boxes);
  // The place in draw order (an index of seen_) where a frame may start from a copy or be
  // copied, at or before at: never inside a clip picture's layer.
  size_t SplitPoint(int unit, size_t at) const;
  // At a frame's end: lets go of a backdrop whose large graphic has left the frame (see
  // Backdrop above), and of the scratch buffer and clip layers when idle for a few frames.
  void ReleaseIdleBuffers();
  // The scratch buffer's context, made when missing; marks it used this frame.
  cairo_t* Scratch();
  // Copies the framebuffer into the backdrop (drawing has reached takeAt_).
  void TakeBackdrop();
  // Copies a box of pixels between two framebuffer-size surfaces.
  void CopyBox(cairo_surface_t* from, cairo_surface_t* to, const PixelBox& box);
  // For a frame redrawn whole from the backdrop only because much of it changed: the box
  // around what changed when all that is drawn over the backdrop and meets it lies inside it
  // (a popup growing), so the rest of the framebuffer, already this frame's, is left as it is;
  // empty otherwise.
  PixelBox ChangedOverBackdrop() const;
  // The pixels of box that the first thing drawn over the backdrop covers with fully opaque
  // ones (an opaque panel), which need not be copied from the backdrop first.
  PixelBox HiddenOverBackdrop(const PixelBox& box);
  // box: the framebuffer area (x0, y0, x1, y1) that can still change, for clip layers, the
  // same for every part of a frame; area: the part being redrawn.
  void DrawUnit(int unit, cairo_t* cr, int level, const int box[4], const int area[4]);
  void DrawClipUnit(int unit, cairo_t* cr, int level, const int box[4], const int area[4]);

  // The layer for a clip group at this depth; most: it is to be drawn over most of the screen.
  Group& GroupAt(int level, bool most);
  // The scratch buffer handed over as a new screen-size buffer (its pixels left as they are),
  // when this frame draws nothing on it; null when it does or there is none. A screen's worth
  // of new pages costs 3 to 6 ms at 1080 x 1920.
  cairo_surface_t* LendScratch();

  int width_ = 0, height_ = 0;
  cairo_surface_t* surface_ = nullptr;
  cairo_t* cr_ = nullptr;
  // Parts of a frame are drawn here, then copied into the framebuffer.
  cairo_surface_t* scratch_ = nullptr;
  cairo_t* scratchCr_ = nullptr;
  std::unique_ptr<TextureSurfaceCache> cache_;
  std::unique_ptr<Frame> frame_;  // draw lists, kept between frames so they do not reallocate
  std::vector<std::unique_ptr<Group>> groups_;  // one layer per clip nesting level
  long frames_ = 0;
  long scratchUsed_ = 0;      // the frame the scratch buffer was last drawn into
  bool scratchBusy_ = false;  // this frame draws on it
  bool rendering_ = false;
  bool warnedBroken_ = false;
  // Changed areas
  std::vector<Seen> seen_, seenBefore_;
  // dirty_: what this frame redraws; changed_: the part of it where something changed, not
  // counting last frame's tints (tinted_).
  std::vector<PixelBox> dirty_, changed_, redrawn_, tinted_;
  PixelBox lastChange_;
  uint64_t changes_ = 0;
  bool wholeNext_ = true;  // the framebuffer holds nothing to keep (new, resized, broken)
  bool fullRedraw_ = false, showRedraw_ = false;
  Mat4 lastView_;
  Color lastBackground_;
  std::map<std::array<uint64_t, 6>, std::array<int, 4>> opaqueTexels_;
  // Backdrop
  static constexpr size_t kNoPlace = size_t(-1);
  std::unique_ptr<Backdrop> backdrop_;
  size_t resume_ = 0;         // this frame's drawing starts at this place (0: from nothing)
  size_t takeAt_ = kNoPlace;  // the place this frame's drawing is copied at
  bool takeWhole_ = true;     // as a new backdrop; else only takeBox_ of the scratch buffer
  PixelBox takeBox_;
  std::vector<char> fresh_;      // which parts redrawn this frame start from nothing
  size_t stopAt_ = kNoPlace;     // drawing stops at this place (bringing the backdrop up to date)
  size_t lastPlace_ = kNoPlace;  // the frame before's TakePlace
  uint64_t backdropStarts_ = 0, backdropsTaken_ = 0, sharedPasses_ = 0, partWholes_ = 0;
};

}  // namespace ink
