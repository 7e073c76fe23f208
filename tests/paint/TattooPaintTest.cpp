// TattooPaint in a real scene: a canvas object under an orthographic main camera, the machine
// object moved each frame, input from the engine's input state, strokes through Update.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "game/paint/TattooPaint.h"
#include "paint/PaintFixture.h"

using ink::Log;
using inkvale::DrawMode;
using inkvale::TattooPaint;
using namespace painttest;

namespace {

constexpr float kStep = 1.0f / 60.0f;
// The layer number, not a mask: the paint component gets the bit 1 << 8.
constexpr int kCanvasLayer = 8;

// The scene under test with plain pointers to its objects, which live in the scene and are not to
// be deleted here. A test sets options between construction and Init, then queues input and calls
// Step to have it handled. The machine's position decides where mouse strokes put ink, and the
// pointer supplies the press.
struct PaintScene {
  ink::Scene scene;
  ink::Input* input = nullptr;
  ink::Camera* camera = nullptr;
  ink::SceneObject* canvas = nullptr;
  ink::SceneObject* machine = nullptr;
  TattooPaint* paint = nullptr;

  explicit PaintScene(std::vector<std::string> slots = {"_MainTex"},
                      std::string materialName = "Canvas") {
    // The log is shared by the whole process. Clearing it here makes the message counts in a test
    // start from zero, and a second PaintScene in the same test wipes what the first one logged.
    Log::SetEcho(false);
    Log::Clear();
    input = &scene.AddModule<ink::Input>();
    auto* camObj = scene.CreateObject("Main Camera");
    camObj->SetTag("MainCamera");
    camObj->transform().localPosition = {0, 0, -10};
    camera = camObj->AddComponent<ink::Camera>();
    // The 256 pixel canvas is centred on this screen: (540 - 256) / 2 = 142 and (960 - 256) / 2 =
    // 352, the offsets used by Aim and Press.
    camera->SetPixelSize(540, 960);
    canvas = scene.CreateObject("Canvas");
    canvas->SetLayer(kCanvasLayer);
    canvas->AddComponent<ink::MeshFilter>();
    canvas->AddComponent<ink::MeshRenderer>()->material =
        std::make_shared<ink::Material>(materialName, slots);
    machine = scene.CreateObject("Machine");
    paint = scene.CreateObject("TattooPaint")->AddComponent<TattooPaint>();
    paint->tattooObject = canvas;
    paint->paintMachine = machine;
    paint->paintLayerMask = 1 << kCanvasLayer;
  }

  ink::Material& material() { return *canvas->GetComponent<ink::MeshRenderer>()->material; }

  // Kept out of the constructor so that a test can first fill the texture slots, choose masks and
  // patterns or attach a log. Calling it again starts a new canvas on the same component.
  void Init() {
    paint->isInitialized = true;
    paint->InitializeEverything();
  }
  // The screen-centred quad of a 540 x 960 screen starts at screen (142, 352): canvas point
  // (x, y) lies under screen (142 + x, 352 + y).
  void Aim(float x, float y) {
    // Depth 10 is the distance from the camera at z = -10 to the canvas at z = 0. Tests mostly aim
    // at half pixels such as 100.5, the middle of pixel 100, so that small rounding errors in the
    // projection cannot move the stamp to a neighbour.
    machine->transform().localPosition = camera->ScreenToWorldPoint({142 + x, 352 + y, 10});
  }
  void AimOffCanvas() {
    machine->transform().localPosition = camera->ScreenToWorldPoint({5, 5, 10});
  }
  // Places the pointer, not the needle. The position matters where something is taken under the
  // pointer, such as the area lock; otherwise the middle of the canvas will do.
  void Press(float x = 128, float y = 128) { input->QueuePointerPress({142 + x, 352 + y}); }
  void Release() { input->QueuePointerRelease({0, 0}); }
  void Step() { scene.Step(kStep); }

  // Lists the columns in ascending order and each of them once, so it shows where stamps fell but
  // not their order or number.
  std::vector<int> RedColumns(int row) const {
    std::vector<int> xs;
    for (int x = 0; x < paint->texWidth; ++x)
      if (At(*paint, x, row) == kRed) xs.push_back(x);
    return xs;
  }
  // A one-pixel brush, so every stamp shows as one pixel.
  void UseDotBrush() {
    // Used after Init, when the canvas size is known. The brush size stays at its default of 24,
    // which still sets both the spacing along a line and the distance beyond which two points are
    // joined.
    auto dot = std::make_shared<ink::Texture>(1, 1);
    dot->SetPixels32({kRed});
    paint->customBrushes = {dot};
    paint->ReadCurrentCustomBrush();
    paint->drawMode = DrawMode::CustomBrush;
    paint->useAdditiveColors = false;
  }
};

ink::TexturePtr Image(int w, int h, ink::Color32 c) {
  auto t = std::make_shared<ink::Texture>(w, h);
  t->SetPixels32(std::vector<ink::Color32>(static_cast<size_t>(w) * h, c));
  return t;
}

}  // namespace

// With no image in the slot the set-up makes its own canvas, mesh and collider, and the default
// options cause no log message.
TEST(TattooPaintSetUp, EmptySlotGivesAWhite256CanvasOnAScreenCentredQuad) {
  PaintScene s;
  s.Init();
  TattooPaint& p = *s.paint;
  EXPECT_EQ(p.texWidth, 256);
  EXPECT_EQ(p.texHeight, 256);
  EXPECT_EQ(CountColor(p, kWhite), 256 * 256);
  ASSERT_TRUE(p.tex);
  EXPECT_EQ(s.material().GetTexture("_MainTex"), p.tex);
  EXPECT_EQ(p.tex->data(), p.pixels) << "cleared and uploaded";
  EXPECT_EQ(p.tex->filterMode, ink::FilterMode::Point);
  EXPECT_EQ(p.canvasSizeAdjust, (ink::Vec2{0, 0}));
  // One entry per finger the touch path can follow; the touch test relies on a finger id of 25
  // lying beyond them.
  EXPECT_EQ(p.pixelUVs.size(), 20u);
  EXPECT_TRUE(s.canvas->GetComponent<ink::MeshCollider>());
  // The quad's corners sit at screen (142, 352) and (398, 608).
  const auto& v = s.canvas->GetComponent<ink::MeshFilter>()->sharedMesh->vertices;
  // Vertex 0 is the lower left corner and vertex 2 an upper one: 352 + 256 = 608.
  ASSERT_EQ(v.size(), 4u);
  EXPECT_NEAR(s.camera->WorldToScreenPoint(v[0]).x, 142, 1e-3);
  EXPECT_NEAR(s.camera->WorldToScreenPoint(v[2]).y, 608, 1e-3);
  EXPECT_EQ(Log::Entries().size(), 0u);
}

TEST(TattooPaintSetUp, SlotImageIsCopiedLeftAloneAndClearedBackTo) {
  PaintScene s;
  auto start = Image(64, 32, kGreen);
  s.material().SetTexture("_MainTex", start);
  s.Init();
  TattooPaint& p = *s.paint;
  EXPECT_TRUE(p.usingClearingImage);
  EXPECT_EQ(p.texWidth, 64);
  EXPECT_EQ(p.texHeight, 32);
  EXPECT_EQ(CountColor(p, kGreen), 64 * 32);
  EXPECT_NE(s.material().GetTexture("_MainTex"), start);
  p.useAdditiveColors = false;
  // The circle around (10, 10) with radius 24 covers pixel (0, 0), so the last check would notice
  // if painting had reached the caller's image.
  p.DrawCircle(10, 10);
  p.ClearImage();
  EXPECT_EQ(CountColor(p, kGreen), 64 * 32);
  EXPECT_EQ(start->GetPixels32()[0], kGreen);
}

TEST(TattooPaintSetUp, MaskImageSizesTheCanvasUnlessTheSlotHoldsAnImage) {
  {
    PaintScene s({"_MainTex", "_MaskTex"});
    s.paint->useMaskImage = true;
    s.paint->maskTex = Image(100, 50, kRed);
    s.Init();
    EXPECT_EQ(s.paint->texWidth, 100);
    EXPECT_EQ(s.paint->texHeight, 50);
    EXPECT_EQ(s.material().GetTexture("_MaskTex"), s.paint->maskTex);
    // The mask bytes always have to match the canvas, four per pixel. In the second case the
    // canvas takes 40 x 20 from the slot's image, so the 100 x 50 mask has to be brought to that
    // size.
    EXPECT_EQ(s.paint->maskPixels.size(), 100u * 50 * 4);
  }
  {
    PaintScene s({"_MainTex", "_MaskTex"});
    s.material().SetTexture("_MainTex", Image(40, 20, kWhite));
    s.paint->useMaskImage = true;
    s.paint->maskTex = Image(100, 50, kRed);
    s.Init();
    EXPECT_EQ(s.paint->texWidth, 40);
    EXPECT_EQ(s.paint->maskPixels.size(), 40u * 20 * 4);
  }
}

// A bad setting is reported and switched off or worked around, and the set-up does not stop. The
// blocks use a scene each, so every one of them counts its messages from an empty log.
TEST(TattooPaintSetUp, ConfigurationProblemsAreLoggedAndTheSetUpGoesOn) {
  // The part common to two messages; the endings Image' and LayerOnly' are added where they are
  // compared.
  const std::string unsupported =
      "CanvasWithAlpha and CanvasDefault materials do not support using MaskImage (layer). "
      "Disabling 'useMask";
  {
    PaintScene s;
    s.paint->enableTouch = true;
    s.paint->useMaskImage = true;
    s.Init();
    EXPECT_EQ(Log::Count(ink::LogLevel::Warning,
                         "You have enabled both Mouse & Touch, that can cause problems. Also UI "
                         "hiding won't work.."),
              1);
    EXPECT_EQ(Log::Count(ink::LogLevel::Warning,
                         "maskImage is not assigned. Setting 'useMaskImage' to false"),
              1);
    EXPECT_FALSE(s.paint->useMaskImage);
  }
  {
    // The name only begins with CanvasDefault, and that is enough for the material to be refused.
    // Both mask options and the mask texture are dropped, and the two warnings come in this order.
    PaintScene s({"_MainTex", "_MaskTex"}, "CanvasDefaultInk");
    s.paint->useMaskImage = s.paint->useMaskLayerOnly = true;
    s.paint->maskTex = Image(8, 8, kRed);
    s.Init();
    const auto entries = Log::Entries();
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].text, unsupported + "Image'");
    EXPECT_EQ(entries[1].text, unsupported + "LayerOnly'");
    EXPECT_FALSE(s.paint->useMaskImage || s.paint->useMaskLayerOnly || s.paint->maskTex);
    EXPECT_EQ(s.paint->texWidth, 0) << "the size stays as it was: none yet";
    s.paint->machinePressed = true;
    s.Press();
    s.Step();  // an empty canvas paints nothing and does not fail
  }
  {
    PaintScene s({"_Other"});
    // With the mesh creation off, mesh and collider are up to the caller. This scene supplies
    // neither, and its material lacks the slot, so four separate messages are expected.
    s.paint->createCanvasMesh = false;
    s.canvas->GetComponent<ink::MeshFilter>()->sharedMesh = nullptr;
    s.Init();
    EXPECT_EQ(Log::Count(ink::LogLevel::Warning,
                         "Custom mesh used, but connectBrushStokes is enabled, it can cause "
                         "problems on the mesh borders wrapping"),
              1);
    EXPECT_EQ(Log::Count(ink::LogLevel::Error,
                         "MeshCollider is missing, won't be able to raycast to canvas object"),
              1);
    EXPECT_EQ(Log::Count(ink::LogLevel::Warning,
                         "Mesh or MeshFilter is missing, won't be able to see the canvas object"),
              1);
    EXPECT_EQ(Log::Count(ink::LogLevel::Error,
                         "Fatal error: Current shader doesn't have a property: '_MainTex'"),
              1);
    EXPECT_EQ(s.paint->pixels.size(), 256u * 256 * 4) << "the canvas exists all the same";
  }
}

// Connected strokes on a custom mesh warn of its wrapping borders, except on a plain quad over
// the whole texture (a stencil's), which has none.
TEST(TattooPaintSetUp, ConnectedStrokesWarnOnlyOnAMeshWhoseBordersCanWrap) {
  struct Case {
    const char* mesh;
    float uvScale;  // 2: the texture laid twice across the quad, wrapping at its middle
    int warnings;
  };
  for (const Case& c : {Case{"plain quad", 1, 0}, Case{"tiled quad", 2, 1}}) {
    PaintScene s;
    s.paint->createCanvasMesh = false;
    s.paint->connectBrushStokes = true;
    auto mesh = ink::Mesh::Quad(300, 300);
    // A scale of 2 makes the coordinates run from 0 to 2, so the texture's border crosses the
    // middle of the quad and a joined stroke could jump there.
    for (auto& uv : mesh->uv) uv = uv * c.uvScale;
    s.canvas->GetComponent<ink::MeshFilter>()->sharedMesh = mesh;
    // Needed because the set-up adds no collider to a custom mesh and would log an error for the
    // missing one.
    s.canvas->AddComponent<ink::MeshCollider>();
    s.Init();
    EXPECT_EQ(Log::Count(ink::LogLevel::Warning,
                         "Custom mesh used, but connectBrushStokes is enabled, it can cause "
                         "problems on the mesh borders wrapping"),
              c.warnings)
        << c.mesh;
  }
}

TEST(TattooPaintSetUp, PatternIsReadColumnByColumnAndAMissingOneIsReported) {
  PaintScene s;
  auto pattern = std::make_shared<ink::Texture>(3, 2);
  pattern->SetPixels32({{1, 0, 0, 10},
                        {2, 0, 0, 20},
                        {3, 0, 0, 30},  // row 0
                        {4, 0, 0, 40},
                        {5, 0, 0, 50},
                        {6, 0, 0, 60}});
  pattern->SetPixel(2, 1, {0.5f, 0, 0, 1});  // 0.5 is stored as 127
  s.paint->customPatterns = {pattern};
  s.Init();
  // The texture lists its pixels row by row, while the brush bytes go up each column first: (0,
  // 0), (0, 1), (1, 0), (1, 1), (2, 0), (2, 1). That is why red 1 is followed by 4.
  EXPECT_EQ(s.paint->patternBrushBytes(),
            (std::vector<uint8_t>{1, 0, 0, 10, 4,   0, 0, 40, 2, 0, 0, 20, 5, 0, 0, 50,  //
                                  3, 0, 0, 30, 127, 0, 0, 255}));
  s.paint->customPatterns.clear();
  s.paint->ReadCurrentCustomPattern();
  EXPECT_EQ(Log::Count(ink::LogLevel::Error, "Problem: No custom patterns assigned on TattooPaint"),
            1);
  EXPECT_EQ(s.paint->customPatternWidth, 3) << "the pattern keeps its previous contents";

  // Constructing this scene clears the log, so the error counted above does not disturb the check
  // for silence.
  PaintScene empty;
  empty.Init();
  EXPECT_EQ(Log::Entries().size(), 0u) << "no pattern list at set-up: no message";
}

// ClearImage saves the canvas before wiping it, but only while undo is enabled. DoUndo copies that
// snapshot back without using it up or swapping it, so a second call changes nothing instead of
// going further back or redoing.
TEST(TattooPaintSetUp, UndoRestoresOneLevelAndOnlyWhenEnabled) {
  PaintScene s;
  s.paint->undoEnabled = true;
  s.Init();
  TattooPaint& p = *s.paint;
  p.useAdditiveColors = false;
  p.DrawCircle(50, 50);
  p.ClearImage();  // the snapshot holds the circle
  p.DoUndo();
  const auto once = p.pixels;
  EXPECT_EQ(CountColor(p, kRed), 1789);
  p.DoUndo();
  EXPECT_EQ(p.pixels, once);
  EXPECT_EQ(p.tex->data(), once);
  // With undo off the clear takes no snapshot, and DoUndo must not bring back the old one that
  // still holds the circle.
  p.undoEnabled = false;
  p.ClearImage();
  p.DoUndo();
  EXPECT_EQ(CountColor(p, kRed), 0);
}

TEST(TattooPaintSetUp, ExportsAndSetters) {
  PaintScene s;
  s.Init();
  TattooPaint& p = *s.paint;
  p.DrawPoint(0, 0);
  auto copy = p.GetCanvasAsTexture();
  ASSERT_TRUE(copy);
  EXPECT_EQ(copy->data(), p.pixels);
  // The scaler divides the exported size, 256 / 2 = 128, and leaves the canvas alone.
  p.resolutionScaler = 2;
  auto half = p.GetCanvasAsTexture();
  ASSERT_TRUE(half);
  EXPECT_EQ(half->width(), 128);
  EXPECT_EQ(At(half->data(), 128, 0, 0), kRed);
  // The setter does not clamp: 0, which paints no circle at all, is accepted as well as 200.
  p.SetBrushSize(0);
  EXPECT_EQ(p.brushSize, 0);
  p.SetBrushSize(200);
  EXPECT_EQ(p.brushSize, 200);
  p.SetDrawModeFill();
  EXPECT_EQ(p.drawMode, DrawMode::FloodFill);
  p.SetDrawModePattern();
  EXPECT_EQ(p.drawMode, DrawMode::Pattern);
}

TEST(TattooPaintStrokes, NothingHappensWhileTheMachineIsNotHeld) {
  PaintScene s;
  s.Init();
  s.paint->useAdditiveColors = false;
  // The texture's version rises with an upload, so an unchanged number shows that idle frames send
  // nothing, and one more shows that a painted frame uploads just once.
  const uint64_t version = s.paint->tex->version();
  s.Aim(100.5f, 100.5f);
  s.Press();
  s.Step();
  s.Step();
  EXPECT_EQ(CountColor(*s.paint, kWhite), 256 * 256);
  EXPECT_EQ(s.paint->tex->version(), version);
  // The first press has to end before the next one can count as the start of a stroke.
  s.Release();
  s.Step();
  s.paint->machinePressed = true;  // the studio sets it in the frame of the press
  s.Press();
  s.Step();
  EXPECT_EQ(CountColor(*s.paint, kRed), 1789);
  EXPECT_EQ(s.paint->tex->version(), version + 1);
  EXPECT_EQ(s.paint->tex->data(), s.paint->pixels);
}

TEST(TattooPaintStrokes, AHundredPixelMoveStampsTheLineEveryThirteenthPixel) {
  PaintScene s;
  s.Init();
  s.UseDotBrush();
  s.paint->machinePressed = true;
  s.Aim(20.5f, 128.5f);
  s.Press();
  s.Step();
  s.Aim(120.5f, 128.5f);
  s.Step();
  // Every frame stamps its own point, here 20 and 120, and the long move adds the line between
  // them. The line passes over 12 pixels before each stamp: 20 + 12 = 32, then every 13th up to
  // 110. The next would be 123, past the end.
  EXPECT_EQ(s.RedColumns(128), (std::vector<int>{20, 32, 45, 58, 71, 84, 97, 110, 120}));
  EXPECT_EQ(s.paint->tex->data(), s.paint->pixels);
}

TEST(TattooPaintStrokes, OnlyMovesLongerThanTheBrushSizeAreJoined) {
  struct Case {
    float to;
    std::vector<int> columns;
  };
  // The positions are compared with their fractions. 44.25 - 20.25 = 24 is not longer than the
  // brush size, while 44.75 - 20.25 = 24.5 is. Both cases stamp columns 20 and 44, so only the
  // line's stamp at 32 tells them apart.
  for (const Case& c : {Case{44.25f, {20, 44}}, Case{44.75f, {20, 32, 44}}}) {
    PaintScene s;
    s.Init();
    s.UseDotBrush();
    s.paint->machinePressed = true;
    s.Aim(20.25f, 128.5f);
    s.Press();
    s.Step();
    s.Aim(c.to, 128.5f);
    s.Step();
    EXPECT_EQ(s.RedColumns(128), c.columns) << c.to;
  }
}

TEST(TattooPaintStrokes, LeavingTheCanvasAndComingBackStartsAFreshSegment) {
  PaintScene s;
  s.Init();
  s.UseDotBrush();
  s.paint->machinePressed = true;
  s.Aim(20.5f, 128.5f);
  s.Press();
  s.Step();
  s.AimOffCanvas();
  s.Step();
  EXPECT_TRUE(s.paint->wentOutside);
  // The 50 pixels from 20 to 70 are more than the brush size and would be joined by a line if the
  // visit outside had not broken the stroke.
  s.Aim(70.5f, 128.5f);
  s.Step();
  EXPECT_EQ(s.RedColumns(128), (std::vector<int>{20, 70}));
  // A new stroke does not join the end of the previous one either.
  s.Release();
  s.Step();
  s.Aim(120.5f, 128.5f);
  s.Press();
  s.Step();
  EXPECT_EQ(s.RedColumns(128), (std::vector<int>{20, 70, 120}));
}

TEST(TattooPaintStrokes, FillModeFillsOnceForARestingPointerAndDrawsNoLines) {
  PaintScene s;
  s.Init();
  TattooPaint& p = *s.paint;
  p.drawMode = DrawMode::FloodFill;
  p.paintColor = kBlue;
  p.machinePressed = true;
  s.Aim(30.5f, 30.5f);
  s.Press();
  s.Step();
  EXPECT_EQ(CountColor(p, kBlue), 256 * 256);
  // Changing the colour before the frame makes an unwanted second fill visible; with the same ink
  // it would leave no trace.
  p.paintColor = kGreen;
  s.Step();  // resting: no second fill
  EXPECT_EQ(CountColor(p, kBlue), 256 * 256);
  s.Aim(90.5f, 30.5f);
  s.Step();  // moved 60 pixels: fills, no line, and the old point follows
  EXPECT_EQ(CountColor(p, kGreen), 256 * 256);
  // The old point has to catch up even though fill mode draws no line, or the resting check would
  // compare with a stale position.
  EXPECT_EQ(p.pixelUVOld, p.pixelUV);
  // Back from outside the canvas: the first point fills nothing, the next moving one does.
  p.paintColor = kRed;
  s.AimOffCanvas();
  s.Step();
  s.Aim(10.5f, 10.5f);
  s.Step();
  EXPECT_EQ(CountColor(p, kGreen), 256 * 256);
  // A move of 2 pixels is far below the brush size of 24, so filling needs only some movement and
  // not the distance that joins strokes.
  s.Aim(12.5f, 10.5f);
  s.Step();
  EXPECT_EQ(CountColor(p, kRed), 256 * 256);
}

// The snapshot is tied to the first point that lands on the canvas, not to the press. Taken at the
// press, a stroke begun beside the canvas would already have replaced the snapshot that can undo
// the finished one.
TEST(TattooPaintStrokes, TheUndoSnapshotComesWithTheStrokesFirstPointOnTheCanvas) {
  PaintScene s;
  s.paint->undoEnabled = true;
  s.Init();
  TattooPaint& p = *s.paint;
  p.useAdditiveColors = false;
  p.machinePressed = true;
  s.Aim(60.5f, 60.5f);
  s.Press();
  s.Step();
  s.Release();
  s.Step();
  ASSERT_EQ(CountColor(p, kRed), 1789);
  // The next stroke starts with the needle off the canvas: no snapshot yet, so an undo now
  // takes the finished stroke back. The key "u" is not the engine's.
  s.AimOffCanvas();
  s.Press();
  s.input->QueueKey(ink::Key::U);
  s.Step();
  EXPECT_EQ(CountColor(p, kRed), 1789) << "the key is the studio's";
  p.DoUndo();
  EXPECT_EQ(CountColor(p, kRed), 0);
  EXPECT_EQ(p.tex->data(), p.pixels);
  // Ink twice more: an undo takes back only the stroke whose first point came last.
  s.Aim(60.5f, 60.5f);
  s.Step();
  s.Release();
  s.Step();
  s.AimOffCanvas();
  s.Press();
  s.Step();
  // The third stroke's first point. The snapshot now holds the circle around (60, 60), and undoing
  // must leave just that one.
  s.Aim(200.5f, 200.5f);
  s.Step();
  ASSERT_GT(CountColor(p, kRed), 1789);
  p.DoUndo();
  EXPECT_EQ(CountColor(p, kRed), 1789);
}

TEST(TattooPaintStrokes, PatternInkingConfinedByTheLockTakenUnderThePointer) {
  PaintScene s;
  // The canvas starts as a picture: left half red, right half transparent.
  auto start = std::make_shared<ink::Texture>(256, 256);
  // The vector starts out transparent and only columns 0 to 127 are overwritten, so the edge of
  // the lock runs between columns 127 and 128.
  std::vector<ink::Color32> px(256 * 256, kClear);
  for (int y = 0; y < 256; ++y)
    for (int x = 0; x < 128; ++x) px[static_cast<size_t>(y) * 256 + x] = kRed;
  start->SetPixels32(px);
  s.material().SetTexture("_MainTex", start);
  s.paint->customPatterns = {Image(256, 256, {0, 0, 0, 200})};
  s.paint->useLockArea = true;
  s.Init();
  TattooPaint& p = *s.paint;
  p.drawMode = DrawMode::Pattern;
  p.useAdditiveColors = false;
  p.paintColor = kBlue;
  p.machinePressed = true;
  s.Aim(126.5f, 100.5f);  // the needle straddles the edge
  s.Press(40, 40);        // the lock is taken under the pointer, on the red half
  s.Step();
  // Pattern inking keeps the ink's colour and takes the alpha 200 from the pattern. With radius 24
  // around column 126 the needle also covers columns 128 and 140, so only the lock keeps them
  // clear.
  const ink::Color32 inked{0, 0, 255, 200};
  EXPECT_EQ(At(p, 120, 100), inked);
  EXPECT_EQ(At(p, 127, 100), inked);
  EXPECT_EQ(At(p, 128, 100), kClear);
  EXPECT_EQ(At(p, 140, 100), kClear);
}

TEST(TattooPaintStrokes, TouchPathPaintsUnderEachFinger) {
  PaintScene s;
  s.paint->enableMouse = false;
  s.paint->enableTouch = true;
  s.Init();
  s.UseDotBrush();
  s.paint->machinePressed = true;
  // Touches bring their own screen positions, so the machine is not aimed here, but it still has
  // to count as pressed.
  s.input->QueueTouch({3, ink::TouchPhase::Began, {142 + 20.5f, 352 + 128.5f}});
  s.input->QueueTouch({25, ink::TouchPhase::Began, {142 + 200.5f, 352 + 128.5f}});
  s.Step();
  s.input->QueueTouch({3, ink::TouchPhase::Moved, {142 + 60.5f, 352 + 128.5f}});
  s.Step();
  // Finger 3 moves 40 pixels, more than the brush size, so the line adds 32, 45 and 58 between the
  // stamps at 20 and 60. Nothing appears at column 200.
  EXPECT_EQ(s.RedColumns(128), (std::vector<int>{20, 32, 45, 58, 60}))
      << "finger 25 has no slot; finger 3 joins its own points";
}

// The action log: everything the engine did to its canvases, applied again to fresh ones.
TEST(TattooPaintLog, ReplayingTheLogGivesEveryCanvasByteForByte) {
  PaintScene s;
  auto log = std::make_shared<inkvale::ActionLog>();
  // Attached before Init so that the creation of the first canvas is recorded too; the stamps need
  // a canvas to be replayed on.
  s.paint->actionLog = log;
  s.paint->undoEnabled = true;
  s.Init();
  TattooPaint& p = *s.paint;
  p.useAdditiveColors = true;  // blended circles: a stamp missed or doubled shows
  p.machinePressed = true;
  // A blended stroke with joined long moves, a colour change, a rest, an undo of a stroke.
  s.Aim(20.5f, 20.5f);
  s.Press(20, 20);
  for (int i = 0; i < 12; ++i) {
    s.Aim(20.5f + 17.0f * i, 40.5f + 6.5f * i);
    s.Step();
  }
  p.paintColor = kBlue;
  s.Release();
  for (int i = 0; i < 200; ++i) s.Step();  // a long pause
  s.Press();
  s.Aim(200.5f, 30.5f);
  s.Step();
  // This move is far longer than the brush size, so it is joined by a line of blended circles, and
  // the replay has to put down the same stamps as the live stroke.
  s.Aim(100.5f, 200.5f);
  s.Step();
  s.Release();
  s.Step();
  s.Press();
  s.Aim(60.5f, 220.5f);
  s.Step();
  s.input->QueueKey(ink::Key::U);
  s.Step();
  s.Release();
  s.Step();
  const std::vector<uint8_t> first = p.pixels;

  // A second canvas: the pattern under an area lock, then fills.
  s.paint->customPatterns = {Image(256, 256, {0, 0, 0, 180})};
  s.paint->useLockArea = true;
  // Starts the second canvas in the same log, so the replay has to send the later actions to the
  // new canvas and leave the first as it was.
  s.Init();
  p.drawMode = DrawMode::Pattern;
  p.useAdditiveColors = false;
  p.paintColor = kGreen;
  s.Aim(100.5f, 100.5f);
  s.Press(100, 100);
  s.Step();
  s.Aim(180.5f, 140.5f);
  s.Step();
  s.Release();
  s.Step();
  // Filling is tested with the lock off, so the mask from the pattern stroke must no longer hold
  // the ink back, live or in the replay.
  p.drawMode = DrawMode::FloodFill;
  p.useLockArea = false;
  p.paintColor = kRed;
  s.Aim(10.5f, 250.5f);
  s.Press();
  s.Step();
  s.Step();  // resting: no second fill, and none recorded
  s.Release();
  s.Step();
  const std::vector<uint8_t> second = p.pixels;

  inkvale::ActionReplay replay(log);
  // Applies everything that is left at once, without stepping through the replay's time.
  replay.Finish();
  ASSERT_EQ(replay.canvases().size(), 2u);
  EXPECT_TRUE(replay.canvases()[0]->painter.pixels == first);
  EXPECT_TRUE(replay.canvases()[1]->painter.pixels == second);
  EXPECT_NE(first, std::vector<uint8_t>(first.size(), 0)) << "the session inked something";

  // Compact, and the pause counts as a short one in the replay's time.
  EXPECT_LT(log->bytes(), 200u);
  EXPECT_GT(log->frames(), 200);
  EXPECT_LT(replay.length(), log->frames() - 150);
}

// Frame 10 becomes time 0, with the new canvas and the first stamp. Frame 11 is time 1. The 489
// frames up to the backdrop shrink to kLongestPause, which puts it at 1 + kLongestPause.
TEST(TattooPaintLog, AReplayAdvancesWithWhatShowsAndCutsPausesShort) {
  inkvale::ActionLog log;
  log.SetFrame(10);
  inkvale::CanvasStart start;
  start.width = start.height = 4;
  log.NewCanvas(start, {});
  log.Stamp(1, 1);
  log.SetFrame(11);
  log.Stamp(2, 2);
  log.SetFrame(500);  // a long wait
  log.Backdrop("7");
  log.SetFrame(501);
  log.Place({{-100, 300}, {0.5f, 0.5f}, 45});
  // The replay takes a shared pointer, so the finished log is copied into one.
  auto shared = std::make_shared<inkvale::ActionLog>(log);
  inkvale::ActionReplay replay(shared);
  // The second stamp's frame, the pause before the backdrop cut short; the stencil's move after
  // it shows nothing by itself and takes no time.
  constexpr long kPause = inkvale::ActionReplay::kLongestPause;
  EXPECT_EQ(replay.length(), 1 + kPause);
  EXPECT_TRUE(replay.AdvanceTo(0));
  EXPECT_EQ(replay.canvases().size(), 1u);
  // One tick before the backdrop is due. AdvanceTo returns true as long as actions remain and
  // false once the last is applied.
  EXPECT_TRUE(replay.AdvanceTo(kPause));
  EXPECT_EQ(replay.backdrop(), "") << "still in the pause";
  EXPECT_FALSE(replay.AdvanceTo(1 + kPause));
  EXPECT_EQ(replay.backdrop(), "7");
  // Recorded one frame after the backdrop, yet already applied at the same replay time, because a
  // move of the stencil adds no time.
  EXPECT_EQ(replay.canvases()[0]->place, (inkvale::StencilPlace{{-100, 300}, {0.5f, 0.5f}, 45}));
}
