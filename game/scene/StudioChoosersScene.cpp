// The studio's choosers: the designs (a sheet of category badges, each category's paged grid),
// the inks and the backdrops.
#include "game/scene/StudioScene.h"

#include <string>
#include <vector>

#include "engine/ui/PicturesOnShow.h"
#include "game/common/AssetPaths.h"
#include "game/common/Catalogue.h"
#include "game/common/Sprites.h"

namespace inkvale::studioscene {

namespace {

// Black first, then the colours of a real tattoo palette. Each swatch is named after its ink, so
// that what picks one (a script, a test) keeps its ink when another ink is added.
struct InkSwatch {
  // Becomes the swatch object's name and its entry in tattooColorNames.
  const char* name;
  ink::Color colour;
};
// The order here is the order on the sheet, six to a row. The chooser has places for twelve: a
// thirteenth would land on Teal's.
const InkSwatch kInks[] = {
    {"Black", {0.00f, 0.00f, 0.00f, 1}},  {"Grey", {0.36f, 0.36f, 0.40f, 1}},
    {"Red", {0.80f, 0.08f, 0.12f, 1}},    {"Orange", {1.00f, 0.50f, 0.00f, 1}},
    {"Yellow", {0.98f, 0.78f, 0.10f, 1}}, {"Green", {0.15f, 0.60f, 0.22f, 1}},
    {"Teal", {0.00f, 0.55f, 0.55f, 1}},   {"Blue", {0.10f, 0.25f, 0.75f, 1}},
    {"Sky", {0.30f, 0.62f, 0.95f, 1}},    {"Purple", {0.45f, 0.15f, 0.65f, 1}},
    {"Pink", {0.90f, 0.25f, 0.55f, 1}},   {"Brown", {0.45f, 0.25f, 0.10f, 1}},
};

}  // namespace

// One sheet holds the list of categories and a hidden page for each category; opening a category
// swaps the list for its page, and the page's back button swaps them again.
DesignChooser BuildDesignChooser(ink::SceneObject& root, Panel& panel, const kit::Art& art) {
  kit::Node sheet = Sheet(root, "TattooGrid", "", kSheetTop, kSheetBottom);
  panel.tattooGrid = ObjectRef(sheet.get());
  const float h = kSheetTop - kSheetBottom;
  // The panel's handler goes ahead of those already on the close button.
  CloseButton(sheet, art, h).OnClickFirst(kit::Call(&panel, &Panel::OnTattooGridClosedClicked));

  // Shifted down by 30, so the title at h / 2 - 16 lands at h / 2 - 46 in the sheet, level with
  // the name on each category's page.
  kit::Node list = kit::Group(sheet, "Categories", {0, -30});
  kit::Text(list, "Title", "Choose a design", {0, h / 2 - 16}, {420, 56},
            {.size = 40, .colour = kit::kTextDark, .bold = true});
  // The category badges in two rows, the upper one holding the odd one out: five over four.
  const float cell = 132;
  // Sized before the loop because entries are filled by lock slot, not in the order of the
  // categories.
  panel.lockedCategories.assign(catalogue::kLockableCount, {});
  // Index 0 is the shared locked badge; the category in lock slot s has its own badge at s + 1,
  // empty until the loop below fills it.
  panel.lockedCategoryTextures = {art.Cut(sprites::kCategoryLocked)};
  for (size_t l = 0; l < catalogue::kLockableCount; ++l)
    panel.lockedCategoryTextures.push_back(nullptr);

  // Rounds up, so nine categories give five above and four below.
  const int upper = int(catalogue::kCategoryCount + 1) / 2;
  for (int i = 0; i < int(catalogue::kCategoryCount); ++i) {
    const catalogue::DesignCategory& c = catalogue::kDesignCategories[size_t(i)];
    const std::string id(c.id), label(c.label);
    const int row = i < upper ? 0 : 1;
    const int col = i < upper ? i : i - upper;
    const int inRow = row == 0 ? upper : int(catalogue::kCategoryCount) - upper;
    // Centres each row by its own count: five badges start at -264, four at -198.
    const float x = (float(col) - float(inRow - 1) / 2) * cell;
    const float y = row == 0 ? 80 : -90;
    ink::TexturePtr badge = art.Cut(std::string(sprites::kCategoryPrefix) + id);
    kit::Node button = kit::Picture(list, id, badge, {x, y}, {112, 112}).Tappable();
    Label(*button, label, {0, -76}, cell);

    // Its grid, on a page of its own in the sheet.
    kit::Node page = kit::Group(sheet, id + "Grid").Active(false);
    // Pushed in catalogue order, so a category's index also finds its page.
    panel.tattoosCategoryGrids.push_back(ObjectRef(page.get()));
    kit::Text(page, "Name", label, {0, h / 2 - 46}, {420, 56},
              {.size = 40, .colour = kit::kTextDark, .bold = true});
    kit::Node back = kit::SpriteButton(page, "BackButton", art, sprites::kButtonCategories,
                                       {-296, h / 2 - 48}, {80, 80})
                         .Tappable(kit::kMinTap)
                         .ClickSound();
    // The reverse of OpenCategory: brings back the list and hides this page.
    ShowHide(back, list, page);
    // Two rows of four: items of 104, 16 apart, under the title.
    PagedRow grid = Row(page, art, -36, {120, 136}, 4, 2);
    // One loader for each page, so a category's thumbnails wait until its own page is shown.
    auto* thumbs = page->AddComponent<ink::PicturesOnShow>();
    // Nothing here resizes tattoosInGrids; it must already have an entry for each category.
    auto& items = panel.tattoosInGrids[size_t(i)];
    // Names count from 1 because they also pick the thumbnail's path; design "1" is therefore at
    // index 0 of items.
    for (int n = 1; n <= c.count; ++n) {
      const std::string name = std::to_string(n);
      kit::Node item =
          kit::Sprite(grid.items, name, art, sprites::kGridItem, {0, 0}, {104, 104}).Tappable();
      kit::Node thumb = kit::Picture(item, "Tattoo", nullptr, {0, 0}, {84, 84});
      // Added after the thumbnail so that it lies over it. Each item starts with its lock showing.
      kit::Sprite(item, "Lock", art, sprites::kLockOverlay, {0, 0}, {104, 104});
      thumbs->Add(*thumb.Get<ink::TextureWidget>(), assets::DesignThumbPath(id, name));
      item.OnClick(kit::CallWithSelf(&panel, &Panel::OnTattooItemClicked, item));
      items.push_back(ObjectRef(item.get()));
    }

    // Two handlers on one badge, the category being set before its page opens; keep them in this
    // order.
    button.OnClick(kit::CallWithSelf(&panel, &Panel::SetCurrentTattooCategory, button));
    button.OnClick(kit::CallWithSelf(&panel, &Panel::OpenCategory, button, page, list));
    // A negative slot means the category has no lock: it gets no mark and no entry in the locked
    // lists. Other slots must be below kLockableCount.
    if (c.lockSlot >= 0) {
      panel.lockedCategoryTextures[size_t(c.lockSlot) + 1] = badge;
      kit::Node lockMark =
          kit::Sprite(button, "Lock", art, sprites::kLockOverlay, {0, 0}, {112, 112});
      panel.lockedCategories[size_t(c.lockSlot)] = ObjectRef(lockMark.get());
    }
  }
  return {sheet, list};
}

// Builds the sheet of swatches from kInks and fills the panel's colours and names from the same
// table.
kit::Node BuildInkChooser(ink::SceneObject& root, Panel& panel, const kit::Art& art) {
  kit::Node sheet = Sheet(root, "TattooColorGrid", "Pick an ink", -60, kSheetBottom);
  // The height passed is top minus bottom, so the -60 must match the one given to Sheet.
  CloseButton(sheet, art, -60 - kSheetBottom).ClickSound();
  panel.tattooColorGrid = ObjectRef(sheet.get());
  ink::TexturePtr disc = art.Cut(sprites::kSwatch);
  // Cleared together and filled together: an index means the same ink in both lists.
  panel.tattooColors.clear();
  panel.tattooColorNames.clear();
  int i = 0;
  for (const InkSwatch& entry : kInks) {
    panel.tattooColors.push_back(entry.colour);
    panel.tattooColorNames.push_back(entry.name);
    // Tap areas of 96, 16 apart.
    const float x = -280 + float(i % 6) * 112;
    // Blue, at index 7, goes to column 1 of the second row: x = -280 + 112 = -168, y = -100.
    const float y = i < 6 ? 20 : -100;
    ++i;
    kit::Node swatch = kit::Picture(sheet, entry.name, disc, {x, y}, {92, 92}).Tappable();
    // All the swatches share one disc picture; only this tint tells them apart.
    swatch.Colour(entry.colour);
    swatch.OnClick(kit::CallWithSelf(&panel, &Panel::OnTattooColorClicked, swatch));
  }
  return sheet;
}

kit::Node BuildBackgroundChooser(ink::SceneObject& root, Panel& panel, const kit::Art& art) {
  kit::Node sheet = Sheet(root, "BackgroundsGrid", "Backdrops", kSheetTop, kBackdropSheetBottom);
  CloseButton(sheet, art, kSheetTop - kBackdropSheetBottom).ClickSound();
  panel.bgsGrid = ObjectRef(sheet.get());
  // One row of four to a page, so twelve backdrops take three pages.
  PagedRow row = Row(sheet, art, -40, {112, 200}, 4, 1);
  auto* thumbs = sheet->AddComponent<ink::PicturesOnShow>();
  thumbs->arriveLater = true;  // its twelve thumbnails come while it rises
  // Counts from 1 to match the picture names; "1" is also the backdrop BuildBackground loads,
  // which is why the first tick starts on.
  for (size_t n = 1; n <= catalogue::kBackdrops.size(); ++n) {
    const std::string name = std::to_string(n);
    kit::Node item = kit::Picture(row.items, name, nullptr, {0, 0}, {90, 160}).Tappable();
    kit::Sprite(item, "Lock", art, sprites::kLockOverlay, {0, 0}, {90, 90});
    // The backdrop she stands before carries a tick; the studio opens on the first.
    kit::Node tick =
        kit::Sprite(item, "Chosen", art, sprites::kTick, {26, -56}, {48, 48}).Active(n == 1);
    thumbs->Add(*item.Get<ink::TextureWidget>(), assets::BackgroundThumbPath(name));
    item.OnClick(kit::CallWithSelf(&panel, &Panel::OnBackgroundClicked, item));
    // Items and ticks are pushed in step: backdrop n has both at index n - 1.
    panel.backgroundsList.push_back(ObjectRef(item.get()));
    panel.backdropTicks.push_back(ObjectRef(tick.get()));
  }
  return sheet;
}

}  // namespace inkvale::studioscene
