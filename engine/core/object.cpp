/*
 * Numbers objects upwards from 1 and, on destruction, marks the shared token dead and counts it.
 */
#include "engine/core/object.h"

namespace engine {
namespace {
int64_t g_nextId = 1;
uint64_t g_freed = 0;
}  // namespace

uint64_t Object::freedCount() { return g_freed; }

Object::Object() : life_(std::make_shared<detail::Liveness>()), id_(g_nextId++) {}

Object::~Object() {
  life_->alive = false;
  ++g_freed;
}

}  // namespace engine
