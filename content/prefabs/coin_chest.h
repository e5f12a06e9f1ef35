// The level's collectibles (coin_chest.cpp).
#pragma once

namespace content {

inline constexpr const char* kCoinChestPath = "Props/CoinChest";
inline constexpr const char* kBonesPilePath = "Props/BonesPile";

void RegisterCollectibles();

}  // namespace content
