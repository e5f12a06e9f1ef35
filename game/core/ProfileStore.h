// The file-backed key/value store behind the player profile. Process-wide: opened on first use,
// it reads "PlayerPrefs.txt" from the data folder once and afterwards works on memory; Flush()
// (called only by UserPrefs::Save) rewrites the whole file atomically. Main thread only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "game/core/ProfileTable.h"

namespace game {

class ProfileStore {
 public:
  static constexpr std::string_view kFileName = "PlayerPrefs.txt";
  static constexpr std::string_view kDamagedCopySuffix = ".bad";
  // Far above any real profile (a few kilobytes); a larger file is damage.
  static constexpr std::size_t kMaxFileBytes = std::size_t{16} << 20;

  // The process-wide store; the first call reads the file from the persistent data folder.
  static ProfileStore& Instance();
  // Drops the process-wide store so the next Instance() reads the file again (tests).
  static void ResetInstance();

  explicit ProfileStore(std::string filePath);

  void SetInt(std::string_view key, std::int32_t value);
  void SetBool(std::string_view key, bool value);
  // A missing key (or one stored as another type) is inserted with the default, which is returned.
  std::int32_t GetInt(std::string_view key, std::int32_t defaultValue);
  bool GetBool(std::string_view key, bool defaultValue);

  // Rewrites the file when anything changed since the store was opened. False when the write
  // failed: the old file stays whole and the next Flush() tries again.
  bool Flush();

  bool changed() const { return changed_; }
  const std::string& filePath() const { return path_; }
  const ProfileTable& table() const { return table_; }

 private:
  template <class T>
  T Get(std::string_view key, T defaultValue);
  void Set(std::string_view key, ProfileValue value);
  bool KeepDamagedCopy(std::string* error);

  std::string path_;
  ProfileTable table_;
  bool changed_ = false;
  std::string originalText_;  // the file as last read or written, where no hard link can keep it
  bool damaged_ = false;      // the next rewrite must first keep the file beside it as ".bad"
};

}  // namespace game
