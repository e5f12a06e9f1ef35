/*
 * Mutes and unmutes the sound and music groups independently, reading the settings afresh at each
 * call, so a group switched off between Silence and Restore stays muted.
 */
#include "game/ui/ResultAudio.h"

#include "game/core/ServiceLink.h"
#include "game/core/UserPrefs.h"

namespace game::result_audio {

void Silence() {
  SoundEventSink* sound = SoundManagerLink::Get();
  if (!sound) return;
  if (UserPrefs::isSound) sound->MuteSound();
  if (UserPrefs::isMusic) sound->MuteMusic();
}

void Restore() {
  SoundEventSink* sound = SoundManagerLink::Get();
  if (!sound) return;
  if (UserPrefs::isSound) sound->UnMuteSound();
  if (UserPrefs::isMusic) sound->UnMuteMusic();
}

}  // namespace game::result_audio
