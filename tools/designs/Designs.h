#pragma once
// The tattoo designs: one family per design category of the catalogue table, drawn in black on a
// transparent 256 x 256 canvas (the stencil canvas size). The paint engine reads only the alpha
// and inks it in the chosen colour.
#include <cairo.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace inkgen {

constexpr int kDesignSize = 256;

struct DesignCategory {
  std::string id;  // folder name under BodyTattoos/
  int count;
};

// The catalogue's categories, in the order the studio lists them.
const std::vector<DesignCategory>& DesignCategories();
int DesignCount(const std::string& categoryId);  // 0 for an unknown id

// How a category's designs are drawn, and its badge in the chooser. Each family's file registers
// one at start-up with a RegisterFamily at namespace scope, so a new category needs its row in
// the catalogue table and its family file, nothing else.
struct DesignFamily {
  std::string_view categoryId;
  bool (*draw)(cairo_t* cr, int n);  // n is the 1-based design number
  uint32_t badgeTop, badgeBottom;    // the badge's gradient, 0xRRGGBB
  int badgeDesign;                   // the design shown on the badge
};
struct RegisterFamily {
  explicit RegisterFamily(const DesignFamily& family);
};
const DesignFamily* FindFamily(std::string_view categoryId);  // nullptr when none is registered

// Categories of the table without a family, and families of no category, as one line each; empty
// when every category can be drawn.
std::vector<std::string> FamilyProblems();

// Draws design `number` (1-based) of the category onto cr, which must be a fresh 256 x 256
// drawing (it clears parts of it for negative space). Returns false for an unknown design.
bool DrawDesign(cairo_t* cr, const std::string& categoryId, int number);

}  // namespace inkgen
