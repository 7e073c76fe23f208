// The studio's girl: her backdrop, her picture with its tap areas and the "Boundry" colliders
// along her back, the stencil, the tattoo machine and the hints.
#include "game/scene/StudioScene.h"

#include <cmath>
#include <string>

#include "engine/physics/Collider.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/ClipPanel.h"
#include "engine/ui/DragObject.h"
#include "engine/ui/PicturesOnShow.h"
#include "engine/ui/UIBuild.h"
#include "game/common/AssetPaths.h"
#include "game/common/Layers.h"
#include "game/common/Sprites.h"
#include "game/common/Tags.h"
#include "game/shell/GameManager.h"
#include "game/studio/GirlOutline.h"
#include "game/studio/TattooCollision.h"

namespace inkvale::studioscene {

namespace {

constexpr float kGirlScale = 0.58f;              // zoomed out: the whole girl on the page
constexpr ink::Vec3 kZoomedIn{-40, -240, 0};     // her upper back in the upper half
constexpr ink::Vec2 kUpperContainerAt{130, 97};  // puts the stencil limits on her back
constexpr float kProbeSize = 220;                // the design's ink, a little inside the quad
constexpr float kOutlineThickness = 10;          // of each "Boundry" collider
constexpr ink::Vec3 kMachineRest{250, -210, 0};  // the needle's tip, right of her back
constexpr float kMachineScale = 0.7f;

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

}  // namespace

// Her backdrop, over the whole window.
void BuildBackground(ink::SceneObject& root, Panel& panel) {
  kit::Node bg =
      kit::Picture(root, "Background", nullptr, {0, 0}, {kit::kPageWidth, kit::kPageHeight})
          .CoverWindow(true);
  // Loaded when the studio shows, not when its template is made: the template lives for the
  // whole run and would hold a full-screen picture all along.
  bg->AddComponent<ink::PicturesOnShow>()->Add(*bg.Get<ink::TextureWidget>(),
                                               assets::BackgroundPath("1"));
  panel.bgTexture = ink::Ref<ink::TextureWidget>(bg.Get<ink::TextureWidget>());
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

}  // namespace inkvale::studioscene
