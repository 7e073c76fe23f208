// Draws the tattoo designs of one category (or all) into <out>/BodyTattoos/<id>/<n>.png, and
// their grid thumbnails into <out>/Thumbs/BodyTattoos/<id>/<n>.png.
// With --preview FILE it also lays the drawn designs out on one sheet at full size.
#include <algorithm>
#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#include "tools/common/Gen.h"
#include "tools/designs/Designs.h"

using namespace inkgen;

namespace {

constexpr int kThumbSize = 96;

// The thumbnail frames the ink rather than the whole canvas, so a small design still fills its
// grid cell; a square crop keeps every design's proportions.
Image DesignThumbnail(cairo_surface_t* design) {
  Box ink = InkBounds(design);
  if (ink.w == 0) ink = {0, 0, kDesignSize, kDesignSize};
  double side = std::max({ink.w, ink.h, 120}) * 1.06;
  double cx = ink.x + ink.w / 2.0, cy = ink.y + ink.h / 2.0;
  return Thumbnail(design, cx - side / 2, cy - side / 2, side, side, kThumbSize, kThumbSize);
}

}  // namespace

static int Run(int argc, char** argv) {
  std::string out, only, preview;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--preview" && i + 1 < argc) {
      preview = argv[++i];
    } else if (out.empty()) {
      out = a;
    } else if (only.empty()) {
      only = a;
    } else {
      out.clear();
      break;
    }
  }
  if (out.empty()) {
    std::fprintf(stderr, "usage: %s OUT_DIR [CATEGORY_ID] [--preview FILE]\n", argv[0]);
    return 2;
  }
  // A category of the table no family draws (or a family of no category) stops the build.
  const std::vector<std::string> problems = FamilyProblems();
  for (const std::string& p : problems) std::fprintf(stderr, "%s\n", p.c_str());
  if (!problems.empty()) return 1;
  if (!only.empty() && DesignCount(only) == 0) {
    std::fprintf(stderr, "unknown design category: %s\n", only.c_str());
    return 2;
  }
  std::vector<Image> drawn;
  for (const auto& cat : DesignCategories()) {
    if (!only.empty() && cat.id != only) continue;
    for (int n = 1; n <= cat.count; ++n) {
      Image img(kDesignSize, kDesignSize);
      if (!DrawDesign(img.cr(), cat.id, n)) {
        std::fprintf(stderr, "no design %s/%d\n", cat.id.c_str(), n);
        return 1;
      }
      std::string rel = cat.id + "/" + std::to_string(n) + ".png";
      WritePng(img.surface(), out + "/BodyTattoos/" + rel);
      WritePng(DesignThumbnail(img.surface()).surface(), out + "/Thumbs/BodyTattoos/" + rel);
      if (!preview.empty()) drawn.push_back(std::move(img));
    }
  }
  if (!preview.empty()) {
    const int cols = 5, cell = kDesignSize + 8;
    int rows = (int(drawn.size()) + cols - 1) / cols;
    Image sheet(cols * cell, rows * cell);
    cairo_set_source_rgb(sheet.cr(), 0.96, 0.92, 0.88);
    cairo_paint(sheet.cr());
    for (size_t i = 0; i < drawn.size(); ++i) {
      cairo_set_source_surface(sheet.cr(), drawn[i].surface(), 4 + (i % cols) * cell,
                               4 + (i / cols) * cell);
      cairo_paint(sheet.cr());
    }
    WritePng(sheet.surface(), preview);
  }
  return 0;
}

int main(int argc, char** argv) {
  return GeneratorMain(argc, argv, Run);
}
