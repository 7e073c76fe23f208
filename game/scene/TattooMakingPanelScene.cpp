// The studio: the girl (clipped to her own picture, with her tap areas, the stencil container and
// the "Boundry" colliders along her back), the tool bar, the adjustment bar, the design, ink and
// background choosers, the tattoo machine, the hints and the final screen.
//
// Layout (page units, y up): zoomed out the whole girl stands in the middle; zoomed in her upper
// back fills the upper half of the page. The tools keep to the edges: the design and ink buttons
// along the bottom, the adjustment bar above them, the choosers as sheets above the tool bar, the
// machine on the right, done and finish top-right.
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/physics/Collider.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleEmitter.h"
#include "engine/ui/ClipPanel.h"
#include "engine/ui/DragObject.h"
#include "engine/ui/Grid.h"
#include "engine/ui/PicturesOnShow.h"
#include "engine/ui/PlayOnShow.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/SwipePager.h"
#include "engine/ui/UIBuild.h"
#include "game/common/AssetPaths.h"
#include "game/common/Catalogue.h"
#include "game/common/Layers.h"
#include "game/common/Sprites.h"
#include "game/common/Tags.h"
#include "game/scene/PanelKit.h"
#include "game/scene/Panels.h"
#include "game/screens/MyScrollView.h"
#include "game/shell/GameManager.h"
#include "game/studio/CaptureScreenShot.h"
#include "game/studio/GirlOutline.h"
#include "game/studio/SetRenderQueueParticles.h"
#include "game/studio/TattooCollision.h"
#include "game/studio/TattooMakingPanel.h"

namespace inkvale {

namespace {

using Panel = TattooMakingPanel;
using ObjectRef = ink::Ref<ink::SceneObject>;

// --- numbers tuned to the generated girls (1100 x 2100 pictures, upper back 460 wide)

constexpr float kGirlScale = 0.58f;              // zoomed out: the whole girl on the page
constexpr ink::Vec3 kZoomedIn{-40, -240, 0};     // her upper back in the upper half
constexpr ink::Vec2 kUpperContainerAt{130, 97};  // puts the stencil limits on her back
constexpr float kStencilSize = 300;              // the stencil's quad; its scale starts at 0.5
constexpr float kProbeSize = 220;                // the design's ink, a little inside the quad
constexpr float kOutlineThickness = 10;          // of each "Boundry" collider
constexpr ink::Vec3 kMachineRest{250, -210, 0};  // the needle's tip, right of her back
constexpr float kMachineScale = 0.7f;

// --- rows of the page

constexpr float kTopRow = 540;       // done, finish, girls
constexpr float kToolRow = -500;     // design and ink buttons (the banner is hidden meanwhile)
constexpr float kAdjustRow = -360;   // grow, shrink, turn, lock, delete
constexpr float kOutsideRow = -430;  // zoomed out: above the banner
constexpr float kSheetTop = 20;      // choosers rise up to here
constexpr float kSheetBottom = -440;
constexpr float kIcon = 104;      // round icon buttons
constexpr float kSmallIcon = 96;  // six in a row across the page
constexpr float kLabelSize = 26;
constexpr float kArrow = 80;  // the paging arrows (their tap areas are the minimum touch size)

constexpr ink::Color kSheetColour{0.99f, 0.96f, 0.97f, 0.96f};
constexpr ink::Color kLabelColour = kit::kTextDark;

// Black first, then the colours of a real tattoo palette.
const std::vector<ink::Color> kInks = {
    {0.00f, 0.00f, 0.00f, 1}, {0.36f, 0.36f, 0.40f, 1}, {0.80f, 0.08f, 0.12f, 1},
    {1.00f, 0.50f, 0.00f, 1}, {0.98f, 0.78f, 0.10f, 1}, {0.15f, 0.60f, 0.22f, 1},
    {0.00f, 0.55f, 0.55f, 1}, {0.10f, 0.25f, 0.75f, 1}, {0.30f, 0.62f, 0.95f, 1},
    {0.45f, 0.15f, 0.65f, 1}, {0.90f, 0.25f, 0.55f, 1}, {0.45f, 0.25f, 0.10f, 1},
};

// --- small builders

kit::Node Label(ink::SceneObject& parent, const std::string& text, ink::Vec2 at,
                float width = 150) {
  return kit::Text(parent, "Label", text, at, {width, 34},
                   {.size = kLabelSize, .colour = kLabelColour, .bold = true});
}

// A word under a button on the page: light on a dark backing, readable on every backdrop.
kit::Node Caption(ink::SceneObject& parent, const std::string& text, ink::Vec2 at) {
  kit::Node backing = kit::Fill(parent, "Caption", at, {0, 36}, {0.16f, 0.11f, 0.18f, 0.72f});
  kit::Node label = kit::Text(backing, "Label", text, {0, 1}, {400, 34},
                              {.size = kLabelSize, .colour = kit::kTextLight, .bold = true});
  // The backing fits the word as the font draws it, so no word wraps inside it.
  auto* l = label.Get<ink::Label>();
  l->wrap = false;
  const float width = l->PrintedSize().x + 22;
  ink::ui::SetSize(*l, width, 34);
  ink::ui::SetSize(*backing.Get<ink::Widget>(), width, 36);
  return backing;
}

// A round icon button with a word under it, so its purpose reads at a glance.
kit::Node IconButton(ink::SceneObject& parent, const std::string& name, const kit::Art& art,
                     const std::string& sprite, const std::string& word, ink::Vec2 at,
                     float size = kIcon) {
  kit::Node b = kit::SpriteButton(parent, name, art, sprite, at, {size, size});
  Caption(*b, word, {0, -size / 2 - 20});
  return b;
}

// A button of the adjustment bar: its word in dark letters on the bar's light card, no backing,
// so six words fit the row with room between them.
kit::Node BarWord(ink::SceneObject& parent, const std::string& word) {
  kit::Node label = kit::Text(parent, "Label", word, {0, -kSmallIcon / 2 - 20}, {112, 34},
                              {.size = kLabelSize, .colour = kLabelColour, .bold = true});
  label.Get<ink::Label>()->wrap = false;
  return label;
}
kit::Node BarButton(ink::SceneObject& parent, const std::string& name, const kit::Art& art,
                    const std::string& sprite, const std::string& word, ink::Vec2 at) {
  kit::Node b = kit::SpriteButton(parent, name, art, sprite, at, {kSmallIcon, kSmallIcon});
  BarWord(*b, word);
  return b;
}

// A sheet rising from the bottom: a light card that takes the taps that miss its buttons.
kit::Node Sheet(ink::SceneObject& parent, const std::string& name, const std::string& title,
                float top, float bottom) {
  const float h = top - bottom;
  kit::Node sheet = kit::Group(parent, name, {0, (top + bottom) / 2});
  kit::Fill(sheet, "Card", {0, 0}, {704, h}, kSheetColour).Tappable(0);
  if (!title.empty())
    kit::Text(sheet, "Title", title, {0, h / 2 - 46}, {420, 56},
              {.size = 40, .colour = kit::kTextDark, .bold = true});
  // Rises into place at every opening.
  const ink::Vec3 rest{0, (top + bottom) / 2, 0};
  kit::Tween<ink::TweenPosition>(sheet, rest - ink::Vec3{0, 90, 0}, rest, 0.22f,
                                 ink::TweenEase::EaseOut);
  sheet->AddComponent<ink::PlayOnShow>();
  sheet.ToBottom().Active(false);
  return sheet;
}

// The sheet's close button, top-right; it hides the sheet after its handlers.
kit::Node CloseButton(kit::Node sheet, const kit::Art& art, float h) {
  ObjectRef me(sheet.get());
  kit::Node close = kit::SpriteButton(sheet, "CloseButton", art, sprites::kButtonClose,
                                      {296, h / 2 - 48}, {80, 80})
                        .Tappable(kit::kMinTap);
  close.OnClick([me] {
    if (me) me->SetActive(false);
  });
  return close;
}

// A click that shows one object and hides another (either may be none).
void ShowHide(kit::Node button, kit::Node on, kit::Node off) {
  button.OnClick([on = ObjectRef(on.get()), off = ObjectRef(off.get())] {
    if (off) off->SetActive(false);
    if (on) on->SetActive(true);
  });
}

// A paged grid: a window that slides over columns of cells, a page at a time, with arrows either
// side that show while there is more on their side; a sideways swipe over the window pages too.
// The last page holds what is left, so no item shows on two pages.
struct PagedRow {
  kit::Node items;  // the grid: its children are the items, top to bottom, then left to right
  kit::Node previous, next;
};
PagedRow Row(ink::SceneObject& parent, const kit::Art& art, float y, ink::Vec2 cell, int columns,
             int rows) {
  const float window = cell.x * float(columns), windowHeight = cell.y * float(rows);
  kit::Node scroll = kit::Group(parent, "Scroll", {0, y});
  auto* view = scroll->AddComponent<ink::ScrollView>();
  view->movement = ink::ScrollView::Movement::Horizontal;
  view->viewRect = {-window / 2, -windowHeight / 2, window, windowHeight};
  const float firstX = -window / 2 + cell.x / 2, lastX = window / 2 - cell.x / 2;
  kit::Node items =
      kit::GridOf(scroll, "Items", {firstX, windowHeight / 2 - cell.y / 2}, cell, rows, false);
  auto* pager = items->AddComponent<MyScrollView>();
  pager->elementsPerPage = columns * rows;
  pager->wholePages = true;
  pager->scrollView = ink::Ref<ink::ScrollView>(view);
  // Where the first and the last column rest; two units of slack keep the arrows hidden at rest.
  pager->previousArrowPosition = {firstX - 2, 0, 0};
  pager->nextArrowPosition = {lastX + 2, 0, 0};

  // Arrows 16 clear of the window.
  const float arrowX = window / 2 + 16 + kArrow / 2;
  kit::Node previous = kit::SpriteButton(parent, "PreviousArrow", art, sprites::kButtonPrevious,
                                         {-arrowX, y}, {kArrow, kArrow});
  previous.ClickSound().OnClick(kit::Call(pager, &MyScrollView::PreviousPage));
  kit::Node next = kit::SpriteButton(parent, "NextArrow", art, sprites::kButtonNext, {arrowX, y},
                                     {kArrow, kArrow});
  next.ClickSound().OnClick(kit::Call(pager, &MyScrollView::NextPage));
  auto* swipe = parent.AddComponent<ink::SwipePager>();
  swipe->window = {-window / 2, y - windowHeight / 2, window, windowHeight};
  ink::Ref<MyScrollView> paging(pager);
  swipe->next = [paging] {
    if (paging) paging->NextPage();
  };
  swipe->previous = [paging] {
    if (paging) paging->PreviousPage();
  };
  pager->previousArrow = ink::Ref<ink::Widget>(previous.Get<ink::Widget>());
  pager->nextArrow = ink::Ref<ink::Widget>(next.Get<ink::Widget>());
  return {items, previous, next};
}

// --- the girl

// A thin trigger along each edge of her back, tagged "Boundry": the stencil's probe touching one
// keeps the stencil from being locked over her edge.
void BuildBoundary(ink::SceneObject& girl, const GirlOutline& outline) {
  kit::Node group = kit::Group(girl, "Boundry");
  const size_t n = outline.points.size();
  for (size_t i = 0; i < n && n >= 3; ++i) {
    auto local = [&](ink::Vec2 p) {
      return ink::Vec2{p.x - outline.width / 2, outline.height / 2 - p.y};
    };
    ink::Vec2 a = local(outline.points[i]), b = local(outline.points[(i + 1) % n]);
    ink::Vec2 d = b - a;
    const float length = std::sqrt(d.x * d.x + d.y * d.y);
    if (length < 1) continue;
    kit::Node edge = kit::Group(group, "Edge" + std::to_string(i), (a + b) * 0.5f)
                         .Rotation(std::atan2(d.y, d.x) * 180.0f / 3.14159265f)
                         .Tag(tags::kBoundry);
    auto* box = edge->AddComponent<ink::BoxCollider>();
    box->isTrigger = true;  // it must not take the taps meant for her back
    box->size = {length, kOutlineThickness, 0};
  }
}

ink::BoxCollider* BodyArea(ink::SceneObject& girl, Panel& panel, const std::string& name,
                           ink::Vec2 at, ink::Vec2 centre, ink::Vec2 size) {
  kit::Node area = kit::Group(girl, name, at);
  auto* box = area->AddComponent<ink::BoxCollider>();
  box->center = {centre.x, centre.y, 0};
  box->size = {size.x, size.y, 0};
  area.OnClick(kit::CallWithSelf(&panel, &Panel::OnGirlBodyClicked, area));
  return box;
}

// The stencil: a canvas the machine inks (child 0), the design as a faint guide (child 1,
// "Tattoo") with the boundary probe under it.
void BuildStencil(ink::SceneObject& root) {
  auto* frame = root.AddComponent<ink::Widget>();
  frame->width = frame->height = kStencilSize;
  root.AddComponent<ink::BoxCollider>();
  frame->FitCollider();
  root.AddComponent<ink::DragObject>();

  kit::Node canvas = kit::Group(root, "Canvas").Layer(layers::kCanvas);
  canvas->AddComponent<ink::MeshFilter>()->sharedMesh = ink::Mesh::Quad(kStencilSize, kStencilSize);
  auto* ink = canvas->AddComponent<ink::MeshRenderer>();
  ink->material = std::make_shared<ink::Material>("Canvas");
  ink->depth = 1;  // the ink covers the guide lines of every stencil
  canvas->AddComponent<ink::MeshCollider>();

  kit::Node guide =
      kit::Picture(root, "Tattoo", nullptr, {0, 0}, {kStencilSize, kStencilSize}).Alpha(0.45f);
  kit::Node probe = kit::Group(guide, "Probe");
  auto* box = probe->AddComponent<ink::BoxCollider>();
  box->isTrigger = true;
  box->size = {kProbeSize, kProbeSize, 0};
  probe->AddComponent<TattooCollision>()->thisParent = ObjectRef(&root);
}

void BuildGirl(ink::SceneObject& root, Panel& panel, const kit::Art& art) {
  kit::Node girl =
      kit::Group(root, "Girl", {Panel::kZoomedOutPosition.x, Panel::kZoomedOutPosition.y});
  girl->transform().localScale = {kGirlScale, kGirlScale, kGirlScale};
  girl->AddComponent<ink::ClipPanel>();
  panel.girlCharacter = ObjectRef(girl.get());
  panel.girlScale = {kGirlScale, kGirlScale, kGirlScale};
  panel.girlPositions = {kZoomedIn, {-40, 100, 0}, {-40, 500, 0}};

  // Zoomed in she is wider than the page: in a landscape window her arms stop at its sides.
  kit::Node picture = kit::Picture(girl, "GirlPicture", nullptr, {0, 0}, {1100, 2100}).InsidePage();
  panel.girlTexture = ink::Ref<ink::TextureWidget>(picture.Get<ink::TextureWidget>());

  // Picture coordinates: origin at her centre, y up; her upper back spans x -230..230, y 200..470.
  ink::BoxCollider* lower =
      BodyArea(girl, panel, "LowerTattooContainer", {0, -560}, {0, 0}, {380, 520});
  ink::BoxCollider* middle =
      BodyArea(girl, panel, "MiddleTattooContainer", {0, 60}, {0, 0}, {420, 240});
  ink::BoxCollider* upper =
      BodyArea(girl, panel, Panel::kUpperBodyArea, {kUpperContainerAt.x, kUpperContainerAt.y},
               {-kUpperContainerAt.x, 335 - kUpperContainerAt.y}, {460, 290});
  panel.bodyColliders = {ink::Ref<ink::BoxCollider>(upper), ink::Ref<ink::BoxCollider>(middle),
                         ink::Ref<ink::BoxCollider>(lower)};
  panel.tattooParentUpper = ObjectRef(&upper->object());
  panel.tattooParentMiddle = ObjectRef(&middle->object());
  panel.tattooParentLower = ObjectRef(&lower->object());

  GameManager* gm = GameManager::Instance();
  BuildBoundary(girl, ReadBackOutline(girl->scene(), gm ? gm->selectedCharacterIndex : 0));

  kit::Node guides = kit::Group(girl, "TapGuides");
  kit::Node upperGuide =
      kit::Sprite(guides, "UpperGuide", art, sprites::kTapGuide, {0, 330}, {200, 200});
  kit::Pulse(upperGuide);
  // Readable at the zoomed-out size the guide is seen at.
  Caption(*upperGuide, "Tap her back", {0, -150}).Scale(1 / kGirlScale);
  kit::Node middleGuide =
      kit::Sprite(guides, "MiddleGuide", art, sprites::kTapGuide, {0, 60}, {160, 160})
          .Active(false);
  kit::Node lowerGuide =
      kit::Sprite(guides, "LowerGuide", art, sprites::kTapGuide, {0, -560}, {160, 160})
          .Active(false);
  panel.tapGuides = {ObjectRef(upperGuide.get()), ObjectRef(middleGuide.get()),
                     ObjectRef(lowerGuide.get())};
}

// --- the bars

struct ToolButtons {
  kit::Node design, colour;
};
ToolButtons BuildTools(ink::SceneObject& root, Panel& panel, const kit::Art& art) {
  kit::Node tools = kit::Group(root, "ToolsGrid").Active(false);
  panel.toolsGrid = ObjectRef(tools.get());
  kit::Sprite(tools, "Bar", art, sprites::kBar, {0, kToolRow - 22}, {720, 190})
      .Tappable(0)
      .ToBottom();

  kit::Node design =
      IconButton(tools, "DesignButton", art, sprites::kButtonDesign, "Designs", {-90, kToolRow})
          .ToBottom();
  kit::Node colour =
      IconButton(tools, "ColorButton", art, sprites::kButtonColour, "Inks", {90, kToolRow})
          .ToBottom();
  ink::TweenScale* designPulse = kit::Pulse(design);
  ink::TweenScale* colourPulse = kit::Pulse(colour);
  designPulse->SetEnabled(false);
  colourPulse->SetEnabled(false);
  panel.buttonTweens = {ink::Ref<ink::TweenScale>(designPulse),
                        ink::Ref<ink::TweenScale>(colourPulse)};
  panel.tattooColorButton = ink::Ref<ink::Button>(colour.Get<ink::Button>());

  design.OnClick(kit::Call(&panel, &Panel::OnTattooPatternButtonClicked));
  colour.OnClick(kit::Call(&panel, &Panel::OnColorGridButtonClicked));

  IconButton(tools, "DoneButton", art, sprites::kButtonDone, "Done", {270, kTopRow})
      .ToTop()
      .OnClick(kit::Call(&panel, &Panel::OnDoneButtonClicked));
  return {design, colour};
}

void BuildAdjust(ink::SceneObject& root, Panel& panel, const kit::Art& art) {
  kit::Node bar = kit::Group(root, "AdjustGrid").ToBottom().Active(false);
  panel.tattooAdjustGrid = ObjectRef(bar.get());
  kit::Tween<ink::TweenPosition>(bar, ink::Vec3{0, -24, 0}, ink::Vec3{0, 0, 0}, 0.2f,
                                 ink::TweenEase::EaseOut);
  bar->AddComponent<ink::PlayOnShow>();
  kit::Sprite(bar, "Bar", art, sprites::kBar, {0, kAdjustRow - 22}, {720, 150}).Tappable(0);
  const float step = 112;  // 96 buttons, 16 apart
  float x = -2.5f * step;
  kit::Node grow = BarButton(bar, "GrowButton", art, sprites::kButtonGrow, "Grow", {x, kAdjustRow});
  grow.OnClick(kit::Call(&panel, &Panel::OnExpandButtonClicked));
  kit::Node shrink = BarButton(bar, "ShrinkButton", art, sprites::kButtonShrink, "Shrink",
                               {x += step, kAdjustRow});
  shrink.OnClick(kit::Call(&panel, &Panel::OnShrinkButtonClicked));
  // Which way each turns, in a word: the two arrows alone look alike at a glance.
  kit::Node left = BarButton(bar, "RotateLeftButton", art, sprites::kButtonRotateLeft, "Left",
                             {x += step, kAdjustRow});
  left.OnClick(kit::Call(&panel, &Panel::OnRotateLefButtonClicked));
  kit::Node right = BarButton(bar, "RotateRightButton", art, sprites::kButtonRotateRight, "Right",
                              {x += step, kAdjustRow});
  right.OnClick(kit::Call(&panel, &Panel::OnRotateRightButtonClicked));
  for (kit::Node tool : {grow, shrink, left, right})
    panel.adjustTools.push_back(ink::Ref<ink::Button>(tool.Get<ink::Button>()));

  // The lock: one tap area; it locks in its open look and unlocks in its closed one.
  kit::Node lock =
      kit::Box(bar, "LockButton", {x += step, kAdjustRow}, {kSmallIcon, kSmallIcon}).Tappable();
  kit::Node open =
      kit::Sprite(lock, "Open", art, sprites::kButtonLockOpen, {0, 0}, {kSmallIcon, kSmallIcon});
  BarWord(*open, "Lock");
  kit::Node closed =
      kit::Sprite(lock, "Closed", art, sprites::kButtonLockClosed, {0, 0}, {kSmallIcon, kSmallIcon})
          .Active(false);
  BarWord(*closed, "Unlock");
  panel.LockBtn = ObjectRef(lock.get());
  panel.openLockObject = ObjectRef(open.get());
  panel.closeLockObject = ObjectRef(closed.get());
  lock.OnClick(kit::Call(&panel, &Panel::OnLockButtonClicked));

  BarButton(bar, "DeleteButton", art, sprites::kButtonDelete, "Delete", {x += step, kAdjustRow})
      .OnClick(kit::Call(&panel, &Panel::OnDeleteButtonClicked));
}

// --- the choosers

struct DesignChooser {
  kit::Node sheet, categories;
};
DesignChooser BuildDesignChooser(ink::SceneObject& root, Panel& panel, const kit::Art& art) {
  kit::Node sheet = Sheet(root, "TattooGrid", "", kSheetTop, kSheetBottom);
  panel.tattooGrid = ObjectRef(sheet.get());
  const float h = kSheetTop - kSheetBottom;
  CloseButton(sheet, art, h).OnClickFirst(kit::Call(&panel, &Panel::OnTattooGridClosedClicked));

  kit::Node list = kit::Group(sheet, "Categories", {0, -30});
  kit::Text(list, "Title", "Choose a design", {0, h / 2 - 16}, {420, 56},
            {.size = 40, .colour = kit::kTextDark, .bold = true});
  // The category badges in two rows, the upper one holding the odd one out: five over four.
  const float cell = 132;
  panel.lockedCategories.assign(catalogue::kLockableCount, {});
  panel.lockedCategoryTextures = {art.Cut(sprites::kCategoryLocked)};
  for (size_t l = 0; l < catalogue::kLockableCount; ++l)
    panel.lockedCategoryTextures.push_back(nullptr);

  const int upper = int(catalogue::kCategoryCount + 1) / 2;
  for (int i = 0; i < int(catalogue::kCategoryCount); ++i) {
    const catalogue::DesignCategory& c = catalogue::kDesignCategories[size_t(i)];
    const std::string id(c.id), label(c.label);
    const int row = i < upper ? 0 : 1;
    const int col = i < upper ? i : i - upper;
    const int inRow = row == 0 ? upper : int(catalogue::kCategoryCount) - upper;
    const float x = (float(col) - float(inRow - 1) / 2) * cell;
    const float y = row == 0 ? 80 : -90;
    ink::TexturePtr badge = art.Cut(std::string(sprites::kCategoryPrefix) + id);
    kit::Node button = kit::Picture(list, id, badge, {x, y}, {112, 112}).Tappable();
    Label(*button, label, {0, -76}, cell);

    // Its grid, on a page of its own in the sheet.
    kit::Node page = kit::Group(sheet, id + "Grid").Active(false);
    panel.tattoosCategoryGrids.push_back(ObjectRef(page.get()));
    kit::Text(page, "Name", label, {0, h / 2 - 46}, {420, 56},
              {.size = 40, .colour = kit::kTextDark, .bold = true});
    kit::Node back = kit::SpriteButton(page, "BackButton", art, sprites::kButtonCategories,
                                       {-296, h / 2 - 48}, {80, 80})
                         .Tappable(kit::kMinTap)
                         .ClickSound();
    ShowHide(back, list, page);
    // Two rows of four: items of 104, 16 apart, under the title.
    PagedRow grid = Row(page, art, -36, {120, 136}, 4, 2);
    auto* thumbs = page->AddComponent<ink::PicturesOnShow>();
    auto& items = panel.tattoosInGrids[size_t(i)];
    for (int n = 1; n <= c.count; ++n) {
      const std::string name = std::to_string(n);
      kit::Node item =
          kit::Sprite(grid.items, name, art, sprites::kGridItem, {0, 0}, {104, 104}).Tappable();
      kit::Node thumb = kit::Picture(item, "Tattoo", nullptr, {0, 0}, {84, 84});
      kit::Sprite(item, "Lock", art, sprites::kLockOverlay, {0, 0}, {104, 104});
      thumbs->Add(*thumb.Get<ink::TextureWidget>(), assets::DesignThumbPath(id, name));
      item.OnClick(kit::CallWithSelf(&panel, &Panel::OnTattooItemClicked, item));
      items.push_back(ObjectRef(item.get()));
    }

    button.OnClick(kit::CallWithSelf(&panel, &Panel::SetCurrentTattooCategory, button));
    button.OnClick(kit::CallWithSelf(&panel, &Panel::OpenCategory, button, page, list));
    if (c.lockSlot >= 0) {
      panel.lockedCategoryTextures[size_t(c.lockSlot) + 1] = badge;
      kit::Node lockMark =
          kit::Sprite(button, "Lock", art, sprites::kLockOverlay, {0, 0}, {112, 112});
      panel.lockedCategories[size_t(c.lockSlot)] = ObjectRef(lockMark.get());
    }
  }
  return {sheet, list};
}

kit::Node BuildInkChooser(ink::SceneObject& root, Panel& panel, const kit::Art& art) {
  kit::Node sheet = Sheet(root, "TattooColorGrid", "Pick an ink", -60, kSheetBottom);
  CloseButton(sheet, art, -60 - kSheetBottom).ClickSound();
  panel.tattooColorGrid = ObjectRef(sheet.get());
  panel.tattooColors = kInks;
  ink::TexturePtr disc = art.Cut(sprites::kSwatch);
  for (int i = 0; i < int(kInks.size()); ++i) {
    // Tap areas of 96, 16 apart.
    const float x = -280 + float(i % 6) * 112;
    const float y = i < 6 ? 20 : -100;
    kit::Node swatch = kit::Picture(sheet, std::to_string(i), disc, {x, y}, {92, 92}).Tappable();
    swatch.Colour(kInks[size_t(i)]);
    swatch.OnClick(kit::CallWithSelf(&panel, &Panel::OnTattooColorClicked, swatch));
  }
  return sheet;
}

kit::Node BuildBackgroundChooser(ink::SceneObject& root, Panel& panel, const kit::Art& art) {
  kit::Node sheet = Sheet(root, "BackgroundsGrid", "Backdrops", kSheetTop, kSheetBottom);
  CloseButton(sheet, art, kSheetTop - kSheetBottom).ClickSound();
  panel.bgsGrid = ObjectRef(sheet.get());
  PagedRow row = Row(sheet, art, -40, {112, 200}, 4, 1);
  auto* thumbs = sheet->AddComponent<ink::PicturesOnShow>();
  for (size_t n = 1; n <= catalogue::kBackdrops.size(); ++n) {
    const std::string name = std::to_string(n);
    kit::Node item = kit::Picture(row.items, name, nullptr, {0, 0}, {90, 160}).Tappable();
    kit::Sprite(item, "Lock", art, sprites::kLockOverlay, {0, 0}, {90, 90});
    // The backdrop she stands before carries a tick; the studio opens on the first.
    kit::Sprite(item, "Chosen", art, sprites::kTick, {26, -56}, {48, 48}).Active(n == 1);
    thumbs->Add(*item.Get<ink::TextureWidget>(), assets::BackgroundThumbPath(name));
    item.OnClick(kit::CallWithSelf(&panel, &Panel::OnBackgroundClicked, item));
    // A backdrop taken closes the sheet; a locked one leaves it open and the tick where it was.
    ObjectRef me(item.get()), sheetRef(sheet.get()), items(row.items.get());
    item.OnClick([me, sheetRef, items] {
      if (!me || !sheetRef || sheetRef->activeSelf() || !items) return;
      for (auto* other : items->children())
        if (auto* tick = other->FindChild("Chosen")) tick->SetActive(other == me.get());
    });
    panel.backgroundsList.push_back(ObjectRef(item.get()));
  }
  return sheet;
}

// --- the machine

void BuildMachine(ink::SceneObject& root, Panel& panel, const kit::Art& art) {
  kit::Node machinePanel = kit::Group(root, "MachinePanel").Active(false);
  panel.tattooMachinePanel = ObjectRef(machinePanel.get());
  panel.machinePosition = kMachineRest;

  // The machine's origin is its needle's tip: the paint engine casts through that point.
  kit::Node machine = kit::Group(machinePanel, "TattooMachine", {kMachineRest.x, kMachineRest.y});
  machine.Scale(kMachineScale);
  const ink::Sprite* s = art.atlas ? art.atlas->Find(sprites::kMachine) : nullptr;
  const float w = s ? float(s->w) : 200, h = s ? float(s->h) : 320;
  const float needleX = s ? float(s->Extra("needleX", w / 2)) : w / 2;
  const float needleY = s ? float(s->Extra("needleY", h)) : h;
  const ink::Vec2 body{w / 2 - needleX, needleY - h / 2};
  kit::Sprite(machine, "Body", art, sprites::kMachine, body, {w, h});
  auto* grip = machine->AddComponent<ink::BoxCollider>();
  grip->center = {body.x, body.y + 20, 0};
  grip->size = {w + 40, h - 40, 0};  // the finger holds the body, never the needle
  machine->AddComponent<ink::DragObject>();
  machine.OnPress(kit::Call(&panel, &Panel::OnMachinePressed));
  machine.OnRelease(kit::Call(&panel, &Panel::OnMachineReleased));
  panel.paintMachine = ObjectRef(machine.get());

  kit::Node chip = kit::Picture(machine, "ColorChip", art.Cut(sprites::kSwatch),
                                {body.x, body.y + 40}, {64, 64});
  panel.machineSlotColor = ink::Ref<ink::TextureWidget>(chip.Get<ink::TextureWidget>());
  // The machine's light, on its frame above the coils.
  kit::Node dot =
      kit::Sprite(machine, "Dot", art, sprites::kMachineDot, {body.x, body.y + 118}, {56, 56})
          .Active(false);
  panel.machineDot = ObjectRef(dot.get());

  // The first time the machine is ready: what to do with it, over her back where the eye is.
  kit::Node hint = kit::Group(machinePanel, "MachineHint", {0, 410}).Active(false);
  kit::Fill(hint, "Backing", {0, 0}, {520, 100}, {0.16f, 0.11f, 0.18f, 0.75f});
  kit::Text(hint, "Label", "Hold the machine and move it over the lines", {0, 0}, {490, 92},
            {.size = 30, .colour = kit::kTextLight, .bold = true});
  kit::Node hand = kit::Sprite(hint, "Hand", art, sprites::kHandGesture,
                               {kMachineRest.x - 20, kMachineRest.y + 60 - 420}, {110, 130});
  kit::Pulse(hand);
  panel.machineHint = ObjectRef(hint.get());

  IconButton(machinePanel, "UndoButton", art, sprites::kButtonUndo, "Undo", {270, kAdjustRow})
      .ToBottom()
      .OnClick(kit::Call(&panel, &Panel::OnUndoButtonClicked));
}

// --- hints, the corner buttons and the final screen

void BuildHints(ink::SceneObject& root, Panel& panel, const kit::Art& art) {
  kit::Node hand =
      kit::Sprite(root, "HandGesture", art, sprites::kHandGesture, {40, 60}, {136, 160});
  kit::Tween<ink::TweenPosition>(hand, ink::Vec3{40, 60, 0}, ink::Vec3{110, 100, 0}, 0.8f,
                                 ink::TweenEase::EaseInOut, true)
      ->style = ink::TweenStyle::PingPong;
  hand.Active(false);
  panel.handGesture = ObjectRef(hand.get());

  kit::Node hint = kit::Group(root, "DragHint", {0, 420}).Active(false);
  kit::Sprite(hint, "Arrows", art, sprites::kDragHint, {-190, 0}, {110, 110});
  kit::Fill(hint, "Backing", {60, 0}, {380, 64}, {0.16f, 0.11f, 0.18f, 0.75f});
  kit::Text(hint, "Label", "Drag it onto her back", {60, 0}, {370, 56},
            {.size = 30, .colour = kit::kTextLight, .bold = true})
      .Get<ink::Label>()
      ->wrap = false;
  panel.dragHint = ObjectRef(hint.get());
}

struct CornerButtons {
  kit::Node girls, backdrops, bar;
};
CornerButtons BuildCorners(ink::SceneObject& root, Panel& panel, const kit::Art& art) {
  kit::Node finish =
      IconButton(root, "DoneButton2", art, sprites::kButtonFinish, "Finish", {270, kTopRow});
  finish.ToTop().OnClick(kit::Call(&panel, &Panel::OnDoneButton2Clicked)).Active(false);
  panel.doneButton2 = ObjectRef(finish.get());

  kit::Node girls =
      IconButton(root, "NextCharacterButton", art, sprites::kButtonGirls, "Girls", {140, kTopRow});
  girls.ToTop().OnClick(kit::Call(&panel, &Panel::OnNextCharacterButtonClicked));
  panel.nextCharacterButton = ObjectRef(girls.get());

  kit::Node backdrops = IconButton(root, "BackgroundsButton", art, sprites::kButtonBackgrounds,
                                   "Backdrop", {270, kOutsideRow});
  backdrops.ToBottom().ClickSound();
  panel.backgroundsButton = ObjectRef(backdrops.get());

  // Top-left: the expandable bar. Its home and replay leave the studio as the final screen's do.
  auto corner = ExpandableBar(root, art, {-270, kTopRow});
  corner.home.OnClick(kit::Call(&panel, &Panel::OnHomeButtonClicked));
  corner.replay.OnClick(kit::Call(&panel, &Panel::OnReplayButtonClicked));

  // Offers the third girl while she is locked; the shipped catalogue starts her unlocked.
  kit::Node unlock =
      kit::Picture(root, "UnlockCharacterButton", nullptr, {-270, kOutsideRow}, {kIcon, kIcon})
          .Tappable()
          .ToBottom()
          .Active(false);
  unlock.OnClick(kit::CallWithSelf(&panel, &Panel::OnUnlockCharacterClicked, unlock));
  panel.unlockCharacterButton = ObjectRef(unlock.get());
  return {girls, backdrops, corner.bar};
}

struct FinalButtons {
  kit::Node home, replay, timelapse, camera, share;
};
FinalButtons BuildFinalScreen(ink::SceneObject& root, Panel& panel, const kit::Art& art) {
  kit::Node final = kit::Group(root, "FinalScreen").Active(false);
  panel.finalScreen = ObjectRef(final.get());
  kit::Node ribbon = kit::Sprite(final, "Title", art, sprites::kPanelTitle, {0, -300}, {520, 120});
  kit::Text(ribbon, "Label", "Looking great!", {0, 6}, {460, 90},
            {.size = 44, .colour = kit::kTextLight, .bold = true});
  kit::GrowIn(ribbon);
  kit::Node sparkles = kit::Group(final, "Sparkles", {0, -300});
  auto* emitter = sparkles->AddComponent<ink::ParticleEmitter>(7u);
  emitter->texture = art.Cut(sprites::kSparkle);
  emitter->rate = 14;
  emitter->lifetime = 1.4f;
  emitter->speed = 220;
  emitter->size = 40;
  emitter->SetEmission(true);
  // The page's own queue: drawn over the girl (later in the tree) and under any popup pushed over
  // the studio, such as the rating prompt.
  sparkles->AddComponent<SetRenderQueueParticles>()->renderQueue = ink::kDefaultRenderQueue;

  const float y = kOutsideRow, step = 136;
  kit::Node home =
      IconButton(final, "HomeButton", art, sprites::kButtonHome, "Home", {-2 * step, y}).ToBottom();
  home.OnClick(kit::Call(&panel, &Panel::OnHomeButtonClicked));
  kit::Node replay =
      IconButton(final, "ReplayButton", art, sprites::kButtonReplay, "Again", {-step, y})
          .ToBottom();
  replay.OnClick(kit::Call(&panel, &Panel::OnReplayButtonClicked));
  // The time-lapse in the middle, where its long word has the room.
  kit::Node timelapse =
      IconButton(final, "TimelapseButton", art, sprites::kButtonPlay, "Time-lapse", {0, y})
          .ToBottom();
  // The picture taking belongs to the camera button's own component.
  kit::Node camera =
      IconButton(final, "CameraButton", art, sprites::kButtonCamera, "Save", {step, y}).ToBottom();
  kit::Node share =
      IconButton(final, "ShareButton", art, sprites::kButtonShare, "Share", {2 * step, y})
          .ToBottom();
  share.OnClick(kit::Call(&panel, &Panel::OnShareButtonClicked));
  timelapse.OnClick(kit::Call(&panel, &Panel::OnTimelapseButtonClicked));
  panel.timelapseButton = ObjectRef(timelapse.get());
  panel.stencilCanvasSize = {kStencilSize, kStencilSize};
  auto* capture = camera->AddComponent<CaptureScreenShot>();
  camera.OnClick(kit::Call(capture, &CaptureScreenShot::OnClick));
  return {home, replay, timelapse, camera, share};
}

// The camera's flash: a white page over everything, fading out in the flash's 0.2 s. The camera
// button hides the buttons still showing on the final screen for the picture.
void BuildCameraFlash(ink::SceneObject& root, const FinalButtons& final,
                      const CornerButtons& corners) {
  kit::Node flash = kit::Fill(root, "CameraFlash", {0, 0},
                              {2 * kit::kPageWidth, 2 * kit::kPageHeight}, ink::Color::White())
                        .CoverWindow()
                        .Active(false);
  kit::Tween<ink::TweenAlpha>(flash, 1.0f, 0.0f, CaptureScreenShot::kFlashSeconds,
                              ink::TweenEase::EaseIn);
  auto* capture = final.camera.Get<CaptureScreenShot>();
  capture->cameraFlashObject = flash.get();
  for (kit::Node b : {final.home, final.replay, final.camera, final.share, final.timelapse,
                      corners.girls, corners.bar})
    capture->buttons.push_back(b.get());
}

void Build(ink::SceneObject& root, Panel& panel, const kit::Art& art) {
  kit::Node bg =
      kit::Picture(root, "Background", nullptr, {0, 0}, {kit::kPageWidth, kit::kPageHeight})
          .CoverWindow(true);
  // Loaded when the studio shows, not when its template is made: the template lives for the
  // whole run and would hold a full-screen picture all along.
  bg->AddComponent<ink::PicturesOnShow>()->Add(*bg.Get<ink::TextureWidget>(),
                                               assets::BackgroundPath("1"));
  panel.bgTexture = ink::Ref<ink::TextureWidget>(bg.Get<ink::TextureWidget>());

  BuildGirl(root, panel, art);
  const ToolButtons tools = BuildTools(root, panel, art);
  BuildAdjust(root, panel, art);
  BuildMachine(root, panel, art);
  BuildHints(root, panel, art);
  const CornerButtons corners = BuildCorners(root, panel, art);
  // Over the backdrop button, at its lower corner.
  const kit::Node backdrops = BuildBackgroundChooser(root, panel, art);
  ShowHide(corners.backdrops, backdrops, nullptr);
  const DesignChooser designs = BuildDesignChooser(root, panel, art);
  const kit::Node inks = BuildInkChooser(root, panel, art);
  const FinalButtons final = BuildFinalScreen(root, panel, art);
  BuildCameraFlash(root, final, corners);  // last: over everything

  panel.tattooPrefab = ink::Prefab("TattooOnBody", BuildStencil);

  // Which sheet each tool opens: one at a time. The design chooser opens on its categories.
  ShowHide(tools.design, designs.sheet, inks);
  ShowHide(tools.design, designs.categories, nullptr);
  ShowHide(tools.colour, inks, designs.sheet);
}

}  // namespace

ink::Prefab TattooMakingPanelScene(const kit::Art& art) {
  return kit::PanelTemplate<TattooMakingPanel>(GameState::InkvalePanel, kit::kScreen, art, Build);
}

}  // namespace inkvale
