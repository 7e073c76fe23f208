// The live scene as a script writer sees it: the dump of the real scene at the first start and
// after consent, in process and from the built game.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "app/GameDump.h"
#include "app/SceneDump.h"
#include "support/Files.h"
#include "support/GameSceneFixture.h"
#include "support/TempDir.h"

using namespace inkvale;
using nlohmann::json;

namespace {

json Dump(gametest::GameScene& g) {
  return app::DumpScene(g.scene, app::AddGameDumpTop);
}

// The entry of the one object of that name; fails the test when there is not exactly one.
json Named(const json& dump, const std::string& name) {
  json found;
  int count = 0;
  for (auto& e : dump["objects"])
    if (e["name"] == name) {
      found = e;
      ++count;
    }
  EXPECT_EQ(count, 1) << name;
  return found;
}

std::vector<std::string> ReachablePaths(const json& dump) {
  std::vector<std::string> out;
  for (auto& e : dump["objects"])
    if (e["reachable"] == true) out.push_back(e["path"]);
  return out;
}

using ink::test::Read;

}  // namespace

TEST(SceneDump, FirstStartShowsTheConsentAgreeButtonThenTheMenusPlayButton) {
  gametest::GameScene game;
  game.Wait(0.3f);  // the popup has grown in
  json first = Dump(game);
  EXPECT_EQ(first["navigation"],
            (json{{"top", "GDPRConsentPopup"}, {"stack", {"GDPRConsentPopup"}}}));
  EXPECT_TRUE(first["tattooObject"].is_null());

  json agree = Named(first, "AgreeButton");
  EXPECT_EQ(agree["reachable"], true);
  EXPECT_EQ(agree["buttonEnabled"], true);
  EXPECT_EQ(agree["active"], true);
  auto kinds = agree["components"].get<std::vector<std::string>>();
  EXPECT_NE(std::find(kinds.begin(), kinds.end(), "Button"), kinds.end());
  // Its box on the page holds the point a tap presses.
  ink::SceneObject* agreeObject = game.scene.FindByPath(agree["path"].get<std::string>());
  ASSERT_NE(agreeObject, nullptr);
  ink::Vec2 centre =
      ink::UIRoot::Find(game.scene)->ScreenToLayout(ink::UIEvents::ScreenPointOf(*agreeObject));
  const json& r = agree["rect"];
  EXPECT_GT(r["w"].get<double>(), 0);
  EXPECT_NEAR(r["x"].get<double>() + r["w"].get<double>() / 2, centre.x, 0.5);
  EXPECT_NEAR(r["y"].get<double>() + r["h"].get<double>() / 2, centre.y, 0.5);
  // A driver outside the game (the browser test) presses at "tap", pixels from the top-left
  // corner, and turns layout points into pixels through "screen": both land on the same spot.
  const json& screen = first["screen"];
  const double height = screen["h"].get<double>();
  ink::Vec2 pressed = ink::UIEvents::ScreenPointOf(*agreeObject);
  EXPECT_NEAR(agree["tap"]["x"].get<double>(), pressed.x, 0.01);
  EXPECT_NEAR(agree["tap"]["y"].get<double>(), height - pressed.y, 0.01);
  const json& page = screen["layout"];
  const double unit = page["unit"].get<double>();
  EXPECT_GT(unit, 0);
  EXPECT_NEAR(page["x"].get<double>() + centre.x * unit, agree["tap"]["x"].get<double>(), 0.5);
  EXPECT_NEAR(page["y"].get<double>() - centre.y * unit, agree["tap"]["y"].get<double>(), 0.5);
  EXPECT_FALSE(Named(first, "UI Root").contains("tap"));  // not reachable: no tap point
  // The function the monkey picks from says the same as the dump.
  std::vector<std::string> reachable;
  for (auto* o : app::ReachableObjects(game.scene)) reachable.push_back(o->Path());
  EXPECT_EQ(reachable, ReachablePaths(first));
  EXPECT_EQ(Named(first, "UI Root")["path"], "UI Root");

  ASSERT_TRUE(game.Tap(agreeObject));
  game.Wait(1.2f);
  json menu = Dump(game);
  EXPECT_EQ(menu["navigation"],
            (json{{"top", "MainMenu"}, {"stack", {"GDPRConsentPopup", "MainMenu"}}}));
  json play = Named(menu, "PlayButton");
  EXPECT_EQ(play["reachable"], true);
  EXPECT_EQ(play["buttonEnabled"], true);
  std::vector<std::string> now = ReachablePaths(menu);
  EXPECT_EQ(std::count(now.begin(), now.end(), agree["path"].get<std::string>()), 0);
}

TEST(SceneDump, TheFileHasSortedKeysAndOneObjectALine) {
  gametest::GameScene game;
  json dump = Dump(game);
  std::string text = app::FormatSceneDump(dump);
  EXPECT_EQ(json::parse(text), dump);
  size_t lines = std::count(text.begin(), text.end(), '\n');
  EXPECT_EQ(lines, dump["objects"].size() + 2);  // the head, one a line, the tail
  EXPECT_LT(text.find("\"navigation\""), text.find("\"objects\""));
  EXPECT_LT(text.find("\"objects\""), text.find("\"tattooObject\""));
  // The same scene dumps the same bytes.
  EXPECT_EQ(app::FormatSceneDump(Dump(game)), text);
}

TEST(SceneDump, TheGameWritesDumpsFromAScriptAndAtTheEnd) {
  std::string agreePath;
  {
    gametest::GameScene game;
    game.Wait(0.3f);
    agreePath = Named(Dump(game), "AgreeButton")["path"];
  }
  ink::test::TempDir dir;
  auto run = [&](const std::string& args, std::string* err = nullptr) {
    std::string cmd = std::string(INKVALE_BINARY) + " --headless --seed 1 --data-dir '" +
                      (dir / "data").string() + "' " + args + " 2>'" + (dir / "err").string() + "'";
    int status = std::system(cmd.c_str());
    if (err) *err = Read(dir / "err");
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  };
  std::ofstream(dir / "s.txt") << "wait 0.3\ndump " << (dir / "consent.json").string() << "\ntap "
                               << agreePath << "\nwait 1.2\n";
  ASSERT_EQ(run("--script '" + (dir / "s.txt").string() + "' --dump '" +
                (dir / "menu.json").string() + "'"),
            0);
  EXPECT_EQ(json::parse(Read(dir / "consent.json"))["navigation"]["top"], "GDPRConsentPopup");
  json menu = json::parse(Read(dir / "menu.json"));
  EXPECT_EQ(menu["navigation"]["top"], "MainMenu");
  EXPECT_EQ(Named(menu, "PlayButton")["reachable"], true);

  // A file that cannot be written fails the run with a line naming it (after the log); a missing
  // folder, or a folder or anything else but a regular file in the file's place, is a wrong
  // option.
  std::string err;
  EXPECT_EQ(run("--frames 2 --dump /proc/inkvale-dump.json", &err), 1);
  EXPECT_NE(err.find("\ninkvale: cannot write dump '/proc/inkvale-dump.json': "), std::string::npos)
      << err;
  EXPECT_EQ(run("--frames 2 --dump '" + dir.string() + "'", &err), 2);
  EXPECT_EQ(err, "inkvale: --dump '" + dir.string() + "' is a folder, not a regular file\n");
  EXPECT_EQ(run("--frames 2 --dump '" + (dir / "no/such/d.json").string() + "'", &err), 2);
  EXPECT_NE(err.find("--dump folder"), std::string::npos) << err;
}
