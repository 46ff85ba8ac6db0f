// The program's sounds, synthesised: every value comes from integer arithmetic, so that the 32-bit and
// the 64-bit builds (and any compiler) write the same bytes.
#include "soundgen.h"

#include <cstdint>

#include "tools/genfiles.h"

namespace {

const int kRate = 11025;  // samples per second, 8-bit mono

/** One partial of a tone: a frequency gliding linearly from f0 to f1 (Hz) at an amplitude (of 32767). */
struct Partial {
  int f0, f1;
  int amp;
};

/** One tone: partials and noise under one envelope. */
struct Tone {
  int ms;          // length
  int attackMs;    // linear rise
  int halfLifeMs;  // exponential decay after the attack, 0 none
  int releaseMs;   // linear fall at the end
  int noise;       // noise amplitude (of 32767)
  int tremoloHz;   // a slow swell of a quarter of the level, 0 none
  std::vector<Partial> partials;
};

/** sin(2 pi phase / 2^32) * 32767, by Bhaskara's rational approximation (error below 0.2 %). */
int32_t Sine(uint32_t phase) {
  const int64_t h = 32768;
  int64_t p = (phase >> 16) & 0x7FFF;
  int64_t s = 16 * p * (h - p) * 32767 / (5 * h * h - 4 * p * (h - p));
  return (int32_t)((phase & 0x80000000u) ? -s : s);
}

uint32_t PhaseStep(int hz) { return (uint32_t)(((uint64_t)(uint32_t)hz << 32) / kRate); }

/** Renders a tone into signed samples (about -32768..32767), appended to out. */
void Render(const Tone& t, std::vector<int32_t>* out) {
  const int n = t.ms * kRate / 1000;
  const int attack = t.attackMs * kRate / 1000;
  const int release = t.releaseMs * kRate / 1000;
  const int halfLife = t.halfLifeMs * kRate / 1000;
  // 2^(-1/h) in 16.16, to first order: 1 - ln 2 / h.
  const int64_t decay = halfLife > 0 ? 65536 - 45426 / halfLife : 65536;
  std::vector<uint32_t> phase(t.partials.size(), 0);
  uint32_t tremPhase = 0, noise = 0x1234567u;
  int64_t env = 65536;  // 16.16
  for (int i = 0; i < n; i++) {
    int64_t level;
    if (i < attack) {
      level = (int64_t)65536 * i / attack;
    } else {
      level = env;
      env = env * decay >> 16;
    }
    if (release > 0 && i >= n - release) level = level * (n - i) / release;
    int64_t v = 0;
    for (size_t k = 0; k < t.partials.size(); k++) {
      const Partial& p = t.partials[k];
      int hz = p.f0 + (int)((int64_t)(p.f1 - p.f0) * i / n);
      v += (int64_t)Sine(phase[k]) * p.amp / 32767;
      phase[k] += PhaseStep(hz);
    }
    if (t.noise) {
      noise = noise * 1664525u + 1013904223u;
      v += (int64_t)((int32_t)(noise >> 16) - 32768) * t.noise / 32768;
    }
    if (t.tremoloHz) {
      v = v * (3 * 32767 + Sine(tremPhase)) / (4 * 32767);
      tremPhase += PhaseStep(t.tremoloHz);
    }
    out->push_back((int32_t)(v * level >> 16));
  }
}

/** The same sound heard from afar: a third of the level, high tones damped. */
std::vector<int32_t> Distant(const std::vector<int32_t>& s) {
  std::vector<int32_t> d;
  d.reserve(s.size());
  int32_t y = 0;
  for (int32_t x : s) {
    y += (x - y) / 4;  // one-pole low pass
    d.push_back(y / 3);
  }
  return d;
}

void PutText(std::vector<unsigned char>* b, const char* s) {
  while (*s) b->push_back((unsigned char)*s++);
}

/** A RIFF wave file of 8-bit unsigned mono samples. */
std::vector<unsigned char> Wave(const std::vector<int32_t>& s) {
  std::vector<unsigned char> b;
  const uint32_t dataLen = (uint32_t)s.size();
  const uint32_t pad = dataLen & 1;
  PutText(&b, "RIFF");
  Put32(&b, 4 + 8 + 16 + 8 + dataLen + pad);
  PutText(&b, "WAVE");
  PutText(&b, "fmt ");
  Put32(&b, 16);
  Put16(&b, 1);      // PCM
  Put16(&b, 1);      // mono
  Put32(&b, kRate);  // samples per second
  Put32(&b, kRate);  // bytes per second
  Put16(&b, 1);      // block align
  Put16(&b, 8);      // bits per sample
  PutText(&b, "data");
  Put32(&b, dataLen);
  for (int32_t v : s) {
    int32_t u = (v >> 8) + 128;
    b.push_back((unsigned char)(u < 0 ? 0 : u > 255 ? 255 : u));
  }
  if (pad) b.push_back(128);
  return b;
}

std::vector<int32_t> Join(const std::vector<Tone>& tones) {
  std::vector<int32_t> s;
  for (const Tone& t : tones) Render(t, &s);
  return s;
}

/** One catalogue sound: its number, its samples and whether it has a distant form. */
struct Sound {
  int number;
  const char* name;
  bool distant;
  std::vector<Tone> tones;
};

Tone BellStrike(int hz, int ms) {
  return Tone{ms, 1, ms / 4, 10, 0, 0, {{hz, hz, 14000}, {hz * 23 / 10, hz * 23 / 10, 6000}, {hz * 13 / 4, hz * 13 / 4, 3500}}};
}

Tone AlarmBeep(int hz) { return Tone{200, 5, 0, 20, 0, 0, {{hz, hz, 14000}, {hz * 3, hz * 3, 4500}, {hz * 5, hz * 5, 2500}}}; }

std::vector<Sound> Sounds() {
  return {
      {1, "click", false, {Tone{30, 0, 4, 5, 14000, 0, {{2500, 1800, 10000}}}}},
      {2, "chime1", false, {Tone{300, 2, 60, 20, 0, 0, {{880, 880, 18000}, {1760, 1760, 5000}}}}},
      {3, "chime2", false, {Tone{350, 2, 70, 20, 0, 0, {{660, 660, 14000}, {990, 990, 9000}}}}},
      {4, "chime3", false, {Tone{450, 2, 90, 30, 0, 0, {{523, 523, 12000}, {659, 659, 9000}, {784, 784, 7000}}}}},
      {5, "alarm", false, {AlarmBeep(1000), AlarmBeep(1300), AlarmBeep(1000), AlarmBeep(1300)}},
      {6, "whistle", true, {Tone{700, 40, 0, 120, 1500, 0, {{1850, 1800, 16000}, {2775, 2700, 3000}}}}},
      {7, "hum", true, {Tone{1000, 100, 0, 150, 800, 6, {{100, 100, 12000}, {200, 200, 8000}, {300, 300, 4000}}}}},
      {8, "start", false, {Tone{500, 30, 0, 80, 0, 0, {{200, 600, 14000}, {400, 1200, 6000}}}}},
      {9, "depart", false, {Tone{350, 2, 120, 20, 0, 0, {{784, 784, 15000}, {1568, 1568, 4000}}},
                            Tone{350, 2, 120, 40, 0, 0, {{622, 622, 15000}, {1244, 1244, 4000}}}}},
      {10, "arrive", false, {Tone{500, 30, 0, 100, 2000, 0, {{600, 200, 13000}, {1200, 400, 5000}}}}},
      {11, "bell", true, {BellStrike(1200, 200), BellStrike(1200, 200)}},
      {12, "bell2", true, {BellStrike(950, 200), BellStrike(950, 200), BellStrike(950, 200)}},
      {13, "horn", true, {Tone{400, 20, 0, 60, 0, 0, {{311, 311, 12000}, {392, 392, 10000}, {622, 622, 4000}}}}},
      {14, "tram", true, {Tone{300, 1, 60, 20, 0, 0, {{1568, 1568, 14000}, {3136, 3136, 4000}}}}},
  };
}

// Event slots and vehicle ranges of the catalogue.
const char kSlots[] =
    "ACL,1\r\nDP1,2\r\nDP2,3\r\nDP3,4\r\nAST,5\r\nTHN,6\r\nTBL,10\r\nTST,9\r\nTPS,8\r\nTAR,7\r\n"
    "LC1,11\r\nLC2,12\r\nLCY,11\r\nEND\r\n";
const char kRanges[] =
    "; Buses (sets 1..9) sound their horns, trams (set 10) their bells.\r\n"
    "THN,13\r\n1-a,9-a\r\nTHN,14\r\n10-a\r\nTST,14\r\n10-a\r\nEND\r\n";

}  // namespace

std::vector<GenFile> GenerateSounds() {
  std::vector<GenFile> files;
  std::vector<unsigned char> skf = {0xEF, 0xBB, 0xBF};  // UTF-8 with its byte-order mark
  PutText(&skf,
          "; ZORV sound catalogue: sounds (number, length in ms, wave file, distant wave file), event slots,\r\n"
          "; vehicle ranges. Written by tools/soundgen (scripts/gen-sounds); edit the generator, not this file.\r\n");
  for (const Sound& s : Sounds()) {
    std::vector<int32_t> samples = Join(s.tones);
    std::string near = std::string(s.name) + ".wav", far = std::string(s.name) + "_far.wav";
    files.push_back({near, Wave(samples)});
    if (s.distant) files.push_back({far, Wave(Distant(samples))});
    std::string line = "nr=" + std::to_string(s.number) + "," +
                       std::to_string((int64_t)samples.size() * 1000 / kRate) + "ms,\"" + near + "\"";
    if (s.distant) line += ",\"" + far + "\"";
    PutText(&skf, (line + "\r\n").c_str());
  }
  PutText(&skf, "nr=0,0ms,\r\n");
  PutText(&skf, kSlots);
  PutText(&skf, kRanges);
  files.push_back({"zorv.skf", skf});
  return files;
}
