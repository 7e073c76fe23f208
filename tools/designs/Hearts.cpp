// Hearts family: bold hearts, outlines, arrows, banners, locks and flames.
#include <cmath>
#include <vector>

#include "game/common/Catalogue.h"
#include "tools/designs/Designs.h"
#include "tools/designs/Ink.h"

namespace inkgen {
using namespace ink;
namespace {

void Solid(cairo_t* cr) {
  Ink(cr);
  HeartPath(cr, C, C + 6, 230);
  cairo_fill(cr);
  // The highlight has to follow the fill, since it is cut out of the solid heart.
  Cut(cr);
  // A highlight stroke, as in old-school flash.
  cairo_move_to(cr, 64, 86);
  cairo_curve_to(cr, 70, 66, 86, 58, 100, 60);
  Stroke(cr, 9);
  Dot(cr, 58, 108, 5);
}

void OutlineDouble(cairo_t* cr) {
  Ink(cr);
  HeartPath(cr, C, C + 6, 232);
  Stroke(cr, 7);
  // The centre moves up as the hearts get smaller, from C + 6 to C + 2 to C - 2, to balance the
  // spacing between the lobes and the point.
  HeartPath(cr, C, C + 2, 190);
  Stroke(cr, 2.5);
  HeartPath(cr, C, C - 2, 60);
  cairo_fill(cr);
}

void Arrow(cairo_t* cr) {
  Ink(cr);
  HeartPath(cr, C, C + 8, 190);
  cairo_fill(cr);
  Vec a{18, 206}, b{238, 58};
  // Working along d and across it with n keeps the gap, head and feathers right for whatever
  // endpoints are chosen.
  Vec d = Normalized(b - a), n = Perp(d);
  // The shaft passes behind the heart: gap cut round the line, then the line.
  Cut(cr);
  // The cut is 11 wide under a line of 4, leaving 3.5 clear on each side. It starts 70 in from
  // both ends; with a shaft about 265 long, the gap covers the middle 125.
  Line(cr, a.x + d.x * 70, a.y + d.y * 70, b.x - d.x * 70, b.y - d.y * 70, 11);
  Ink(cr);
  // The shaft stops 10 short of the tip. The notch in the head is 18 back, so the blunt end stays
  // hidden inside the head.
  Line(cr, a.x, a.y, b.x - d.x * 10, b.y - d.y * 10, 4);
  Vec tip = b, l = b - d * 26 + n * 12, r = b - d * 26 - n * 12;
  PolyPath(cr, {tip, l, b - d * 18, r});
  cairo_fill(cr);
  for (int i = 0; i < 3; ++i) {
    // Three pairs of feathers start 6, 16 and 26 along the shaft, and their barbs sweep back 14
    // and out 12.
    Vec p = a + d * (6 + i * 10);
    Line(cr, p.x, p.y, p.x - d.x * 14 + n.x * 12, p.y - d.y * 14 + n.y * 12, 3);
    Line(cr, p.x, p.y, p.x - d.x * 14 - n.x * 12, p.y - d.y * 14 - n.y * 12, 3);
  }
}

void Broken(cairo_t* cr) {
  Ink(cr);
  std::vector<Vec> crack{{C, 70},       {C - 14, 100}, {C + 8, 126},
                         {C - 10, 156}, {C + 6, 184},  {C, 226}};
  for (int side = -1; side <= 1; side += 2) {
    // The restore at the end of the pass is essential: clips intersect, so without it the second
    // half would be limited to the first half's area and almost nothing would show.
    cairo_save(cr);
    // Each half, nudged outwards and turned a little.
    cairo_translate(cr, C + side * 8, C);
    // Turning the halves opposite ways opens the crack at the top. At y = 70 the edges are about
    // 16 + 9.3 = 25 apart, while at y = 226 the turn takes back nearly the whole shift and they
    // almost meet.
    cairo_rotate(cr, side * 0.08);
    cairo_translate(cr, -C, -C);
    // The copy keeps the shared crack intact, as each side appends its own outer corners. Since
    // the clip is set after the transform, the jagged edge moves with its half.
    std::vector<Vec> clip = crack;
    clip.push_back({C + side * 200.0, 256});
    clip.push_back({C + side * 200.0, 0});
    clip.push_back({C, 0});
    PolyPath(cr, clip);
    cairo_clip(cr);
    HeartPath(cr, C, C + 8, 222);
    cairo_fill(cr);
    Cut(cr);
    HeartPath(cr, C, C + 6, 190);
    Stroke(cr, 3);
    Ink(cr);
    cairo_restore(cr);
  }
}

void Banner(cairo_t* cr) {
  Ink(cr);
  HeartPath(cr, C, C - 8, 196);
  cairo_fill(cr);
  // A ribbon across the heart with folded ends.
  auto ribbon = [&](double y, double h) {
    // Only builds the path, so the same shape can be stroked twice. The control points are 16
    // higher than the ends, which lifts the middle by 12; the lower edge repeats the curve h
    // further down.
    cairo_new_sub_path(cr);
    cairo_move_to(cr, 34, y);
    cairo_curve_to(cr, 90, y - 16, 166, y - 16, 222, y);
    cairo_line_to(cr, 222, y + h);
    cairo_curve_to(cr, 166, y + h - 16, 90, y + h - 16, 34, y + h);
    cairo_close_path(cr);
  };
  Cut(cr);
  ribbon(132, 44);
  // A wide cut under the thinner ink stroke leaves 2.5 clear on both sides, separating the
  // ribbon's edge from the solid heart.
  Stroke(cr, 8);
  Ink(cr);
  ribbon(132, 44);
  Stroke(cr, 3);
  for (int s = -1; s <= 1; s += 2) {
    double x = s < 0 ? 34 : 222;
    // The middle point goes out 16 against 28 and 30 for its neighbours, which makes the
    // swallowtail notch. Multiplying by s mirrors the tail.
    PolyPath(cr, {{x, 146}, {x + s * 28, 140}, {x + s * 16, 160}, {x + s * 30, 184}, {x, 178}});
    cairo_fill(cr);
  }
  for (int i = 0; i < 5; ++i) Dot(cr, 88 + i * 20, 148, 3);
}

void Heartbeat(cairo_t* cr) {
  Ink(cr);
  HeartPath(cr, C, C + 4, 210);
  Stroke(cr, 5);
  Cut(cr);
  // Opens the heart's outline where the trace crosses it at y = 130; the trace must be drawn
  // afterwards or its baseline would be cut too.
  cairo_rectangle(cr, 0, 118, 256, 22);
  cairo_fill(cr);
  Ink(cr);
  // The final false keeps the path open. Closed, it would run a straight line from the last point
  // back to the first, through the pulse.
  PolyPath(cr,
           {{6, 130},
            {70, 130},
            {86, 108},
            {100, 150},
            {118, 60},
            {138, 196},
            {154, 116},
            {166, 130},
            {250, 130}},
           false);
  Stroke(cr, 5);
}

void Lock(cairo_t* cr) {
  Ink(cr);
  cairo_new_sub_path(cr);
  // With y pointing down, going from pi to 2 * pi passes over the top and makes the shackle.
  cairo_arc(cr, C, 86, 50, kPi, 2 * kPi);
  Stroke(cr, 16);
  Cut(cr);
  // The slightly larger cut, 206 against 196, clears a margin so the shackle does not merge with
  // the body.
  HeartPath(cr, C, 152, 206);
  cairo_fill(cr);
  Ink(cr);
  HeartPath(cr, C, 152, 196);
  cairo_fill(cr);
  Cut(cr);
  Dot(cr, C, 138, 14);
  // The slot starts at y = 140, inside the round hole that reaches down to 152, so the two join
  // into one keyhole.
  PolyPath(cr, {{C - 7, 140}, {C + 7, 140}, {C + 11, 182}, {C - 11, 182}});
  cairo_fill(cr);
}

void Flames(cairo_t* cr) {
  Ink(cr);
  // Flames licking up from behind the heart.
  const double xs[] = {52, 84, 116, 148, 180, 208};
  const double hs[] = {64, 96, 116, 110, 92, 60};
  for (int i = 0; i < 6; ++i) {
    double x = xs[i], top = 120 - hs[i];
    Vec base{x, 140};
    // Tips lean left and right in turn. At the base a flame is 36 wide and its neighbour at most
    // 32 away, so the row has no gaps at the bottom.
    double lean = (i % 2 ? 1 : -1) * 14;
    cairo_new_sub_path(cr);
    cairo_move_to(cr, base.x - 18, base.y);
    cairo_curve_to(cr, base.x - 22, 100, base.x + lean - 10, top + 40, base.x + lean, top);
    cairo_curve_to(cr, base.x + lean + 4, top + 40, base.x + 24, 100, base.x + 18, base.y);
    cairo_close_path(cr);
    cairo_fill(cr);
  }
  Cut(cr);
  // The flames end at y = 140, and this cut hides their flat bases and leaves a margin round the
  // smaller heart filled next.
  HeartPath(cr, C, 160, 186);
  cairo_fill(cr);
  Ink(cr);
  HeartPath(cr, C, 160, 174);
  cairo_fill(cr);
  Cut(cr);
  HeartPath(cr, C, 156, 120);
  Stroke(cr, 3);
}

void Entwined(cairo_t* cr) {
  Ink(cr);
  HeartPath(cr, 100, 118, 150);
  Stroke(cr, 12);
  Cut(cr);
  HeartPath(cr, 158, 142, 150);
  // Cutting 22 wide before inking 12 leaves a gap of 5 on both sides, which makes the second heart
  // read as lying on top.
  Stroke(cr, 22);
  Ink(cr);
  HeartPath(cr, 158, 142, 150);
  Stroke(cr, 12);
  // Re-draw a piece of the first heart over the second so they interlock.
  cairo_save(cr);
  // Inside this window the order is reversed, with the first heart cutting through the second.
  // Elsewhere the second stays on top, so the window must follow if either heart moves.
  cairo_rectangle(cr, 110, 150, 60, 70);
  cairo_clip(cr);
  Cut(cr);
  HeartPath(cr, 100, 118, 150);
  Stroke(cr, 22);
  Ink(cr);
  HeartPath(cr, 100, 118, 150);
  Stroke(cr, 12);
  cairo_restore(cr);
}

void OfHearts(cairo_t* cr) {
  Ink(cr);
  // A big heart drawn as a ring of small hearts with one solid in the middle.
  for (int i = 0; i < 26; ++i) {
    double t = 2 * kPi * i / 26;
    // The classic parametric heart curve.
    double x = 16 * std::pow(std::sin(t), 3);
    double y = 13 * std::cos(t) - 5 * std::cos(2 * t) - 2 * std::cos(3 * t) - std::cos(4 * t);
    // The curve has y pointing up, so it is subtracted. The half width is 16 * 6.6 = 105.6.
    double px = C + x * 6.6, py = C - y * 6.6 - 6;
    cairo_save(cr);
    cairo_translate(cr, px, py);
    cairo_rotate(cr, std::sin(t) * 0.5);
    HeartPath(cr, 0, 0, i % 2 ? 20 : 28);
    // Restoring does not discard the path, which keeps its position, so it can be painted after
    // the turn and shift are undone.
    cairo_restore(cr);
    // Size alternates by two and filling by three, so the pattern repeats after six hearts. Of the
    // 26, nine are outlined.
    if (i % 3 == 0) {
      Stroke(cr, 2.4);
    } else {
      cairo_fill(cr);
    }
  }
  HeartPath(cr, C, C + 4, 90);
  cairo_fill(cr);
}

void Crowned(cairo_t* cr) {
  Ink(cr);
  HeartPath(cr, C, 160, 178);
  cairo_fill(cr);
  PolyPath(cr, {{70, 96}, {62, 30}, {98, 62}, {C, 20}, {158, 62}, {194, 30}, {186, 96}});
  cairo_fill(cr);
  Cut(cr);
  // Splits the crown near its base, leaving a strip from y = 89 to 96 as the headband.
  cairo_rectangle(cr, 60, 82, 136, 7);
  cairo_fill(cr);
  Dot(cr, C, 56, 7);
  Ink(cr);
  // The balls sit 6 above the crown's tips with radius 7, so they just overlap and stay attached.
  for (Vec p : std::vector<Vec>{{62, 24}, {C, 14}, {194, 24}}) Dot(cr, p.x, p.y, 7);
  Cut(cr);
  HeartPath(cr, C, 160, 130);
  Stroke(cr, 3);
}

void Thorns(cairo_t* cr) {
  Ink(cr);
  HeartPath(cr, C, C + 8, 170);
  Stroke(cr, 8);
  // A thorny vine wrapping round the outline.
  for (int i = 0; i < 2; ++i) {
    for (int k = 0; k <= 200; ++k) {
      double t = 2 * kPi * k / 200;
      double x = 16 * std::pow(std::sin(t), 3);
      double y = 13 * std::cos(t) - 5 * std::cos(2 * t) - 2 * std::cos(3 * t) - std::cos(4 * t);
      // The strands have opposite phase, so they cross where sin(9t) is 0, 18 times per round.
      // Nine whole waves also bring a strand back to its starting point at k = 200.
      double wob = 7 * std::sin(t * 9 + i * kPi);
      double px = C + x * (6.8) + wob * std::sin(t), py = C - y * 6.8 - 4 + wob * std::cos(t);
      if (k == 0) {
        cairo_move_to(cr, px, py);
      } else {
        cairo_line_to(cr, px, py);
      }
    }
    Stroke(cr, 2.2);
  }
  for (int k = 0; k < 18; ++k) {
    // The half step puts the thorns where sin(9t) is 1 or -1, midway between crossings, where the
    // strands are furthest apart. For k = 0, 9t is pi / 2.
    double t = 2 * kPi * (k + 0.5) / 18;
    double x = 16 * std::pow(std::sin(t), 3);
    double y = 13 * std::cos(t) - 5 * std::cos(2 * t) - 2 * std::cos(3 * t) - std::cos(4 * t);
    Vec p{C + x * 6.8, C - y * 6.8 - 4};
    // Outwards is measured from the middle of the design, not square to the curve, so the thorns
    // fan out like rays.
    Vec out = Normalized(p - Vec{C, C});
    Vec tip = p + out * 14, l = p + Perp(out) * 4, r = p - Perp(out) * 4;
    PolyPath(cr, {l, tip, r});
    cairo_fill(cr);
  }
  HeartPath(cr, C, C + 8, 70);
  cairo_fill(cr);
}

}  // namespace

bool DrawHearts(cairo_t* cr, int n) {
  using Fn = void (*)(cairo_t*);
  // Designs are looked up by place here, so a new one belongs at the end, with the check below
  // raised to match.
  static const Fn fns[] = {Solid, OutlineDouble, Arrow,    Broken,   Banner,  Heartbeat,
                           Lock,  Flames,        Entwined, OfHearts, Crowned, Thorns};
  // Rejects out-of-range numbers before indexing, since n - 1 would otherwise read outside the
  // table.
  if (n < 1 || n > 12) return false;
  fns[n - 1](cr);
  return true;
}

// Its badge: the UI's red, with design 1 on it.
const RegisterFamily kFamily({inkvale::categories::kHearts, DrawHearts, 0xFF5A5F, 0xD23338, 1});

}  // namespace inkgen
