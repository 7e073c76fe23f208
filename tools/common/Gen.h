#pragma once
// Shared helpers of the asset generators: a seeded random source, colours, picture output,
// and the path shapes that several families reuse. Everything here is deterministic.
#include <cairo.h>

#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace inkgen {

constexpr double kPi = 3.14159265358979323846;

// SplitMix64: small, fast and the same on every machine.
class Rng {
 public:
  explicit Rng(uint64_t seed) : state_(seed * 0x9E3779B97F4A7C15ull + 0x632BE59BD9B4E019ull) {}
  uint64_t Next();
  double Uniform();  // [0, 1)
  double Range(double lo, double hi) { return lo + (hi - lo) * Uniform(); }
  int Int(int lo, int hi);  // inclusive
  double Gauss();           // mean 0, deviation 1

 private:
  uint64_t state_;
};

struct Rgb {
  double r = 0, g = 0, b = 0, a = 1;
};
Rgb Hex(uint32_t rgb, double a = 1.0);
Rgb Mix(Rgb x, Rgb y, double t);
Rgb Shade(Rgb c, double f);  // f < 1 darker, f > 1 lighter (towards white)
void SetColor(cairo_t* cr, Rgb c);
void SetColor(cairo_t* cr, Rgb c, double alpha);
void AddStop(cairo_pattern_t* p, double offset, Rgb c);
void AddStop(cairo_pattern_t* p, double offset, Rgb c, double alpha);

struct Vec {
  double x = 0, y = 0;
};
inline Vec operator+(Vec a, Vec b) {
  return {a.x + b.x, a.y + b.y};
}
inline Vec operator-(Vec a, Vec b) {
  return {a.x - b.x, a.y - b.y};
}
inline Vec operator*(Vec a, double s) {
  return {a.x * s, a.y * s};
}
Vec Lerp(Vec a, Vec b, double t);
Vec Polar(double r, double angle);  // angle in radians, 0 = right, y down
Vec Bezier(Vec p0, Vec p1, Vec p2, Vec p3, double t);
Vec BezierTangent(Vec p0, Vec p1, Vec p2, Vec p3, double t);
Vec Normalized(Vec v);
Vec Perp(Vec v);  // rotated +90 degrees

// An ARGB32 image surface with its context; owns both.
class Image {
 public:
  Image(int width, int height);
  explicit Image(cairo_surface_t* adopt);
  ~Image();
  Image(const Image&) = delete;
  Image& operator=(const Image&) = delete;
  Image(Image&& o) noexcept;

  cairo_t* cr() const { return cr_; }
  cairo_surface_t* surface() const { return surface_; }
  int width() const;
  int height() const;

 private:
  cairo_surface_t* surface_;
  cairo_t* cr_;
};

// Creates parent folders as needed; throws std::runtime_error when the file cannot be written.
void EnsureDir(const std::string& dir);
void WritePng(cairo_surface_t* surface, const std::string& path);
void WriteJson(const nlohmann::json& j, const std::string& path);
void WriteFileBytes(const std::string& path, const std::vector<uint8_t>& bytes);

// Box blur (three passes approximate a Gaussian) on a premultiplied ARGB32 or A8 surface.
void Blur(cairo_surface_t* surface, int radius);

// The smallest rectangle holding every pixel with alpha above zero; w == 0 when there is none.
struct Box {
  int x = 0, y = 0, w = 0, h = 0;
};
Box InkBounds(cairo_surface_t* surface);

// Scales the rectangle (sx, sy, sw, sh) of src into a w x h picture, aspect kept, centred on
// transparency. Cairo's GOOD filter averages the area each thumbnail pixel covers, on
// premultiplied pixels, so fine lines fade instead of breaking up and edges keep no dark fringe.
Image Thumbnail(cairo_surface_t* src, double sx, double sy, double sw, double sh, int w, int h);

// Paths (they only add to the current path).
void RoundedRect(cairo_t* cr, double x, double y, double w, double h, double r);

// A glossy pill's body filling a w x h box at the origin: a dark shadow under a white rim, and
// inside it, inset on each side, the face shaded from top (lightened) to bottom. The gloss on top
// is the caller's.
void PillBody(cairo_t* cr, double w, double h, Rgb top, Rgb bottom, double inset);
void StarPath(cairo_t* cr, double cx, double cy, double outer, double inner, int points,
              double rotation = -kPi / 2);
void PolygonPath(cairo_t* cr, double cx, double cy, double r, int sides,
                 double rotation = -kPi / 2);
// A heart whose bounding box is about size wide, centred on (cx, cy).
void HeartPath(cairo_t* cr, double cx, double cy, double size);
// Catmull-Rom curves through the points, as cubic Béziers.
void SmoothClosed(cairo_t* cr, const std::vector<Vec>& pts, double tension = 1.0);
void SmoothOpen(cairo_t* cr, const std::vector<Vec>& pts, double tension = 1.0);
void PolyPath(cairo_t* cr, const std::vector<Vec>& pts, bool close = true);
// A tapered stroke along a cubic Bézier: width w at its widest, pointed at both ends (or
// blunt at the start when startWidth > 0). Fills it.
void Blade(cairo_t* cr, Vec p0, Vec p1, Vec p2, Vec p3, double w, double startWidth = 0,
           double bias = 0.5);
// Same outline but only adds the path.
void BladePath(cairo_t* cr, Vec p0, Vec p1, Vec p2, Vec p3, double w, double startWidth = 0,
               double bias = 0.5);

// Mirrors the drawing made by fn about the vertical line x = cx.
template <class F>
void Mirrored(cairo_t* cr, double cx, F fn) {
  fn();
  cairo_save(cr);
  cairo_translate(cr, cx, 0);
  cairo_scale(cr, -1, 1);
  cairo_translate(cr, -cx, 0);
  fn();
  cairo_restore(cr);
}

// Repeats fn n times rotated about (cx, cy).
template <class F>
void Radial(cairo_t* cr, double cx, double cy, int n, F fn, double offset = 0) {
  for (int i = 0; i < n; ++i) {
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_rotate(cr, offset + 2 * kPi * i / n);
    cairo_translate(cr, -cx, -cy);
    fn(i);
    cairo_restore(cr);
  }
}

// Frees cairo's and fontconfig's caches; tools call it before they exit so leak checkers see a
// clean heap.
void ReleaseLibraryCaches();

// Every file the Write* helpers above wrote in this run, in order.
const std::vector<std::string>& WrittenFiles();

// A generator's main: runs `run` with the arguments, less "--stamp FILE". When that option is
// given and the run succeeds, it writes FILE.d, a make depfile naming every written file as a
// dependency of FILE, and then FILE, listing them one a line. The build knows only the stamp:
// it learns the outputs from the generator, and runs it again when one of them goes missing.
// What run throws is said on stderr and gives exit code 1: a generator lets its failures throw.
// Releases the library caches before it returns run's exit code.
int GeneratorMain(int argc, char** argv, int (*run)(int argc, char** argv));

// Draws text centred on (cx, baseline) with the system's DejaVu Sans.
void CenteredText(cairo_t* cr, const std::string& text, double cx, double baseline, double size,
                  bool bold = true);

}  // namespace inkgen
