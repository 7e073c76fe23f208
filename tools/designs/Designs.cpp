/*
 * Ties the catalogue's category table to the code that draws each category. Family entries collect
 * in one shared list during static initialisation; DrawDesign then looks up the entry by id,
 * checks the number against the catalogue's count and calls the entry's function. FamilyProblems
 * compares table and list in both directions.
 */
#include "tools/designs/Designs.h"

#include "game/common/Catalogue.h"

namespace inkgen {

namespace {
std::vector<DesignFamily>& Families() {
  // Built on the first call, so registration works whichever file's initialisers run first.
  static std::vector<DesignFamily> families;  // filled before main, by the family files
  return families;
}
}  // namespace

const std::vector<DesignCategory>& DesignCategories() {
  static const std::vector<DesignCategory> kCategories = [] {
    std::vector<DesignCategory> all;
    for (const auto& c : inkvale::catalogue::kDesignCategories)
      all.push_back({std::string(c.id), c.count});
    return all;
  }();
  return kCategories;
}

int DesignCount(const std::string& categoryId) {
  const auto* c = inkvale::catalogue::FindCategory(categoryId);
  return c ? c->count : 0;
}

RegisterFamily::RegisterFamily(const DesignFamily& family) {
  Families().push_back(family);
}

// The first match wins if an id is registered twice. The pointer goes into the vector, so a later
// registration can invalidate it.
const DesignFamily* FindFamily(std::string_view categoryId) {
  for (const DesignFamily& f : Families())
    if (f.categoryId == categoryId) return &f;
  return nullptr;
}

std::vector<std::string> FamilyProblems() {
  std::vector<std::string> problems;
  for (const auto& c : inkvale::catalogue::kDesignCategories)
    if (!FindFamily(c.id)) problems.push_back("no design family draws " + std::string(c.id));
  for (const DesignFamily& f : Families())
    if (!inkvale::catalogue::FindCategory(f.categoryId))
      problems.push_back("design family of no category: " + std::string(f.categoryId));
  return problems;
}

bool DrawDesign(cairo_t* cr, const std::string& id, int n) {
  const DesignFamily* family = FindFamily(id);
  if (!family || n < 1 || n > DesignCount(id)) return false;
  // Keeps the family's changes to colour, operator or transform from reaching the caller.
  cairo_save(cr);
  bool ok = family->draw(cr, n);
  cairo_restore(cr);
  return ok;
}

}  // namespace inkgen
