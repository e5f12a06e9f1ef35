/*
 * Reads a WAV file's rate, channel count and length through SDL, and packs 16-bit samples into a
 * WAV image appended front to back, low byte first.
 */
#include "engine/audio/wav_file.h"

#include <SDL.h>

namespace engine::wav {

bool ReadFormat(const std::string& path, Format& out, std::string& error) {
  SDL_AudioSpec format;
  Uint8* buffer = nullptr;
  Uint32 bytes = 0;
  // On failure only `error` is written and `out` keeps its old values.
  if (!SDL_LoadWAV(path.c_str(), &format, &buffer, &bytes)) {
    error = SDL_GetError();
    return false;
  }
  int frameBytes = SDL_AUDIO_BITSIZE(format.format) / 8 * format.channels;
  out.frequency = format.freq;
  out.channels = format.channels;
  // 16-bit stereo makes 4-byte frames, so 400 bytes give 100 frames; a zero frame size yields 0
  // instead of dividing.
  out.frames = frameBytes > 0 ? bytes / frameBytes : 0;
  SDL_FreeWAV(buffer);
  return true;
}

namespace {
void Put32(std::vector<uint8_t>& b, uint32_t v) {
  for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(v >> (8 * i)));
}
void Put16(std::vector<uint8_t>& b, uint16_t v) {
  b.push_back(static_cast<uint8_t>(v));
  b.push_back(static_cast<uint8_t>(v >> 8));
}
void PutTag(std::vector<uint8_t>& b, const char* tag) {
  for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(tag[i]));
}
}  // namespace

std::vector<uint8_t> Encode(const std::vector<int16_t>& samples, int channels, int frequency) {
  const uint32_t dataBytes = static_cast<uint32_t>(samples.size() * 2);
  std::vector<uint8_t> b;
  b.reserve(44 + dataBytes);
  PutTag(b, "RIFF");
  // Counts the bytes after this field: 4 for WAVE, 24 for the fmt chunk, 8 for the data header,
  // then the samples.
  Put32(b, 36 + dataBytes);
  PutTag(b, "WAVE");
  PutTag(b, "fmt ");
  Put32(b, 16);
  Put16(b, 1);  // PCM
  Put16(b, static_cast<uint16_t>(channels));
  Put32(b, static_cast<uint32_t>(frequency));
  Put32(b, static_cast<uint32_t>(frequency * channels * 2));
  Put16(b, static_cast<uint16_t>(channels * 2));
  Put16(b, 16);
  PutTag(b, "data");
  Put32(b, dataBytes);
  // The cast keeps the bit pattern: -2 becomes 0xFFFE, stored as FE FF.
  for (int16_t s : samples) Put16(b, static_cast<uint16_t>(s));
  return b;
}

}  // namespace engine::wav
