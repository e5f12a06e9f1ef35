/*
 * Entries sit in a vector in order of first insertion, while index_ maps each key to its position
 * there. Replacing a value leaves both the position and the index alone.
 */
#include "game/core/ProfileTable.h"

namespace game {

std::string_view TypeName(const ProfileValue& v) {
  struct Names {
    std::string_view operator()(std::int32_t) const { return "System.Int32"; }
    std::string_view operator()(bool) const { return "System.Boolean"; }
    std::string_view operator()(float) const { return "System.Single"; }
    std::string_view operator()(const std::string&) const { return "System.String"; }
  };
  return std::visit(Names{}, v);
}

void ProfileTable::Set(std::string_view key, ProfileValue value) {
  auto it = index_.find(std::string(key));
  if (it != index_.end()) {
    entries_[it->second].second = std::move(value);
    return;
  }
  // The size before the append is the new entry's position, so this must precede the emplace_back.
  index_.emplace(std::string(key), entries_.size());
  entries_.emplace_back(std::string(key), std::move(value));
}

const ProfileValue* ProfileTable::Find(std::string_view key) const {
  auto it = index_.find(std::string(key));
  // The pointer goes into the vector; inserting a new key may invalidate it.
  return it == index_.end() ? nullptr : &entries_[it->second].second;
}

}  // namespace game
