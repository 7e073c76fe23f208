#pragma once
// The tattoo designs: nine families drawn in black on a transparent 256 x 256 canvas (the
// stencil canvas size). The paint engine reads only the alpha and inks it in the chosen colour.
#include <cairo.h>

#include <string>
#include <vector>

namespace inkgen {

constexpr int kDesignSize = 256;

struct DesignCategory {
  std::string id;  // folder name under BodyTattoos/
  int count;
};

// In the order the studio lists them.
const std::vector<DesignCategory>& DesignCategories();
int DesignCount(const std::string& categoryId);  // 0 for an unknown id

// Draws design `number` (1-based) of the category onto cr, which must be a fresh 256 x 256
// drawing (it clears parts of it for negative space). Returns false for an unknown design.
bool DrawDesign(cairo_t* cr, const std::string& categoryId, int number);

}  // namespace inkgen
