// Test fixture helper: a fresh data folder per test, with the profile store and the static
// profile/session state reset so each case starts as a first run of the game.
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/log.h"
#include "engine/services/device.h"
#include "game/core/AtomicFile.h"
#include "game/core/Constants.h"
#include "game/core/ProfileStore.h"
#include "game/core/UserPrefs.h"
#include "game/core/Variables.h"

namespace game::testing {

class TempDataFolder {
 public:
  TempDataFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "croc-test-XXXXXX").string();
    path_ = ::mkdtemp(pattern.data());
    engine::Device::SetPersistentDataPath(path_);
    ProfileStore::ResetInstance();
    UserPrefs::ResetToDefaults();
    Variables::Reset();
    Constants::ResetSession();
    engine::Log::StartCapture();
  }
  ~TempDataFolder() {
    engine::Log::StopCapture();
    ProfileStore::ResetInstance();
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }

  const std::string& path() const { return path_; }
  std::string File(const std::string& name) const { return path_ + "/" + name; }
  std::string Prefs() const { return File("PlayerPrefs.txt"); }

  void Write(const std::string& name, const std::string& text) const {
    std::ofstream(File(name), std::ios::binary) << text;
  }
  std::string Read(const std::string& name) const { return ReadWholeFile(File(name)).value_or("<missing>"); }
  bool Exists(const std::string& name) const { return std::filesystem::exists(File(name)); }

  // Simulates the next start of the game: the store forgets memory and re-reads the file.
  static void Restart() {
    ProfileStore::ResetInstance();
    UserPrefs::ResetToDefaults();
  }

 private:
  std::string path_;
};

}  // namespace game::testing
