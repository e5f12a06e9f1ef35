// WAV files for the audio module (private): the format of a file, and 16-bit PCM samples
// packed into a WAV image in memory (how the mixer takes samples that have no file).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace engine::wav {

struct Format {
  int frequency = 0;
  int channels = 0;
  int64_t frames = 0;  // samples per channel
};

bool ReadFormat(const std::string& path, Format& out, std::string& error);
std::vector<uint8_t> Encode(const std::vector<int16_t>& samples, int channels, int frequency);

}  // namespace engine::wav
