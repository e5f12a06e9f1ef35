// Whole-file reads and crash-safe whole-file writes for the game's small save files.
// A write goes to a temporary file of its own in the same folder (a fresh name, created
// exclusively and never through a symlink), is flushed to disk and then renamed over the
// target, so a crash or a full disk at any point leaves either the old or the new file whole.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace game {

enum class ReadStatus {
  Ok,
  Missing,     // nothing at the path
  NotRegular,  // a FIFO, a device, a folder, ... (nothing is read from it)
  TooLarge,    // text holds the first maxBytes only
  Failed,      // it exists but could not be read; error says why
};

struct FileRead {
  ReadStatus status = ReadStatus::Missing;
  std::string text;
  std::string error;
};

// Reads a regular file (a symlink to one counts) of at most maxBytes without ever blocking on
// what is not a file.
FileRead ReadRegularFile(const std::string& path, std::size_t maxBytes);

// The file's bytes, or nullopt when it is missing, not a regular file or cannot be read.
std::optional<std::string> ReadWholeFile(const std::string& path);

// Replaces path with data. On failure the old file is untouched, the temporary file is removed
// and *error (when given) says which step failed and why.
bool WriteFileAtomically(const std::string& path, std::string_view data, std::string* error = nullptr);

// Makes `copy` a second name of whatever is at `path` now (replacing an older `copy`), falling
// back to writing `fallbackText` where hard links are not available. False with *error when
// neither worked; true also when nothing is at path.
bool KeepAside(const std::string& path, const std::string& copy, std::string_view fallbackText, std::string* error);

// Removes the temporary files that writes of path left behind when the process died. Only
// safe while no other process writes beside path (the game holds the data folder's lock).
void RemoveStaleTemporaries(const std::string& path);

}  // namespace game
