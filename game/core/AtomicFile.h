// Whole-file reads and crash-safe whole-file writes for the game's small save files.
// A write goes to "<path>.tmp" in the same folder, is flushed to disk and then renamed over the
// target, so a crash or a full disk at any point leaves either the old or the new file whole.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace game {

// The file's bytes, or nullopt when it does not exist or cannot be read.
std::optional<std::string> ReadWholeFile(const std::string& path);

// Replaces path with data. On failure the old file is untouched, the temporary file is removed
// and *error (when given) says what failed.
bool WriteFileAtomically(const std::string& path, std::string_view data, std::string* error = nullptr);

}  // namespace game
