/*
 * Draws seeded shapes and pictures with cairo and writes them to disk for command-line generators.
 * Path helpers append outlines to a cairo context, fills paint them, and pixel routines then blur,
 * measure or shrink the finished surface. PNG, JSON and byte outputs are written under a temporary
 * name, renamed into place and noted in one process-wide list. GeneratorMain runs the generator's
 * own function first, then turns that list into a depfile and a stamp, and frees the library
 * caches last, when the generator's drawing objects should be gone.
 */
#include "tools/common/Gen.h"

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <stdexcept>

namespace inkgen {

// The state advances by a fixed odd step and only the returned copy is scrambled, so a seed fixes
// the whole sequence. Unsigned wraparound is part of the arithmetic.
uint64_t Rng::Next() {
  uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

double Rng::Uniform() {
  // Dropping 11 bits leaves 53, which a double holds exactly. The divisor is 2^53, so the largest
  // result is (2^53 - 1) / 2^53, just under 1.
  return static_cast<double>(Next() >> 11) * (1.0 / 9007199254740992.0);
}

int Rng::Int(int lo, int hi) {
  // Needs hi >= lo. Int(1, 6) takes the remainder by 6, giving 0 to 5, then adds 1.
  return lo + static_cast<int>(Next() % static_cast<uint64_t>(hi - lo + 1));
}

double Rng::Gauss() {
  // Box-Muller transform on two uniform draws, so each call advances the generator twice. The
  // floor on u1 keeps log away from zero and limits results to about 7.4 either way.
  double u1 = std::max(Uniform(), 1e-12), u2 = Uniform();
  return std::sqrt(-2.0 * std::log(u1)) * std::cos(2 * kPi * u2);
}

Rgb Hex(uint32_t rgb, double a) {
  return {((rgb >> 16) & 0xFF) / 255.0, ((rgb >> 8) & 0xFF) / 255.0, (rgb & 0xFF) / 255.0, a};
}

Rgb Mix(Rgb x, Rgb y, double t) {
  return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t,
          x.a + (y.a - x.a) * t};
}

// Up to 1, f multiplies the channels; above 1, the excess is the share of white mixed in. A
// channel of 0.4 with f = 1.15 becomes 0.4 + 0.6 * 0.15 = 0.49, and f of 2 or more gives plain
// white. Alpha is kept.
Rgb Shade(Rgb c, double f) {
  if (f <= 1) return {c.r * f, c.g * f, c.b * f, c.a};
  return Mix(c, Rgb{1, 1, 1, c.a}, std::min(1.0, f - 1));
}

void SetColor(cairo_t* cr, Rgb c) {
  cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a);
}
// The alpha given here replaces c.a; the two are not multiplied.
void SetColor(cairo_t* cr, Rgb c, double alpha) {
  cairo_set_source_rgba(cr, c.r, c.g, c.b, alpha);
}
void AddStop(cairo_pattern_t* p, double offset, Rgb c) {
  cairo_pattern_add_color_stop_rgba(p, offset, c.r, c.g, c.b, c.a);
}
void AddStop(cairo_pattern_t* p, double offset, Rgb c, double alpha) {
  cairo_pattern_add_color_stop_rgba(p, offset, c.r, c.g, c.b, alpha);
}

Vec Lerp(Vec a, Vec b, double t) {
  return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
}
Vec Polar(double r, double angle) {
  return {r * std::cos(angle), r * std::sin(angle)};
}

Vec Bezier(Vec p0, Vec p1, Vec p2, Vec p3, double t) {
  double u = 1 - t;
  return p0 * (u * u * u) + p1 * (3 * u * u * t) + p2 * (3 * u * t * t) + p3 * (t * t * t);
}

// The curve's derivative, not unit length. It is zero where control points coincide, for example
// at t = 0 when p0 equals p1, which is why BladePath passes it through Normalized.
Vec BezierTangent(Vec p0, Vec p1, Vec p2, Vec p3, double t) {
  double u = 1 - t;
  return (p1 - p0) * (3 * u * u) + (p2 - p1) * (6 * u * t) + (p3 - p2) * (3 * t * t);
}

Vec Normalized(Vec v) {
  double l = std::hypot(v.x, v.y);
  // A vector too short to have a direction becomes (1, 0), so callers get a unit vector instead of
  // a division by zero.
  return l > 1e-12 ? Vec{v.x / l, v.y / l} : Vec{1, 0};
}
Vec Perp(Vec v) {
  return {-v.y, v.x};
}

// cr_ is built from surface_, so surface_ must stay declared before cr_ in the class.
Image::Image(int width, int height)
    : surface_(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height)),
      cr_(cairo_create(surface_)) {}
// Takes over the caller's reference: the destructor releases it, so the caller must not destroy
// the surface as well.
Image::Image(cairo_surface_t* adopt) : surface_(adopt), cr_(cairo_create(surface_)) {}
Image::~Image() {
  if (cr_) cairo_destroy(cr_);
  if (surface_) cairo_surface_destroy(surface_);
}
// Emptying the source leaves its destructor nothing to release, so each handle is freed once.
Image::Image(Image&& o) noexcept : surface_(o.surface_), cr_(o.cr_) {
  o.surface_ = nullptr;
  o.cr_ = nullptr;
}
int Image::width() const {
  return cairo_image_surface_get_width(surface_);
}
int Image::height() const {
  return cairo_image_surface_get_height(surface_);
}

void EnsureDir(const std::string& dir) {
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  if (ec) throw std::runtime_error("cannot create folder " + dir + ": " + ec.message());
}

static void EnsureParent(const std::string& path) {
  auto parent = std::filesystem::path(path).parent_path();
  // A bare file name has an empty parent, and there is no folder to create for it.
  if (!parent.empty()) EnsureDir(parent.string());
}

// The single list behind WrittenFiles and the depfile, created on first use. A path is added only
// after its rename succeeds, and one written twice appears twice.
static std::vector<std::string>& Written() {
  static std::vector<std::string> files;
  return files;
}

const std::vector<std::string>& WrittenFiles() {
  return Written();
}

void WritePng(cairo_surface_t* surface, const std::string& path) {
  EnsureParent(path);
  cairo_surface_flush(surface);
  // Written to a temporary name first, so a build stopped half-way leaves no broken picture.
  std::string tmp = path + ".tmp";
  cairo_status_t st = cairo_surface_write_to_png(surface, tmp.c_str());
  if (st != CAIRO_STATUS_SUCCESS) {
    throw std::runtime_error("cannot write " + path + ": " + cairo_status_to_string(st));
  }
  std::filesystem::rename(tmp, path);
  Written().push_back(path);
}

void WriteFileBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
  EnsureParent(path);
  std::string tmp = path + ".tmp";
  {
    // The inner block closes the stream before the rename, so the buffered bytes have left it by
    // the time the file gets its final name.
    std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    if (!out) throw std::runtime_error("cannot write " + path);
  }
  std::filesystem::rename(tmp, path);
  Written().push_back(path);
}

void WriteJson(const nlohmann::json& j, const std::string& path) {
  // Indents by one space. Going through WriteFileBytes gives JSON the same temporary file, rename
  // and entry in the output list.
  std::string text = j.dump(1) + "\n";
  WriteFileBytes(path, std::vector<uint8_t>(text.begin(), text.end()));
}

// One horizontal box pass over every channel of the rows, reading from src into dst.
static void BoxPass(const uint8_t* src, uint8_t* dst, int w, int h, int stride, int channels,
                    int radius, bool horizontal) {
  // One loop serves both directions: n is the length of a line, step the byte distance between
  // neighbours along it. src and dst must be different buffers, because the sliding window still
  // reads samples behind the position just written.
  int n = horizontal ? w : h;
  int lines = horizontal ? h : w;
  int step = horizontal ? channels : stride;
  std::vector<int> acc(channels);
  int window = 2 * radius + 1;
  for (int l = 0; l < lines; ++l) {
    const uint8_t* s = horizontal ? src + l * stride : src + l * channels;
    uint8_t* d = horizontal ? dst + l * stride : dst + l * channels;
    std::fill(acc.begin(), acc.end(), 0);
    auto at = [&](int i, int c) -> int {
      // Positions past either end repeat the edge pixel, so the window always holds the same
      // number of samples.
      i = std::clamp(i, 0, n - 1);
      return s[i * step + c];
    };
    // Fills the sums with the window centred on position 0; from there each move costs one
    // addition and one subtraction per channel, whatever the radius.
    for (int c = 0; c < channels; ++c)
      for (int i = -radius; i <= radius; ++i) acc[c] += at(i, c);
    for (int i = 0; i < n; ++i) {
      for (int c = 0; c < channels; ++c) {
        // Adding half the window rounds to nearest. With radius 1 the window is 3, so a sum of 10
        // gives 11 / 3 = 3 and a sum of 11 gives 12 / 3 = 4.
        d[i * step + c] = static_cast<uint8_t>((acc[c] + window / 2) / window);
        acc[c] += at(i + radius + 1, c) - at(i - radius, c);
      }
    }
  }
}

void Blur(cairo_surface_t* surface, int radius) {
  if (radius <= 0) return;
  // Cairo must finish pending drawing before the pixels are touched directly, and be told
  // afterwards through mark_dirty that they changed.
  cairo_surface_flush(surface);
  int w = cairo_image_surface_get_width(surface);
  int h = cairo_image_surface_get_height(surface);
  int stride = cairo_image_surface_get_stride(surface);
  int channels = cairo_image_surface_get_format(surface) == CAIRO_FORMAT_A8 ? 1 : 4;
  uint8_t* data = cairo_image_surface_get_data(surface);
  std::vector<uint8_t> tmp(static_cast<size_t>(stride) * h);
  // Each round goes across into tmp and back down into data, so the result ends in the surface
  // itself. Ink spreads up to 3 * radius pixels: radius 4 needs 12 pixels of margin to fade out
  // fully.
  for (int pass = 0; pass < 3; ++pass) {
    BoxPass(data, tmp.data(), w, h, stride, channels, radius, true);
    BoxPass(tmp.data(), data, w, h, stride, channels, radius, false);
  }
  cairo_surface_mark_dirty(surface);
}

Box InkBounds(cairo_surface_t* surface) {
  cairo_surface_flush(surface);
  int w = cairo_image_surface_get_width(surface);
  int h = cairo_image_surface_get_height(surface);
  int stride = cairo_image_surface_get_stride(surface);
  const uint8_t* data = cairo_image_surface_get_data(surface);
  // The bounds start inverted, so the first inked pixel sets all four, and x1 still at -1 means
  // none was found.
  int x0 = w, y0 = h, x1 = -1, y1 = -1;
  for (int y = 0; y < h; ++y) {
    const uint32_t* row = reinterpret_cast<const uint32_t*>(data + size_t(y) * stride);
    for (int x = 0; x < w; ++x) {
      // Reads each pixel as a 32-bit word with alpha in the top byte, so the surface must be
      // ARGB32.
      if ((row[x] >> 24) == 0) continue;
      x0 = std::min(x0, x);
      x1 = std::max(x1, x);
      y0 = std::min(y0, y);
      y1 = std::max(y1, y);
    }
  }
  if (x1 < 0) return {};
  // Both ends are inclusive, hence the + 1: ink in columns 3 to 7 is 5 wide.
  return {x0, y0, x1 - x0 + 1, y1 - y0 + 1};
}

Image Thumbnail(cairo_surface_t* src, double sx, double sy, double sw, double sh, int w, int h) {
  Image out(w, h);
  // The smaller ratio makes the whole rectangle fit; sw and sh must be above zero. A 200 x 100
  // area in a 64 x 64 picture gets k = 0.32, is drawn 64 x 32 and starts 16 pixels down.
  double k = std::min(w / sw, h / sh);
  cairo_t* cr = out.cr();
  cairo_translate(cr, (w - sw * k) / 2, (h - sh * k) / 2);
  cairo_scale(cr, k, k);
  cairo_set_source_surface(cr, src, -sx, -sy);
  // The filter belongs to the source pattern, so it has to be set after the source is.
  cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
  // Filling just this rectangle keeps the parts of src around the chosen area out of the picture.
  cairo_rectangle(cr, 0, 0, sw, sh);
  cairo_fill(cr);
  cairo_surface_flush(out.surface());
  return out;
}

void RoundedRect(cairo_t* cr, double x, double y, double w, double h, double r) {
  // A radius over half the shorter side is cut down, so a 100 x 20 box asked for 30 gets 10 and
  // becomes a pill. Cairo joins the four arcs with the straight sides.
  r = std::min({r, w / 2, h / 2});
  cairo_new_sub_path(cr);
  cairo_arc(cr, x + w - r, y + r, r, -kPi / 2, 0);
  cairo_arc(cr, x + w - r, y + h - r, r, 0, kPi / 2);
  cairo_arc(cr, x + r, y + h - r, r, kPi / 2, kPi);
  cairo_arc(cr, x + r, y + r, r, kPi, 3 * kPi / 2);
  cairo_close_path(cr);
}

void PillBody(cairo_t* cr, double w, double h, Rgb top, Rgb bottom, double inset) {
  // The shadow is the rim's shape moved down by 4, so only a strip along the bottom stays visible
  // once the rim covers it.
  RoundedRect(cr, 2, 6, w - 4, h - 8, (h - 8) / 2);
  SetColor(cr, Shade(bottom, 0.55), 0.7);
  cairo_fill(cr);
  RoundedRect(cr, 2, 2, w - 4, h - 8, (h - 8) / 2);
  SetColor(cr, Hex(0xFFFFFF));
  cairo_fill(cr);
  cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, 0, h);
  AddStop(p, 0, Shade(top, 1.15));
  AddStop(p, 1, bottom);
  cairo_set_source(cr, p);
  // The extra 4 off the height matches the shorter rim, leaving a white border of inset - 2 all
  // round. With h = 60 and inset = 6 the rim spans 2 to 54 and the face 6 to 50.
  RoundedRect(cr, inset, inset, w - 2 * inset, h - 2 * inset - 4, (h - 2 * inset - 4) / 2);
  cairo_fill(cr);
  cairo_pattern_destroy(p);
}

void StarPath(cairo_t* cr, double cx, double cy, double outer, double inner, int points,
              double rotation) {
  cairo_new_sub_path(cr);
  for (int i = 0; i < points * 2; ++i) {
    // Even steps are tips and odd ones notches, half a tip spacing apart: 36 degrees for 5 points.
    // The default rotation puts the first tip straight up.
    double r = (i % 2 == 0) ? outer : inner;
    double a = rotation + kPi * i / points;
    cairo_line_to(cr, cx + r * std::cos(a), cy + r * std::sin(a));
  }
  cairo_close_path(cr);
}

void PolygonPath(cairo_t* cr, double cx, double cy, double r, int sides, double rotation) {
  cairo_new_sub_path(cr);
  for (int i = 0; i < sides; ++i) {
    double a = rotation + 2 * kPi * i / sides;
    cairo_line_to(cr, cx + r * std::cos(a), cy + r * std::sin(a));
  }
  cairo_close_path(cr);
}

void HeartPath(cairo_t* cr, double cx, double cy, double size) {
  // The classic parametric heart: x = 16 sin^3 t, y = 13 cos t - 5 cos 2t - 2 cos 3t - cos 4t,
  // 32 wide and about 29 tall, recentred on its box.
  const double k = size / 32.0;
  cairo_new_sub_path(cr);
  for (int i = 0; i < 160; ++i) {
    double t = 2 * kPi * i / 160;
    double x = 16 * std::pow(std::sin(t), 3);
    double y = 13 * std::cos(t) - 5 * std::cos(2 * t) - 2 * std::cos(3 * t) - std::cos(4 * t);
    // The curve's y runs from -17 to about 12, so adding 2.5 centres it. The minus sign turns it
    // upright, as cairo's y grows downwards.
    cairo_line_to(cr, cx + x * k, cy - (y + 2.5) * k);
  }
  cairo_close_path(cr);
}

// Draws only the piece from p1 to p2 and expects the current point to be at p1. The outer points
// set the slopes, which neighbouring pieces share, so joins are smooth. Tension 0 gives straight
// lines.
static void CatmullSegment(cairo_t* cr, Vec p0, Vec p1, Vec p2, Vec p3, double tension) {
  double k = tension / 6.0;
  Vec c1 = p1 + (p2 - p0) * k;
  Vec c2 = p2 - (p3 - p1) * k;
  cairo_curve_to(cr, c1.x, c1.y, c2.x, c2.y, p2.x, p2.y);
}

void SmoothClosed(cairo_t* cr, const std::vector<Vec>& pts, double tension) {
  size_t n = pts.size();
  if (n < 3) return;
  cairo_new_sub_path(cr);
  cairo_move_to(cr, pts[0].x, pts[0].y);
  for (size_t i = 0; i < n; ++i) {
    // Indices wrap round the ring: with 4 points, the first piece uses 3, 0, 1, 2. Adding n before
    // subtracting 1 keeps the unsigned index from going below zero.
    CatmullSegment(cr, pts[(i + n - 1) % n], pts[i], pts[(i + 1) % n], pts[(i + 2) % n], tension);
  }
  cairo_close_path(cr);
}

void SmoothOpen(cairo_t* cr, const std::vector<Vec>& pts, double tension) {
  size_t n = pts.size();
  if (n < 2) return;
  cairo_move_to(cr, pts[0].x, pts[0].y);
  for (size_t i = 0; i + 1 < n; ++i) {
    // An end has no outer neighbour, so the end point stands in for it. Two points therefore give
    // a straight line.
    Vec p0 = i == 0 ? pts[0] : pts[i - 1];
    Vec p3 = i + 2 < n ? pts[i + 2] : pts[n - 1];
    CatmullSegment(cr, p0, pts[i], pts[i + 1], p3, tension);
  }
}

void PolyPath(cairo_t* cr, const std::vector<Vec>& pts, bool close) {
  if (pts.empty()) return;
  cairo_new_sub_path(cr);
  for (const Vec& p : pts) cairo_line_to(cr, p.x, p.y);
  if (close) cairo_close_path(cr);
}

void BladePath(cairo_t* cr, Vec p0, Vec p1, Vec p2, Vec p3, double w, double startWidth,
               double bias) {
  const int steps = 48;
  std::vector<Vec> left, right;
  for (int i = 0; i <= steps; ++i) {
    double t = static_cast<double>(i) / steps;
    // Width swells to w at t = bias and narrows to a point at the tip.
    double profile =
        t < bias ? std::sin(0.5 * kPi * t / bias) : std::cos(0.5 * kPi * (t - bias) / (1 - bias));
    double half = 0.5 * w * profile;
    // A blunt start widens from startWidth instead of zero, and still reaches w at bias, so both
    // halves meet. With w = 10, startWidth = 4 and bias = 0.5, t = 0.25 gives half = 0.5 * (4 + 6
    // * 0.707), about 4.1.
    if (startWidth > 0 && t < bias) half = 0.5 * (startWidth + (w - startWidth) * profile);
    Vec p = Bezier(p0, p1, p2, p3, t);
    Vec n = Perp(Normalized(BezierTangent(p0, p1, p2, p3, t)));
    left.push_back(p + n * half);
    right.push_back(p - n * half);
  }
  cairo_new_sub_path(cr);
  for (const Vec& v : left) cairo_line_to(cr, v.x, v.y);
  // The right edge is walked backwards, so the outline goes out along one side and returns along
  // the other without crossing itself.
  for (auto it = right.rbegin(); it != right.rend(); ++it) cairo_line_to(cr, it->x, it->y);
  cairo_close_path(cr);
}

void Blade(cairo_t* cr, Vec p0, Vec p1, Vec p2, Vec p3, double w, double startWidth, double bias) {
  BladePath(cr, p0, p1, p2, p3, w, startWidth, bias);
  cairo_fill(cr);
}

void ReleaseLibraryCaches() {
  // No cairo object may still be in use here. Cairo goes first because its font caches can hold
  // fontconfig objects.
  cairo_debug_reset_static_data();
  FcFini();
}

// Make's escapes for a path in a depfile: spaces, '#' and '$'.
static std::string DepfilePath(const std::string& path) {
  std::string out;
  for (char c : std::filesystem::absolute(path).lexically_normal().string()) {
    if (c == ' ' || c == '#') out += '\\';
    if (c == '$') out += '$';
    out += c;
  }
  return out;
}

// Writes like WriteFileBytes but leaves the output list alone, so the stamp and depfile never list
// themselves.
static void WriteText(const std::string& path, const std::string& text) {
  EnsureParent(path);
  std::string tmp = path + ".tmp";
  {
    std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
    out << text;
    if (!out) throw std::runtime_error("cannot write " + path);
  }
  std::filesystem::rename(tmp, path);
}

// Runs f; what it throws (a picture or file that cannot be written, a cairo failure) is said on
// stderr and gives exit code 1.
template <class F>
static int Reporting(F&& f) {
  try {
    return f();
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s\n", e.what());
    return 1;
  }
}

int GeneratorMain(int argc, char** argv, int (*run)(int argc, char** argv)) {
  std::vector<char*> args;
  std::string stamp;
  for (int i = 0; i < argc; ++i) {
    if (std::string(argv[i]) == "--stamp" && i + 1 < argc) {
      // Takes the option and its value out of what run sees; if it is repeated, the last file
      // counts.
      stamp = argv[++i];
    } else if (std::string(argv[i]) == "--stamp") {
      std::fprintf(stderr, "--stamp needs a file\n");
      return 2;
    } else {
      args.push_back(argv[i]);
    }
  }
  // Keeps the usual argv convention of a closing null pointer, which the count passed to run
  // leaves out.
  args.push_back(nullptr);
  int rc = Reporting([&] { return run(int(args.size()) - 1, args.data()); });
  // A failed run leaves any earlier stamp untouched. Failing to write the depfile or stamp also
  // turns the exit code into 1.
  if (rc == 0 && !stamp.empty()) {
    rc = Reporting([&] {
      // The depfile first: the stamp, written last, is then newer than every output it names.
      std::string deps = DepfilePath(stamp) + ":";
      std::string list;
      for (const std::string& f : Written()) {
        deps += " \\\n " + DepfilePath(f);
        list += f + "\n";
      }
      WriteText(stamp + ".d", deps + "\n");
      WriteText(stamp, list);
      return 0;
    });
  }
  ReleaseLibraryCaches();
  return rc;
}

void CenteredText(cairo_t* cr, const std::string& text, double cx, double baseline, double size,
                  bool bold) {
  cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL,
                         bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
  cairo_set_font_size(cr, size);
  cairo_text_extents_t ext;
  cairo_text_extents(cr, text.c_str(), &ext);
  // Centres the ink rather than the advance width. With cx = 100, width 40 and bearing 3, the text
  // starts at 77 and its ink covers 80 to 120.
  cairo_move_to(cr, cx - ext.width / 2 - ext.x_bearing, baseline);
  // Adds the glyph outlines to the current path; nothing shows until that path is filled or
  // stroked.
  cairo_text_path(cr, text.c_str());
}

}  // namespace inkgen
