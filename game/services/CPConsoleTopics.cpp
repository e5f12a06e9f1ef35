/*
 * Answers the inspector's "cp" print topic with one JSON object built afresh for each request.
 * PrintCP reads the tile, the interstitial panel and the feed handler through their public members
 * and changes none of them, while Picture turns a texture name into its size.
 * RegisterCPConsoleTopics has to run before the topic can be printed.
 */
#include "game/services/CPConsoleTopics.h"

#include "engine/core/inspector.h"
#include "engine/render/painter.h"
#include "game/services/CPHandler.h"
#include "game/services/CP_Interstitial.h"
#include "game/services/CP_Single.h"

namespace game {
namespace {

// Null for an empty name and also for one the painter does not hold, so the two look alike in the
// output.
nlohmann::json Picture(const std::string& name) {
  const engine::PainterTexture* t = name.empty() ? nullptr : engine::Painter::FindTexture(name);
  if (!t) return nullptr;
  return {{"texture", name}, {"width", t->width}, {"height", t->height}};
}

nlohmann::json PrintCP() {
  // Filled before the handler is looked up, so that the early return without a handler still
  // reports both; each stays null when no such object is found.
  nlohmann::json tile = nullptr, panel = nullptr;
  if (auto* single = engine::GameObject::FindObjectOfType<CP_Single>())
    tile = {{"gameName", single->gameNameText ? single->gameNameText->text : ""},
            {"bundleID", single->bundleID},
            {"downloaded", single->_cpDownloadData.has_value()}};
  if (auto* inter = engine::GameObject::FindObjectOfType<CP_Interstitial>())
    panel = {{"gameName", inter->gameNameText ? inter->gameNameText->text : ""},
             {"bundleID", inter->bundleID},
             {"downloaded", inter->_cpDownloadData.has_value()}};
  CPHandler* handler = CPHandler::Instance.get();
  if (!handler) return {{"exists", false}, {"tile", tile}, {"interstitial", panel}};
  nlohmann::json entries = nlohmann::json::array();
  for (const CPDownloadData& d : handler->cpDownloadedData) {
    entries.push_back({{"gameName", d.gameName},
                       {"bundleID", d.bundleID},
                       {"priority", d.priority},
                       {"largeCP", Picture(d.largeCP)},
                       {"smallCP", Picture(d.smallCP)}});
  }
  return {{"exists", true},
          {"state", CPHandler::ToString(handler->state())},
          {"isInternetConnected", handler->isInternetConnected},
          {"feedEntries", handler->crossPromotionData.size()},
          {"entries", entries},
          {"tile", tile},
          {"interstitial", panel}};
}

}  // namespace

void RegisterCPConsoleTopics() {
  engine::Inspector::RegisterPrint("cp", [](std::string_view) { return PrintCP(); });
}

}  // namespace game
