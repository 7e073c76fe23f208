#pragma once
// ActionLog: what changed her look during a studio visit, recorded where the paint engine and the
// studio see each change (a new canvas, the ink and brush, each stamp and connecting line as the
// engine ran it, each undo, each stencil's place, size and turn, each backdrop), not frames. The
// stream is a few bytes a record (a frame of inking is about three), with the rare bulky parts (a
// canvas's pattern, the brush settings) kept beside it, so a session costs a few kilobytes a
// minute and recording costs a frame next to nothing.
//
// ActionReplay applies a log to fresh canvases through the same raster code (CanvasPainter), so
// the canvases it ends with are the engine's, byte for byte.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "game/paint/CanvasPainter.h"
#include "game/paint/DrawMode.h"

namespace inkvale {

// The painter's settings a stamp depends on, and the draw mode that picks the stamp.
struct BrushSettings : StampSettings {
  DrawMode drawMode = DrawMode::Default;
  bool operator==(const BrushSettings&) const = default;
};

// Where a stencil sits in its body container, and how big and turned it is.
struct StencilPlace {
  ink::Vec2 position{0, 0};
  ink::Vec2 scale{1, 1};
  float rotationZ = 0;  // degrees, counter-clockwise
  bool operator==(const StencilPlace&) const = default;
};

// A fresh canvas as the engine set it up: its size, its first pixels, and the pattern, mask and
// brush it paints with. The pictures are shared, never copied again.
struct CanvasStart {
  int width = 0, height = 0;
  std::shared_ptr<const std::vector<uint8_t>> pixels;  // the cleared canvas
  bool undoEnabled = false;
  std::shared_ptr<const std::vector<uint8_t>> pattern;  // column by column
  int patternWidth = 0, patternHeight = 0;
  std::shared_ptr<const std::vector<uint8_t>> mask;
  std::shared_ptr<const std::vector<uint8_t>> brush;  // row by row
  int brushWidth = 0, brushHeight = 0;
  std::string design;  // what it shows, for the reader ("FloralTattoos/4")
};

class ActionLog {
 public:
  // --- the paint engine
  // A new canvas: later strokes, places and removals go to it.
  void NewCanvas(CanvasStart start, const BrushSettings& settings);
  // Before each stroke operation: records the settings when they changed since the last ones.
  void Settings(const BrushSettings& settings) {
    if (!(settings == settings_)) PushSettings(settings);
  }
  void Stamp(int x, int y) { PointRecord(kStamp, x, y); }
  void Line(int x0, int y0, int x1, int y1);
  void LockMask(int x, int y) { PointRecord(kLockMask, x, y); }
  void UndoSnapshot() { Op(kSnapshot); }
  void Undo() { Op(kUndo); }

  // --- the studio
  void Place(const StencilPlace& place);  // the newest canvas's stencil moved, grew or turned
  void Remove();                          // the newest canvas is gone with its stencil
  void Backdrop(const std::string& name);

  // Nothing that shows in a picture yet: no canvas and no backdrop change.
  bool empty() const { return canvases_.empty() && backdropNames_.empty(); }
  // Every backdrop chosen, in order.
  const std::vector<std::string>& backdropNames() const { return backdropNames_; }
  // The record stream's own size (the pictures beside it are shared with the designs).
  size_t bytes() const { return stream_.size(); }
  long frames() const { return lastFrame_ < 0 ? 0 : lastFrame_ - firstFrame_; }

  // Records belong to the scene's frame (its frame count) unless a frame is set here (tests).
  void SetFrame(long frame) { fixedFrame_ = frame; }

  enum Kind : uint8_t {
    kWait,  // varint: frames since the previous record
    kCanvas,
    kSettings,
    kStamp,     // dx, dy from the last point
    kLine,      // x0 - last, y0 - last, x1 - x0, y1 - y0; the end becomes the last point
    kLockMask,  // dx, dy
    kSnapshot,
    kUndo,
    kPlace,  // 5 floats
    kRemove,
    kBackdrop,  // varint length, bytes
  };

 private:
  friend class ActionReplay;
  void Op(Kind k);
  void PointRecord(Kind k, int x, int y) {
    Op(k);
    Varint(x - lastX_);
    Varint(y - lastY_);
    lastX_ = x;
    lastY_ = y;
  }
  void PushSettings(const BrushSettings& s);
  void Varint(int64_t v);  // zigzag
  void Float(float f);

  std::vector<uint8_t> stream_;
  std::vector<CanvasStart> canvases_;
  std::vector<BrushSettings> settingsList_;
  BrushSettings settings_;
  bool settingsKnown_ = false;
  int lastX_ = 0, lastY_ = 0;
  long fixedFrame_ = -1, lastFrame_ = -1, firstFrame_ = 0;
  std::vector<std::string> backdropNames_;
};

// A log applied record by record to fresh canvases.
class ActionReplay {
 public:
  struct Canvas {
    CanvasPainter painter;
    std::vector<uint8_t> undoPixels;
    bool undoEnabled = false;
    StencilPlace place;
    bool removed = false;
    std::string design;
  };

  // A pause before something that shows counts at most this many frames of the replay's time.
  static constexpr long kLongestPause = 6;

  explicit ActionReplay(std::shared_ptr<const ActionLog> log);
  // The replay's length: the frames in which something that shows changed (ink, an undo, a
  // removal, a backdrop), and the pauses before them cut down to kLongestPause. What does not
  // show by itself (a new clear canvas, a stencil's move, the settings) takes no time, so the
  // replay does not stand still while she picked a design.
  long length() const { return length_; }
  // Applies every record up to `time` (in the units of length()); false once all are applied.
  bool AdvanceTo(long time);
  void Finish() { AdvanceTo(length_ + 1); }
  bool finished() const { return at_ >= log_->stream_.size(); }

  const std::vector<std::unique_ptr<Canvas>>& canvases() const { return canvases_; }
  // The backdrop chosen by now; empty while it is the studio's first.
  const std::string& backdrop() const { return backdrop_; }

 private:
  // Reads the next record's time step without applying it.
  long PeekStep() const;
  void ApplyNext();
  int64_t ReadVarint(size_t& at) const;
  float ReadFloat(size_t& at) const;
  void Apply(Canvas& c, const BrushSettings& s);

  std::shared_ptr<const ActionLog> log_;
  size_t at_ = 0;
  long time_ = 0, length_ = 0;
  size_t nextCanvas_ = 0, nextSettings_ = 0;
  BrushSettings settings_;
  int lastX_ = 0, lastY_ = 0;
  std::vector<std::unique_ptr<Canvas>> canvases_;
  std::string backdrop_;
};

}  // namespace inkvale
