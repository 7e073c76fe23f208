#pragma once
// One entry point per design family; n is the 1-based design number.
#include <cairo.h>

namespace inkgen {
bool DrawAnimals(cairo_t* cr, int n);
bool DrawGeometric(cairo_t* cr, int n);
bool DrawTribal(cairo_t* cr, int n);
bool DrawFloral(cairo_t* cr, int n);
bool DrawHearts(cairo_t* cr, int n);
bool DrawHenna(cairo_t* cr, int n);
bool DrawStars(cairo_t* cr, int n);
bool DrawCross(cairo_t* cr, int n);
bool DrawWings(cairo_t* cr, int n);
}  // namespace inkgen
