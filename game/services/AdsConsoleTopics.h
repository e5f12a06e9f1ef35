// The console's view of the ad service: `print ads`, `set ads.KEY VALUE` (provider: house or
// scripted, then the provider's own keys), `ads watch` / `ads close` to finish the shown ad
// either way, and `app pause` / `app resume` for the system's pause and return.
#pragma once

namespace game {

void RegisterAdsConsoleTopics();

}  // namespace game
