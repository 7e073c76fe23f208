// Lays every generated picture out small on one sheet (assets/contact-sheet.png) so a reviewer
// sees the whole set at once. Fails when a picture is missing, after writing what it found.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <exception>
#include <fstream>
#include <string>
#include <vector>

#include "game/common/Catalogue.h"
#include "tools/common/Gen.h"
#include "tools/designs/Designs.h"

using namespace inkgen;

namespace {

// Copying a Cell copies the bare pointer and takes no new cairo reference, so just one of the
// copies may release it. Run does that once, straight after drawing the cell.
struct Cell {
  std::string label;
  cairo_surface_t* picture = nullptr;     // owned
  double sx = 0, sy = 0, sw = 0, sh = 0;  // source rectangle (whole picture when sw == 0)
};

struct Section {
  std::string title;
  std::vector<Cell> cells;
  // The label strip is not part of this box; the layout adds it below.
  double cellW, cellH;  // thumbnail box
  bool checker;
};

// Counts the input files that could not be read; a nonzero count turns the exit status into 1.
int g_missing = 0;

// The caller owns the surface returned. On failure cairo still hands back an error surface, which
// is destroyed here, and the null result later shows as a red box.
cairo_surface_t* Load(const std::string& path) {
  cairo_surface_t* s = cairo_image_surface_create_from_png(path.c_str());
  if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) {
    std::fprintf(stderr, "contact sheet: missing or unreadable %s\n", path.c_str());
    cairo_surface_destroy(s);
    ++g_missing;
    return nullptr;
  }
  return s;
}

void Checker(cairo_t* cr, double x, double y, double w, double h) {
  cairo_save(cr);
  cairo_rectangle(cr, x, y, w, h);
  // Squares at the right and bottom may overhang: a box 100 wide holds 12.5 of them. The clip
  // trims the rest.
  cairo_clip(cr);
  cairo_set_source_rgb(cr, 0.93, 0.93, 0.95);
  cairo_paint(cr);
  cairo_set_source_rgb(cr, 0.86, 0.86, 0.9);
  const double q = 8;
  for (int j = 0; j * q < h; ++j)
    for (int i = (j % 2); i * q < w; i += 2) cairo_rectangle(cr, x + i * q, y + j * q, q, q);
  cairo_fill(cr);
  cairo_restore(cr);
}

}  // namespace

static int Run(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s ASSET_DIR\n", argv[0]);
    return 2;
  }
  std::string dir = argv[1];
  std::vector<Section> sections;
  Section girls{"Girls", {}, 300, 620, true};
  // Character files are numbered from 0, while backgrounds and designs below start at 1.
  for (size_t i = 0; i < inkvale::catalogue::kCharacterCount; ++i) {
    std::string name = "Girl-" + std::to_string(i);
    girls.cells.push_back({name, Load(dir + "/TatooGirls/" + name + ".png")});
  }
  sections.push_back(std::move(girls));
  Section bgs{"Backgrounds", {}, 140, 249, false};
  for (size_t i = 1; i <= inkvale::catalogue::kBackdrops.size(); ++i)
    bgs.cells.push_back(
        {std::to_string(i), Load(dir + "/Backgrounds/" + std::to_string(i) + ".png")});
  sections.push_back(std::move(bgs));
  for (const auto& cat : DesignCategories()) {
    Section s{cat.id, {}, 100, 100, true};
    for (int n = 1; n <= cat.count; ++n) {
      std::string p = dir + "/BodyTattoos/" + cat.id + "/" + std::to_string(n) + ".png";
      s.cells.push_back({std::to_string(n), Load(p)});
    }
    sections.push_back(std::move(s));
  }
  Section pages{"Menu page and house ads", {}, 200, 356, true};
  for (std::string name :
       {"UI/menu_background", "Ads/interstitial", "Ads/video-bg", "Ads/video-hero",
        "Ads/video-logo", "Ads/video-cta", "Ads/banner", "Ads/video-lipstick", "Ads/video-varnish",
        "Ads/video-dryer", "Ads/video-comb"})
    pages.cells.push_back({name, Load(dir + "/" + name + ".png")});
  sections.push_back(std::move(pages));
  // The atlas sprites, each cut out of the atlas by its rectangle.
  Section ui{"UI atlas", {}, 110, 110, true};
  {
    std::ifstream in(dir + "/UI/atlas.json");
    // The atlas is loaded before the JSON is checked, so when both files are missing both are
    // reported and counted.
    cairo_surface_t* atlas = Load(dir + "/UI/atlas.png");
    if (!in) {
      std::fprintf(stderr, "contact sheet: missing %s/UI/atlas.json\n", dir.c_str());
      ++g_missing;
    } else if (atlas) {
      nlohmann::json j = nlohmann::json::parse(in);
      for (auto& [name, r] : j["sprites"].items()) {
        // Every sprite takes its own reference to the shared atlas, which balances the release
        // made for each cell after drawing.
        Cell c{name, cairo_surface_reference(atlas)};
        c.sx = r["x"], c.sy = r["y"], c.sw = r["w"], c.sh = r["h"];
        ui.cells.push_back(c);
      }
    }
    // Drops the reference from Load; the sprites' references keep the atlas alive until the last
    // one is drawn.
    if (atlas) cairo_surface_destroy(atlas);
  }
  sections.push_back(std::move(ui));

  const double width = 2200, margin = 30, gap = 14, labelH = 20, titleH = 48;
  auto layoutHeight = [&](const Section& s) {
    // The gap is added because the last cell in a row needs none after it. A cell width of 100
    // gives 2154 / 114, so 18 per row. The drawing loop repeats this formula, and the two must
    // agree or rows run past the space reserved.
    int perRow = std::max(1, int((width - 2 * margin + gap) / (s.cellW + gap)));
    // Rounds up: 19 cells at 18 per row need 2 rows.
    int rows = (int(s.cells.size()) + perRow - 1) / perRow;
    return titleH + rows * (s.cellH + labelH + gap);
  };
  // This sum mirrors the drawing below: 80 for the heading, then 10 after each section. Change
  // both together.
  double height = margin + 80;
  for (auto& s : sections) height += layoutHeight(s) + 10;
  height += margin;

  Image sheet(int(width), int(std::ceil(height)));
  cairo_t* cr = sheet.cr();
  cairo_set_source_rgb(cr, 0.985, 0.975, 0.97);
  cairo_paint(cr);
  cairo_set_source_rgb(cr, 0.25, 0.12, 0.3);
  CenteredText(cr, "Inkvale - every picture", width / 2, margin + 44, 40);
  cairo_fill(cr);
  double y = margin + 80;
  for (auto& s : sections) {
    cairo_set_source_rgb(cr, 0.3, 0.15, 0.35);
    cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
    cairo_set_font_size(cr, 26);
    cairo_move_to(cr, margin, y + 32);
    cairo_show_text(cr, (s.title + "  (" + std::to_string(s.cells.size()) + ")").c_str());
    y += titleH;
    int perRow = std::max(1, int((width - 2 * margin + gap) / (s.cellW + gap)));
    for (size_t i = 0; i < s.cells.size(); ++i) {
      Cell& c = s.cells[i];
      double x = margin + (i % perRow) * (s.cellW + gap);
      // Integer division gives the row and the remainder the column: with 18 per row, cell 19
      // falls in row 1, column 1.
      double cy = y + (i / perRow) * (s.cellH + labelH + gap);
      if (s.checker) Checker(cr, x, cy, s.cellW, s.cellH);
      if (c.picture) {
        // A zero source size means the whole picture, while atlas sprites bring their own.
        double pw = c.sw > 0 ? c.sw : cairo_image_surface_get_width(c.picture);
        double ph = c.sh > 0 ? c.sh : cairo_image_surface_get_height(c.picture);
        // The smaller ratio fits both sides and keeps the proportions. A 200 by 100 picture in a
        // 100 by 100 box gets 0.5 and is centred with 25 free above and below. Small sprites are
        // enlarged.
        double k = std::min(s.cellW / pw, s.cellH / ph);
        cairo_save(cr);
        cairo_rectangle(cr, x, cy, s.cellW, s.cellH);
        cairo_clip(cr);
        cairo_translate(cr, x + (s.cellW - pw * k) / 2, cy + (s.cellH - ph * k) / 2);
        cairo_scale(cr, k, k);
        // The negative offset brings the sprite's corner to the origin. Cairo fixes the source to
        // the transform in force at this call, so it must follow the translate and scale.
        cairo_set_source_surface(cr, c.picture, -c.sx, -c.sy);
        // The filter belongs to the current source pattern, so it has to be set after the source.
        cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
        // Filling just this rectangle keeps neighbouring sprites of the atlas out of the
        // thumbnail.
        cairo_rectangle(cr, 0, 0, pw, ph);
        cairo_fill(cr);
        cairo_restore(cr);
      } else {
        cairo_set_source_rgb(cr, 0.9, 0.2, 0.2);
        cairo_rectangle(cr, x, cy, s.cellW, s.cellH);
        cairo_fill(cr);
      }
      cairo_set_source_rgb(cr, 0.35, 0.35, 0.4);
      cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
      double fs = 12;
      cairo_set_font_size(cr, fs);
      cairo_text_extents_t ext;
      cairo_text_extents(cr, c.label.c_str(), &ext);
      // Shrinks the label one size at a time and measures again. It stops at 7, so a very long
      // name can still stick out evenly on both sides.
      while (ext.width > s.cellW && fs > 7) {
        cairo_set_font_size(cr, --fs);
        cairo_text_extents(cr, c.label.c_str(), &ext);
      }
      cairo_move_to(cr, x + (s.cellW - ext.width) / 2, cy + s.cellH + 15);
      cairo_show_text(cr, c.label.c_str());
      // The pointer is stale from here on; the height computed after the loop needs only the
      // number of cells.
      if (c.picture) cairo_surface_destroy(c.picture);
    }
    // y already moved past the title, so titleH is taken off the section's full height.
    y += layoutHeight(s) - titleH + 10;
  }
  // The sheet is written even when files were missing, and the status below reports them.
  WritePng(sheet.surface(), dir + "/contact-sheet.png");
  return g_missing == 0 ? 0 : 1;
}

int main(int argc, char** argv) {
  return GeneratorMain(argc, argv, Run);
}
