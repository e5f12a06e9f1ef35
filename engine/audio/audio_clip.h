// AudioClip: a named sound — its length, and where its samples come from (a WAV file, samples
// in memory, or nothing: a timing-only clip for headless content and tests). The clip library
// below keeps clips by name for the whole run; sources hold shared pointers, so a clip stays
// valid while something plays it even if the library drops it.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class AudioClip;
using AudioClipPtr = std::shared_ptr<const AudioClip>;

class AudioClip {
 public:
  const std::string& name() const { return name_; }
  float length() const { return length_; }  // seconds
  int frequency() const { return frequency_; }  // samples per second; 0 for timing-only clips
  int channels() const { return channels_; }
  const std::string& path() const { return path_; }               // "" unless loaded from a file
  const std::vector<int16_t>& samples() const { return samples_; }  // interleaved; empty unless created from samples
  bool hasAudio() const { return !path_.empty() || !samples_.empty(); }
  uint64_t id() const { return id_; }  // unique for the run

  // The library. Each call replaces an earlier clip of the same name.
  static AudioClipPtr Register(std::string name, float lengthSeconds);  // timing only
  static AudioClipPtr Create(std::string name, std::vector<int16_t> samples, int channels, int frequency);
  // Reads a WAV file; null (and an error line) when it can't be read.
  static AudioClipPtr LoadFile(std::string name, const std::string& path);
  // Loads every .wav in the folder, named by file name without ".wav"; returns how many.
  static int LoadFolder(const std::string& folder);
  static AudioClipPtr Find(std::string_view name);  // null when unknown
  static std::vector<std::string> Names();
  static void Clear();

 private:
  AudioClip() = default;
  static AudioClipPtr Keep(std::shared_ptr<AudioClip> clip);

  std::string name_;
  float length_ = 0.0f;
  int frequency_ = 0;
  int channels_ = 0;
  std::string path_;
  std::vector<int16_t> samples_;
  uint64_t id_ = 0;
};

}  // namespace engine
