/*
 * Registers the two ad components under their scene names, binding the menu reference of GoogleAds
 * and giving both components named handlers, so that scene data can refer to their load, show and
 * destroy actions.
 */
#include "Scripts/Ads/GoogleAds.h"
#include "Scripts/Ads/GoogleAdsBanner.h"
#include "Scripts/HamburgerMenu/HamburgerMenu.h"
#include "engine/scene/Registry.h"

namespace game {

void RegisterAdsComponents(engine::Registry& registry) {
    registry.Register<GoogleAds>("GoogleAds")
        .Field("hamburgerMenu", &GoogleAds::hamburgerMenu)
        .Handler("LoadAd", &GoogleAds::LoadAd)
        .Handler("ShowAd", &GoogleAds::ShowAd)
        .Handler("DestroyAd", &GoogleAds::DestroyAd);

    registry.Register<GoogleAdsBanner>("GoogleAdsBanner")
        .Handler("CreateBannerView", &GoogleAdsBanner::CreateBannerView)
        .Handler("LoadAd", &GoogleAdsBanner::LoadAd)
        .Handler("DestroyBannerView", &GoogleAdsBanner::DestroyBannerView);
}

}  // namespace game
