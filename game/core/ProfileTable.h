// The profile store's in-memory table: text keys to typed values, kept in insertion order so a
// rewrite lists the keys in the order they were first stored. Owned by ProfileStore.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <variant>
#include <vector>

namespace game {

// The four kinds a profile value can have; the file names them by their type names.
using ProfileValue = std::variant<std::int32_t, bool, float, std::string>;

std::string_view TypeName(const ProfileValue& v);  // "System.Int32", "System.Boolean", ...

class ProfileTable {
 public:
  using Entry = std::pair<std::string, ProfileValue>;

  // Inserts the key or replaces its value in place.
  void Set(std::string_view key, ProfileValue value);
  const ProfileValue* Find(std::string_view key) const;
  bool Contains(std::string_view key) const { return Find(key) != nullptr; }

  const std::vector<Entry>& entries() const { return entries_; }
  std::size_t size() const { return entries_.size(); }
  bool empty() const { return entries_.empty(); }

 private:
  std::vector<Entry> entries_;
  std::unordered_map<std::string, std::size_t> index_;
};

}  // namespace game
