// Pictures of the studio for looking at by eye: run with --gtest_also_run_disabled_tests and
// INKVALE_SHOTS=<folder>.
#include <cstdlib>

#include "studio/StudioFixture.h"

namespace studiotest {

// Per girl: the whole girl, zoomed in, and a stencil at each corner of the area its centre may
// take (and the top of the nape's column), to see that every place is on her back.
TEST_F(Studio, DISABLED_Shots) {
  const char* dir = std::getenv("INKVALE_SHOTS");
  ASSERT_NE(dir, nullptr);
  const std::string d = std::string(dir) + "/girl";
  const ink::Vec3 limits[] = {
      {-350, 130, 0}, {15, 130, 0}, {15, 349, 0}, {-350, 349, 0}, {-130, 425, 0}};
  for (int girl = 0; girl < 3; ++girl) {
    const std::string g = d + std::to_string(girl);
    Enter(girl);
    game.Wait(0.5f);
    SavePng(g + "-out.png");
    StartWork();
    game.Wait(0.5f);
    SavePng(g + "-in.png");
    // The corners as stencils of their own: the probe tells which overlap her outline.
    ChooseDesign("StarsTattoos", "1");
    for (const auto& at : limits) {
      ink::SceneObject* s =
          game.scene.Instantiate(panel().tattooPrefab, panel().tattooParentUpper.get());
      s->transform().localPosition = at;
      s->transform().localScale = {0.5f, 0.5f, 0.5f};
      s->child(1)->GetComponent<ink::TextureWidget>()->mainTexture =
          panel().tattoo->child(1)->GetComponent<ink::TextureWidget>()->mainTexture;
    }
    game.Wait(3.5f);
    SavePng(g + "-limits.png");
    game.nav().PopMenu();
    game.Step(2);
  }
}

}  // namespace studiotest
