// Static multicast events. Handlers may be added or removed while the event is being raised:
// a handler removed during a raise is not called afterwards, one added is called from the
// next raise on. Handlers can be keyed by an owner so a component can drop all of its own.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

namespace engine {

template <class... Args>
class Event {
 public:
  using Handler = std::function<void(Args...)>;
  using Id = uint64_t;

  Id Add(Handler h) { return Add(nullptr, std::move(h)); }
  // An empty handler is not added (its id, 0, removes nothing).
  Id Add(const void* owner, Handler h) {
    if (!h) return 0;
    Id id = ++nextId_;
    entries_.push_back({id, owner, std::move(h), true});
    return id;
  }
  void Remove(Id id) {
    for (auto& e : entries_)
      if (e.id == id) e.live = false;
    Compact();
  }
  void Remove(const void* owner) {
    for (auto& e : entries_)
      if (owner && e.owner == owner) e.live = false;
    Compact();
  }
  void Clear() {
    for (auto& e : entries_) e.live = false;
    Compact();
  }
  size_t count() const {
    size_t n = 0;
    for (auto& e : entries_) n += e.live ? 1 : 0;
    return n;
  }
  void Raise(Args... args) {
    ++raising_;
    size_t n = entries_.size();  // handlers added during the raise wait for the next one
    for (size_t i = 0; i < n; ++i) {
      if (!entries_[i].live) continue;
      Handler h = entries_[i].fn;  // a copy: the vector may grow while it runs
      h(args...);
    }
    --raising_;
    Compact();
  }
  void operator()(Args... args) { Raise(args...); }

 private:
  struct Entry {
    Id id;
    const void* owner;
    Handler fn;
    bool live;
  };
  void Compact() {
    if (raising_ > 0) return;
    std::erase_if(entries_, [](const Entry& e) { return !e.live; });
  }
  std::vector<Entry> entries_;
  Id nextId_ = 0;
  int raising_ = 0;
};

}  // namespace engine
