#include "engine/core/type_index.h"

#include <deque>
#include <typeindex>
#include <unordered_map>

#include "engine/core/game_object.h"

namespace engine {
namespace detail {
namespace {

// Never freed, like the engine whose components they list. A deque keeps buckets in place.
struct Index {
  std::deque<TypeBucket> buckets;
  std::unordered_map<std::type_index, int> byType;
};

Index& TheIndex() {
  static auto* index = new Index();
  return *index;
}

}  // namespace

int BucketFor(const std::type_info& type) {
  Index& index = TheIndex();
  auto [it, added] = index.byType.emplace(std::type_index(type), static_cast<int>(index.buckets.size()));
  if (added) index.buckets.push_back(TypeBucket{&type, {}});
  return it->second;
}

void IndexComponent(Component* c, int bucket) {
  auto& items = TheIndex().buckets[static_cast<size_t>(bucket)].items;
  c->typeBucket_ = bucket;
  c->typeSlot_ = items.size();
  items.push_back(c);
}

void UnindexComponent(Component* c) {
  if (c->typeBucket_ < 0) return;
  auto& items = TheIndex().buckets[static_cast<size_t>(c->typeBucket_)].items;
  const size_t slot = c->typeSlot_;
  c->typeBucket_ = -1;
  if (slot >= items.size() || items[slot] != c) return;
  Component* last = items.back();
  items[slot] = last;
  last->typeSlot_ = slot;
  items.pop_back();
}

const std::vector<const TypeBucket*>& TypeQuery::Buckets() {
  const auto& buckets = TheIndex().buckets;
  for (; seen_ < buckets.size(); ++seen_) pending_.push_back(static_cast<int>(seen_));
  // A type is decided on one live component of it; an empty bucket has none to ask yet.
  for (size_t i = 0; i < pending_.size();) {
    const TypeBucket& b = buckets[static_cast<size_t>(pending_[i])];
    if (b.items.empty()) {
      ++i;
      continue;
    }
    if (isA_(b.items.front())) matching_.push_back(&b);
    pending_[i] = pending_.back();
    pending_.pop_back();
  }
  return matching_;
}

}  // namespace detail
}  // namespace engine
