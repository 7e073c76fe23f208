#pragma once
// Grid: lays its children out in cells of cellWidth x cellHeight (local units). The first child
// sits at the grid's origin; a horizontal grid fills rows left to right and starts a new row
// below after maxPerLine cells, a vertical grid fills columns top to bottom and starts a new
// column to the right. maxPerLine 0 means one endless line. Children keep their z.
#include <vector>

#include "engine/core/Component.h"

namespace ink {

class SceneObject;

class Grid : public Component {
 public:
  enum class Arrangement { Horizontal, Vertical };

  Arrangement arrangement = Arrangement::Horizontal;
  float cellWidth = 200;
  float cellHeight = 200;
  int maxPerLine = 0;
  bool hideInactive = true;    // inactive children take no cell
  bool repositionNow = false;  // set to lay out again at the next update

  // Lays the children out now.
  void Reposition();
  // The children that take a cell, in order.
  std::vector<SceneObject*> GetChildList() const;

  void Start() override { Reposition(); }
  void Update() override;
};

}  // namespace ink
