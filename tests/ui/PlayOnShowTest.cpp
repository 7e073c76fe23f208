// A sheet's slide replays at every showing, not only the first.
#include <gtest/gtest.h>

#include "engine/core/Scene.h"
#include "engine/ui/PlayOnShow.h"
#include "engine/ui/Tween.h"

TEST(PlayOnShow, ReplaysTheObjectsTweensFromTheStartAtEveryShow) {
  ink::Scene scene;
  auto* sheet = scene.CreateObject("Sheet");
  auto* slide = sheet->AddComponent<ink::TweenPosition>();
  slide->from = {0, -90, 0};
  slide->to = {0, 0, 0};
  slide->duration = 0.2f;
  sheet->AddComponent<ink::PlayOnShow>();
  for (int show = 0; show < 2; ++show) {
    sheet->SetActive(true);
    // Read before any Step: the show itself must rewind the slide, since the first round left y at
    // 0.
    EXPECT_EQ(sheet->transform().localPosition.y, -90) << "show " << show;
    // Fifteen frames are 0.25 s, past the 0.2 s duration, so the slide has ended exactly on its
    // target.
    for (int i = 0; i < 15; ++i) scene.Step(1.0f / 60);
    EXPECT_EQ(sheet->transform().localPosition.y, 0) << "show " << show;
    sheet->SetActive(false);
  }
}
