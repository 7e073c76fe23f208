#pragma once
// Timelapse: the studio visit replayed off screen from its action log and made into an animated
// WebP, from bare skin to the last stroke and the backdrop. Frames are drawn with cairo from the
// replay's canvases over the girl and the backdrop as the final screen places them, so the last
// frame is the finished picture.
//
// Everything here runs on the worker thread: a maker gets copies of what it needs (the log, the
// stage's geometry, file paths) and touches no scene object. One maker serves one time-lapse;
// its frames are drawn and added one job at a time, in order.
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "game/paint/ActionLog.h"

typedef struct _cairo_surface cairo_surface_t;

namespace ink {
class AnimatedWebp;
}

namespace inkvale {

// Where things are on the 720 x 1280 page when the visit ends (the final screen), in page units
// (origin at the centre, y up).
struct TimelapseStage {
  ink::Mat4 girlToPage;               // her picture's own space
  ink::Vec2 girlSize{0, 0};           // her picture, centred on its origin
  ink::Mat4 containerToPage;          // the body container the stencils hang in
  ink::Vec2 stencilSize{300, 300};    // a stencil's canvas quad, centred on its origin
  std::filesystem::path girlPicture;  // a PNG file
  // The PNG file of each backdrop the log names, and of the studio's first ("" in the replay).
  std::map<std::string, std::filesystem::path> backdrops;
};

struct TimelapseFormat {
  int width = 360, height = 640;  // the page's shape
  int fps = 15;
  int movingFrames = 97;  // 6.5 s of replay; then the finished picture, held
  int holdMs = 1500;
  float quality = 70;
  int frames() const { return movingFrames + 1; }
  int TimestampMs(int frame) const { return frame * 1000 / fps; }
  int lengthMs() const { return TimestampMs(movingFrames) + holdMs; }
};

// A canvas as a frame shows it: its pixels (canvas layout, row 0 at the bottom) and its stencil's
// place in the container.
struct CanvasView {
  const std::vector<uint8_t>* pixels = nullptr;
  int width = 0, height = 0;
  StencilPlace place;
};

class TimelapseMaker {
 public:
  TimelapseMaker(std::shared_ptr<const ActionLog> log, TimelapseStage stage,
                 TimelapseFormat format);
  ~TimelapseMaker();

  const TimelapseFormat& format() const { return format_; }
  // Draws frame i (0: before anything was done; frames() - 1: the finished picture) and, when
  // encoding, adds it to the animation. Frames go in order. False with error set.
  bool AddFrame(int i, bool encode, std::string& error);
  // The frame last drawn, straight RGBA with row 0 at the bottom (a texture's layout).
  std::vector<uint8_t> FrameTexels() const;
  // The whole animation's bytes, once every frame was added.
  bool Finish(std::string& webp, std::string& error);
  // Frames that differ from the one before (the encoder merges the others into it).
  int distinctFrames() const { return distinct_; }
  // Why a picture was missing from the frames (drawn as nothing), when one was.
  std::string warning;

  // Draws one frame of the given canvases over the backdrop (used by the replay, and by tests
  // for the picture the live canvases make).
  bool Draw(const std::string& backdrop, const std::vector<CanvasView>& canvases,
            std::string& error);

 private:
  bool LoadGirl(std::string& error);
  cairo_surface_t* Backdrop(const std::string& name, std::string& error);

  std::shared_ptr<const ActionLog> log_;
  TimelapseStage stage_;
  TimelapseFormat format_;
  std::unique_ptr<ActionReplay> replay_;
  std::unique_ptr<ink::AnimatedWebp> encoder_;
  cairo_surface_t* frame_ = nullptr;
  cairo_surface_t* girl_ = nullptr;  // her picture drawn where the frame shows her
  std::map<std::string, cairo_surface_t*> backdrops_;
  std::vector<uint8_t> previous_;
  int next_ = 0, distinct_ = 0;
};

}  // namespace inkvale
