#pragma once
// The rating popup: five stars to choose from, "Rate" to the game's store page (whatever the
// stars say), "Not now" to close. SendEmail opens a feedback mail to the makers.
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "game/shell/BasePanel.h"

namespace inkvale {

class RateScript : public BasePanel {
 public:
  std::string emptyStar, fullStar;                // the star pictures: sprite names of the UI atlas
  std::vector<ink::Ref<ink::SceneObject>> stars;  // the children of starsRoot, named "1", "2", ...
  ink::Ref<ink::SceneObject> starsRoot;
  std::string rateUsURL;  // the game's own store page
  int currentStars = 1;

  void btnStarClicked(ink::SceneObject* star);
  void btnRate();
  void btnNotNow();
  void SendEmail();
  void Enable(int count);
  void DisableAll();
  // The platform's URL escaping, with its "+" for a space written as "%20".
  static std::string MyEscapeURL(std::string_view url);

  void Start() override;

 private:
  void SetStar(int position, const std::string& sprite);
};

}  // namespace inkvale
