// The track pictures (see tracks.h). A cell is drawn on a ground grid in which it is a square of
// n = 64 z units each way (a pixel is 2 units wide and 4 high, so the 32 x 16 cell shows the ground
// from an angle). Every track is a set of connections between the eight edge points of the cell: the
// middles of the four edges (directions 0 up, 1 down, 2 left, 3 right) and the four corners (4 lower
// right, 5 upper left, 6 lower left, 7 upper right). A connection between opposite points is straight,
// one between two neighbouring edge middles a quarter circle round their corner, any other one runs
// through the cell's centre. At an edge point every picture shows the same cross-section, so tracks of
// neighbouring cells meet; a diagonal track spreads past its corner into the cells above and below,
// which draw that spill with their own planes.
#include "tools/symgen/tracks.h"

#include <algorithm>
#include <utility>

#include "network/wei.h"
#include "views/plancell.h"

namespace symgen {

namespace {

const int64_t kInvSqrt2 = 181;  // 1/sqrt(2) in 256ths

struct Pt {
  int64_t x, y;
};

Pt DirPoint(int d, int64_t n) {
  static const int kPos[8][2] = {{1, 2}, {1, 0}, {0, 1}, {2, 1}, {2, 0}, {0, 2}, {0, 0}, {2, 2}};
  return {kPos[d][0] * n / 2, kPos[d][1] * n / 2};
}
bool IsCorner(int d) { return d >= 4; }

/** A track through the cell from edge point a to edge point b; b = -1 a track that ends at the centre. */
struct Conn {
  int a, b;
};

/** Where a pixel lies against one connection: its distance from the track's middle line and how far along. */
struct Sample {
  bool hit = false;
  int64_t dist = 0, t = 0;
};

void Keep(Sample* best, const Sample& s) {
  if (s.hit && (!best->hit || s.dist < best->dist)) *best = s;
}

/**
 * The piece from edge point b straight to the centre c. Inside the cell: the distance to the piece (round
 * beyond the centre). Outside it only a piece from a corner counts, near that corner: there it stands for
 * the whole track through the corner, since the cell beyond the corner cannot draw into this cell's
 * neighbours above and below.
 */
Sample Piece(Pt b, bool corner, Pt c, int64_t X, int64_t Y, bool outside) {
  Sample s;
  const int64_t dx = c.x - b.x, dy = c.y - b.y, px = X - b.x, py = Y - b.y;
  const int64_t len2 = dx * dx + dy * dy, len = ISqrt(len2);
  const int64_t dot = px * dx + py * dy;
  if (outside && (!corner || (X - c.x) * -dx + (Y - c.y) * -dy < 0)) return s;
  s.hit = true;
  if (dot > len2) {
    const int64_t ex = X - c.x, ey = Y - c.y;
    s.dist = ISqrt(ex * ex + ey * ey);
  } else {
    s.dist = std::abs(px * dy - py * dx) / len;
  }
  s.t = corner ? dot * kInvSqrt2 / 256 / len : dot / len;
  return s;
}

Sample Evaluate(const Conn& k, int64_t n, int64_t X, int64_t Y, bool outside) {
  const Pt c{n / 2, n / 2};
  Sample s;
  if (k.b < 0) return outside ? s : Piece(DirPoint(k.a, n), IsCorner(k.a), c, X, Y, false);
  const int a = std::min(k.a, k.b), b = std::max(k.a, k.b);
  if (b == (a ^ 1)) {  // straight through the cell
    if (a == 0 || a == 2) {
      if (outside) return s;
      s.hit = true;
      s.dist = a == 0 ? std::abs(X - n / 2) : std::abs(Y - n / 2);
      s.t = a == 0 ? Y : X;
      return s;
    }
    s.hit = true;
    if (a == 4) {  // lower right to upper left
      s.dist = std::abs(X + Y - n) * kInvSqrt2 / 256;
      s.t = (X - Y - n) / 2;
    } else {  // lower left to upper right
      s.dist = std::abs(X - Y) * kInvSqrt2 / 256;
      s.t = (X + Y) / 2;
    }
    return s;
  }
  if (b < 4) {  // a quarter circle round the corner of two neighbouring edges
    if (outside) return s;
    const Pt q{(a == 3 || b == 3) ? n : 0, (a == 0 || b == 0) ? n : 0};
    const int64_t vx = std::abs(X - q.x), vy = std::abs(Y - q.y);
    s.hit = true;
    s.dist = std::abs(ISqrt(vx * vx + vy * vy) - n / 2);
    // Along the arc by the angle's slope, three sleeper periods from edge to edge.
    s.t = vx + vy ? vy * (n * 3 / 4) / (vx + vy) : 0;
    return s;
  }
  Keep(&s, Piece(DirPoint(a, n), IsCorner(a), c, X, Y, outside));
  Keep(&s, Piece(DirPoint(b, n), IsCorner(b), c, X, Y, outside));
  return s;
}

/** The connections of a track kind (an element code's low 9 bits, or 216.. / 168.. handled by the caller). */
std::vector<Conn> Connections(uint32_t code) {
  std::vector<Conn> out;
  const int kind = (int)(code & 0x1FF);
  if ((kind >= 48 && kind <= 95) || (kind >= 472 && kind <= 495)) {  // single switches and class 5
    uint32_t bit[4] = {0, 0, 0, 0};
    WeiCodeDirs((CellCode)code, &bit[0], &bit[1], &bit[2], &bit[3]);
    int r[4];
    for (int i = 0; i < 4; i++) {  // direction bits to directions, 8 none
      r[i] = 8;
      for (int d = 0; d < 8; d++)
        if (bit[i] == 1u << d) r[i] = d;
    }
    out.push_back({r[0], r[1]});
    out.push_back({r[0], r[2]});
    // A multi-part switch of class 5 forks at both ends; the others fork at their first end.
    if (kind >= 88 && kind <= 95) out.push_back({r[1], r[3]});
    else if (r[3] < 8) out.push_back({r[0], r[3]});
    return out;
  }
  const uint32_t bits = TrackConnBits(code);
  static const int kLong[12][2] = {{1, 3}, {2, 0}, {2, 1}, {0, 3}, {2, 4}, {2, 7},
                                   {3, 5}, {3, 6}, {0, 6}, {0, 4}, {1, 5}, {1, 7}};
  for (int i = 0; i < 12; i++)
    if (bits & (0x10000u << i)) out.push_back({kLong[i][0], kLong[i][1]});
  uint32_t half = bits & 0xFF;
  for (int d = 0; d < 8; d += 2)
    if ((half >> d & 3) == 3) out.push_back({d, d + 1}), half &= ~(3u << d);
  std::vector<int> rest;
  for (int d = 0; d < 8; d++)
    if (half >> d & 1) rest.push_back(d);
  if (rest.size() == 2) out.push_back({rest[0], rest[1]});
  else
    for (int d : rest) out.push_back({d, -1});
  return out;
}

//--- Styles

enum Family { RAIL, TRAM, ROAD };

/** How a variant draws its track; widths in ground units of zoom 1. */
struct Style {
  Family family;
  int bedHalf, sleeperHalf, gauge;
  uint32_t bed, sleeper, rail, marking;
  int markKind;  // roads: 0 none, 1 dashed centre line, 2 solid centre line, 3 edge lines
};

const uint32_t kRail = Rgb(0xB8B8C4), kRust = Rgb(0x8C5A3A), kGroove = Rgb(0x3C3C44);
const uint32_t kWood = Rgb(0x5C3E20), kConcrete = Rgb(0xB4AEA4);

Style VariantStyle(int v) {
  static const Style kStyles[25] = {
      {RAIL, 16, 12, 7, Rgb(0x8C8478), kWood, kRail, 0, 0},             // 0 ballast, wooden sleepers
      {RAIL, 16, 12, 7, Rgb(0x9C968C), kConcrete, kRail, 0, 0},         // 1 ballast, concrete sleepers
      {RAIL, 16, 12, 7, Rgb(0x7E6C54), Rgb(0x3C2A16), kRail, 0, 0},     // 2 brown ballast
      {RAIL, 16, 12, 7, Symbolic(0), kWood, kRail, 0, 0},               // 3 sleepers on the bare ground
      {RAIL, 16, 0, 7, Rgb(0x74726C), 0, kGroove, 0, 0},                // 4 set in paving
      {RAIL, 16, 12, 7, Symbolic(19), kConcrete, kRail, 0, 0},          // 5 in grass
      {RAIL, 16, 12, 7, Rgb(0x7A7266), Rgb(0x4A3A2A), kRust, 0, 0},     // 6 disused, rusty
      {RAIL, 16, 0, 7, Rgb(0xA8A8A0), 0, kRail, 0, 0},                  // 7 slab track
      {RAIL, 13, 9, 5, Rgb(0x8C8478), kWood, kRail, 0, 0},              // 8..11 narrow gauge
      {RAIL, 13, 9, 5, Rgb(0x9C968C), kConcrete, kRail, 0, 0},
      {RAIL, 13, 9, 5, Rgb(0x7E6C54), Rgb(0x3C2A16), kRail, 0, 0},
      {RAIL, 13, 9, 5, Symbolic(0), kWood, kRail, 0, 0},
      {RAIL, 16, 12, 7, Rgb(0x8C8478), kWood, kRail, 0, 0},             // 12, 13 never placed
      {RAIL, 16, 12, 7, Rgb(0x8C8478), kWood, kRail, 0, 0},
      {TRAM, 17, 0, 7, Rgb(0x86847C), 0, kGroove, 0, 0},                // 14 tram track in paving
      {TRAM, 15, 11, 7, Symbolic(19), kConcrete, kRail, 0, 0},          // 15 tram track in grass
      {ROAD, 22, 0, 0, Rgb(0x54545A), 0, 0, Rgb(0xE8E8E0), 1},          // 16 road, dashed centre line
      {ROAD, 22, 0, 0, Rgb(0x5C5C60), 0, 0, 0, 0},                      // 17 road, no markings
      {ROAD, 22, 0, 0, Rgb(0x7A7064), 0, 0, Rgb(0x5E564C), 3},          // 18 cobbles with kerbs
      {ROAD, 20, 0, 0, Rgb(0x9C7C52), 0, 0, 0, 0},                      // 19 dirt road
      {ROAD, 22, 0, 0, Rgb(0x50505A), 0, 0, Rgb(0xE8C820), 2},          // 20 solid yellow centre line
      {ROAD, 22, 0, 0, Rgb(0x8E3C32), 0, 0, Rgb(0xE8E8E0), 3},          // 21 bus lane
      {ROAD, 22, 0, 0, Rgb(0xA4A49C), 0, 0, Rgb(0x76766E), 1},          // 22 concrete
      {ROAD, 20, 0, 0, Rgb(0xB4A482), 0, 0, 0, 0},                      // 23 gravel
      {ROAD, 22, 0, 0, Rgb(0xC4BCAC), 0, 0, Rgb(0x8A8276), 3},          // 24 light paving
  };
  return kStyles[v >= 0 && v < 25 ? v : 0];
}

int VariantClass(int v) { return v < 8 ? 0 : v < 14 ? 1 : v < 16 ? 2 : 3; }

/** What else a bed carries besides its track. */
struct Extras {
  int deckHalf = 0;  // elevated deck under the track, 0 none
};

/** Draws the connections in a style into plane 2 of the canvas, then moves the spill to planes 1 and 3. */
void RenderTrack(Canvas* c, const std::vector<Conn>& conns, const Style& st, int cls, const Extras& ex) {
  const int z = c->zoom();
  const int64_t n = 64 * z, bedHalf = st.bedHalf * z, sleeperHalf = st.sleeperHalf * z, gauge = st.gauge * z;
  const int64_t railHalf = z + z / 2, period = 16 * z, sleeperW = 4 * z;
  const int64_t deckHalf = ex.deckHalf * z;
  // The variants of a kind follow one another: their geometry is worked out once.
  static std::vector<Sample> samples;
  static std::vector<std::pair<int, int>> sampledConns;
  static int sampledZoom = 0;
  std::vector<std::pair<int, int>> key;
  for (const Conn& k : conns) key.push_back({k.a, k.b});
  const size_t perRow = (size_t)c->Width() * conns.size();
  if (key != sampledConns || z != sampledZoom) {
    sampledConns = key, sampledZoom = z;
    samples.assign(perRow * (size_t)(c->Top() - c->Bottom()), Sample());
    for (int y = c->Bottom(); y < c->Top(); y++)
      for (int x = 0; x < c->Width(); x++)
        for (size_t i = 0; i < conns.size(); i++)
          samples[(size_t)(y - c->Bottom()) * perRow + (size_t)x * conns.size() + i] =
              Evaluate(conns[i], n, 2 * x + 1, 4 * y + 2, y < 0 || y >= 16 * z);
  }
  for (int y = c->Bottom(); y < c->Top(); y++)
    for (int x = 0; x < c->Width(); x++) {
      const int64_t X = 2 * x + 1, Y = 4 * y + 2;
      const Sample* s = &samples[(size_t)(y - c->Bottom()) * perRow + (size_t)x * conns.size()];
      int64_t nearest = -1;
      const Sample* best = nullptr;
      bool rail = false, sleeper = false, marking = false;
      for (size_t i = 0; i < conns.size(); i++) {
        if (!s[i].hit) continue;
        const int64_t d = s[i].dist;
        if (nearest < 0 || d < nearest) nearest = d, best = &s[i];
        if (st.family != ROAD && std::abs(d - gauge) <= railHalf) rail = true;
        if (st.sleeperHalf && d <= sleeperHalf && Mod(s[i].t + sleeperW / 2, period) < sleeperW) sleeper = true;
        if (st.family == ROAD) {
          if (st.markKind == 1 && d <= z && Mod(s[i].t, 2 * period) < period) marking = true;
          if (st.markKind == 2 && d <= z) marking = true;
          if (st.markKind == 3 && std::abs(d - (bedHalf - 3 * z)) <= z) marking = true;
        }
      }
      if (nearest < 0) continue;
      uint32_t v = kClear;
      if (deckHalf && nearest <= deckHalf)
        v = nearest > deckHalf - 2 * z ? Rgb(0x7C7872) : Rgb(0xA4A098);  // the deck and its darker edge
      if (nearest <= bedHalf) {
        v = st.bed;
        if (sleeper) v = st.sleeper;
        if (marking) v = st.marking;
        // The class's colour mark at the centre, shown while the symbol previews switch the marks on.
        if (std::abs(X - n / 2) <= z && std::abs(Y - n / 2) <= 2 * z) v = Symbolic(12 + cls);
        if (rail) v = st.rail;
        (void)best;
      }
      c->Put(2, x, y, v);
    }
  if (deckHalf) c->DropShadow(2, 0, -2 * z);
  c->Spill(2, 1, 3);
}

std::vector<Conn> Straight(int d) { return {{d & 6, (d & 6) + 1}}; }

//--- Pictures with a slot of their own

/** A line along the connections (a route mark over a switch or a marked track). */
void RenderMark(Canvas* c, const std::vector<Conn>& conns, uint32_t colour, bool dashed) {
  const int z = c->zoom();
  const int64_t n = 64 * z;
  for (int y = c->Bottom(); y < c->Top(); y++)
    for (int x = 0; x < c->Width(); x++) {
      const int64_t X = 2 * x + 1, Y = 4 * y + 2;
      for (const Conn& k : conns) {
        Sample s = Evaluate(k, n, X, Y, y < 0 || y >= 16 * z);
        if (s.hit && s.dist <= 2 * z && (!dashed || Mod(s.t, 16 * z) < 10 * z)) c->Put(2, x, y, colour);
      }
    }
  c->Spill(2, 1, 3);
}

/** The parapets of elevated track of form f (0..4) along direction d. */
void RenderParapets(Canvas* c, int d, int form) {
  const int z = c->zoom();
  const int64_t n = 64 * z, deckHalf = 20 * z;
  static const uint32_t kColours[5] = {0xC8C4BC, 0x404850, 0x9A4A32, 0x3A6A4A, 0x3A4A8A};
  const uint32_t colour = Rgb(kColours[form % 5]);
  const Conn k = Straight(d)[0];
  for (int y = c->Bottom(); y < c->Top(); y++)
    for (int x = 0; x < c->Width(); x++) {
      const int64_t X = 2 * x + 1, Y = 4 * y + 2;
      Sample s = Evaluate(k, n, X, Y, y < 0 || y >= 16 * z);
      if (!s.hit || s.dist > deckHalf || s.dist <= deckHalf - 4 * z) continue;
      // Railings of forms 1 and 3 are posts with gaps; the others are closed walls.
      if ((form == 1 || form == 3) && Mod(s.t, 8 * z) >= 3 * z) continue;
      c->Put(2, x, y, s.dist > deckHalf - 2 * z ? Darker(colour, 40) : colour);
    }
  c->Spill(2, 1, 3);
}

/** A ramp's side walls along the vertical track, shaded towards its low end. */
void RenderRamp(Canvas* c, int form) {
  const int z = c->zoom();
  static const uint32_t kColours[3] = {0xB0ACA4, 0x6C7A3A, 0x8C8478};
  const uint32_t colour = Rgb(kColours[form]);
  const int w = 18 * z / 2;  // half the distance between the walls, in pixels
  for (int y = 0; y < 16 * z; y++)
    for (int side : {-1, 1}) {
      const int x0 = 16 * z + side * w, x1 = x0 + side * (2 * z - 1);
      for (int x = std::min(x0, x1); x <= std::max(x0, x1); x++) {
        c->Put(2, x, y, colour);
        if (y < 8 * z) c->Put(2, x, y, kShade);  // the lower half lies in the wall's shadow
      }
      c->Put(2, side > 0 ? std::max(x0, x1) + 1 : std::min(x0, x1) - 1, y, kShade);
    }
}

/** A support pier under elevated track along direction d. */
void RenderSupport(Canvas* c, int d) {
  const int z = c->zoom();
  const int axis = d >> 1;  // 0 vertical, 1 horizontal, 2 and 3 the diagonals
  const int half = axis == 0 ? 10 * z : axis == 1 ? 3 * z : 6 * z;
  const int x0 = 16 * z - half, x1 = 16 * z + half - 1, y0 = 3 * z, y1 = 13 * z - 1;
  c->FillRect(2, x0, y0, x1, y1, Solid(Rgb(0xA8A49C)));
  c->FillRect(2, x1 - std::max(1, half / 3) + 1, y0, x1, y1, Solid(Rgb(0x86827A)));  // the side in the shadow
  c->FillRect(2, x0, y1 - z + 1, x1, y1, Solid(Rgb(0xC4C0B8)));                       // its lit top edge
  c->DropShadow(2, 2 * z, 0);
}

/** A track end's buffer across the track coming from direction d ^ 1, in form f of the class. */
void RenderBuffer(Canvas* c, int d, int cls, int form) {
  const int z = c->zoom();
  const int64_t n = 64 * z;
  const Pt from = DirPoint(d ^ 1, n);
  // The beam lies across the track a little before the centre.
  const int64_t cx = n / 2 + (from.x - n / 2) / 6, cy = n / 2 + (from.y - n / 2) / 6;
  const int64_t dx = n / 2 - from.x, dy = n / 2 - from.y, len = ISqrt(dx * dx + dy * dy);
  const uint32_t kBeam[3] = {0xC83020, 0x7A5A34, 0xA8A49C};
  const uint32_t beam = cls == 3 ? Rgb(0xD82818) : Rgb(kBeam[form % 3]);
  for (int y = 0; y < 16 * z; y++)
    for (int x = 0; x < c->Width(); x++) {
      const int64_t X = 2 * x + 1, Y = 4 * y + 2, px = X - cx, py = Y - cy;
      const int64_t along = (px * dx + py * dy) / len, across = (px * dy - py * dx) / len;
      if (along < -3 * z || along > 3 * z || std::abs(across) > 14 * z) continue;
      uint32_t v = beam;
      if (cls == 3 && Mod(across + 32 * z, 8 * z) < 4 * z) v = Rgb(0xF0F0F0);  // a striped road barrier
      if (along > z) v = Darker(v, 40);
      c->Put(2, x, y, v);
    }
  // Two red lamps on the beam that light up at night.
  for (int side : {-1, 1}) {
    const int64_t lx = cx + side * 10 * z * dy / len, ly = cy - side * 10 * z * dx / len;
    const int px = (int)(lx / 2), py = (int)(ly / 4);
    c->FillRect(2, px, py, px + std::max(0, z / 2), py + std::max(0, z / 2), Solid(Light(0xB02010, 1)));
  }
}

}  // namespace

void DrawTrackBed(Canvas* c, uint32_t code, int) {
  const int v = (int)(code >> 9), kind = (int)(code & 0x1FF);
  const Style st = VariantStyle(v);
  Extras ex;
  std::vector<Conn> conns;
  if (kind >= 216 && kind <= 223) {
    conns = Straight(kind & 7);
    ex.deckHalf = 20;
  } else if (kind >= 168 && kind <= 175) {
    conns.push_back({(kind & 7) ^ 1, -1});
  } else {
    conns = Connections(code);
  }
  RenderTrack(c, conns, st, VariantClass(v), ex);
}

void DrawTrackSymbol(Canvas* c, uint32_t code, int state) {
  const int kind = (int)(code & 0x1FF), cls = code >= 8192 ? 3 : code >= 7168 ? 2 : code >= 4096 ? 1 : 0;
  const uint32_t markColour = cls == 2 ? Fixed(0x40E0F0) : Fixed(0xF0D800);
  if (kind >= 160 && kind <= 167) {
    RenderMark(c, Straight(kind & 7), markColour, false);
  } else if (kind >= 256 && kind <= 263) {
    static const int kAxis[4] = {2, 0, 4, 6};  // the straight kinds 0..3
    RenderMark(c, Straight(kind < 260 ? kAxis[kind - 256] : 0), Fixed(0xF0F0F0), true);
  } else if (kind >= 496 && kind <= 511) {
    RenderMark(c, Connections((uint32_t)(kind >= 504 ? kind - 480 : kind - 472)), markColour, kind < 504);
  } else if (kind >= 216 && kind <= 255) {
    RenderParapets(c, kind & 7, (kind - 216) / 8);
  } else if (kind >= 208 && kind <= 210) {
    RenderRamp(c, kind - 208);
  } else if (kind >= 184 && kind <= 191) {
    RenderSupport(c, kind & 7);
  } else if (kind >= 168 && kind <= 175) {
    RenderBuffer(c, kind & 7, cls, state >> 2);
  }
}

void DrawEndLamp(Canvas* c, uint32_t, int) {
  // The lamp over a track end that is lit from both sides: a red light on a dark post.
  const int z = c->zoom();
  c->FillRect(2, 15 * z, 6 * z, 16 * z + z / 2, 10 * z, Solid(Rgb(0x303030)));
  c->FillRect(2, 15 * z, 10 * z, 16 * z + z / 2, 11 * z + z / 2, Solid(Light(0xB02010, 1)));
  c->DropShadow(2, z, -z);
}

std::vector<SymEntry> TrackEntries() {
  std::vector<SymEntry> out;
  // Track beds of every variant a style gives (12 and 13 are never placed).
  std::vector<int> kinds;
  for (int k = 0; k <= 95; k++) kinds.push_back(k);  // kinds 4..7 and 34..38: straight, as the track plan draws them
  for (int k = 168; k <= 175; k++) kinds.push_back(k);
  for (int k = 216; k <= 223; k++) kinds.push_back(k);
  for (int k = 272; k <= 303; k++) kinds.push_back(k);
  for (int k = 472; k <= 495; k++) kinds.push_back(k);
  for (int k : kinds)
    for (int v = 0; v <= 24; v++)
      // The three-way switches of styles 15..22 take the codes of styles 1..8.
      if (v != 12 && v != 13 && !(k >= 472 && v >= 8)) out.push_back({BUNDLE_ALTERNATIVE, (uint32_t)(v * 512 + k), 0, v, DrawTrackBed});
  // Symbols with a slot of their own; route marks in classes 0 and 2, the rest in class 0.
  std::vector<SymEntry> own;
  for (uint32_t base : {0u, 7168u}) {
    for (int k = 160; k <= 167; k++) own.push_back({BUNDLE_ELEMENT, base + k, 0, 0, DrawTrackSymbol});
    for (int k = 256; k <= 263; k++) own.push_back({BUNDLE_ELEMENT, base + k, 0, 0, DrawTrackSymbol});
    for (int k = 496; k <= 511; k++) own.push_back({BUNDLE_ELEMENT, base + k, 0, 0, DrawTrackSymbol});
  }
  for (int k = 184; k <= 191; k++) own.push_back({BUNDLE_ELEMENT, (uint32_t)k, 0, 0, DrawTrackSymbol});
  for (int k = 208; k <= 210; k++) own.push_back({BUNDLE_ELEMENT, (uint32_t)k, 0, 0, DrawTrackSymbol});
  for (int k = 216; k <= 255; k++) own.push_back({BUNDLE_ELEMENT, (uint32_t)k, 0, 0, DrawTrackSymbol});
  // Track ends: class 1 holds three forms (states 0, 4, 8), class 2 two, class 3 one.
  const struct {
    uint32_t base;
    int forms;
  } kEnds[] = {{4096, 3}, {7168, 2}, {8192, 1}};
  for (const auto& e : kEnds)
    for (int k = 168; k <= 175; k++)
      for (int f = 0; f < e.forms; f++) own.push_back({BUNDLE_ELEMENT, e.base + k, 4 * f, f, DrawTrackSymbol});
  std::sort(own.begin(), own.end(), [](const SymEntry& a, const SymEntry& b) {
    return a.code != b.code ? a.code < b.code : a.state < b.state;
  });
  out.insert(out.end(), own.begin(), own.end());
  out.push_back({BUNDLE_SPECIAL, 0xC006, 0, 0, DrawEndLamp});
  return out;
}

}  // namespace symgen
