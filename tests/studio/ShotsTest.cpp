// Pictures of the studio for looking at by eye: run with --gtest_also_run_disabled_tests and
// INKVALE_SHOTS=<folder>.
#include <cstdlib>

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
    ChooseDesign("HeartsTattoos", "1");
    game.Wait(0.5f);
    SavePng(d + "/girl" + std::to_string(girl) + "-stencil.png");
    game.nav().PopMenu();
    game.Step(2);
  }
}

}  // namespace studiotest
