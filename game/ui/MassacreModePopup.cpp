/*
 * Serves a request recorded in Variables::currentButtonClick: Start picks the text from it, and
 * the video button turns it into a reward type.
 */
#include "game/ui/MassacreModePopup.h"

#include "game/core/ServiceLink.h"
#include "game/core/Variables.h"

namespace game {

void MassacreModePopup::Start() {
  if (Variables::currentButtonClick != Variables::ButtonClick::UNLOCK_TEXTURE) return;
  if (UNLOCK_TEXTURE_TEXT) UNLOCK_TEXTURE_TEXT->SetActive(true);
  if (headingTxt) headingTxt->text = "Crocodile Unlock";
}

void MassacreModePopup::ButtonOk() { engine::Destroy(&gameObject()); }

void MassacreModePopup::OnWatchVideoMassacreModeButtonClick() {
  // Set before the ad is requested, so the reward kind is known once the video ends.
  if (Variables::currentButtonClick == Variables::ButtonClick::UNLOCK_TEXTURE)
    Variables::rewardType = RewardType::UNLOCK_TEXTURE;
  if (AdRequests* ads = AdsLink::Get()) ads->ShowRewardedAd();
  engine::Destroy(&gameObject());
}

}  // namespace game
