/*
 * Keeps the global pause and volume in plain variables; playing sources pick up a change at their
 * next sync.
 */
#include "engine/audio/audio_listener.h"

#include <algorithm>

namespace engine {

namespace {
bool g_pause = false;
float g_volume = 1.0f;
}  // namespace

bool AudioListener::pause() { return g_pause; }
void AudioListener::setPause(bool paused) { g_pause = paused; }
float AudioListener::volume() { return g_volume; }
void AudioListener::setVolume(float v) { g_volume = std::clamp(v, 0.0f, 1.0f); }

}  // namespace engine
