// Draws the studio backgrounds of the catalogue: full portrait pages (720 x 1280) with calm
// moods, so the girl and the buttons stand out in front of them; and their 90 x 160 grid
// thumbnails.
#include <cmath>
#include <cstdio>
#include <exception>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "game/common/Catalogue.h"
#include "tools/common/Gen.h"

using namespace inkgen;

namespace {

// Paints one portrait page for each backdrop name in the catalogue and saves it with a thumbnail.
// Run looks up the painter by name, gives it a fresh W x H image and numbers the files by
// catalogue position. Each painter works from back to front: wall, floor, then Vignette last so
// that the darkening lies over everything. Wall patterns may run past kFloor because the opaque
// floor, drawn later, hides the excess. Painters that scatter details own a generator with a fixed
// seed, so changing one backdrop doesn't disturb another.
constexpr int W = 720, H = 1280;
constexpr double kFloor = 1010;  // where wall meets floor

// Clear within 320 pixels of (360, 576), then darkening outwards. Full strength would be reached
// at 1088 pixels, beyond the page, so the bottom corners get about 61% of it: 0.28 for a strength
// of 0.45. It paints the whole page, so call it last.
void Vignette(cairo_t* cr, double strength) {
  cairo_pattern_t* p =
      cairo_pattern_create_radial(W / 2.0, H * 0.45, H * 0.25, W / 2.0, H * 0.45, H * 0.85);
  cairo_pattern_add_color_stop_rgba(p, 0, 0, 0, 0, 0);
  cairo_pattern_add_color_stop_rgba(p, 1, 0, 0, 0, strength);
  cairo_set_source(cr, p);
  cairo_paint(cr);
  cairo_pattern_destroy(p);
}

// Fills only the band from y0 to y1 across the full width, and both colours are reached exactly at
// its edges, so bands can be stacked.
void VerticalGradient(cairo_t* cr, double y0, double y1, Rgb a, Rgb b) {
  cairo_pattern_t* p = cairo_pattern_create_linear(0, y0, 0, y1);
  AddStop(p, 0, a);
  AddStop(p, 1, b);
  cairo_set_source(cr, p);
  cairo_rectangle(cr, 0, y0, W, y1 - y0);
  cairo_fill(cr);
  cairo_pattern_destroy(p);
}

// A wooden floor in perspective below the wall, with a soft shadow where they meet.
void WoodFloor(cairo_t* cr, Rgb wood, double y = kFloor) {
  VerticalGradient(cr, y, H, Shade(wood, 0.85), wood);
  SetColor(cr, Shade(wood, 0.7), 0.6);
  cairo_set_line_width(cr, 2);
  // The board lines are 40 pixels apart at the wall and 110 at the page's bottom, which gives the
  // perspective. Twelve to each side reach 480 pixels from the middle at the wall, more than the
  // half width of 360, so the corners aren't left bare.
  for (int i = -12; i <= 12; ++i) {
    cairo_move_to(cr, W / 2.0 + i * 40, y);
    cairo_line_to(cr, W / 2.0 + i * 110, H);
  }
  cairo_stroke(cr);
  cairo_pattern_t* p = cairo_pattern_create_linear(0, y, 0, y + 60);
  cairo_pattern_add_color_stop_rgba(p, 0, 0, 0, 0, 0.35);
  cairo_pattern_add_color_stop_rgba(p, 1, 0, 0, 0, 0);
  cairo_set_source(cr, p);
  cairo_rectangle(cr, 0, y, W, 60);
  cairo_fill(cr);
  cairo_pattern_destroy(p);
  // Skirting board.
  SetColor(cr, Shade(wood, 1.25));
  // The skirting rises 26 pixels above y and covers the bottom of the wall, so the wall must be
  // finished before this function is called. Patterns that stop a little short of kFloor are
  // hidden by it too.
  cairo_rectangle(cr, 0, y - 26, W, 26);
  cairo_fill(cr);
  SetColor(cr, Shade(wood, 0.75));
  cairo_rectangle(cr, 0, y - 4, W, 4);
  cairo_fill(cr);
}

// Draws the shape twice: a wide blurred stroke for the halo, then a thin bright one for the tube.
// path is called once for each and must only build a path, in page coordinates, because the halo
// comes from a page-sized layer placed at the origin.
void Glow(cairo_t* cr, const std::function<void(cairo_t*)>& path, Rgb color, double width) {
  Image glow(W, H);
  cairo_t* g = glow.cr();
  path(g);
  SetColor(g, color, 0.9);
  cairo_set_line_width(g, width * 4);
  cairo_set_line_cap(g, CAIRO_LINE_CAP_ROUND);
  cairo_set_line_join(g, CAIRO_LINE_JOIN_ROUND);
  cairo_stroke(g);
  // Blurring a separate layer keeps the wall behind the light sharp.
  Blur(glow.surface(), 18);
  cairo_set_source_surface(cr, glow.surface(), 0, 0);
  cairo_paint_with_alpha(cr, 0.8);
  path(cr);
  SetColor(cr, Shade(color, 1.5));
  cairo_set_line_width(cr, width);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_stroke(cr);
}

void Bricks(cairo_t* cr) {
  Rng rng(1);
  Rgb mortar = Hex(0xD9C3B0), brick = Hex(0xB5654A);
  SetColor(cr, mortar);
  cairo_paint(cr);
  const double bw = 96, bh = 40, gap = 6;
  // Twenty-two rows fit; the last ends at y = 1006, and the skirting covers the strip of mortar
  // left below it.
  for (int row = 0; row * (bh + gap) < kFloor; ++row) {
    double off = (row % 2) * bw / 2;
    // Starting at column -1 fills the gap that the half-brick shift opens at the left edge of odd
    // rows.
    for (int col = -1; col * (bw + gap) < W + bw; ++col) {
      double x = col * (bw + gap) + off, y = row * (bh + gap);
      Rgb c = Shade(brick, rng.Range(0.86, 1.08));
      RoundedRect(cr, x, y, bw, bh, 4);
      SetColor(cr, c);
      cairo_fill(cr);
      // A paler strip along the top of each brick suggests light from above.
      RoundedRect(cr, x + 4, y + 3, bw - 8, bh * 0.35, 3);
      SetColor(cr, Shade(c, 1.08), 0.5);
      cairo_fill(cr);
    }
  }
  WoodFloor(cr, Hex(0x7A5238));
  Vignette(cr, 0.45);
}

void Neon(cairo_t* cr) {
  VerticalGradient(cr, 0, kFloor, Hex(0x2A1840), Hex(0x3C2257));
  // Faint panel lines on the wall.
  SetColor(cr, Hex(0x4A2D6A), 0.6);
  cairo_set_line_width(cr, 3);
  for (int i = 1; i < 6; ++i) {
    cairo_move_to(cr, i * 120, 0);
    cairo_line_to(cr, i * 120, kFloor);
  }
  cairo_stroke(cr);
  // This backdrop has its own dark floor in place of WoodFloor, so that the coloured reflection
  // shows on it.
  VerticalGradient(cr, kFloor, H, Hex(0x1C1028), Hex(0x2A1840));
  Glow(
      cr, [](cairo_t* c) { HeartPath(c, 150, 210, 150); }, Hex(0xFF4FA0), 6);
  Glow(
      cr, [](cairo_t* c) { StarPath(c, 590, 150, 60, 26, 5); }, Hex(0x4FE3FF), 5);
  Glow(
      cr,
      [](cairo_t* c) {
        cairo_move_to(c, 420, 330);
        // Thirteen points, 20 pixels apart, alternate 18 pixels below and above y = 330 to make
        // the zigzag.
        for (int k = 0; k <= 12; ++k) cairo_line_to(c, 420 + k * 20, 330 + (k % 2 ? -18 : 18));
      },
      Hex(0xB26BFF), 5);
  // The floor reflects the lights a little.
  cairo_pattern_t* p = cairo_pattern_create_radial(W / 2.0, H, 10, W / 2.0, H, 500);
  // A faint pink light centred on the middle of the bottom edge; the rectangle below keeps it off
  // the wall.
  cairo_pattern_add_color_stop_rgba(p, 0, 1, 0.3, 0.6, 0.18);
  cairo_pattern_add_color_stop_rgba(p, 1, 1, 0.3, 0.6, 0);
  cairo_set_source(cr, p);
  cairo_rectangle(cr, 0, kFloor, W, H - kFloor);
  cairo_fill(cr);
  cairo_pattern_destroy(p);
  Vignette(cr, 0.5);
}

void Planks(cairo_t* cr) {
  Rng rng(3);
  Rgb wood = Hex(0xC8955E);
  const double pw = 90;
  // Eight planks of 90 pixels fill the 720-pixel width exactly.
  for (int i = 0; i * pw < W; ++i) {
    Rgb c = Shade(wood, rng.Range(0.9, 1.06));
    SetColor(cr, c);
    cairo_rectangle(cr, i * pw, 0, pw, kFloor);
    cairo_fill(cr);
    // Grain lines.
    for (int g = 0; g < 7; ++g) {
      // The margin of 8 exceeds the 4-pixel sway, so the grain stays inside its own plank.
      double x = i * pw + rng.Range(8, pw - 8);
      cairo_move_to(cr, x, 0);
      // Adding g shifts the wave from line to line, so neighbouring grain lines don't run
      // parallel. The last point is at y = 1000, behind the skirting.
      for (int y = 0; y <= kFloor; y += 40) cairo_line_to(cr, x + 4 * std::sin(y * 0.01 + g), y);
      SetColor(cr, Shade(c, 0.85), 0.35);
      cairo_set_line_width(cr, rng.Range(1, 2.5));
      cairo_stroke(cr);
    }
    // The dark strip goes on after the grain and marks the joint at the plank's left edge.
    SetColor(cr, Shade(wood, 0.6), 0.8);
    cairo_rectangle(cr, i * pw, 0, 3, kFloor);
    cairo_fill(cr);
  }
  WoodFloor(cr, Hex(0x8A5A36));
  Vignette(cr, 0.4);
}

void Tiles(cairo_t* cr) {
  Rgb grout = Hex(0xCFD8D8), tile = Hex(0xF6F8F7), teal = Hex(0x3E9C9A);
  SetColor(cr, grout);
  cairo_paint(cr);
  const double tw = 80, th = 40, g = 4;
  // The last row starts at 572 and reaches 612; the teal panel and its border, drawn afterwards,
  // cover the overlap.
  for (int row = 0; row * (th + g) < 600; ++row) {
    double off = (row % 2) * tw / 2;
    for (int col = -1; col * (tw + g) < W + tw; ++col) {
      double x = col * (tw + g) + off, y = row * (th + g);
      RoundedRect(cr, x, y, tw, th, 6);
      // The gradient uses page coordinates, so each tile needs one placed at its own y to get the
      // same shading.
      cairo_pattern_t* p = cairo_pattern_create_linear(0, y, 0, y + th);
      AddStop(p, 0, Shade(tile, 1.0));
      AddStop(p, 1, Shade(tile, 0.93));
      cairo_set_source(cr, p);
      cairo_fill(cr);
      cairo_pattern_destroy(p);
    }
  }
  VerticalGradient(cr, 600, kFloor, teal, Shade(teal, 0.85));
  SetColor(cr, Shade(teal, 1.3));
  // The border spans y = 596 to 610 and hides the line where tiles and teal meet.
  cairo_rectangle(cr, 0, 596, W, 14);
  cairo_fill(cr);
  // Checked floor of small hexagons would be busy: a plain warm floor instead.
  WoodFloor(cr, Hex(0x9C7456));
  Vignette(cr, 0.35);
}

// (x, y) is the stalk end and the tip lies len away in the direction of angle. As y grows
// downwards, -pi/2 points straight up. The two curves mirror each other about the midrib.
void Leaf(cairo_t* cr, double x, double y, double angle, double len, Rgb color) {
  cairo_save(cr);
  cairo_translate(cr, x, y);
  cairo_rotate(cr, angle);
  cairo_move_to(cr, 0, 0);
  cairo_curve_to(cr, len * 0.3, -len * 0.28, len * 0.8, -len * 0.22, len, 0);
  cairo_curve_to(cr, len * 0.8, len * 0.22, len * 0.3, len * 0.28, 0, 0);
  SetColor(cr, color);
  cairo_fill(cr);
  cairo_move_to(cr, 0, 0);
  cairo_line_to(cr, len * 0.95, 0);
  SetColor(cr, Shade(color, 0.7), 0.8);
  cairo_set_line_width(cr, 2);
  cairo_stroke(cr);
  cairo_restore(cr);
}

void Concrete(cairo_t* cr) {
  Rng rng(5);
  SetColor(cr, Hex(0xB9BCBE));
  cairo_paint(cr);
  // Mottled surface and the tie holes of cast concrete.
  for (int i = 0; i < 260; ++i) {
    double x = rng.Range(0, W), y = rng.Range(0, kFloor), r = rng.Range(20, 90);
    cairo_pattern_t* p = cairo_pattern_create_radial(x, y, 0, x, y, r);
    // Each blot is black or white at 5% at most, so the many overlaps add up to a gentle mottling
    // without changing the overall grey much.
    double v = rng.Uniform() < 0.5 ? 0 : 1;
    cairo_pattern_add_color_stop_rgba(p, 0, v, v, v, 0.05);
    cairo_pattern_add_color_stop_rgba(p, 1, v, v, v, 0);
    cairo_set_source(cr, p);
    // Painting the whole page is fine here, since the gradient stays fully transparent beyond r.
    cairo_paint(cr);
    cairo_pattern_destroy(p);
  }
  SetColor(cr, Hex(0x9A9EA1));
  cairo_set_line_width(cr, 2);
  // Joints at 250, 500 and 750 and one down the middle divide the wall into slabs; the holes below
  // sit half way between the horizontal joints, at 125, 375, 625 and 875.
  for (int row = 1; row < 4; ++row) {
    cairo_move_to(cr, 0, row * 250);
    cairo_line_to(cr, W, row * 250);
  }
  cairo_move_to(cr, W / 2.0, 0);
  cairo_line_to(cr, W / 2.0, kFloor);
  cairo_stroke(cr);
  for (int row = 0; row < 4; ++row)
    for (int col = 0; col < 4; ++col) {
      cairo_arc(cr, 90 + col * 180, 125 + row * 250, 6, 0, 2 * kPi);
      SetColor(cr, Hex(0x8A8E91));
      cairo_fill(cr);
    }
  WoodFloor(cr, Hex(0x6E6A66));
  // Potted plants at both sides.
  for (int s = 0; s < 2; ++s) {
    double x = s ? 640 : 80;
    for (int k = 0; k < 9; ++k) {
      // Nine leaves fan out about 64 degrees to either side of upright, and the extra 0.1 tilts
      // each plant towards its own edge of the page, away from the girl.
      double a = -kPi / 2 + (k - 4) * 0.28 + (s ? 0.1 : -0.1);
      Leaf(cr, x, 900, a, 150 + 30 * std::cos(k), Shade(Hex(0x3F7D4E), 0.85 + 0.05 * (k % 3)));
    }
    // The pot is drawn after the leaves and its rim is at 890, so it covers their stalk ends at
    // 900.
    cairo_move_to(cr, x - 60, 890);
    cairo_line_to(cr, x + 60, 890);
    cairo_line_to(cr, x + 46, 1000);
    cairo_line_to(cr, x - 46, 1000);
    cairo_close_path(cr);
    SetColor(cr, Hex(0xE8DCCB));
    cairo_fill(cr);
  }
  Vignette(cr, 0.35);
}

// Only adds to the current path; the caller fills it. The points are transformed as they are
// added, and cairo's restore doesn't discard the path, so the motif keeps its place and size.
void DamaskMotif(cairo_t* cr, double x, double y, double s) {
  cairo_save(cr);
  cairo_translate(cr, x, y);
  cairo_scale(cr, s, s);
  // side flips the sign of x, which draws the right half as a mirror image of the left.
  for (int side = -1; side <= 1; side += 2) {
    cairo_move_to(cr, 0, -60);
    cairo_curve_to(cr, side * 40, -40, side * 50, 0, side * 20, 20);
    cairo_curve_to(cr, side * 50, 30, side * 40, 60, 0, 70);
    cairo_curve_to(cr, side * 20, 40, side * 10, 30, 0, 20);
    cairo_close_path(cr);
    cairo_move_to(cr, side * 10, -10);
    cairo_curve_to(cr, side * 30, -20, side * 40, -40, side * 30, -56);
    cairo_curve_to(cr, side * 50, -40, side * 44, -10, side * 10, -10);
  }
  cairo_restore(cr);
}

void Damask(cairo_t* cr) {
  Rgb base = Hex(0xC98B93);
  SetColor(cr, base);
  cairo_paint(cr);
  for (int row = 0; row < 9; ++row)
    for (int col = 0; col < 5; ++col) {
      // Odd rows move half a column sideways, so the motifs interlock instead of standing in
      // columns.
      double x = col * 180 + (row % 2) * 90, y = row * 130;
      DamaskMotif(cr, x, y, 0.9);
    }
  SetColor(cr, Shade(base, 1.12));
  // One fill colours all 45 motifs gathered in the path.
  cairo_fill(cr);
  // Wainscot panels.
  VerticalGradient(cr, 760, kFloor, Hex(0xF1E4DA), Hex(0xE4D2C4));
  SetColor(cr, Hex(0xD5BFAE));
  cairo_set_line_width(cr, 4);
  for (int i = 0; i < 4; ++i) {
    // Four panels of 150 with gaps and margins of 24 span the 720 pixels exactly.
    RoundedRect(cr, 24 + i * 174, 790, 150, 180, 6);
    cairo_stroke(cr);
  }
  // The rail from 752 to 766 covers the edge where the wallpaper gives way to the panels at 760.
  cairo_rectangle(cr, 0, 752, W, 14);
  SetColor(cr, Hex(0xFFF6EE));
  cairo_fill(cr);
  WoodFloor(cr, Hex(0x8E5E48));
  Vignette(cr, 0.35);
}

void FlashWall(cairo_t* cr) {
  VerticalGradient(cr, 0, kFloor, Hex(0xFAD7DE), Hex(0xF4C1CC));
  // Framed flash sheets, as on a studio wall.
  struct F {
    // motif picks the drawing in the switch below; a value without a case of its own gets the
    // lettering.
    double x, y, w, h;
    int motif;
  };
  const F frames[] = {{40, 90, 150, 190, 0},
                      {530, 80, 150, 150, 1},
                      {56, 330, 120, 120, 2},
                      {540, 280, 130, 170, 3},
                      {240, 40, 240, 60, 4}};
  for (const F& f : frames) {
    RoundedRect(cr, f.x + 6, f.y + 8, f.w, f.h, 6);
    SetColor(cr, Rgb{0, 0, 0, 0.12});
    cairo_fill(cr);
    RoundedRect(cr, f.x, f.y, f.w, f.h, 6);
    SetColor(cr, Hex(0xFFFFFF));
    cairo_fill(cr);
    // The path is built again because filling the sheet used it up.
    RoundedRect(cr, f.x, f.y, f.w, f.h, 6);
    SetColor(cr, Hex(0xC9A27E));
    cairo_set_line_width(cr, 8);
    cairo_stroke(cr);
    // r follows the shorter side, so a motif fits its frame whatever the shape: 150 x 190 gives r
    // = 48 and a heart of size 96.
    double cx = f.x + f.w / 2, cy = f.y + f.h / 2, r = std::min(f.w, f.h) * 0.32;
    SetColor(cr, Hex(0xE0647E));
    switch (f.motif) {
      case 0:
        HeartPath(cr, cx, cy, r * 2);
        cairo_fill(cr);
        break;
      case 1:
        StarPath(cr, cx, cy, r, r * 0.42, 5);
        cairo_fill(cr);
        break;
      case 2:
        SetColor(cr, Hex(0x5A9AA8));
        cairo_arc(cr, cx, cy, r, 0, 2 * kPi);
        cairo_set_line_width(cr, 6);
        cairo_stroke(cr);
        break;
      case 3:
        SetColor(cr, Hex(0x5A9AA8));
        StarPath(cr, cx, cy, r, r * 0.3, 4, 0);
        cairo_fill(cr);
        break;
      default:
        SetColor(cr, Hex(0xE0647E));
        CenteredText(cr, "INK", cx, cy + 14, 40);
        cairo_fill(cr);
        break;
    }
  }
  // A shelf with little pots.
  SetColor(cr, Hex(0xC9A27E));
  cairo_rectangle(cr, 480, 560, 220, 14);
  cairo_fill(cr);
  for (int i = 0; i < 4; ++i) {
    // The pots end at y = 560, the top of the shelf, so they stand on it.
    RoundedRect(cr, 494 + i * 52, 520, 36, 40, 6);
    SetColor(cr, i % 2 ? Hex(0x5A9AA8) : Hex(0xFFFFFF));
    cairo_fill(cr);
  }
  WoodFloor(cr, Hex(0xD7B08E));
  Vignette(cr, 0.25);
}

void Checker(cairo_t* cr) {
  VerticalGradient(cr, 0, kFloor, Hex(0xA8DCCB), Hex(0x8CCAB6));
  SetColor(cr, Hex(0xFFFFFF), 0.25);
  for (int i = 0; i < 8; ++i) {
    cairo_rectangle(cr, i * 96 + 30, 0, 36, kFloor);
  }
  cairo_fill(cr);
  // A checkerboard floor in perspective.
  SetColor(cr, Hex(0xF4EFE6));
  cairo_rectangle(cr, 0, kFloor, W, H - kFloor);
  cairo_fill(cr);
  const int n = 10;
  for (int row = 0; row < 8; ++row) {
    double t0 = row / 8.0, t1 = (row + 1) / 8.0;
    // Squaring makes the rows deeper towards the viewer: the first is about 4 pixels high, the
    // last about 63.
    double y0 = kFloor + (H - kFloor) * t0 * t0, y1 = kFloor + (H - kFloor) * t1 * t1;
    for (int col = -n; col < n; ++col) {
      // Skips every other square. For a negative odd sum the remainder is -1, which is still not
      // 0, so the pattern carries on left of the middle.
      if ((row + col) % 2 == 0) continue;
      // Squares widen from 60 pixels at the wall to 140 at the front. A row's lower spacing equals
      // the next row's upper one, so their corners meet.
      double sp0 = 60 + 80 * t0, sp1 = 60 + 80 * t1;
      cairo_move_to(cr, W / 2.0 + col * sp0, y0);
      cairo_line_to(cr, W / 2.0 + (col + 1) * sp0, y0);
      cairo_line_to(cr, W / 2.0 + (col + 1) * sp1, y1);
      cairo_line_to(cr, W / 2.0 + col * sp1, y1);
      cairo_close_path(cr);
    }
  }
  SetColor(cr, Hex(0x2E3440));
  cairo_fill(cr);
  SetColor(cr, Hex(0xE86A7A));
  cairo_rectangle(cr, 0, kFloor - 30, W, 30);
  cairo_fill(cr);
  Vignette(cr, 0.35);
}

void Curtain(cairo_t* cr) {
  Rgb red = Hex(0x9E2A3A);
  // Eighteen folds of 42 pixels cover 756, slightly more than the width. Each is dark at both
  // sides and light in the middle, so neighbours meet in a shadow.
  for (int i = 0; i < 18; ++i) {
    double x = i * 42;
    cairo_pattern_t* p = cairo_pattern_create_linear(x, 0, x + 42, 0);
    AddStop(p, 0, Shade(red, 0.6));
    AddStop(p, 0.5, Shade(red, 1.15));
    AddStop(p, 1, Shade(red, 0.6));
    cairo_set_source(cr, p);
    cairo_rectangle(cr, x, 0, 42, kFloor);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
  }
  // Gold rail and a spotlight from above.
  VerticalGradient(cr, 0, 40, Hex(0xE8C46A), Hex(0xA07A2E));
  cairo_pattern_t* p = cairo_pattern_create_radial(W / 2.0, 300, 20, W / 2.0, 300, 600);
  cairo_pattern_add_color_stop_rgba(p, 0, 1, 0.9, 0.7, 0.25);
  cairo_pattern_add_color_stop_rgba(p, 1, 1, 0.9, 0.7, 0);
  cairo_set_source(cr, p);
  // The warm light falls over the curtain and the rail; the floor is painted afterwards and so
  // stays out of it.
  cairo_paint(cr);
  cairo_pattern_destroy(p);
  WoodFloor(cr, Hex(0x4E3226));
  Vignette(cr, 0.55);
}

void Marble(cairo_t* cr) {
  Rng rng(10);
  VerticalGradient(cr, 0, kFloor, Hex(0xF5F3F0), Hex(0xE9E5E0));
  // Veins: wandering soft lines.
  for (int v = 0; v < 14; ++v) {
    double x = rng.Range(-100, W + 100), y = rng.Range(-50, kFloor);
    double a = rng.Range(0.3, 1.2);
    cairo_move_to(cr, x, y);
    for (int k = 0; k < 30; ++k) {
      // The heading changes by at most 0.35 radians per 30-pixel step and keeps its earlier turns,
      // so a vein wanders in bends rather than jittering about a straight line.
      a += rng.Range(-0.35, 0.35);
      x += std::cos(a) * 30, y += std::sin(a) * 30;
      cairo_line_to(cr, x, y);
    }
    SetColor(cr, Hex(0x9C968F), rng.Range(0.15, 0.4));
    cairo_set_line_width(cr, rng.Range(1, 3.5));
    cairo_stroke(cr);
  }
  SetColor(cr, Hex(0xC9A96E));
  cairo_rectangle(cr, 0, 700, W, 6);
  cairo_fill(cr);
  WoodFloor(cr, Hex(0xB8A792));
  Vignette(cr, 0.25);
}

void CityNight(cairo_t* cr) {
  Rng rng(11);
  VerticalGradient(cr, 0, kFloor, Hex(0x141B3A), Hex(0x2C2F5E));
  // A big window full of out-of-focus city lights.
  RoundedRect(cr, 60, 80, 600, 760, 20);
  SetColor(cr, Hex(0x0E1430));
  cairo_fill(cr);
  cairo_save(cr);
  RoundedRect(cr, 60, 80, 600, 760, 20);
  // The clip cuts off lights that spill over the window's rounded edge. It has to be lifted before
  // the frame is stroked, or the outer half of the frame would vanish.
  cairo_clip(cr);
  VerticalGradient(cr, 80, 840, Hex(0x1B2456), Hex(0x4A3A78));
  for (int i = 0; i < 70; ++i) {
    // The lights begin at y = 380, which keeps the upper part of the window as empty sky.
    double x = rng.Range(60, 660), y = rng.Range(380, 840), r = rng.Range(10, 34);
    Rgb c =
        rng.Uniform() < 0.5 ? Hex(0xFFC46B) : (rng.Uniform() < 0.5 ? Hex(0xFF7FAF) : Hex(0x7FD8FF));
    cairo_pattern_t* p = cairo_pattern_create_radial(x, y, 0, x, y, r);
    AddStop(p, 0, c, 0.55);
    // Still 0.35 at 70% of the radius and then falling to nothing, so each light looks like an
    // out-of-focus disc rather than a glowing point.
    AddStop(p, 0.7, c, 0.35);
    AddStop(p, 1, c, 0);
    cairo_set_source(cr, p);
    cairo_arc(cr, x, y, r, 0, 2 * kPi);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
  }
  cairo_restore(cr);
  SetColor(cr, Hex(0x3A3F70));
  cairo_set_line_width(cr, 16);
  RoundedRect(cr, 60, 80, 600, 760, 20);
  cairo_stroke(cr);
  // The bars are centred on the window, at x = 360 and y = 460, and use the colour set for the
  // frame.
  cairo_rectangle(cr, 352, 80, 16, 760);
  cairo_rectangle(cr, 60, 452, 600, 16);
  cairo_fill(cr);
  WoodFloor(cr, Hex(0x3A2E44));
  Vignette(cr, 0.5);
}

void Tropical(cairo_t* cr) {
  Rng rng(12);
  SetColor(cr, Hex(0xE9F2E4));
  cairo_paint(cr);
  for (int i = 0; i < 70; ++i) {
    double x = rng.Range(-40, W + 40), y = rng.Range(-40, kFloor);
    Rgb c = Mix(Hex(0x7FB08A), Hex(0x4E8F6A), rng.Uniform());
    // Slightly see-through leaves let those beneath show where they overlap.
    c.a = 0.85;
    Leaf(cr, x, y, rng.Range(0, 2 * kPi), rng.Range(80, 150), c);
  }
  // Soften the pattern so it stays behind the girl.
  SetColor(cr, Hex(0xE9F2E4), 0.35);
  // The veil of the wall colour must go on before the floor, which should keep its full contrast.
  cairo_paint(cr);
  WoodFloor(cr, Hex(0xC49A6C));
  Vignette(cr, 0.3);
}

}  // namespace

static int Run(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s OUT_DIR\n", argv[0]);
    return 2;
  }
  struct Painter {
    std::string_view name;
    void (*paint)(cairo_t*);
  };
  const Painter painters[] = {
      {"Bricks", Bricks},     {"Neon", Neon},     {"Planks", Planks},       {"Tiles", Tiles},
      {"Concrete", Concrete}, {"Damask", Damask}, {"FlashWall", FlashWall}, {"Checker", Checker},
      {"Curtain", Curtain},   {"Marble", Marble}, {"CityNight", CityNight}, {"Tropical", Tropical}};
  // Backdrop n of the catalogue is file n, painted by the painter of its name.
  for (size_t i = 0; i < inkvale::catalogue::kBackdrops.size(); ++i) {
    const std::string_view backdrop = inkvale::catalogue::kBackdrops[i];
    const Painter* painter = nullptr;
    for (const Painter& p : painters)
      if (p.name == backdrop) painter = &p;
    // Stops at the first name without a painter; pages already written stay on disk.
    if (!painter) {
      // A string_view need not end in a null character, so its length is passed along.
      std::fprintf(stderr, "no painter for backdrop %.*s\n", int(backdrop.size()), backdrop.data());
      return 1;
    }
    Image img(W, H);
    painter->paint(img.cr());
    // Files count from 1, so the first backdrop is 1.png. Reordering the catalogue therefore
    // changes which picture each number holds, and pages and thumbnails must be generated again.
    std::string name = std::to_string(i + 1) + ".png";
    WritePng(img.surface(), std::string(argv[1]) + "/Backgrounds/" + name);
    // An eighth of the page each way: exactly 8 x 8 pixels to one, the page's own proportions.
    WritePng(Thumbnail(img.surface(), 0, 0, W, H, W / 8, H / 8).surface(),
             std::string(argv[1]) + "/Thumbs/Backgrounds/" + name);
  }
  return 0;
}

int main(int argc, char** argv) {
  return GeneratorMain(argc, argv, Run);
}
