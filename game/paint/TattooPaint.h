#pragma once
// TattooPaint: the paint engine as a scene component. It builds a canvas on the canvas object
// (a mesh with a mesh collider and a material), turns the machine's and the pointer's positions
// into stroke points through ray casts each frame, runs the draw mode's stamp or fill there and
// uploads the canvas once per frame. The raster work itself is CanvasPainter's.
//
// It stays idle until the studio hands it a canvas object (tattooObject), sets isInitialized and
// calls InitializeEverything; every new stencil initialises it again on its own canvas object.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "engine/render/Texture.h"
#include "game/paint/ActionLog.h"
#include "game/paint/CanvasPainter.h"
#include "game/paint/DrawMode.h"

namespace inkvale {

class TattooPaint : public ink::Component, public CanvasPainter {
 public:
  // Declared sizes of an older screen layout; nothing reads them.
  static constexpr float BASE_WIDTH = 800;
  static constexpr float BASE_HEIGHT = 480;
  // Finger ids 0 to 19 have stroke slots on the touch path.
  static constexpr int kFingerSlots = 20;

  TattooPaint();

  // --- configuration (the scene sets these; the studio changes some while playing)
  bool machinePressed = false;
  bool isInitialized = false;
  ink::Ref<ink::SceneObject> paintMachine;  // its world position aims the painting ray
  ink::Vec3 paintMachineOffset{0, 0, 0};    // screen pixels (x, y) and depth (z)
  ink::Ref<ink::SceneObject> tattooObject;  // the canvas object
  bool enableMouse = true;
  bool enableTouch = false;
  int paintLayerMask = 0;
  bool createCanvasMesh = true;
  bool connectBrushStokes = true;
  float resolutionScaler = 1.0f;
  int brushSizeMin = 1;  // declared bounds; SetBrushSize does not apply them
  int brushSizeMax = 64;
  DrawMode drawMode = DrawMode::Default;
  ink::Vec2 canvasSizeAdjust{-32, 0};
  std::string targetTexture = "_MainTex";
  ink::FilterMode filterMode = ink::FilterMode::Point;
  ink::Color32 clearColor{255, 255, 255, 255};
  bool useMaskImage = false;
  ink::TexturePtr maskTex;
  bool useCustomBrushes = true;
  std::vector<ink::TexturePtr> customBrushes;
  int selectedBrush = 0;
  std::vector<ink::TexturePtr> customPatterns;
  int selectedPattern = 0;
  std::vector<uint8_t> undoPixels;
  bool undoEnabled = false;
  float scaleAdjust = 1.0f;
  std::vector<uint8_t> clearPixels;
  ink::TexturePtr tex;  // the canvas texture; this engine creates and owns it
  ink::Touch touch;
  ink::Ref<ink::Camera> cam;
  ink::RaycastHit hit;
  bool wentOutside = false;
  bool usingClearingImage = false;
  ink::Vec2 pixelUV{0, 0};
  ink::Vec2 pixelUVOld{0, 0};
  std::vector<ink::Vec2> pixelUVs;
  std::vector<ink::Vec2> pixelUVOlds;
  bool textureNeedsUpdate = false;
  bool useNewUI = false;
  // Where every change to the canvas is recorded, while the studio keeps a log (its time-lapse).
  std::shared_ptr<ActionLog> actionLog;

  // --- set-up and canvas
  void InitializeEverything();
  void ClearImage();
  void ClearImageWithImage();
  void ReadClearingImage();
  void ReadMaskImage();
  void ReadCurrentCustomPattern();
  void ReadCurrentCustomBrush();
  void DoUndo();
  // New textures that belong to the caller (null when the canvas cannot give one).
  ink::TexturePtr GetCanvasAsTexture();
  ink::TexturePtr GetScreenshot();

  // --- controls a scene may bind
  void SetBrushSize(int newSize) { brushSize = newSize; }
  void SetDrawModeBrush() { drawMode = DrawMode::Default; }
  void SetDrawModeShapes() { drawMode = DrawMode::CustomBrush; }
  void SetDrawModeFill() { drawMode = DrawMode::FloodFill; }
  void SetDrawModePattern() { drawMode = DrawMode::Pattern; }
  void HideUI() {}
  void ShowUI() {}

  // --- per frame
  void Update() override;
  void MousePaint();
  void TouchPaint();
  void CreateFullScreenQuad();
  void UpdateTexture();

 private:
  // The draw mode's operation at a stroke point; fills only when allowed.
  void StrokeOperation(ink::Vec2 point, bool allowFill);
  // The draw mode's connecting line.
  void ConnectLine(ink::Vec2 from, ink::Vec2 to);
  void TakeUndoSnapshot();
  BrushSettings CurrentSettings() const;
  void LockAt(ink::Vec2 point);
  bool strokeSnapshotDue_ = false;  // a stroke began; its snapshot comes with its first point
  // Casts a ray through a screen point against paintLayerMask; on a hit, writes the stroke
  // point under it to point.
  bool CastToCanvas(const ink::Camera* camera, ink::Vec3 screen, ink::Vec2& point);
  ink::Vec2 ToCanvasPoint(ink::Vec2 uv) const;
  // Four bytes per pixel read through the texture's float channels.
  static void ReadTextureBytes(const ink::Texture& image, int width, int height, bool byColumns,
                               std::vector<uint8_t>& out);
};

}  // namespace inkvale
