#pragma once
// The face of our companion game, Glamvale Salon: its girl, its name and a few salon things,
// shared by the house ads and the main menu's icon so they all show the same character.
#include <cairo.h>

namespace inkgen {

// The girl from the shoulders up, facing us, in a box 400 wide and 480 tall whose top-left
// corner is the current origin (scale the context to draw her at another size). The bottom
// edge cuts through her shoulders.
void GlamGirl(cairo_t* cr);

// "Glamvale" over "SALON", centred on (cx, cy), about 9 x size wide and 2 x size tall.
void GlamLogo(cairo_t* cr, double cx, double cy, double size);

// Salon things in a 100 x 100 box at the origin, drawn in colour: a lipstick, a bottle of nail
// varnish, a hair dryer and a comb.
void GlamLipstick(cairo_t* cr);
void GlamVarnish(cairo_t* cr);
void GlamDryer(cairo_t* cr);
void GlamComb(cairo_t* cr);

}  // namespace inkgen
