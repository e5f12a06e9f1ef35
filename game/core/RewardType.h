// What a watched reward video grants. Screens write it into Variables::rewardType just before
// asking for a video; the reward dispatcher reads it when the video reports the reward.
#pragma once

#include <cstdint>
#include <string_view>

namespace game {

enum class RewardType : std::int32_t {
  LEVEL_UNLOCK = 0,
  MASSACRE_MODE_UNLOCK = 1,
  MaxKill_Mode_Unlock = 2,
  GET_COIN_Pack0 = 3,
  GET_COIN_Pack1 = 4,
  GET_COIN_Pack2 = 5,
  GET_COIN_Pack3 = 6,
  UNLOCK_TEXTURE = 7,
  LEVEL_FAIL_SKIP = 8,
  ADD_TIME = 9,
  BUY_ATTACK = 10,
};

constexpr std::string_view ToString(RewardType r) {
  switch (r) {
    case RewardType::LEVEL_UNLOCK: return "LEVEL_UNLOCK";
    case RewardType::MASSACRE_MODE_UNLOCK: return "MASSACRE_MODE_UNLOCK";
    case RewardType::MaxKill_Mode_Unlock: return "MaxKill_Mode_Unlock";
    case RewardType::GET_COIN_Pack0: return "GET_COIN_Pack0";
    case RewardType::GET_COIN_Pack1: return "GET_COIN_Pack1";
    case RewardType::GET_COIN_Pack2: return "GET_COIN_Pack2";
    case RewardType::GET_COIN_Pack3: return "GET_COIN_Pack3";
    case RewardType::UNLOCK_TEXTURE: return "UNLOCK_TEXTURE";
    case RewardType::LEVEL_FAIL_SKIP: return "LEVEL_FAIL_SKIP";
    case RewardType::ADD_TIME: return "ADD_TIME";
    case RewardType::BUY_ATTACK: return "BUY_ATTACK";
  }
  return "?";
}

}  // namespace game
