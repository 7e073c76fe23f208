// Pictures of the studio for looking at by eye: run with --gtest_also_run_disabled_tests and
// INKVALE_SHOTS=<folder>.
#include <cstdlib>

#include "engine/core/Time.h"

#include "studio/StudioFixture.h"

namespace studiotest {

TEST_F(Studio, DISABLED_Shots) {
  const char* dir = std::getenv("INKVALE_SHOTS");
  ASSERT_NE(dir, nullptr);
  const std::string d = dir;
  for (int girl = 0; girl < 3; ++girl) {
    Enter(girl);
    game.Wait(0.5f);
    SavePng(d + "/girl" + std::to_string(girl) + "-out.png");
    StartWork();
    game.Wait(0.5f);
    SavePng(d + "/girl" + std::to_string(girl) + "-in.png");
    if (girl == 0) {
      ASSERT_TRUE(Tap("ToolsGrid/DesignButton"));
      SavePng(d + "/chooser.png");
      ASSERT_TRUE(Tap("TattooGrid/Categories/AnimalsTattoos"));
      game.Wait(0.2f);
      SavePng(d + "/chooser-animals.png");
      ASSERT_TRUE(Tap("TattooGrid/CloseButton"));
    }
    ChooseDesign("HeartsTattoos", "1");
    game.Wait(0.5f);
    SavePng(d + "/girl" + std::to_string(girl) + "-stencil.png");
    if (girl == 0) {
      ASSERT_TRUE(Tap("AdjustGrid/LockButton"));
      ASSERT_TRUE(Tap("ToolsGrid/ColorButton"));
      SavePng(d + "/inks.png");
      ASSERT_TRUE(Tap("TattooColorGrid/2"));
      game.Wait(0.2f);
      SavePng(d + "/machine.png");
      ink::Vec2 c = PageOf(panel().tattoo->transform().position());
      InkAlong(ZigZag(c, 150, 40));
      std::printf("hint %d t=%f\n", int(panel().dragHint->activeSelf()), ink::Time::time());
      SavePng(d + "/inked-half.png");
      ASSERT_TRUE(Tap("ToolsGrid/DoneButton"));
      game.Wait(0.5f);
      SavePng(d + "/done.png");
      ASSERT_TRUE(Tap("DoneButton2"));
      game.Wait(0.5f);
      SavePng(d + "/final.png");
    }
    game.nav().PopMenu();
    game.Step(2);
  }
}

}  // namespace studiotest
