// How the page splits its assets between two downloads (web/pack.py reads this): the folders
// it fetches after its first frame ("later FOLDER"), and the pictures inside them that the
// first screens load all the same ("first NAME", an asset name as the game loads it): the daily
// bonus's designs and their thumbnails, the surprise box's prizes and the menu's house banner.
// The studio waits for the later files; the house ads load once theirs are there.
#include <cstdio>
#include <string>

#include "game/common/AssetPaths.h"
#include "game/scene/RewardValues.h"

int main() {
  namespace assets = inkvale::assets;
  namespace values = inkvale::rewardvalues;
  for (const char* folder : {assets::kDesignsFolder, assets::kBackgroundsFolder,
                             assets::kThumbsFolder, assets::kAdsFolder})
    std::printf("later %s\n", folder);
  const auto first = [](const std::string& name) { std::printf("first %s\n", name.c_str()); };
  for (const auto& d : values::kBonusDesigns) {
    first(d.Path());
    first(d.ThumbPath());
  }
  for (const auto& p : values::kSurprisePrizes) first(p.Path());
  first(assets::kAdBanner);
  return 0;
}
