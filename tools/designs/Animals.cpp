// Animals family: bold silhouettes with negative-space details, one animal per design.
#include <cmath>
#include <vector>

#include "game/common/Catalogue.h"
#include "tools/designs/Designs.h"
#include "tools/designs/Ink.h"

namespace inkgen {
using namespace ink;
namespace {

// Fills with whatever colour or mode was set last. The path must be empty on entry, since
// SmoothClosed adds to it and leftovers would be filled too; the fill empties it again.
void Shape(cairo_t* cr, const std::vector<Vec>& pts) {
  SmoothClosed(cr, pts);
  cairo_fill(cr);
}

// Mirrors points about the centre line and joins the two halves into one outline.
std::vector<Vec> Symmetric(const std::vector<Vec>& left) {
  std::vector<Vec> out = left;
  // Walking backwards carries the outline on from the last left point up the other side. Points
  // within 0.5 of the centre line are skipped, since their mirror image would be a duplicate: {C,
  // 66}, {100, 70}, {C, 232} gains just {2C - 100, 70}.
  for (auto it = left.rbegin(); it != left.rend(); ++it) {
    if (std::abs(it->x - C) < 0.5) continue;
    out.push_back({2 * C - it->x, it->y});
  }
  return out;
}

// Mirrored runs its lambda twice, the first time without a save, so the second run starts in the
// mode the first one left. That is why the lambda goes back to Ink before it ends: the wings of
// the second side and the body after it depend on it.
void Butterfly(cairo_t* cr) {
  Ink(cr);
  Mirrored(cr, C, [&] {
    Shape(cr,
          {{122, 112}, {100, 70}, {66, 40}, {30, 30}, {12, 50}, {18, 88}, {40, 112}, {84, 124}});
    Shape(cr, {{122, 130},
               {88, 136},
               {56, 152},
               {42, 184},
               {56, 214},
               {86, 214},
               {108, 186},
               {120, 150}});
    Cut(cr);
    // Veins and spots in the wings.
    for (Vec e : std::vector<Vec>{{40, 50}, {26, 82}, {60, 112}}) {
      cairo_move_to(cr, 118, 116);
      // The second control point lies on the straight line from root to tip, 60 percent of the way
      // along, so the vein bends near the root and runs almost straight to its end.
      cairo_curve_to(cr, 100, 104, Lerp({118, 116}, e, 0.6).x, Lerp({118, 116}, e, 0.6).y, e.x,
                     e.y);
      Stroke(cr, 2.2);
    }
    for (Vec e : std::vector<Vec>{{58, 190}, {84, 204}}) {
      cairo_move_to(cr, 118, 134);
      cairo_line_to(cr, e.x, e.y);
      Stroke(cr, 2.2);
    }
    Dot(cr, 32, 48, 7);
    Dot(cr, 22, 70, 5);
    Dot(cr, 62, 196, 8);
    Ellipse(cr, 76, 74, 12, 18, -0.6);
    cairo_fill(cr);
    // The ink dot lands in the middle of the ellipse just cut, which leaves a ring as the wing's
    // eye spot.
    Ink(cr);
    Dot(cr, 76, 74, 6);
    cairo_move_to(cr, 124, 76);
    cairo_curve_to(cr, 116, 50, 100, 34, 90, 24);
    Stroke(cr, 2.6);
    Dot(cr, 90, 24, 5);
  });
  Ellipse(cr, C, 136, 8, 52);
  cairo_fill(cr);
  Dot(cr, C, 80, 10);
}

void Cat(cairo_t* cr) {
  Ink(cr);
  // Sitting cat seen from the front, tail curled round its side.
  Shape(cr, Symmetric({{C, 56},
                       {108, 58},
                       {92, 18},
                       {80, 64},
                       {82, 100},
                       {104, 122},
                       {90, 150},
                       {78, 196},
                       {82, 236},
                       {C, 240}}));
  Tapered(cr, {{170, 232}, {206, 232}, {228, 204}, {222, 170}, {204, 150}}, 18, 6);
  Cut(cr);
  // Eyes, nose and the line between the front legs.
  for (int s = -1; s <= 1; s += 2) {
    // There is no Mirrored here, so s flips both the offset and the tilt to keep the two eyes
    // symmetrical.
    Ellipse(cr, C + s * 22, 84, 10, 6, s * 0.25);
    cairo_fill(cr);
  }
  PolyPath(cr, {{C - 6, 98}, {C + 6, 98}, {C, 105}});
  cairo_fill(cr);
  Line(cr, C, 200, C, 236, 2.4);
  for (int s = -1; s <= 1; s += 2) {
    // The three whiskers on a side fan out: they start 4 apart near the nose and end 9 apart, for
    // example from 102 to 91 for the top one and from 110 to 109 for the lowest.
    for (int k = -1; k <= 1; ++k) Line(cr, C + s * 12, 106 + k * 4, C + s * 42, 100 + k * 9, 1.4);
  }
  // The pupils share the centres of the cut eyes and have to follow them, or the cut would remove
  // them.
  Ink(cr);
  Ellipse(cr, C - 22, 84, 2.5, 5);
  Ellipse(cr, C + 22, 84, 2.5, 5);
  cairo_fill(cr);
}

void Wolf(cairo_t* cr) {
  Ink(cr);
  // A faceted wolf head from the front.
  std::vector<Vec> half{{C, 58},   {104, 62}, {72, 14},  {66, 74},  {44, 96},   {24, 132},
                        {56, 138}, {38, 170}, {74, 178}, {98, 214}, {114, 238}, {C, 246}};
  // Straight edges instead of smooth curves give the head its faceted look.
  PolyPath(cr, Symmetric(half));
  cairo_fill(cr);
  Cut(cr);
  Mirrored(cr, C, [&] {
    // Inner ear, eye and the facet lines.
    PolyPath(cr, {{76, 34}, {96, 64}, {80, 72}});
    cairo_fill(cr);
    PolyPath(cr, {{88, 118}, {114, 122}, {108, 132}});
    cairo_fill(cr);
    // The facet lines end on corners of the outline, here {C, 58} and {56, 138}, and further down
    // {98, 214} and {74, 178}. Move a corner in half and the matching line has to move too.
    PolyPath(cr, {{C, 58}, {108, 96}, {88, 118}, {56, 138}}, false);
    Stroke(cr, 1.8);
    PolyPath(cr, {{108, 132}, {116, 180}, {98, 214}}, false);
    Stroke(cr, 1.8);
    PolyPath(cr, {{74, 178}, {116, 180}}, false);
    Stroke(cr, 1.8);
    Line(cr, 108, 96, C, 140, 1.8);
  });
  Ink(cr);
  PolyPath(cr, {{C - 16, 200}, {C + 16, 200}, {C, 218}});
  cairo_fill(cr);
}

void Swallow(cairo_t* cr) {
  Ink(cr);
  // Seen from above: swept wings, a forked tail.
  Mirrored(cr, C, [&] {
    Blade(cr, {120, 100}, {70, 64}, {30, 96}, {8, 160}, 52, 14, 0.3);
    Blade(cr, {122, 150}, {116, 180}, {106, 210}, {92, 244}, 16, 8, 0.25);
    Cut(cr);
    for (int k = 0; k < 3; ++k) {
      // Evaluates the same curve the wing was built from, at t = 0.45, 0.6 and 0.75, so the
      // feather marks follow the wing. The control points here must stay equal to those of the
      // first Blade call.
      Vec a = Bezier({120, 100}, {70, 64}, {30, 96}, {8, 160}, 0.45 + k * 0.15);
      Line(cr, a.x, a.y + 4, a.x + 10, a.y + 20, 2);
    }
    // Returns to Ink for the mirrored run, which begins with the wing, and for the body drawn
    // after both.
    Ink(cr);
  });
  Ellipse(cr, C, 118, 20, 44);
  cairo_fill(cr);
  Dot(cr, C, 66, 17);
  PolyPath(cr, {{C - 6, 52}, {C + 6, 52}, {C, 34}});
  cairo_fill(cr);
  Cut(cr);
  // The pale throat and breast.
  Ellipse(cr, C, 120, 9, 26);
  cairo_fill(cr);
  Dot(cr, C - 8, 62, 3);
  Dot(cr, C + 8, 62, 3);
}

void Fish(cairo_t* cr) {
  Ink(cr);
  // Kept in a variable because the outline is used twice, once to fill the body and once to clip
  // the scales.
  std::vector<Vec> body{{22, 130},  {50, 96},   {100, 78},  {150, 88},  {190, 116}, {236, 70},
                        {226, 128}, {238, 186}, {190, 140}, {150, 166}, {100, 178}, {50, 162}};
  Shape(cr, body);
  Shape(cr, {{96, 84}, {122, 44}, {160, 60}, {150, 92}});
  Shape(cr, {{100, 170}, {112, 206}, {138, 190}, {130, 168}});
  Cut(cr);
  Dot(cr, 50, 122, 7);
  // Starts a fresh piece of path, so no line can run from an earlier point to the start of the
  // arc.
  cairo_new_sub_path(cr);
  cairo_arc(cr, 40, 130, 40, -0.9, 0.9);
  Stroke(cr, 3);
  // Scales in staggered rows.
  cairo_save(cr);
  SmoothClosed(cr, body);
  // The rows of scales run past the body's edge and are trimmed here. The clip also uses up the
  // path, and the restore after the loops frees the tail lines from it.
  cairo_clip(cr);
  for (int row = 0; row < 5; ++row) {
    for (int col = 0; col < 6; ++col) {
      // Odd rows move right by 9, half the column spacing of 18, so a scale sits between two of
      // the row above: row 0 starts at x = 96, row 1 at 105.
      double x = 96 + col * 18 + (row % 2) * 9, y = 96 + row * 16;
      cairo_new_sub_path(cr);
      cairo_arc(cr, x, y, 10, -kPi / 2, kPi / 2);
      Stroke(cr, 2);
    }
  }
  cairo_restore(cr);
  // The tail rays start 6 apart and end 32 apart, spreading from y = 114, 120, 126 to 96, 128,
  // 160.
  for (int k = 0; k < 3; ++k) Line(cr, 200, 120 + (k - 1) * 6, 226, 96 + k * 32, 2);
}

void Fox(cairo_t* cr) {
  Ink(cr);
  std::vector<Vec> half{{C, 66},   {100, 70}, {60, 12},   {54, 86}, {30, 124},
                        {22, 150}, {70, 170}, {104, 214}, {C, 232}};
  PolyPath(cr, Symmetric(half));
  cairo_fill(cr);
  Cut(cr);
  Mirrored(cr, C, [&] {
    PolyPath(cr, {{66, 36}, {90, 74}, {66, 90}});
    cairo_fill(cr);
    // The pale cheek running down to the muzzle.
    cairo_new_sub_path(cr);
    cairo_move_to(cr, 30, 146);
    // The cheek reaches the centre line from y = 170 to 222, so the two mirrored halves join into
    // one pale muzzle.
    cairo_curve_to(cr, 60, 132, 96, 136, C, 170);
    cairo_line_to(cr, C, 222);
    cairo_curve_to(cr, 110, 214, 80, 170, 30, 146);
    cairo_close_path(cr);
    cairo_fill(cr);
    Ink(cr);
    Ellipse(cr, 94, 128, 9, 5, 0.35);
    cairo_fill(cr);
    // The mirrored run starts with the ear and cheek, which are cut shapes, so the mode has to be
    // Cut again when the lambda ends.
    Cut(cr);
  });
  // The nose and the line above it are inked over the pale muzzle, so they come after both halves
  // of it.
  Ink(cr);
  Ellipse(cr, C, 214, 12, 9);
  cairo_fill(cr);
  Line(cr, C, 172, C, 206, 3);
}

void Owl(cairo_t* cr) {
  Ink(cr);
  Shape(cr,
        Symmetric(
            {{C, 34}, {100, 40}, {66, 14}, {56, 70}, {40, 130}, {50, 190}, {84, 226}, {C, 232}}));
  Cut(cr);
  for (int s = -1; s <= 1; s += 2) {
    // The eyes are built in layers that alternate modes: a cut disc of 30, an inked ring at 22, an
    // inked pupil of 13 and a small cut highlight. Each layer shows against the one below, so the
    // order matters.
    Dot(cr, C + s * 32, 96, 30);
  }
  Ink(cr);
  for (int s = -1; s <= 1; s += 2) {
    Ring(cr, C + s * 32, 96, 22, 3);
    Dot(cr, C + s * 32, 96, 13);
  }
  Cut(cr);
  // Both highlights sit 4 right of and 4 above their eye's centre, the eyes being at C - 32 and C
  // + 32. They are not mirrored, so the light seems to come from one side.
  Dot(cr, C - 28, 92, 4);
  Dot(cr, C + 36, 92, 4);
  Ink(cr);
  PolyPath(cr, {{C - 10, 118}, {C + 10, 118}, {C, 142}});
  cairo_fill(cr);
  Cut(cr);
  // Breast feathers as rows of small arcs; wing edges.
  for (int row = 0; row < 4; ++row) {
    for (int k = -2; k <= 2; ++k) {
      // The top row has three feathers and the lower rows five, as the breast is narrower there.
      // The row term in the arc's x shifts even rows by -4 and odd rows by +4, half the spacing of
      // 16.
      if (std::abs(k) == 2 && row < 1) continue;
      cairo_new_sub_path(cr);
      cairo_arc(cr, C + k * 16 + (row % 2) * 8 - 4, 150 + row * 16, 7, 0, kPi);
      Stroke(cr, 2.2);
    }
  }
  for (int s = -1; s <= 1; s += 2) {
    cairo_move_to(cr, C + s * 64, 130);
    cairo_curve_to(cr, C + s * 58, 170, C + s * 50, 200, C + s * 34, 220);
    Stroke(cr, 3);
  }
  Ink(cr);
  Line(cr, 40, 236, 216, 236, 8);
  for (int s = -1; s <= 1; s += 2) {
    // Three toes per foot start 6 apart and end 7 apart, reaching down into the perch drawn just
    // before.
    for (int k = -1; k <= 1; ++k) Line(cr, C + s * 18 + k * 6, 226, C + s * 18 + k * 7, 238, 4);
  }
}

void Snake(cairo_t* cr) {
  Ink(cr);
  std::vector<Vec> path{{40, 240}, {150, 228}, {200, 190}, {150, 150},
                        {70, 140}, {50, 100},  {100, 70},  {150, 64}};
  // The width grows along the path, from 3 at the tail to 28, so the path has to end at the head.
  Tapered(cr, path, 3, 28);
  // The head: a rounded diamond at the end of the body.
  Shape(cr, {{140, 50}, {170, 44}, {200, 56}, {206, 66}, {184, 80}, {150, 80}});
  Cut(cr);
  std::vector<Vec> c = SampleSmooth(path, 12);
  // Starts past the thin tail and stops before the last samples. Writing the test as i + 3 <
  // c.size() keeps c[i + 1] in range and avoids an unsigned subtraction that would wrap on a short
  // list.
  for (size_t i = 8; i + 3 < c.size(); i += 5) {
    Vec d = Normalized(c[i + 1] - c[i]);
    double t = double(i) / c.size();
    // The diamonds grow with the body. Halfway along, t = 0.5 gives 8.5 to each side across the
    // body and 8 each way along it.
    Vec n = Perp(d) * (4 + 9 * t);
    PolyPath(cr, {c[i] - d * (5 + 6 * t), c[i] + n, c[i] + d * (5 + 6 * t), c[i] - n});
    cairo_fill(cr);
  }
  Dot(cr, 186, 58, 4);
  Ink(cr);
  PolyPath(cr, {{204, 64}, {226, 62}, {236, 54}, {230, 64}, {238, 72}, {226, 68}, {204, 68}});
  cairo_fill(cr);
}

void Paw(cairo_t* cr) {
  Ink(cr);
  // The x values pair up to 256, such as 84 with 172 and 60 with 196, and so do the toes, 52 with
  // 204 and 98 with 158. Move points in pairs to keep the paw symmetrical.
  Shape(cr, {{C, 128},
             {172, 142},
             {196, 190},
             {180, 226},
             {150, 222},
             {C, 212},
             {106, 222},
             {76, 226},
             {60, 190},
             {84, 142}});
  Ellipse(cr, 52, 112, 22, 30, -0.45);
  Ellipse(cr, 98, 62, 24, 33, -0.15);
  Ellipse(cr, 158, 62, 24, 33, 0.15);
  Ellipse(cr, 204, 112, 22, 30, 0.45);
  // One fill serves the four toes, whose ellipses gathered in the path.
  cairo_fill(cr);
}

void Dolphin(cairo_t* cr) {
  Ink(cr);
  cairo_save(cr);
  cairo_translate(cr, C, C);
  // The negative angle turns the animal anticlockwise about (C, C), lifting the snout on the
  // right. The restore before the waves keeps the water level.
  cairo_rotate(cr, -0.45);
  cairo_translate(cr, -C, -C);
  Shape(cr, {{234, 124},
             {214, 118},
             {188, 100},
             {150, 94},
             {136, 64},
             {124, 96},
             {80, 108},
             {40, 132},
             {18, 120},
             {8, 140},
             {24, 160},
             {14, 184},
             {40, 168},
             {52, 152},
             {100, 150},
             {140, 146},
             {148, 168},
             {170, 140},
             {210, 132}});
  Cut(cr);
  Dot(cr, 206, 116, 3.6);
  cairo_move_to(cr, 232, 126);
  cairo_line_to(cr, 216, 125);
  Stroke(cr, 2);
  cairo_move_to(cr, 60, 146);
  cairo_curve_to(cr, 110, 130, 170, 130, 200, 124);
  Stroke(cr, 2.4);
  cairo_restore(cr);
  Ink(cr);
  for (int i = 0; i < 3; ++i) {
    double y = 214 + i * 12;
    cairo_move_to(cr, 40 + i * 20, y);
    // Sixteen short lines approximate the sine. A lower wave is shorter by 20 at both ends, so
    // they stay centred: 40 to 216, 60 to 196, 80 to 176. A phase step of 1.6 makes a full wave in
    // about four steps.
    for (int k = 0; k <= 16; ++k)
      cairo_line_to(cr, 40 + i * 20 + k * (176 - i * 40) / 16.0, y + 3 * std::sin(k * 1.6));
    Stroke(cr, 3);
  }
}

void Elephant(cairo_t* cr) {
  Ink(cr);
  Shape(cr, {{28, 214},  {22, 176},  {40, 130},  {58, 84},   {96, 58},   {150, 62},
             {200, 76},  {232, 120}, {236, 176}, {226, 224}, {200, 226}, {198, 186},
             {176, 182}, {172, 224}, {146, 226}, {146, 184}, {118, 180}, {116, 224},
             {92, 226},  {88, 176},  {70, 164},  {56, 188},  {50, 222}});
  Tapered(cr, {{230, 120}, {244, 150}, {240, 176}}, 6, 2);
  Cut(cr);
  // The ear, the eye and a tusk.
  Shape(cr, {{104, 84}, {138, 84}, {150, 116}, {136, 152}, {110, 150}, {100, 118}});
  Ink(cr);
  // A smaller ear inked inside the cut one leaves a pale rim between them, which sets the ear off
  // from the body.
  Shape(cr, {{110, 92}, {134, 92}, {142, 116}, {132, 142}, {114, 140}, {108, 116}});
  Cut(cr);
  Dot(cr, 84, 102, 5);
  cairo_move_to(cr, 74, 146);
  cairo_curve_to(cr, 66, 160, 54, 164, 44, 160);
  Stroke(cr, 5);
  for (int k = 0; k < 4; ++k) Line(cr, 36 + k * 2, 180 + k * 10, 48 + k * 2, 182 + k * 10, 1.6);
}

void Stag(cairo_t* cr) {
  Ink(cr);
  Shape(cr, Symmetric({{C, 92},
                       {104, 96},
                       {94, 110},
                       {62, 104},
                       {46, 116},
                       {74, 130},
                       {96, 134},
                       {104, 172},
                       {114, 216},
                       {C, 230}}));
  Mirrored(cr, C, [&] {
    // Antlers: a main beam with tines.
    SmoothOpen(cr, {{110, 96}, {96, 60}, {70, 36}, {40, 24}, {20, 10}});
    Stroke(cr, 9);
    SmoothOpen(cr, {{94, 56}, {100, 30}, {96, 10}});
    Stroke(cr, 7);
    SmoothOpen(cr, {{70, 36}, {66, 12}});
    Stroke(cr, 6);
    SmoothOpen(cr, {{44, 26}, {20, 36}, {8, 52}});
    Stroke(cr, 6);
  });
  Cut(cr);
  // A second mirrored pass holds the cut details. Keeping inked and cut parts in separate passes
  // means neither lambda has to switch modes.
  Mirrored(cr, C, [&] {
    Ellipse(cr, 104, 146, 6, 4, 0.4);
    cairo_fill(cr);
    Ellipse(cr, 66, 114, 10, 4, 0.2);
    cairo_fill(cr);
  });
  Line(cr, C, 120, C, 196, 2.6);
  Ink(cr);
  Ellipse(cr, C, 220, 12, 8);
  cairo_fill(cr);
}

void Bear(cairo_t* cr) {
  Ink(cr);
  Shape(cr, {{20, 136},  {34, 118},  {56, 100},  {64, 82},   {78, 84},   {96, 88},
             {130, 70},  {180, 74},  {220, 100}, {238, 140}, {234, 196}, {224, 214},
             {200, 214}, {200, 180}, {176, 176}, {168, 214}, {144, 214}, {142, 170},
             {112, 168}, {110, 214}, {86, 214},  {84, 166},  {62, 152},  {36, 150}});
  Cut(cr);
  Dot(cr, 52, 116, 4);
  Line(cr, 100, 160, 132, 160, 0);
  // Claws.
  for (Vec f : std::vector<Vec>{{88, 214}, {146, 214}, {170, 214}, {202, 214}}) {
    // The claw marks run from 6 above the foot's base line to 2 below it, so they break through
    // the lower edge. For the foot at x = 88 they fall at 92, 98 and 104, within its span of 86 to
    // 110.
    for (int k = 0; k < 3; ++k) Line(cr, f.x + 4 + k * 6, f.y - 6, f.x + 4 + k * 6, f.y + 2, 1.6);
  }
  Ink(cr);
  // Mountains behind its back, as old bear badges have.
  PolyPath(cr, {{130, 60}, {160, 24}, {178, 42}, {196, 20}, {230, 66}}, false);
  Stroke(cr, 3);
  Line(cr, 10, 228, 246, 228, 4);
}

void Rabbit(cairo_t* cr) {
  Ink(cr);
  Shape(cr, {{96, 96},   {84, 40},   {92, 8},    {110, 36},  {112, 82},  {124, 80},
             {140, 30},  {156, 16},  {152, 60},  {132, 100}, {146, 112}, {150, 138},
             {190, 150}, {214, 190}, {208, 226}, {150, 236}, {100, 236}, {100, 214},
             {80, 196},  {84, 150},  {70, 132},  {74, 108}});
  Dot(cr, 222, 206, 16);
  Cut(cr);
  Dot(cr, 112, 110, 4.5);
  Ellipse(cr, 100, 48, 5, 22, -0.2);
  cairo_fill(cr);
  cairo_move_to(cr, 150, 236);
  // The thigh line starts on the outline point {150, 236}, so the curve opens from the body's
  // lower edge.
  cairo_curve_to(cr, 140, 210, 120, 200, 108, 214);
  Stroke(cr, 3);
  cairo_move_to(cr, 190, 154);
  cairo_curve_to(cr, 170, 170, 168, 200, 180, 226);
  Stroke(cr, 2.4);
}

void Turtle(cairo_t* cr) {
  Ink(cr);
  Mirrored(cr, C, [&] {
    Shape(cr, {{90, 92}, {48, 66}, {24, 74}, {40, 96}, {78, 112}});
    Shape(cr, {{90, 166}, {56, 190}, {46, 214}, {70, 206}, {100, 180}});
  });
  Dot(cr, C, 40, 20);
  PolyPath(cr, {{C - 6, 212}, {C + 6, 212}, {C, 236}});
  cairo_fill(cr);
  // The shell goes over the flippers, head and tail, hiding their inner ends, so those may reach
  // well under it.
  Ellipse(cr, C, 136, 64, 80);
  cairo_fill(cr);
  Cut(cr);
  // Hexagonal plates on the shell.
  cairo_save(cr);
  // Smaller than the shell by 8 in both radii, so the plates stop short of the edge and a solid
  // rim remains.
  Ellipse(cr, C, 136, 56, 72);
  cairo_clip(cr);
  for (int row = -3; row <= 3; ++row) {
    for (int col = -3; col <= 3; ++col) {
      // Odd rows shift by 17, half the column spacing. The test also works for negative rows,
      // since -1 % 2 is -1 and counts as true. The grid is larger than the shell and the clip
      // trims it.
      double x = C + col * 34 + (row % 2 ? 17 : 0), y = 136 + row * 29;
      PolygonPath(cr, x, y, 17, 6, kPi / 6);
      Stroke(cr, 3);
    }
  }
  cairo_restore(cr);
  Ring(cr, C, 136, 60, 0);
  cairo_save(cr);
  cairo_translate(cr, C, 136);
  // A unit circle scaled to radii 60 and 76 runs midway between the clip edge and the shell's own
  // edge. The scale is undone before Stroke so that the pen keeps an even width.
  cairo_scale(cr, 60, 76);
  cairo_arc(cr, 0, 0, 1, 0, 2 * kPi);
  cairo_restore(cr);
  Stroke(cr, 3);
  Dot(cr, C - 7, 34, 3);
  Dot(cr, C + 7, 34, 3);
}

void Scorpion(cairo_t* cr) {
  Ink(cr);
  // Body segments, then the tail curling over, then legs and pincers.
  Ellipse(cr, C, 150, 24, 36);
  cairo_fill(cr);
  Dot(cr, C, 108, 16);
  std::vector<Vec> tail{{C, 176},      {C + 4, 206},  {C + 40, 232},
                        {C + 84, 210}, {C + 96, 160}, {C + 74, 126}};
  Tapered(cr, tail, 22, 9);
  Shape(cr, {{C + 78, 130}, {C + 60, 100}, {C + 58, 124}, {C + 72, 140}});
  Cut(cr);
  // Sampling the same points as the tail places the joints on it.
  std::vector<Vec> t = SampleSmooth(tail, 6);
  for (size_t i = 5; i + 1 < t.size(); i += 5) {
    Vec n = Perp(Normalized(t[i + 1] - t[i])) * 12.0;
    Line(cr, t[i].x - n.x, t[i].y - n.y, t[i].x + n.x, t[i].y + n.y, 2.2);
  }
  Ink(cr);
  Mirrored(cr, C, [&] {
    for (int k = 0; k < 4; ++k) {
      double y = 132 + k * 14;
      // The legs fan out from front to back. The first starts at y = 132 and ends at 142, the last
      // starts at 174 and ends at 202.
      SmoothOpen(cr, {{C - 20, y}, {C - 50, y - 10 + k * 4}, {C - 70, y + 10 + k * 6}});
      Stroke(cr, 4);
    }
    SmoothOpen(cr, {{C - 12, 100}, {C - 44, 84}, {C - 60, 56}});
    Stroke(cr, 7);
    Shape(cr, {{C - 60, 60}, {C - 84, 40}, {C - 82, 14}, {C - 66, 30}, {C - 58, 16}, {C - 48, 40}});
  });
  Cut(cr);
  for (int k = 0; k < 3; ++k) Line(cr, C - 18, 140 + k * 14, C + 18, 140 + k * 14, 2.2);
}

void Dragonfly(cairo_t* cr) {
  Ink(cr);
  Mirrored(cr, C, [&] {
    Ellipse(cr, 70, 74, 62, 16, -0.2);
    Ellipse(cr, 76, 110, 54, 14, 0.25);
    Stroke(cr, 3);
    for (int k = 0; k < 5; ++k) {
      Line(cr, 118 - k * 20, 76 + k * 2.5, 112 - k * 20, 62 + k * 4.5, 1.3);
      Line(cr, 116 - k * 18, 104 - k * 1.5, 110 - k * 18, 118 - k * 3.5, 1.3);
    }
    cairo_save(cr);
    Ellipse(cr, 70, 74, 62, 16, -0.2);
    // Limits the dark patch to the wing: the dot at (20, 86) is wider than the wing tip and would
    // spill over its outline. The restore lifts the clip before the mirrored run.
    cairo_clip(cr);
    Dot(cr, 20, 86, 20);
    cairo_restore(cr);
  });
  Dot(cr, C, 58, 14);
  Ellipse(cr, C, 90, 9, 20);
  cairo_fill(cr);
  for (int k = 0; k < 8; ++k) {
    // The segments are 16 apart and 8 in vertical radius, so they touch end to end. Their half
    // width falls from 6 to 3.55 along the tail.
    Ellipse(cr, C, 118 + k * 16, 6 - k * 0.35, 8);
    cairo_fill(cr);
  }
  Cut(cr);
  Dot(cr, C - 6, 54, 3.5);
  Dot(cr, C + 6, 54, 3.5);
}

void Bee(cairo_t* cr) {
  Ink(cr);
  Mirrored(cr, C, [&] {
    Ellipse(cr, 84, 72, 40, 26, -0.6);
    Stroke(cr, 4);
    Ellipse(cr, 92, 112, 28, 18, -0.1);
    Stroke(cr, 3.4);
    SmoothOpen(cr, {{C - 8, 72}, {C - 20, 40}, {C - 36, 26}});
    Stroke(cr, 3);
    Dot(cr, C - 36, 26, 5);
  });
  Dot(cr, C, 84, 18);
  Ellipse(cr, C, 164, 42, 58);
  cairo_fill(cr);
  PolyPath(cr, {{C - 8, 216}, {C + 8, 216}, {C, 246}});
  cairo_fill(cr);
  Cut(cr);
  for (int k = 0; k < 3; ++k) {
    double y = 138 + k * 24;
    // Half the width of the body at height y, from the ellipse equation, using 44 instead of the
    // body's 42 so the stripes just reach past its edge. At y = 138 that is about 39. The max
    // keeps the root from a negative value if a stripe is moved outside the body.
    double w = 44 * std::sqrt(std::max(0.0, 1 - std::pow((y - 164) / 58.0, 2)));
    Line(cr, C - w, y, C + w, y, 9);
  }
  Ink(cr);
  Ring(cr, C, 164, 42, 0);
}

void Hummingbird(cairo_t* cr) {
  Ink(cr);
  // Hovering, beak to the left, wings raised behind.
  Shape(cr, {{78, 96},
             {96, 80},
             {120, 86},
             {150, 116},
             {186, 150},
             {230, 200},
             {236, 230},
             {206, 206},
             {176, 180},
             {140, 168},
             {110, 150},
             {90, 126}});
  PolyPath(cr, {{80, 100}, {12, 86}, {82, 110}});
  cairo_fill(cr);
  Blade(cr, {130, 114}, {140, 70}, {170, 30}, {236, 12}, 44, 14, 0.4);
  Blade(cr, {122, 120}, {118, 84}, {126, 54}, {156, 22}, 26, 10, 0.4);
  Cut(cr);
  Dot(cr, 98, 96, 4);
  for (int k = 0; k < 3; ++k) {
    // Samples the curve of the larger wing at t = 0.4, 0.58 and 0.76 for the feather marks, so
    // these control points must match the first Blade call above.
    Vec a = Bezier({130, 114}, {140, 70}, {170, 30}, {236, 12}, 0.4 + k * 0.18);
    Line(cr, a.x - 4, a.y + 8, a.x + 10, a.y - 10, 2);
  }
  cairo_move_to(cr, 110, 134);
  cairo_curve_to(cr, 130, 150, 160, 160, 190, 180);
  Stroke(cr, 2.4);
}

void WhaleTail(cairo_t* cr) {
  Ink(cr);
  // Both halves are written out by hand: the x values pair up to 256, such as 24 with 232 and 122
  // with 134. A change on one side needs its partner changed too.
  Shape(cr, {{C, 170},
             {118, 130},
             {100, 96},
             {64, 70},
             {24, 40},
             {40, 34},
             {90, 46},
             {122, 66},
             {C, 80},
             {134, 66},
             {166, 46},
             {216, 34},
             {232, 40},
             {192, 70},
             {156, 96},
             {138, 130}});
  Tapered(cr, {{C, 190}, {C, 166}}, 34, 22);
  Cut(cr);
  Line(cr, C, 84, C, 140, 2);
  Ink(cr);
  for (int i = 0; i < 4; ++i) {
    double y = 196 + i * 14;
    double half = 110 - i * 18;
    cairo_move_to(cr, C - half, y);
    for (int k = 0; k <= 24; ++k) {
      double x = C - half + 2 * half * k / 24;
      // The absolute value turns the sine into a row of arches. It is zero at every fourth k, so
      // 24 steps give six arches, with peaks of 5 at k = 2, 6 and so on.
      cairo_line_to(cr, x, y - 5 * std::abs(std::sin(k * kPi / 4)));
    }
    Stroke(cr, 3.4);
  }
  Dot(cr, 40, 150, 4);
  Dot(cr, 214, 140, 5);
  Dot(cr, 200, 116, 3);
}

void Seahorse(cairo_t* cr) {
  Ink(cr);
  Shape(cr, {{118, 26},  {150, 22},  {170, 40},  {172, 70},  {164, 96},  {178, 130},
             {176, 170}, {150, 204}, {140, 226}, {150, 244}, {124, 236}, {118, 206},
             {130, 170}, {126, 140}, {108, 112}, {110, 84},  {120, 66},  {90, 74},
             {54, 74},   {56, 60},   {92, 52},   {108, 44}});
  // Curled tail.
  cairo_new_sub_path(cr);
  // The curl starts at (150, 204), a point of the body's outline, and turns three quarters of a
  // circle clockwise to end at the left.
  cairo_arc(cr, 150, 222, 18, -kPi / 2, kPi);
  Stroke(cr, 8);
  Cut(cr);
  Dot(cr, 140, 44, 6);
  Ink(cr);
  Dot(cr, 141, 44, 3);
  Cut(cr);
  for (int k = 0; k < 8; ++k) {
    double y = 96 + k * 14;
    // The bands drift left and shorten by one unit a step, from 30 wide at k = 0 to 23 at k = 7,
    // following the narrowing body.
    Line(cr, 130 - k * 1.0, y, 160 - k * 2.0, y + 4, 2.2);
  }
  Ink(cr);
  // Dorsal fin.
  Shape(cr, {{176, 120}, {206, 112}, {210, 150}, {180, 160}});
  Cut(cr);
  for (int k = 0; k < 3; ++k) Line(cr, 180, 126 + k * 10, 204, 120 + k * 12, 1.6);
}

void Octopus(cairo_t* cr) {
  Ink(cr);
  Shape(cr, {{C, 16},
             {170, 24},
             {190, 60},
             {180, 104},
             {158, 122},
             {C, 128},
             {98, 122},
             {76, 104},
             {66, 60},
             {86, 24}});
  for (int i = 0; i < 8; ++i) {
    // The first four arms go left and the rest right, with k counting outwards from the middle on
    // both sides.
    double s = i < 4 ? -1 : 1;
    double k = i % 4;
    Vec base{C + s * (10 + k * 14), 116};
    double reach = 40 + k * 20;
    // Arms spread and then curl back: x goes to the full reach and returns to 0.4 of it. For i =
    // 6, s = 1 and k = 2, so the base is (C + 38, 116), the reach 80 and the widest point (C +
    // 118, 198).
    std::vector<Vec> pts{base, base + Vec{s * reach * 0.3, 40}, base + Vec{s * reach, 70 + k * 6},
                         base + Vec{s * reach * 0.7, 110 - k * 4},
                         base + Vec{s * reach * 0.4, 96 - k * 6}};
    Tapered(cr, pts, 18 - k * 1.5, 2);
  }
  Cut(cr);
  for (int s = -1; s <= 1; s += 2) {
    Ellipse(cr, C + s * 24, 88, 10, 12);
    cairo_fill(cr);
  }
  Ink(cr);
  // Both pupils sit 2 to the right of their eye's centre, C - 24 and C + 24, so the animal looks
  // to one side.
  Dot(cr, C - 22, 90, 5);
  Dot(cr, C + 26, 90, 5);
  Cut(cr);
  Ellipse(cr, C - 22, 46, 12, 7, -0.4);
  cairo_fill(cr);
}

void Spider(cairo_t* cr) {
  Ink(cr);
  Line(cr, C, 0, C, 70, 2);
  Dot(cr, C, 86, 16);
  Ellipse(cr, C, 140, 30, 40);
  cairo_fill(cr);
  Mirrored(cr, C, [&] {
    const double ys[] = {80, 90, 100, 110};
    for (int k = 0; k < 4; ++k) {
      double y = ys[k];
      // The two front pairs of legs bend upwards and the two back pairs downwards. For k = 0 the
      // knee is at y = 40, above the hip at 80; for k = 3 the hip is at 110, the knee at 118 and
      // the foot at 190.
      double up = k < 2 ? -1 : 1;
      Vec a{C - 12, y}, knee{C - 60 - k * 6, y + up * (30 - k * 4) - 10},
          foot{C - 90 - k * 4, y + up * 60 + 20};
      PolyPath(cr, {a, knee, foot}, false);
      Stroke(cr, 5 - k * 0.4);
    }
  });
  Cut(cr);
  // Hourglass mark on the abdomen.
  PolyPath(cr, {{C - 12, 124}, {C + 12, 124}, {C, 140}, {C + 12, 156}, {C - 12, 156}, {C, 140}});
  cairo_fill(cr);
}

void Swan(cairo_t* cr) {
  Ink(cr);
  // Neck in an S, body floating, wing raised a little.
  Tapered(cr, {{96, 176}, {70, 130}, {74, 80}, {102, 56}, {126, 70}, {118, 100}}, 26, 12);
  PolyPath(cr, {{124, 68}, {154, 80}, {122, 84}});
  cairo_fill(cr);
  Shape(cr, {{70, 186}, {110, 162}, {170, 150}, {236, 130}, {214, 180}, {180, 210}, {110, 216}});
  Cut(cr);
  Dot(cr, 108, 66, 3.4);
  for (int k = 0; k < 4; ++k) {
    cairo_move_to(cr, 120 + k * 20, 180 - k * 4);
    // The feather lines shift by 20 at the root but by 6 at the tip, so they draw together towards
    // the end of the wing.
    cairo_curve_to(cr, 150 + k * 20, 168 - k * 6, 180 + k * 14, 160 - k * 8, 210 + k * 6,
                   148 - k * 4);
    Stroke(cr, 2.4);
  }
  Ink(cr);
  for (int i = 0; i < 3; ++i) {
    double y = 226 + i * 10;
    cairo_move_to(cr, 50 + i * 24, y);
    for (int k = 0; k <= 16; ++k)
      cairo_line_to(cr, 50 + i * 24 + k * (160 - i * 48) / 16.0, y + 2.5 * std::sin(k * 1.5));
    Stroke(cr, 2.6);
  }
}

void Jellyfish(cairo_t* cr) {
  Ink(cr);
  cairo_new_sub_path(cr);
  // Runs from the left end over the top to the right end, which is where the first scallop begins.
  cairo_arc(cr, C, 100, 84, kPi, 2 * kPi);
  // Scalloped rim.
  for (int k = 0; k < 8; ++k) {
    // Eight scallops 21 wide fill the dome's width of 168. They run from right to left, so each
    // begins where the last one ended and the path closes at the dome's left end.
    double x0 = C + 84 - k * 21;
    cairo_arc(cr, x0 - 10.5, 100, 10.5, 0, kPi);
  }
  cairo_close_path(cr);
  cairo_fill(cr);
  Cut(cr);
  for (int k = 0; k < 3; ++k) {
    cairo_new_sub_path(cr);
    cairo_arc(cr, C, 100, 64 - k * 18, kPi * 1.1, kPi * 1.9);
    Stroke(cr, 3);
  }
  Ink(cr);
  for (int i = 0; i < 7; ++i) {
    double x = C - 60 + i * 20;
    std::vector<Vec> pts;
    // Adding i to the phase keeps the tentacles from swaying in step. Seven points run from y =
    // 110, just under the rim, to 242.
    for (int k = 0; k <= 6; ++k) pts.push_back({x + 10 * std::sin(k * 1.2 + i), 110.0 + k * 22});
    Tapered(cr, pts, i % 2 ? 5 : 8, 1.5);
  }
}

}  // namespace

// Draws design n, counted from 1, and returns false without drawing when there is no such number.
bool DrawAnimals(cairo_t* cr, int n) {
  using Fn = void (*)(cairo_t*);
  // The position in this table is the design's number: 1 is Butterfly and 25 is Jellyfish.
  // Inserting or reordering entries renumbers those after them, so new designs belong at the end.
  static const Fn fns[] = {
      Butterfly,   Cat,       Wolf,     Swallow, Fish,   Fox,    Owl,      Snake,     Paw,
      Dolphin,     Elephant,  Stag,     Bear,    Rabbit, Turtle, Scorpion, Dragonfly, Bee,
      Hummingbird, WhaleTail, Seahorse, Octopus, Spider, Swan,   Jellyfish};
  // The upper limit is the length of the table and must be raised with it. The check comes first
  // because fns[n - 1] would otherwise read outside the table.
  if (n < 1 || n > 25) return false;
  fns[n - 1](cr);
  return true;
}

// Its badge: the UI's pink, with design 1 on it.
const RegisterFamily kFamily({inkvale::categories::kAnimals, DrawAnimals, 0xFF5C93, 0xD8336F, 1});

}  // namespace inkgen
