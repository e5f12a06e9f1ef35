// Every live component listed by its concrete type, so a find by type looks only at the
// components that can be of that type instead of walking the scene. Which concrete types
// answer an asked type (itself, or a base or interface of them) is learnt once per pair.
#pragma once

#include <cstddef>
#include <cstdint>
#include <typeinfo>
#include <vector>

namespace engine {

class Component;

namespace detail {

// Every component of one concrete type, in no order; each knows its place.
struct TypeBucket {
  const std::type_info* type = nullptr;
  std::vector<Component*> items;
};

// The bucket of concrete type `type`, made on first use; stable for the life of the process.
int BucketFor(const std::type_info& type);
template <class T>
int BucketOf() {
  static const int bucket = BucketFor(typeid(T));
  return bucket;
}

void IndexComponent(Component* c, int bucket);
void UnindexComponent(Component* c);

// The concrete types that are an asked type, grown as new types appear.
class TypeQuery {
 public:
  using IsA = bool (*)(const Component*);
  explicit TypeQuery(IsA isA) : isA_(isA) {}
  const std::vector<const TypeBucket*>& Buckets();

 private:
  IsA isA_;
  size_t seen_ = 0;            // buckets looked at so far
  std::vector<int> pending_;   // buckets that were empty when looked at: not decided yet
  std::vector<const TypeBucket*> matching_;
};

template <class T>
TypeQuery& QueryOf() {
  static TypeQuery query([](const Component* c) { return dynamic_cast<const T*>(c) != nullptr; });
  return query;
}

}  // namespace detail
}  // namespace engine
