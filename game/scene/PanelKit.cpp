/*
 * Assembles panels in code: the free functions create an object under a parent and return it as a
 * Node, and the chainable setters change that object at once and return the same Node. Larger
 * pieces are stacked from smaller ones, so WordButton is a SpriteButton with a Text on it, and
 * Popup joins a Dimmer, a panel sprite, a TitleRibbon and a grow-in. Order matters where one step
 * reads what another wrote, as Tappable reads the widget's size. RegisterPanels turns finished
 * prefabs into templates and hands their panels to the navigation controller.
 */
#include "game/scene/PanelKit.h"

#include <algorithm>
#include <set>

#include "engine/assets/Assets.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/physics/Collider.h"
#include "engine/render/Graphic.h"
#include "engine/ui/Anchor.h"
#include "engine/ui/Grid.h"
#include "engine/ui/PicturesOnShow.h"
#include "engine/ui/UIBuild.h"
#include "game/common/AssetPaths.h"
#include "game/common/Sprites.h"
#include "game/shell/GameNavigationController.h"
#include "game/shell/SoundManager.h"

namespace inkvale::kit {

namespace {

ink::Scene& SceneOf(ink::SceneObject& o) {
  return o.scene();
}

ink::SceneObject* Child(ink::SceneObject& parent, const std::string& name, ink::Vec2 at) {
  return ink::ui::AddObject(SceneOf(parent), name, &parent, {at.x, at.y, 0});
}

ink::Graphic* FirstGraphic(ink::SceneObject& o) {
  return o.GetComponent<ink::Graphic>();
}

// Reuses the button already there, so chained OnClick, OnPress and OnRelease calls all add to the
// same one.
ink::Button* ButtonOf(ink::SceneObject& o) {
  auto* b = o.GetComponent<ink::Button>();
  if (!b) b = o.AddComponent<ink::Button>();
  return b;
}

}  // namespace

// Adds an Anchor without looking for an existing one, so use either this or ToBottom, once per
// node.
Node& Node::ToTop() {
  obj_->AddComponent<ink::Anchor>()->edge = ink::Anchor::Edge::Top;
  return *this;
}

Node& Node::ToBottom() {
  obj_->AddComponent<ink::Anchor>()->edge = ink::Anchor::Edge::Bottom;
  return *this;
}

Node& Node::CoverWindow(bool keepAspect) {
  obj_->AddComponent<ink::FillView>()->keepAspect = keepAspect;
  return *this;
}

Node& Node::InsidePage() {
  obj_->AddComponent<ink::PageClip>();
  return *this;
}

Art LoadArt(ink::Scene& scene) {
  return Art{ink::SpriteAtlas::Load(scene, assets::kAtlas)};
}

Node& Node::At(float x, float y, float z) {
  obj_->transform().localPosition = {x, y, z};
  return *this;
}

Node& Node::Scale(float s) {
  obj_->transform().localScale = {s, s, 1};
  return *this;
}

// Positive degrees turn counter-clockwise: the bonus wheel passes -60 to tilt its design one step
// clockwise of the top.
Node& Node::Rotation(float degrees) {
  obj_->transform().localRotationZ = degrees;
  return *this;
}

Node& Node::Active(bool on) {
  obj_->SetActive(on);
  return *this;
}

Node& Node::Tag(const std::string& tag) {
  obj_->SetTag(tag);
  return *this;
}

Node& Node::Layer(int layer) {
  obj_->SetLayer(layer);
  return *this;
}

// Does nothing on a node without a graphic, such as a plain Group; Alpha behaves the same way.
Node& Node::Colour(ink::Color c) {
  if (auto* g = FirstGraphic(*obj_)) g->color = c;
  return *this;
}

Node& Node::Alpha(float a) {
  if (auto* g = FirstGraphic(*obj_)) g->color.a = a;
  return *this;
}

// Call it once the widget has its size, since the present width and height are what SetSize is
// given along with minTap. A second call keeps the collider and only applies the size again. A
// node without a widget gets the collider alone.
Node& Node::Tappable(float minTap) {
  if (!obj_->GetComponent<ink::BoxCollider>()) obj_->AddComponent<ink::BoxCollider>();
  if (auto* w = obj_->GetComponent<ink::Widget>())
    ink::ui::SetSize(*w, w->width, w->height, minTap);
  return *this;
}

// Handlers add up rather than replace each other, so one button can carry several.
Node& Node::OnClick(std::function<void()> handler) {
  ButtonOf(*obj_)->onClick.push_back(std::move(handler));
  return *this;
}

// Goes ahead of the handlers already attached: [A, B] becomes [new, A, B]. Of two calls, the later
// one ends up in front.
Node& Node::OnClickFirst(std::function<void()> handler) {
  auto& clicks = ButtonOf(*obj_)->onClick;
  clicks.insert(clicks.begin(), std::move(handler));
  return *this;
}

Node& Node::OnPress(std::function<void()> handler) {
  ButtonOf(*obj_)->onPress.push_back(std::move(handler));
  return *this;
}

Node& Node::OnRelease(std::function<void()> handler) {
  ButtonOf(*obj_)->onRelease.push_back(std::move(handler));
  return *this;
}

// The sound leads the list whether this is chained before or after OnClick, because OnClick
// appends and this inserts at the front.
Node& Node::ClickSound() {
  return OnClickFirst([] { PlayButtonClick(); });
}

Node Group(ink::SceneObject& parent, const std::string& name, ink::Vec2 at) {
  return Child(parent, name, at);
}

Node Box(ink::SceneObject& parent, const std::string& name, ink::Vec2 at, ink::Vec2 size) {
  return &ink::ui::AddWidget<ink::Widget>(SceneOf(parent), name, &parent, at, size)->object();
}

Node Fill(ink::SceneObject& parent, const std::string& name, ink::Vec2 at, ink::Vec2 size,
          ink::Color colour) {
  auto* w = ink::ui::AddWidget<ink::RectWidget>(SceneOf(parent), name, &parent, at, size);
  w->color = colour;
  return &w->object();
}

Node Sprite(ink::SceneObject& parent, const std::string& name, const Art& art,
            const std::string& sprite, ink::Vec2 at, ink::Vec2 size) {
  auto* w = ink::ui::AddWidget<ink::SpriteWidget>(SceneOf(parent), name, &parent, at, size);
  w->atlas = art.atlas;
  w->spriteName = sprite;
  // A zero or negative side asks for the sprite's own size, so the atlas and the name must be set
  // before this.
  if (size.x <= 0 || size.y <= 0) w->MakePixelPerfect();
  return &w->object();
}

// The texture may be null: callers pass nullptr for pictures that are filled in later, for
// instance through PicturesOnShow.
Node Picture(ink::SceneObject& parent, const std::string& name, ink::TexturePtr texture,
             ink::Vec2 at, ink::Vec2 size) {
  auto* w = ink::ui::AddWidget<ink::TextureWidget>(SceneOf(parent), name, &parent, at, size);
  w->mainTexture = std::move(texture);
  return &w->object();
}

Node Text(ink::SceneObject& parent, const std::string& name, const std::string& text, ink::Vec2 at,
          ink::Vec2 size, TextStyle style) {
  auto* l = ink::ui::AddWidget<ink::Label>(SceneOf(parent), name, &parent, at, size);
  l->text = text;
  l->fontSize = style.size;
  l->color = style.colour;
  l->bold = style.bold;
  l->alignment = style.align;
  l->verticalAlignment = style.vertical;
  return &l->object();
}

Node SpriteButton(ink::SceneObject& parent, const std::string& name, const Art& art,
                  const std::string& sprite, ink::Vec2 at, ink::Vec2 size) {
  Node n = Sprite(parent, name, art, sprite, at, size);
  n.Tappable();
  // Gives the node its Button even if the caller never attaches a handler.
  ButtonOf(*n);
  return n;
}

Node WordButton(ink::SceneObject& parent, const std::string& name, const Art& art,
                const std::string& word, ink::Vec2 at, ink::Vec2 size, const std::string& sprite) {
  Node n = SpriteButton(parent, name, art, sprite, at, size);
  // The label is inset from the button's size: on a 280 x 110 button it gets 256 x 94, set 4 above
  // the middle.
  Text(*n, "Label", word, {0, 4}, {size.x - 24, size.y - 16},
       {.size = kWordText, .colour = kTextLight, .bold = true});
  return n;
}

Node GridOf(ink::SceneObject& parent, const std::string& name, ink::Vec2 at, ink::Vec2 cell,
            int perLine, bool horizontal) {
  Node n = Child(parent, name, at);
  auto* g = n->AddComponent<ink::Grid>();
  g->cellWidth = cell.x;
  g->cellHeight = cell.y;
  g->maxPerLine = perLine;
  g->arrangement =
      horizontal ? ink::Grid::Arrangement::Horizontal : ink::Grid::Arrangement::Vertical;
  return n;
}

Node MenuBackground(ink::SceneObject& root) {
  // The warm colour, and the page's own picture over it, each over the whole window.
  Node page = Fill(root, "Background", {0, 0}, {2 * kPageWidth, 2 * kPageHeight}, kMenuBackground)
                  .CoverWindow();
  // Loaded when the page shows, not with each never-shown template: the menus' screens share
  // it while one is up, and it goes when the studio takes their place.
  Node picture = Picture(page, "Page", nullptr, {0, 0}, {kPageWidth, kPageHeight});
  // Keeps the picture's proportions, which the plain colour beneath has no need of.
  picture.CoverWindow(true);
  picture->AddComponent<ink::PicturesOnShow>()->Add(*picture.Get<ink::TextureWidget>(),
                                                    assets::kMenuBackground);
  return page;
}

Node Dimmer(ink::SceneObject& parent) {
  // Over the whole window, whatever its shape.
  Node n = Fill(parent, "Dimmer", {0, 0}, {2 * kPageWidth, 2 * kPageHeight}, {0, 0, 0, 0.6f});
  // The collider is what stops taps from reaching the screen underneath; with no Button on it,
  // such a tap does nothing.
  n.Tappable(0).CoverWindow();
  return n;
}

// Fits the title in two passes: the text shrinks if it is too long, then the ribbon widens around
// what is left.
Node TitleRibbon(ink::SceneObject& panel, const Art& art, const std::string& title, ink::Vec2 at) {
  Node ribbon = Sprite(panel, "Title", art, sprites::kPanelTitle, at, {kRibbonWidth, 120});
  Node label = Text(ribbon, "Label", title, {0, 6}, {kRibbonWidth, 90},
                    {.size = kTitleText, .colour = kTextLight, .bold = true});
  auto* l = label.Get<ink::Label>();
  // Wrapping goes off before measuring, so PrintedSize gives the width of the whole title on one
  // line.
  l->wrap = false;
  // One line, clear of a close button on the panel's corner: a long title is set smaller.
  const float printed = l->PrintedSize().x;
  // A title printing at 1.25 times kTitleRoom is set at 0.8 of kTitleText; a shorter one keeps the
  // full size.
  if (printed > kTitleRoom) l->fontSize = kTitleText * kTitleRoom / printed;
  // The band grows with the title, so the words never run onto the folded ends.
  const float words = l->PrintedSize().x;
  // Only the kRibbonBand share of the ribbon is flat band, so the words and their padding are
  // divided by it to get the whole width. kRibbonWidth is the least it can be.
  const float width = std::max(kRibbonWidth, (words + 2 * kRibbonPadding) / kRibbonBand);
  ink::ui::SetSize(*ribbon.Get<ink::Widget>(), width, 120);
  // At the least width the label gets kTitleRoom + 20, and it then grows by as much as the ribbon
  // does.
  ink::ui::SetSize(*l, width - (kRibbonWidth - kTitleRoom - 20), 90);
  return ribbon;
}

// Builds root > Popup (the frame) > Panel, with the title and close button on the panel. It
// returns the panel, where callers add their content; they reach the frame through parent(). The
// dimmer hangs from the root, outside the frame, so it doesn't scale as the popup grows in.
Node Popup(ink::SceneObject& root, const Art& art, const PopupSpec& look) {
  Dimmer(root);
  Node frame = Group(root, "Popup", look.at);
  Node panel = Sprite(frame, "Panel", art, look.small ? sprites::kPanelSmall : sprites::kPanel,
                      {0, 0}, look.size);
  // The panel takes the taps that miss its buttons, as the dimmer does around it.
  panel.Tappable(0);
  // The ribbon's middle sits 8 below the panel's top edge: at y 372 on a panel 760 tall.
  if (!look.title.empty()) TitleRibbon(panel, art, look.title, {0, look.size.y / 2 - 8});
  if (look.closeButton) {
    // The handler holds the root through a Ref and looks up its panel at the tap, so it does
    // nothing if the root has gone or carries no BasePanel.
    ink::Ref<ink::SceneObject> rootRef(&root);
    SpriteButton(panel, "CloseButton", art, sprites::kButtonClose,
                 {look.size.x / 2 - 24, look.size.y / 2 - 24}, {96, 96})
        .OnClick([rootRef] {
          if (!rootRef) return;
          if (auto* p = rootRef->GetComponent<BasePanel>()) p->BackBtnPressed();
        });
  }
  GrowIn(frame);
  return panel;
}

// Ease-out-back carries the scale a little past 1 before it settles. The tween is returned so a
// caller can adjust it.
ink::TweenScale* GrowIn(Node node, float seconds) {
  node->transform().localScale = {0.6f, 0.6f, 1};  // the first frame already shows the start
  auto* t = Tween<ink::TweenScale>(node, ink::Vec3{0.6f, 0.6f, 1}, ink::Vec3{1, 1, 1}, seconds,
                                   ink::TweenEase::EaseOutBack, true);
  return t;
}

ink::TweenScale* Pulse(Node node, float to, float beat) {
  // PingPong plays the tween forth and back, so each way takes half the beat: a beat of 1 second
  // grows for 0.5 and shrinks for 0.5.
  auto* t = Tween<ink::TweenScale>(node, ink::Vec3{1, 1, 1}, ink::Vec3{to, to, 1}, beat / 2,
                                   ink::TweenEase::EaseInOut, true);
  t->style = ink::TweenStyle::PingPong;
  t->resetOnDisable = true;
  return t;
}

// Keeps one panel per state and returns how many this call added, not the controller's total. A
// prefab that can't be used is logged and skipped, and the rest still register.
int RegisterPanels(ink::Scene& scene, GameNavigationController& nav,
                   const std::vector<ink::Prefab>& prefabs) {
  // Starts with the states of panels the controller already holds, so those win over any prefab
  // for the same state.
  std::set<GameState> seen;
  for (auto& p : nav.panels)
    if (p) seen.insert(p->state);
  int added = 0;
  for (const auto& prefab : prefabs) {
    ink::SceneObject* t = scene.CreateTemplate(prefab);
    auto* panel = t->GetComponent<BasePanel>();
    if (!panel) {
      ink::Log::Error("The panel template " + prefab.name() + " has no panel on its root");
      continue;
    }
    // insert reports false in second when the state was taken already, so the first template in
    // list order stays.
    if (!seen.insert(panel->state).second) {
      ink::Log::Error(std::string("A second panel template for the state ") +
                      GameStateName(panel->state) + " was refused");
      continue;
    }
    nav.panels.push_back(ink::Ref<BasePanel>(panel));
    ++added;
  }
  return added;
}

// Searches depth first, testing an object before its children, so the root itself can match and an
// earlier branch is searched to its end before the next. With duplicate names the first one met is
// returned, and null means no match.
ink::SceneObject* FindNamed(ink::SceneObject& root, std::string_view name) {
  if (root.name() == name) return &root;
  for (auto* c : root.children())
    if (auto* f = FindNamed(*c, name)) return f;
  return nullptr;
}

}  // namespace inkvale::kit
