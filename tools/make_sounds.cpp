// make_sounds: writes the game's sound clips as 16-bit mono WAV files, synthesised from tones
// and noise, plus manifest.txt ("name seconds" per line). Run by the build:
//   make_sounds OUTPUT_FOLDER
// Every run writes the same bytes (the noise is seeded), so the clips are reproducible.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace {

// Samples per second, used both to place sounds in a clip and in the WAV header, so pitch and
// length agree on playback.
constexpr int kRate = 22050;
constexpr double kPi = 3.14159265358979323846;

enum class Wave { Sine, Square, Saw, Triangle };

// A mono buffer that sounds are added into, so overlapping calls mix. The sum may pass full scale
// until Normalize brings it down, which makes the amp arguments matter only relative to one
// another within a clip.
class Clip {
 public:
  explicit Clip(double seconds) : s_(static_cast<size_t>(seconds * kRate), 0.0f) {}
  // Computed from the stored sample count rather than the requested length, so the manifest
  // reports what the WAV really holds.
  double seconds() const { return static_cast<double>(s_.size()) / kRate; }
  std::vector<float>& samples() { return s_; }

  // A tone from f0 to f1 Hz (swept exponentially), with a linear attack and an exponential
  // decay (`decay` seconds to fall to 1/e; 0: none) and a short release at its end.
  void Tone(double start, double length, double f0, double f1, Wave wave, double amp, double attack = 0.005,
            double decay = 0, double vibratoHz = 0, double vibratoDepth = 0) {
    // Phase is accumulated sample by sample instead of computed as frequency times t, so the
    // waveform stays continuous while sweep and vibrato change the frequency.
    double phase = 0;
    Each(start, length, [&](size_t i, double t) {
      // Equal times give equal pitch ratios: 2000 to 1200 Hz passes about 1549 Hz at the midpoint,
      // not 1600. Both frequencies must be above zero.
      double f = f0 * std::pow(f1 / f0, t / length);
      // The depth is a fraction of the current frequency: 0.05 at 300 Hz swings by 15 Hz either
      // way.
      if (vibratoHz > 0) f *= 1 + vibratoDepth * std::sin(2 * kPi * vibratoHz * t);
      phase += f / kRate;
      double p = phase - std::floor(phase);
      double v = 0;
      // Peaks differ by shape: 1 for sine and triangle, 0.6 for square, 0.7 for saw. Apart from
      // the sine, the shapes don't start at zero; the attack ramp covers that step.
      switch (wave) {
        case Wave::Sine: v = std::sin(2 * kPi * p); break;
        case Wave::Square: v = p < 0.5 ? 0.6 : -0.6; break;
        case Wave::Saw: v = (2 * p - 1) * 0.7; break;
        case Wave::Triangle: v = 1 - 4 * std::abs(p - 0.5); break;
      }
      s_[i] += static_cast<float>(v * amp * Envelope(t, length, attack, decay));
    });
  }

  // Noise through a one-pole low-pass (`brightness` 0..1), same envelope as Tone.
  void Noise(double start, double length, double amp, double brightness, double attack = 0.002, double decay = 0) {
    // The filter's memory belongs to one call, so overlapping noises don't affect each other.
    double y = 0;
    Each(start, length, [&](size_t i, double t) {
      double x = Random() * 2 - 1;
      // Moves y by a fraction of its distance to the new random value. At 1 the noise passes
      // unchanged; lower values make it duller and also quieter.
      y += brightness * (x - y);
      s_[i] += static_cast<float>(y * amp * Envelope(t, length, attack, decay));
    });
  }

  // Scales the whole clip so its loudest sample sits at `peak` of full scale.
  void Normalize(double peak = 0.8) {
    // Finds the largest magnitude on either side of zero. A silent clip is left alone, which
    // avoids dividing by zero.
    float top = 0;
    for (float v : s_) top = std::max(top, std::abs(v));
    if (top > 0)
      for (float& v : s_) v = static_cast<float>(v / top * peak);
  }

 private:
  // Calls f with the sample index and the time since `start`, which the envelope and sweep rely
  // on. Sounds running past the clip are cut at its end, before their release, so recipes keep
  // start + length within the clip. `start` must not be negative.
  template <class F>
  void Each(double start, double length, F&& f) {
    size_t a = static_cast<size_t>(start * kRate);
    size_t b = std::min(s_.size(), static_cast<size_t>((start + length) * kRate));
    for (size_t i = a; i < b; ++i) f(i, static_cast<double>(i - a) / kRate);
  }
  // Attack and decay both run from t = 0, so with a decay the level never quite reaches 1. An
  // attack of 0 starts at full level.
  static double Envelope(double t, double length, double attack, double decay) {
    double e = attack > 0 ? std::min(1.0, t / attack) : 1.0;
    if (decay > 0) e *= std::exp(-t / decay);
    // The release lasts 10 ms, or a quarter of a sound shorter than 40 ms, and brings the level to
    // zero so that the end doesn't click.
    double release = std::min(0.01, length / 4);
    if (t > length - release) e *= std::max(0.0, (length - t) / release);
    return e;
  }
  double Random() {
    // A 64-bit linear congruential step that relies on unsigned wrap-around. The top 53 bits fit a
    // double exactly, giving a value from 0 up to but not including 1.
    seed_ = seed_ * 6364136223846793005ull + 1442695040888963407ull;
    return static_cast<double>(seed_ >> 11) / static_cast<double>(1ull << 53);
  }

  std::vector<float> s_;
  // A new clip starts from the same seed, so its noise doesn't depend on which recipes ran before.
  // Several Noise calls in one clip continue the sequence and differ.
  uint64_t seed_ = 0x5EED5EEDull;
};

// Equal temperament, 12 semitones to the octave: 0 is 440 Hz, 12 is 880 Hz, -24 is 110 Hz.
double Note(int semitonesFromA4) { return 440.0 * std::pow(2.0, semitonesFromA4 / 12.0); }

// One phrase of a tune: a bass note per beat and a melody note per eighth (99 rests).
struct Phrase {
  // Semitones from A4, which MusicLoop plays two octaves lower. The number of entries sets the
  // phrase's length in beats.
  std::vector<int> bass;
  // Also semitones from A4, two entries per bass note.
  std::vector<int> melody;
};

// A music loop played from phrases in order: bass on every beat with a soft chord pad, an
// off-beat hat, the melody in eighths. Every note ends before the loop point, so it repeats
// without a click.
Clip MusicLoop(double bpm, const std::vector<Phrase>& phrases, Wave lead) {
  double beat = 60.0 / bpm;
  size_t beats = 0;
  // Length comes from the bass alone: four phrases of 16 beats at 112 a minute make 64 * 60 / 112
  // = 34.3 s.
  for (const Phrase& p : phrases) beats += p.bass.size();
  Clip c(beat * beats);
  double at = 0;
  for (const Phrase& p : phrases) {
    for (size_t i = 0; i < p.bass.size(); ++i) {
      double t = at + i * beat;
      // Sounding for 0.9 of the beat leaves a gap, so repeated bass notes are heard separately.
      c.Tone(t, beat * 0.9, Note(p.bass[i] - 24), Note(p.bass[i] - 24), Wave::Triangle, 0.5, 0.01, beat * 0.6);
      if (i % 2 == 0) {  // a major-third and fifth pad over the bass, every other beat
        // With the bass at -24, offsets -8 and -5 lie 16 and 19 semitones above it: an octave plus
        // 4, and an octave plus 7. The pad lasts 1.8 beats, so phrases need an even number of
        // beats for the last one to end inside its phrase.
        c.Tone(t, beat * 1.8, Note(p.bass[i] - 8), Note(p.bass[i] - 8), Wave::Sine, 0.08, 0.08, beat * 1.5);
        c.Tone(t, beat * 1.8, Note(p.bass[i] - 5), Note(p.bass[i] - 5), Wave::Sine, 0.08, 0.08, beat * 1.5);
      }
      if (i % 2 == 1) c.Noise(t, 0.05, 0.15, 0.6, 0.001, 0.02);  // off-beat hat
    }
    double eighth = beat / 2;
    // Melody entries beyond the bass's length are dropped, and a short melody leaves silence.
    // Halving the beat is exact in floating point, so the comparison keeps the 32nd eighth of a
    // 16-beat phrase.
    for (size_t i = 0; i < p.melody.size() && (i + 1) * eighth <= p.bass.size() * beat; ++i)
      if (p.melody[i] != 99)
        c.Tone(at + i * eighth, eighth * 0.85, Note(p.melody[i]), Note(p.melody[i]), lead, 0.25, 0.01, eighth, 5, 0.004);
    at += p.bass.size() * beat;
  }
  return c;
}

// The menu tune: a calm swing in four phrases, A B A C (about 34 s at 112 beats a minute).
std::vector<Phrase> MenuTune() {
  // Phrases here and in LevelTune hold 16 bass notes and 32 melody entries; keep that ratio when
  // editing, or the melody is cut or stops early. Both tunes end on bass note 0, the one they
  // start with, which joins the loop smoothly.
  Phrase a{{0, 0, 5, 5, 7, 7, 3, 3, 0, 0, 5, 5, 7, 7, 7, 7},
           {12, 15, 19, 15, 17, 15, 12, 99, 17, 20, 24, 20, 19, 17, 15, 99,
            12, 15, 19, 15, 17, 15, 12, 99, 19, 17, 15, 14, 12, 99, 12, 99}};
  Phrase b{{5, 5, 3, 3, 0, 0, 7, 7, 5, 5, 3, 3, 7, 7, 7, 7},
           {17, 99, 20, 22, 24, 22, 20, 17, 15, 99, 19, 20, 22, 20, 19, 15,
            12, 99, 15, 17, 19, 17, 15, 12, 14, 15, 17, 19, 22, 99, 19, 99}};
  Phrase c{{0, 0, 5, 5, 3, 3, 7, 7, 5, 5, 7, 7, 0, 0, 0, 0},
           {24, 22, 19, 22, 20, 19, 15, 99, 17, 19, 20, 22, 19, 99, 15, 99,
            12, 14, 15, 17, 19, 17, 15, 14, 12, 99, 99, 99, 12, 99, 99, 99}};
  return {a, b, a, c};
}

// The level tune: driving, in five phrases, A A' B A C (about 36 s at 132 beats a minute).
std::vector<Phrase> LevelTune() {
  Phrase a{{0, 0, 0, 0, -2, -2, -2, -2, -4, -4, -4, -4, -2, -2, 0, 0},
           {12, 99, 12, 15, 17, 99, 15, 12, 10, 99, 10, 12, 15, 99, 12, 10,
            8, 99, 8, 10, 12, 99, 10, 8, 10, 12, 15, 17, 19, 17, 15, 99}};
  // Shares the first phrase's bass, so a change to that line alters both.
  Phrase a2{a.bass,
            {12, 99, 12, 15, 17, 99, 19, 20, 22, 99, 20, 19, 17, 99, 15, 12,
             8, 99, 8, 10, 12, 99, 15, 17, 19, 17, 15, 12, 10, 99, 12, 99}};
  Phrase b{{-4, -4, -4, -4, -5, -5, -5, -5, 0, 0, 0, 0, -2, -2, -2, -2},
           {20, 99, 19, 17, 15, 99, 17, 19, 20, 19, 17, 15, 19, 99, 99, 99,
            24, 99, 22, 20, 19, 99, 20, 22, 24, 22, 20, 19, 17, 99, 15, 99}};
  Phrase c{{-4, -4, -2, -2, 0, 0, 0, 0, -4, -4, -2, -2, 0, 0, 0, 0},
           {8, 10, 12, 15, 17, 15, 12, 10, 12, 99, 15, 99, 12, 99, 99, 99,
            8, 10, 12, 15, 19, 17, 15, 12, 12, 99, 99, 99, 12, 99, 99, 99}};
  return {a, a2, b, a, c};
}

// The name becomes the WAV's file name and the manifest's key, so it must be unique and free of
// spaces. The clip is built only when `make` is called.
struct Recipe {
  const char* name;
  std::function<Clip()> make;
};

std::vector<Recipe> Recipes() {
  return {
      {"button_click", [] { Clip c(0.06); c.Tone(0, 0.06, 2000, 1200, Wave::Sine, 1, 0.001, 0.012); return c; }},
      {"coin", [] {
         Clip c(0.4);
         c.Tone(0, 0.08, Note(14), Note(14), Wave::Square, 0.6, 0.002, 0.1);
         c.Tone(0.08, 0.32, Note(19), Note(19), Wave::Square, 0.6, 0.002, 0.12);
         return c;
       }},
      {"star", [] {
         Clip c(0.6);
         const int notes[] = {12, 16, 19, 24};
         // Starts are 0.07 s apart but the notes share one end at 0.6 s, so the arpeggio builds up
         // into a chord.
         for (int i = 0; i < 4; ++i) c.Tone(i * 0.07, 0.6 - i * 0.07, Note(notes[i]), Note(notes[i]), Wave::Sine, 0.5, 0.003, 0.15);
         return c;
       }},
      {"level_complete", [] {
         Clip c(1.6);
         const int notes[] = {3, 7, 10, 15};
         // Notes start every 0.15 s and last 0.3 s, so neighbours overlap by half. The closing
         // pair enters at 0.6, the next step of the same rhythm.
         for (int i = 0; i < 4; ++i) c.Tone(i * 0.15, 0.3, Note(notes[i]), Note(notes[i]), Wave::Square, 0.4, 0.005, 0.2);
         c.Tone(0.6, 1.0, Note(15), Note(15), Wave::Triangle, 0.6, 0.01, 0.5);
         c.Tone(0.6, 1.0, Note(10), Note(10), Wave::Triangle, 0.4, 0.01, 0.5);
         return c;
       }},
      {"level_fail", [] {
         Clip c(1.5);
         const int notes[] = {7, 6, 5};
         for (int i = 0; i < 3; ++i) c.Tone(i * 0.3, 0.3, Note(notes[i]), Note(notes[i]), Wave::Saw, 0.4, 0.01, 0.3);
         // A decay of 0 holds the level until the release, while the pitch slides down two
         // semitones with a 5 Hz wobble.
         c.Tone(0.9, 0.6, Note(4), Note(2), Wave::Saw, 0.4, 0.01, 0, 5, 0.02);
         return c;
       }},
      {"scream", [] { Clip c(1.0); c.Tone(0, 1.0, 700, 1100, Wave::Saw, 0.6, 0.05, 0.6, 7, 0.04); c.Noise(0, 1.0, 0.1, 0.5, 0.05, 0.5); return c; }},
      {"male_scream", [] { Clip c(0.9); c.Tone(0, 0.9, 320, 520, Wave::Saw, 0.6, 0.04, 0.6, 6, 0.05); return c; }},
      {"grab_eat", [] {
         Clip c(0.8);
         for (int i = 0; i < 3; ++i) {
           c.Noise(i * 0.25, 0.15, 0.7, 0.25, 0.002, 0.05);
           c.Tone(i * 0.25, 0.12, 140, 70, Wave::Sine, 0.6, 0.002, 0.05);
         }
         return c;
       }},
      {"bite", [] { Clip c(0.25); c.Noise(0, 0.1, 0.8, 0.5, 0.001, 0.03); c.Tone(0, 0.25, 180, 60, Wave::Sine, 0.8, 0.002, 0.08); return c; }},
      {"attack", [] { Clip c(0.35); c.Noise(0, 0.35, 0.6, 0.35, 0.01, 0.12); c.Tone(0, 0.3, 110, 55, Wave::Saw, 0.5, 0.01, 0.12); return c; }},
      {"hit_1", [] { Clip c(0.2); c.Noise(0, 0.2, 0.9, 0.3, 0.001, 0.04); c.Tone(0, 0.2, 120, 50, Wave::Sine, 0.7, 0.001, 0.06); return c; }},
      {"hit_2", [] { Clip c(0.22); c.Noise(0, 0.22, 0.9, 0.45, 0.001, 0.05); c.Tone(0, 0.2, 150, 60, Wave::Sine, 0.6, 0.001, 0.05); return c; }},
      {"hit_3", [] { Clip c(0.18); c.Noise(0, 0.18, 0.9, 0.2, 0.001, 0.035); c.Tone(0, 0.18, 95, 45, Wave::Sine, 0.8, 0.001, 0.06); return c; }},
      {"splash", [] { Clip c(0.8); c.Noise(0, 0.8, 0.9, 0.55, 0.005, 0.22); c.Tone(0, 0.2, 400, 120, Wave::Sine, 0.3, 0.002, 0.06); return c; }},
      {"water_splash", [] { Clip c(1.1); c.Noise(0, 1.1, 0.9, 0.6, 0.01, 0.3); c.Noise(0.1, 0.6, 0.4, 0.9, 0.01, 0.15); return c; }},
      {"swim", [] {
         Clip c(1.2);
         // A stroke of 0.35 s in a 0.4 s slot leaves a short silence before the next one,
         // including after the last.
         for (int i = 0; i < 3; ++i) c.Noise(i * 0.4, 0.35, 0.6, 0.3, 0.05, 0.12);
         return c;
       }},
      {"footstep", [] { Clip c(0.12); c.Noise(0, 0.12, 0.8, 0.15, 0.002, 0.03); c.Tone(0, 0.1, 90, 60, Wave::Sine, 0.5, 0.002, 0.03); return c; }},
      {"run_loop", [] {
         Clip c(0.8);  // two steps, loops seamlessly
         // Steps at 0 and 0.4 in a 0.8 s clip keep the same spacing across the loop point, so
         // changing the clip's length would make the gait uneven.
         for (int i = 0; i < 2; ++i) {
           c.Noise(i * 0.4, 0.12, 0.8, 0.15, 0.002, 0.03);
           c.Tone(i * 0.4, 0.1, 90, 60, Wave::Sine, 0.5, 0.002, 0.03);
         }
         return c;
       }},
      {"low_health", [] {
         Clip c(1.0);  // a heartbeat, loops
         c.Tone(0, 0.12, 60, 45, Wave::Sine, 1, 0.005, 0.05);
         // The second beat is lower and softer. It ends at 0.32 s, and the silence up to 1.0 s
         // sets the pulse at 60 a minute when looped.
         c.Tone(0.2, 0.12, 55, 40, Wave::Sine, 0.8, 0.005, 0.05);
         return c;
       }},
      {"sheep", [] { Clip c(0.8); c.Tone(0, 0.8, 300, 280, Wave::Saw, 0.5, 0.05, 0.5, 18, 0.05); return c; }},
      {"deer", [] { Clip c(0.6); c.Tone(0, 0.6, 900, 500, Wave::Triangle, 0.6, 0.02, 0.3); return c; }},
      {"chicken", [] {
         Clip c(0.6);
         for (int i = 0; i < 3; ++i) c.Tone(i * 0.16, 0.12, 900, 1300, Wave::Square, 0.4, 0.005, 0.06);
         return c;
       }},
      {"shotgun", [] { Clip c(0.7); c.Noise(0, 0.7, 1.0, 0.7, 0.0005, 0.12); c.Tone(0, 0.3, 90, 40, Wave::Sine, 0.9, 0.0005, 0.08); return c; }},
      {"birds_flew", [] {
         Clip c(1.5);
         c.Noise(0, 1.5, 0.5, 0.2, 0.05, 0.6);  // wing beats under chirps
         // The starting pitch cycles through 2500, 2800 and 3100 Hz while the end stays at 3500,
         // so successive chirps differ.
         for (int i = 0; i < 6; ++i) c.Tone(0.1 + i * 0.2, 0.08, 2500 + 300 * (i % 3), 3500, Wave::Sine, 0.3, 0.002, 0.03);
         return c;
       }},
      {"projectile", [] { Clip c(0.6); c.Tone(0, 0.6, 300, 1500, Wave::Saw, 0.4, 0.01, 0.4); c.Noise(0, 0.6, 0.2, 0.8, 0.01, 0.3); return c; }},
      {"projectile_attack", [] { Clip c(1.0); c.Noise(0, 1.0, 1.0, 0.4, 0.001, 0.25); c.Tone(0, 0.5, 80, 30, Wave::Sine, 1, 0.001, 0.15); return c; }},
      {"fire_attack", [] { Clip c(1.2); c.Noise(0, 1.2, 0.9, 0.25, 0.1, 0.6); c.Tone(0, 1.2, 70, 50, Wave::Saw, 0.3, 0.1, 0.6, 9, 0.1); return c; }},
      {"menu_music", [] { return MusicLoop(112, MenuTune(), Wave::Triangle); }},
      {"gameplay_music", [] { return MusicLoop(132, LevelTune(), Wave::Square); }},
      {"sound_on", [] {  // the effects source's own clip: a short rising chime when sound comes on
         Clip c(0.25);
         c.Tone(0, 0.12, Note(19), Note(19), Wave::Sine, 0.4, 0.003, 0.05);
         c.Tone(0.08, 0.17, Note(26), Note(26), Wave::Sine, 0.4, 0.003, 0.06);
         return c;
       }},
  };
}

// Writes the low byte first, as WAV requires, whatever the host's byte order: 22050 (0x5622) goes
// out as 22 56.
void Put16(std::ofstream& out, uint16_t v) { out.put(static_cast<char>(v & 0xFF)).put(static_cast<char>(v >> 8)); }
void Put32(std::ofstream& out, uint32_t v) {
  Put16(out, static_cast<uint16_t>(v & 0xFFFF));
  Put16(out, static_cast<uint16_t>(v >> 16));
}

// Writes a 44-byte header followed by the samples. An existing file is replaced; false means it
// couldn't be opened or a write failed.
bool WriteWav(const std::filesystem::path& path, const std::vector<float>& samples) {
  // Binary mode matters: text mode on Windows would expand bytes equal to a newline and corrupt
  // the samples.
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (!out) return false;
  const uint32_t bytes = static_cast<uint32_t>(samples.size() * 2);
  out.write("RIFF", 4);
  // The RIFF size leaves out its own first 8 bytes, hence 44 - 8 = 36 plus the data. One second of
  // sound is 44100 data bytes, so 44136 is stored.
  Put32(out, 36 + bytes);
  out.write("WAVEfmt ", 8);
  // Size of the format block that follows. Its last three fields are bytes per second, bytes per
  // sample frame and bits per sample, and must change together if the sample format does.
  Put32(out, 16);
  Put16(out, 1);  // PCM
  Put16(out, 1);  // mono
  Put32(out, kRate);
  Put32(out, kRate * 2);
  Put16(out, 2);
  Put16(out, 16);
  out.write("data", 4);
  Put32(out, bytes);
  for (float v : samples) {
    // Scaling by 32767 keeps both signs symmetric and inside int16_t. A sample at Normalize's 0.8
    // becomes 26214.
    long s = std::lround(std::clamp(v, -1.0f, 1.0f) * 32767.0f);
    Put16(out, static_cast<uint16_t>(static_cast<int16_t>(s)));
  }
  return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_sounds OUTPUT_FOLDER\n");
    return 2;
  }
  std::filesystem::path dir = argv[1];
  std::error_code ec;
  // The error_code form reports failure through `ec` instead of throwing, and a folder that
  // already exists is no error.
  std::filesystem::create_directories(dir, ec);
  if (ec) {
    std::fprintf(stderr, "make_sounds: can't create %s: %s\n", dir.c_str(), ec.message().c_str());
    return 1;
  }
  // Collected in memory and written after the loop, so a run that fails on a clip doesn't touch
  // the manifest.
  std::string manifest;
  for (const Recipe& r : Recipes()) {
    Clip clip = r.make();
    // Must come before WriteWav, which would otherwise clip mixed sounds that exceed full scale.
    clip.Normalize();
    if (!WriteWav(dir / (std::string(r.name) + ".wav"), clip.samples())) {
      std::fprintf(stderr, "make_sounds: can't write %s.wav in %s\n", r.name, dir.c_str());
      return 1;
    }
    char line[96];
    std::snprintf(line, sizeof line, "%s %.4f\n", r.name, clip.seconds());
    manifest += line;
  }
  std::ofstream(dir / "manifest.txt", std::ios::trunc) << manifest;
  return 0;
}
