#include "app/SceneDump.h"

#include <cxxabi.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <optional>
#include <typeinfo>

#include "engine/core/AtomicFile.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "engine/render/Compositor.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/SpriteWidget.h"
#include "engine/ui/UIEvents.h"
#include "engine/ui/UIRoot.h"
#include "engine/ui/Widget.h"

namespace inkvale::app {

namespace {

// "inkvale::GameNavigationController" -> "GameNavigationController".
std::string ClassName(const ink::Component& c) {
  int status = 0;
  char* d = abi::__cxa_demangle(typeid(c).name(), nullptr, nullptr, &status);
  std::string full = (status == 0 && d) ? d : typeid(c).name();
  std::free(d);
  size_t colon = full.rfind("::");
  return colon == std::string::npos ? full : full.substr(colon + 2);
}

// Hundredths are plenty for layout units and keep the numbers short and stable.
double Round(float v) {
  return std::round(double(v) * 100) / 100;
}

// The box a local rectangle covers on the layout page, through the camera as a tap sees it.
std::optional<nlohmann::json> LayoutRect(const ink::Scene& scene, const ink::SceneObject& o,
                                         ink::Rect local) {
  ink::Camera* cam = ink::UIEvents::MainCamera(scene);
  ink::UIRoot* root = ink::UIRoot::Find(scene);
  float x0 = std::numeric_limits<float>::infinity(), y0 = x0, x1 = -x0, y1 = -x0;
  for (int i = 0; i < 4; ++i) {
    ink::Vec3 p{local.x + (i & 1 ? local.width : 0), local.y + (i & 2 ? local.height : 0), 0};
    ink::Vec3 world = o.transform().TransformPoint(p);
    ink::Vec2 screen = cam ? cam->WorldToScreenPoint(world).xy() : world.xy();
    ink::Vec2 page = root ? root->ScreenToLayout(screen) : screen;
    x0 = std::min(x0, page.x);
    y0 = std::min(y0, page.y);
    x1 = std::max(x1, page.x);
    y1 = std::max(y1, page.y);
  }
  if (!std::isfinite(x0) || !std::isfinite(y0) || !std::isfinite(x1) || !std::isfinite(y1))
    return std::nullopt;
  return nlohmann::json{
      {"x", Round(x0)}, {"y", Round(y0)}, {"w", Round(x1 - x0)}, {"h", Round(y1 - y0)}};
}

bool Reachable(const ink::Scene& scene, const ink::UIEvents* events, const ink::SceneObject& o) {
  if (!events || !o.activeInHierarchy()) return false;
  bool tappable = false;
  for (auto* c : o.GetComponents<ink::Collider>()) tappable |= c->enabled() && !c->isTrigger;
  return tappable && events->Raycast(scene, ink::UIEvents::ScreenPointOf(o)) == &o;
}

nlohmann::json Entry(const ink::Scene& scene, const ink::UIEvents* events,
                     const ink::SceneObject& o) {
  nlohmann::json e = {{"path", o.Path()},
                      {"name", o.name()},
                      {"tag", o.tag()},
                      {"layer", o.layer()},
                      {"active", o.activeInHierarchy()},
                      {"reachable", Reachable(scene, events, o)}};
  nlohmann::json kinds = nlohmann::json::array();
  for (auto& c : o.components())
    if (c->alive()) kinds.push_back(ClassName(*c));
  e["components"] = std::move(kinds);
  if (e["reachable"].get<bool>()) {
    // Where a tap at its centre presses, in framebuffer pixels from the top-left corner, as a
    // browser or a touch screen counts them.
    const ink::Vec2 p = ink::UIEvents::ScreenPointOf(o);
    if (const auto* c = scene.GetModule<ink::Compositor>())
      e["tap"] = {{"x", Round(p.x)}, {"y", Round(float(c->height()) - p.y)}};
  }
  // A collider's box is what a tap meets; a widget's is what is drawn.
  std::optional<nlohmann::json> rect;
  if (auto* box = o.GetComponent<ink::BoxCollider>())
    rect = LayoutRect(scene, o,
                      {box->center.x - box->size.x / 2, box->center.y - box->size.y / 2,
                       box->size.x, box->size.y});
  else if (auto* w = o.GetComponent<ink::Widget>())
    rect = LayoutRect(scene, o, w->localRect());
  if (rect) e["rect"] = std::move(*rect);
  if (auto* b = o.GetComponent<ink::Button>())
    e["buttonEnabled"] = b->enabled() && b->isInteractable();
  if (auto* l = o.GetComponent<ink::Label>()) e["text"] = l->text;
  if (auto* s = o.GetComponent<ink::SpriteWidget>()) e["sprite"] = s->spriteName;
  return e;
}

// Pre-order: an object, then its children in order.
template <class F>
void Walk(const ink::Scene& scene, F&& f) {
  std::vector<ink::SceneObject*> stack(scene.roots().rbegin(), scene.roots().rend());
  while (!stack.empty()) {
    ink::SceneObject* o = stack.back();
    stack.pop_back();
    f(*o);
    for (auto it = o->children().rbegin(); it != o->children().rend(); ++it) stack.push_back(*it);
  }
}

}  // namespace

std::vector<ink::SceneObject*> ReachableObjects(const ink::Scene& scene) {
  const auto* events = scene.GetModule<ink::UIEvents>();
  std::vector<ink::SceneObject*> out;
  Walk(scene, [&](ink::SceneObject& o) {
    if (Reachable(scene, events, o)) out.push_back(&o);
  });
  return out;
}

nlohmann::json DumpScene(const ink::Scene& scene, const DumpTop& top) {
  const auto* events = scene.GetModule<ink::UIEvents>();
  nlohmann::json objects = nlohmann::json::array();
  Walk(scene, [&](ink::SceneObject& o) { objects.push_back(Entry(scene, events, o)); });
  nlohmann::json dump = nlohmann::json::object();
  if (top) top(scene, dump);
  // The framebuffer, and where the layout page lies on it (pixels from the top-left corner,
  // pixels per layout unit), so a driver outside the game can turn layout points into touches.
  if (const auto* c = scene.GetModule<ink::Compositor>()) {
    nlohmann::json screen = {{"w", c->width()}, {"h", c->height()}};
    if (const ink::UIRoot* root = ink::UIRoot::Find(scene)) {
      const ink::Vec2 o = root->LayoutToScreen({0, 0}), x = root->LayoutToScreen({100, 0});
      screen["layout"] = {{"x", Round(o.x)},
                          {"y", Round(float(c->height()) - o.y)},
                          {"unit", std::round(double(x.x - o.x) * 100) / 10000}};
    }
    dump["screen"] = std::move(screen);
  }
  dump["objects"] = std::move(objects);
  return dump;
}

std::string FormatSceneDump(const nlohmann::json& dump) {
  // nlohmann's objects keep their keys sorted; the list of objects goes one entry a line.
  std::string out = "{";
  bool first = true;
  for (auto& [key, value] : dump.items()) {
    out += first ? "" : ",";
    first = false;
    out += nlohmann::json(key).dump() + ":";
    if (key == "objects" && value.is_array()) {
      out += "[";
      for (size_t i = 0; i < value.size(); ++i) out += (i ? ",\n" : "\n") + value[i].dump();
      out += "\n]";
    } else {
      out += value.dump();
    }
  }
  return out + "}\n";
}

bool WriteSceneDump(const ink::Scene& scene, const std::filesystem::path& file, const DumpTop& top,
                    std::string& error) {
  return ink::WriteFileAtomically(file, FormatSceneDump(DumpScene(scene, top)), error);
}

}  // namespace inkvale::app
