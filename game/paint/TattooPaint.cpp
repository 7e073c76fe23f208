/*
 * Drives painting on a canvas texture: set-up builds the quad, the texture and the pixel buffer,
 * and later frames turn ray hits into stamps, fills and joining lines. InitializeEverything has to
 * run first, because it sizes the pixels buffer and creates the texture that shows it. Strokes
 * raise textureNeedsUpdate and Update uploads the buffer after both input paths have run, while
 * clearing and undo upload at once. undoPixels holds one earlier state of the same buffer. When an
 * action log is set, it gets a start record at set-up and then the settings, stamps, lines, lock
 * masks and undo steps.
 */
#include "game/paint/TattooPaint.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/Log.h"
#include "engine/physics/Physics.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "game/paint/PaintMath.h"

namespace inkvale {

using ink::Log;
using paintmath::TruncToInt;

namespace {
// Four corners with texture coordinates at the corners of the whole texture, each once.
bool IsPlainQuad(const ink::Mesh* mesh) {
  if (!mesh || mesh->vertices.size() != 4 || mesh->uv.size() != 4) return false;
  int corners = 0;
  for (ink::Vec2 c : {ink::Vec2{0, 0}, ink::Vec2{1, 0}, ink::Vec2{0, 1}, ink::Vec2{1, 1}})
    for (ink::Vec2 uv : mesh->uv) corners += uv.x == c.x && uv.y == c.y;
  return corners == 4;
}

// The pointer is borrowed from the renderer's shared material. InitializeEverything replaces that
// material with a copy, so fetch the pointer again after set-up instead of keeping it.
ink::Material* CanvasMaterial(ink::SceneObject* canvas) {
  if (!canvas) return nullptr;
  auto* renderer = canvas->GetComponent<ink::MeshRenderer>();
  return renderer ? renderer->material.get() : nullptr;
}

// rfind with position 0 can only match at the very start, so this is a prefix test that does not
// scan the rest of the string.
bool StartsWith(const std::string& s, const char* prefix) {
  return s.rfind(prefix, 0) == 0;
}

// Negative sizes count as 0, and the product is formed in size_t, so a large canvas does not
// overflow int. A 256 by 256 canvas needs 262144 bytes.
size_t CanvasBytes(int w, int h) {
  return static_cast<size_t>(std::max(w, 0)) * static_cast<size_t>(std::max(h, 0)) * 4;
}

}  // namespace

TattooPaint::TattooPaint() = default;

// ---------------------------------------------------------------------------------------------
// Set-up

void TattooPaint::InitializeEverything() {
  cam = ink::Camera::main();
  if (enableMouse && enableTouch)
    Log::Warning(
        "You have enabled both Mouse & Touch, that can cause problems. Also UI hiding won't "
        "work..");
  // Must come before CreateFullScreenQuad, which adds the x part to the quad's right edge; a value
  // set by the scene or by the header's default does not survive this line.
  canvasSizeAdjust = {0, 0};
  // TouchPaint does nothing unless both lists have exactly kFingerSlots entries, so these two
  // lines are what enables it.
  pixelUVs.assign(kFingerSlots, ink::Vec2{0, 0});
  pixelUVOlds.assign(kFingerSlots, ink::Vec2{0, 0});

  ink::SceneObject* canvas = tattooObject.get();
  if (!canvas) {
    Log::Error("No canvas object to paint on: tattooObject is not set");
    return;
  }

  // The canvas texture goes into this renderer's own material, so stencils made from one
  // template never share (and overwrite) each other's canvas.
  auto* renderer = canvas->GetComponent<ink::MeshRenderer>();
  if (renderer && renderer->material)
    renderer->material = std::make_shared<ink::Material>(*renderer->material);

  if (createCanvasMesh) {
    CreateFullScreenQuad();
  } else {
    auto* filter = canvas->GetComponent<ink::MeshFilter>();
    // A plain quad over the whole texture (a stencil's) has no borders that wrap, so connected
    // strokes are safe on it and the warning would be a false alarm.
    if (connectBrushStokes && !(filter && IsPlainQuad(filter->sharedMesh.get())))
      Log::Warning(
          "Custom mesh used, but connectBrushStokes is enabled, it can cause problems on the "
          "mesh borders wrapping");
    if (!canvas->GetComponent<ink::MeshCollider>())
      Log::Error("MeshCollider is missing, won't be able to raycast to canvas object");
    if (!filter || !filter->sharedMesh)
      Log::Warning("Mesh or MeshFilter is missing, won't be able to see the canvas object");
  }

  ink::Material* material = CanvasMaterial(canvas);
  if (!material) Log::Error("The canvas object has no MeshRenderer with a material to show it");

  if (!useMaskImage) {
    // Matches the 256 by 256 screen pixel quad that CreateFullScreenQuad builds, giving one canvas
    // pixel per screen pixel. A start image found below replaces this size.
    texWidth = texHeight = 256;
  } else if (!maskTex) {
    Log::Warning("maskImage is not assigned. Setting 'useMaskImage' to false");
    useMaskImage = false;
  } else if (material && (StartsWith(material->name, "CanvasWithAlpha") ||
                          StartsWith(material->name, "CanvasDefault"))) {
    Log::Warning(
        "CanvasWithAlpha and CanvasDefault materials do not support using MaskImage (layer). "
        "Disabling 'useMaskImage'");
    Log::Warning(
        "CanvasWithAlpha and CanvasDefault materials do not support using MaskImage (layer). "
        "Disabling 'useMaskLayerOnly'");
    useMaskLayerOnly = false;
    useMaskImage = false;
    maskTex.reset();
  } else {
    // The mask sets the canvas size only while the material has no start image. With a 512 pixel
    // mask and a 1024 pixel start image, the canvas ends up 1024 pixels wide.
    texWidth = maskTex->width();
    texHeight = maskTex->height();
    if (material) material->SetTexture("_MaskTex", maskTex);
  }

  if (material && !material->HasProperty(targetTexture))
    Log::Error("Fatal error: Current shader doesn't have a property: '" + targetTexture + "'");

  // What is already in the target slot decides the kind of canvas: an empty slot gives a blank one
  // filled with clearColor, a texture gives the canvas its size and becomes the picture that
  // clearing returns to.
  ink::TexturePtr startImage = material ? material->GetTexture(targetTexture) : nullptr;
  if (!startImage) {
    tex = std::make_shared<ink::Texture>(texWidth, texHeight, ink::TextureFormat::RGBA32, false);
    if (material && material->HasProperty(targetTexture)) material->SetTexture(targetTexture, tex);
    pixels.assign(CanvasBytes(texWidth, texHeight), 0);
  } else {
    usingClearingImage = true;
    texWidth = startImage->width();
    texHeight = startImage->height();
    pixels.assign(CanvasBytes(texWidth, texHeight), 0);
    tex = std::make_shared<ink::Texture>(texWidth, texHeight, ink::TextureFormat::RGBA32, false);
    // Has to sit between creating tex and putting it in the slot. It reads the start image out of
    // the slot and copies it into tex; after SetTexture the slot would hold the new, still
    // unfilled tex, and the image would not be found there.
    ReadClearingImage();
    material->SetTexture(targetTexture, tex);
  }
  tex->name = "TattooCanvas";

  // Gives pixels its first real content, which until here is all zeros. The undo copy and the
  // log's start record below both take pixels, so they must stay after this call.
  ClearImage();
  tex->filterMode = filterMode;
  tex->wrapMode = ink::WrapMode::Clamp;
  // Reads texWidth by texHeight pixels, so it waits until a start image has had its chance to
  // change the size.
  if (useMaskImage) ReadMaskImage();
  // Makes undoPixels the same size as the canvas, which DoUndo requires, so an undo before the
  // first stroke restores the cleared canvas.
  if (undoEnabled) undoPixels = pixels;
  if (useLockArea) lockMaskPixels.assign(CanvasBytes(texWidth, texHeight), 0);
  if (!customPatterns.empty()) ReadCurrentCustomPattern();

  // The record owns copies of the buffers, not references, so later strokes cannot alter the
  // recorded start. It comes last because it needs the cleared pixels, the mask and the pattern
  // bytes to be ready.
  if (actionLog) {
    CanvasStart start;
    start.width = texWidth;
    start.height = texHeight;
    start.pixels = std::make_shared<const std::vector<uint8_t>>(pixels);
    start.undoEnabled = undoEnabled;
    if (!patternBrushBytes().empty())
      start.pattern = std::make_shared<const std::vector<uint8_t>>(patternBrushBytes());
    start.patternWidth = customPatternWidth;
    start.patternHeight = customPatternHeight;
    if (useMaskImage && !maskPixels.empty())
      start.mask = std::make_shared<const std::vector<uint8_t>>(maskPixels);
    if (!customBrushBytes.empty())
      start.brush = std::make_shared<const std::vector<uint8_t>>(customBrushBytes);
    start.brushWidth = customBrushWidth;
    start.brushHeight = customBrushHeight;
    if (selectedPattern >= 0 && selectedPattern < static_cast<int>(customPatterns.size()) &&
        customPatterns[static_cast<size_t>(selectedPattern)])
      start.design = customPatterns[static_cast<size_t>(selectedPattern)]->name;
    actionLog->NewCanvas(std::move(start), CurrentSettings());
  }
}

BrushSettings TattooPaint::CurrentSettings() const {
  BrushSettings settings;
  // Copies just the StampSettings part of this object in one assignment. drawMode is a member of
  // TattooPaint itself and not of that part, so it is copied separately.
  static_cast<StampSettings&>(settings) = *this;
  settings.drawMode = drawMode;
  return settings;
}

// Builds a square around the screen centre, whatever the name says. On a 1920 by 1080 camera with
// no size adjustment it spans x 832 to 1088 and y 412 to 668, that is 256 pixels each way.
void TattooPaint::CreateFullScreenQuad() {
  ink::Camera* camera = ink::Camera::main();
  cam = camera;
  ink::SceneObject* canvas = tattooObject.get();
  if (!canvas) return;
  if (!camera) {
    Log::Error("No main camera: the canvas quad cannot be placed on the screen");
    return;
  }
  // A mesh of the canvas object's own, so that a mesh shared with other objects stays as it was.
  auto* filter = canvas->GetComponent<ink::MeshFilter>();
  if (!filter) filter = canvas->AddComponent<ink::MeshFilter>();
  auto mesh = std::make_shared<ink::Mesh>();

  const int halfW = camera->pixelWidth() / 2, halfH = camera->pixelHeight() / 2;
  // Slightly beyond the near plane, so the quad is not clipped away yet lies in front of nearly
  // everything else in view.
  const float depth = camera->nearClipPlane + 0.1f;
  const float left = static_cast<float>(halfW - 128), bottom = static_cast<float>(halfH - 128);
  const float top = static_cast<float>(halfH + 128);
  const float right = canvasSizeAdjust.x + static_cast<float>(halfW) + 128.0f;
  auto world = [&](float sx, float sy) { return camera->ScreenToWorldPoint({sx, sy, depth}); };
  mesh->vertices = {world(left, bottom), world(left, top), world(right, top), world(right, bottom)};
  // Listed in the same order as the vertices: bottom left, top left, top right, bottom right.
  // ToCanvasPoint relies on this, since it turns a hit's texture coordinate straight into a canvas
  // pixel.
  mesh->uv = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
  // Both triangles share the diagonal from bottom left to top right. The indices refer to the
  // vertex order above, so the two lists must change together.
  mesh->triangles = {0, 1, 2, 0, 2, 3};
  mesh->RecalculateNormals();
  mesh->tangents.assign(4, ink::Vec4{1, 0, 0, -1});
  filter->sharedMesh = mesh;

  // One collider per canvas: a second initialisation re-aims the collider it already has.
  if (auto* collider = canvas->GetComponent<ink::MeshCollider>())
    collider->sharedMesh = mesh;
  else
    canvas->AddComponent<ink::MeshCollider>()->sharedMesh = mesh;
}

// byColumns picks the layout of out. Row order puts pixel (x, y) at (y * width + x) * 4, column
// order at (x * height + y) * 4. In an image 3 wide and 2 high, pixel (1, 0) starts at byte 4 by
// rows and at byte 8 by columns. The pattern is read by columns; the canvas, mask and brush by
// rows.
void TattooPaint::ReadTextureBytes(const ink::Texture& image, int width, int height, bool byColumns,
                                   std::vector<uint8_t>& out) {
  out.assign(CanvasBytes(width, height), 0);
  size_t at = 0;
  auto read = [&](int x, int y) {
    const ink::Color c = image.GetPixel(x, y);
    out[at++] = ink::ToByte(c.r);
    out[at++] = ink::ToByte(c.g);
    out[at++] = ink::ToByte(c.b);
    out[at++] = ink::ToByte(c.a);
  };
  if (byColumns) {
    for (int x = 0; x < width; ++x)
      for (int y = 0; y < height; ++y) read(x, y);
  } else {
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x) read(x, y);
  }
}

// During set-up the slot holds the start image, which is copied into tex and then read back as
// bytes. Once tex itself is in the slot, a call takes the texture's present content as the new
// clearing image instead.
void TattooPaint::ReadClearingImage() {
  ink::Material* material = CanvasMaterial(tattooObject.get());
  ink::TexturePtr source = material ? material->GetTexture(targetTexture) : nullptr;
  if (!source || !tex) {
    Log::Error("No clearing image to read: the canvas material's '" + targetTexture +
               "' slot is empty");
    return;
  }
  // SetPixels32 below hands over one colour per source pixel, so the two textures must agree in
  // both dimensions and not just in pixel count.
  if (source->width() != tex->width() || source->height() != tex->height()) {
    Log::Error("The clearing image does not have the canvas's size; it was not read");
    return;
  }
  clearPixels.assign(CanvasBytes(texWidth, texHeight), 0);
  if (source != tex) {
    tex->SetPixels32(source->GetPixels32());
    tex->Apply();
  }
  ReadTextureBytes(*tex, texWidth, texHeight, false, clearPixels);
}

void TattooPaint::ReadMaskImage() {
  if (!maskTex) {
    Log::Warning("maskImage is not assigned. Setting 'useMaskImage' to false");
    useMaskImage = false;
    return;
  }
  ReadTextureBytes(*maskTex, texWidth, texHeight, false, maskPixels);
}

// An invalid selection leaves the previous pattern and its size in place. Width and height are set
// together with the bytes because the column layout can only be indexed with the matching height.
void TattooPaint::ReadCurrentCustomPattern() {
  if (customPatterns.empty() || selectedPattern < 0 ||
      selectedPattern >= static_cast<int>(customPatterns.size()) ||
      !customPatterns[static_cast<size_t>(selectedPattern)]) {
    Log::Error("Problem: No custom patterns assigned on " + object().name());
    return;
  }
  const ink::Texture& image = *customPatterns[static_cast<size_t>(selectedPattern)];
  customPatternWidth = image.width();
  customPatternHeight = image.height();
  std::vector<uint8_t> bytes;
  ReadTextureBytes(image, customPatternWidth, customPatternHeight, true, bytes);
  SetPatternBrushBytes(std::move(bytes));
}

void TattooPaint::ReadCurrentCustomBrush() {
  if (selectedBrush < 0 || selectedBrush >= static_cast<int>(customBrushes.size()) ||
      !customBrushes[static_cast<size_t>(selectedBrush)]) {
    Log::Error("Problem: No custom brushes assigned on " + object().name());
    return;
  }
  const ink::Texture& image = *customBrushes[static_cast<size_t>(selectedBrush)];
  customBrushWidth = image.width();
  customBrushHeight = image.height();
  ReadTextureBytes(image, customBrushWidth, customBrushHeight, false, customBrushBytes);
  // The half is truncated, so a brush 33 pixels wide gives 16. The two differences below depend on
  // the canvas size as well, so they hold only for the canvas that was current at this call; 256
  // and 33 give 223.
  customBrushWidthHalf = static_cast<int>(static_cast<float>(customBrushWidth) * 0.5f);
  texWidthMinusCustomBrushWidth = texWidth - customBrushWidth;
  texHeightMinusCustomBrushHeight = texHeight - customBrushHeight;
}

// ---------------------------------------------------------------------------------------------
// Clearing, undo, upload, export

namespace {
void Upload(ink::Texture* tex, const std::vector<uint8_t>& bytes) {
  if (!tex) return;
  tex->LoadRawTextureData(bytes);
  tex->Apply(false);
}
}  // namespace

void TattooPaint::ClearImage() {
  // Keeps the state before the clear, so that a clear can be undone. An empty undoPixels means
  // that no snapshot has been made yet, and none is started here.
  if (undoEnabled && !undoPixels.empty()) undoPixels = pixels;
  // A clearing image kept from a canvas of another size cannot clear this one; the clear
  // colour does instead.
  if (usingClearingImage && clearPixels.size() == pixels.size()) {
    ClearImageWithImage();
    return;
  }
  // One packed 32-bit value per pixel lets the fill below write whole pixels; the byte count is
  // therefore divided by 4, giving 65536 values for a 256 by 256 canvas.
  const uint32_t c = paintmath::Pack(clearColor);
  auto* p = reinterpret_cast<paintmath::Pixel32*>(pixels.data());
  std::fill(p, p + pixels.size() / 4, c);
  Upload(tex.get(), pixels);
}

// Can be called directly as well as through ClearImage, so it checks the size itself; without that
// the copy could run past the end of pixels. It takes no undo snapshot of its own.
void TattooPaint::ClearImageWithImage() {
  if (clearPixels.size() != pixels.size()) {
    Log::Error("The clearing image does not have the canvas's size; the canvas was not cleared");
    return;
  }
  std::copy(clearPixels.begin(), clearPixels.end(), pixels.begin());
  Upload(tex.get(), clearPixels);
}

// There is one level of undo and no redo: the snapshot is kept after the restore, so a second call
// brings back the same state. The log entry is written only when something was restored.
void TattooPaint::DoUndo() {
  if (!undoEnabled) return;
  // No snapshot of this canvas yet (undo was switched on after the set-up): nothing to restore.
  if (undoPixels.size() != pixels.size()) return;
  std::copy(undoPixels.begin(), undoPixels.end(), pixels.begin());
  Upload(tex.get(), undoPixels);
  if (actionLog) actionLog->Undo();
}

// Overwrites the only snapshot, so it must run before the new stroke's first ink. When the sizes
// already match, the existing buffer is reused; otherwise the assignment resizes it, as when undo
// was switched on after set-up.
void TattooPaint::TakeUndoSnapshot() {
  if (actionLog) actionLog->UndoSnapshot();
  if (undoPixels.size() == pixels.size())
    std::copy(pixels.begin(), pixels.end(), undoPixels.begin());
  else
    undoPixels = pixels;
}

// The flag lets any number of stamps and lines in one frame share a single upload of the whole
// canvas.
void TattooPaint::UpdateTexture() {
  if (!textureNeedsUpdate) return;
  textureNeedsUpdate = false;
  Upload(tex.get(), pixels);
}

namespace {
// trunc(size / scaler) in single precision; 0 when the result is no usable size.
int ScaledSize(int size, float scaler) {
  const float v = static_cast<float>(size) / scaler;
  // Written as a negated comparison so that NaN fails too. Division by zero gives infinity or NaN
  // and a negative scaler gives a negative value, and all of these return 0. The upper limit keeps
  // the cast in range. For size 256, a scaler of 3 gives 85 and 0.5 gives 512.
  if (!(v >= 1.0f) || v > 65536.0f) return 0;
  return static_cast<int>(v);
}
}  // namespace

// Copies from the pixels buffer and not from tex, so strokes that have not been uploaded yet are
// included.
ink::TexturePtr TattooPaint::GetCanvasAsTexture() {
  const int w = ScaledSize(texWidth, resolutionScaler), h = ScaledSize(texHeight, resolutionScaler);
  if (w == 0 || h == 0 || pixels.size() != CanvasBytes(texWidth, texHeight)) {
    Log::Error("GetCanvasAsTexture: no canvas, or resolutionScaler gives no usable size");
    return nullptr;
  }
  auto out = std::make_shared<ink::Texture>(w, h, ink::TextureFormat::RGBA32, false);
  if (w == texWidth && h == texHeight) {
    out->LoadRawTextureData(pixels);
  } else {
    // Another size: each pixel takes the canvas pixel it covers (nearest neighbour).
    std::vector<uint8_t> scaled(CanvasBytes(w, h));
    for (int y = 0; y < h; ++y) {
      // Multiplying before dividing keeps the fraction, and since y is below h the result stays
      // below texHeight. Going from 256 rows to 85, row 84 reads 84 * 256 / 85 = 252.
      const size_t sy = static_cast<size_t>(y) * texHeight / h;
      for (int x = 0; x < w; ++x) {
        const size_t sx = static_cast<size_t>(x) * texWidth / w;
        std::memcpy(&scaled[(static_cast<size_t>(y) * w + x) * 4],
                    &pixels[(sy * texWidth + sx) * 4], 4);
      }
    }
    out->LoadRawTextureData(scaled);
  }
  out->Apply(false);
  return out;
}

// Unlike GetCanvasAsTexture, this takes what the camera renders. Only the size comes from the
// canvas; the rectangle is read from position (0, 0) of the picture.
ink::TexturePtr TattooPaint::GetScreenshot() {
  ink::Camera* camera = ink::Camera::main();
  const int w = ScaledSize(texWidth, resolutionScaler), h = ScaledSize(texHeight, resolutionScaler);
  if (!camera || w == 0 || h == 0) {
    Log::Error("GetScreenshot: no main camera, or resolutionScaler gives no usable size");
    return nullptr;
  }
  camera->Render();
  auto out = std::make_shared<ink::Texture>(w, h, ink::TextureFormat::ARGB32, false);
  out->ReadPixels(0, 0, w, h, 0, 0);
  out->Apply(false);
  return out;
}

// ---------------------------------------------------------------------------------------------
// Strokes

void TattooPaint::Update() {
  // While the machine is not pressed nothing is uploaded either, so a pending textureNeedsUpdate
  // waits for the next pressed frame.
  if (!isInitialized || !machinePressed) return;
  if (enableMouse) MousePaint();
  if (enableTouch) TouchPaint();
  UpdateTexture();
}

// Scales 0 to 1 into canvas pixels: on a 256 pixel canvas 0.5 becomes 128, and exactly 1 becomes
// 256, one past the last column.
ink::Vec2 TattooPaint::ToCanvasPoint(ink::Vec2 uv) const {
  return {uv.x * static_cast<float>(texWidth), uv.y * static_cast<float>(texHeight)};
}

// On a miss point keeps its old value, so callers must test the result before using it. The mouse
// and touch paths both overwrite the shared hit member here.
bool TattooPaint::CastToCanvas(const ink::Camera* camera, ink::Vec3 screen, ink::Vec2& point) {
  if (!camera) return false;
  const ink::Ray ray = camera->ScreenPointToRay(screen);
  if (!ink::Physics::Raycast(ray, hit, std::numeric_limits<float>::infinity(), paintLayerMask))
    return false;
  // The hit's collider may not live to the next frame; only its texture coordinate is kept.
  hit.collider = nullptr;
  point = ToCanvasPoint(hit.textureCoord);
  return true;
}

void TattooPaint::StrokeOperation(ink::Vec2 point, bool allowFill) {
  const int x = TruncToInt(point.x), y = TruncToInt(point.y);
  // Uses the same condition as the fill below, so a suppressed fill leaves no log entry. The
  // settings go in ahead of the stamp because they may have changed since the last one.
  if (actionLog && (allowFill || drawMode != DrawMode::FloodFill)) {
    actionLog->Settings(CurrentSettings());
    actionLog->Stamp(x, y);
  }
  switch (drawMode) {
    case DrawMode::Default:
      DrawCircle(x, y);
      break;
    case DrawMode::CustomBrush:
      DrawCustomBrush(x, y);
      break;
    case DrawMode::FloodFill:
      if (allowFill) RunFloodFill(x, y);
      break;
    case DrawMode::Pattern:
      DrawPatternCircle(x, y);
      break;
  }
}

// Fills have no connecting form, so in that mode nothing is drawn and nothing is logged.
void TattooPaint::ConnectLine(ink::Vec2 from, ink::Vec2 to) {
  if (actionLog && drawMode != DrawMode::FloodFill) {
    actionLog->Settings(CurrentSettings());
    actionLog->Line(TruncToInt(from.x), TruncToInt(from.y), TruncToInt(to.x), TruncToInt(to.y));
  }
  switch (drawMode) {
    case DrawMode::Default:
      DrawLine(from, to);
      break;
    case DrawMode::CustomBrush:
      DrawLineWithBrush(from, to);
      break;
    case DrawMode::Pattern:
      DrawLineWithPattern(from, to);
      break;
    case DrawMode::FloodFill:
      break;
  }
}

// Two different rays are at work. Ink lands where the ray through the machine object's projected
// position hits, while the mouse position only chooses the lock area and is checked when a stroke
// starts.
void TattooPaint::MousePaint() {
  // The key "u" is the studio's (its Undo button's shortcut), not the stroke's.
  const bool strokeStart = ink::Input::GetMouseButtonDown(0);
  const ink::Vec2 mouse = ink::Input::mousePosition();
  ink::Vec2 point;
  if (strokeStart) {
    // Taken before the stroke's first ink, not at the press: until the needle reaches the
    // canvas the snapshot still holds the state before the last finished stroke, so an undo
    // while the machine is held takes that stroke back.
    strokeSnapshotDue_ = undoEnabled;
    if (useLockArea) {
      if (!CastToCanvas(ink::Camera::main(), {mouse.x, mouse.y, 0}, point)) return;
      LockAt(point);
    }
  }

  if (ink::Input::GetMouseButton(0)) {
    ink::Camera* camera = cam.get();
    ink::SceneObject* machine = paintMachine.get();
    bool onCanvas = false;
    if (camera && machine) {
      // The offset is added after projection, so it shifts the aim by screen pixels and not by
      // world units.
      const ink::Vec3 screen =
          camera->WorldToScreenPoint(machine->transform().position()) + paintMachineOffset;
      onCanvas = CastToCanvas(camera, screen, point);
    }
    if (!onCanvas) {
      // Remembered so that the next hit starts afresh; otherwise a line would be drawn across the
      // gap between leaving the canvas and coming back.
      wentOutside = true;
      return;
    }
    if (strokeSnapshotDue_) {
      strokeSnapshotDue_ = false;
      TakeUndoSnapshot();
    }
    // The previous point must be saved before the new one overwrites it. After a return from
    // outside both are then made equal, so there is no distance to bridge, and a fill waits until
    // the point moves again.
    pixelUVOld = pixelUV;
    pixelUV = point;
    if (wentOutside) {
      pixelUVOld = pixelUV;
      wentOutside = false;
    }
    // A resting pointer fills once, not every frame.
    StrokeOperation(pixelUV, (pixelUV - pixelUVOld).SqrMagnitude() >= 1e-10f);
    textureNeedsUpdate = true;
  }

  // Either way no connecting line is drawn in a stroke's first frame: a hit makes both points
  // equal, and a miss returns before the line check.
  if (strokeStart) {
    // A new stroke never joins the end of the previous one.
    if (!CastToCanvas(ink::Camera::main(), {mouse.x, mouse.y, 0}, point)) return;
    pixelUVOld = pixelUV;
  }

  // Stamps no further apart than brushSize are left as they are. With brushSize 8, a move from
  // (10, 10) to (30, 10) covers 20 pixels and is joined, while a move of 5 pixels is not.
  if (connectBrushStokes && ink::Distance(pixelUV, pixelUVOld) > static_cast<float>(brushSize)) {
    ConnectLine(pixelUVOld, pixelUV);
    textureNeedsUpdate = true;
    // Marks the segment as drawn, so a later frame without a new point does not draw it again.
    pixelUVOld = pixelUV;
  }
}

// The log gets the settings first and then the same truncated position that the mask is built
// from, so the entry describes exactly this lock.
void TattooPaint::LockAt(ink::Vec2 point) {
  const int x = TruncToInt(point.x), y = TruncToInt(point.y);
  if (actionLog) {
    actionLog->Settings(CurrentSettings());
    actionLog->LockMask(x, y);
  }
  CreateAreaLockMask(x, y);
}

void TattooPaint::TouchPaint() {
  if (pixelUVs.size() != kFingerSlots || pixelUVOlds.size() != kFingerSlots) return;
  const int count = ink::Input::touchCount();
  for (int i = 0; i < count; ++i) {
    touch = ink::Input::GetTouch(i);
    const int f = touch.fingerId;
    // Finger ids index the slot lists directly, so an id of 20 or more, or a negative one, is
    // skipped.
    if (f < 0 || f >= kFingerSlots) continue;
    ink::Vec2& current = pixelUVs[static_cast<size_t>(f)];
    ink::Vec2& previous = pixelUVOlds[static_cast<size_t>(f)];
    const ink::Vec3 screen{touch.position.x, touch.position.y, 0};
    const bool began = touch.phase == ink::TouchPhase::Began;
    ink::Vec2 point;

    if (began) {
      // Taken as soon as the finger lands, before any hit test, unlike the mouse path. A second
      // finger replaces the snapshot with one that already contains the first finger's ink.
      if (undoEnabled) TakeUndoSnapshot();
      if (useLockArea) {
        if (!CastToCanvas(ink::Camera::main(), screen, point)) {
          wentOutside = true;
          return;
        }
        current = point;
        if (wentOutside) {
          previous = current;
          wentOutside = false;
        }
        LockAt(current);
      }
    }
    if (began || touch.phase == ink::TouchPhase::Moved) {
      if (CastToCanvas(ink::Camera::main(), screen, point)) {
        previous = current;
        current = point;
        // Filling is always allowed here because a resting finger, being in neither the Began nor
        // the Moved phase, never reaches this call.
        StrokeOperation(current, true);
        textureNeedsUpdate = true;
      }
    }
    // After the shift above, previous holds whatever the slot kept from an earlier touch with the
    // same finger id. Making it equal to current stops the check below from joining the two
    // touches.
    if (began) previous = current;
    if (connectBrushStokes && ink::Distance(current, previous) > static_cast<float>(brushSize)) {
      ConnectLine(previous, current);
      textureNeedsUpdate = true;
      previous = current;
    }
  }
}

}  // namespace inkvale
