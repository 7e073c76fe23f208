// Geometrical family: sacred-geometry line work, polygons and dotwork, drawn with a ruler.
#include <cmath>
#include <vector>

#include "game/common/Catalogue.h"
#include "tools/designs/Designs.h"
#include "tools/designs/Ink.h"

namespace inkgen {
using namespace ink;
namespace {

// A tall spine piece: moon phases along a line (narrow on purpose).
void MoonSpine(cairo_t* cr) {
  Ink(cr);
  Line(cr, C, 8, C, 248, 2);
  // Both tables are read with the same index and mirror about the fourth entry: 26 and 230, 62 and
  // 194, 98 and 158 each add up to 256. Change matching entries together or the column loses its
  // symmetry.
  const double ys[] = {26, 62, 98, 128, 158, 194, 230};
  const double rs[] = {9, 12, 15, 22, 15, 12, 9};
  for (int i = 0; i < 7; ++i) {
    double y = ys[i], r = rs[i];
    Ink(cr);
    // Ink out to r + 3 followed by a cut out to r + 1 leaves a rim 2 wide. In the other order the
    // solid disc would bury the gap.
    Dot(cr, C, y, r + 3);
    Cut(cr);
    Dot(cr, C, y, r + 1);
    Ink(cr);
    if (i == 3) {
      Dot(cr, C, y, r - 2);
      continue;
    }
    // The lit part grows towards the full moon in the middle, mirrored below it.
    double lit = (i < 3 ? i : 6 - i) / 3.0;  // 0 crescent .. 1 full-ish
    Dot(cr, C, y, r - 1);
    Cut(cr);
    // The phase comes from cutting a disc of the same size, shifted sideways, so the crescent left
    // over is about as wide as the shift. For i = 0 that is 9 * 0.35 = 3.15, for i = 2 it is 15 *
    // 1.15 = 17.25. The sign flips after the middle so the lower moons face the other way.
    double off = (i < 3 ? 1 : -1) * (r * (0.35 + 1.2 * lit));
    Dot(cr, C + off, y, r - 1);
  }
  // The last moon leaves Cut in force, so Ink has to be set again before the beads.
  Ink(cr);
  // These are the midpoints of the gaps that are 36 long, such as 26 to 62. The shorter gaps
  // beside the full moon have no room for a bead.
  for (double y : {44.0, 80.0, 176.0, 212.0}) Dot(cr, C, y, 2.6);
  Dot(cr, C, 6, 3);
  Dot(cr, C, 250, 3);
}

void FlowerOfLife(cairo_t* cr) {
  Ink(cr);
  const double r = 30;
  // Holds the circle centres as offsets from the middle: 1 in the middle, 6 in the first ring and
  // 12 in the second, 19 in total.
  std::vector<Vec> centres{{0, 0}};
  for (int ring = 1; ring <= 2; ++ring) {
    for (int side = 0; side < 6; ++side) {
      Vec a = Polar(r * ring, kPi / 6 + side * kPi / 3);
      Vec b = Polar(r * ring, kPi / 6 + (side + 1) * kPi / 3);
      // A side of the hexagon contributes its start corner and the points between, but not b,
      // because b is the start corner of the next side. Including it would draw the corner circles
      // twice.
      for (int k = 0; k < ring; ++k) centres.push_back(Lerp(a, b, double(k) / ring));
    }
  }
  // The clip radius is 60 + 29.4 = 89.4, while the outermost circles reach 90, so their edges are
  // trimmed just inside the frame. A clip can only shrink, so the restore is what lets the frame
  // rings outside it appear.
  cairo_save(cr);
  Circle(cr, C, C, 2 * r + r * 0.98);
  cairo_clip(cr);
  for (Vec c : centres) Ring(cr, C + c.x, C + c.y, r, 2.2);
  cairo_restore(cr);
  Ring(cr, C, C, 3 * r + 2, 3.2);
  Ring(cr, C, C, 3 * r + 10, 1.6);
  for (int i = 0; i < 36; ++i) {
    Vec p = Polar(3 * r + 18, i * kPi / 18);
    // The dots are 10 degrees apart and every third is larger, which puts a large one at each 30
    // degrees.
    Dot(cr, C + p.x, C + p.y, i % 3 == 0 ? 3 : 1.6);
  }
}

void MetatronsCube(cairo_t* cr) {
  Ink(cr);
  const double r = 19;
  std::vector<Vec> c{{0, 0}};
  // Neighbouring centres are 2 * r = 38 apart and the circles drawn on them have radius 18, so a
  // gap of 2 stays between them. Both hexagons share the same angles, so the outer points lie
  // straight beyond the inner ones.
  for (int i = 0; i < 6; ++i) c.push_back(Polar(2 * r, -kPi / 2 + i * kPi / 3));
  for (int i = 0; i < 6; ++i) c.push_back(Polar(4 * r, -kPi / 2 + i * kPi / 3));
  // Starting j after i joins each pair once: 13 points give 13 * 12 / 2 = 78 segments. They
  // collect in one path for a single stroke.
  for (size_t i = 0; i < c.size(); ++i)
    for (size_t j = i + 1; j < c.size(); ++j) {
      cairo_move_to(cr, C + c[i].x, C + c[i].y);
      cairo_line_to(cr, C + c[j].x, C + c[j].y);
    }
  Stroke(cr, 1.1);
  for (Vec p : c) {
    // The discs are cleared after the web of lines is drawn, so the lines stop at the circles
    // instead of running through them.
    Cut(cr);
    Dot(cr, C + p.x, C + p.y, r - 1);
    Ink(cr);
    Ring(cr, C + p.x, C + p.y, r - 1, 2.4);
    Dot(cr, C + p.x, C + p.y, 3);
  }
}

void NestedSquares(cairo_t* cr) {
  Ink(cr);
  double s = 112;
  for (int i = 0; i < 9; ++i) {
    PolygonPath(cr, C, C, s, 4, i * kPi / 16);
    Stroke(cr, i == 0 ? 3.5 : 2);
    // The size shrinks by about 0.912 per step while the square turns 11.25 degrees. The ninth
    // square is therefore about 54 in size and has turned a full 90 degrees, back in line with the
    // first.
    s *= std::cos(kPi / 16) * 0.93;
  }
  Dot(cr, C, C, 8);
  Ring(cr, C, C, 116, 1.4);
  for (int i = 0; i < 4; ++i) {
    Vec p = Polar(122, i * kPi / 2 - kPi / 2);
    Dot(cr, C + p.x, C + p.y, 4);
  }
}

void IsoCube(cairo_t* cr) {
  Ink(cr);
  const double R = 104;
  // Gives corner i of a hexagon of radius r, starting at the top and going clockwise on screen, so
  // 3 is the bottom. The faces, the outer frame and the corner dots all take their points from
  // here and stay aligned.
  auto V = [&](int i, double r) { return Vec{C, C} + Polar(r, -kPi / 2 + i * kPi / 3); };
  PolygonPath(cr, C, C, R + 14, 6, -kPi / 2);
  Stroke(cr, 3);
  // Three faces: the top solid, the left with lines, the right empty.
  Vec o{C, C};
  PolyPath(cr, {o, V(5, R), V(0, R), V(1, R)});
  cairo_fill(cr);
  cairo_save(cr);
  PolyPath(cr, {o, V(1, R), V(2, R), V(3, R)});
  cairo_clip(cr);
  for (int k = -12; k <= 12; ++k) {
    Vec a = Vec{C + k * 9.0, C - 140}, b = a + Polar(300, kPi / 2 + kPi / 6);
    Line(cr, a.x - 80, a.y - 46, b.x, b.y, 1.6);
  }
  cairo_restore(cr);
  // The walk leaves the centre for corner 1 and goes round to corner 0. The extra segment from the
  // centre to corner 3 is the edge that parts the two lower faces, and sharing a path gives it the
  // same stroke.
  PolyPath(cr, {o, V(1, R), V(2, R), V(3, R), V(4, R), V(5, R), V(0, R)});
  cairo_move_to(cr, o.x, o.y);
  cairo_line_to(cr, V(3, R).x, V(3, R).y);
  Stroke(cr, 3.5);
  Cut(cr);
  // The middle of the top face is halfway between the centre and the top corner, hence R / 2
  // upwards.
  PolygonPath(cr, C, C - R / 2, 14, 4, 0);
  cairo_fill(cr);
  Ink(cr);
  for (int i = 0; i < 6; ++i) {
    Vec p = V(i, R + 14);
    Dot(cr, p.x, p.y, 5);
  }
}

void DotMandala(cairo_t* cr) {
  Ink(cr);
  // The star is filled first and its centre cut afterwards; Ink then has to come back before the
  // dot rings.
  StarPath(cr, C, C, 26, 11, 8, -kPi / 2);
  cairo_fill(cr);
  Cut(cr);
  Dot(cr, C, C, 5);
  Ink(cr);
  struct RingSpec {
    double radius;
    int count;
    double size;
  };
  // Rings with equal counts line up along the same spokes, since they all start at angle 0: 46
  // with 58, 72 with 84, 98 with 108. When changing a size, keep the dot diameter below 2 * pi *
  // radius / count or neighbours will touch.
  const RingSpec rings[] = {{36, 16, 2.4}, {46, 24, 3.2}, {58, 24, 4.2},  {72, 32, 3.4},
                            {84, 32, 4.6}, {98, 48, 2.6}, {108, 48, 3.6}, {119, 64, 2.2}};
  for (const RingSpec& r : rings) {
    for (int i = 0; i < r.count; ++i) {
      Vec p = Polar(r.radius, 2 * kPi * i / r.count);
      Dot(cr, C + p.x, C + p.y, r.size);
    }
  }
  // The thin circles sit in the free bands: 65 lies between 58 + 4.2 and 72 - 3.4, and 91 between
  // 84 + 4.6 and 98 - 2.6.
  Ring(cr, C, C, 65, 1.3);
  Ring(cr, C, C, 91, 1.3);
}

void Hexagram(cairo_t* cr) {
  Ink(cr);
  Ring(cr, C, C, 118, 3);
  Ring(cr, C, C, 110, 1.3);
  for (int k = 0; k < 2; ++k) {
    // The second pass turns the triangle by half a turn, which makes the six-pointed star at both
    // sizes.
    PolygonPath(cr, C, C, 104, 3, -kPi / 2 + k * kPi);
    Stroke(cr, 3);
    PolygonPath(cr, C, C, 60, 3, -kPi / 2 + k * kPi);
    Stroke(cr, 2);
  }
  PolygonPath(cr, C, C, 30, 6, 0);
  cairo_fill(cr);
  Cut(cr);
  Dot(cr, C, C, 12);
  Ink(cr);
  Dot(cr, C, C, 5);
  for (int i = 0; i < 6; ++i) {
    Vec p = Polar(104, -kPi / 2 + i * kPi / 3);
    Dot(cr, C + p.x, C + p.y, 5.5);
    // Two opposed triangles of radius 104 cross at 104 / sqrt(3), about 60, halfway between the
    // tips. These smaller dots therefore mark the crossings, and the radius must follow if 104
    // changes.
    Vec q = Polar(60, -kPi / 2 + i * kPi / 3 + kPi / 6);
    Dot(cr, C + q.x, C + q.y, 3);
  }
}

void CompassRose(cairo_t* cr) {
  Ink(cr);
  Ring(cr, C, C, 84, 2.2);
  Ring(cr, C, C, 74, 1.2);
  for (int i = 0; i < 72; ++i) {
    // Ticks are 5 degrees apart, with even ones 10 long and odd ones 5.
    Vec a = Polar(84, i * kPi / 36), b = Polar(i % 2 ? 89 : 94, i * kPi / 36);
    Line(cr, C + a.x, C + a.y, C + b.x, C + b.y, 1.2);
  }
  for (int i = 0; i < 8; ++i) {
    double a = -kPi / 2 + i * kPi / 4;
    // Even points are the four long ones that break through the rings; the odd diagonals stop at
    // 70, inside the inner ring at 74.
    double len = i % 2 == 0 ? 122 : 70;
    double w = i % 2 == 0 ? 16 : 12;
    Vec tip = Vec{C, C} + Polar(len, a);
    Vec l = Vec{C, C} + Polar(w, a - kPi / 4), r = Vec{C, C} + Polar(w, a + kPi / 4);
    // Each point is split along its axis, one half filled and the other outlined, which gives the
    // faceted look.
    PolyPath(cr, {{C, C}, l, tip});
    cairo_fill(cr);
    PolyPath(cr, {{C, C}, r, tip});
    Stroke(cr, 1.6);
  }
  Cut(cr);
  Dot(cr, C, C, 7);
  Ink(cr);
  Ring(cr, C, C, 7, 2);
}

// A yantra: a gated square frame around lotus rings and interlocking triangles.
void Yantra(cairo_t* cr) {
  Ink(cr);
  const double o = 118, g = 26, d = 14;  // half size, gate half width, gate depth
  std::vector<Vec> frame;
  for (int side = 0; side < 4; ++side) {
    // One side of the square with a T-shaped gate in its middle, then rotate.
    std::vector<Vec> part{{-o, -o},
                          {-g, -o},
                          {-g, -o - 0.0},
                          {-g, -o + d},
                          {-g - 10, -o + d},
                          {-g - 10, -o + d + 8},
                          {g + 10, -o + d + 8},
                          {g + 10, -o + d},
                          {g, -o + d},
                          {g, -o}};
    double a = side * kPi / 2;
    for (Vec p : part) {
      // Gates point inward, so flip the gate depth to sit inside the frame.
      frame.push_back(
          {C + p.x * std::cos(a) - p.y * std::sin(a), C + p.x * std::sin(a) + p.y * std::cos(a)});
    }
  }
  PolyPath(cr, frame);
  Stroke(cr, 2.6);
  Ring(cr, C, C, 92, 2);
  Ring(cr, C, C, 86, 1.2);
  for (int i = 0; i < 16; ++i) {
    Petal(cr, C, C, i * kPi / 8, 62, 86, 20);
    Stroke(cr, 1.6);
  }
  for (int i = 0; i < 8; ++i) {
    Petal(cr, C, C, kPi / 8 + i * kPi / 4, 52, 68, 18);
    Stroke(cr, 1.4);
  }
  Ring(cr, C, C, 54, 1.6);
  // The largest triangles are bigger than the inner ring, for example size 54 against 53, so the
  // clip trims their tips just inside the circle at 54.
  cairo_save(cr);
  Circle(cr, C, C, 53);
  cairo_clip(cr);
  const double ups[] = {50, 34, 20, 8};
  const double downs[] = {48, 40, 28, 16, 6};
  for (double r : ups) {
    // As they shrink, upward triangles move down and downward ones move up, from C - 5 to C + 7.6
    // here. That spreads the crossings instead of stacking them on one centre.
    PolygonPath(cr, C, C + 10 - r * 0.3, r + 4, 3, -kPi / 2);
    Stroke(cr, 1.5);
  }
  for (double r : downs) {
    PolygonPath(cr, C, C - 8 + r * 0.25, r + 4, 3, kPi / 2);
    Stroke(cr, 1.5);
  }
  cairo_restore(cr);
  Dot(cr, C, C, 3.5);
}

void MountainCircle(cairo_t* cr) {
  Ink(cr);
  Ring(cr, C, C, 112, 4);
  cairo_save(cr);
  Circle(cr, C, C, 104);
  cairo_clip(cr);
  // Sun with rays.
  Dot(cr, C + 36, C - 42, 22);
  for (int i = 0; i < 12; ++i) {
    Vec a = Polar(30, i * kPi / 6), b = Polar(40, i * kPi / 6);
    // The ray centre repeats the sun's position, so the two must be moved together.
    Line(cr, C + 36 + a.x, C - 42 + a.y, C + 36 + b.x, C - 42 + b.y, 2.2);
  }
  PolyPath(cr, {{10, 220}, {82, 110}, {122, 160}, {160, 96}, {246, 220}});
  cairo_fill(cr);
  Cut(cr);
  // The snow caps begin at the exact peak points of the ridge above, (82, 110) and (160, 96).
  // Moving a peak means moving its cap.
  PolyPath(cr, {{82, 110}, {66, 135}, {84, 128}, {96, 140}, {100, 128}});
  cairo_fill(cr);
  PolyPath(cr, {{160, 96}, {138, 130}, {158, 120}, {170, 136}, {178, 122}});
  cairo_fill(cr);
  for (int i = 0; i < 4; ++i) Line(cr, 30, 190 + i * 12, 226, 190 + i * 12, 3);
  cairo_restore(cr);
  Ink(cr);
  // Drawn after the clip is lifted, so the lower corners, about 129 from the middle, can cross the
  // ring at 112.
  PolygonPath(cr, C, C + 20, 118, 3, -kPi / 2);
  Stroke(cr, 2);
}

void Spirograph(cairo_t* cr) {
  Ink(cr);
  // Hypotrochoid: R = 7, r = 3, d = 5.5 closes after three turns into seven loops.
  const double R = 7, r = 3, d = 5.2, k = 10.5;
  // The factor (R - r) / r is 4/3, so over three turns of t the second angle makes four whole
  // turns and the last point meets the first. The curve stays between (5.2 - 4) * 10.5 = 12.6 and
  // (5.2 + 4) * 10.5 = 96.6, which fits it between the rings at 12 and 100.
  for (int i = 0; i <= 2400; ++i) {
    double t = 6 * kPi * i / 2400;
    double x = (R - r) * std::cos(t) + d * std::cos((R - r) / r * t);
    double y = (R - r) * std::sin(t) - d * std::sin((R - r) / r * t);
    // With no current point, the first line_to acts as a move_to, so no separate start is needed.
    cairo_line_to(cr, C + k * x, C + k * y);
  }
  cairo_close_path(cr);
  Stroke(cr, 1.8);
  Ring(cr, C, C, 12, 2);
  Dot(cr, C, C, 4);
  Ring(cr, C, C, 100, 1.2);
  for (int i = 0; i < 7; ++i) {
    Vec p = Polar(100, -kPi / 2 + i * 2 * kPi / 7);
    Dot(cr, C + p.x, C + p.y, 4);
  }
}

void GoldenSpiral(cairo_t* cr) {
  Ink(cr);
  // Fibonacci squares 1,1,2,3,5,8,13,21 scaled to fit, with the quarter arcs inside.
  const double u = 6.6;
  double x = 0, y = 0;  // bounding box of the squares so far: [x0,x1] x [y0,y1]
  double x0 = 0, x1 = u, y0 = 0, y1 = u;
  struct Sq {
    double x, y, s;
    int dir;
  };
  std::vector<Sq> sq{{0, 0, u, 0}};
  int fib[] = {1, 1, 2, 3, 5, 8, 13, 21};
  // Each new square is as long as the side of the box it is placed against, so the box stays a
  // full rectangle. In units of u it grows 1x1, 2x1, 2x3, 5x3, 5x8, 13x8, 13x21, 34x21.
  for (int i = 1; i < 8; ++i) {
    double s = fib[i] * u;
    int dir = i % 4;  // right, down, left, up
    if (dir == 1) {
      x = x1, y = y0;
    } else if (dir == 2) {
      x = x1 - s, y = y1;
    } else if (dir == 3) {
      x = x0 - s, y = y1 - s;
    } else {
      x = x0, y = y0 - s;
    }
    sq.push_back({x, y, s, dir});
    x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x + s), y1 = std::max(y1, y + s);
  }
  // The squares grow to different sides, so the box is centred only once its final extent is
  // known.
  double ox = C - (x0 + x1) / 2, oy = C - (y0 + y1) / 2;
  for (const Sq& s : sq) {
    cairo_rectangle(cr, ox + s.x, oy + s.y, s.s, s.s);
    Stroke(cr, 1.6);
  }
  // Arc in each square, turning the same way round.
  for (size_t i = 0; i < sq.size(); ++i) {
    const Sq& s = sq[i];
    double cx, cy, a0;
    // The arc centre is the corner that makes one arc end where the next begins. Square 1 runs
    // from (6.6, 0) to (13.2, 6.6), and square 2 starts at (13.2, 6.6). The default case covers
    // both the first square and the upward ones.
    switch (s.dir) {
      case 1:
        cx = s.x, cy = s.y + s.s, a0 = -kPi / 2;
        break;
      case 2:
        cx = s.x, cy = s.y, a0 = 0;
        break;
      case 3:
        cx = s.x + s.s, cy = s.y, a0 = kPi / 2;
        break;
      default:
        cx = s.x + s.s, cy = s.y + s.s, a0 = kPi;
        break;
    }
    cairo_new_sub_path(cr);
    cairo_arc(cr, ox + cx, oy + cy, s.s, a0, a0 + kPi / 2);
    Stroke(cr, 3.4);
  }
  Dot(cr, ox + x0, oy + y0, 3);
  Dot(cr, ox + x1, oy + y0, 3);
  Dot(cr, ox + x0, oy + y1, 3);
  Dot(cr, ox + x1, oy + y1, 3);
}

}  // namespace

bool DrawGeometric(cairo_t* cr, int n) {
  using Fn = void (*)(cairo_t*);
  // The position in this table is the design number, so reordering entries renumbers the designs.
  static const Fn fns[] = {MoonSpine, FlowerOfLife,   MetatronsCube, NestedSquares,
                           IsoCube,   DotMandala,     Hexagram,      CompassRose,
                           Yantra,    MountainCircle, Spirograph,    GoldenSpiral};
  // Numbers start at 1. Anything outside the table draws nothing and returns false; the limit must
  // change along with the number of entries.
  if (n < 1 || n > 12) return false;
  fns[n - 1](cr);
  return true;
}

// Its badge: the UI's purple, with design 2 on it.
const RegisterFamily kFamily({inkvale::categories::kGeometrical, DrawGeometric, 0x9B6BFF, 0x6B3FD6,
                              2});

}  // namespace inkgen
