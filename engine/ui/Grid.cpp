/*
 * Places each counted child by its index in the list, so skipped children leave no gap. Setting
 * the flag defers one layout to the next update.
 */
#include "engine/ui/Grid.h"

#include "engine/core/SceneObject.h"

namespace ink {

std::vector<SceneObject*> Grid::GetChildList() const {
  std::vector<SceneObject*> out;
  // Items destroyed this frame are still children until the frame ends: they take no cell.
  for (SceneObject* c : object().children())
    if (!c->pendingDestroy() && (!hideInactive || c->activeSelf())) out.push_back(c);
  return out;
}

void Grid::Reposition() {
  int i = 0;
  for (SceneObject* c : GetChildList()) {
    // With maxPerLine 3, index 4 gives along 1 and across 1: second row, second column when
    // horizontal, at (cellWidth, -cellHeight).
    int along = maxPerLine > 0 ? i % maxPerLine : i;
    int across = maxPerLine > 0 ? i / maxPerLine : 0;
    Vec3& p = c->transform().localPosition;
    if (arrangement == Arrangement::Horizontal) {
      p.x = along * cellWidth;
      p.y = -across * cellHeight;
    } else {
      p.x = across * cellWidth;
      p.y = -along * cellHeight;
    }
    ++i;
  }
}

void Grid::Update() {
  if (!repositionNow) return;
  repositionNow = false;
  Reposition();
}

}  // namespace ink
