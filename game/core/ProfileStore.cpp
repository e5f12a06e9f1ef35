/*
 * Loads the profile text once in the constructor, serves typed reads and writes from the in-memory
 * table, and turns that table back into a file on Flush(). Two flags steer the rewrite: changed_
 * says whether there is anything to write, and damaged_ makes the next rewrite keep the old file
 * aside first. Both a file that could not be read in full and a value read under the wrong type
 * raise damaged_, and it falls only after a successful write.
 */
#include "game/core/ProfileStore.h"

#include <algorithm>
#include <cstddef>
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

// Changes not yet flushed are lost, and references obtained from Instance() dangle afterwards.
void ProfileStore::ResetInstance() { Shared().reset(); }

ProfileStore::ProfileStore(std::string filePath) : path_(std::move(filePath)) {
  RemoveStaleTemporaries(path_);
  RemoveStaleTemporaries(path_ + std::string(kDamagedCopySuffix));
  FileRead file = ReadRegularFile(path_, kMaxFileBytes);
  std::string_view readable = file.text;
  switch (file.status) {
    case ReadStatus::Missing: return;  // a first run: no file is not an error
    case ReadStatus::Ok: break;
    case ReadStatus::NotRegular:
      engine::Log::Warning("PlayerPrefs: " + path_ + " is not a regular file; the profile starts from its defaults");
      break;
    case ReadStatus::Failed:
      engine::Log::Warning("PlayerPrefs: cannot read " + path_ + " (" + file.error +
                           "); the profile starts from its defaults");
      break;
    case ReadStatus::TooLarge:
      // The record the limit cuts through could read as a wrong value; only whole ones count.
      readable = readable.substr(0, std::min(readable.size(), readable.rfind(kRecordSeparator)));
      // With no separator before the limit, rfind gives npos and min keeps the full size; not even
      // one record is known to be whole, so none is used.
      if (readable.size() == file.text.size()) readable = {};
      engine::Log::Warning("PlayerPrefs: " + path_ + " is larger than " + std::to_string(kMaxFileBytes >> 20) +
                           " MiB; only the records before that are read");
      break;
  }
  // readable points into file.text, so parsing must come before that string is moved into
  // originalText_.
  ParsedProfile parsed = ParseProfile(readable);
  table_ = std::move(parsed.table);
  damaged_ = parsed.damaged || file.status != ReadStatus::Ok;
  originalText_ = std::move(file.text);
}

void ProfileStore::Set(std::string_view key, ProfileValue value) {
  table_.Set(key, std::move(value));
  // Raised even when the new value equals the old one, and not lowered by Flush().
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
    // The default stored below replaces the value of the other type, so the old file must be kept
    // before the next rewrite.
    damaged_ = true;
  }
  Set(key, defaultValue);
  return defaultValue;
}

std::int32_t ProfileStore::GetInt(std::string_view key, std::int32_t defaultValue) {
  return Get<std::int32_t>(key, defaultValue);
}
bool ProfileStore::GetBool(std::string_view key, bool defaultValue) { return Get<bool>(key, defaultValue); }

bool ProfileStore::KeepDamagedCopy(std::string* error) {
  std::string copy = path_ + std::string(kDamagedCopySuffix);
  if (!KeepAside(path_, copy, originalText_, error)) {
    *error = "could not keep the damaged profile as " + copy + ", so it is not replaced (" + *error + ")";
    return false;
  }
  engine::Log::Warning("PlayerPrefs: the damaged profile was kept as " + copy);
  return true;
}

bool ProfileStore::Flush() {
  if (!changed_) return true;
  std::string text = SerializeProfile(table_);
  std::string error;
  // The copy comes first: if it fails, short-circuiting skips the write and the profile is not
  // replaced. After either failure the flags and the table are unchanged, so a later call starts
  // over.
  if ((damaged_ && !KeepDamagedCopy(&error)) || !WriteFileAtomically(path_, text, &error)) {
    engine::Log::Warning("PlayerPrefs:Flush() opening file for writing failed: " + path_);
    engine::Log::Warning("PlayerPrefs:Flush() " + error);
    return false;
  }
  damaged_ = false;
  originalText_ = std::move(text);
  return true;
}

}  // namespace game
