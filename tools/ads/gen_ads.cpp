// Draws the house ads that promote our companion game, Glamvale Salon: the bottom banner, the
// full-page interstitial and the layers of the rewarded "video", which the game animates.
#include <cstdio>
#include <exception>
#include <functional>
#include <string>
#include <vector>

#include "tools/common/Gen.h"
#include "tools/common/Glam.h"

using namespace inkgen;

namespace {

// Writes one PNG for each entry that AllPictures lists. Run makes an Image of the entry's size,
// hands its cairo context to the entry's draw function and saves the result under OUT_DIR/Ads. The
// full pages are layered from back to front, so the order of calls inside a draw function decides
// what covers what. Small helpers such as Prop and WordPill serve both the composed ads and the
// separate video layers, which keeps the two alike. Coordinates are fixed pixels, so an entry's
// size and the numbers in its draw function must change together.
constexpr int W = 720, H = 1280;

const Rgb kInk = Hex(0x3B2346);
const Rgb kPink = Hex(0xFF5C93), kPinkDark = Hex(0xD8336F);
const Rgb kPurple = Hex(0x9B6BFF), kPurpleDark = Hex(0x6B3FD6);
const Rgb kGreen = Hex(0x5CD16B), kGreenDark = Hex(0x2FA043);
const Rgb kGold = Hex(0xFFC93C);
const Rgb kWhite = Hex(0xFFFFFF);

void Sparkle(cairo_t* cr, double x, double y, double r, double alpha) {
  StarPath(cr, x, y, r, r * 0.28, 4);
  SetColor(cr, kWhite, alpha);
  cairo_fill(cr);
}

// The salon's page: a lilac-to-pink wash with soft rays from behind the girl and sparkles.
void PageBackground(cairo_t* cr, double w, double h, double rayY) {
  cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, 0, h);
  AddStop(p, 0, Hex(0xF1E4FF));
  AddStop(p, 0.55, Hex(0xFFE1EE));
  AddStop(p, 1, Hex(0xFFC9DD));
  cairo_set_source(cr, p);
  cairo_paint(cr);
  // The context holds its own reference to the source pattern, so ours can be dropped at once.
  cairo_pattern_destroy(p);
  cairo_save(cr);
  cairo_translate(cr, w / 2, rayY);
  // Sixteen wedges, each pi/16 wide at steps of pi/8, leave gaps as wide as the rays. They gather
  // in one path that is filled once below.
  for (int i = 0; i < 16; ++i) {
    double a = i * 2 * kPi / 16;
    cairo_move_to(cr, 0, 0);
    cairo_arc(cr, 0, 0, h, a, a + kPi / 16);
    cairo_close_path(cr);
  }
  // The gradient is centred on the translated origin, the hub of the rays. On a 1280-pixel page it
  // fades out at 768 pixels, just beyond the farthest corner.
  cairo_pattern_t* rays = cairo_pattern_create_radial(0, 0, 0, 0, 0, h * 0.6);
  AddStop(rays, 0, kWhite, 0.75);
  AddStop(rays, 1, kWhite, 0);
  cairo_set_source(cr, rays);
  cairo_fill(cr);
  cairo_pattern_destroy(rays);
  cairo_restore(cr);
  // The seed is fixed, so the interstitial and video-bg, which have the same size, get the same
  // scatter and differ only in the height of the rays.
  Rng rng(7);
  for (int i = 0; i < 26; ++i) {
    double x = rng.Range(20, w - 20), y = rng.Range(20, h - 20);
    Sparkle(cr, x, y, rng.Range(6, 16), rng.Range(0.5, 0.95));
  }
  for (int i = 0; i < 10; ++i) {
    double x = rng.Range(0, w), y = rng.Range(0, h), r = rng.Range(20, 60);
    cairo_arc(cr, x, y, r, 0, 2 * kPi);
    SetColor(cr, i % 2 ? kPink : kPurple, 0.08);
    cairo_fill(cr);
  }
}

// A glossy pill with a word on it, filling a w x h box at the origin.
void WordPill(cairo_t* cr, double w, double h, const std::string& word, Rgb top, Rgb bottom) {
  // Everything scales with h. At h = 120 the inset is 9.6 and the highlight is 31.2 high with a
  // radius of half that, so its ends are round.
  const double inset = h * 0.08;
  PillBody(cr, w, h, top, bottom, inset);
  RoundedRect(cr, h * 0.3, inset + 3, w - h * 0.6, h * 0.26, h * 0.13);
  cairo_set_source_rgba(cr, 1, 1, 1, 0.25);
  cairo_fill(cr);
  double size = h * 0.42;
  // The word is drawn twice: first a dark copy, then the white one about 4 pixels higher at h =
  // 120, which leaves a drop shadow.
  SetColor(cr, Shade(bottom, 0.6), 0.6);
  CenteredText(cr, word, w / 2, h * 0.5 + size * 0.38 + 2, size);
  cairo_fill(cr);
  SetColor(cr, kWhite);
  CenteredText(cr, word, w / 2, h * 0.5 + size * 0.36 - 1, size);
  cairo_fill(cr);
}

// The small "AD" tag every house ad carries, at (x, y).
void AdTag(cairo_t* cr, double x, double y) {
  RoundedRect(cr, x, y, 44, 26, 8);
  SetColor(cr, kInk, 0.75);
  cairo_fill(cr);
  SetColor(cr, kWhite);
  CenteredText(cr, "AD", x + 22, y + 19, 16);
  cairo_fill(cr);
}

// (x, y) is where the drawing's own origin lands, not its centre; callers subtract a scaled offset
// to centre a point of it.
void Girl(cairo_t* cr, double x, double y, double scale) {
  cairo_save(cr);
  cairo_translate(cr, x, y);
  cairo_scale(cr, scale, scale);
  GlamGirl(cr);
  cairo_restore(cr);
}

// fn draws in a 100 x 100 box. Its middle (50, 50) is moved to the origin, scaled to size, turned
// by angle and placed at (cx, cy).
void Prop(cairo_t* cr, void (*fn)(cairo_t*), double cx, double cy, double size, double angle) {
  cairo_save(cr);
  cairo_translate(cr, cx, cy);
  cairo_rotate(cr, angle);
  // A white disc behind so the prop reads on any part of the page.
  cairo_arc(cr, 0, 4, size * 0.56, 0, 2 * kPi);
  SetColor(cr, kPurpleDark, 0.18);
  cairo_fill(cr);
  cairo_arc(cr, 0, 0, size * 0.56, 0, 2 * kPi);
  SetColor(cr, kWhite);
  cairo_fill(cr);
  cairo_scale(cr, size / 100, size / 100);
  cairo_translate(cr, -50, -50);
  fn(cr);
  cairo_restore(cr);
}

void Banner(cairo_t* cr) {
  cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, 720, 0);
  AddStop(p, 0, Hex(0xF1E4FF));
  AddStop(p, 1, Hex(0xFFD6E6));
  cairo_set_source(cr, p);
  cairo_paint(cr);
  cairo_pattern_destroy(p);
  cairo_rectangle(cr, 0, 0, 720, 4);
  SetColor(cr, kPurple);
  cairo_fill(cr);
  Rng rng(3);
  for (int i = 0; i < 8; ++i) Sparkle(cr, rng.Range(110, 520), rng.Range(14, 90), 6, 0.9);
  // The girl's face in a round frame.
  cairo_save(cr);
  cairo_arc(cr, 60, 52, 42, 0, 2 * kPi);
  SetColor(cr, kWhite);
  // Preserving the path lets the same circle become the clip on the next line.
  cairo_fill_preserve(cr);
  cairo_clip(cr);
  // Puts the drawing's point (200, 205) at the frame's centre (60, 52).
  Girl(cr, 60 - 200 * 0.3, 52 - 205 * 0.3, 0.3);
  cairo_restore(cr);
  // The ring is stroked after the restore, because the clip would cut off the outer half of its
  // 4-pixel line.
  cairo_arc(cr, 60, 52, 42, 0, 2 * kPi);
  SetColor(cr, kPink);
  cairo_set_line_width(cr, 4);
  cairo_stroke(cr);
  SetColor(cr, kInk);
  cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
  cairo_set_font_size(cr, 32);
  cairo_move_to(cr, 118, 46);
  cairo_show_text(cr, "Glamvale Salon");
  cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
  cairo_set_font_size(cr, 22);
  SetColor(cr, Hex(0x6A4A78));
  cairo_move_to(cr, 118, 80);
  cairo_show_text(cr, "Hair, nails & make-up!");
  cairo_save(cr);
  cairo_translate(cr, 494, 15);
  WordPill(cr, 170, 70, "PLAY", kGreen, kGreenDark);
  cairo_restore(cr);
  AdTag(cr, 670, 37);
}

void Interstitial(cairo_t* cr) {
  PageBackground(cr, W, H, 640);
  GlamLogo(cr, W / 2.0, 190, 62);
  // The girl in a big round spotlight.
  cairo_arc(cr, W / 2.0, 640, 300, 0, 2 * kPi);
  SetColor(cr, kWhite, 0.55);
  cairo_fill(cr);
  cairo_save(cr);
  cairo_arc(cr, W / 2.0, 640, 300, 0, 2 * kPi);
  // Joined with the circle, this rectangle widens the clip: the girl is cut to the round spotlight
  // above y = 640 but may spread past it below, down to y = 970.
  cairo_rectangle(cr, 0, 640, W, 330);
  cairo_clip(cr);
  Girl(cr, W / 2.0 - 200 * 1.3, 330, 1.3);
  cairo_restore(cr);
  Prop(cr, GlamLipstick, 118, 470, 120, -0.2);
  Prop(cr, GlamVarnish, 610, 520, 120, 0.15);
  Prop(cr, GlamDryer, 104, 820, 120, 0.1);
  Prop(cr, GlamComb, 620, 850, 120, -0.1);
  // Tagline card and the call to action.
  RoundedRect(cr, 70, 990, 580, 74, 37);
  SetColor(cr, kWhite, 0.9);
  cairo_fill(cr);
  SetColor(cr, kInk);
  CenteredText(cr, "Style her hair, nails & make-up!", W / 2.0, 1038, 30);
  cairo_fill(cr);
  cairo_save(cr);
  cairo_translate(cr, 160, 1092);
  WordPill(cr, 400, 120, "PLAY FREE", kPink, kPinkDark);
  cairo_restore(cr);
  AdTag(cr, 24, 24);
}

// path is a bare name; Run adds the folder and the extension.
struct Picture {
  std::string path;
  int w, h;
  std::function<void(cairo_t*)> draw;
};

std::vector<Picture> AllPictures() {
  // The returned lambda copies fn, so it stays valid after this call. With size 100 the disc's
  // radius is 56, and centring it at y = 58 leaves room for the shadow: the two span y = 2 to 118
  // of the 120-pixel tile.
  auto prop = [](void (*fn)(cairo_t*)) {
    return [fn](cairo_t* c) { Prop(c, fn, 60, 58, 100, 0); };
  };
  return {
      {"banner", 720, 100, Banner},
      {"interstitial", W, H, Interstitial},
      {"video-bg", W, H, [](cairo_t* c) { PageBackground(c, W, H, 620); }},
      {"video-hero", 520, 624, [](cairo_t* c) { Girl(c, 0, 0, 1.3); }},
      {"video-logo", 600, 240, [](cairo_t* c) { GlamLogo(c, 300, 110, 62); }},
      {"video-cta", 400, 120,
       [](cairo_t* c) { WordPill(c, 400, 120, "PLAY FREE", kPink, kPinkDark); }},
      {"video-lipstick", 120, 120, prop(GlamLipstick)},
      {"video-varnish", 120, 120, prop(GlamVarnish)},
      {"video-dryer", 120, 120, prop(GlamDryer)},
      {"video-comb", 120, 120, prop(GlamComb)},
  };
}

}  // namespace

static int Run(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s OUT_DIR\n", argv[0]);
    return 2;
  }
  for (const Picture& p : AllPictures()) {
    Image img(p.w, p.h);
    p.draw(img.cr());
    WritePng(img.surface(), std::string(argv[1]) + "/Ads/" + p.path + ".png");
  }
  return 0;
}

int main(int argc, char** argv) {
  return GeneratorMain(argc, argv, Run);
}
