/*
 * Runs the rating popup: a tapped star's object name gives the number of stars to light, and both
 * ways out pop the popup. Start collects the star objects in child order, and Enable and SetStar
 * address them by that position, so the children must stand in the order of their numbers. The
 * chosen number is kept in currentStars but does not affect where btnRate leads.
 */
#include "game/screens/RateScript.h"

#include <charconv>

#include "engine/services/Links.h"
#include "engine/ui/SpriteWidget.h"
#include "game/common/Identity.h"
#include "game/shell/GameManager.h"
#include "game/shell/GameNavigationController.h"
#include "game/shell/SoundManager.h"

namespace inkvale {

void RateScript::Start() {
  stars.clear();
  if (starsRoot)
    for (auto* child : starsRoot->children()) stars.emplace_back(child);
  currentStars = 1;
}

void RateScript::btnStarClicked(ink::SceneObject* star) {
  PlayButtonClick();
  if (!star) return;
  const std::string& name = star->name();
  int n = 0;
  auto [end, err] = std::from_chars(name.data(), name.data() + name.size(), n);
  // The whole name must be a number: "3" passes, while "3a" stops early and an empty name fails,
  // and both leave the stars as they were.
  if (err != std::errc() || end != name.data() + name.size()) return;  // not a star's number
  Enable(n);
  currentStars = n;
}

void RateScript::Enable(int count) {
  // Emptying all the stars first lets the rating go down: after 5, a count of 2 refills the first
  // two and leaves the rest empty. A count above the list's size stops at its last star.
  DisableAll();
  for (int i = 0; i < count && i < static_cast<int>(stars.size()); ++i) SetStar(i, fullStar);
}

void RateScript::DisableAll() {
  for (int i = 0; i < static_cast<int>(stars.size()); ++i) SetStar(i, emptyStar);
}

void RateScript::SetStar(int position, const std::string& sprite) {
  if (ink::SceneObject* s = stars[position].get())
    if (auto* w = s->GetComponent<ink::SpriteWidget>()) w->spriteName = sprite;
}

void RateScript::btnRate() {
  PlayButtonClick();
  const std::string url = rateUsURL;  // the pop below takes this popup away
  PopState();
  if (GameManager* gm = GameManager::Instance()) gm->Game_Rated(true);
  ink::Links::Open(url);
}

void RateScript::btnNotNow() {
  PlayButtonClick();
  PopState();
}

void RateScript::SendEmail() {
  ink::Links::Open(std::string("mailto:") + identity::kFeedbackAddress +
                   "?subject=" + MyEscapeURL("Deficiencies in Inkvale") + "&body=" +
                   MyEscapeURL("Hello! Following is what is think can improve the game Inkvale\n"));
}

std::string RateScript::MyEscapeURL(std::string_view url) {
  std::string escaped = ink::EscapeURL(url);
  std::string out;
  out.reserve(escaped.size());
  for (char c : escaped) {
    // In a mailto link a plus sign stands for itself, so a mail program would show
    // "Hello!+Following" in place of the space.
    if (c == '+')
      out += "%20";
    else
      out += c;
  }
  return out;
}

}  // namespace inkvale
