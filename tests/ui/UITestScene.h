#pragma once
// A headless UI scene for the kit's tests: a main camera at 540 x 960 pixels (exactly 9:16, so
// one layout unit is 0.75 pixels and the page centre is pixel (270, 480)), input, pointer
// events and a UI root.
#include <string>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/UIBuild.h"
#include "engine/ui/UIEvents.h"
#include "engine/ui/UIRoot.h"
#include "engine/ui/Widget.h"

namespace uitest {

constexpr float kStep = 1.0f / 60.0f;

struct UIScene {
  ink::Scene scene;
  ink::Input& input = scene.AddModule<ink::Input>();
  ink::UIEvents& events = scene.AddModule<ink::UIEvents>();
  ink::Camera* camera = nullptr;
  ink::SceneObject* root = nullptr;
  ink::UIRoot* uiRoot = nullptr;

  explicit UIScene(int width = 540, int height = 960) {
    auto* cam = scene.CreateObject("Main Camera");
    cam->SetTag("MainCamera");
    cam->transform().localPosition = {0, 0, -10};
    camera = cam->AddComponent<ink::Camera>();
    camera->SetPixelSize(width, height);
    root = scene.CreateObject("UI Root");
    uiRoot = root->AddComponent<ink::UIRoot>();
  }

  // A widget of w x h layout units at (x, y) under parent, with a fitted box collider.
  template <class W = ink::RectWidget>
  ink::SceneObject* AddBox(const std::string& name, ink::SceneObject* parent, float x, float y,
                           float w = 100, float h = 100) {
    return &ink::ui::AddWidget<W>(scene, name, parent ? parent : root, {x, y}, {w, h}, true)
                ->object();
  }

  // A button whose clicks, presses and releases are written into journal as "name:what".
  ink::Button* AddButton(const std::string& name, std::vector<std::string>& journal,
                         ink::SceneObject* parent = nullptr, float x = 0, float y = 0) {
    auto* b = AddBox(name, parent, x, y)->AddComponent<ink::Button>();
    b->onClick.push_back([&journal, name] { journal.push_back(name + ":click"); });
    b->onPress.push_back([&journal, name] { journal.push_back(name + ":press"); });
    b->onRelease.push_back([&journal, name] { journal.push_back(name + ":release"); });
    return b;
  }

  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) scene.Step(kStep);
  }
  void Press(ink::Vec2 p) {
    input.QueuePointerPress(p);
    Step();
  }
  void MoveTo(ink::Vec2 p) {
    input.QueuePointerMove(p);
    Step();
  }
  void Release(ink::Vec2 p) {
    input.QueuePointerRelease(p);
    Step();
  }
  // As the script's "tap PATH": press at the object's centre in one frame, release in the next.
  void Tap(const ink::SceneObject& o) {
    ink::Vec2 p = ink::UIEvents::ScreenPointOf(o);
    Press(p);
    Release(p);
  }
};

}  // namespace uitest
