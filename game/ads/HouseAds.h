#pragma once
// The house adapters: our own promotion of the companion game, so every ad path is real and
// playable without a network. Each shows an overlay built by the scene (drawn above every panel,
// taking every tap while shown). They stand for no outside network: GetAdNetworkInfo is DEFAULT.
//
// How ready they get follows the run's --ads mode: house (loaded a short while after start and
// after each show, and not before their pictures are there), none (never ready, never shown),
// instant (ready at once; a video ends after one frame).
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Label.h"
#include "game/ads/BasicAdNetwork.h"
#include "game/common/RunOptions.h"
#include "game/shell/FullPageAd.h"

namespace inkvale {

// A strip along the bottom edge of the page.
class HouseBannerAd : public BasicAdNetwork {
 public:
  ink::Ref<ink::SceneObject> strip;  // scene configuration
  AdsMode mode = AdsMode::House;

  void InitNetwork() override;
  void ShowAd() override;
  void HideAd() override;
  // A tap on the strip opens the companion game's store page.
  void OnBannerClicked();
};

// A full-page picture with a close button; ready through SetInterstitialAdReady a short while
// after InitNetwork and after each show.
class HouseInterstitialAd : public BasicAdNetwork, public FullPageAd {
 public:
  static constexpr float kLoadSeconds = 3;
  ink::Ref<ink::SceneObject> page;  // scene configuration
  AdsMode mode = AdsMode::House;

  void InitNetwork() override;
  void ShowAd() override;
  void OnCloseClicked();
  void OnInstallClicked();
  bool showing() const override;
  void OnBackKey() override { OnCloseClicked(); }
  void LoadAhead() override;

  void OnCreate() override;

 private:
  void AdLoaded();
  void Load();
};

// A rewarded "video": a full-page animated promotion of about five seconds with a countdown.
// Its close button appears when the countdown ends; closing then raises the reward notice
// "RewardUser" to every active object. The back key closes it at any time, and closing early
// grants nothing.
class HouseRewardedVideoAd : public BasicAdNetwork, public FullPageAd {
 public:
  static constexpr float kLoadSeconds = 2;
  static constexpr float kVideoSeconds = 5;
  // One picture of the promotion: hidden when the video starts, shown `at` seconds in, when the
  // tweens on its own object (its entrance) play from their start. Motion that goes on for the
  // rest of the video (a pulse, a bob) sits on its children.
  struct Layer {
    ink::Ref<ink::SceneObject> object;
    float at = 0;
  };
  ink::Ref<ink::SceneObject> page;         // scene configuration
  ink::Ref<ink::SceneObject> countdown;    // scene configuration: the ring, hidden at the end
  ink::Ref<ink::Label> secondsLeft;        // scene configuration: the number on the ring
  ink::Ref<ink::SceneObject> closeButton;  // scene configuration
  std::vector<Layer> layers;               // scene configuration
  AdsMode mode = AdsMode::House;

  void InitNetwork() override;
  void ShowAd() override;
  bool isAdReady() override { return loaded_; }
  void OnCloseClicked();
  // The call to action opens the companion game's store page; the video plays on.
  void OnInstallClicked();
  bool showing() const override;
  // Closes the video at any time; before its end it grants nothing.
  void OnBackKey() override { Close(ended_); }
  bool watchedToTheEnd() const { return ended_; }
  float played() const { return played_; }

  void OnCreate() override;
  void Update() override;

 private:
  void Load();
  void VideoLoaded();
  void Close(bool reward);
  // Shows every layer whose time has come (all of them once the video has ended).
  void ShowLayersUpTo(float seconds);

  bool loaded_ = false;
  bool ended_ = false;
  float played_ = 0;  // seconds of the video shown
  std::vector<bool> layerShown_;
};

}  // namespace inkvale
