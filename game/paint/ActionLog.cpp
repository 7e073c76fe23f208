/*
 * Records painting as a compact byte stream and plays it back onto fresh canvases. Each record is
 * an op byte, carrying or preceded by its time step, then its payload; settings and canvas starts
 * sit in side lists that replay consumes in the same order. Stamp, line and lock mask positions
 * are stored relative to the last one, so both sides must update lastX_ and lastY_ alike. A new
 * payload has to be matched in the writer, in the ActionReplay constructor's skipping pass and in
 * ApplyNext, or every later byte is misread.
 */
#include "game/paint/ActionLog.h"

#include <algorithm>
#include <cstring>

#include "engine/core/Time.h"

namespace inkvale {

namespace {
// The top bit is taken by this flag, so Kind values must stay below 0x80.
constexpr uint8_t kNextFrame = 0x80;  // on an op byte: one frame after the previous record
constexpr uint8_t kKindBits = 0x7f;

// Records whose change shows in a picture at once.
bool Shows(uint8_t op) {
  switch (static_cast<ActionLog::Kind>(op & kKindBits)) {
    case ActionLog::kStamp:
    case ActionLog::kLine:
    case ActionLog::kUndo:
    case ActionLog::kRemove:
    case ActionLog::kBackdrop:
      return true;
    default:
      return false;
  }
}
}  // namespace

// ---------------------------------------------------------------------------------------------
// Recording

void ActionLog::Op(Kind k) {
  // Must run before the payload is written, as the time step belongs in front of it. Records at
  // frames 10, 11 and 15 give a plain op, an op with kNextFrame, then kWait with 4 followed by a
  // plain op. Further records in the same frame carry no step.
  uint8_t op = k;
  const long frame = fixedFrame_ >= 0 ? fixedFrame_ : ink::Time::frameCount();
  if (frame != lastFrame_) {
    if (lastFrame_ < 0) {
      firstFrame_ = frame;
    } else if (frame == lastFrame_ + 1) {
      op |= kNextFrame;
    } else {
      stream_.push_back(kWait);
      Varint(frame - lastFrame_);
    }
    lastFrame_ = frame;
  }
  stream_.push_back(op);
}

void ActionLog::Varint(int64_t v) {
  // Zigzag puts the sign in the lowest bit so that small negative numbers stay short: 3 becomes 6
  // and -3 becomes 5. Seven bits go into each byte, lowest first, with the top bit meaning more
  // follow: 100 becomes 200, written as 0xC8 0x01.
  uint64_t z = (static_cast<uint64_t>(v) << 1) ^ static_cast<uint64_t>(v >> 63);
  while (z >= 0x80) {
    stream_.push_back(static_cast<uint8_t>(z | 0x80));
    z >>= 7;
  }
  stream_.push_back(static_cast<uint8_t>(z));
}

void ActionLog::Float(float f) {
  uint8_t b[4];
  std::memcpy(b, &f, 4);
  stream_.insert(stream_.end(), b, b + 4);
}

void ActionLog::PushSettings(const BrushSettings& s) {
  Op(kSettings);
  settingsList_.push_back(s);
  settings_ = s;
  settingsKnown_ = true;
}

void ActionLog::NewCanvas(CanvasStart start, const BrushSettings& settings) {
  Op(kCanvas);
  canvases_.push_back(std::move(start));
  // Settings follow the canvas record because replay applies them to the newest canvas; written
  // before it, they would miss this one.
  PushSettings(settings);
}

void ActionLog::Line(int x0, int y0, int x1, int y1) {
  Op(kLine);
  // The start is relative to the last position and the end to the start. After (100, 50), a line
  // from (102, 50) to (110, 47) stores 2, 0, 8, -3.
  Varint(x0 - lastX_);
  Varint(y0 - lastY_);
  Varint(x1 - x0);
  Varint(y1 - y0);
  lastX_ = x1;
  lastY_ = y1;
}

void ActionLog::Place(const StencilPlace& place) {
  if (canvases_.empty()) return;
  Op(kPlace);
  Float(place.position.x);
  Float(place.position.y);
  Float(place.scale.x);
  Float(place.scale.y);
  Float(place.rotationZ);
}

void ActionLog::Remove() {
  if (!canvases_.empty()) Op(kRemove);
}

void ActionLog::Backdrop(const std::string& name) {
  Op(kBackdrop);
  Varint(static_cast<int64_t>(name.size()));
  stream_.insert(stream_.end(), name.begin(), name.end());
  backdropNames_.push_back(name);
}

// ---------------------------------------------------------------------------------------------
// Replay

ActionReplay::ActionReplay(std::shared_ptr<const ActionLog> log) : log_(std::move(log)) {
  // The length, from a pass over the time steps alone.
  size_t at = 0;
  const auto& s = log_->stream_;
  while (at < s.size()) {
    const uint8_t op = s[at++];
    // Time passes only for records that show; a flagged settings change, for instance, adds
    // nothing. These sums must agree with PeekStep, or length_ would differ from the time replay
    // really takes.
    if ((op & kNextFrame) && Shows(op)) ++length_;
    switch (static_cast<ActionLog::Kind>(op & kKindBits)) {
      case ActionLog::kWait: {
        const int64_t gap = ReadVarint(at);
        // A wait is judged by the op after it and cut to kLongestPause. That op has no kNextFrame
        // flag of its own, so the gap is not counted twice.
        if (at < s.size() && Shows(s[at])) length_ += std::min<int64_t>(gap, kLongestPause);
        break;
      }
      case ActionLog::kStamp:
      case ActionLog::kLockMask:
        ReadVarint(at);
        ReadVarint(at);
        break;
      case ActionLog::kLine:
        for (int i = 0; i < 4; ++i) ReadVarint(at);
        break;
      case ActionLog::kPlace:
        // Five floats of 4 bytes, as Place writes them.
        at += 20;
        break;
      case ActionLog::kBackdrop:
        // The right side is evaluated first, so at is already past the length when the name's
        // bytes are added.
        at += static_cast<size_t>(ReadVarint(at));
        break;
      default:
        break;
    }
  }
}

int64_t ActionReplay::ReadVarint(size_t& at) const {
  const auto& s = log_->stream_;
  uint64_t z = 0;
  int shift = 0;
  while (at < s.size()) {
    const uint8_t b = s[at++];
    z |= static_cast<uint64_t>(b & 0x7f) << shift;
    if (!(b & 0x80)) break;
    shift += 7;
  }
  // Undoes the zigzag: 5 gives 2 ^ -1 = -3. A number cut off by the end of the stream yields the
  // bits read so far.
  return static_cast<int64_t>(z >> 1) ^ -static_cast<int64_t>(z & 1);
}

float ActionReplay::ReadFloat(size_t& at) const {
  float f = 0;
  if (at + 4 <= log_->stream_.size()) std::memcpy(&f, &log_->stream_[at], 4);
  at += 4;
  return f;
}

long ActionReplay::PeekStep() const {
  const auto& s = log_->stream_;
  // Needs a record at at_, so callers test finished() first.
  const uint8_t op = s[at_];
  long step = (op & kNextFrame) && Shows(op) ? 1 : 0;
  if ((op & kKindBits) == ActionLog::kWait) {
    size_t at = at_ + 1;
    const int64_t gap = ReadVarint(at);
    if (at < s.size() && Shows(s[at]))
      step += static_cast<long>(std::min<int64_t>(gap, kLongestPause));
  }
  return step;
}

bool ActionReplay::AdvanceTo(long time) {
  while (!finished()) {
    const long step = PeekStep();
    // Stops before the first record that lies beyond the given time and returns true while records
    // remain. With time_ at 5 and a flagged stamp next, AdvanceTo(5) leaves it and AdvanceTo(6)
    // applies it, along with any records after it that take no time. An earlier time never
    // rewinds.
    if (time_ + step > time) return true;
    time_ += step;
    ApplyNext();
  }
  return false;
}

void ActionReplay::Apply(Canvas& c, const BrushSettings& s) {
  // Assigning through the base reference replaces only the stamp settings and leaves the painter's
  // pixels and masks alone.
  static_cast<StampSettings&>(c.painter) = s;
}

void ActionReplay::ApplyNext() {
  const auto& s = log_->stream_;
  const uint8_t op = s[at_++];
  Canvas* c = canvases_.empty() ? nullptr : canvases_.back().get();
  switch (static_cast<ActionLog::Kind>(op & kKindBits)) {
    case ActionLog::kWait:
      ReadVarint(at_);
      break;
    case ActionLog::kCanvas: {
      const CanvasStart& start = log_->canvases_[nextCanvas_++];
      auto canvas = std::make_unique<Canvas>();
      CanvasPainter& p = canvas->painter;
      p.texWidth = start.width;
      p.texHeight = start.height;
      if (start.pixels) p.pixels = *start.pixels;
      // Fixes the buffer at four bytes per pixel, zero-filled where the start gave none. The lock
      // mask and undo copy below take their size from it, so this comes first.
      p.pixels.resize(static_cast<size_t>(start.width) * start.height * 4);
      if (start.pattern) p.SetPatternBrushBytes(*start.pattern);
      p.customPatternWidth = start.patternWidth;
      p.customPatternHeight = start.patternHeight;
      if (start.mask) p.maskPixels = *start.mask;
      if (start.brush) p.customBrushBytes = *start.brush;
      p.customBrushWidth = start.brushWidth;
      p.customBrushHeight = start.brushHeight;
      p.customBrushWidthHalf = static_cast<int>(static_cast<float>(start.brushWidth) * 0.5f);
      p.texWidthMinusCustomBrushWidth = start.width - start.brushWidth;
      p.texHeightMinusCustomBrushHeight = start.height - start.brushHeight;
      p.lockMaskPixels.assign(p.pixels.size(), 0);
      canvas->undoEnabled = start.undoEnabled;
      // With this first copy, an undo recorded before any snapshot returns to the starting
      // picture.
      if (start.undoEnabled) canvas->undoPixels = p.pixels;
      canvas->design = start.design;
      canvases_.push_back(std::move(canvas));
      break;
    }
    case ActionLog::kSettings:
      // Kept even without a canvas, since stamps and lines choose their drawing call by
      // settings_.drawMode.
      settings_ = log_->settingsList_[nextSettings_++];
      if (c) Apply(*c, settings_);
      break;
    case ActionLog::kStamp: {
      // The payload is read before the canvas test: skipping it would leave at_ inside this record
      // and shift every later position.
      lastX_ += static_cast<int>(ReadVarint(at_));
      lastY_ += static_cast<int>(ReadVarint(at_));
      if (!c) break;
      switch (settings_.drawMode) {
        case DrawMode::Default:
          c->painter.DrawCircle(lastX_, lastY_);
          break;
        case DrawMode::CustomBrush:
          c->painter.DrawCustomBrush(lastX_, lastY_);
          break;
        case DrawMode::FloodFill:
          c->painter.RunFloodFill(lastX_, lastY_);
          break;
        case DrawMode::Pattern:
          c->painter.DrawPatternCircle(lastX_, lastY_);
          break;
      }
      break;
    }
    case ActionLog::kLine: {
      const int x0 = lastX_ + static_cast<int>(ReadVarint(at_));
      const int y0 = lastY_ + static_cast<int>(ReadVarint(at_));
      const int x1 = x0 + static_cast<int>(ReadVarint(at_));
      const int y1 = y0 + static_cast<int>(ReadVarint(at_));
      lastX_ = x1;
      lastY_ = y1;
      if (!c) break;
      const ink::Vec2 from{static_cast<float>(x0), static_cast<float>(y0)};
      const ink::Vec2 to{static_cast<float>(x1), static_cast<float>(y1)};
      switch (settings_.drawMode) {
        case DrawMode::Default:
          c->painter.DrawLine(from, to);
          break;
        case DrawMode::CustomBrush:
          c->painter.DrawLineWithBrush(from, to);
          break;
        case DrawMode::Pattern:
          c->painter.DrawLineWithPattern(from, to);
          break;
        case DrawMode::FloodFill:
          break;
      }
      break;
    }
    case ActionLog::kLockMask:
      lastX_ += static_cast<int>(ReadVarint(at_));
      lastY_ += static_cast<int>(ReadVarint(at_));
      if (c) c->painter.CreateAreaLockMask(lastX_, lastY_);
      break;
    case ActionLog::kSnapshot:
      if (c && c->undoEnabled) c->undoPixels = c->painter.pixels;
      break;
    case ActionLog::kUndo:
      // The snapshot is copied, not used up, so a second undo without a new snapshot gives the
      // same picture.
      if (c && c->undoEnabled && c->undoPixels.size() == c->painter.pixels.size())
        c->painter.pixels = c->undoPixels;
      break;
    case ActionLog::kPlace: {
      StencilPlace place;
      place.position.x = ReadFloat(at_);
      place.position.y = ReadFloat(at_);
      place.scale.x = ReadFloat(at_);
      place.scale.y = ReadFloat(at_);
      place.rotationZ = ReadFloat(at_);
      if (c) c->place = place;
      break;
    }
    case ActionLog::kRemove:
      // The canvas stays in the list and remains the target of later records until another kCanvas
      // arrives.
      if (c) c->removed = true;
      break;
    case ActionLog::kBackdrop: {
      const size_t n = static_cast<size_t>(ReadVarint(at_));
      // The end is clamped to the stream, so a name cut short yields the bytes there are.
      const size_t end = std::min(s.size(), at_ + n);
      backdrop_.assign(s.begin() + static_cast<std::ptrdiff_t>(at_),
                       s.begin() + static_cast<std::ptrdiff_t>(end));
      at_ = end;
      break;
    }
  }
}

}  // namespace inkvale
