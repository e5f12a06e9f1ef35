// The game's settings: content/settings.json is built in as the defaults; --config FILE may
// replace them at start-up. Fills game::GameSettings; other sections belong to their readers.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace content {

std::string_view DefaultSettingsJson();

// Applies a settings document. A malformed document or a wrong-typed value changes nothing
// and returns false with *error saying why; missing keys keep their current values; a key no
// reader knows is named in a warning and ignored.
bool ApplySettings(std::string_view jsonText, std::string* error = nullptr);
bool ApplySettingsFile(const std::string& path, std::string* error = nullptr);

// The sections and "section.key" names of a document that are no setting (none for a document
// that is not a JSON object).
std::vector<std::string> UnknownSettings(std::string_view jsonText);

}  // namespace content
