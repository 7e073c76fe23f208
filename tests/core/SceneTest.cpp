/*
 * Drives a Scene through its public calls and checks what its components saw. The tests create
 * objects, attach components, advance with Step or StepFrames, then compare journals or counters
 * with the expected result. Probe logs lifecycle hooks, Hook acts from one of them, Counter
 * answers to a named operation, and Waiter is a routine that logs its progress. Journals belong to
 * the test and are reached by pointer or reference, so they are declared ahead of the scene.
 */
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "support/Frames.h"

using namespace ink;

namespace {

// Records its hooks into a shared journal.
struct Probe : Component {
  std::vector<std::string>* journal;
  std::string tag;
  Probe(std::vector<std::string>* j, std::string t) : journal(j), tag(std::move(t)) {}
  void Note(const char* what) { journal->push_back(tag + ":" + what); }
  void OnCreate() override { Note("create"); }
  void OnEnable() override { Note("enable"); }
  void Start() override { Note("start"); }
  void Update() override { Note("update"); }
  void LateUpdate() override { Note("late"); }
  void OnDisable() override { Note("disable"); }
  void OnDestroy() override { Note("destroy"); }
};

struct Counter : Component {
  int calls = 0;
  Counter() {
    // The name is what Invoke and BroadcastMessage look up. The lambda holds a raw this, so it is
    // valid only as long as the component.
    RegisterOperation("Ping", [this] { ++calls; });
  }
};

using ink::test::kStep;
using ink::test::StepFrames;

}  // namespace

TEST(SceneLifecycle, HooksRunInFrameOrder) {
  std::vector<std::string> j;  // outlives the scene, whose teardown still reports
  Scene scene;
  auto* a = scene.CreateObject("A");
  a->AddComponent<Probe>(&j, "a");
  // Creation and enabling happen inside AddComponent on an active object; Start waits for the
  // first Step and runs once.
  EXPECT_EQ(j, (std::vector<std::string>{"a:create", "a:enable"}));
  scene.Step(kStep);
  scene.Step(kStep);
  EXPECT_EQ(j, (std::vector<std::string>{"a:create", "a:enable", "a:start", "a:update", "a:late",
                                         "a:update", "a:late"}));
}

TEST(SceneLifecycle, BuildScopeDefersCreationUntilTheWholeTreeExists) {
  std::vector<std::string> j;  // outlives the scene, whose teardown still reports
  Scene scene;
  // No count can be -1, so this tells a hook that has not run from one that found nothing.
  int taggedSeenAtCreate = -1;
  struct Counting : Component {
    int* out;
    explicit Counting(int* o) : out(o) {}
    void OnCreate() override { *out = int(scene().FindObjectsWithTag("T").size()); }
  };
  {
    // While build lives, OnCreate is held back. The inner block ends it before the last check, so
    // Counting then finds both A and B, though B was made after it.
    BuildScope build(scene);
    auto* a = scene.CreateObject("A");
    a->SetTag("T");
    a->AddComponent<Counting>(&taggedSeenAtCreate);
    scene.CreateObject("B")->SetTag("T");
    EXPECT_EQ(taggedSeenAtCreate, -1);
  }
  EXPECT_EQ(taggedSeenAtCreate, 2);
}

TEST(SceneLifecycle, InactiveObjectsDoNotTickAndCreateOnFirstActivation) {
  std::vector<std::string> j;  // outlives the scene, whose teardown still reports
  Scene scene;
  auto* parent = scene.CreateObject("P");
  auto* child = scene.CreateObject("C", parent);
  // Has to come before AddComponent: on an active object the probe would be created and enabled at
  // once.
  parent->SetActive(false);
  child->AddComponent<Probe>(&j, "c");
  EXPECT_FALSE(child->activeInHierarchy());
  scene.Step(kStep);
  EXPECT_TRUE(j.empty());
  parent->SetActive(true);
  scene.Step(kStep);
  EXPECT_EQ(j, (std::vector<std::string>{"c:create", "c:enable", "c:start", "c:update", "c:late"}));
  j.clear();
  parent->SetActive(false);
  EXPECT_EQ(j, (std::vector<std::string>{"c:disable"}));
}

TEST(SceneLifecycle, DestroyIsDeferredToTheEndOfTheFrameAndRefsReadEmpty) {
  std::vector<std::string> j;  // outlives the scene, whose teardown still reports
  Scene scene;
  auto* a = scene.CreateObject("A");
  auto* kid = scene.CreateObject("Kid", a);
  auto* p = kid->AddComponent<Probe>(&j, "k");
  Ref<SceneObject> ra(a);
  Ref<Probe> rp(p);
  scene.Destroy(a);
  EXPECT_TRUE(ra);  // still there during the frame
  scene.Step(kStep);
  EXPECT_FALSE(ra);
  EXPECT_FALSE(rp);
  EXPECT_EQ(j.back(), "k:destroy");
  EXPECT_EQ(scene.ObjectCount(), 0);
}

TEST(SceneLifecycle, DestroyImmediateRemovesTheSubtreeAtOnce) {
  Scene scene;
  auto* a = scene.CreateObject("A");
  auto* b = scene.CreateObject("B", a);
  scene.CreateObject("C", b);
  auto* keep = scene.CreateObject("Keep");
  Ref<SceneObject> rb(b);
  scene.DestroyImmediate(b);
  EXPECT_FALSE(rb);
  EXPECT_EQ(a->childCount(), 0);
  // Four objects were made; B takes C with it, which leaves A and Keep.
  EXPECT_EQ(scene.ObjectCount(), 2);
  EXPECT_EQ(scene.FindByPath("Keep"), keep);
}

TEST(SceneQueries, FindsComponentsAndTagsOnlyInTheLiveScene) {
  Scene scene;
  auto* a = scene.CreateObject("A");
  a->SetTag("MainCamera");
  auto* c = a->AddComponent<Counter>();
  EXPECT_EQ(scene.FindComponent<Counter>(), c);
  EXPECT_EQ(scene.FindWithTag("MainCamera"), a);
  // The template carries the same tag and component as A, so a query that looked into templates
  // would return two where one is expected below.
  auto* t = scene.CreateTemplate(Prefab("T", [](SceneObject& r) {
    r.SetTag("MainCamera");
    r.AddComponent<Counter>();
  }));
  EXPECT_EQ(scene.FindComponents<Counter>().size(), 1u);
  EXPECT_EQ(scene.FindObjectsWithTag("MainCamera").size(), 1u);
  EXPECT_NE(t->GetComponent<Counter>(), nullptr);
  a->SetActive(false);
  EXPECT_EQ(scene.FindComponent<Counter>(), nullptr);
}

TEST(SceneQueries, PathsFollowNamesFromTheRoot) {
  Scene scene;
  auto* ui = scene.CreateObject("UI Root");
  auto* menu = scene.CreateObject("MainMenu", ui);
  auto* play = scene.CreateObject("PlayButton", menu);
  EXPECT_EQ(scene.FindByPath("UI Root/MainMenu/PlayButton"), play);
  EXPECT_EQ(play->Path(), "UI Root/MainMenu/PlayButton");
  EXPECT_EQ(scene.FindByPath("UI Root/Nope"), nullptr);
}

TEST(Prefabs, InstantiateBuildsAFreshTreeAndCreatesItAfterwards) {
  std::vector<std::string> j;
  Scene scene;
  auto* parent = scene.CreateObject("Camera");
  Prefab prefab("Panel", [&](SceneObject& root) {
    // Taken on each build, since the journal already holds four entries when the second copy is
    // built.
    size_t before = j.size();
    root.AddComponent<Probe>(&j, "root");
    auto* kid = root.scene().CreateObject("Button", &root);
    kid->AddComponent<Probe>(&j, "kid");
    EXPECT_EQ(j.size(), before);  // nothing is created while the tree is being built
  });
  auto* a = scene.Instantiate(prefab, parent);
  EXPECT_EQ(a->name(), "Panel");
  EXPECT_EQ(a->parent(), parent);
  // Hooks run once the builder has returned, parent before child, and each component gets create
  // and enable together before the next one.
  EXPECT_EQ(j,
            (std::vector<std::string>{"root:create", "root:enable", "kid:create", "kid:enable"}));
  auto* b = scene.Instantiate(prefab, parent);
  EXPECT_NE(a, b);
  EXPECT_EQ(parent->childCount(), 2);
}

TEST(Transforms, WorldConversionGoesThroughParents) {
  Scene scene;
  auto* p = scene.CreateObject("P");
  p->transform().localPosition = {100, 0, 0};
  p->transform().localRotationZ = 90;
  p->transform().localScale = {2, 2, 1};
  auto* c = scene.CreateObject("C", p);
  c->transform().localPosition = {10, 0, 0};
  // Scale, then rotate, then move: (10, 0) doubled is (20, 0), turned by 90 degrees is (0, 20),
  // and shifted by 100 is (100, 20).
  Vec3 w = c->transform().position();
  EXPECT_FLOAT_EQ(w.x, 100);
  EXPECT_FLOAT_EQ(w.y, 20);
  Vec3 back = p->transform().InverseTransformPoint(w);
  EXPECT_NEAR(back.x, 10, 1e-4);
  EXPECT_NEAR(back.y, 0, 1e-4);
  // With no parent left, local values are the world values, so C takes over the position (100,
  // 20), the scale 2 and the rotation 90 that it used to inherit.
  c->SetParent(nullptr, /*keepWorld=*/true);
  EXPECT_NEAR(c->transform().localPosition.x, 100, 1e-4);
  EXPECT_NEAR(c->transform().localPosition.y, 20, 1e-4);
  EXPECT_FLOAT_EQ(c->transform().localScale.x, 2);
  EXPECT_FLOAT_EQ(c->transform().localRotationZ, 90);
}

TEST(DelayedCalls, RunWhenTheirGameTimeHasPassedAndDieWithTheirComponent) {
  Scene scene;
  auto* c = scene.CreateObject("A")->AddComponent<Counter>();
  c->Invoke("Ping", 0.5f);
  StepFrames(scene, 29);
  EXPECT_EQ(c->calls, 0);  // 29 frames: 0.483 s
  scene.Step(kStep);
  EXPECT_EQ(c->calls, 1);  // 30 frames: 0.5 s

  c->Invoke("Ping", 0.1f);
  scene.clock().timeScale = 0;  // a paused game delays it
  StepFrames(scene, 20);
  EXPECT_EQ(c->calls, 1);
  scene.clock().timeScale = 1;
  // The 20 paused frames added no game time. Seven steps are 0.117 s; six would be 0.1 s on paper
  // and leave the result to rounding.
  StepFrames(scene, 7);
  EXPECT_EQ(c->calls, 2);

  auto* d = scene.CreateObject("B")->AddComponent<Counter>();
  d->Invoke("Ping", 0.1f);
  EXPECT_TRUE(d->IsInvoking("Ping"));
  scene.DestroyImmediate(&d->object());
  StepFrames(scene, 10);  // no crash, nothing runs
}

TEST(DelayedCalls, UnknownOperationIsAnError) {
  Scene scene;
  // The log is reached through static calls, not through the scene, so entries of earlier tests
  // have to go before the count.
  Log::Clear();
  auto* c = scene.CreateObject("A")->AddComponent<Counter>();
  c->Invoke("Nope", 0.1f);
  EXPECT_EQ(Log::CountPrefix("Trying to Invoke method: A.Nope"), 1);
}

namespace {
// A coroutine: j stays a reference in its frame, so the vector must live until the routine ends or
// is stopped.
Routine Waiter(std::vector<std::string>& j) {
  j.push_back("begin");
  co_await WaitForSeconds{1.0f};
  j.push_back("after 1s");
  co_await WaitForEndOfFrame{};
  j.push_back("end of frame");
  co_await NextFrame{};
  j.push_back("next frame");
}

struct EndOfFrameMarker : SceneModule {
  std::vector<std::string>* j;
  void Draw(Scene&) override { j->push_back("draw"); }
};
}  // namespace

TEST(Routines, WaitForGameTimeAndTheEndOfTheFrame) {
  std::vector<std::string> j;  // outlives the scene, whose teardown still reports
  Scene scene;
  scene.AddModule<EndOfFrameMarker>().j = &j;
  auto* c = scene.CreateObject("A")->AddComponent<Counter>();
  // Runs at once up to the first co_await, hence the entry before any Step.
  c->StartRoutine(Waiter(j));
  EXPECT_EQ(j, (std::vector<std::string>{"begin"}));
  StepFrames(scene, 59);
  EXPECT_EQ(j.back(), "draw");
  EXPECT_EQ(std::count(j.begin(), j.end(), "after 1s"), 0);
  j.clear();
  scene.Step(kStep);  // 60 frames: one second
  // The draw entry splits the frame: a time wait resumes before drawing, an end-of-frame wait
  // after it, both in the same Step.
  EXPECT_EQ(j, (std::vector<std::string>{"after 1s", "draw", "end of frame"}));
  scene.Step(kStep);
  EXPECT_EQ(j.back(), "draw");
  EXPECT_EQ(j[j.size() - 2], "next frame");
  EXPECT_EQ(c->RunningRoutines(), 0);
}

TEST(Routines, StopWhenTheirObjectIsDeactivatedOrDestroyed) {
  std::vector<std::string> j;  // outlives the scene, whose teardown still reports
  Scene scene;
  auto* obj = scene.CreateObject("A");
  auto* c = obj->AddComponent<Counter>();
  c->StartRoutine(Waiter(j));
  obj->SetActive(false);
  EXPECT_EQ(c->RunningRoutines(), 0);
  obj->SetActive(true);
  // 70 steps are 1.17 s, longer than the one-second wait, so a routine that had survived or been
  // picked up again would have logged by now.
  StepFrames(scene, 70);
  EXPECT_EQ(j, (std::vector<std::string>{"begin"}));

  c->StartRoutine(Waiter(j));
  scene.DestroyImmediate(obj);
  StepFrames(scene, 70);
  EXPECT_EQ(j, (std::vector<std::string>{"begin", "begin"}));
}

TEST(Messages, BroadcastReachesEveryActiveObjectThatKnowsTheName) {
  std::vector<std::string> j;
  Scene scene;
  auto* a = scene.CreateObject("A")->AddComponent<Counter>();
  auto* b = scene.CreateObject("B")->AddComponent<Counter>();
  auto* off = scene.CreateObject("Off");
  auto* c = off->AddComponent<Counter>();
  off->SetActive(false);
  scene.CreateObject("D")->AddComponent<Probe>(&j, "d");
  // Returns how many were reached: A and B. Off is inactive and D registers no such operation.
  EXPECT_EQ(scene.BroadcastMessage("Ping"), 2);
  EXPECT_EQ(a->calls + b->calls + c->calls, 2);
  EXPECT_EQ(c->calls, 0);
}

namespace {

// Runs a given action from one of its hooks, once.
struct Hook : Component {
  std::string when;
  std::function<void(Hook&)> action;
  Hook(std::string w, std::function<void(Hook&)> a) : when(std::move(w)), action(std::move(a)) {}
  // The action may destroy this very component, so it is moved into a local first and keeps
  // running even if the member goes away. Clearing the member stops a second firing when the same
  // hook comes again. Nothing may touch members after the call.
  void Fire(const char* hook) {
    if (when != hook || !action) return;
    auto a = std::move(action);
    action = nullptr;
    a(*this);
  }
  void OnCreate() override { Fire("create"); }
  void OnEnable() override { Fire("enable"); }
  void Start() override { Fire("start"); }
  void Update() override { Fire("update"); }
  void OnDisable() override { Fire("disable"); }
  void OnDestroy() override { Fire("destroy"); }
};

}  // namespace

TEST(SceneReentrancy, HooksThatDestroyOrSwitchOffTheirOwnTreeLeaveTheSceneSound) {
  struct Case {
    const char* hook;
    bool immediate;  // DestroyImmediate rather than SetActive(false)
  } cases[] = {{"create", true},  {"enable", true},  {"start", true},   {"update", true},
               {"create", false}, {"enable", false}, {"disable", true}, {"destroy", true}};
  for (auto& c : cases) {
    SCOPED_TRACE(std::string(c.hook) + (c.immediate ? " destroys" : " switches off"));
    Scene scene;
    SceneObject* parent = scene.CreateObject("Parent");
    // Kept inactive while the tree is put together, so create and enable fire only from the walk
    // started by SetActive(true) below, with the child and the Counter already in place.
    parent->SetActive(false);
    SceneObject* obj = scene.CreateObject("Obj", parent);
    scene.CreateObject("Child", obj);
    bool immediate = c.immediate;
    obj->AddComponent<Hook>(c.hook, [immediate](Hook& h) {
      if (immediate)
        h.scene().DestroyImmediate(&h.object());
      else
        h.object().SetActive(false);
    });
    auto* after = obj->AddComponent<Counter>();
    // A Ref, because the Counter sits on the same object as the hook and may be gone by the time
    // it is checked.
    Ref<Counter> afterRef(after);
    parent->SetActive(true);  // the walk goes on into the children after the hooks ran
    scene.Step(kStep);
    scene.Step(kStep);
    // Steps do not bring on these two hooks, so they are triggered from the parent; the hook then
    // destroys an object that is already being switched off or destroyed.
    if (std::string(c.hook) == "disable") parent->SetActive(false);
    if (std::string(c.hook) == "destroy") scene.DestroyImmediate(parent);
    scene.Step(kStep);
    if (immediate) {
      EXPECT_FALSE(afterRef);
    }
  }
}

TEST(Prefabs, ABuilderThatDestroysItsRootOrThrowsLeavesNothingBehind) {
  std::vector<std::string> j;  // outlives the scene
  Scene scene;
  Prefab selfDestroying("Gone", [&](SceneObject& root) {
    root.AddComponent<Probe>(&j, "gone");
    root.scene().DestroyImmediate(&root);
  });
  EXPECT_EQ(scene.Instantiate(selfDestroying), nullptr);
  EXPECT_EQ(scene.ObjectCount(), 0);

  Prefab throwing("Half", [&](SceneObject& root) {
    root.AddComponent<Probe>(&j, "half");
    root.scene().CreateObject("Part", &root)->AddComponent<Probe>(&j, "part");
    throw std::runtime_error("missing picture");
  });
  EXPECT_THROW(scene.Instantiate(throwing), std::runtime_error);
  EXPECT_EQ(scene.ObjectCount(), 0);         // no half-built copy stays in the scene
  EXPECT_EQ(j, std::vector<std::string>{});  // and none of it ever ran
  // Another frame shows that no hook was left queued, for this prefab or for the first one, which
  // shares the journal.
  scene.Step(kStep);
  EXPECT_EQ(j, std::vector<std::string>{});
}

TEST(DelayedCalls, ACallCancelledByAnEarlierCallOfTheSameFrameDoesNotRun) {
  Scene scene;
  auto* target = scene.CreateObject("Target")->AddComponent<Counter>();
  auto* canceller = scene.CreateObject("Canceller")->AddComponent<Counter>();
  canceller->RegisterOperation("Cancel", [target] { target->CancelInvoke("Ping"); });
  canceller->Invoke("Cancel", 0.1f);
  // Both calls fall due in the same frame, about the sixth step, with Cancel posted first. Whether
  // Ping was cancelled has to be checked when its turn comes, not when the due calls are gathered.
  target->Invoke("Ping", 0.1f);
  StepFrames(scene, 12);
  EXPECT_FALSE(target->IsInvoking("Ping"));
  EXPECT_EQ(target->calls, 0);
}
