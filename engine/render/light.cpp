/*
 * Keeps the living lights in one list that constructors append to and destructors erase from; Main
 * scans it from the oldest.
 */
#include "engine/render/light.h"

#include <algorithm>

namespace engine {
namespace {

std::vector<Light*>& Registry() {
  // Built on first use, so it exists before the first light registers.
  static std::vector<Light*> all;
  return all;
}

}  // namespace

Light::Light() { Registry().push_back(this); }
Light::~Light() { std::erase(Registry(), this); }

const std::vector<Light*>& Light::All() { return Registry(); }

Light* Light::Main() {
  for (Light* l : Registry())
    if (l->isActiveAndEnabled()) return l;
  return nullptr;
}

}  // namespace engine
