// make_intro_movie: renders the intro movie — the game's title over the coast at sunrise, the
// sea rolling in and the title fading up — and encodes it with libavcodec into an .mp4:
//   make_intro_movie OUTPUT.mp4 [SECONDS]
// Everything is drawn here from shapes and a built-in pixel font, so the build needs no
// downloaded asset; encoding is single-threaded and bit-exact, so every run writes the same file.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/opt.h>
#include <libswscale/swscale.h>
}

namespace {

// main draws each frame into one Canvas through Draw, converts its RGB pixels to YUV, hands them
// to the encoder and lets Drain move finished packets into the muxer. Draw depends only on the
// time and the movie's length, so frames carry no state from one to the next. The order in main
// matters: the encoder is opened before its parameters are copied to the stream, the header is
// written before the first packet, and the encoder is flushed before the trailer.
constexpr int kWidth = 960, kHeight = 540, kFps = 25;

struct Rgb {
  float r, g, b;
};
// t is not clamped: 0 gives a, 1 gives b, and values outside that range run past them, so callers
// keep t within 0 to 1.
Rgb Mix(Rgb a, Rgb b, float t) { return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t}; }

// 5 x 7 capitals, one row per byte (high bit on the left), for the letters of the title.
struct Glyph {
  char c;
  // Only the top five bits are used, column 0 being 0x80 and column 4 being 0x08. The 0x20 rows of
  // 'I' therefore light column 2, the middle.
  uint8_t rows[7];
};
constexpr Glyph kFont[] = {
    {'A', {0x70, 0x88, 0x88, 0xF8, 0x88, 0x88, 0x88}}, {'C', {0x70, 0x88, 0x80, 0x80, 0x80, 0x88, 0x70}},
    {'D', {0xF0, 0x88, 0x88, 0x88, 0x88, 0x88, 0xF0}}, {'E', {0xF8, 0x80, 0x80, 0xF0, 0x80, 0x80, 0xF8}},
    {'I', {0x70, 0x20, 0x20, 0x20, 0x20, 0x20, 0x70}}, {'L', {0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0xF8}},
    {'O', {0x70, 0x88, 0x88, 0x88, 0x88, 0x88, 0x70}}, {'R', {0xF0, 0x88, 0x88, 0xF0, 0xA0, 0x90, 0x88}},
    {'S', {0x78, 0x80, 0x80, 0x70, 0x08, 0x08, 0xF0}}, {'T', {0xF8, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20}},
};

const Glyph* Find(char c) {
  for (const Glyph& g : kFont)
    if (g.c == c) return &g;
  return nullptr;
}

class Canvas {
 public:
  Canvas() : px_(size_t(kWidth) * kHeight * 3) {}
  // Pixels off the canvas are dropped, so shapes may overlap its edges. Alpha blends the colour
  // over what is already there, which makes drawing order matter.
  void Set(int x, int y, Rgb c, float alpha = 1.0f) {
    if (x < 0 || y < 0 || x >= kWidth || y >= kHeight) return;
    uint8_t* p = &px_[(size_t(y) * kWidth + x) * 3];
    auto put = [&](uint8_t& v, float f) {
      v = static_cast<uint8_t>(std::clamp(v + (f * 255.0f - v) * alpha, 0.0f, 255.0f));
    };
    put(p[0], c.r);
    put(p[1], c.g);
    put(p[2], c.b);
  }
  // Text centred on (cx, y), each font pixel `scale` screen pixels.
  void Text(const std::string& s, int cx, int y, int scale, Rgb c, float alpha) {
    // Five columns of glyph plus one empty column between letters.
    const int advance = 6 * scale;
    // The gap after the last letter is not counted in the width. At scale 12, CROCODILE is 9 * 72
    // - 12 = 636 pixels wide and starts at 480 - 318 = 162.
    int x0 = cx - (static_cast<int>(s.size()) * advance - scale) / 2;
    for (size_t i = 0; i < s.size(); ++i) {
      const Glyph* g = Find(s[i]);
      // A character without a glyph draws nothing but still takes up its place, since positions
      // come from i.
      if (!g) continue;
      for (int row = 0; row < 7; ++row)
        for (int col = 0; col < 5; ++col)
          if (g->rows[row] & (0x80 >> col))
            for (int dy = 0; dy < scale; ++dy)
              for (int dx = 0; dx < scale; ++dx)
                Set(x0 + int(i) * advance + col * scale + dx, y + row * scale + dy, c, alpha);
    }
  }
  const uint8_t* data() const { return px_.data(); }

 private:
  std::vector<uint8_t> px_;
};

// One frame at `t` seconds of a movie `length` seconds long.
void Draw(Canvas& c, float t, float length) {
  const int horizon = kHeight * 45 / 100;
  // Full daylight comes at 60% of the length, 2.4 s into a 4 s movie, and holds from then on.
  const float dawn = std::min(1.0f, t / (length * 0.6f));  // the sky warms as the sun comes up
  const Rgb skyTop = Mix({0.10f, 0.16f, 0.35f}, {0.35f, 0.62f, 0.90f}, dawn);
  const Rgb skyLow = Mix({0.85f, 0.45f, 0.30f}, {0.95f, 0.85f, 0.60f}, dawn);
  // The sun's centre climbs from y = 203 to y = 113, as y grows downwards and the horizon is at
  // 243.
  const float sunX = kWidth * 0.72f, sunY = horizon - 40.0f - 90.0f * dawn, sunR = 46.0f;
  // Each pixel is painted opaque, so nothing of the previous frame shows through on the reused
  // canvas.
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      Rgb col;
      if (y < horizon) {
        col = Mix(skyTop, skyLow, float(y) / horizon);
        const float d = std::hypot(x - sunX, y - sunY);
        if (d < sunR) col = {1.0f, 0.93f, 0.55f};
        else if (d < sunR * 2.2f) col = Mix({1.0f, 0.85f, 0.5f}, col, (d - sunR) / (sunR * 1.2f));
      } else {
        // The shore runs diagonally: sea to the left, sand to the right, with a line of surf.
        const float shore = kWidth * 0.55f + (y - horizon) * 0.9f + 14.0f * std::sin(y * 0.05f + t * 2.0f);
        const float depth = float(y - horizon) / (kHeight - horizon);
        if (x < shore - 10) {
          // Subtracting t moves the crests right, towards the shore. The mixing weight below stays
          // under 0.6 + 0.25 = 0.85.
          const float wave = 0.5f + 0.5f * std::sin(x * 0.045f + y * 0.21f - t * 3.0f);
          col = Mix({0.05f, 0.30f, 0.50f}, {0.10f, 0.50f, 0.68f}, depth * 0.6f + wave * 0.25f);
        } else if (x < shore + 6) {
          col = {0.92f, 0.96f, 1.0f};
        } else {
          col = Mix({0.86f, 0.76f, 0.52f}, {0.95f, 0.86f, 0.62f}, depth);
        }
      }
      c.Set(x, y, col);
    }
  }
  // A crocodile's back breaking the surface: three ridges gliding across the sea.
  const float swim = kWidth * (0.08f + 0.3f * t / length);
  // Each ridge is 32 pixels wide at its base and 14 at the top, since a row loses one pixel on
  // both sides per step up.
  for (int k = 0; k < 3; ++k)
    for (int dy = 0; dy < 10; ++dy)
      for (int dx = -16 + dy; dx < 16 - dy; ++dx)
        c.Set(int(swim + k * 42 + dx), horizon + 150 - dy, {0.20f, 0.36f, 0.16f});
  // The title fades in from 0.5 s to 1.7 s and out over the last half second. The two factors
  // multiply, so a movie shorter than 2.2 s never shows it at full strength.
  const float title = std::clamp((t - 0.5f) / 1.2f, 0.0f, 1.0f);
  const float fadeOut = std::clamp((length - t) / 0.5f, 0.0f, 1.0f);
  // The shadow goes down first, offset by 4 pixels, so that the letters cover it.
  c.Text("CROCODILE", kWidth / 2 + 4, 100 + 4, 12, {0.0f, 0.0f, 0.0f}, 0.5f * title * fadeOut);
  c.Text("CROCODILE", kWidth / 2, 100, 12, {0.18f, 0.55f, 0.20f}, title * fadeOut);
  c.Text("COAST", kWidth / 2 + 4, 210 + 4, 12, {0.0f, 0.0f, 0.0f}, 0.5f * title * fadeOut);
  c.Text("COAST", kWidth / 2, 210, 12, {1.0f, 0.95f, 0.80f}, title * fadeOut);
}

// Returns 1 so that main can report and exit in one statement; err 0 means there is no library
// message to add.
int Fail(const char* what, int err = 0) {
  char buf[128] = "";
  if (err) av_strerror(err, buf, sizeof buf);
  std::fprintf(stderr, "make_intro_movie: %s%s%s\n", what, err ? ": " : "", buf);
  return 1;
}

int Drain(AVCodecContext* enc, AVFormatContext* out, AVStream* st, AVPacket* pkt) {
  for (;;) {
    int r = avcodec_receive_packet(enc, pkt);
    // EAGAIN means the encoder wants another frame, EOF that it is fully flushed; both end the
    // draining normally.
    if (r == AVERROR(EAGAIN) || r == AVERROR_EOF) return 0;
    if (r < 0) return r;
    // The muxer may have replaced the stream's time base when the header was written. With
    // 1/12800, for example, frame 1 at 1/25 s becomes timestamp 512.
    av_packet_rescale_ts(pkt, enc->time_base, st->time_base);
    pkt->stream_index = st->index;
    if ((r = av_interleaved_write_frame(out, pkt)) < 0) return r;
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2 || argc > 3) {
    std::fprintf(stderr, "usage: make_intro_movie OUTPUT.mp4 [SECONDS]\n");
    return 2;
  }
  const std::string path = argv[1];
  const float seconds = argc == 3 ? std::strtof(argv[2], nullptr) : 4.0f;
  // Text that is not a number parses as 0 and is rejected here; the negated form also catches NaN.
  if (!(seconds > 0.0f && seconds <= 60.0f)) return Fail("SECONDS must be above 0 and at most 60");
  const int frames = static_cast<int>(seconds * kFps);

  AVFormatContext* out = nullptr;
  int r = avformat_alloc_output_context2(&out, nullptr, "mp4", path.c_str());
  if (r < 0 || !out) return Fail("no mp4 muxer", r);
  out->flags |= AVFMT_FLAG_BITEXACT;
  const AVCodec* codec = avcodec_find_encoder(AV_CODEC_ID_MPEG4);
  if (!codec) return Fail("no MPEG-4 encoder");
  AVStream* st = avformat_new_stream(out, nullptr);
  AVCodecContext* enc = avcodec_alloc_context3(codec);
  enc->width = kWidth;
  enc->height = kHeight;
  enc->time_base = {1, kFps};
  enc->framerate = {kFps, 1};
  enc->pix_fmt = AV_PIX_FMT_YUV420P;
  enc->gop_size = kFps;
  enc->bit_rate = 2'500'000;
  enc->thread_count = 1;
  enc->flags |= AV_CODEC_FLAG_BITEXACT;
  // Must be set before the encoder is opened: mp4 keeps the codec's setup data in the file's
  // header, not in the packets.
  if (out->oformat->flags & AVFMT_GLOBALHEADER) enc->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
  if ((r = avcodec_open2(enc, codec, nullptr)) < 0) return Fail("cannot open the encoder", r);
  avcodec_parameters_from_context(st->codecpar, enc);
  st->time_base = enc->time_base;
  if ((r = avio_open(&out->pb, path.c_str(), AVIO_FLAG_WRITE)) < 0) return Fail("cannot write the file", r);
  if ((r = avformat_write_header(out, nullptr)) < 0) return Fail("cannot write the header", r);

  SwsContext* sws = sws_getContext(kWidth, kHeight, AV_PIX_FMT_RGB24, kWidth, kHeight, AV_PIX_FMT_YUV420P,
                                   SWS_BILINEAR | SWS_BITEXACT, nullptr, nullptr, nullptr);
  AVFrame* frame = av_frame_alloc();
  frame->format = enc->pix_fmt;
  frame->width = kWidth;
  frame->height = kHeight;
  av_frame_get_buffer(frame, 0);
  AVPacket* pkt = av_packet_alloc();
  Canvas canvas;
  for (int i = 0; i < frames; ++i) {
    Draw(canvas, float(i) / kFps, seconds);
    // The encoder may still hold a reference to the last frame's buffer; this gives the frame a
    // buffer of its own before it is overwritten.
    av_frame_make_writable(frame);
    const uint8_t* src[1] = {canvas.data()};
    const int stride[1] = {kWidth * 3};
    sws_scale(sws, src, stride, 0, kHeight, frame->data, frame->linesize);
    frame->pts = i;
    if ((r = avcodec_send_frame(enc, frame)) < 0 || (r = Drain(enc, out, st, pkt)) < 0) return Fail("encoding", r);
  }
  // A null frame starts the flush, so packets the encoder was still holding back come out before
  // the trailer.
  if ((r = avcodec_send_frame(enc, nullptr)) < 0 || (r = Drain(enc, out, st, pkt)) < 0) return Fail("flushing", r);
  av_write_trailer(out);

  av_packet_free(&pkt);
  av_frame_free(&frame);
  sws_freeContext(sws);
  avcodec_free_context(&enc);
  avio_closep(&out->pb);
  avformat_free_context(out);
  return 0;
}
