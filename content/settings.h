// The game's settings: content/settings.json is built in as the defaults; --config FILE may
// replace them at start-up. Fills game::GameSettings; other sections belong to their readers.
#pragma once

#include <string>
#include <string_view>

namespace content {

std::string_view DefaultSettingsJson();

// Applies a settings document. A malformed document or a wrong-typed value changes nothing
// and returns false with *error saying why; missing keys keep their current values.
bool ApplySettings(std::string_view jsonText, std::string* error = nullptr);
bool ApplySettingsFile(const std::string& path, std::string* error = nullptr);

}  // namespace content
