// The title pictures (see titlegen.h). Integer arithmetic only, so that every build draws the same pixels.
#include "tools/titlegen/titlegen.h"

#include <map>

#include "graphics/gzg.h"
#include "tools/genfiles.h"
#include "tools/symgen/draw.h"

namespace {

using symgen::Darker;
using symgen::Hash;
using symgen::Lighter;

const int kWidth = 480, kHeight = 300;
const uint32_t kKeep = 0x01000000u;  // marks a pixel the dusk tint leaves alone (sky, lights)

//--- Canvas

class Pic {
 public:
  Pic() : px_((size_t)kWidth * kHeight, 0) {}
  void Set(int x, int y, uint32_t v) {
    if (x >= 0 && x < kWidth && y >= 0 && y < kHeight) px_[(size_t)y * kWidth + x] = v;
  }
  uint32_t Get(int x, int y) const { return px_[(size_t)y * kWidth + x]; }
  /** Inclusive corners, y downward. */
  void Rect(int x0, int y0, int x1, int y1, uint32_t v) {
    for (int y = y0; y <= y1; ++y)
      for (int x = x0; x <= x1; ++x) Set(x, y, v);
  }
  void Disc(int cx, int cy, int r, uint32_t v) {
    for (int y = -r; y <= r; ++y)
      for (int x = -r; x <= r; ++x)
        if (x * x + y * y <= r * r + r) Set(cx + x, cy + y, v);
  }
  /** A line of a square pen of side t (Bresenham). */
  void Line(int x0, int y0, int x1, int y1, int t, uint32_t v) {
    const int dx = x1 > x0 ? x1 - x0 : x0 - x1, dy = y1 > y0 ? y0 - y1 : y1 - y0;
    const int sx = x0 < x1 ? 1 : -1, sy = y0 < y1 ? 1 : -1;
    for (int err = dx + dy;;) {
      Rect(x0 - t / 2, y0 - t / 2, x0 + (t - 1) / 2, y0 + (t - 1) / 2, v);
      if (x0 == x1 && y0 == y1) break;
      const int e2 = 2 * err;
      if (e2 >= dy) err += dy, x0 += sx;
      if (e2 <= dx) err += dx, y0 += sy;
    }
  }
  /** Darkens and cools every pixel not marked kKeep toward the evening light, then drops the marks. */
  void Dusk() {
    for (uint32_t& v : px_) {
      if (!(v & kKeep)) {
        const uint32_t tint[3] = {0x3A, 0x2E, 0x5A};
        uint32_t out = 0;
        for (int c = 0; c < 3; ++c) {
          const uint32_t part = v >> (16 - 8 * c) & 0xFF;
          out |= (part * 45 + tint[c] * 55) / 100 << (16 - 8 * c);
        }
        v = out;
      }
      v &= 0xFFFFFF;
    }
  }
  void DropMarks() {
    for (uint32_t& v : px_) v &= 0xFFFFFF;
  }
  const std::vector<uint32_t>& Pixels() const { return px_; }

 private:
  std::vector<uint32_t> px_;
};

uint32_t Mix(uint32_t a, uint32_t b, int num, int den) {
  uint32_t out = 0;
  for (int s = 0; s <= 16; s += 8) {
    const int ca = (int)(a >> s & 0xFF), cb = (int)(b >> s & 0xFF);
    out |= (uint32_t)(ca + (cb - ca) * num / den) << s;
  }
  return out;
}

//--- The program's name in a 5 x 7 letter grid

struct Glyph {
  char c;
  uint8_t rows[7];  // bit 4 the leftmost column
};
const Glyph kGlyphs[] = {
    {'Z', {0x1F, 0x01, 0x02, 0x04, 0x08, 0x10, 0x1F}}, {'O', {0x0E, 0x11, 0x11, 0x11, 0x11, 0x11, 0x0E}},
    {'R', {0x1E, 0x11, 0x11, 0x1E, 0x14, 0x12, 0x11}}, {'V', {0x11, 0x11, 0x11, 0x11, 0x11, 0x0A, 0x04}},
    {'S', {0x0F, 0x10, 0x10, 0x0E, 0x01, 0x01, 0x1E}}, {'I', {0x0E, 0x04, 0x04, 0x04, 0x04, 0x04, 0x0E}},
    {'M', {0x11, 0x1B, 0x15, 0x15, 0x11, 0x11, 0x11}},
};

void Text(Pic& p, int x, int y, int scale, const char* s, uint32_t v) {
  for (; *s; ++s, x += 6 * scale)
    for (const Glyph& g : kGlyphs)
      if (g.c == *s)
        for (int r = 0; r < 7; ++r)
          for (int c = 0; c < 5; ++c)
            if (g.rows[r] >> (4 - c) & 1) p.Rect(x + c * scale, y + r * scale, x + (c + 1) * scale - 1, y + (r + 1) * scale - 1, v);
}

void Title(Pic& p, bool dusk) {
  Text(p, 24, 22, 6, "ZORVSIM", 0x202838);  // shadow
  Text(p, 20, 18, 6, "ZORVSIM", (dusk ? 0xFFD25A : 0xFFFFFF) | kKeep);
  p.Rect(20, 66, 20 + 6 * 6 * 7 - 7, 68, (dusk ? 0xE0603A : 0xC83C32) | kKeep);
}

//--- Landscape

struct Scene {
  bool dusk, night;
  bool city;  // streets with trams and buses instead of the main line
  int salt;
};

const int kHorizon = 150;

void Sky(Pic& p, const Scene& s) {
  const uint32_t top = s.night ? 0x0C1030 : s.dusk ? 0x2A2A60 : 0x4C98E0;
  const uint32_t low = s.night ? 0x28305A : s.dusk ? 0xF0904A : 0xCCE6F8;
  for (int y = 0; y < kHorizon; ++y) p.Rect(0, y, kWidth - 1, y, Mix(top, low, y, kHorizon - 1) | kKeep);
  if (s.dusk || s.night)
    for (int i = 0; i < 70; ++i) {
      const int x = Hash(i, 1, s.salt, kWidth), y = Hash(i, 2, s.salt, s.night ? kHorizon : kHorizon / 2);
      p.Set(x, y, (Hash(i, 3, s.salt, 3) ? 0xE8E8F0 : 0xFFF6C0) | kKeep);
    }
  if (s.night) {
    p.Disc(400, 46, 16, 0xF4F0D8 | kKeep);
    p.Disc(408, 40, 14, Mix(top, low, 40, kHorizon - 1) | kKeep);  // a crescent
  } else if (s.dusk) {
    p.Disc(360, kHorizon - 14, 30, 0xFFC070 | kKeep);
  } else {
    p.Disc(410, 40, 20, 0xFFF4B0 | kKeep);
    for (int c = 0; c < 3; ++c) {  // clouds
      const int cx = 90 + 130 * c + Hash(c, 4, s.salt, 40), cy = 88 + Hash(c, 5, s.salt, 30);
      for (int k = 0; k < 4; ++k) p.Disc(cx + 14 * k - 20, cy - (k == 1 || k == 2 ? 6 : 0), 11, 0xF8FBFF | kKeep);
    }
  }
}

/** Two rows of hills: the height at column x is a sum of triangle waves. */
void Hills(Pic& p, const Scene& s) {
  auto tri = [](int x, int period) {
    const int m = (int)symgen::Mod(x, period);
    return m < period / 2 ? m : period - m;
  };
  for (int x = 0; x < kWidth; ++x) {
    const int far = kHorizon - 10 - tri(x + s.salt * 37, 220) / 4 - tri(x + 60, 90) / 5;
    const int near = kHorizon + 6 - tri(x + s.salt * 53 + 100, 160) / 6;
    p.Rect(x, far, x, kHorizon + 10, 0x8AB47A);
    p.Rect(x, near, x, kHeight - 1, 0x5E9E3E);
  }
  for (int i = 0; i < 14; ++i) {  // trees on the near hills
    const int x = Hash(i, 6, s.salt, kWidth), y = kHorizon + 4 + Hash(i, 7, s.salt, 8);
    p.Rect(x - 1, y, x + 1, y + 8, 0x5A3E24);
    p.Disc(x, y - 4, 7, Hash(i, 8, s.salt, 2) ? 0x2F7A32 : 0x3E8A2E);
  }
}

//--- Track, roads and vehicles

/** A track along row y (the rail heads) from x0 to x1: ballast, sleepers, two rails seen from the side. */
void Track(Pic& p, int x0, int x1, int y) {
  p.Rect(x0, y + 1, x1, y + 7, 0x8C8274);
  for (int x = x0; x <= x1; x += 9) p.Rect(x, y + 2, x + 4, y + 4, 0x5A3A22);
  p.Rect(x0, y - 1, x1, y, 0xB8BCC4);
  p.Rect(x0, y + 1, x1, y + 1, 0x60646C);
}

/** A diagonal connection (switch) from (x0, y0) to (x1, y1), drawn over the ballast of both tracks. */
void Connection(Pic& p, int x0, int y0, int x1, int y1) {
  p.Line(x0, y0 + 4, x1, y1 + 4, 7, 0x8C8274);
  p.Line(x0, y0, x1, y1, 2, 0xB8BCC4);
}

struct Body {
  int x, y, len, height;  // left end, bottom (rail or road level), size
  uint32_t colour, stripe;
};

/** Windows along a body; lit at dusk and at night, some left dark. */
void Windows(Pic& p, const Body& b, int top, int w, int h, int gap, bool lit, int salt) {
  for (int x = b.x + gap, i = 0; x + w <= b.x + b.len - gap; x += w + gap, ++i) {
    const bool on = lit && Hash(i, salt, b.x, 5) != 0;
    p.Rect(x, top, x + w - 1, top + h - 1, on ? 0xFFDC78 | kKeep : 0x2A3A52);
    if (!on) p.Rect(x, top, x + 1, top + 1, 0x8AA6C8);  // glint
  }
}

void Wheels(Pic& p, const Body& b, int r, int inset, int count) {
  for (int k = 0; k < count; ++k) {
    const int x = b.x + inset + (b.len - 2 * inset) * k / (count > 1 ? count - 1 : 1);
    p.Disc(x, b.y - r, r, 0x24242A);
    p.Disc(x, b.y - r, r / 2, 0x8A8A92);
  }
}

/** A rail coach or a multiple-unit car standing on the rails at b.y. */
void Coach(Pic& p, const Body& b, bool lit, int salt) {
  const int top = b.y - 5 - b.height;
  p.Rect(b.x + 2, top - 2, b.x + b.len - 3, top, Darker(b.colour, 60));  // roof
  p.Rect(b.x, top + 1, b.x + b.len - 1, b.y - 6, b.colour);
  p.Rect(b.x, b.y - 12, b.x + b.len - 1, b.y - 10, b.stripe);
  Windows(p, b, top + 5, 8, 7, 4, lit, salt);
  p.Rect(b.x + 4, b.y - 6, b.x + b.len - 5, b.y - 5, 0x303036);
  Wheels(p, b, 3, 8, 4);
}

/** A locomotive with a cab at the right end and its head light. */
void Loco(Pic& p, const Body& b, bool lit) {
  Coach(p, Body{b.x, b.y, b.len, b.height, b.colour, b.stripe}, false, 0);
  const int top = b.y - 5 - b.height;
  p.Rect(b.x + 4, top + 5, b.x + b.len - 5, top + 12, b.colour);  // no passenger windows
  p.Rect(b.x + b.len - 12, top + 4, b.x + b.len - 4, top + 11, lit ? 0xFFE6A0 | kKeep : 0x2A3A52);
  p.Rect(b.x + b.len - 3, b.y - 9, b.x + b.len - 1, b.y - 8, lit ? 0xFFFFE0 | kKeep : 0xE8E8D8);
  p.Line(b.x + 10, top - 3, b.x + 18, top - 9, 1, 0x303036);  // pantograph
  p.Line(b.x + 18, top - 9, b.x + 26, top - 3, 1, 0x303036);
}

/** A tram on street rails at b.y, with its pantograph up to the wire at wireY. */
void Tram(Pic& p, const Body& b, int wireY, bool lit, int salt) {
  Coach(p, b, lit, salt);
  const int top = b.y - 5 - b.height, mid = b.x + b.len / 2;
  p.Line(mid - 8, top - 3, mid, wireY + 1, 1, 0x303036);
  p.Line(mid, wireY + 1, mid + 8, top - 3, 1, 0x303036);
  p.Rect(b.x, top + 2, b.x + 1, b.y - 7, Darker(b.colour, 40));  // the rounded ends
  p.Rect(b.x + b.len - 2, top + 2, b.x + b.len - 1, b.y - 7, Darker(b.colour, 40));
}

/** A bus on the road at b.y. */
void Bus(Pic& p, const Body& b, bool lit, int salt) {
  const int top = b.y - 4 - b.height;
  p.Rect(b.x + 1, top, b.x + b.len - 2, b.y - 5, b.colour);
  p.Rect(b.x, top + 2, b.x + b.len - 1, b.y - 5, b.colour);
  p.Rect(b.x, b.y - 10, b.x + b.len - 1, b.y - 8, b.stripe);
  Windows(p, b, top + 4, 9, 8, 3, lit, salt);
  p.Rect(b.x + b.len - 2, b.y - 8, b.x + b.len - 1, b.y - 6, lit ? 0xFFFFE0 | kKeep : 0xF0F0E0);
  Wheels(p, Body{b.x, b.y + 1, b.len, b.height, 0, 0}, 5, 12, 2);
}

void Signal(Pic& p, int x, int y, bool green) {
  p.Rect(x, y - 30, x + 1, y, 0x404048);
  p.Rect(x - 3, y - 38, x + 4, y - 28, 0x202024);
  p.Disc(x, y - 35, 2, green ? 0x40F070 | kKeep : 0x502020);
  p.Disc(x, y - 31, 2, green ? 0x402020 : 0xFF3030 | kKeep);
}

void Lamp(Pic& p, int x, int y, bool lit) {
  p.Rect(x, y - 34, x + 1, y, 0x3A3A40);
  p.Rect(x - 4, y - 36, x + 5, y - 34, 0x3A3A40);
  p.Rect(x - 3, y - 33, x + 4, y - 32, lit ? 0xFFF0B0 | kKeep : 0xD8D8D0);
  if (lit)
    for (int d = 1; d < 14; ++d) {  // a cone of light on the ground, every other pixel
      for (int k = -d / 2; k <= d / 2; ++k)
        if ((k + d) % 2 == 0) p.Set(x + k, y - 32 + d * 2, Lighter(p.Get(x + k, y - 32 + d * 2), 50) | kKeep);
    }
}

/** The main line: a station with two tracks and a connection, a long-distance train and a regional unit. */
void MainLine(Pic& p, const Scene& s) {
  const bool lit = s.dusk || s.night;
  const int upper = 214, lower = 262;
  p.Rect(0, upper + 8, kWidth - 1, lower - 2, 0x6AA448);
  Track(p, 0, kWidth - 1, upper);
  Track(p, 0, kWidth - 1, lower);
  Connection(p, 300, lower, 360, upper);
  p.Rect(40, upper + 9, 250, upper + 18, 0xA8A49C);  // platform
  p.Rect(40, upper + 9, 250, upper + 10, 0xE8D040);
  p.Rect(110, upper - 34, 180, upper - 30, 0x8A3A2A);  // shelter roof and posts
  p.Rect(114, upper - 30, 115, upper + 8, 0x505058);
  p.Rect(175, upper - 30, 176, upper + 8, 0x505058);
  Signal(p, 280, upper - 2, true);
  Signal(p, 420, lower - 2, false);
  const int go = s.salt % 2 ? 20 : 0;
  Loco(p, Body{260 + go, upper, 60, 26, 0xC8322A, 0xF0F0F0}, lit);
  for (int c = 0; c < 3; ++c) Coach(p, Body{60 + go + 66 * c, upper, 64, 26, 0x2C4A8A, 0xF0F0F0}, lit, c + s.salt);
  for (int c = 0; c < 2; ++c) Coach(p, Body{330 + 72 * c, lower, 70, 24, 0xF0F0E8, 0x2A9A5A}, lit, c + 7);
  if (lit) Lamp(p, 60, upper + 8, true);
}

/** A street: houses behind, a road with tram rails, a tram at its stop and a bus. */
void Street(Pic& p, const Scene& s) {
  const bool lit = s.dusk || s.night;
  const uint32_t walls[4] = {0xC8B496, 0xB06A50, 0xD8C8A0, 0x9AA0A8};
  for (int i = 0, x = -10; x < kWidth; ++i) {
    const int w = 60 + Hash(i, 9, s.salt, 40), h = 70 + Hash(i, 10, s.salt, 60), base = 206;
    const uint32_t wall = walls[Hash(i, 11, s.salt, 4)];
    p.Rect(x, base - h, x + w - 3, base, wall);
    p.Rect(x - 2, base - h - 4, x + w - 1, base - h, Darker(wall, 50));
    for (int fy = base - h + 10, r = 0; fy + 12 < base; fy += 18, ++r)
      for (int fx = x + 8, c = 0; fx + 9 < x + w - 6; fx += 16, ++c) {
        const bool on = lit && Hash(c + 17 * r, i, s.salt, 3) == 0;
        p.Rect(fx, fy, fx + 8, fy + 10, on ? 0xFFD070 | kKeep : 0x3A4A62);
      }
    x += w;
  }
  p.Rect(0, 207, kWidth - 1, 216, 0xB4B0A8);  // pavement
  p.Rect(0, 217, kWidth - 1, kHeight - 1, 0x56565C);  // road
  for (int x = 10; x < kWidth; x += 40) p.Rect(x, 272, x + 19, 273, 0xE8E8E0);
  for (int y : {246, 250}) p.Rect(0, y, kWidth - 1, y, 0x9A9EA6);  // tram rails in the road
  const int wire = 150;
  p.Rect(0, wire, kWidth - 1, wire, 0x28282C);
  for (int x = 30; x < kWidth; x += 150) p.Rect(x, wire - 4, x + 2, 212, 0x3C3C44);
  p.Rect(200, 176, 230, 186, 0x2A7A3A);  // tram stop sign
  p.Rect(214, 186, 215, 210, 0x505058);
  Tram(p, Body{40 + (s.salt % 3) * 20, 246, 150, 30, 0xF0C828, 0xD03A2A}, wire, lit, s.salt);
  Bus(p, Body{300, 290, 120, 28, 0x2A8A4A, 0xF0F0F0}, lit, s.salt + 3);
  for (int x = 130; x < kWidth; x += 180) Lamp(p, x, 212, lit);
}

TitlePicture Draw(const Scene& s) {
  Pic p;
  Sky(p, s);
  Hills(p, s);
  if (s.city)
    Street(p, s);
  else
    MainLine(p, s);
  Title(p, s.dusk || s.night);
  if (s.dusk || s.night)
    p.Dusk();
  else
    p.DropMarks();
  TitlePicture t{kWidth, kHeight, 0, p.Pixels()};
  std::map<uint32_t, int> counts;
  int best = 0;
  for (uint32_t v : t.pixels)
    if (++counts[v] > best) best = counts[v], t.background = v;
  return t;
}

}  // namespace

std::vector<TitlePicture> DrawTitlePictures() {
  static const Scene kScenes[] = {
      {false, false, false, 1},  // main line by day
      {false, false, true, 2},   // street by day
      {true, false, false, 3},   // main line at dusk
      {true, false, true, 4},    // street at dusk
      {true, true, true, 5},     // the street at night: the last picture, only by number
  };
  std::vector<TitlePicture> out;
  for (const Scene& s : kScenes) out.push_back(Draw(s));
  return out;
}

std::vector<unsigned char> TitleFileBytes(const std::vector<TitlePicture>& pictures) {
  std::vector<unsigned char> b;
  for (const char* c = "ZORV title pictures\r\n"; *c; ++c) b.push_back((unsigned char)*c);
  for (int c : {0x1A, (int)'T', 0xC2, (int)'D', (int)'9'}) b.push_back((unsigned char)c);
  Put32(&b, (uint32_t)pictures.size());
  const size_t table = b.size();
  b.resize(table + 4 * pictures.size());
  for (size_t i = 0; i < pictures.size(); ++i) {
    const TitlePicture& t = pictures[i];
    const size_t entryEnd = table + 4 * (i + 1), start = b.size();
    for (int k = 0; k < 4; ++k) b[table + 4 * i + k] = (unsigned char)((start - entryEnd) >> (8 * k));
    Put16(&b, (uint32_t)t.width);
    Put16(&b, (uint32_t)t.height);
    Put32(&b, (t.background & 0xFF) << 16 | (t.background & 0xFF00) | (t.background >> 16 & 0xFF));
    // Rows from the bottom up, each coded alone so that no run reaches into the next row.
    std::vector<uint32_t> words((size_t)t.width);
    for (int y = t.height - 1; y >= 0; --y) {
      const int n = PackPixels(words.data(), &t.pixels[(size_t)y * (size_t)t.width], t.width);
      for (int k = 0; k < n; ++k) Put32(&b, words[(size_t)k]);
    }
  }
  return b;
}

std::vector<TitleGenFile> GenerateTitleFile() { return {{"zorv.tbd", TitleFileBytes(DrawTitlePictures())}}; }
