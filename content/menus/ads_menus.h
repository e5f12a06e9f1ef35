// The ad service's screens (ads_menus.cpp).
#pragma once

namespace content {

inline constexpr const char* kAdsLoadPannelPath = "uGUIMenus/AdsLoadPannel";

void RegisterAdsMenus();     // "NoMoreAds", "AdsLoadPannel"
void BuildHouseAdOverlay();  // the house-ad panel over every canvas; survives scene loads

}  // namespace content
