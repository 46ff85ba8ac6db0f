// The element pictures (see elements.h). An element lies on a straight track along its direction d
// (code & 7); what stands upright (masts, posts, signs) stands on the right of a train running towards d
// and is drawn with plane 2, in front of trains, with its shadow; what lies on the ground (platform edges,
// lines across the track) is drawn with plane 3, under trains. Sizes grow with the zoom z, so zoom 1
// shows the same picture in a pixel where zoom 4 uses four.
#include "tools/symgen/elements.h"

#include <algorithm>

#include "graphics/symcode.h"
#include "network/rp.h"
#include "network/sig.h"
#include "network/dep.h"
#include "objects/dwx.h"
#include "objects/hst.h"
#include "objects/lfst.h"
#include "objects/soundp.h"
#include "objects/tp.h"

namespace symgen {

namespace {

// Light colour indexes of the day/night transform.
enum : int { LAMP_WHITE = 0, LAMP_RED = 1, LAMP_COOL = 2, LAMP_AMBER = 3, LAMP_YELLOW = 4 };

const uint32_t kMast = Rgb(0x4C5058), kHead = Rgb(0x202224), kDark = Rgb(0x3A3A3A), kOff = Rgb(0x585858);

/** The direction towards edge point d as a vector of length 256 in ground units. */
void Toward(int d, int* ux, int* uy) {
  static const int kDir[8][2] = {{0, 256}, {0, -256}, {-256, 0}, {256, 0}, {181, -181}, {-181, 181}, {-181, -181}, {181, 181}};
  *ux = kDir[d & 7][0], *uy = kDir[d & 7][1];
}

/** A point on the ground: `along` units towards d from the centre, `right` units to the right of that way. */
struct Spot {
  int x, y;  // pixel
};
Spot Beside(int z, int d, int along, int right) {
  int ux, uy;
  Toward(d, &ux, &uy);
  const int X = 32 * z + (ux * along + uy * right) / 256, Y = 32 * z + (uy * along - ux * right) / 256;
  return {X / 2, Y / 4};
}

/**
 * Ground pixels (plane 3) of a band along the track: `lo` .. `hi` units to the right of its middle line
 * (negative: to the left), within `half` units of the centre along it; every pixel by a colour function.
 */
template <class F>
void Band(Canvas* c, int d, int lo, int hi, int half, F colour) {
  const int z = c->zoom();
  int ux, uy;
  Toward(d, &ux, &uy);
  for (int y = 0; y < 16 * z; y++)
    for (int x = 0; x < c->Width(); x++) {
      const int px = 2 * x + 1 - 32 * z, py = 4 * y + 2 - 32 * z;
      const int along = (px * ux + py * uy) / 256, right = (px * uy - py * ux) / 256;
      if (right >= lo * z && right <= hi * z && std::abs(along) <= half * z) c->Put(3, x, y, colour(along, right));
    }
}

/** A lamp of u x u pixels with its top left at (x, y): lit, a light of its index; else unlit glass. */
void Lamp(Canvas* c, int x, int y, int u, uint32_t rgb, int index, bool lit) {
  const uint32_t v = lit ? Light(rgb, index) : kOff;
  c->FillRect(2, x, y - u + 1, x + u - 1, y, Solid(v));
  if (u >= 4) {  // round it off
    for (int cx : {x, x + u - 1})
      for (int cy : {y, y - u + 1}) c->Set(2, cx, cy, kHead);
  }
}

/** A mast from a foot up to a height (pixels), one pixel wide below zoom 4, its left side lit. */
void Mast(Canvas* c, Spot foot, int height, uint32_t colour = kMast) {
  const int z = c->zoom(), w = std::max(1, z / 2);
  c->FillRect(2, foot.x, foot.y, foot.x + w - 1, foot.y + height - 1, Solid(colour));
  if (w > 1) c->FillRect(2, foot.x, foot.y, foot.x, foot.y + height - 1, Solid(Lighter(colour, 40)));
}

/**
 * A plate of small lamps beside a head that tells the state groups of one kind apart: bit i of `bits`
 * lights dot i (rows of three from the top left), `count` dots in all.
 */
void GroupDots(Canvas* c, int x, int top, int bits, int count) {
  const int z = c->zoom(), p = std::max(1, z / 2), pitch = z >= 2 ? p + 1 : 1, rows = (count + 2) / 3;
  const int gap = z >= 2 ? 1 : 0;
  c->FillRect(2, x, top - rows * pitch - gap + 1, x + 3 * pitch + gap - 1, top, Solid(kDark));
  for (int i = 0; i < count; i++) {
    const int dx = x + gap + (i % 3) * pitch, dy = top - gap - (i / 3) * pitch;
    c->FillRect(2, dx, dy - p + 1, dx + p - 1, dy, Solid(bits >> i & 1 ? Light(0xE8E4C8, LAMP_WHITE) : kOff));
  }
}

/** Whether a code has the tram pictures (symbol-table class 2); classes 1 and 3 share those of class 0. */
bool Tram(uint32_t code) { return GetSymKlasse(code) == 2; }

//--- Signal elements

/**
 * A signal element: a mast with its head. What a signal shows is its cell code's group: the signal
 * module moves the code to the group of stop, caution or proceed as its installations change, so the
 * lamps follow the code's aspect class. Types 1..3 light red, amber or green, type 4 (level crossings)
 * two red lamps side by side under a crossed sign, type 10 a small marker post; a plate of small lamps
 * beside the head numbers the state group (the signal's form). A closed level crossing blinks: block 1
 * lights its left lamp, block 4 its right one.
 */
void DrawSignal(Canvas* c, uint32_t code, int state, int block) {
  const int z = c->zoom(), u = z, d = (int)(code & 7);
  int lo = 0, hi = 0;
  const int type = SigElemType((CellCode)code, &lo, &hi);
  const int group = GetSymVariant(code, state, nullptr);
  const int aspect = SigCodeAspect((CellCode)code);
  const bool proceed = aspect == 3, caution = aspect == 4;
  const Spot foot = Beside(z, d, -6 * z, 24 * z);
  const int left = foot.x - u;  // the head is three lamps wide, centred on the mast
  if (type == 10) {
    // A short post with a diamond: the helper elements that only show with their display flag.
    static const uint32_t kColours[4] = {0xE8E8E8, 0xE8C820, 0x3070D0, 0x9040B0};
    Mast(c, foot, 4 * z);
    const int cx = foot.x, cy = foot.y + 5 * z;
    c->Polygon(2, {cx - 2 * z, cy, cx + 1, cy + 2 * z + 1, cx + 2 * z + 1, cy, cx + 1, cy - 2 * z}, Solid(Rgb(kColours[group & 3])));
    Lamp(c, cx, cy + 3 * z, std::max(1, z / 2), 0xE0D040, LAMP_YELLOW, true);
  } else if (type == 4) {
    // Two lamps side by side that are lit while the crossing is closed, and a crossed sign above them.
    Mast(c, foot, 11 * z);
    c->FillRect(2, left - u, foot.y + 5 * z, left + 4 * u - 1, foot.y + 7 * z - 1, Solid(kHead));
    const int inset = z >= 2 ? 1 : 0, lampTop = foot.y + 7 * z - 1 - inset;
    Lamp(c, left - u + inset, lampTop, u, 0xD02010, LAMP_RED, !proceed && block != 4);
    Lamp(c, left + 2 * u - inset, lampTop, u, 0xD02010, LAMP_RED, !proceed && block == 4);
    const int cx = foot.x, cy = foot.y + 9 * z, a = 2 * z;
    for (int t = -a; t <= a; t++)
      for (int w = 0; w < std::max(1, z / 2); w++) {
        const uint32_t v = Mod(t, 2 * std::max(1, z / 2) + 1) <= std::max(0, z / 2 - 1) ? Rgb(0xC82018) : Rgb(0xF0F0F0);
        c->Put(2, cx + t + w, cy + t, v);
        c->Put(2, cx + t + w, cy - t, v);
      }
    // Below them the white lamp that tells an approaching train the crossing is closed to the road.
    Lamp(c, foot.x, foot.y + 5 * z - 1 - (z >= 2 ? 1 : 0), std::max(1, z / 2), 0xE0F0FF, LAMP_COOL, proceed);
    GroupDots(c, left + 4 * u + (z >= 2 ? 1 : 0), foot.y + 7 * z - 1, group >> 1, 3);
  } else if (Tram(code)) {
    // Tram signals: a square head with a white bar, across the way for stop, along it for proceed.
    Mast(c, foot, 7 * z);
    const int top = foot.y + 11 * z - 1, bottom = foot.y + 7 * z;
    c->FillRect(2, left - u / 2, bottom, left + 3 * u + u / 2 - 1, top, Solid(kHead));
    const int mx = foot.x, my = (top + bottom) / 2, r = std::max(1, 3 * z / 2);
    const uint32_t bar = Light(0xE0F0FF, LAMP_COOL);
    if (proceed) c->FillRect(2, mx, my - r, mx + std::max(0, z / 2 - 1), my + r, Solid(bar));
    else if (caution)  // a slanting bar: go on, ready to stop
      for (int t = -r; t <= r; t++) c->FillRect(2, mx + t, my + t, mx + t + std::max(0, z / 2 - 1), my + t, Solid(bar));
    else c->FillRect(2, mx - r, my, mx + r, my + std::max(0, z / 2 - 1), Solid(bar));
    GroupDots(c, left + 3 * u + u / 2 + (z >= 2 ? 1 : 0), top, group, 6);
  } else {
    // Main (1), distant (2) and combined (3) signals: two or three lamps in a dark head.
    const int lamps = type == 3 ? 3 : 2, headH = (2 * lamps + 1) * u;
    Mast(c, foot, 8 * z);
    const int bottom = foot.y + 8 * z, top = bottom + headH - 1;
    c->FillRect(2, left, bottom, left + 3 * u - 1, top, Solid(kHead));
    if (type == 2) c->FillRect(2, left, top - std::max(0, z / 2 - 1), left + 3 * u - 1, top, Solid(Rgb(0xE0B020)));  // the distant signal's rim
    struct LampDef {
      uint32_t rgb;
      int index;
      bool lit;
    };
    LampDef defs[3];
    if (type == 1) defs[0] = {0xD02010, LAMP_RED, !proceed}, defs[1] = {0x20C050, LAMP_COOL, proceed};
    if (type == 2) defs[0] = {0xE0A010, LAMP_AMBER, !proceed}, defs[1] = {0x20C050, LAMP_COOL, proceed};
    if (type == 3)
      defs[0] = {0xD02010, LAMP_RED, !proceed && !caution}, defs[1] = {0xE0A010, LAMP_AMBER, caution},
      defs[2] = {0x20C050, LAMP_COOL, proceed};
    for (int i = 0; i < lamps; i++) Lamp(c, left + u, top - u - 2 * i * u, u, defs[i].rgb, defs[i].index, defs[i].lit);
    GroupDots(c, left + 3 * u + (z >= 2 ? 1 : 0), top, group, 6);
  }
  c->DropShadow(2, z, -z);
}

//--- Layout objects

/** A sign on a post: a plate of w x h pixels (by zoom-1 pixels) in a colour, its top at `height` over the foot. */
void SignPost(Canvas* c, Spot foot, int height, int w, int h, uint32_t plate, uint32_t rim) {
  const int z = c->zoom();
  Mast(c, foot, height - h * z, Rgb(0x707478));
  const int x0 = foot.x - (w * z) / 2;
  const int y1 = foot.y + height - 1, y0 = y1 - h * z + 1;
  c->FillRect(2, x0, y0, x0 + w * z - 1, y1, Solid(rim));
  if (z >= 2) c->FillRect(2, x0 + 1, y0 + 1, x0 + w * z - 2, y1 - 1, Solid(plate));
  else if (w > 2 && h > 2) c->FillRect(2, x0 + 1, y0 + 1, x0 + w - 2, y1 - 1, Solid(plate));
}

/** A platform edge along the track's right side, light with a white safety line by the track. */
void PlatformEdge(Canvas* c, int d, int half, uint32_t colour) {
  Band(c, d, 18, 30, half, [&](int, int right) {
    return right < 20 * c->zoom() ? Rgb(0xE8E8E0) : colour;
  });
}

/** A stop: a platform edge and a sign whose colours tell the forms apart, with a lamp on top. */
void DrawStop(Canvas* c, uint32_t code, int state) {
  static const uint32_t kPlates[12] = {0x20A050, 0xE8C820, 0x2060C0, 0xC03030, 0x40A0C0, 0xE08020,
                                       0x806040, 0x8040A0, 0x30A0A0, 0xC0C0C0, 0x606060, 0xD060A0};
  const int z = c->zoom(), d = (int)(code & 7), v = GetSymVariant(code, state, nullptr);
  const bool tram = Tram(code);
  PlatformEdge(c, d, tram ? 20 : 28, tram ? Rgb(0x9C9890) : Rgb(0xB8B0A0));
  const Spot foot = Beside(z, d, 8 * z, 26 * z);
  SignPost(c, foot, 12 * z, 4, 3, Rgb(kPlates[v % 12]), Rgb(0xF0F0E8));
  Lamp(c, foot.x, foot.y + 13 * z - 1, std::max(1, z / 2), 0xF0F0C0, LAMP_WHITE, true);
  c->DropShadow(2, z, -z);
}

/** A Tp point: a white line across the track and a post with a round dial whose ring tells the forms apart. */
void DrawTpPoint(Canvas* c, uint32_t code, int state) {
  static const uint32_t kRings[13] = {0x303030, 0x20A050, 0xE8C820, 0x2060C0, 0xC03030, 0x40A0C0, 0xE08020,
                                      0x806040, 0x8040A0, 0x30A0A0, 0xC0C0C0, 0x606060, 0xD060A0};
  const int z = c->zoom(), d = (int)(code & 7), v = GetSymVariant(code, state, nullptr);
  Band(c, d, -18, 18, 2, [](int, int) { return Rgb(0xF0F0F0); });
  const Spot foot = Beside(z, d, 0, 24 * z);
  Mast(c, foot, 8 * z, Rgb(0x707478));
  const int cx = foot.x, cy = foot.y + 10 * z, r = 2 * z;
  for (int y = cy - r; y <= cy + r; y++)
    for (int x = cx - 2 * r; x <= cx + 2 * r; x++) {
      const int dx = x - cx, dy = 2 * (y - cy), e = dx * dx + dy * dy;
      if (e > 4 * r * r + 2 * r) continue;
      c->Put(2, x, y, e > (2 * r - z) * (2 * r - z) ? Rgb(kRings[v % 13]) : Rgb(0xF4F4EC));
    }
  c->Line(2, cx, cy, cx, cy + r - 1, kHead);  // the dial's hands
  c->Line(2, cx, cy, cx + r, cy, kHead);
  Lamp(c, cx, cy + r + std::max(1, z / 2), std::max(1, z / 2), 0xF0F0C0, LAMP_WHITE, true);
  c->DropShadow(2, z, -z);
}

/** An Rp point: a blue board with a white bar (across the way, or along it in the second form). */
void DrawRpPoint(Canvas* c, uint32_t code, int state) {
  const int z = c->zoom(), d = (int)(code & 7), v = GetSymVariant(code, state, nullptr);
  const Spot foot = Beside(z, d, -4 * z, 24 * z);
  SignPost(c, foot, 10 * z, 4, 4, Rgb(0x2050B0), Rgb(0xE8E8E8));
  const int x0 = foot.x - 2 * z, y1 = foot.y + 10 * z - 1;
  const uint32_t bar = Rgb(0xF4F4F4);
  if (v & 1) c->FillRect(2, foot.x - std::max(0, z / 2 - 1), y1 - 3 * z + 1, foot.x, y1 - z, Solid(bar));
  else c->FillRect(2, x0 + z / 2 + (z == 1), y1 - 2 * z, x0 + 4 * z - 1 - z / 2 - (z == 1), y1 - 2 * z + std::max(0, z / 2 - 1), Solid(bar));
  Lamp(c, foot.x, y1 + std::max(1, z / 2), std::max(1, z / 2), 0x4080F0, LAMP_COOL, true);
  c->DropShadow(2, z, -z);
}

/** A slow-speed spot: a yellow triangle pointing down with a lamp plate numbering its forms. */
void DrawSlowSpot(Canvas* c, uint32_t code, int state) {
  const int z = c->zoom(), d = (int)(code & 7), v = GetSymVariant(code, state, nullptr);
  const Spot foot = Beside(z, d, -4 * z, 24 * z);
  Mast(c, foot, 7 * z, Rgb(0x707478));
  const int cx = foot.x, top = foot.y + 12 * z, w = 3 * z;
  c->Polygon(2, {cx - w, top, cx + w + 1, top, cx + 1, top - 5 * z}, Solid(Rgb(0x202020)));
  if (z >= 2) c->Polygon(2, {cx - w + 2, top - 1, cx + w - 1, top - 1, cx + 1, top - 5 * z + 3}, Solid(Rgb(0xF0D020)));
  else c->Set(2, cx, top - 2, Rgb(0xF0D020));
  Lamp(c, cx, top + std::max(1, z / 2), std::max(1, z / 2), 0xE0D040, LAMP_YELLOW, true);
  GroupDots(c, cx + w + 1, top - 1, v, 6);
  c->DropShadow(2, z, -z);
}

/** A Dwx point: a small orange box by the track with a lamp on top. */
void DrawDwxPoint(Canvas* c, uint32_t code, int) {
  const int z = c->zoom(), d = (int)(code & 7);
  const Spot foot = Beside(z, d, 0, 22 * z);
  c->FillRect(2, foot.x - z, foot.y, foot.x + z + std::max(0, z / 2 - 1), foot.y + 3 * z - 1, Solid(Rgb(0xE07020)));
  c->FillRect(2, foot.x - z, foot.y + 3 * z - std::max(1, z / 2), foot.x + z + std::max(0, z / 2 - 1), foot.y + 3 * z - 1,
              Solid(Rgb(0xF09050)));
  Lamp(c, foot.x, foot.y + 4 * z - 1, std::max(1, z / 2), 0xE0D040, LAMP_YELLOW, true);
  c->DropShadow(2, z, -z);
}

/** A sound point: a grey horn on a short post, a lamp plate numbering its forms. */
void DrawSoundPoint(Canvas* c, uint32_t code, int state) {
  const int z = c->zoom(), d = (int)(code & 7), v = GetSymVariant(code, state, nullptr);
  const Spot foot = Beside(z, d, 4 * z, 22 * z);
  Mast(c, foot, 6 * z, Rgb(0x707478));
  const int x = foot.x, y = foot.y + 6 * z;
  c->Polygon(2, {x - 2 * z, y, x + 2 * z, y + 2 * z, x + 2 * z, y - 2 * z}, Solid(Rgb(0x8C9098)));
  c->FillRect(2, x - 2 * z, y - std::max(0, z / 2), x - z, y + std::max(0, z / 2), Solid(kDark));
  Lamp(c, x - z, y + 2 * z + std::max(1, z / 2), std::max(1, z / 2), 0x60E060, LAMP_COOL, true);  // switched on
  GroupDots(c, x + 2 * z + 1, y + 2 * z, v, 3);
  c->DropShadow(2, z, -z);
}

/** A depot track: a hatched sill across the track where the depot begins and an amber lamp on a post. */
void DrawDepotTrack(Canvas* c, uint32_t code, int) {
  const int z = c->zoom(), d = (int)(code & 7), kind = (int)(code & 0x1FF);
  const uint32_t stripe = kind >= 144 ? Rgb(0x2050B0) : Rgb(0x202020), light = kind >= 144 ? Rgb(0xF0F0F0) : Rgb(0xF0C820);
  // The sill lies across the track on the side the trains come from.
  Band(c, d, -20, 20, 26, [&](int along, int right) {
    if (along > -20 * z) return kClear;
    return Mod(right + along + 64 * z, 8 * z) < 4 * z ? stripe : light;
  });
  const Spot foot = Beside(z, d, -16 * z, 22 * z);
  Mast(c, foot, 6 * z);
  Lamp(c, foot.x, foot.y + 7 * z - 1, std::max(1, z / 2) + (z >= 4), 0xE0A010, LAMP_AMBER, true);
  c->DropShadow(2, z, -z);
}

/** The kinds with pictures of their own: the first kind of eight and whether tram codes have their own. */
struct Family {
  int first;
  bool tram;
};
// Signal elements: every group of each type (49 markers; 50..52 combined, 53 and 54 distant, 55 and 56
// main signals, 57 and 58 level crossings), as the signal module moves a code between its type's groups.
const Family kFamilies[] = {{128, true},  {136, false}, {144, false}, {152, true}, {176, true}, {192, true},
                            {200, true},  {264, true},  {392, false}, {400, true}, {408, true},  {416, true},
                            {424, true},  {432, true},  {440, true},  {448, true}, {456, false}, {464, false}};

}  // namespace

bool ElementStates(uint32_t code, int* lo, int* hi) {
  *lo = *hi = 0;
  if (const int type = SigElemType((CellCode)code, lo, hi)) {
    // The states from the first one a user element graphic of a layout takes belong to that layout's
    // files; without them the cell shows the placeholder that names the missing file.
    static const int kUserFrom[4] = {0, 72, 66, 54};
    if (type >= 1 && type <= 3) *hi = std::min(*hi, kUserFrom[type] - 1);
    return true;
  }
  return IsSoundPSym(code, lo, hi) || IsHstSym(code, lo, hi) || IsTpSym(code, lo, hi) || IsLfstSym(code, lo, hi) ||
         IsRpSym(code, lo, hi) || IsDwxSym(code, lo, hi) || IsDepGlSym(code);
}

void DrawBlinkPhase(Canvas* c, uint32_t code, int state) { DrawSignal(c, code, state, 4); }

uint32_t ElementBedCode(uint32_t code) {
  static const uint32_t kStraight[4] = {1, 0, 2, 3};  // by axis: up-down, left-right and the two diagonals
  return (code & ~0x1FFu) | kStraight[(code & 6) >> 1];
}

void DrawElement(Canvas* c, uint32_t code, int state) {
  const int kind = (int)(code & 0x1FF);
  if (kind >= 392 && kind <= 471) DrawSignal(c, code, state, 1);
  else if (kind >= 128 && kind <= 135) DrawSoundPoint(c, code, state);
  else if (kind >= 136 && kind <= 151) DrawDepotTrack(c, code, state);
  else if (kind >= 152 && kind <= 159) DrawTpPoint(c, code, state);
  else if (kind >= 176 && kind <= 183) DrawSlowSpot(c, code, state);
  else if (kind >= 192 && kind <= 199) DrawRpPoint(c, code, state);
  else if (kind >= 200 && kind <= 207) DrawDwxPoint(c, code, state);
  else if (kind >= 264 && kind <= 271) DrawStop(c, code, state);
}

std::vector<SymEntry> ElementEntries() {
  std::vector<SymEntry> out;
  for (const Family& f : kFamilies)
    for (uint32_t base : {0u, 7168u}) {
      if (base && !f.tram) continue;
      for (int k = f.first; k < f.first + 8; k++) {
        const uint32_t code = base + (uint32_t)k;
        int lo = 0, hi = 0;
        if (!ElementStates(code, &lo, &hi)) continue;
        // One picture per variant, stored under its first state: the loader passes over any other.
        for (int state = lo; state <= hi; state++) {
          int norm = state;
          const int variant = GetSymVariant(code, state, &norm);
          if (norm != state) continue;
          out.push_back({BUNDLE_ELEMENT, code, state, variant, DrawElement});
          // A closed level crossing (its code in the stop group) has a second phase, so that it blinks.
          if (SigElemType((CellCode)code) == 4 && SigCodeAspect((CellCode)code) == 2)
            out.push_back({BUNDLE_ELEMENT, code, state, variant, DrawBlinkPhase, 4});
        }
      }
    }
  std::sort(out.begin(), out.end(), [](const SymEntry& a, const SymEntry& b) {
    return a.code != b.code ? a.code < b.code : a.state != b.state ? a.state < b.state : a.block < b.block;
  });
  return out;
}

}  // namespace symgen
