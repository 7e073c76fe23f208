// Queries and events that used to hand out what was already on its way out.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/AtomicFile.h"
#include "engine/core/Event.h"
#include "engine/core/Scene.h"
#include "support/TempDir.h"

using namespace ink;

namespace {

struct Marker : Component {};

}  // namespace

TEST(SceneQueries, SkipObjectsMarkedForDestructionAndEverythingUnderThem) {
  Scene scene;
  auto* dying = scene.CreateObject("Dying");
  dying->SetTag("Probe");
  auto* dyingMarker = dying->AddComponent<Marker>();
  auto* child = scene.CreateObject("Child", dying);
  child->SetTag("Probe");
  child->AddComponent<Marker>();
  auto* keep = scene.CreateObject("Keep");
  keep->SetTag("Probe");
  auto* kept = keep->AddComponent<Marker>();
  // The dying marker is the first hit before the call to Destroy, so the different result below
  // can only come from that call.
  ASSERT_EQ(scene.FindComponent<Marker>(), dyingMarker);

  scene.Destroy(dying);  // goes at the end of the frame; until then it must not be found
  EXPECT_EQ(scene.FindComponent<Marker>(), kept);
  EXPECT_EQ(scene.FindComponents<Marker>(), (std::vector<Marker*>{kept}));
  std::vector<Marker*> walked;
  scene.ForEachComponent<Marker>([&](Marker& m) { walked.push_back(&m); });
  EXPECT_EQ(walked, (std::vector<Marker*>{kept}));
  // Only the parent was marked, and no Step has run since; the child is left out because of its
  // ancestor.
  EXPECT_EQ(scene.FindObjectsWithTag("Probe"), (std::vector<SceneObject*>{keep}));
}

TEST(Events, AHandlerDisconnectedEarlierInTheSameRaiseIsNotCalled) {
  Event<int> e;
  std::vector<std::string> journal;
  // Declared before the first handler, which captures both by reference and drops one and fills
  // the other while the raise is going on.
  Subscription second;
  Subscription third;
  Subscription first = e.Subscribe([&](int v) {
    journal.push_back("first " + std::to_string(v));
    second.Disconnect();
    // Added during the raise: called from the next one on.
    third = e.Subscribe([&](int w) { journal.push_back("third " + std::to_string(w)); });
  });
  second = e.Subscribe([&](int v) { journal.push_back("second " + std::to_string(v)); });
  e.Raise(1);
  EXPECT_EQ(journal, (std::vector<std::string>{"first 1"}));
  // Otherwise the second raise would run the first handler again, which would log and replace
  // third. What is left is the third handler alone, hence the count of 1.
  first.Disconnect();
  e.Raise(2);
  EXPECT_EQ(journal, (std::vector<std::string>{"first 1", "third 2"}));
  EXPECT_EQ(e.handlerCount(), 1u);
}

TEST(Events, AHandleOutlivingItsEventOrMovedStaysInert) {
  Subscription kept;
  int calls = 0;
  {
    Event<> e;
    Subscription s = e.Subscribe([&] { ++calls; });
    kept = std::move(s);
    s.Disconnect();  // the moved-from handle disconnects nothing
    // Reaches the handler once: the subscription lives on in kept, which outlasts the event.
    e.Raise();
  }
  kept.Disconnect();  // the event is gone: nothing to do, nothing to crash
  EXPECT_EQ(calls, 1);
}

TEST(MoveAside, KeepsTheBrokenFileBesideUnderAStampedNameOrSaysWhyNot) {
  namespace fs = std::filesystem;
  ink::test::TempDir dir;
  { std::ofstream(dir / "prefs.json") << "{broken"; }
  std::string error;
  // Returns the new path, or an empty one with the reason in error. The stream that wrote the file
  // was a temporary, so it is closed before the move.
  fs::path aside = MoveAside(dir / "prefs.json", error);
  ASSERT_FALSE(aside.empty()) << error;
  EXPECT_FALSE(fs::exists(dir / "prefs.json"));
  std::string name = aside.filename().string();
  ASSERT_TRUE(name.starts_with("prefs.json.corrupt-")) << name;
  std::string stamp = name.substr(std::string("prefs.json.corrupt-").size());
  // Eight date digits, T, six time digits and Z make 16; index 8 is the T after the date.
  EXPECT_EQ(stamp.size(), 16u) << stamp;  // 20261223T053000Z
  EXPECT_EQ(stamp[8], 'T');
  EXPECT_EQ(stamp.back(), 'Z');
  std::ifstream in(aside);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "{broken");

  EXPECT_TRUE(MoveAside(dir / "missing.json", error).empty());
  EXPECT_FALSE(error.empty());
}
