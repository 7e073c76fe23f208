#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Worker.h"
#include "engine/render/AlphaGroup.h"
#include "engine/render/ClipGroup.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/internal/SurfaceCache.h"
#include "render/RenderFixture.h"

using namespace ink;
using namespace ink::testing;

namespace {

// Every pixel of the 4 x 2 picture is different: red from x, green from y.
Color32 Pattern(int x, int y) {
  return {uint8_t(10 + 60 * x), uint8_t(50 + 100 * y), 200, 255};
}

Sprite* AddSprite(Scene& s, const char* name, Vec3 pos, TexturePtr tex, Rect rect,
                  SceneObject* parent = nullptr) {
  SceneObject* o = s.CreateObject(name, parent);
  o->transform().localPosition = pos;
  return o->AddComponent<Sprite>(std::move(tex), rect);
}

bool Near(Color32 a, Color32 b) {
  const int tol = 1;
  return std::abs(a.r - b.r) <= tol && std::abs(a.g - b.g) <= tol && std::abs(a.b - b.b) <= tol &&
         std::abs(a.a - b.a) <= tol;
}

}  // namespace

// The picture's bottom-left pixel lands at the bottom-left of its rectangle on screen; screen
// points have their origin at the lower-left corner, and one unit is one pixel here.
TEST(Compositor, TextureLandsOnKnownPixels) {
  RenderScene rs;
  AddSprite(rs.scene, "Pic", {10, 20, 0}, MakeTexture(4, 2, Pattern), {-2, -1, 4, 2});
  rs.scene.Step(kStep);
  // Object at (10, 20) is screen (60, 70); the rectangle covers x 58..61, y 69..70.
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 4; ++x) EXPECT_EQ(rs.At(58 + x, 69 + y), Pattern(x, y)) << x << "," << y;
  EXPECT_EQ(rs.At(57, 69), kBlack);
  EXPECT_EQ(rs.At(62, 70), kBlack);
  EXPECT_EQ(rs.At(58, 68), kBlack);
  EXPECT_EQ(rs.At(58, 71), kBlack);
}

TEST(Compositor, QuarterTurnCounterClockwise) {
  RenderScene rs;
  Sprite* s = AddSprite(rs.scene, "Pic", {-20, -20, 0}, MakeTexture(4, 2, Pattern), {-2, -1, 4, 2});
  s->transform().localRotationZ = 90;
  rs.scene.Step(kStep);
  // Turned a quarter left about (30, 30): the picture's x axis points up, its y axis left.
  EXPECT_EQ(rs.At(30, 28), Pattern(0, 0));
  EXPECT_EQ(rs.At(30, 31), Pattern(3, 0));
  EXPECT_EQ(rs.At(29, 28), Pattern(0, 1));
  EXPECT_EQ(rs.At(29, 31), Pattern(3, 1));
  EXPECT_EQ(rs.At(31, 30), kBlack);
  EXPECT_EQ(rs.At(30, 32), kBlack);
}

TEST(Compositor, SourceRectAndScaleWithNearestFilter) {
  RenderScene rs;
  // The right half (x 2..3) of the picture, doubled: each pixel becomes 2 x 2.
  Sprite* s = AddSprite(rs.scene, "Pic", {0, 0, 0}, MakeTexture(4, 2, Pattern), {0, 0, 4, 4});
  s->src = {2, 0, 2, 2};
  rs.scene.Step(kStep);
  EXPECT_EQ(rs.At(50, 50), Pattern(2, 0));
  EXPECT_EQ(rs.At(51, 51), Pattern(2, 0));
  EXPECT_EQ(rs.At(52, 50), Pattern(3, 0));
  EXPECT_EQ(rs.At(53, 53), Pattern(3, 1));
  EXPECT_EQ(rs.At(54, 50), kBlack);
}

TEST(Compositor, HalfTransparentWidgetOverAnother) {
  RenderScene rs;
  AddSprite(rs.scene, "Under", {0, 0, 0}, Solid(1, 1, kRed), {-10, -10, 20, 20});
  Sprite* over = AddSprite(rs.scene, "Over", {5, 0, 0}, Solid(1, 1, kBlue), {-10, -10, 20, 20});
  over->color = {1, 1, 1, 0.5f};
  rs.scene.Step(kStep);
  // Half of each: 255 * 127/255 red stays, 255 * 128/255 blue comes in (cairo's 0.5 is 128).
  EXPECT_PRED2(Near, rs.At(50, 50), (Color32{127, 0, 128, 255}));
  EXPECT_EQ(rs.At(42, 50), kRed);                                // under only
  EXPECT_PRED2(Near, rs.At(62, 50), (Color32{0, 0, 128, 255}));  // over black only
}

TEST(Compositor, TintMultipliesColourAndAlpha) {
  RenderScene rs;
  Sprite* s =
      AddSprite(rs.scene, "Grey", {0, 0, 0}, Solid(1, 1, {200, 100, 40, 255}), {-5, -5, 10, 10});
  s->color = {0.5f, 0.5f, 0.5f, 1};
  rs.scene.Step(kStep);
  EXPECT_PRED2(Near, rs.At(50, 50), (Color32{100, 50, 20, 255}));
}

TEST(Compositor, ClipPanelCutsChildToCircle) {
  RenderScene rs;
  // 20 x 20 mask: opaque where the pixel centre lies within 8 of the picture's centre.
  auto inside = [](int x, int y) {
    float dx = x + 0.5f - 10, dy = y + 0.5f - 10;
    return dx * dx + dy * dy < 64;
  };
  auto mask = MakeTexture(20, 20, [&](int x, int y) {
    return inside(x, y) ? Color32{255, 255, 255, 255} : Color32{255, 255, 255, 0};
  });
  SceneObject* panel = rs.scene.CreateObject("Panel");
  panel->AddComponent<ClipGroup>()->clipTexture = mask;
  // The child is larger than the clip area: the mask cuts it at the rectangle's edge too.
  AddSprite(rs.scene, "Child", {0, 0, 0}, Solid(1, 1, kGreen), {-30, -30, 60, 60}, panel);
  rs.scene.Step(kStep);
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 20; ++x)
      ASSERT_EQ(rs.At(40 + x, 40 + y), inside(x, y) ? kGreen : kBlack) << x << "," << y;
  EXPECT_EQ(rs.At(35, 50), kBlack);
  EXPECT_EQ(rs.At(65, 50), kBlack);
}

TEST(Compositor, NestedClipsIntersect) {
  RenderScene rs;
  auto inside = [](int x, int y) {
    float dx = x + 0.5f - 10, dy = y + 0.5f - 10;
    return dx * dx + dy * dy < 64;
  };
  auto mask = MakeTexture(20, 20, [&](int x, int y) {
    return Color32{255, 255, 255, uint8_t(inside(x, y) ? 255 : 0)};
  });
  // Outer: the left half of the area by rectangle; inner: the circle by picture.
  SceneObject* outer = rs.scene.CreateObject("Outer");
  outer->AddComponent<ClipGroup>()->clipRect = {-10, -10, 10, 20};
  SceneObject* inner = rs.scene.CreateObject("Inner", outer);
  inner->AddComponent<ClipGroup>()->clipTexture = mask;
  AddSprite(rs.scene, "Child", {0, 0, 0}, Solid(1, 1, kGreen), {-30, -30, 60, 60}, inner);
  // A sibling after the inner panel is cut by the outer rectangle only.
  AddSprite(rs.scene, "Sibling", {0, 0, 0}, Solid(1, 1, kRed), {-12, -12, 4, 4}, outer);
  rs.scene.Step(kStep);
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 20; ++x) {
      if (x < 2 && y < 2) continue;  // under the sibling
      ASSERT_EQ(rs.At(40 + x, 40 + y), inside(x, y) && x < 10 ? kGreen : kBlack) << x << "," << y;
    }
  EXPECT_EQ(rs.At(40, 40), kRed);
  EXPECT_EQ(rs.At(39, 40), kBlack);
}

TEST(Compositor, ClipPanelMovesWithItsObjectAndClipsByRectWithoutPicture) {
  RenderScene rs;
  SceneObject* panel = rs.scene.CreateObject("Panel");
  panel->transform().localPosition = {20, 0, 0};
  auto* clip = panel->AddComponent<ClipGroup>();
  clip->clipRect = {-5, -5, 10, 10};
  AddSprite(rs.scene, "Child", {0, 0, 0}, Solid(1, 1, kGreen), {-30, -30, 60, 60}, panel);
  rs.scene.Step(kStep);
  EXPECT_EQ(rs.At(65, 45), kGreen);
  EXPECT_EQ(rs.At(74, 54), kGreen);
  EXPECT_EQ(rs.At(64, 50), kBlack);
  EXPECT_EQ(rs.At(75, 50), kBlack);
  EXPECT_EQ(rs.At(70, 55), kBlack);
}

TEST(Compositor, AlphaGroupsMultiplyDownTheTree) {
  RenderScene rs;
  SceneObject* outer = rs.scene.CreateObject("Outer");
  outer->AddComponent<AlphaGroup>()->alpha = 0.5f;
  SceneObject* inner = rs.scene.CreateObject("Inner", outer);
  inner->AddComponent<AlphaGroup>()->alpha = 0.5f;
  AddSprite(rs.scene, "Half", {-20, 0, 0}, Solid(1, 1, {255, 255, 255, 255}), {-2, -2, 4, 4},
            outer);
  AddSprite(rs.scene, "Quarter", {20, 0, 0}, Solid(1, 1, {255, 255, 255, 255}), {-2, -2, 4, 4},
            inner);
  rs.scene.Step(kStep);
  EXPECT_PRED2(Near, rs.At(30, 50), (Color32{128, 128, 128, 255}));
  EXPECT_PRED2(Near, rs.At(70, 50), (Color32{64, 64, 64, 255}));
  // Faded out entirely: nothing drawn.
  outer->GetComponent<AlphaGroup>()->alpha = 0;
  rs.scene.Step(kStep);
  EXPECT_EQ(rs.At(30, 50), kBlack);
}

TEST(Compositor, HiddenDisabledAndCollapsedGraphicsDrawNothingAndLaterFramesStillDraw) {
  RenderScene rs;
  Sprite* inactive =
      AddSprite(rs.scene, "Inactive", {-30, 0, 0}, Solid(1, 1, kRed), {-2, -2, 4, 4});
  inactive->object().SetActive(false);
  Sprite* disabled = AddSprite(rs.scene, "Disabled", {0, 0, 0}, Solid(1, 1, kRed), {-2, -2, 4, 4});
  disabled->SetEnabled(false);
  Sprite* zero = AddSprite(rs.scene, "Zero", {30, 0, 0}, Solid(1, 1, kRed), {-2, -2, 4, 4});
  zero->transform().localScale = {0, 0, 1};  // e.g. a grow tween's first frame
  rs.scene.Step(kStep);
  EXPECT_EQ(rs.At(20, 50), kBlack);
  EXPECT_EQ(rs.At(50, 50), kBlack);
  EXPECT_EQ(rs.At(80, 50), kBlack);
  zero->transform().localScale = {1, 1, 1};
  rs.scene.Step(kStep);
  EXPECT_EQ(rs.At(80, 50), kRed);
}

TEST(Compositor, BackgroundIsTheMainCameraColourAndCameraPositionMovesTheView) {
  RenderScene rs(40, 20);
  rs.camera->backgroundColor = {0, 0, 1, 1};
  AddSprite(rs.scene, "Pic", {0, 0, 0}, Solid(1, 1, kRed), {0, 0, 1, 1});
  rs.camera->transform().localPosition = {5, 0, -10};
  rs.scene.Step(kStep);
  EXPECT_EQ(rs.compositor.width(), 40);
  EXPECT_EQ(rs.At(0, 0), kBlue);
  // Camera 5 units right: the unit square at the origin is 5 pixels left of the centre.
  EXPECT_EQ(rs.At(15, 10), kRed);
  EXPECT_EQ(rs.At(20, 10), kBlue);
}

// Rebuilding the premultiplied copy only on Apply: pixels changed without it do not show.
TEST(Compositor, TextureChangesShowAfterApplyOnly) {
  RenderScene rs;
  TexturePtr tex = Solid(1, 1, kRed);
  AddSprite(rs.scene, "Pic", {0, 0, 0}, tex, {-5, -5, 10, 10});
  rs.scene.Step(kStep);
  tex->SetPixel(0, 0, {0, 1, 0, 1});
  rs.scene.Step(kStep);
  EXPECT_EQ(rs.At(50, 50), kRed);
  tex->Apply();
  rs.scene.Step(kStep);
  EXPECT_EQ(rs.At(50, 50), kGreen);
}

TEST(Compositor, RepeatWrapTilesTheDestination) {
  RenderScene rs;
  TexturePtr tex = MakeTexture(2, 1, [](int x, int) { return x ? kGreen : kRed; });
  tex->wrapMode = WrapMode::Repeat;
  Sprite* s = AddSprite(rs.scene, "Tiles", {0, 0, 0}, tex, {0, 0, 6, 1});
  s->src = {0, 0, 6, 1};  // three tiles of two pixels
  rs.scene.Step(kStep);
  for (int x = 0; x < 6; ++x) EXPECT_EQ(rs.At(50 + x, 50), x % 2 ? kGreen : kRed) << x;
  EXPECT_EQ(rs.At(56, 50), kBlack);
}

// ---------------------------------------------------------------- draw order

namespace {
struct Marker : Graphic {
  int queue = kDefaultRenderQueue;
  int renderQueue() const override { return queue; }
  void Draw(DrawContext&) override {}
};

Marker* AddMarker(Scene& s, const char* name, int queue, int depth, SceneObject* parent = nullptr) {
  auto* m = s.CreateObject(name, parent)->AddComponent<Marker>();
  m->queue = queue;
  m->depth = depth;
  return m;
}

std::vector<std::string> Names(const std::vector<Graphic*>& gs) {
  std::vector<std::string> out;
  for (auto* g : gs) out.push_back(g->object().name());
  return out;
}
}  // namespace

TEST(DrawOrder, QueueThenDepthThenHierarchyPreOrder) {
  Scene s;
  SceneObject* parent = s.CreateObject("P");
  parent->AddComponent<Marker>();
  AddMarker(s, "P/child", kDefaultRenderQueue, 0, parent);
  AddMarker(s, "Deep", kDefaultRenderQueue, 5);
  AddMarker(s, "Overlay", 4000, -10);
  AddMarker(s, "Back", 2000, 99);
  AddMarker(s, "Second", kDefaultRenderQueue, 0);
  AddMarker(s, "Hidden", kDefaultRenderQueue, 0)->object().SetActive(false);
  AddMarker(s, "Off", kDefaultRenderQueue, 0)->SetEnabled(false);
  EXPECT_EQ(Names(ComputeDrawOrder(s)),
            (std::vector<std::string>{"Back", "P", "P/child", "Second", "Deep", "Overlay"}));
}

TEST(DrawOrder, ClipGroupIsOneEntryAtItsOwnPlace) {
  Scene s;
  AddMarker(s, "A", kDefaultRenderQueue, 1);
  SceneObject* panel = s.CreateObject("Panel");
  panel->AddComponent<ClipGroup>();
  AddMarker(s, "InsideHigh", kDefaultRenderQueue, 5, panel);
  AddMarker(s, "InsideLow", kDefaultRenderQueue, 2, panel);
  AddMarker(s, "B", kDefaultRenderQueue, 0);
  // The panel sorts at depth 0 before B; inside it its own graphics sort among themselves.
  EXPECT_EQ(Names(ComputeDrawOrder(s)),
            (std::vector<std::string>{"InsideLow", "InsideHigh", "B", "A"}));
}

TEST(DrawOrder, MaterialQueueOrdersMeshes) {
  Scene s;
  auto* front = s.CreateObject("Front")->AddComponent<MeshRenderer>();
  front->material = std::make_shared<Material>();
  auto* back = s.CreateObject("Back")->AddComponent<MeshRenderer>();
  back->material = std::make_shared<Material>();
  back->material->renderQueue = 2500;
  EXPECT_EQ(Names(ComputeDrawOrder(s)), (std::vector<std::string>{"Back", "Front"}));
}

// ---------------------------------------------------------------- meshes

TEST(MeshRenderer, WholePictureQuadMatchesThePicture) {
  RenderScene rs;
  SceneObject* o = rs.scene.CreateObject("Canvas");
  o->transform().localPosition = {-10, 10, 0};
  o->AddComponent<MeshFilter>()->sharedMesh = Mesh::Quad(4, 2);
  auto* r = o->AddComponent<MeshRenderer>();
  r->material = std::make_shared<Material>("Canvas", std::vector<std::string>{"_MainTex"});
  r->material->SetTexture("_MainTex", MakeTexture(4, 2, Pattern));
  rs.scene.Step(kStep);
  // Centre (40, 60); uv (0,0) at the lower-left corner.
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 4; ++x) EXPECT_EQ(rs.At(38 + x, 59 + y), Pattern(x, y)) << x << "," << y;
}

TEST(MeshRenderer, TrianglesMapTheirOwnPartOfThePicture) {
  RenderScene rs;
  SceneObject* o = rs.scene.CreateObject("Tri");
  auto mesh = std::make_shared<Mesh>();
  // One triangle: the lower-right half of a 10 x 10 square; the picture is left red, right green.
  mesh->vertices = {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}};
  mesh->uv = {{0, 0}, {1, 0}, {1, 1}};
  mesh->triangles = {0, 2, 1};
  o->AddComponent<MeshFilter>()->sharedMesh = mesh;
  auto* r = o->AddComponent<MeshRenderer>();
  r->material = std::make_shared<Material>();
  r->material->SetTexture("_MainTex",
                          MakeTexture(2, 1, [](int x, int) { return x ? kGreen : kRed; }));
  rs.scene.Step(kStep);
  EXPECT_EQ(rs.At(53, 51), kRed);    // left half of the picture, below the diagonal
  EXPECT_EQ(rs.At(58, 52), kGreen);  // right half
  EXPECT_EQ(rs.At(51, 58), kBlack);  // above the diagonal: not part of the mesh
}

TEST(Mesh, QuadLayoutAndNormalsFaceTheCamera) {
  MeshPtr q = Mesh::Quad(2, 4);
  EXPECT_EQ(q->vertices[0], (Vec3{-1, -2, 0}));
  EXPECT_EQ(q->vertices[2], (Vec3{1, 2, 0}));
  EXPECT_EQ(q->uv[0], (Vec2{0, 0}));
  EXPECT_EQ(q->uv[2], (Vec2{1, 1}));
  ASSERT_EQ(q->normals.size(), 4u);
  for (auto& n : q->normals) EXPECT_EQ(n, (Vec3{0, 0, -1}));
}

TEST(Material, SlotsAndCopies) {
  Material m("CanvasWithAlpha", {"_MainTex", "_MaskTex"});
  auto tex = std::make_shared<Texture>(2, 2);
  m.SetTexture("_MaskTex", tex);
  EXPECT_EQ(m.GetTexture("_MaskTex"), tex);
  EXPECT_EQ(m.mainTexture(), nullptr);
  EXPECT_FALSE(m.HasProperty("_Other"));
  Log::Clear();
  m.SetTexture("_Other", tex);
  EXPECT_EQ(
      Log::Count(LogLevel::Warning, "Material 'CanvasWithAlpha' has no texture slot '_Other'"), 1);
  EXPECT_EQ(m.GetTexture("_Other"), nullptr);
  // A copy has its own queue (re-queuing one renderer's material leaves the others).
  Material copy = m;
  copy.renderQueue = 3100;
  EXPECT_EQ(m.renderQueue, 3000);
  EXPECT_EQ(copy.GetTexture("_MaskTex"), tex);
}

namespace {
int MaxDifference(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
  int worst = a.size() == b.size() ? 0 : 255;
  for (size_t i = 0; i < a.size() && i < b.size(); ++i)
    worst = std::max(worst, std::abs(a[i] - b[i]));
  return worst;
}
}  // namespace

// Whole pictures that stay put are blitted from copies resampled on an earlier frame: the
// frames must be the very bytes the direct draws gave, and a move must not show a stale copy.
TEST(Compositor, FramesFromPlacedCopiesEqualDirectDraws) {
  RenderScene rs(64, 64);
  TexturePtr pic = MakeTexture(
      16, 16,
      [](int x, int y) {
        return Color32{uint8_t(x * 16), uint8_t(y * 16), 90, uint8_t(60 + x * 12)};
      },
      FilterMode::Bilinear);
  TexturePtr mask = MakeTexture(
      24, 24,
      [](int x, int y) {
        return Color32{255, 255, 255, uint8_t((x + y) * 5)};
      },
      FilterMode::Bilinear);
  SceneObject* panel = rs.scene.CreateObject("Panel");
  panel->transform().localPosition = {3.3f, -2.7f, 0};
  panel->transform().localScale = {1.3f, 1.3f, 1};
  panel->AddComponent<ClipGroup>()->clipTexture = mask;
  Sprite* turned = AddSprite(rs.scene, "Turned", {1.25f, 0.5f, 0}, pic, {-8, -8, 16, 16}, panel);
  turned->transform().localRotationZ = 33;
  turned->transform().localScale = {0.8f, 1.1f, 1};
  Sprite* faded = AddSprite(rs.scene, "Faded", {-14.6f, 12.2f, 0}, pic, {-8, -8, 16, 16});
  faded->transform().localScale = {1.7f, 1.7f, 1};
  faded->color = {1, 0.5f, 1, 0.6f};
  // A part of a picture, as an atlas sprite draws, and a tiled one.
  Sprite* part = AddSprite(rs.scene, "Part", {15.3f, 17.9f, 0}, pic, {-6, -7.5f, 12, 15});
  part->src = {4, 2, 8, 10};
  part->transform().localScale = {0.75f, 0.75f, 1};
  TexturePtr tile = MakeTexture(
      4, 4,
      [](int x, int y) {
        return Color32{uint8_t(60 * x), 200, uint8_t(60 * y), 255};
      },
      FilterMode::Bilinear);
  tile->wrapMode = WrapMode::Repeat;
  Sprite* tiled = AddSprite(rs.scene, "Tiled", {-16.4f, -18.2f, 0}, tile, {-10, -5, 20, 10});
  tiled->src = {0.5f, 0, 10, 5};
  tiled->transform().localRotationZ = 10;

  // Magnified 5 times: its bilinear fade reaches 2.5 pixels past its edge, and neither the
  // draw nor its copy may cut it.
  TexturePtr dot = MakeTexture(
      2, 2,
      [](int x, int y) {
        return Color32{200, uint8_t(80 * x), uint8_t(80 * y), 255};
      },
      FilterMode::Bilinear);
  Sprite* big = AddSprite(rs.scene, "Big", {24.3f, -24, 0}, dot, {-1, -1, 2, 2});
  big->transform().localScale = {5, 5, 1};

  auto frame = [&] {
    rs.scene.Step(kStep);
    const uint8_t* p = rs.compositor.pixels();
    return std::vector<uint8_t>(p, p + size_t(rs.compositor.stride()) * 64);
  };
  rs.compositor.SetFullRedraw(true);  // every frame drawn whole, from copies once there are
  std::vector<uint8_t> direct = frame();
  EXPECT_EQ(rs.compositor.surfaces().placedCount(), 0u);
  // The big picture's left edge is at x = 51.3: the pixel centred 1.8 past it still shows a
  // faint fade.
  EXPECT_NE(rs.At(49, 8), kBlack);
  EXPECT_EQ(frame(), direct);
  EXPECT_NE(rs.At(49, 8), kBlack);
  // The three whole pictures and the clip mask; parts and tiles are cairo's to draw.
  EXPECT_EQ(rs.compositor.surfaces().placedCount(), 4u);

  // Moved by a fraction of a pixel: drawn afresh (not the old copy), then kept as drawn.
  turned->transform().localPosition.x += 0.4f;
  std::vector<uint8_t> moved = frame();
  EXPECT_GT(MaxDifference(moved, direct), 8);
  EXPECT_EQ(frame(), moved);
  EXPECT_EQ(frame(), moved);
}

TEST(Compositor, APlacedCopyIsResampledOnTheWorkerWithTheSameBytes) {
  // The same still, scaled picture drawn whole every frame, through a clip picture scaled too
  // (as the studio clips its girl to her own picture), with the game's headless worker and
  // without one.
  auto picture = [] {
    TexturePtr t = MakeTexture(
        7, 5,
        [](int x, int y) {
          return Color32{uint8_t(30 * x), uint8_t(40 * y), 90, 255};
        },
        FilterMode::Bilinear);
    EXPECT_TRUE(t->Premultiply());
    return t;
  };
  auto mask = [] {
    TexturePtr t = MakeTexture(
        6, 6,
        [](int x, int y) {
          // Clear texels black, so that the premultiplied form gives their colour back.
          const uint8_t a = uint8_t(x * y * 7), c = a ? 255 : 0;
          return Color32{c, c, c, a};
        },
        FilterMode::Bilinear);
    EXPECT_TRUE(t->Premultiply());
    return t;
  };
  RenderScene plain(64, 64), worked(64, 64);
  worked.scene.AddModule<WorkerModule>(/*lockstep=*/true);
  for (RenderScene* rs : {&plain, &worked}) {
    SceneObject* panel = rs->scene.CreateObject("Panel");
    panel->transform().localPosition = {1.4f, 0.7f, 0};
    panel->transform().localScale = {2.3f, 2.1f, 1};
    panel->AddComponent<ClipGroup>()->clipTexture = mask();
    // Inside the clip picture, so that most of it is drawn (and worth a copy).
    Sprite* s =
        AddSprite(rs->scene, "Picture", {0.3f, -0.6f, 0}, picture(), {-10, -8, 20, 16}, panel);
    s->transform().localScale = {0.3f, 0.35f, 1};
    rs->compositor.SetFullRedraw(true);
  }
  auto frame = [](RenderScene& rs) {
    rs.scene.Step(kStep);
    const uint8_t* p = rs.compositor.pixels();
    return std::vector<uint8_t>(p, p + size_t(rs.compositor.stride()) * 64);
  };
  struct After {
    size_t placed, onItsWay;
  };
  // Asked for first, then the copies (the picture's and the mask's) are due: made in the frame
  // without the worker, posted with it, and there from the frame after the lockstep delivers
  // them.
  const After worker[] = {{0, 0}, {0, 2}, {2, 0}, {2, 0}};
  for (int f = 0; f < 4; ++f) {
    EXPECT_EQ(frame(worked), frame(plain)) << "frame " << f;
    EXPECT_EQ(worked.compositor.surfaces().placedCount(), worker[f].placed) << "frame " << f;
    EXPECT_EQ(worked.compositor.surfaces().placedOnTheirWay(), worker[f].onItsWay) << f;
    EXPECT_EQ(plain.compositor.surfaces().placedCount(), f >= 1 ? 2u : 0u) << "frame " << f;
  }
  // The mask's copy too: no frame resamples the clip picture once it is still.
  EXPECT_EQ(worked.compositor.surfaces().placedOffFrame(), 2u);
  EXPECT_EQ(plain.compositor.surfaces().placedOffFrame(), 0u);
}
