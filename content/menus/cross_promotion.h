// The promotion panels as a scene editor would set them: the built-in entries (the settings'
// promotion list, which the house ads show too; one of them this very game), the promotion tile
// that menu screens carry and the interstitial panel on the persistent overlay.
#pragma once

#include <vector>

#include "engine/core/engine.h"
#include "engine/core/math.h"
#include "game/services/CPHandler.h"

namespace content {

// The settings' promotion entries as the panels' backups; their pictures are the generated ones.
std::vector<game::CPDownloadData> BuiltInPromotionEntries();

// A pulsing CP_Single tile under parent, at a position in canvas units.
engine::GameObject* AddPromotionTile(engine::GameObject* parent, engine::Vector2 position);

// The CP_Interstitial panel under parent, hidden; returns its root.
engine::GameObject* BuildInterstitialPromotion(engine::GameObject* parent);

}  // namespace content
