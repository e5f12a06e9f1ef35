// The device's video player: full-screen playback of a movie from the application's media
// files, the game suspended while it plays. Files are opened with FFmpeg's libraries. Headless
// runs only probe the file (duration, streams) and return at once; the desktop installs a
// player that shows the frames in its window. Either way the log names the file and its
// duration; a missing or broken file logs one line. The wall-clock time a movie held the
// program is kept for the desktop loop to leave out of its next frame.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct VideoInfo {
  bool ok = false;
  std::string error;       // why the file could not be read, when !ok
  double seconds = 0.0;    // duration
  int width = 0, height = 0;
  int videoStreams = 0, audioStreams = 0;
};

class Video {
 public:
  // Reads the container and its streams without decoding.
  static VideoInfo Probe(const std::string& path);

  // Plays `fileName` from the media folder on the device's player and returns when it ends.
  static VideoInfo PlayFullScreen(std::string_view fileName);

  // The desktop's player: shows the already-probed file and returns when it ends.
  using Player = std::function<void(const std::string& path, const VideoInfo& info)>;
  static void SetPlayer(Player player);  // empty: probe only (headless)

  // The application's media files: "media" beside the running program, else `compiledIn`.
  static void SetMediaFolder(std::string folder);
  static std::string MediaFolder(std::string_view compiledIn = {});

  // Players call this after showing each frame (at `seconds` into the movie); tests listen.
  static void FramePresented(double seconds);
  static void SetFrameListener(std::function<void(double seconds)> listener);

  // Wall-clock seconds spent in players since the last call.
  static double TakeHeldSeconds();
};

// Decodes a movie's video stream into RGBA frames, one at a time (the desktop's player).
class VideoDecoder {
 public:
  VideoDecoder();
  ~VideoDecoder();
  VideoDecoder(const VideoDecoder&) = delete;
  VideoDecoder& operator=(const VideoDecoder&) = delete;

  bool Open(const std::string& path, std::string* error = nullptr);
  // The next frame into `rgba` (width * height * 4 bytes) and its time in seconds; false at
  // the end or on a broken frame.
  bool Next(std::vector<unsigned char>& rgba, double& seconds);
  int width() const;
  int height() const;

 private:
  struct Impl;
  Impl* impl_;
};

}  // namespace engine
