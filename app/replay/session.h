// --record and --replay on the command line: the header a recording starts with, and a replay's
// set-up from it (a scratch data folder holding the recorded files; the recorded seed, frame
// time, window and settings).
#pragma once

#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "app/options.h"
#include "app/replay/replay_file.h"

namespace app::replay {

// What the run starts from: options, the settings file, the data folder's start files.
nlohmann::json RecordingHeader(const AppOptions& opt, bool headless);

// Reads opt.replay and sets `opt` up as the recording was. Returns -1 to go on (with `out`
// filled), or the exit code after a line on stderr: 2 for an unreadable file or another version.
int PrepareReplay(AppOptions& opt, std::optional<Recording>& out);

// Removes a replay's scratch data folder.
void RemoveScratch(const AppOptions& opt);

}  // namespace app::replay
