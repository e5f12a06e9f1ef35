#include "engine/core/object.h"

namespace engine {
namespace {
int64_t g_nextId = 1;
}

Object::Object() : life_(std::make_shared<detail::Liveness>()), id_(g_nextId++) {}

Object::~Object() { life_->alive = false; }

}  // namespace engine
