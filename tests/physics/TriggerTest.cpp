#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/physics/Physics.h"
#include "support/Frames.h"

using namespace ink;

namespace {

using ink::test::kStep;

// Notes every trigger notice its object receives, as "<object>:<kind>:<other object>".
struct Recorder : Component {
  std::vector<std::string>* log;
  explicit Recorder(std::vector<std::string>* l) : log(l) {}
  void Note(const char* kind, Collider& other) {
    log->push_back(name() + ":" + kind + ":" + other.object().name());
  }
  void OnTriggerEnter(Collider& o) override { Note("enter", o); }
  void OnTriggerStay(Collider& o) override { Note("stay", o); }
  void OnTriggerExit(Collider& o) override { Note("exit", o); }
};

struct Triggers : ::testing::Test {
  std::vector<std::string> log;  // outlives the scene, whose teardown still ends contacts
  Scene scene;
  Triggers() { scene.AddModule<Physics>(); }

  SceneObject* Box(const char* name, Vec3 pos, Vec2 size, bool trigger, float rot = 0) {
    auto* o = scene.CreateObject(name);
    o->transform().localPosition = pos;
    o->transform().localRotationZ = rot;
    auto* b = o->AddComponent<BoxCollider>();
    b->size = {size.x, size.y, 0};
    b->isTrigger = trigger;
    o->AddComponent<Recorder>(&log);
    return o;
  }
  std::vector<std::string> Take() { return std::exchange(log, {}); }
  using L = std::vector<std::string>;
};

}  // namespace

TEST_F(Triggers, EnterOnFirstStepThenStayEveryStepThenExit) {
  auto* probe = Box("Probe", {5, 0, 0}, {1, 1}, true);
  Box("Wall", {0, 0, 0}, {1, 1}, false);
  scene.Step(kStep);
  EXPECT_EQ(Take(), L{});

  probe->transform().localPosition = {0.9f, 0, 0};
  scene.Step(kStep);
  EXPECT_EQ(Take(), (L{"Probe:enter:Wall", "Wall:enter:Probe"}));
  scene.Step(kStep);
  EXPECT_EQ(Take(), (L{"Probe:stay:Wall", "Wall:stay:Probe"}));
  scene.Step(kStep);
  EXPECT_EQ(Take(), (L{"Probe:stay:Wall", "Wall:stay:Probe"}));

  // Edges that only touch are apart.
  probe->transform().localPosition = {1, 0, 0};
  scene.Step(kStep);
  EXPECT_EQ(Take(), (L{"Probe:exit:Wall", "Wall:exit:Probe"}));
  scene.Step(kStep);
  EXPECT_EQ(Take(), L{});
}

TEST_F(Triggers, TwoSolidBoxesSendNothing) {
  Box("A", {0, 0, 0}, {1, 1}, false);
  Box("B", {0.5f, 0, 0}, {1, 1}, false);
  scene.Step(kStep);
  scene.Step(kStep);
  EXPECT_EQ(Take(), L{});
}

TEST_F(Triggers, OverlapHonoursRotationAndScale) {
  // A 2 x 2 square turned 45 degrees reaches about 1.41 along the axes and 0.71 along the
  // diagonals; the small box sits where only one of the two shapes is.
  struct Case {
    float rot;
    Vec3 at;
    bool overlap;
  } cases[] = {
      {45, {1.2f, 0, 0}, true},   {0, {1.2f, 0, 0}, false},  {45, {0.9f, 0.9f, 0}, false},
      {0, {0.9f, 0.9f, 0}, true}, {-45, {0, 1.2f, 0}, true}, {30, {1.2f, 0, 0}, true},
  };
  for (const Case& c : cases) {
    Scene s;
    auto* big = s.CreateObject("Big");
    big->transform().localRotationZ = c.rot;
    auto* a = big->AddComponent<BoxCollider>();
    a->size = {2, 2, 0};
    auto* small = s.CreateObject("Small");
    small->transform().localPosition = c.at;
    auto* b = small->AddComponent<BoxCollider>();
    b->size = {0.1f, 0.1f, 0};
    EXPECT_EQ(Physics::Overlap(*a, *b), c.overlap) << c.rot << " " << c.at.x << "," << c.at.y;
  }
  // The probe only overlaps when the rotation is honoured, and stays in contact as it turns on.
  auto* probe = Box("Probe", {1.2f, 0, 0}, {0.1f, 0.1f}, true);
  auto* diamond = Box("Diamond", {0, 0, 0}, {2, 2}, false, 45);
  scene.Step(kStep);
  EXPECT_EQ(Take(), (L{"Probe:enter:Diamond", "Diamond:enter:Probe"}));
  diamond->transform().localRotationZ = 0;
  scene.Step(kStep);
  EXPECT_EQ(Take(), (L{"Probe:exit:Diamond", "Diamond:exit:Probe"}));
  // A parent's scale grows the box.
  auto* parent = scene.CreateObject("Parent");
  parent->transform().localScale = {1.5f, 1.5f, 1};
  diamond->SetParent(parent);
  scene.Step(kStep);
  EXPECT_EQ(Take(), (L{"Probe:enter:Diamond", "Diamond:enter:Probe"}));
  (void)probe;
}

TEST_F(Triggers, DisablingOrDestroyingEndsTheContactAtOnce) {
  auto* probe = Box("Probe", {0, 0, 0}, {1, 1}, true);
  auto* wall = Box("Wall", {0.5f, 0, 0}, {1, 1}, false);
  scene.Step(kStep);
  Take();

  probe->GetComponent<BoxCollider>()->SetEnabled(false);
  EXPECT_EQ(Take(), (L{"Probe:exit:Wall", "Wall:exit:Probe"}));
  scene.Step(kStep);
  EXPECT_EQ(Take(), L{});
  probe->GetComponent<BoxCollider>()->SetEnabled(true);
  scene.Step(kStep);
  EXPECT_EQ(Take(), (L{"Probe:enter:Wall", "Wall:enter:Probe"}));

  wall->SetActive(false);
  EXPECT_EQ(Take(), (L{"Probe:exit:Wall", "Wall:exit:Probe"}));
  wall->SetActive(true);
  scene.Step(kStep);
  Take();

  // Marked for destruction, it is out of the world at once: this frame's physics step ends the
  // contact, and its going at the end of the frame adds nothing.
  scene.Destroy(wall);
  scene.Step(kStep);
  EXPECT_EQ(Take(), (L{"Probe:exit:Wall", "Wall:exit:Probe"}));
  scene.Step(kStep);
  EXPECT_EQ(Take(), L{});
  EXPECT_EQ(scene.GetModule<Physics>()->ContactCount(), 0);
}

TEST_F(Triggers, CallbackThatDestroysTheOtherSideIsSafe) {
  struct Breaker : Component {
    void OnTriggerStay(Collider& other) override { scene().DestroyImmediate(&other.object()); }
  };
  auto* probe = Box("Probe", {0, 0, 0}, {1, 1}, true);
  probe->AddComponent<Breaker>();
  Box("Glass", {0.2f, 0, 0}, {1, 1}, false);
  Box("Pane", {-0.2f, 0, 0}, {1, 1}, false);
  scene.Step(kStep);
  Take();
  scene.Step(kStep);  // each stay destroys its other side, which exits at once
  auto got = Take();
  EXPECT_EQ(std::count(got.begin(), got.end(), "Probe:exit:Glass"), 1);
  EXPECT_EQ(std::count(got.begin(), got.end(), "Probe:exit:Pane"), 1);
  EXPECT_EQ(scene.FindByPath("Glass"), nullptr);
  EXPECT_EQ(scene.FindByPath("Pane"), nullptr);
  scene.Step(kStep);
  EXPECT_EQ(Take(), L{});
}
