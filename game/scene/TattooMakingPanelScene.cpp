// The studio: the girl (clipped to her own picture, with her tap areas, the stencil container and
// the "Boundry" colliders along her back), the tool bar, the adjustment bar, the design, ink and
// background choosers, the tattoo machine, the hints and the final screen. This file wires them:
// the area builders (game/scene/StudioScene.h) lay each part out and hand back what is bound here.
//
// Layout (page units, y up): zoomed out the whole girl stands in the middle; zoomed in her upper
// back fills the upper half of the page. The tools keep to the edges: the design and ink buttons
// along the bottom, the adjustment bar above them, the choosers as sheets above the tool bar, the
// machine on the right, done and finish top-right.
#include "game/scene/Panels.h"
#include "game/scene/StudioScene.h"
#include "game/studio/TattooMakingPanel.h"

namespace inkvale {

namespace studioscene {
namespace {

void Build(ink::SceneObject& root, Panel& panel, const kit::Art& art) {
  BuildBackground(root, panel);
  BuildGirl(root, panel, art);
  const ToolButtons tools = BuildTools(root, panel, art);
  BuildAdjust(root, panel, art);
  BuildMachine(root, panel, art);
  BuildHints(root, panel, art);
  const CornerButtons corners = BuildCorners(root, panel, art);
  BuildDoneSparkles(root, panel, art);
  // Above the backdrop button, which stays in sight.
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
}  // namespace studioscene

ink::Prefab TattooMakingPanelScene(const kit::Art& art) {
  return kit::PanelTemplate<TattooMakingPanel>(GameState::InkvalePanel, kit::kScreen, art,
                                               studioscene::Build);
}

}  // namespace inkvale
