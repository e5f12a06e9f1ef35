/*
 * Forwards a component's state changes, delayed calls and timed sequences to the Engine singleton,
 * which keeps the schedules. Only message handlers are stored here, found by a linear search on
 * their name. An Invoke carries just a name, which the engine hands to ReceiveMessage when the
 * call falls due.
 */
#include "engine/core/component.h"

#include "engine/core/engine.h"
#include "engine/core/type_index.h"

namespace engine {

Component::~Component() { detail::UnindexComponent(this); }

const std::string& Component::name() const { return gameObject_->name(); }
const std::string& Component::tag() const { return gameObject_->tag(); }
bool Component::CompareTag(std::string_view t) const { return gameObject_->tag() == t; }

void Component::setEnabled(bool on) {
  if (enabled_ == on) return;
  // Set before the call, because the engine reads enabled_ to choose between activating and
  // deactivating.
  enabled_ = on;
  Engine::Get().ComponentEnabledChanged(this);
}

void Component::RegisterMessage(std::string name, std::function<void()> fn) {
  RegisterMessage(std::move(name), std::function<void(const MessageArg&)>([f = std::move(fn)](const MessageArg&) { f(); }));
}

void Component::RegisterMessage(std::string name, std::function<void(const MessageArg&)> fn) {
  // One handler per name: registering a name again replaces its function.
  for (auto& h : handlers_)
    if (h.name == name) {
      h.fn = std::move(fn);
      return;
    }
  handlers_.push_back({std::move(name), std::move(fn)});
}

bool Component::ReceiveMessage(std::string_view name, const MessageArg& arg) {
  for (auto& h : handlers_)
    if (h.name == name) {
      auto fn = h.fn;  // the handler may register more handlers
      fn(arg);
      return true;
    }
  return false;
}

bool Component::HasMessage(std::string_view name) const {
  for (auto& h : handlers_)
    if (h.name == name) return true;
  return false;
}

Behaviour::~Behaviour() = default;

void Behaviour::Invoke(const std::string& name, float delay) { Engine::Get().ScheduleInvoke(this, name, delay, -1); }
void Behaviour::InvokeRepeating(const std::string& name, float delay, float rate) {
  // A rate of zero or less becomes -1, which makes it a single call.
  Engine::Get().ScheduleInvoke(this, name, delay, rate > 0 ? rate : -1);
}
void Behaviour::CancelInvoke() { Engine::Get().CancelInvokes(this, nullptr); }
void Behaviour::CancelInvoke(const std::string& name) { Engine::Get().CancelInvokes(this, &name); }
bool Behaviour::IsInvoking(const std::string& name) const { return Engine::Get().HasInvoke(this, &name); }
bool Behaviour::IsInvoking() const { return Engine::Get().HasInvoke(this, nullptr); }

CoroutineHandle Behaviour::StartCoroutine(Coroutine co) { return Engine::Get().StartCoroutine(this, std::move(co)); }
void Behaviour::StopCoroutine(const CoroutineHandle& h) {
  // An empty handle must stop here: a null state would mean every sequence of this behaviour.
  if (h.valid()) Engine::Get().StopCoroutines(this, h.state().get());
}
void Behaviour::StopAllCoroutines() { Engine::Get().StopCoroutines(this, nullptr); }

}  // namespace engine
