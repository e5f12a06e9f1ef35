// What the local ad providers read, apart from the service itself, so that the settings reader
// links without the whole ad service (the settings fuzz target).
#include "engine/services/ads.h"

namespace engine {

AdSettings Ads::settings;

}  // namespace engine
