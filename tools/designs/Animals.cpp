#include <cmath>

#include "tools/designs/Families.h"
#include "tools/designs/Ink.h"

namespace inkgen {
using namespace ink;
bool DrawAnimals(cairo_t* cr, int n) {
  Ink(cr);
  Dot(cr, C, C, 20 + n * 3);
  return true;
}
}  // namespace inkgen
