/*
 * Runs the tattoo studio from the first tap on her back to the way out. A tap zooms in, a chosen
 * design loads in the background and becomes the stencil, locking it opens the colours, and Done
 * reduces it to its ink and zooms out. `tattoo` is the one live stencil; the paint engine, reached
 * through the GameManager, is given its canvas, design, colour and machine state from here.
 * Placements, deletions and backdrops go into the visit's action log, which the timelapse replays.
 */
#include "game/studio/TattooMakingPanel.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "engine/assets/Assets.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/services/Links.h"
#include "engine/ui/ClipPanel.h"
#include "engine/ui/DragObject.h"
#include "game/ads/AdvertisementManager.h"
#include "game/common/AssetPaths.h"
#include "game/common/Catalogue.h"
#include "game/common/Identity.h"
#include "game/common/Messages.h"
#include "game/paint/TattooPaint.h"
#include "game/rewards/EmitShineParticles.h"
#include "game/rewards/UnlockOffer.h"
#include "game/shell/BannerAds.h"
#include "game/shell/GameManager.h"
#include "game/shell/GameNavigationController.h"
#include "game/shell/SoundManager.h"
#include "game/studio/ShareScreenshot.h"
#include "game/studio/TimelapsePopup.h"

namespace inkvale {

namespace {

constexpr float kGuideEdgeAlpha = 0.8f;  // the rim's white under the guide's own alpha
constexpr const char* kSetGirlScale = "SetGirlScale";
constexpr const char* kDisableDragHint = "DisableDragHint";
constexpr float kZoomDelay = 0.03f;
constexpr float kDragHintSeconds = 3;
constexpr float kRatePromptSeconds = 2;
constexpr float kRotateStep = 15;
constexpr float kScaleStep = 0.1f;
constexpr float kLargestToGrow = 0.5f;     // grows while the x scale is at most this
constexpr float kSmallestToShrink = 0.3f;  // shrinks while the x scale is above this
constexpr ink::Color kLockGrey{0.5f, 0.5f, 0.5f, 1};
constexpr const char* kTattooChild = "Tattoo";

// A name that is a whole decimal number; the scene names its items so, anything else is refused.
bool NameNumber(const ink::SceneObject* o, int& out) {
  if (!o) return false;
  const std::string& s = o->name();
  // The whole name has to be used up: "12" passes, "12a" stops early and an empty name is an
  // error. "-3" passes here, so callers check the range themselves.
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  return ec == std::errc() && end == s.data() + s.size();
}

void Show(const ink::Ref<ink::SceneObject>& o, bool on) {
  if (o) o->SetActive(on);
}

// The engine belongs to the GameManager and may be absent, so callers test the result before use.
TattooPaint* Paint() {
  GameManager* gm = GameManager::Instance();
  return gm ? gm->tattooPaint.get() : nullptr;
}

GameNavigationController* Nav() {
  return GameNavigationController::Instance();
}

// Home and replay leave the final screen: the game-over interstitial, once a run.
void LeaveFinalScreenAd() {
  if (auto* ads = AdvertisementManager::Instance()) ads->ShowAdOncePerRun(eAdsLoop::GAMEOVER);
}

// An emitter placed in the page takes the burst; without one the sparkles fall back to their own
// call without an argument.
void PlaySparkles(ink::ParticleEmitter* inThePage) {
  auto* sparkles = EmitShineParticles::Instance();
  if (!sparkles) return;
  if (inThePage)
    sparkles->EmitTheParticles(*inThePage);
  else
    sparkles->EmitTheParticles();
}

ink::TexturePtr PictureOf(const ink::SceneObject* o) {
  if (!o) return nullptr;
  auto* w = o->GetComponent<ink::TextureWidget>();
  return w ? w->mainTexture : nullptr;
}

ink::TexturePtr LoadPicture(ink::Scene& scene, const std::string& path,
                            ink::TextureUse use = ink::TextureUse::Drawn) {
  auto* assets = scene.GetModule<ink::Assets>();
  return assets ? assets->LoadTexture(path, use) : nullptr;
}

}  // namespace

// Clamped before scaling, because converting a float outside a byte's range is undefined. The cast
// cuts the fraction off: 0.5 gives 127.5 and becomes 127.
ink::Color32 TattooMakingPanel::ToInk(ink::Color c) {
  auto channel = [](float v) {
    v = std::clamp(v, 0.0f, 1.0f);
    return static_cast<uint8_t>(v * 255.0f);
  };
  return {channel(c.r), channel(c.g), channel(c.b), channel(c.a)};
}

// Lists the handlers that are reached by name: messages broadcast by other parts of the game, such
// as the leave popup's answer, and this panel's own delayed Invokes. An Invoke with a name that is
// not in this table has no method to find.
void TattooMakingPanel::OnCreate() {
  ink::RegisterOperations(
      *this, {{messages::kInitializeTattoosList, &TattooMakingPanel::InitializeTattoosList},
              {messages::kInitializeBackgroundsList, &TattooMakingPanel::InitializeBackgroundsList},
              {messages::kInitializeCategoryList, &TattooMakingPanel::InitializeCategoryList},
              {messages::kRewardUser, &TattooMakingPanel::RewardUser},
              {messages::kOnDoneButtonClicked, &TattooMakingPanel::OnDoneButtonClicked},
              {messages::kOnLeaveStudioConfirmed, &TattooMakingPanel::OnLeaveStudioConfirmed},
              {kSetGirlScale, &TattooMakingPanel::SetGirlScale},
              {kDisableDragHint, &TattooMakingPanel::DisableDragHint}});
}

// ---------------------------------------------------------------------------------------------
// Set-up and the rebuilds

void TattooMakingPanel::Start() {
  GameManager* gm = GameManager::Instance();
  const int girl = gm ? gm->selectedCharacterIndex : 0;
  // Full-screen pictures of the last visit go before this one's load; the girl just chosen,
  // cached while the selection screen showed her, stays for this one.
  if (auto* assets = scene().GetModule<ink::Assets>()) {
    // The reference has to live past the unload below, since it is what keeps her picture in use.
    // A girl who is not cached is not loaded yet, so the old pictures leave memory before hers
    // comes in.
    const ink::TexturePtr chosen = assets->IsCached(assets::GirlPath(girl))
                                       ? assets->LoadTexture(assets::GirlPath(girl))
                                       : nullptr;
    assets->UnloadUnusedAssets();
  }

  // Besides here, this panel clears the flag only in OnDoneButtonClicked, which a visit left
  // halfway does not pass.
  if (gm) gm->inPaintingMode = false;
  painitngStarted = false;
  currentTattooCategory.clear();
  activeBodyPortion = 0;

  if (girlTexture) {
    girlTexture->mainTexture = LoadPicture(scene(), assets::GirlPath(girl));
    if (girlCharacter)
      if (auto* clip = girlCharacter->GetComponent<ink::ClipPanel>()) clip->ClipTo(*girlTexture);
  }
  if (machineSlotColor && !tattooColors.empty()) machineSlotColor->color = tattooColors[0];
  if (tattooColorButton) tattooColorButton->SetInteractable(false);

  InitializeTattoosList();
  InitializeBackgroundsList();
  InitializeCategoryList();

  // A fresh log for this visit: the paint engine records into it while the studio is up.
  actionLog_ = std::make_shared<ActionLog>();
  if (TattooPaint* paint = Paint()) {
    paint->paintMachine = paintMachine;
    paint->actionLog = actionLog_;
  }
  Show(timelapseButton, false);
  Show(nextCharacterButton, true);
}

// Design i and grid cell i belong together, and the shorter of the two lists ends the loop. It
// only takes overlays off, so it can run again after each unlock, but it would not put a lock
// back.
void TattooMakingPanel::InitializeTattoosList() {
  GameManager* gm = GameManager::Instance();
  if (!gm) return;
  for (size_t k = 0; k < catalogue::kCategoryCount; ++k) {
    const ItemList& list = gm->designLists[k];
    const Objects& grid = tattoosInGrids[k];
    for (size_t i = 0; i < list.size() && i < grid.size(); ++i) {
      if (!list[i] || list[i]->isLocked() || !grid[i]) continue;
      // The overlay is the cell's second child here and the first child of a background cell
      // below, so the order of children in the scene matters.
      if (ink::SceneObject* overlay = grid[i]->child(1)) overlay->SetActive(false);
    }
  }
}

void TattooMakingPanel::InitializeBackgroundsList() {
  Show(nextCharacterButton, true);
  GameManager* gm = GameManager::Instance();
  if (!gm) return;
  for (size_t i = 0; i < gm->backgroundList.size() && i < backgroundsList.size(); ++i) {
    if (!gm->backgroundList[i] || gm->backgroundList[i]->isLocked() || !backgroundsList[i])
      continue;
    if (ink::SceneObject* overlay = backgroundsList[i]->child(0)) overlay->SetActive(false);
  }
}

void TattooMakingPanel::InitializeCategoryList() {
  GameManager* gm = GameManager::Instance();
  if (!gm) return;
  const ItemList& list = gm->tattooCategoriesList;
  // lockedCategoryTextures holds the locked look at 0 and the open look of category i at i + 1, so
  // category 2 shows entry 3 once it is unlocked.
  for (size_t i = 0; i < list.size() && i < lockedCategories.size(); ++i) {
    ink::SceneObject* overlay = lockedCategories[i].get();
    if (!overlay || !list[i]) continue;
    ink::SceneObject* button = overlay->parent();
    auto* picture = button ? button->GetComponent<ink::TextureWidget>() : nullptr;
    if (list[i]->isLocked()) {
      if (picture && !lockedCategoryTextures.empty())
        picture->mainTexture = lockedCategoryTextures[0];
    } else {
      if (picture && i + 1 < lockedCategoryTextures.size())
        picture->mainTexture = lockedCategoryTextures[i + 1];
      if (button) button->SetActive(true);
    }
    // Off in both cases: the lock shows through the button's picture, and the overlay serves here
    // to find that button, its parent.
    overlay->SetActive(false);
  }
}

// Answers the reward message for designs only; backgrounds and categories are refreshed by
// messages of their own.
void TattooMakingPanel::RewardUser() {
  InitializeTattoosList();
}

// ---------------------------------------------------------------------------------------------
// The design chooser

void TattooMakingPanel::OnCategoryClicked(ink::SceneObject* categoryClicked,
                                          ink::SceneObject* itemToOn, ink::SceneObject* itemToOff) {
  if (!categoryClicked) return;
  const catalogue::DesignCategory* c = catalogue::FindCategory(categoryClicked->name());
  // A negative slot marks a category that has no lock. OpenCategory shows those itself and does
  // not pass them on.
  if (!c || c->lockSlot < 0) return;
  const size_t i = size_t(c->lockSlot);
  GameManager* gm = GameManager::Instance();
  if (gm && i < gm->tattooCategoriesList.size() && gm->tattooCategoriesList[i] &&
      gm->tattooCategoriesList[i]->isLocked()) {
    // A locked category turns the tap into an unlock offer and leaves both panels as they were.
    // The picture offered is the open look, one place after the category's slot.
    OfferUnlock(gm->tattooCategoriesList[i], std::string(c->lockOfferText),
                i + 1 < lockedCategoryTextures.size() ? lockedCategoryTextures[i + 1] : nullptr);
    return;
  }
  if (itemToOn) itemToOn->SetActive(true);
  if (itemToOff) itemToOff->SetActive(false);
}

void TattooMakingPanel::OpenCategory(ink::SceneObject* categoryClicked, ink::SceneObject* itemToOn,
                                     ink::SceneObject* itemToOff) {
  if (!categoryClicked) return;
  const catalogue::DesignCategory* c = catalogue::FindCategory(categoryClicked->name());
  // Categories with a lock slot take the path that may end in an offer. The rest, along with names
  // the catalogue does not know, switch panels at once.
  if (c && c->lockSlot >= 0) {
    OnCategoryClicked(categoryClicked, itemToOn, itemToOff);
    return;
  }
  if (itemToOff) itemToOff->SetActive(false);
  if (itemToOn) itemToOn->SetActive(true);
}

// Has to run before a design is tapped: OnTattooItemClicked ignores taps while the category is
// empty, and builds the design's file path from this name.
void TattooMakingPanel::SetCurrentTattooCategory(ink::SceneObject* categoryClicked) {
  PlayButtonClick();
  if (categoryClicked) currentTattooCategory = categoryClicked->name();
}

void TattooMakingPanel::OnTattooPatternButtonClicked() {
  PlayButtonClick();
  designOnItsWay_.clear();  // the chooser starts over: a design still on its way stays off
  for (auto& grid : tattoosCategoryGrids) Show(grid, false);
  for (auto& tween : buttonTweens)
    if (tween) tween->SetEnabled(false);
  // The colours stay closed until OnLockOpenButtonClicked fixes a stencil in place.
  if (tattooColorButton) tattooColorButton->SetInteractable(false);
  Show(tattooMachinePanel, false);
}

void TattooMakingPanel::OnTattooGridClosedClicked() {
  PlayButtonClick();
  Show(tattooAdjustGrid, false);
}

// ---------------------------------------------------------------------------------------------
// The body and the stencil

void TattooMakingPanel::OnGirlBodyClicked(ink::SceneObject* bodyPartClicked) {
  // Only her upper back is offered: a tap on her waist or legs would otherwise take the finish
  // and backdrop buttons away and start no work at all.
  if (!bodyPartClicked || bodyPartClicked->name() != kUpperBodyArea) return;
  activeBodyPortion = 0;
  if (girlCharacter && !girlPositions.empty())
    girlCharacter->transform().localPosition = girlPositions[0];
  // She moves now and is scaled kZoomDelay later, so until then this call is pending and
  // OnDoneButtonClicked has to cancel it.
  Invoke(kSetGirlScale, kZoomDelay);
  // With these off, another tap on her body cannot start the zoom again while she is worked on;
  // OnDoneButtonClicked turns them back on.
  for (auto& c : bodyColliders)
    if (c) c->SetEnabled(false);
  if (!tapGuides.empty()) Show(tapGuides[0], false);
  Show(toolsGrid, true);
  Show(doneButton2, false);
  // Entry 0 goes with choosing a design and entry 1 with choosing a colour.
  // OnTattooPatternButtonClicked disables them all, locking the stencil enables entry 1, and
  // opening the colours disables it.
  if (buttonTweens.size() > 0 && buttonTweens[0]) buttonTweens[0]->SetEnabled(true);
  if (buttonTweens.size() > 1 && buttonTweens[1]) buttonTweens[1]->SetEnabled(false);
  if (tattooColorButton) tattooColorButton->SetInteractable(false);
  Show(backgroundsButton, false);
  Show(tattooAdjustGrid, false);
  if (GameManager* gm = GameManager::Instance()) gm->inPaintingMode = true;
  PlayButtonClick();
}

void TattooMakingPanel::SetGirlScale() {
  if (girlCharacter) girlCharacter->transform().localScale = {1, 1, 1};
}

// girlScale is the zoomed-out size, the same one OnDoneButtonClicked restores; SetGirlScale sets
// the zoomed-in one.
void TattooMakingPanel::SetGirlScaleBackToDefault() {
  if (girlCharacter) girlCharacter->transform().localScale = girlScale;
}

// Logs position and scale in x and y plus the rotation. It runs after a tool's step, at the lock
// and when the stencil is stripped, so a drag is logged by where it ended, not by its path.
void TattooMakingPanel::RecordPlace() {
  ink::SceneObject* s = tattoo.get();
  if (!actionLog_ || !s) return;
  const ink::Transform& t = s->transform();
  actionLog_->Place(
      {{t.localPosition.x, t.localPosition.y}, {t.localScale.x, t.localScale.y}, t.localRotationZ});
}

// Turns a stencil into a finished tattoo: it can no longer be dragged and its design child is
// gone, while the painted canvas, child 0, stays on her. The caller must then clear `tattoo` or
// point it at the next stencil, as the tools act on whatever it holds.
void TattooMakingPanel::StripStencil(ink::SceneObject& stencil) {
  // Where the finger left it.
  if (&stencil == tattoo.get()) RecordPlace();
  if (auto* box = stencil.GetComponent<ink::BoxCollider>()) scene().DestroyImmediate(box);
  if (auto* drag = stencil.GetComponent<ink::DragObject>()) scene().DestroyImmediate(drag);
  if (ink::SceneObject* design = stencil.FindChild(kTattooChild)) scene().DestroyImmediate(design);
  // A finished canvas takes no more rays: the needle passing over it on the way to the next
  // stencil would otherwise lay that stencil's ink at this one's spot.
  if (ink::SceneObject* canvas = stencil.child(0)) {
    if (auto* rays = canvas->GetComponent<ink::MeshCollider>()) scene().DestroyImmediate(rays);
    // Drawn in the order the tattoos were made from now on, so the next stencil's guide lies
    // over this ink rather than under it.
    if (auto* ink = canvas->GetComponent<ink::MeshRenderer>()) ink->depth = 0;
  }
}

// Nothing in this panel clears the flag again, so after the first move OnTattooRepositionEnd no
// longer brings the hand back.
void TattooMakingPanel::StencilMoved() {
  stencilMoved_ = true;
  Show(handGesture, false);
}

ink::TexturePtr TattooMakingPanel::LightEdgeOf(const ink::Texture& design) {
  const int w = design.width(), h = design.height();
  const std::vector<uint8_t>& in = design.data();
  // Only data of four bytes a pixel passes; for anything else the result is null and PutOnDesign
  // leaves the guide without a picture.
  if (w <= 0 || h <= 0 || in.size() != size_t(w) * size_t(h) * 4) return nullptr;
  // The design over a white copy of its coverage widened by kEdge pixels (a square reach, run
  // as two passes), so a dark line keeps a light rim on dark skin.
  constexpr int kEdge = 3;
  // Two passes of 7 reads each cost 14 reads a pixel, where the full 7 x 7 square would cost 49.
  // The second pass needs the first one's complete result, hence two buffers.
  std::vector<uint8_t> rows(size_t(w) * size_t(h)), edge(size_t(w) * size_t(h));
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      uint8_t m = 0;
      for (int dx = -kEdge; dx <= kEdge; ++dx) {
        const int xx = x + dx;
        // Byte 3 of a pixel is its alpha. Neighbours beyond the border are skipped, so they count
        // as clear.
        if (xx >= 0 && xx < w) m = std::max(m, in[(size_t(y) * w + xx) * 4 + 3]);
      }
      rows[size_t(y) * w + x] = m;
    }
  // The highest value down a column of row maxima is the highest in the whole square: one opaque
  // pixel at (10, 10) ends up filling 7 to 13 on both axes.
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      uint8_t m = 0;
      for (int dy = -kEdge; dy <= kEdge; ++dy) {
        const int yy = y + dy;
        if (yy >= 0 && yy < h) m = std::max(m, rows[size_t(yy) * w + x]);
      }
      edge[size_t(y) * w + x] = m;
    }
  auto out = std::make_shared<ink::Texture>(w, h);
  out->name = design.name + " (guide)";
  std::vector<uint8_t>& px = out->mutableData();
  for (size_t i = 0; i < edge.size(); ++i) {
    // Straight alpha: the line (a) over the white rim (e).
    const float a = in[i * 4 + 3] / 255.0f, e = edge[i] / 255.0f * kGuideEdgeAlpha;
    // With a = 0.5 and e = 0.8 this gives 0.5 + 0.8 x 0.5 = 0.9, and a black line's channel comes
    // to 255 x 0.4 / 0.9, rounded to 113.
    const float outA = a + e * (1 - a);
    for (int c = 0; c < 3; ++c) {
      // Dividing by the joint alpha keeps the colour straight instead of premultiplied. Beyond the
      // rim that alpha is 0, and the test avoids dividing by it.
      const float v = outA > 0 ? (in[i * 4 + c] * a + 255.0f * e * (1 - a)) / outA : 0;
      px[i * 4 + c] = static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 255.0f)));
    }
    px[i * 4 + 3] = static_cast<uint8_t>(std::lround(outA * 255.0f));
  }
  out->Apply();
  return out;
}

void TattooMakingPanel::OnTattooItemClicked(ink::SceneObject* tattooClicked) {
  PlayButtonClick();
  designOnItsWay_.clear();  // this tap is the last: a design still on its way stays off
  if (currentTattooCategory.empty() || !tattooClicked) return;
  const int category = catalogue::CategoryIndex(currentTattooCategory);
  GameManager* gm = GameManager::Instance();
  if (category < 0 || !gm) return;
  const ItemList& list = gm->designLists[size_t(category)];
  itemsToUnlock = &list;
  int number = 0;
  // Items are named from 1 while the list counts from 0, so item "3" is list[2]. A name that is no
  // number or has no entry is logged and the tap is dropped.
  if (!NameNumber(tattooClicked, number) || number < 1 || number > static_cast<int>(list.size())) {
    ink::Log::Warning("A design item named '" + tattooClicked->name() + "' has no design in " +
                      currentTattooCategory);
    return;
  }
  const int n = number - 1;
  const BaseItemPtr& item = list[static_cast<size_t>(n)];
  // An empty entry counts as unlocked: its design is still loaded and put on.
  if (item && item->isLocked()) {
    OfferUnlock(item, std::string(catalogue::kDesignCategories[size_t(category)].offerText),
                PictureOf(tattooClicked->FindChild(kTattooChild)));
    return;
  }
  auto* assets = scene().GetModule<ink::Assets>();
  if (!assets) return;
  // Decoded on the worker, so the tap's frame does not wait for the file: the stencil goes on
  // when the design comes, and of designs tapped meanwhile only the last one goes on. The paint
  // engine reads the design texel by texel: it stays straight.
  designOnItsWay_ = assets::DesignPath(currentTattooCategory, tattooClicked->name());
  // The panel may be gone when the load ends, so the callback holds a Ref and tests it. Path,
  // category and number are captured by value, because another category may be opened meanwhile.
  // The path doubles as the ticket: a later tap, the chooser button or Done changes or clears
  // designOnItsWay_, and a design that no longer matches is dropped.
  ink::Ref<TattooMakingPanel> self(this);
  assets->LoadTextureAsync(
      designOnItsWay_, ink::TextureUse::ReadBack,
      [self, path = designOnItsWay_, category = currentTattooCategory, n](ink::TexturePtr design) {
        TattooMakingPanel* panel = self.get();
        if (!panel || panel->designOnItsWay_ != path) return;
        panel->designOnItsWay_.clear();
        panel->PutOnDesign(category, n, std::move(design));
      });
}

// Makes the stencil for a design that has arrived, hands it to the paint engine and resets the
// tools around it. A null design still gives a stencil, with no picture in its guide.
void TattooMakingPanel::PutOnDesign(const std::string& category, int n, ink::TexturePtr design) {
  GameManager* gm = GameManager::Instance();
  if (!gm) return;
  // The stencil before this one is stripped, not deleted, so its ink stays on her when another
  // design is chosen.
  if (ink::SceneObject* old = tattoo.get()) StripStencil(*old);
  if (activeBodyPortion == 0 && tattooParentUpper) {
    tattoo = ObjectRef(scene().Instantiate(tattooPrefab, tattooParentUpper.get()));
    if (tattoo) {
      ink::Transform& t = tattoo->transform();
      t.localPosition = kStencilStart;
      // Half a unit comes off each axis: a template at scale 1 starts at 0.5.
      t.localScale = t.localScale - ink::Vec3{0.5f, 0.5f, 0.5f};
    }
  }
  ink::SceneObject* stencil = tattoo.get();
  if (!stencil) return;
  stencil->SetName("TattooOnBody");
  stencil->SetActive(true);

  TattooPaint* paint = Paint();
  // Child 0 is the canvas that takes the ink, and child 1, used below, is the guide drawn for the
  // player.
  if (paint) paint->tattooObject = ObjectRef(stencil->child(0));
  // TattooCollision reads the number and category in its Start to choose the width of its probe,
  // so both must be set by the time that runs.
  gm->tattooNumber = n;
  gm->tattooCategory = category;
  if (paint) {
    if (paint->customPatterns.empty()) paint->customPatterns.resize(1);
    // The engine gets the design as it was loaded. The light rim exists only in the copy made for
    // the guide, so it does not become part of the pattern.
    paint->customPatterns[0] = design;
  }
  if (ink::SceneObject* shown = stencil->child(1))
    if (auto* w = shown->GetComponent<ink::TextureWidget>())
      w->mainTexture = design ? LightEdgeOf(*design) : nullptr;
  Show(tattooGrid, false);
  if (paint) {
    paint->isInitialized = true;
    // Comes after the canvas and the pattern are set, so that the engine starts on this stencil
    // and not on the one before.
    paint->InitializeEverything();
  }
  // The starting place is logged as well, so the log knows where a stencil sits even if it is
  // never moved.
  RecordPlace();
  if (ink::Camera* cam = ink::Camera::MainOf(scene())) cam->orthographicSize = 1;
  Show(tattooAdjustGrid, true);
  // In spite of its name this unlocks: it is the handler for a tap on the closed lock. A new
  // stencil therefore starts movable, with the adjusting tools on.
  OnLockCloseButtonClicked();
  Show(dragHint, true);
  Invoke(kDisableDragHint, kDragHintSeconds);
  // While set, the flag means the hand is still owed to the player; the first design put on uses
  // it up.
  if (gestureShown) {
    gestureShown = false;
    Show(handGesture, true);
  }
  if (paintMachine) paintMachine->transform().localPosition = machinePosition;
}

void TattooMakingPanel::OnExpandButtonClicked() {
  PlayButtonClick();
  ink::SceneObject* s = tattoo.get();
  // The limit is tested before the step, so a stencil at 0.5 still grows to 0.6 and is refused
  // from there on.
  if (!s || tattooLocked || s->transform().localScale.x > kLargestToGrow) return;
  s->transform().localScale =
      s->transform().localScale + ink::Vec3{kScaleStep, kScaleStep, kScaleStep};
  StencilMoved();
  RecordPlace();
}

void TattooMakingPanel::OnShrinkButtonClicked() {
  PlayButtonClick();
  ink::SceneObject* s = tattoo.get();
  // From 0.5 two taps lead to 0.4 and then 0.3, where the next one is refused because the scale
  // must lie above the limit.
  if (!s || tattooLocked || !(s->transform().localScale.x > kSmallestToShrink)) return;
  s->transform().localScale =
      s->transform().localScale - ink::Vec3{kScaleStep, kScaleStep, kScaleStep};
  StencilMoved();
  RecordPlace();
}

void TattooMakingPanel::OnRotateLefButtonClicked() {
  PlayButtonClick();
  if (ink::SceneObject* s = tattoo.get(); s && !tattooLocked) {
    // Left adds and right subtracts. The sum is not wrapped here, so 24 taps one way add up to 360
    // rather than returning to 0.
    s->transform().localRotationZ += kRotateStep;
    StencilMoved();
    RecordPlace();
  }
}

void TattooMakingPanel::OnRotateRightButtonClicked() {
  PlayButtonClick();
  if (ink::SceneObject* s = tattoo.get(); s && !tattooLocked) {
    s->transform().localRotationZ -= kRotateStep;
    StencilMoved();
    RecordPlace();
  }
}

void TattooMakingPanel::OnLockButtonClicked() {
  // The look on show is the state: an open lock means the stencil can still be moved, so the tap
  // fixes it, and a closed lock frees it.
  if (openLockObject && openLockObject->activeSelf())
    OnLockOpenButtonClicked();
  else
    OnLockCloseButtonClicked();
}

void TattooMakingPanel::OnLockOpenButtonClicked() {
  PlayButtonClick();
  ink::SceneObject* s = tattoo.get();
  if (!s) return;
  // Disabled rather than removed, because OnLockCloseButtonClicked has to enable both again;
  // StripStencil is what removes them for good.
  if (auto* box = s->GetComponent<ink::BoxCollider>()) box->SetEnabled(false);
  if (auto* drag = s->GetComponent<ink::DragObject>()) drag->SetEnabled(false);
  tattooLocked = true;
  RecordPlace();
  Show(openLockObject, false);
  Show(closeLockObject, true);
  if (buttonTweens.size() > 1 && buttonTweens[1]) buttonTweens[1]->SetEnabled(true);
  if (tattooColorButton) tattooColorButton->SetInteractable(true);
  Show(handGesture, false);
  Show(dragHint, false);  // locked: nothing to drag any more
  for (auto& tool : adjustTools)
    if (tool) tool->SetInteractable(false);
  // Tells OnDoneButtonClicked to keep this stencil as a tattoo instead of deleting it. Unlocking
  // does not take it back.
  painitngStarted = true;
}

void TattooMakingPanel::OnLockCloseButtonClicked() {
  ink::SceneObject* s = tattoo.get();
  if (!s) return;
  if (auto* box = s->GetComponent<ink::BoxCollider>()) box->SetEnabled(true);
  if (auto* drag = s->GetComponent<ink::DragObject>()) drag->SetEnabled(true);
  tattooLocked = false;
  Show(openLockObject, true);
  Show(closeLockObject, false);
  for (auto& tool : adjustTools)
    if (tool) tool->SetInteractable(true);
}

void TattooMakingPanel::OnDeleteButtonClicked() {
  PlayButtonClick();
  ink::SceneObject* s = tattoo.get();
  if (!s) return;
  // The machine is let go while the stencil still exists, so neither its sound nor the engine's
  // pressed state outlasts the canvas.
  ReleaseMachine();
  if (actionLog_) actionLog_->Remove();
  scene().DestroyImmediate(s);
  tattoo.reset();
  // The canvas went with its stencil, so the engine's reference to it is cleared too;
  // OnUndoButtonClicked tests that reference before it undoes anything.
  if (TattooPaint* paint = Paint()) paint->tattooObject.reset();
  Show(tattooAdjustGrid, false);
}

// Uses LockBtn without a test, so callers must have checked it, as both repositioning handlers do.
void TattooMakingPanel::TintLock(ink::Color c) {
  // The lock's own widget, and the pictures of its two looks drawn on it.
  if (auto* w = LockBtn->GetComponent<ink::Widget>()) w->color = c;
  for (const ObjectRef* look : {&openLockObject, &closeLockObject})
    if (*look)
      if (auto* picture = (*look)->GetComponent<ink::SpriteWidget>()) picture->color = c;
}

void TattooMakingPanel::DisableDragHint() {
  Show(dragHint, false);
}

// Called again and again while the probe touches the outline, so each step here must bear
// repeating. The grey only shows that the lock is blocked; switching its collider off is what
// stops the tap.
void TattooMakingPanel::OnTattooReposition() {
  Show(dragHint, true);
  Show(handGesture, false);
  if (!LockBtn) return;
  TintLock(kLockGrey);
  if (auto* box = LockBtn->GetComponent<ink::BoxCollider>()) box->SetEnabled(false);
}

// Undoes OnTattooReposition when the probe leaves an outline collider: the drag hint goes, and the
// lock gets back its white and its collider.
void TattooMakingPanel::OnTattooRepositionEnd() {
  Show(dragHint, false);
  // The hand comes back only while she has not moved the stencil yet; once she has, it has
  // taught what it had to.
  if (!stencilMoved_) Show(handGesture, true);
  if (!LockBtn) return;
  TintLock(ink::Color::White());
  if (auto* box = LockBtn->GetComponent<ink::BoxCollider>()) box->SetEnabled(true);
}

// ---------------------------------------------------------------------------------------------
// Inking

void TattooMakingPanel::OnColorGridButtonClicked() {
  PlayButtonClick();
  if (buttonTweens.size() > 1 && buttonTweens[1]) buttonTweens[1]->SetEnabled(false);
  Show(tattooAdjustGrid, false);
}

void TattooMakingPanel::OnTattooColorClicked(ink::SceneObject* colorIndex) {
  PlayButtonClick();
  // The swatch's place among the names is its colour's among tattooColors.
  const std::string name = colorIndex ? colorIndex->name() : "";
  // Names and colours are parallel lists, so the third name picks tattooColors[2]. A name that is
  // not listed, or has no colour at its place, is logged and changes nothing.
  const auto named = std::find(tattooColorNames.begin(), tattooColorNames.end(), name);
  const size_t i = static_cast<size_t>(named - tattooColorNames.begin());
  if (!colorIndex || named == tattooColorNames.end() || i >= tattooColors.size()) {
    ink::Log::Warning("A colour swatch named '" + name + "' has no colour");
    return;
  }
  const ink::Color colour = tattooColors[i];
  if (TattooPaint* paint = Paint()) paint->paintColor = ToInk(colour);
  if (machineSlotColor) machineSlotColor->color = colour;
  Show(tattooColorGrid, false);
  Show(tattooMachinePanel, true);
  // The hint for the machine comes with the first colour chosen and not with later ones.
  if (!machineHintShown_) {
    machineHintShown_ = true;
    Show(dragHint, false);  // locked: no more dragging, and the two would share a place
    Show(machineHint, true);
  }
}

void TattooMakingPanel::OnMachinePressed() {
  TattooPaint* paint = Paint();
  if (!paint) return;
  paint->machinePressed = true;
  // The engine acts on machinePressed; this second flag is the panel's own record, by which
  // ReleaseMachine can end a press whose release event never comes.
  machineHeld_ = true;
  Show(machineDot, true);
  Show(machineHint, false);
  if (auto* sm = SoundManager::Instance()) sm->PlayMachineSound();
}

void TattooMakingPanel::OnMachineReleased() {
  TattooPaint* paint = Paint();
  if (!paint) return;
  paint->machinePressed = false;
  machineHeld_ = false;
  Show(machineDot, false);
  if (auto* sm = SoundManager::Instance()) sm->StopInGameLoop();
}

// Does nothing unless the machine is held, so Delete, Done and OnDisable can each call it without
// knowing, and the loop sound is not stopped for nothing.
void TattooMakingPanel::ReleaseMachine() {
  if (machineHeld_) OnMachineReleased();
}

void TattooMakingPanel::Update() {
  // A drag does not call this panel, so a move is noticed by comparing the position with the
  // starting one. The check runs only while the hand is showing, as hiding it is what it is for.
  if (handGesture && handGesture->activeSelf() && tattoo &&
      !(tattoo->transform().localPosition == kStencilStart))
    StencilMoved();
  if (!ink::Input::GetKeyDown(ink::Key::U)) return;
  // Only where the Undo button itself could be tapped: the machine out, no popup over the studio.
  if (!tattooMachinePanel || !tattooMachinePanel->activeInHierarchy()) return;
  // With no navigation controller there is no stack to ask, and the key still undoes.
  if (auto* nav = Nav(); nav && nav->NavigationStackPeek() != GameState::InkvalePanel) return;
  OnUndoButtonClicked();
}

void TattooMakingPanel::OnUndoButtonClicked() {
  PlayButtonClick();
  if (TattooPaint* paint = Paint(); paint && paint->tattooObject) paint->DoUndo();
}

// ---------------------------------------------------------------------------------------------
// Backgrounds

void TattooMakingPanel::OnBackgroundClicked(ink::SceneObject* bgIndex) {
  PlayButtonClick();
  GameManager* gm = GameManager::Instance();
  if (!gm || !bgIndex) return;
  itemsToUnlock = &gm->backgroundList;
  int number = 0;
  // Numbered from 1 like the designs, so item "1" is the first entry of the list.
  if (!NameNumber(bgIndex, number) || number < 1 ||
      number > static_cast<int>(gm->backgroundList.size())) {
    ink::Log::Warning("A background item named '" + bgIndex->name() + "' has no background");
    return;
  }
  const BaseItemPtr& item = gm->backgroundList[static_cast<size_t>(number - 1)];
  if (item && item->isLocked()) {
    OfferUnlock(item, "Unlock Background", PictureOf(bgIndex));
    return;
  }
  if (auto* store = scene().GetModule<ink::Assets>(); store && bgTexture) {
    // Decoded on the worker, so the tap's frame does not wait for the file; the backdrop shown
    // stays until the new one comes, and only the last one chosen is put up.
    backdropOnItsWay_ = assets::BackgroundPath(bgIndex->name());
    ink::Ref<TattooMakingPanel> self(this);
    store->LoadTextureAsync(backdropOnItsWay_, ink::TextureUse::Drawn,
                            [self, path = backdropOnItsWay_](ink::TexturePtr picture) {
                              TattooMakingPanel* panel = self.get();
                              // The picture is dropped if the panel is gone, if another backdrop
                              // was chosen since, or if the widget no longer exists.
                              if (!panel || panel->backdropOnItsWay_ != path || !panel->bgTexture)
                                return;
                              panel->backdropOnItsWay_.clear();
                              // This lets go of the backdrop shown before, so the unload has to
                              // come after it to be able to free that picture.
                              panel->bgTexture->mainTexture = std::move(picture);
                              if (auto* a = panel->scene().GetModule<ink::Assets>())
                                a->UnloadUnusedAssets();
                            });
  }
  // Logged by name at the tap, without waiting for the picture; TimelapseStageNow later turns the
  // names into file paths.
  if (actionLog_) actionLog_->Backdrop(bgIndex->name());
  // Runs over all the ticks, so the one on the earlier choice goes off as the new one comes on.
  for (size_t i = 0; i < backdropTicks.size() && i < backgroundsList.size(); ++i)
    Show(backdropTicks[i], backgroundsList[i].get() == bgIndex);
  Show(bgsGrid, false);
}

// ---------------------------------------------------------------------------------------------
// Done, finish and the way out

void TattooMakingPanel::OnDoneButtonClicked() {
  ink::Ref<TattooMakingPanel> self(this);
  PlayButtonClick();
  // A zoom or a design still on its way would land after this zoom-out and leave her zoomed in.
  CancelInvoke(kSetGirlScale);
  designOnItsWay_.clear();
  ReleaseMachine();
  // A stencil that has been locked stays on her as a tattoo, stripped to its ink. One that was
  // never locked is deleted, and the log is told of its removal.
  if (painitngStarted) {
    painitngStarted = false;
    if (ink::SceneObject* s = tattoo.get()) {
      StripStencil(*s);
      tattoo.reset();
    }
  } else {
    OnDeleteButtonClicked();
    for (auto& grid : tattoosCategoryGrids) Show(grid, false);
  }
  for (auto& c : bodyColliders)
    if (c) c->SetEnabled(true);
  Show(dragHint, false);
  Show(tattooGrid, false);
  Show(tattooColorGrid, false);
  Show(toolsGrid, false);
  Show(tattooMachinePanel, false);
  // Its tools have no stencil left to work on; left up, they would stand over the zoomed-out
  // studio, the final screen and the picture the camera saves.
  Show(tattooAdjustGrid, false);
  Show(doneButton2, true);
  Show(backgroundsButton, true);
  if (GameManager* gm = GameManager::Instance()) gm->inPaintingMode = false;
  PlaySparkles(doneSparkles.get());
  // Tested after the sparkles, since what runs in that call could take the panel away, and the
  // members below must not be touched then.
  if (!self) return;
  // Position and scale change together here, with no delay as there is on the way in.
  if (girlCharacter) {
    girlCharacter->transform().localPosition = kZoomedOutPosition;
    girlCharacter->transform().localScale = girlScale;
  }
}

void TattooMakingPanel::OnDoneButton2Clicked() {
  ink::Ref<TattooMakingPanel> self(this);
  PlayButtonClick();
  for (size_t i = 0; i < 3 && i < tapGuides.size(); ++i) Show(tapGuides[i], false);
  Show(toolsGrid, false);
  PlaySparkles(doneSparkles.get());
  if (!self) return;
  Show(finalScreen, true);
  // Nothing done, nothing to replay.
  Show(timelapseButton, actionLog_ && !actionLog_->empty());
  Show(doneButton2, false);
  Show(backgroundsButton, false);
  // The backdrops' sheet goes with its button: left open, the final screen would stand over it.
  Show(bgsGrid, false);
  Show(dragHint, false);
  // Runs on beside the final screen: the prompt comes kRatePromptSeconds later and the buttons
  // work in the meantime.
  StartRoutine(ActiveRateUs());
  if (auto* ads = AdvertisementManager::Instance()) {
    ads->firstSessionPlayed(true);
    // Home and replay from here show the game-over interstitial.
    ads->LoadAheadFor(eAdsLoop::GAMEOVER);
  }
  // Home and the girls from here show the menus' page, which went when the studio opened.
  if (auto* nav = Nav()) nav->LoadAheadFor(GameState::MainMenu);
}

ink::Routine TattooMakingPanel::ActiveRateUs() {
  co_await ink::WaitForSeconds{kRatePromptSeconds};
  // Looked up after the wait, so the decision rests on the state of that moment; the player may
  // have rated the game by then.
  GameManager* gm = GameManager::Instance();
  if (!gm || gm->Game_Rated() || gm->isRate) co_return;
  // Set before the prompt goes up, so finishing another tattoo while it stays set does not ask
  // again.
  gm->isRate = true;
  // The finish's burst ends as the prompt comes, not to go on under its dimmer.
  if (auto* sparkles = EmitShineParticles::Instance()) sparkles->EndBurst();
  if (auto* nav = Nav()) nav->PushPanel(GameState::RateUs);
}

void TattooMakingPanel::OnNextCharacterButtonClicked() {
  PlayButtonClick();
  // Leave runs here only if no question was put. Otherwise the tap ends with the popup, and
  // OnLeaveStudioConfirmed goes on from there.
  if (!AskBeforeLeaving(WayOut::Girls)) Leave(WayOut::Girls);
}

void TattooMakingPanel::OnHomeButtonClicked() {
  PlayButtonClick();
  if (!AskBeforeLeaving(WayOut::Home)) Leave(WayOut::Home);
}

void TattooMakingPanel::OnReplayButtonClicked() {
  PlayButtonClick();
  if (!AskBeforeLeaving(WayOut::Replay)) Leave(WayOut::Replay);
}

// Returns true when the popup is up and the caller must wait for its answer, and false when it may
// leave now. On the final screen the work is done, so nothing is asked.
bool TattooMakingPanel::AskBeforeLeaving(WayOut way) {
  if (finalScreen && finalScreen->activeSelf()) return false;
  // Work is either the live stencil or whatever is left in the upper back's container, such as
  // tattoos finished earlier in the visit.
  const bool workOnHer = tattoo || (tattooParentUpper && !tattooParentUpper->children().empty());
  if (!workOnHer) return false;
  auto* nav = Nav();
  // If the popup cannot be shown the player leaves without being asked, rather than having a
  // button that does nothing.
  if (!nav || !nav->GetMenuForState(GameState::LeaveStudioPopup)) return false;
  // Stored before the popup opens, because its message carries no destination.
  askedWayOut_ = way;
  nav->PushPanel(GameState::LeaveStudioPopup);
  return true;
}

void TattooMakingPanel::OnLeaveStudioConfirmed() {
  const WayOut way = askedWayOut_;
  // Cleared before leaving, so a second message finds None and Leave does nothing.
  askedWayOut_ = WayOut::None;
  Leave(way);
}

void TattooMakingPanel::Leave(WayOut way) {
  auto* nav = Nav();
  switch (way) {
    case WayOut::None:
      return;
    case WayOut::Girls:
      if (nav) nav->PopMenuToState(GameState::SelectionPanel);
      return;
    case WayOut::Home:
    case WayOut::Replay:
      // Home and replay share the banner and interstitial steps and differ only in the state they
      // pop to; the way to the girls has neither step.
      HideBannerAd();
      LeaveFinalScreenAd();
      if (nav)
        nav->PopMenuToState(way == WayOut::Home ? GameState::MainMenu : GameState::InkvalePanel);
      return;
  }
}

void TattooMakingPanel::OnGirlIconClicked() {
  ink::Links::Open(identity::StorePage(identity::kCompanionPackageId));
}

void TattooMakingPanel::OnUnlockCharacterClicked(ink::SceneObject* sp) {
  PlayButtonClick();
  GameManager* gm = GameManager::Instance();
  // The offer below is for the third character, index 2, so a shorter list ends the call.
  if (!gm || gm->characterList.size() < 3) return;
  ink::TexturePtr picture;
  if (sp)
    if (auto* w = sp->GetComponent<ink::TextureWidget>()) picture = w->mainTexture;
  OfferUnlock(gm->characterList[2], "Emelda", picture);
}

void TattooMakingPanel::OnShareButtonClicked() {
  PlayButtonClick();
  if (auto* share = NativeShareTest::Instance()) share->OnShare();
}

void TattooMakingPanel::OnTimelapseButtonClicked() {
  PlayButtonClick();
  if (!actionLog_ || actionLog_->empty()) return;
  auto* nav = Nav();
  if (!nav) return;
  nav->PushPanel(GameState::TimelapsePopup);
  // Looked for only after the push, since the popup has to be live to be found. It is handed a
  // copy of the log, so what is recorded here later does not change the replay under way.
  ink::SceneObject* live = nav->FindInLive(GameState::TimelapsePopup, "");
  if (auto* popup = live ? live->GetComponent<TimelapsePopup>() : nullptr)
    popup->Begin(std::make_shared<const ActionLog>(*actionLog_), TimelapseStageNow());
}

// Gathers what the replay needs to redraw the studio: matrices, sizes and picture paths. Parts
// that are missing keep the stage's defaults.
TimelapseStage TattooMakingPanel::TimelapseStageNow() {
  TimelapseStage stage;
  // Page units: the studio's root is the page.
  const ink::Mat4 toPage = object().transform().WorldToLocal();
  if (girlTexture) {
    // Read from right to left: a point on the picture goes to world space first and from there
    // into the page's units.
    stage.girlToPage = toPage * girlTexture->object().transform().LocalToWorld();
    stage.girlSize = {girlTexture->width, girlTexture->height};
  }
  if (tattooParentUpper)
    stage.containerToPage = toPage * tattooParentUpper->transform().LocalToWorld();
  stage.stencilSize = stencilCanvasSize;
  if (auto* assets = scene().GetModule<ink::Assets>()) {
    GameManager* gm = GameManager::Instance();
    stage.girlPicture =
        assets->ResolvePath(assets::GirlPath(gm ? gm->selectedCharacterIndex : 0), ".png");
    // Added apart from the loop below, which covers only the backdrops named in the log.
    stage.backdrops[""] = assets->ResolvePath(assets::BackgroundPath(kFirstBackdrop), ".png");
    if (actionLog_)
      for (const std::string& name : actionLog_->backdropNames())
        stage.backdrops[name] = assets->ResolvePath(assets::BackgroundPath(name), ".png");
  }
  return stage;
}

void TattooMakingPanel::OfferUnlock(const BaseItemPtr& item, const std::string& text,
                                    ink::TexturePtr picture) {
  // Filled in before the popup is pushed, so the item, text and picture are in place when it
  // opens.
  if (auto* offer = UnlockOffer::Instance()) {
    offer->itemToUnlock = item;
    offer->itemToUnlockText = text;
    offer->itemToUnlockTexture = std::move(picture);
  }
  if (auto* nav = Nav()) nav->PushPanel(GameState::WatchVideoPopUp);
}

// The log is compared before it is cleared: if another studio has already given the engine its own
// log, that one must stay.
void TattooMakingPanel::OnDestroy() {
  // The engine outlives the studio: it stops recording into this visit's log.
  if (TattooPaint* paint = Paint(); paint && paint->actionLog == actionLog_)
    paint->actionLog.reset();
}

void TattooMakingPanel::OnDisable() {
  // Leaving the studio with the machine held: the buzz and the ink stop with it.
  ReleaseMachine();
}

}  // namespace inkvale
