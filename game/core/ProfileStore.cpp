#include "game/core/ProfileStore.h"

#include <memory>
#include <optional>

#include "engine/core/log.h"
#include "engine/services/device.h"
#include "game/core/AtomicFile.h"
#include "game/core/ProfileFormat.h"

namespace game {
namespace {

std::unique_ptr<ProfileStore>& Shared() {
  static std::unique_ptr<ProfileStore> store;
  return store;
}

}  // namespace

ProfileStore& ProfileStore::Instance() {
  auto& store = Shared();
  if (!store) store = std::make_unique<ProfileStore>(engine::Device::persistentDataPath() + "/" + std::string(kFileName));
  return *store;
}

void ProfileStore::ResetInstance() { Shared().reset(); }

ProfileStore::ProfileStore(std::string filePath) : path_(std::move(filePath)) {
  std::optional<std::string> text = ReadWholeFile(path_);
  if (!text) return;  // a first run: no file is not an error
  ParsedProfile parsed = ParseProfile(*text);
  table_ = std::move(parsed.table);
  damaged_ = parsed.damaged;
  originalText_ = std::move(*text);
}

void ProfileStore::Set(std::string_view key, ProfileValue value) {
  table_.Set(key, std::move(value));
  changed_ = true;
}

void ProfileStore::SetInt(std::string_view key, std::int32_t value) { Set(key, value); }
void ProfileStore::SetBool(std::string_view key, bool value) { Set(key, value); }

template <class T>
T ProfileStore::Get(std::string_view key, T defaultValue) {
  if (const ProfileValue* v = table_.Find(key)) {
    if (const T* typed = std::get_if<T>(v)) return *typed;
    engine::Log::Warning("PlayerPrefs: \"" + std::string(key) + "\" is stored as " + std::string(TypeName(*v)) +
                         ", using the default");
    damaged_ = true;
  }
  Set(key, defaultValue);
  return defaultValue;
}

std::int32_t ProfileStore::GetInt(std::string_view key, std::int32_t defaultValue) {
  return Get<std::int32_t>(key, defaultValue);
}
bool ProfileStore::GetBool(std::string_view key, bool defaultValue) { return Get<bool>(key, defaultValue); }

void ProfileStore::KeepDamagedCopy() {
  std::string copy = path_ + std::string(kDamagedCopySuffix);
  std::string error;
  if (WriteFileAtomically(copy, originalText_, &error))
    engine::Log::Warning("PlayerPrefs: the damaged profile was kept as " + copy);
  else
    engine::Log::Warning("PlayerPrefs: could not keep the damaged profile as " + copy + " (" + error + ")");
}

bool ProfileStore::Flush() {
  if (!changed_) return true;
  if (damaged_) KeepDamagedCopy();
  std::string text = SerializeProfile(table_);
  std::string error;
  if (!WriteFileAtomically(path_, text, &error)) {
    engine::Log::Warning("PlayerPrefs:Flush() opening file for writing failed: " + path_);
    engine::Log::Info("PlayerPrefs:Flush() " + error);
    return false;
  }
  damaged_ = false;
  originalText_ = std::move(text);
  return true;
}

}  // namespace game
