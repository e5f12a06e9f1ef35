/*
 * Opens movie files with FFmpeg, either to read their duration and streams or to decode their
 * pictures to RGBA. PlayFullScreen resolves the name against the media folder, probes the file,
 * and only then hands it to the installed player, adding the time spent there to a total that
 * TakeHeldSeconds empties. The player, folder override, frame listener and total are process-wide
 * and unlocked. VideoDecoder works apart from them: Open has to succeed first, then each Next call
 * runs file reader and codec until one picture comes out.
 */
#include "engine/services/video.h"


#include <chrono>
#include <filesystem>

#include "engine/core/log.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libswscale/swscale.h>
}

namespace engine {
namespace {

// A function-local static is built on first use, so a setter may run before this file's other
// globals exist. An empty function means no player.
Video::Player& InstalledPlayer() {
  static Video::Player p;
  return p;
}
std::string& MediaOverride() {
  static std::string s;
  return s;
}
std::function<void(double)>& FrameListener() {
  static std::function<void(double)> f;
  return f;
}
double& HeldSeconds() {
  static double s = 0.0;
  return s;
}

std::string AvError(int err) {
  char buf[128] = "";
  av_strerror(err, buf, sizeof buf);
  return buf;
}

// Linux only, through /proc. A failed lookup gives an empty path instead of an exception.
std::filesystem::path ProgramFolder() {
  std::error_code ec;
  auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  return ec ? std::filesystem::path() : exe.parent_path();
}

}  // namespace

VideoInfo Video::Probe(const std::string& path) {
  VideoInfo info;
  AVFormatContext* fmt = nullptr;
  int r = avformat_open_input(&fmt, path.c_str(), nullptr, nullptr);
  // On failure avformat_open_input frees the context itself, so only the exits after this one
  // close it.
  if (r < 0) {
    info.error = AvError(r);
    return info;
  }
  if ((r = avformat_find_stream_info(fmt, nullptr)) < 0) {
    info.error = AvError(r);
    avformat_close_input(&fmt);
    return info;
  }
  for (unsigned i = 0; i < fmt->nb_streams; ++i) {
    const AVCodecParameters* p = fmt->streams[i]->codecpar;
    if (p->codec_type == AVMEDIA_TYPE_VIDEO) {
      // The first video stream sets the size; further ones are only counted.
      if (info.videoStreams++ == 0) {
        info.width = p->width;
        info.height = p->height;
      }
    } else if (p->codec_type == AVMEDIA_TYPE_AUDIO) {
      ++info.audioStreams;
    }
  }
  // The duration counts microseconds: 2500000 becomes 2.5 s. An unknown duration is a negative
  // marker, so seconds stays 0.
  if (fmt->duration > 0) info.seconds = static_cast<double>(fmt->duration) / AV_TIME_BASE;
  avformat_close_input(&fmt);
  info.ok = info.videoStreams > 0 && info.width > 0 && info.height > 0;
  if (!info.ok) info.error = "no video stream";
  return info;
}

VideoInfo Video::PlayFullScreen(std::string_view fileName) {
  const std::string path = (std::filesystem::path(MediaFolder()) / std::string(fileName)).string();
  VideoInfo info = Probe(path);
  if (!info.ok) {
    Log::Infof("Video {}: cannot play ({})", path, info.error);
    return info;
  }
  Log::Infof("Video {}: {:.2f} s, {}x{}, {} video and {} audio streams", path, info.seconds, info.width, info.height,
             info.videoStreams, info.audioStreams);
  if (Player& player = InstalledPlayer()) {
    const auto start = std::chrono::steady_clock::now();
    player(path, info);
    // Adds rather than assigns, so movies of 3 s and 4 s played between two TakeHeldSeconds calls
    // report 7.
    HeldSeconds() += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  }
  return info;
}

void Video::FramePresented(double seconds) {
  // Calling an empty std::function throws, hence the test.
  if (FrameListener()) FrameListener()(seconds);
}
void Video::SetFrameListener(std::function<void(double)> listener) { FrameListener() = std::move(listener); }

void Video::SetPlayer(Player player) { InstalledPlayer() = std::move(player); }

void Video::SetMediaFolder(std::string folder) { MediaOverride() = std::move(folder); }

// The override wins, then the folder beside the program, then `compiledIn`. PlayFullScreen passes
// no `compiledIn`, so with neither of the others the name is resolved against the working
// directory.
std::string Video::MediaFolder(std::string_view compiledIn) {
  if (!MediaOverride().empty()) return MediaOverride();
  std::error_code ec;
  std::filesystem::path beside = ProgramFolder() / "media";
  if (!beside.empty() && std::filesystem::is_directory(beside, ec)) return beside.string();
  return std::string(compiledIn);
}

double Video::TakeHeldSeconds() {
  double s = HeldSeconds();
  HeldSeconds() = 0.0;
  return s;
}

struct VideoDecoder::Impl {
  AVFormatContext* fmt = nullptr;
  AVCodecContext* dec = nullptr;
  SwsContext* sws = nullptr;
  AVFrame* frame = nullptr;
  AVPacket* pkt = nullptr;
  int stream = -1;
  bool flushing = false;
  // These FFmpeg calls accept null, so an Impl whose Open failed halfway, or never ran, is
  // released the same way.
  ~Impl() {
    sws_freeContext(sws);
    av_frame_free(&frame);
    av_packet_free(&pkt);
    avcodec_free_context(&dec);
    avformat_close_input(&fmt);
  }
};

VideoDecoder::VideoDecoder() : impl_(new Impl) {}
VideoDecoder::~VideoDecoder() { delete impl_; }
int VideoDecoder::width() const { return impl_->dec ? impl_->dec->width : 0; }
int VideoDecoder::height() const { return impl_->dec ? impl_->dec->height : 0; }

bool VideoDecoder::Open(const std::string& path, std::string* error) {
  Impl& m = *impl_;
  auto fail = [&](const std::string& why) {
    if (error) *error = why;
    return false;
  };
  int r = avformat_open_input(&m.fmt, path.c_str(), nullptr, nullptr);
  if (r < 0) return fail(AvError(r));
  if ((r = avformat_find_stream_info(m.fmt, nullptr)) < 0) return fail(AvError(r));
  const AVCodec* codec = nullptr;
  m.stream = av_find_best_stream(m.fmt, AVMEDIA_TYPE_VIDEO, -1, -1, &codec, 0);
  if (m.stream < 0 || !codec) return fail("no video stream");
  m.dec = avcodec_alloc_context3(codec);
  avcodec_parameters_to_context(m.dec, m.fmt->streams[m.stream]->codecpar);
  if ((r = avcodec_open2(m.dec, codec, nullptr)) < 0) return fail(AvError(r));
  m.frame = av_frame_alloc();
  m.pkt = av_packet_alloc();
  return true;
}

// The codec may need several packets before it yields a picture, so this alternates between asking
// for a frame and feeding one packet of the chosen stream.
bool VideoDecoder::Next(std::vector<unsigned char>& rgba, double& seconds) {
  Impl& m = *impl_;
  if (!m.dec) return false;
  for (;;) {
    int r = avcodec_receive_frame(m.dec, m.frame);
    if (r == 0) {
      const int w = m.frame->width, h = m.frame->height;
      // Reuses the converter while size and pixel format stay the same, and replaces it if they
      // change mid-stream.
      m.sws = sws_getCachedContext(m.sws, w, h, static_cast<AVPixelFormat>(m.frame->format), w, h, AV_PIX_FMT_RGBA,
                                   SWS_BILINEAR, nullptr, nullptr, nullptr);
      if (!m.sws) return false;
      // Rows are packed without padding: 640x360 gives a stride of 2560 and 921600 bytes.
      rgba.resize(size_t(w) * size_t(h) * 4);
      uint8_t* dst[1] = {rgba.data()};
      const int stride[1] = {w * 4};
      sws_scale(m.sws, m.frame->data, m.frame->linesize, 0, h, dst, stride);
      const AVRational tb = m.fmt->streams[m.stream]->time_base;
      // Timestamps count in the stream's time base: 180000 at 1/90000 is 2 s. A frame without one
      // reports 0.
      const int64_t pts = m.frame->best_effort_timestamp == AV_NOPTS_VALUE ? 0 : m.frame->best_effort_timestamp;
      seconds = static_cast<double>(pts) * av_q2d(tb);
      return true;
    }
    // EAGAIN only means the codec wants more input; any other code ends the movie.
    if (r == AVERROR_EOF || (r != AVERROR(EAGAIN))) return false;
    if (m.flushing) return false;
    // Feed the next packet of our stream, or start flushing at the end of the file.
    for (;;) {
      r = av_read_frame(m.fmt, m.pkt);
      if (r < 0) {
        // Any read failure counts as the end of the file. The null packet makes the codec release
        // the frames it still holds back, which later rounds collect.
        m.flushing = true;
        avcodec_send_packet(m.dec, nullptr);
        break;
      }
      // Must be read before av_packet_unref, which resets the packet's fields.
      const bool ours = m.pkt->stream_index == m.stream;
      if (ours) r = avcodec_send_packet(m.dec, m.pkt);
      av_packet_unref(m.pkt);
      if (ours) {
        if (r < 0 && r != AVERROR(EAGAIN)) return false;
        break;
      }
    }
  }
}

}  // namespace engine
