#include "tools/designs/Designs.h"

#include "tools/designs/Families.h"

namespace inkgen {

const std::vector<DesignCategory>& DesignCategories() {
  static const std::vector<DesignCategory> kCategories{
      {"AnimalsTattoos", 25}, {"GeometricalTattoos", 12}, {"TribalTattoos", 12},
      {"FloralTattoos", 12},  {"HeartsTattoos", 12},      {"HennaTattoos", 12},
      {"StarsTattoos", 12},   {"CrossTattoos", 12},       {"WingsTattoos", 12}};
  return kCategories;
}

int DesignCount(const std::string& categoryId) {
  for (const auto& c : DesignCategories())
    if (c.id == categoryId) return c.count;
  return 0;
}

bool DrawDesign(cairo_t* cr, const std::string& id, int n) {
  if (n < 1 || n > DesignCount(id)) return false;
  cairo_save(cr);
  bool ok = false;
  if (id == "AnimalsTattoos") ok = DrawAnimals(cr, n);
  if (id == "GeometricalTattoos") ok = DrawGeometric(cr, n);
  if (id == "TribalTattoos") ok = DrawTribal(cr, n);
  if (id == "FloralTattoos") ok = DrawFloral(cr, n);
  if (id == "HeartsTattoos") ok = DrawHearts(cr, n);
  if (id == "HennaTattoos") ok = DrawHenna(cr, n);
  if (id == "StarsTattoos") ok = DrawStars(cr, n);
  if (id == "CrossTattoos") ok = DrawCross(cr, n);
  if (id == "WingsTattoos") ok = DrawWings(cr, n);
  cairo_restore(cr);
  return ok;
}

}  // namespace inkgen
