// Test fixture for whole menu flows: the real content (scenes, prefabs, settings) booted from
// the start scene in a fresh data folder, driven by button names as the console drives it.
#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "content/content.h"
#include "content/settings.h"
#include "engine/core/inspector.h"
#include "engine/core/resources.h"
#include "engine/core/scene.h"
#include "engine/services/ads.h"
#include "engine/services/analytics.h"
#include "engine/ui/event_system.h"
#include "tests/game/core/TempDataFolder.h"

namespace game::testing {

class MenuWorld : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Engine::Reset();
    engine::SceneManager::Clear();
    engine::Resources::Clear();
    engine::Analytics::Reset();
    engine::Ads::Reset();  // a provider left by an earlier test would already be initialised
    content::RegisterAll();
    content::ApplySettings(R"({"ads": {"appOpen": false}})");  // keeps the timings free of app-open ads
  }
  void TearDown() override {
    engine::Engine::Reset();
    engine::Analytics::Reset();
  }

  void Boot() {
    engine::SceneManager::LoadNow(0);
    Run(0.5f);
  }
  void Run(float seconds) {
    for (float t = 0; t < seconds; t += 1.0f / 60.0f) engine::Engine::Get().Frame(1.0f / 60.0f);
  }
  // Presses the first shown, clickable button of that name, then lets a few frames pass.
  bool Click(const std::string& name) {
    engine::Button* b = engine::EventSystem::FindClickableButton(name);
    if (!b) return false;
    b->Press();
    Run(0.1f);
    return true;
  }
  std::string Scene() const { return engine::SceneManager::GetActiveScene().name; }
  nlohmann::json Print(const char* topic) const { return engine::Inspector::Print(topic); }
  std::vector<std::string> ShownMenus() const { return Print("menus")["menus"]; }
  std::vector<std::string> DesignEvents() const {
    std::vector<std::string> events;
    std::ifstream in(data.File("analytics.jsonl"));
    for (std::string line; std::getline(in, line);) {
      auto j = nlohmann::json::parse(line);
      if (j["type"] == "design") events.push_back(j["event"]);
    }
    return events;
  }

  TempDataFolder data;
};

}  // namespace game::testing
