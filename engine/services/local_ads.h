// The two local ad providers.
//
// House ads (the default): an in-process service on its own worker thread. It reports
// initialisation `initialiseSeconds` after the request, answers loads `latencySeconds` later
// (filled with probability `fill`, from its own seeded generator), and plays a shown ad for
// `videoSeconds` (app-open: `appOpenSeconds`), after which the reward is earned and the ad closes
// by itself; closing early earns nothing. Every event is raised on the worker thread.
//
// Scripted (tests, console scenarios): the same event model with no delays and no thread; a shown
// ad stays until `ads watch` (FinishShownAd) or `ads close` (CloseShownAd); `set ads.ready`,
// `set ads.fill` and `set ads.initialised` decide what loads and when initialisation completes.
//
// Both take `set ads.KEY VALUE` for: fill (0..1), ready (any|rewarded|interstitial|none: which
// reward kind loads fill; anything but rewarded also drops a loaded reward video), initialised
// (false holds the initialisation completion until set true), latencySeconds, videoSeconds.
#pragma once

#include <memory>

#include "engine/services/ads.h"

namespace engine {

std::unique_ptr<AdProvider> MakeHouseAdProvider(const AdSettings& settings);
std::unique_ptr<AdProvider> MakeScriptedAdProvider(const AdSettings& settings);

}  // namespace engine
