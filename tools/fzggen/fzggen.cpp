// The vehicle library, its zoom bundles, texts and review sheets (see fzggen.h).
//
// Every vehicle is drawn from a short description (kind, size, colours) at each zoom on its own pixel
// grid: outlines, window frames, hubs and seams stay one pixel wide at zoom 2 and 4 instead of growing.
// A picture is drawn with the vehicle's own front at the left (column 0); the slots that show it the
// other way round are its mirror images. The leading end carries white lamps, the trailing end red ones.
#include "tools/fzggen/fzggen.h"

#include <algorithm>
#include <iterator>
#include <map>

#include "graphics/gzg.h"
#include "tools/genfiles.h"
#include "tools/symgen/draw.h"

using symgen::Darker;
using symgen::Hash;
using symgen::Light;
using symgen::Lighter;
using symgen::Rgb;
using symgen::WindowLight;

namespace {

// Bit 31 is set here, and Shown tests that bit to tell the value from a colour. A new Pic is
// filled with it, Tint leaves it alone, and the drawing code paints it on purpose to cut rounded
// corners, a slanted nose or the space above a hood out of a body that is already filled.
const uint32_t kTransparent = 0x80010000;  // a vehicle picture's "nothing drawn"
// SetTextNr gives a set 100 numbers from here, and MergeFzgTexts treats 1000 numbers as the
// library's own block, so the block has room for ten sets.
const uint32_t kTextBase = 30000;          // stored text numbers; the program looks them up at + 65536
const int kZooms[3] = {1, 2, 4};

//--- The vehicles

enum Kind {
  // A kind without a case in TraitsOf gets the plain defaults, a rail vehicle without cab, lamps,
  // doors or windows, and one without a case in DrawSide, DrawTop and DrawFace is drawn as an
  // ordinary closed body.
  ELOCO, DLOCO, HOOD, TRACTOR, HANDCAR,             // locomotives and small vehicles
  COACH, CAB_COACH, DINER, VAN,                     // coaches
  BOX, OPEN, HOPPER, TANK, FLAT,                    // wagons
  EMU_END, EMU_MID, RAILCAR, POWER_CAR, HS_COACH,   // units
  TRAM, TRAM_ONEWAY, TRAM_TRAILER,                  // trams
  BUS, BUS_ARTIC, TROLLEYBUS, COACHBUS, MINIBUS,    // buses
};

// Sizes are pixels at zoom 1 and get multiplied by the zoom when drawing. h covers the whole side
// view, including the pantograph's rows and the running gear, while d is the height of the end
// face. DrawTop needs len * z / 2 rows, so len has to be even for zoom 1. The colours serve other
// ends on some wagons: roof is the load of OPEN and HOPPER, and band and roof are the two
// containers of FLAT.
struct Veh {
  Kind kind;
  int len, h, w, d;
  uint32_t body, band, roof;  // 0xRRGGBB
  const wchar_t* name;
  const wchar_t* type;
  const wchar_t* livery;
  int speed;  // km/h
};

// The number must fit 16 bits in the library file and must not be 0, which ends the directory
// there. A set can hold at most 16 vehicles, because Describe puts the vehicle's index into the
// low four bits of its id.
struct Set {
  uint32_t number, kinds;
  const wchar_t* name;
  std::vector<Veh> vehs;
};

// Positions in this table matter: a set's place and a vehicle's place in it give the text numbers,
// the index is part of the id, and it also feeds the Hash calls that vary the windows. Inserting
// an entry in the middle therefore renumbers what follows, while appending does not. The table is
// built once and lives as long as the program, so references and pointers into it stay valid.
const std::vector<Set>& Sets() {
  static const std::vector<Set> kSets = {
      {6256, FZK_ELECTRIC_LOCOS | FZK_COACHES, L"Demo train", {
          {ELOCO, 24, 13, 8, 6, 0xB02818, 0xE8E0C8, 0x5A5A5A, L"Demo locomotive", L"Short electric locomotive", L"Red with a cream stripe", 80},
          {COACH, 32, 13, 8, 6, 0x2E6A3A, 0xE0D8B0, 0x6A6A6A, L"Demo coach", L"Short two-axle coach", L"Green with a cream band", 80},
      }},
      {20001, FZK_BUSES, L"Regional and touring buses", {
          {BUS, 38, 11, 8, 6, 0xE8B020, 0x2A2A2A, 0xE0E0E0, L"Regional bus", L"Two-axle regional bus", L"Yellow", 100},
          {COACHBUS, 40, 12, 8, 6, 0xF0F0F0, 0x2A5AA0, 0xD8D8D8, L"Touring coach", L"High-floor coach with luggage bays", L"White with a blue stripe", 100},
          {MINIBUS, 20, 9, 7, 5, 0xD0D4D8, 0xC02020, 0xC8C8C8, L"Minibus", L"Small bus for quiet routes", L"Silver with a red stripe", 90},
      }},
      {20010, FZK_BUSES, L"City buses", {
          {BUS, 36, 11, 8, 6, 0xD02A20, 0xF0F0F0, 0xE8E8E8, L"City bus", L"Two-axle low-floor city bus", L"Red and white", 70},
          {BUS_ARTIC, 56, 11, 8, 6, 0xD02A20, 0xF0F0F0, 0xE8E8E8, L"Articulated city bus", L"Three-axle articulated bus", L"Red and white", 70},
          {MINIBUS, 28, 10, 8, 6, 0x2A7A3A, 0xF0F0F0, 0xE0E0E0, L"Midibus", L"Short city bus", L"Green", 70},
          {TROLLEYBUS, 38, 13, 8, 6, 0x2060B0, 0xF0F0F0, 0xE0E0E0, L"Trolleybus", L"Two-axle trolleybus", L"Blue and white", 60},
      }},
      {20020, FZK_TRAMS, L"Trams", {
          {TRAM, 36, 13, 8, 7, 0xE8C830, 0xF4ECD0, 0x8A8A8A, L"Two-axle tram", L"Bidirectional two-axle tram", L"Yellow and cream", 50},
          {TRAM_ONEWAY, 96, 13, 8, 7, 0x1E7A50, 0xF0F0F0, 0x9A9A9A, L"Articulated tram", L"Single-ended three-section tram", L"Green and white", 60},
          {TRAM_TRAILER, 34, 11, 8, 7, 0xE8C830, 0xF4ECD0, 0x8A8A8A, L"Tram trailer", L"Two-axle trailer car", L"Yellow and cream", 50},
          {TRAM, 128, 13, 8, 7, 0xB8202A, 0xEDEDED, 0xA0A0A0, L"Low-floor tram", L"Bidirectional five-section low-floor tram", L"Red and white", 70},
      }},
      {40310, FZK_COACHES, L"Passenger coaches", {
          {COACH, 80, 13, 8, 7, 0x2E6A3A, 0xE0D8B0, 0x6A6A6A, L"Second-class coach B", L"Four-axle coach, 80 seats", L"Green", 140},
          {COACH, 80, 13, 8, 7, 0x1E3E7A, 0xE8E0C0, 0x6A6A6A, L"First-class coach A", L"Four-axle coach, 54 seats", L"Blue with a cream band", 140},
          {DINER, 80, 13, 8, 7, 0x9A1E24, 0xE8D8A0, 0x6A6A6A, L"Dining car WR", L"Four-axle dining car, 42 seats", L"Dark red", 140},
          {CAB_COACH, 80, 13, 8, 7, 0x2E6A3A, 0xE0D8B0, 0x6A6A6A, L"Driving trailer Bt", L"Coach with a driving cab", L"Green", 140},
          {VAN, 56, 13, 8, 7, 0x6A4028, 0x3A3A3A, 0x5A5A5A, L"Baggage van D", L"Four-axle baggage van", L"Brown", 120},
          {COACH, 44, 12, 8, 6, 0x2E6A3A, 0xE0D8B0, 0x6A6A6A, L"Local coach", L"Two-axle local coach, 40 seats", L"Green", 90},
      }},
      {40320, FZK_DIESEL_LOCOS, L"Diesel locomotives", {
          {DLOCO, 56, 13, 8, 7, 0xA02020, 0xF0F0F0, 0x4A4A4A, L"Road diesel Am 4/4", L"Four-axle diesel locomotive", L"Red with a white stripe", 120},
          {HOOD, 32, 13, 8, 7, 0xE07A18, 0x2A2A2A, 0x4A4A4A, L"Shunting diesel Em 3/3", L"Three-axle hood locomotive", L"Orange", 60},
          {TRACTOR, 20, 10, 7, 6, 0xE8C020, 0x2A2A2A, 0x5A5A5A, L"Track tractor Tm", L"Two-axle track tractor", L"Yellow", 45},
          {HANDCAR, 8, 6, 6, 3, 0x7A5A34, 0x3A3A3A, 0x7A5A34, L"Handcar", L"Hand-pumped inspection car", L"Wood", 15},
      }},
      {40321, FZK_ELECTRIC_LOCOS, L"Electric locomotives", {
          {ELOCO, 48, 14, 8, 7, 0xB02818, 0xE8E0C8, 0x5A5A5A, L"Electric locomotive Ae 4/4", L"Four-axle electric locomotive", L"Red", 140},
          {ELOCO, 64, 14, 9, 7, 0x2E6A3A, 0xE8E0C8, 0x5A5A5A, L"Heavy electric Ae 6/6", L"Six-axle electric locomotive", L"Green", 120},
          {ELOCO, 32, 14, 8, 7, 0xE08A20, 0x2A2A2A, 0x5A5A5A, L"Shunting electric Ee 3/3", L"Three-axle shunting locomotive", L"Orange", 50},
          {ELOCO, 52, 14, 8, 7, 0x1E4A9A, 0xF0F0F0, 0x5A5A5A, L"Freight electric Re 4/4", L"Four-axle freight locomotive", L"Blue with a white stripe", 120},
      }},
      {40510, FZK_ELECTRIC_UNITS | FZK_RAILCARS, L"Multiple units", {
          {EMU_END, 72, 14, 9, 8, 0xC8282A, 0xF0F0F0, 0x8A8A8A, L"Regional unit, driving car", L"Motor car with a driving cab", L"Red and white", 160},
          {EMU_MID, 68, 13, 9, 8, 0xC8282A, 0xF0F0F0, 0x8A8A8A, L"Regional unit, middle car", L"Intermediate trailer car", L"Red and white", 160},
          {RAILCAR, 60, 13, 8, 7, 0x2A5AA0, 0xF0E8C8, 0x7A7A7A, L"Diesel railcar", L"Bidirectional diesel railcar", L"Blue and cream", 120},
          {POWER_CAR, 64, 14, 9, 8, 0xF4F4F4, 0xC81E28, 0xB0B0B0, L"High-speed power car", L"Streamlined power car", L"White with a red stripe", 250},
          {HS_COACH, 76, 13, 9, 8, 0xF4F4F4, 0xC81E28, 0xB0B0B0, L"High-speed coach", L"Pressure-tight coach, 60 seats", L"White with a red stripe", 250},
      }},
      {40740, FZK_WAGONS, L"Freight wagons", {
          {BOX, 36, 12, 8, 6, 0x7A3A22, 0x5A2A18, 0x8A8A8A, L"Covered wagon G", L"Two-axle covered wagon", L"Brown", 100},
          {OPEN, 32, 11, 8, 6, 0x6A4A30, 0x4A3020, 0x1C1C1C, L"Open wagon with coal", L"Two-axle open wagon", L"Brown, coal load", 100},
          {TANK, 36, 11, 8, 6, 0x2A2A2A, 0xE8E8E8, 0x3A3A3A, L"Tank wagon", L"Two-axle tank wagon", L"Black", 100},
          {FLAT, 60, 12, 8, 6, 0x5A3A24, 0x2A6AA0, 0xB83A22, L"Container wagon", L"Four-axle flat wagon with two containers", L"Brown, blue and red containers", 120},
          {HOPPER, 32, 11, 8, 6, 0x8A7A5A, 0x5A4A30, 0x9A9080, L"Gravel hopper", L"Two-axle hopper wagon", L"Grey, gravel load", 100},
      }},
  };
  return kSets;
}

//--- What a kind has

struct Traits {
  bool rail = true, bus = false, tram = false;
  bool cabFront = false, cabRear = false;
  bool lamps = false;
  // Besides the windows this decides where the colour band runs in DrawSide and whether an end
  // without a cab shows a gangway door in DrawFace.
  bool pax = false;        // rows of passenger windows
  int panto = 0;           // 1 pantograph, 2 trolley poles
  int exhaust = 0;         // units of the exhaust stack's zone
  bool nose = false;       // slanted front
  std::vector<int> doors;  // door centres in units from the own front
  int doorW = 3;           // units
  // When false, only side A has doors that are drawn and can open; PictureFlags then leaves out
  // FZV_DOORS2 and with it slots 14 and 15.
  bool doorsBothSides = true;
  // Ascending order is expected, since Axles picks joints by index to place the bogies.
  std::vector<int> joints;  // articulation joints, units from the own front
};

// The one place that turns a kind into features. The flags, the stored slots, the axles and the
// three drawing functions all start from it, so a change here alters the pictures and the file
// layout together.
Traits TraitsOf(const Veh& v) {
  Traits t;
  const int n = v.len;
  switch (v.kind) {
    case ELOCO: t.cabFront = t.cabRear = t.lamps = true, t.panto = 1; break;
    case DLOCO: t.cabFront = t.cabRear = t.lamps = true, t.exhaust = 1; break;
    case HOOD: case TRACTOR: t.cabRear = t.lamps = true; break;
    case HANDCAR: break;
    case COACH: t.pax = true, t.doors = {3, n - 3}; break;
    case CAB_COACH: t.pax = t.cabFront = t.lamps = true, t.doors = {9, n - 3}; break;
    case DINER: t.pax = true, t.doors = {3}; break;
    case VAN: t.doors = {n / 2}, t.doorW = 6; break;
    case BOX: t.doors = {n / 2}, t.doorW = 8; break;
    case OPEN: case HOPPER: case TANK: case FLAT: break;
    case EMU_END: t.pax = t.cabFront = t.lamps = t.nose = true, t.panto = 1, t.doors = {18, n - 14}; break;
    case EMU_MID: t.pax = true, t.doors = {14, n - 14}; break;
    case RAILCAR: t.pax = t.cabFront = t.cabRear = t.lamps = true, t.doors = {12, n - 12}; break;
    case POWER_CAR: t.cabFront = t.lamps = t.nose = true, t.panto = 1; break;
    case HS_COACH: t.pax = true, t.doors = {3}; break;
    case TRAM:
      t.rail = false, t.tram = true, t.pax = t.cabFront = t.cabRear = t.lamps = true, t.panto = 1;
      // The long tram is cut into five sections. With n = 128 the joints fall at 25, 51, 76 and
      // 102 and the doors at 12, 40, 88 and 116, which keeps the doors clear of the bellows.
      if (n > 64) t.doors = {12, 40, n - 40, n - 12}, t.joints = {n / 5, 2 * n / 5, 3 * n / 5, 4 * n / 5};
      else t.doors = {8, n - 8};
      break;
    case TRAM_ONEWAY:
      t.rail = false, t.tram = true, t.pax = t.cabFront = t.lamps = true, t.panto = 1;
      // With n = 96 the joints are at 32 and 64 and the doors at 10, 38, 58 and 88. Axles reads
      // joints[0] and joints[1] for this kind, so it needs at least two.
      t.doors = {10, 38, 58, n - 8}, t.doorsBothSides = false, t.joints = {n / 3, 2 * n / 3};
      break;
    case TRAM_TRAILER: t.rail = false, t.tram = true, t.pax = true, t.doors = {7, n - 7}; break;
    case BUS: case BUS_ARTIC: case TROLLEYBUS: case COACHBUS: case MINIBUS:
      t.rail = false, t.bus = true, t.pax = t.cabFront = t.lamps = true, t.doorsBothSides = false;
      t.doorW = 4;
      if (v.kind == BUS_ARTIC) t.doors = {4, n / 2 - 8, n - 10}, t.joints = {n / 2};
      else if (v.kind == COACHBUS || v.kind == MINIBUS) t.doors = {4};
      else t.doors = {4, n / 2 + 2};
      if (v.kind == TROLLEYBUS) t.panto = 2;
      break;
  }
  return t;
}

/** The library's picture bits of a vehicle. */
uint32_t PictureFlags(const Veh& v) {
  const Traits t = TraitsOf(v);
  uint32_t f = FZV_SECTIONS;
  // A vehicle with the same ends does not need its faces stored a second time for reverse running,
  // so slots 6 and 7 are left out. A nose or a bus body rules this out whatever the cabs say.
  const bool sameEnds = t.cabFront == t.cabRear && !t.nose && !t.bus;
  if (sameEnds) f |= FZV_SAME_ENDS;
  else f |= FZV_END_REVERSED | FZV_REVERSED;
  // An electric locomotive shows the case: its ends are alike, so it lacks FZV_END_REVERSED, yet
  // its lamps add FZV_REVERSED, and StoredSlots gives 0 to 5 and 8 to 11.
  if (t.lamps) f |= FZV_REVERSED;  // the lamps change colour when the vehicle runs the other way round
  if (!t.doors.empty()) f |= FZV_DOORS1 | (t.doorsBothSides ? FZV_DOORS2 : 0);
  return f;
}

/** Whether a vehicle can head a train: every one with a driver's cab, and the handcar, which its crew drives. */
bool Leads(const Veh& v) {
  const Traits t = TraitsOf(v);
  return t.cabFront || t.cabRear || v.kind == HANDCAR;
}

/** Axle positions in units from the own front. */
std::vector<int> Axles(const Veh& v) {
  const int n = v.len;
  const Traits t = TraitsOf(v);
  if (t.bus) {
    // For n = 56 the axles are at 6, 24 and 48, so the middle one stands just ahead of the joint
    // at 28.
    if (v.kind == BUS_ARTIC) return {6, n / 2 - 4, n - 8};
    return {6, n - (v.kind == MINIBUS ? 5 : 9)};
  }
  // Three pairs, for n = 64 at 6 and 10, 30 and 34, 54 and 58. The distance of 4 inside a pair is
  // what makes DrawSide join the two wheels with a bogie frame.
  if (v.kind == ELOCO && n >= 60) return {6, 10, n / 2 - 2, n / 2 + 2, n - 10, n - 6};
  if (v.kind == HOOD) return {6, n / 2, n - 6};
  if (n < 40 || v.kind == TRAM) {
    if (t.joints.empty()) return {n / 4 + 1, n - n / 4 - 1};
    std::vector<int> a;  // a bogie under every second section joint, and under both ends
    a.push_back(8);
    // Starting at 1 and stepping by 2 takes the second and fourth joint. For the tram of 128 units
    // the result is 8, 51, 102 and 120.
    for (size_t i = 1; i < t.joints.size(); i += 2) a.push_back(t.joints[i]);
    a.push_back(n - 8);
    return a;
  }
  if (!t.joints.empty()) return {6, 10, t.joints[0], t.joints[1], n - 10, n - 6};
  // Two bogies whose centres lie b units from the ends. For n = 80, b is 11 and the axles are at
  // 9, 13, 67 and 71; the minimum of 7 keeps the outer wheels at least 5 units inside a short
  // body.
  const int b = std::max(7, n / 7);
  return {b - 2, b + 2, n - b - 2, n - b + 2};
}

//--- Drawing

struct Pic {
  int w, h;
  std::vector<uint32_t> px;
  Pic(int w_, int h_) : w(w_), h(h_), px((size_t)w_ * h_, kTransparent) {}
  bool Inside(int x, int y) const { return x >= 0 && x < w && y >= 0 && y < h; }
  uint32_t Get(int x, int y) const { return Inside(x, y) ? px[(size_t)(y * w + x)] : kTransparent; }
  void Set(int x, int y, uint32_t v) {
    if (Inside(x, y)) px[(size_t)(y * w + x)] = v;
  }
  // Both corners are included and may come in either order. An empty range is therefore not
  // skipped: x0 = 5 with x1 = 4 paints two columns, so a caller that may have nothing to draw has
  // to check that itself.
  void Fill(int x0, int y0, int x1, int y1, uint32_t v) {
    if (x0 > x1) std::swap(x0, x1);
    if (y0 > y1) std::swap(y0, y1);
    for (int y = y0; y <= y1; y++)
      for (int x = x0; x <= x1; x++) Set(x, y, v);
  }
  /** Recolours the drawn pixels of a rectangle. */
  void Tint(int x0, int y0, int x1, int y1, uint32_t v) {
    // Corners are not swapped here as they are in Fill, so a range whose end lies before its start
    // changes nothing.
    for (int y = y0; y <= y1; y++)
      for (int x = x0; x <= x1; x++)
        if (Get(x, y) != kTransparent) Set(x, y, v);
  }
  // Bresenham's line with both end points drawn; dy is kept negative so that one error term serves
  // every slope. From (0, 1) to (2, 0) it sets (0, 1), (1, 0) and (2, 0), which is one arm of the
  // pantograph at zoom 1.
  void Line(int x0, int y0, int x1, int y1, uint32_t v) {
    const int dx = std::abs(x1 - x0), dy = -std::abs(y1 - y0), sx = x0 < x1 ? 1 : -1, sy = y0 < y1 ? 1 : -1;
    int err = dx + dy;
    for (;;) {
      Set(x0, y0, v);
      if (x0 == x1 && y0 == y1) break;
      const int e2 = 2 * err;
      if (e2 >= dy) err += dy, x0 += sx;
      if (e2 <= dx) err += dx, y0 += sy;
    }
  }
  // Adding r to the squared radius comes close to a radius of r + 1/2 and gives rounder small
  // discs. Radius 1 fills the full 3 x 3 square, as its corners are at 2 <= 2; radius 2 gives 5 x
  // 5 without the four corners, as 8 > 6.
  void Disc(int cx, int cy, int r, uint32_t v) {
    for (int y = cy - r; y <= cy + r; y++)
      for (int x = cx - r; x <= cx + r; x++)
        if ((x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r + r) Set(x, y, v);
  }
  Pic MirrorX() const {
    Pic m(w, h);
    for (int y = 0; y < h; y++)
      for (int x = 0; x < w; x++) m.px[(size_t)(y * w + x)] = px[(size_t)(y * w + w - 1 - x)];
    return m;
  }
  Pic MirrorY() const {
    Pic m(w, h);
    for (int y = 0; y < h; y++)
      for (int x = 0; x < w; x++) m.px[(size_t)(y * w + x)] = px[(size_t)((h - 1 - y) * w + x)];
    return m;
  }
};

// Plain 0xRRGGBB values. They pass through Rgb before they are painted directly, but go to Light
// and WindowLight as they are.
const uint32_t kGlassCab = 0x2C3C4A, kGlass = 0x6E8CA0, kGear = 0x343434, kWheel = 0x1E1E1E, kHub = 0x8A8A8A;
const uint32_t kHead = 0xFCFCA8, kTail = 0xFC3014;

// The colour depends on the direction of travel, not on which end is the vehicle's own front, so
// the own front gets !rev and the other end gets rev.
uint32_t Lamp(bool leading) { return leading ? Light(kHead, 0) : Light(kTail, 1); }

/** A passenger window: window-light glass, a lighter corner and a frame at the larger zooms. */
void Window(Pic& p, int x0, int y0, int x1, int y1, int z, int group, uint32_t frame) {
  // The frame is painted one pixel larger than the glass and the glass then goes over it. A window
  // thus reaches one pixel past the given corners from zoom 2 on, and the caller has to leave that
  // space.
  if (z >= 2) p.Fill(x0 - 1, y0 - 1, x1 + 1, y1 + 1, frame);
  p.Fill(x0, y0, x1, y1, WindowLight(kGlass, group, 0));
  if (z >= 2) p.Set(x0, y0, WindowLight(Lighter(kGlass, 60), group, 0));
}

/** Rows of the body in a side view: first and last. */
struct Rows {
  int top, bot;
};

/** The side view with the own front at column 0; doors open when asked and this side has doors. */
Pic DrawSide(const Veh& v, int idx, int z, bool sideA, bool rev, bool open) {
  // The steps build on each other: running gear, body, then bus wheels, which cut into the body,
  // then the roof equipment, and the lamps last so that nothing covers them. The own front stays
  // at column 0 throughout; rev changes the lamps and the tilt of the handcar's lever, and
  // DrawSlot does the mirroring.
  const Traits t = TraitsOf(v);
  const int L = v.len * z, H = v.h * z;
  Pic p(L, H);
  const uint32_t body = Rgb(v.body), dark = Darker(body, 50), band = Rgb(v.band), roof = Rgb(v.roof);
  // Rows kept free above the roof: two units for a pantograph or trolley poles, otherwise the
  // height of the exhaust stack, which is 0 for most kinds. The body starts below them.
  const int zone = t.panto ? 2 * z : t.exhaust * z;
  const int gear = t.rail ? 2 * z : z;
  // An electric locomotive with h = 14 at zoom 1 has a zone of 2 and a gear of 2, so its body
  // fills rows 2 to 11 and bodyH is 10.
  Rows r{zone, H - 1 - gear};
  const int bodyH = r.bot - r.top + 1;
  const bool leadFront = !rev;
  const bool doorsHere = !t.doors.empty() && (sideA || t.doorsBothSides);
  // Windows take two fifths of the body, rounded down to whole units by / z * z so that the
  // proportions hold at larger zooms. A coach with h = 13 has bodyH 44 at zoom 4; 88 / 5 is 17 and
  // becomes 16, four times the 4 rows of zoom 1.
  const int winTop = r.top + 2 * z, winH = std::max(2 * z, bodyH * 2 / 5 / z * z);
  const int winBot = winTop + winH - 1;

  //- Running gear below the body
  const std::vector<int> axles = Axles(v);
  if (t.rail) {
    p.Fill(z / 2, r.bot + 1, L - 1 - z / 2, r.bot + z, Rgb(kGear));
    // Axles at most 4 units apart share a bogie, drawn as a bar between them from zoom 2 on. The
    // wheels come afterwards and cover its ends.
    for (size_t i = 0; i + 1 < axles.size() && z >= 2; i++)
      if (axles[i + 1] - axles[i] <= 4) p.Fill(axles[i] * z - z, H - 2 * z, axles[i + 1] * z + z, H - z - 1, Rgb(0x3A3A3A));
    for (int a : axles) {
      // A disc of radius z around row H - z starts directly below the body and reaches row H, one
      // past the picture, where Set drops it. The wheels therefore stand on the last row with a
      // flat underside.
      p.Disc(a * z, H - z, z, Rgb(kWheel));
      if (z >= 2) p.Set(a * z, H - z, Rgb(kHub));
    }
    if (v.kind != HANDCAR)
      for (int end : {0, L - 1}) p.Fill(end, r.bot + 1, end, r.bot + std::max(1, z / 2), Rgb(0x1C1C1C));  // buffers
  } else if (t.tram) {
    // Trams have only one unit of height below the body, too little for a disc, so a wheel is a
    // plain block there.
    for (int a : axles) p.Fill(a * z - z, H - z, a * z + z, H - 1, Rgb(kWheel));
  }

  //- The body
  switch (v.kind) {
    case HANDCAR: {
      p.Fill(0, r.bot - z + 1, L - 1, r.bot, body);  // the deck
      const int c = L / 2, pw = std::max(1, z / 2);
      p.Fill(c - pw / 2, r.top + z, c - pw / 2 + pw - 1, r.bot - z, Rgb(0x3A3A3A));  // the pump post
      p.Line(c - 3 * z, r.top + (rev ? z : 0), c + 3 * z, r.top + (rev ? 0 : z), Rgb(0x5A5A5A));  // its lever
      break;
    }
    case OPEN: case HOPPER: {
      // The walls take the lower three fifths of the body height; the rows above them are for the
      // load.
      const int wallTop = r.bot - bodyH * 3 / 5;
      for (int y = wallTop; y <= r.bot; y++) {
        // The hopper's walls slope inwards by an amount that grows from 0 at the top and stays
        // below 2 * z, because y - wallTop is smaller than the number of rows.
        const int inset = v.kind == HOPPER ? (y - wallTop) * 2 * z / std::max(1, r.bot - wallTop + 1) : 0;
        p.Fill(inset, y, L - 1 - inset, y, body);
      }
      // Tint rather than Fill keeps the stakes off the transparent corners beside a hopper's
      // sloping walls.
      for (int x = 3 * z; x < L - 2 * z; x += 4 * z) p.Tint(x, wallTop, x, r.bot, dark);  // stakes
      // The load heaped above the walls; speckled in the marked range.
      const uint32_t load = Rgb(v.roof);
      for (int y = wallTop - 2 * z; y < wallTop; y++) {
        // The heap gets narrower by two pixels at both ends with each row upwards. At zoom 1 it
        // has two rows, starting 3 and 5 pixels in from the end of the wagon.
        const int cut = (wallTop - y) * 2;
        for (int x = z + cut; x < L - z - cut; x++) p.Set(x, y, Hash(x, y, idx, 4) ? load : Lighter(load, 24));
      }
      p.Tint(0, wallTop, L - 1, wallTop, Lighter(body, 30));
      break;
    }
    case TANK: {
      // The barrel's ends follow a circle of radius rr, so cut is largest in the top and bottom
      // rows and 0 in the middle. dy cannot exceed rr, which keeps the value under the root from
      // going negative. cy2 is twice the centre row, so that an even number of rows needs no
      // fractions.
      const int ty0 = r.top + z, ty1 = r.bot, cy2 = ty0 + ty1, rr = (ty1 - ty0 + 1) / 2;
      for (int y = ty0; y <= ty1; y++) {
        const int dy = std::abs(2 * y - cy2) / 2;
        const int cut = rr - (int)symgen::ISqrt((int64_t)rr * rr - (int64_t)dy * dy);
        // Runs from -40 in the top row to 40 in the bottom row: the top is lightened by 50 and the
        // bottom darkened by 40, which makes the tank look round.
        const int shade = (2 * y - cy2) * 40 / std::max(1, ty1 - ty0);
        const uint32_t c = shade < 0 ? Lighter(body, -shade + 10) : Darker(body, shade);
        p.Fill(z + cut, y, L - 1 - z - cut, y, c);
      }
      p.Fill(L / 2 - 2 * z, r.top, L / 2 + 2 * z - 1, ty0, Lighter(body, 20));  // the dome
      p.Fill(z, ty1 - z / 2, L - 1 - z, ty1, band);                            // the frame under it
      if (z >= 2) p.Line(L / 2 + 3 * z, ty0, L / 2 + 3 * z, ty1, Rgb(0x8A8A8A));  // ladder
      break;
    }
    case FLAT: {
      p.Fill(0, r.bot - z + 1, L - 1, r.bot, body);
      const int half = (L - 4 * z) / 2;
      const uint32_t boxes[2] = {Rgb(v.band), Rgb(v.roof)};
      for (int b = 0; b < 2; b++) {
        // With L = 60 at zoom 1, half is 28 and the containers cover columns 2 to 28 and 30 to 56.
        // The column taken off at the end of x1 is the gap between them.
        const int x0 = 2 * z + b * half, x1 = x0 + half - 1 - std::max(1, z / 2);
        p.Fill(x0, r.top + z, x1, r.bot - z, boxes[b]);
        for (int x = x0 + 2; x < x1; x += 2 * std::max(1, z / 2) + 1) p.Tint(x, r.top + z + 1, x, r.bot - z - 1, Darker(boxes[b], 25));
        p.Tint(x0, r.top + z, x1, r.top + z, Darker(boxes[b], 50));
        p.Tint(x0, r.top + z, x0, r.bot - z, Darker(boxes[b], 50));
        p.Tint(x1, r.top + z, x1, r.bot - z, Darker(boxes[b], 50));
      }
      break;
    }
    default: {
      const int top = r.top;
      p.Fill(0, top, L - 1, r.bot, body);
      if (v.kind == HOOD || v.kind == TRACTOR) {
        // A low hood in front of the cab (at both ends around a middle cab for the tractor).
        const int hoodTop = top + bodyH * 2 / 5;
        // The cab's first and last column. A HOOD of 32 units has it at the rear, columns 20 to
        // 31; a TRACTOR of 20 units has it in the middle, columns 5 to 14.
        const int c0 = v.kind == HOOD ? L - 12 * z : L / 2 - 5 * z, c1 = v.kind == HOOD ? L - 1 : L / 2 + 5 * z - 1;
        for (int y = top; y < hoodTop; y++)
          for (int x = 0; x < L; x++)
            if (x < c0 || x > c1) p.Set(x, y, kTransparent);
        p.Fill(c0, top, c1, top + z - 1, roof);
        p.Fill(c0 + 2 * z, winTop, c1 - 2 * z, std::min(winBot, hoodTop + z), Rgb(kGlassCab));
        // Only the part in front of the cab gets grilles, since x stops short of c0; behind a
        // tractor's cab the hood stays plain.
        for (int x = 2 * z; x < c0 - z; x += 2) p.Tint(x, hoodTop + z, x, r.bot - 2 * z, dark);  // grilles
        p.Fill(0, hoodTop, L - 1, hoodTop + std::max(1, z / 2) - 1, Darker(body, 20));
        p.Fill(0, r.bot - z + 1, L - 1, r.bot, band);
        for (int x = 0; x < L; x++)
          if (x < c0 || x > c1) p.Tint(x, hoodTop, x, hoodTop, Darker(body, 20));
        // Leaves the switch, so these two kinds skip the rounded roof, the band, the window search
        // and the darkened ends below. Their lamps are still drawn, because that happens after the
        // switch.
        break;
      }
      // Roof with rounded ends.
      const int round = t.bus || t.tram ? 2 * z : z;
      p.Fill(0, top, L - 1, top + z - 1, roof);
      // Cuts the corners in steps, round pixels in the first row and one fewer in each row after
      // it. A bus at zoom 1 loses two pixels and then one.
      for (int y = top; y < top + round; y++) {
        const int cut = round - (y - top);
        for (int x = 0; x < cut; x++) p.Set(x, y, kTransparent), p.Set(L - 1 - x, y, kTransparent);
      }
      if (t.nose) {
        // The slant takes away the upper half of the body at the own front only. A power car at
        // zoom 1 has noseH 5 and noseL 8, and its rows lose 8, 6, 4, 3 and 1 pixels from the top
        // down.
        const int noseH = bodyH / 2, noseL = 8 * z;
        for (int y = top; y < top + noseH; y++)
          for (int x = 0; x < noseL * (top + noseH - y) / noseH; x++) p.Set(x, y, kTransparent);
      }
      // A band below the windows (a stripe along the bottom for locomotives).
      const bool loco = v.kind == ELOCO || v.kind == DLOCO || v.kind == POWER_CAR;
      // Vehicles with passenger windows carry the band below the glass, the others near the bottom
      // edge. It is painted before the windows and doors, so doors interrupt it.
      const int bandY = loco || !t.pax ? r.bot - 2 * z + 1 : winBot + 2 * z;
      if (v.kind != BOX && v.kind != VAN) p.Tint(0, bandY, L - 1, bandY + z - 1, band);
      if (t.bus) p.Tint(0, r.bot - z + 1, L - 1, r.bot, Rgb(0x3A3A3A));  // the skirt
      // What must stay free of windows: cabs, doors, joints.
      std::vector<std::pair<int, int>> busy;
      // The spans collected from here on include their first column but not their last.
      const int cabL = t.bus ? 5 * z : t.nose ? 12 * z : 6 * z;
      if (t.cabFront) busy.push_back({0, cabL});
      if (t.cabRear) busy.push_back({L - cabL, L});
      // A door's span has a margin of one unit on both sides. Spans are added even when this side
      // has no doors, so the window layout is the same on both sides of a vehicle. A coach's door
      // at 3 with a width of 3 blocks columns 1 to 5 at zoom 1.
      for (int c : t.doors) busy.push_back({c * z - t.doorW * z / 2 - z, c * z + (t.doorW * z + 1) / 2 + z});
      for (int j : t.joints) busy.push_back({j * z - 2 * z, j * z + 2 * z});
      if (!t.cabFront && !t.cabRear) busy.push_back({0, 2 * z}), busy.push_back({L - 2 * z, L});
      auto isFree = [&busy](int x0, int x1) {
        for (const auto& b : busy)
          if (x0 < b.second && x1 >= b.first) return false;
        return true;
      };
      const uint32_t frame = Darker(body, 30);
      if (t.pax) {
        const int ww = (t.bus ? 5 : v.kind == DINER ? 6 : 4) * z, pitch = ww + std::max(1, z);
        int n = 0;
        // While a place is blocked x creeps on by one pixel; after a window it jumps by pitch, the
        // loop's own x++ being the 1 taken off. The demo coach with L = 32 has doors at 3 and 29,
        // so its windows start at 6, 11, 16 and 21, and the next try at 26 runs into the second
        // door's margin.
        for (int x = 2 * z; x + ww <= L - 2 * z; x++)
          if (isFree(x, x + ww - 1)) {
            // The light group comes from the vehicle's index and the count of windows placed so
            // far, not from the slot. A window thus keeps its group when the vehicle turns round,
            // runs in reverse or opens its doors.
            Window(p, x, winTop, x + ww - 1, winBot, z, Hash(idx, n++, 7, 3), frame);
            x += pitch - 1;
          }
        if (v.kind == COACHBUS)  // luggage bays
          for (int x = 8 * z; x < L - 8 * z; x += 8 * z) p.Tint(x, bandY + z, x, r.bot - z, dark);
      } else if (loco) {
        for (int x = 10 * z; x < L - 10 * z; x += 2) p.Tint(x, winTop + z, x, winBot, dark);  // machine-room grilles
        for (int c : {L / 3, 2 * L / 3}) p.Fill(c - z, winTop, c + z, winTop + z, Rgb(0x8A9AA8));
        if (z >= 2) p.Fill(L / 2 - 2 * z, bandY - 2 * z, L / 2 + 2 * z, bandY - z, Rgb(0xE0E0E0));  // number plate
      } else if (v.kind == BOX || v.kind == VAN) {
        for (int x = 2 * z; x < L - 2 * z; x += 3 * z) p.Tint(x, top + z, x, r.bot, dark);  // ribs
        if (v.kind == VAN)
          for (int c : {5 * z, L - 7 * z}) p.Fill(c, winTop, c + 2 * z - 1, winTop + 2 * z - 1, Rgb(kGlass));
      }
      // Cab windows at the ends that have a cab.
      for (int end = 0; end < 2; end++) {
        if (!(end == 0 ? t.cabFront : t.cabRear)) continue;
        // With a nose, the glass starts where the slant leaves the body: a power car at zoom 1 has
        // y0 = 4, the row that lost 4 pixels, and x0 is 4 as well. Fill would also paint the
        // cut-away area, so these numbers have to change together with noseL and noseH.
        const int x0 = t.nose ? 4 * z : z, x1 = (t.bus ? 4 * z : t.nose ? 10 * z : 4 * z) - 1;
        const int y0 = t.nose ? top + bodyH / 4 : winTop, y1 = t.bus ? winBot + z : winBot;
        if (end == 0) p.Fill(x0, y0, x1, y1, Rgb(kGlassCab));
        else p.Fill(L - 1 - x1, y0, L - 1 - x0, y1, Rgb(kGlassCab));
        if (t.bus && end == 0) p.Fill(0, y0, z - 1, y1, Rgb(kGlassCab));  // the windscreen's edge
      }
      // Doors: closed with a window, open showing the lit inside.
      for (int c : t.doors) {
        // The door covers exactly doorW * z columns. The coach's door at 3 takes columns 2 to 4 at
        // zoom 1, inside the span kept free of windows above.
        const int x0 = c * z - t.doorW * z / 2, x1 = x0 + t.doorW * z - 1;
        const int y0 = std::max(top + z, winTop - z);
        if (!doorsHere) continue;
        if (open) {
          const bool goods = v.kind == BOX || v.kind == VAN;
          // A goods door opens onto a plain dark inside, whereas a passenger door shows lit glass
          // colours whose group is taken from the vehicle and the door's position.
          p.Fill(x0, y0, x1, r.bot, goods ? Rgb(0x2A2420) : WindowLight(0x4A4640, Hash(idx, c, 3, 3), 0));
          p.Fill(x0, r.bot - std::max(1, z / 2) + 1, x1, r.bot, Rgb(0x6A6A6A));  // the step
          continue;
        }
        p.Fill(x0, y0, x1, y0, frame), p.Fill(x0, y0, x0, r.bot, frame), p.Fill(x1, y0, x1, r.bot, frame);
        if (v.kind == BOX || v.kind == VAN) {
          p.Fill(x0, r.bot, x1, r.bot, frame);
          continue;
        }
        // Glass needs at least one column between the two frame lines, hence a door of three
        // columns or more.
        if (x1 - x0 >= 2) Window(p, x0 + 1, winTop, x1 - 1, winBot, z, 3, frame);
        if (z >= 2 && t.doorW >= 3) p.Fill((x0 + x1) / 2, y0, (x0 + x1) / 2, r.bot, frame);
      }
      // Joints: the bellows between two sections.
      for (int j : t.joints) {
        p.Fill(j * z - z, top + z, j * z + z - 1, r.bot, Rgb(0x3A3A3A));
        for (int y = top + z + 1; y <= r.bot; y += 2) p.Fill(j * z - z, y, j * z + z - 1, y, Rgb(0x2A2A2A));
      }
      // Dark edges at both ends.
      for (int y = top; y <= r.bot; y++) p.Tint(0, y, 0, y, Darker(p.Get(0, y), 30)), p.Tint(L - 1, y, L - 1, y, Darker(p.Get(L - 1, y), 30));
      break;
    }
  }

  //- Bus wheels in their arches
  if (t.bus) {
    // The radius is 2, 3 and 6 pixels at zoom 1, 2 and 4. Centred on row H - 1 - rw, the wheel
    // touches the last row, while the larger arch runs past it and is clipped.
    const int rw = (3 * z + 1) / 2;
    for (int a : axles) {
      p.Disc(a * z, H - 1 - rw, rw + std::max(1, z / 2), Rgb(0x1A1A1A));  // the arch
      p.Disc(a * z, H - 1 - rw, rw, Rgb(kWheel));
      if (rw >= 2) p.Disc(a * z, H - 1 - rw, rw / 2, Rgb(kHub));
    }
  }

  //- Pantograph, trolley poles, exhaust
  const uint32_t wire = Rgb(0x2A2A2A);
  if (t.panto == 1) {
    // The position must match the one in DrawTop, or the pantograph jumps along the roof when the
    // vehicle turns a corner.
    const int c = (v.kind == TRAM_ONEWAY ? v.len / 2 : v.kind == TRAM ? v.len / 2 : v.kind == EMU_END ? v.len - 16 : v.len / 4) * z;
    const int base = zone - 1;
    p.Fill(c - 2 * z, base, c + 2 * z, base, wire);
    p.Line(c - 2 * z, base, c, 0, wire);
    p.Line(c + 2 * z, base, c, 0, wire);
    p.Fill(c - 3 * z / 2 - 1, 0, c + 3 * z / 2 + 1, 0, wire);
  } else if (t.panto == 2) {
    // The poles rise from two fifths of the length towards the rear, the first ending two units
    // before the end; zoom 1 has room for just one.
    for (int k = 0; k < (z >= 2 ? 2 : 1); k++) p.Line(L * 2 / 5 + k * z, zone - 1, L - 2 * z + k * z, 0, wire);
  }
  if (t.exhaust) p.Fill(L / 2 - z, 0, L / 2 + z - 1, zone - 1, Rgb(0x2A2A2A));

  //- Lamps at the ends: white at the leading end, red at the trailing one
  if (t.lamps) {
    // The lamps sit in the outermost columns just above the body's lower edge, on a bus above its
    // skirt. They are painted after the ends were darkened, which keeps their colour intact.
    const int ls = std::max(1, z / 2), y1 = r.bot - (t.bus ? z : std::max(1, z / 2)), y0 = y1 - ls + 1;
    p.Fill(0, y0, ls - 1, y1, Lamp(leadFront));
    p.Fill(L - ls, y0, L - 1, y1, Lamp(!leadFront));
  }
  return p;
}

/** The end view's front half (seen from above), the own front at the top; w x L/2. */
Pic DrawTop(const Veh& v, int z, bool rev) {
  const Traits t = TraitsOf(v);
  // Seen from above, the length is drawn at half scale, so R is half of the side view's width.
  const int W = v.w * z, R = v.len * z / 2;
  Pic p(W, R);
  const uint32_t body = Rgb(v.body), roof = Rgb(v.roof), side = Darker(body, 20);
  // Turns units from the own front into a row at that half scale: unit 10 is row 5 at zoom 1 and
  // row 20 at zoom 4.
  auto row = [&](int units) { return units * z / 2; };
  switch (v.kind) {
    case HANDCAR:
      p.Fill(0, 0, W - 1, R - 1, body);
      p.Fill(W / 2 - std::max(1, z / 2), 0, W / 2, R - 1, Rgb(0x5A5A5A));
      break;
    case OPEN: case HOPPER:
      p.Fill(0, 0, W - 1, R - 1, body);
      for (int y = z; y < R - z; y++)
        for (int x = z; x < W - z; x++) p.Set(x, y, Hash(x, y, 11, 4) ? roof : Lighter(roof, 24));
      break;
    case TANK:
      for (int x = 0; x < W; x++) {
        // Zero along the middle and 40 at the two sides, with the right half 10 darker than the
        // left.
        const int shade = std::abs(2 * x - (W - 1)) * 40 / std::max(1, W - 1);
        p.Fill(x, 0, x, R - 1, x * 2 < W ? Darker(body, shade) : Darker(body, shade + 10));
      }
      p.Fill(W / 2 - z, R / 2 - z, W / 2 + z - 1, R / 2 + z - 1, Lighter(body, 20));
      break;
    case FLAT:
      p.Fill(0, 0, W - 1, R - 1, body);
      p.Fill(z / 2, z, W - 1 - z / 2, R / 2 - 1, Rgb(v.band));
      p.Fill(z / 2, R / 2 + 1, W - 1 - z / 2, R - 1 - z, Rgb(v.roof));
      break;
    default: {
      p.Fill(0, 0, W - 1, R - 1, roof);
      for (int y = 0; y < R; y++) p.Set(0, y, side), p.Set(W - 1, y, side);
      if (t.bus || t.tram) p.Set(0, 0, kTransparent), p.Set(W - 1, 0, kTransparent), p.Set(0, R - 1, kTransparent), p.Set(W - 1, R - 1, kTransparent);
      if (t.cabFront) p.Fill(1, 0, W - 2, std::max(1, z / 2) + (t.nose ? z : 0), Rgb(kGlassCab));
      if (t.cabRear) p.Fill(1, R - std::max(1, z / 2), W - 2, R - 1, Rgb(kGlassCab));
      for (int u = 10; u < v.len - 6; u += 10) p.Fill(W / 2 - z / 2, row(u), W / 2 + z / 2, row(u) + z / 2, Darker(roof, 30));  // vents
      for (int j : t.joints) p.Fill(0, row(j) - z / 2, W - 1, row(j) + z / 2, Rgb(0x3A3A3A));
      if (t.panto == 1) {
        // The same choice by kind as in DrawSide, brought to half scale by row.
        const int c = row(v.kind == TRAM_ONEWAY || v.kind == TRAM ? v.len / 2 : v.kind == EMU_END ? v.len - 16 : v.len / 4);
        p.Fill(1, c, W - 2, c + std::max(0, z / 2 - 1), Rgb(0x2A2A2A));
        p.Line(W / 2, c - z, W / 2, c + z, Rgb(0x2A2A2A));
      } else if (t.panto == 2) {
        p.Line(W / 2 - 1, row(v.len * 2 / 5), W / 2 - 1, R - 1, Rgb(0x2A2A2A));
        if (z >= 2) p.Line(W / 2 + 1, row(v.len * 2 / 5), W / 2 + 1, R - 1, Rgb(0x2A2A2A));
      }
      if (t.exhaust) p.Fill(W / 2 - z / 2, R / 2 - z, W / 2 + z / 2, R / 2, Rgb(0x2A2A2A));
      break;
    }
  }
  if (t.lamps) {  // the lamps' glow at the corners
    const int ls = std::max(1, z / 2);
    // Row 0 is the own front, which leads unless rev is set; the last row gets the opposite
    // colour.
    p.Fill(0, 0, ls - 1, ls - 1, Lamp(!rev)), p.Fill(W - ls, 0, W - 1, ls - 1, Lamp(!rev));
    p.Fill(0, R - ls, ls - 1, R - 1, Lamp(rev)), p.Fill(W - ls, R - ls, W - 1, R - 1, Lamp(rev));
  }
  return p;
}

/** The end view's second half: the end face of the own front or rear end; w x d. */
Pic DrawFace(const Veh& v, int z, bool ownFront, bool leading) {
  // The open, flat and closed bodies run through to the lamps and the buffer beam at the end, but
  // TANK and HANDCAR return early and get neither.
  const Traits t = TraitsOf(v);
  const int W = v.w * z, D = v.d * z;
  Pic p(W, D);
  const uint32_t body = Rgb(v.body), roof = Rgb(v.roof), dark = Darker(body, 50);
  const bool cab = ownFront ? t.cabFront : t.cabRear;
  switch (v.kind) {
    case TANK:
      p.Disc(W / 2, D / 2 - (D % 2 == 0 ? 1 : 0), std::min(W, D) / 2 - (z >= 2 ? 1 : 0), body);
      p.Fill(0, D - std::max(1, z / 2), W - 1, D - 1, Rgb(kGear));
      return p;
    case HANDCAR:
      p.Fill(0, D - z, W - 1, D - 1, body);
      p.Fill(W / 2 - std::max(1, z / 2) / 2, 0, W / 2, D - z - 1, Rgb(0x3A3A3A));
      return p;
    default:
      break;
  }
  p.Fill(0, 0, W - 1, D - 1, body);
  p.Fill(0, 0, W - 1, std::max(1, z / 2) - 1, roof);
  if (t.bus || t.tram) p.Set(0, 0, kTransparent), p.Set(W - 1, 0, kTransparent);
  if (v.kind == OPEN || v.kind == HOPPER) {
    p.Fill(z, 0, W - 1 - z, std::max(1, D / 4) - 1, Rgb(v.roof));
  } else if (v.kind == FLAT) {
    // Shows the container standing at that end: the first, in the band colour, at the own front
    // and the second at the rear.
    p.Fill(0, 0, W - 1, D - z - 1, Rgb(ownFront ? v.band : v.roof));
  } else if (cab) {
    p.Fill(std::max(1, z / 2), D / 5, W - 1 - std::max(1, z / 2), D / 5 + std::max(1, D * 2 / 5) - 1, Rgb(kGlassCab));
  } else if (t.bus) {
    p.Fill(z, D / 6, W - 1 - z, D / 6 + std::max(1, D / 5) - 1, Rgb(kGlass));  // rear window
    for (int y = D / 2; y < D - z; y += 2) p.Fill(z, y, W - 1 - z, y, dark);       // engine grille
  } else if (t.pax) {
    p.Fill(W / 3, D / 5, W - 1 - W / 3, D - 1 - std::max(1, z / 2), dark);  // gangway door
    if (z >= 2) p.Fill(W / 3 + 1, D / 5 + 1, W - 2 - W / 3, D / 5 + z, Rgb(kGlass));
  } else {
    for (int x = z; x < W - z; x += 2 * z) p.Fill(x, z, x, D - 1 - z, dark);  // ribs
  }
  if (t.lamps) {
    // The beam painted afterwards takes the last ls rows, so the lamps end in the row directly
    // above it and are not covered.
    const int ls = std::max(1, z / 2), y1 = D - 1 - ls;
    p.Fill(0, y1 - ls + 1, ls - 1, y1, Lamp(leading));
    p.Fill(W - ls, y1 - ls + 1, W - 1, y1, Lamp(leading));
  }
  p.Fill(0, D - std::max(1, z / 2), W - 1, D - 1, t.rail ? Rgb(0x2A2A2A) : Rgb(0x3A3A3A));  // buffer beam, bumper
  return p;
}

// The slots drawn by DrawTop. PutSections stores them by columns, and ReviewSheet puts a face
// under each of them.
bool IsHalf(int s) { return s == 2 || s == 4 || s == 10 || s == 11; }

/** The slots a vehicle's flags store, in file order. */
std::vector<int> StoredSlots(uint32_t f) {
  // PutSections writes only a length and the data, without a slot number, so a reader can tell the
  // pictures apart only by the flags and this order. A city bus with doors on one side stores 0 to
  // 13; a goods van without lamps and with doors on both sides stores 0 to 5, 12 and 14.
  std::vector<int> v = {0, 1, 2, 3, 4, 5};
  if (f & FZV_END_REVERSED) v.insert(v.end(), {6, 7});
  if (f & FZV_REVERSED) v.insert(v.end(), {8, 9, 10, 11});
  if (f & FZV_DOORS1) {
    v.push_back(12);
    if (f & FZV_REVERSED) v.push_back(13);
  }
  if (f & FZV_DOORS2) {
    v.push_back(14);
    if (f & FZV_REVERSED) v.push_back(15);
  }
  return v;
}

/**
 * Slot s: side views moving east (slot 0) show side A with the front at the right, moving west (slot 1)
 * side B with the front at the left; reversed, the same sides with the other lamps lit. End views: moving
 * south the front half has the own front at the bottom and the face seen is the leading one.
 */
Pic DrawSlot(const Veh& v, int idx, int z, int s) {
  // A half view and its face have to agree on the end seen and on its lamps: 2 goes with 3, 4 with
  // 5, 10 with 6 and 11 with 7. In slot 10 the own front is at the bottom but trails, so 6 is the
  // front face with leading false. The default stands for slot 15.
  switch (s) {
    case 0: return DrawSide(v, idx, z, true, false, false).MirrorX();
    case 1: return DrawSide(v, idx, z, false, false, false);
    case 2: return DrawTop(v, z, false).MirrorY();
    case 3: return DrawFace(v, z, true, true);
    case 4: return DrawTop(v, z, false);
    case 5: return DrawFace(v, z, false, false);
    case 6: return DrawFace(v, z, true, false);
    case 7: return DrawFace(v, z, false, true);
    case 8: return DrawSide(v, idx, z, true, true, false).MirrorX();
    case 9: return DrawSide(v, idx, z, false, true, false);
    case 10: return DrawTop(v, z, true).MirrorY();
    case 11: return DrawTop(v, z, true);
    case 12: return DrawSide(v, idx, z, true, false, true).MirrorX();
    case 13: return DrawSide(v, idx, z, true, true, true).MirrorX();
    case 14: return DrawSide(v, idx, z, false, false, true);
    default: return DrawSide(v, idx, z, false, true, true);
  }
}

//--- The files

std::wstring Num(int n) { return std::to_wstring(n); }

FzgGenVehicle Describe(const Set& s, size_t i) {
  const Veh& v = s.vehs[i];
  FzgGenVehicle g;
  // Set 40321 with index 2 gives 40321 * 16 + 2 = 645138; FzgGenPicture takes the number apart
  // again with id >> 4 and id & 15.
  g.id = s.number << 4 | (uint32_t)i;
  g.length = v.len, g.height = v.h, g.width = v.w, g.depth = v.d;
  g.fileFlags = PictureFlags(v) | (Leads(v) ? FZV_HEAD : 0);
  g.markStart = g.markKind = g.markLen = 0;
  // The marked range leaves two units free at both ends, so a wagon of 32 units has a range of 28
  // starting at 2. A markKind of 0 means there is no range, and LibraryBytes then writes none.
  if (v.kind == OPEN || v.kind == HOPPER) g.markStart = 2, g.markKind = v.kind == OPEN ? 9 : 10, g.markLen = v.len - 4;
  // The order of the five texts is fixed by the last argument of VehTextNr, which LibraryBytes and
  // LibraryTexts both count from 0 to 4.
  g.texts[0] = v.name;
  g.texts[1] = v.type;
  g.texts[2] = v.livery;
  g.texts[3] = L"Top speed " + Num(v.speed) + L" km/h";
  g.texts[4] = L"Length " + Num(v.len) + L" pixels";
  return g;
}

uint32_t SetTextNr(size_t k) { return kTextBase + 100 * (uint32_t)k; }
// Set 1, vehicle 2, text 3 becomes 30100 + 10 + 10 + 3 = 30123. Sixteen vehicles reach offset 89
// at most and so stay within the set's 100 numbers.
uint32_t VehTextNr(size_t k, size_t i, int t) { return SetTextNr(k) + 10 + 5 * (uint32_t)i + (uint32_t)t; }

/** The packed picture sections of a vehicle at a zoom. */
void PutSections(std::vector<unsigned char>* o, const Veh& v, int idx, int z) {
  for (int s : StoredSlots(PictureFlags(v))) {
    const Pic p = DrawSlot(v, idx, z, s);
    std::vector<uint32_t> px = p.px;
    if (IsHalf(s))  // front halves go column by column into the file
      for (int y = 0; y < p.h; y++)
        for (int x = 0; x < p.w; x++) px[(size_t)(x * p.h + y)] = p.px[(size_t)(y * p.w + x)];
    std::vector<uint32_t> words(px.size() + 1);
    const int n = PackPixels(words.data(), px.data(), (int)px.size());
    // The length in words comes first, which lets a reader step over a picture without unpacking
    // it.
    Put32(o, (uint32_t)n);
    for (int i = 0; i < n; i++) Put32(o, words[(size_t)i]);
  }
}

// Writes the characters without a closing zero; where the format needs one, the caller adds it.
void PutText(std::vector<unsigned char>* o, const char* text) {
  for (const char* c = text; *c; c++) o->push_back((unsigned char)*c);
}

// The records are built first because the directory in front of them needs their sizes. Then
// follow the header, one directory entry per set, a zero as the end mark and the records in the
// same order.
std::vector<unsigned char> LibraryBytes() {
  const std::vector<Set>& sets = Sets();
  std::vector<std::vector<unsigned char>> recs;
  for (size_t k = 0; k < sets.size(); k++) {
    const Set& s = sets[k];
    std::vector<unsigned char> r;
    Put16(&r, s.number);
    Put16(&r, (uint32_t)s.vehs.size());
    Put32(&r, s.kinds);
    Put32(&r, SetTextNr(k));
    for (size_t i = 0; i < s.vehs.size(); i++) {
      const Veh& v = s.vehs[i];
      const FzgGenVehicle g = Describe(s, i);
      r.push_back((unsigned char)i);
      for (int x : {v.len, v.h, v.w, v.d}) Put16(&r, (uint32_t)x);
      Put32(&r, g.fileFlags);
      Put16(&r, 901), Put16(&r, 5);  // packed pictures
      r.push_back(g.markKind ? 1 : 0);
      // These three fields exist only when the byte before them is 1, so the length of a vehicle's
      // entry varies.
      if (g.markKind) Put16(&r, (uint32_t)g.markStart), Put16(&r, (uint32_t)g.markKind), Put16(&r, (uint32_t)g.markLen);
      for (int t = 0; t < 5; t++) Put32(&r, VehTextNr(k, i, t));
      PutSections(&r, v, (int)i, 1);
    }
    recs.push_back(std::move(r));
  }
  std::vector<unsigned char> o;
  PutText(&o, "ZORV vehicle library\r\n");
  o.push_back(0x1A);
  for (unsigned char b : {0x46, 0x5A, 0xC7, 0x38, 0x55}) o.push_back(b);
  // A directory entry takes 6 bytes, a 16-bit number and a 32-bit distance, and the end mark takes
  // 2. With a 28-byte header and nine sets the first record starts at 28 + 54 + 2 = 84.
  size_t at = o.size() + recs.size() * 6 + 2;  // where the first record starts
  for (size_t k = 0; k < recs.size(); k++) {
    Put16(&o, sets[k].number);
    // The distance counts from the byte after this field. For the first set the field lies at 30,
    // so 84 - 34 = 50 is written.
    Put32(&o, (uint32_t)(at - (o.size() + 4)));
    at += recs[k].size();
  }
  Put16(&o, 0);
  for (const auto& r : recs) o.insert(o.end(), r.begin(), r.end());
  return o;
}

// Index and pictures grow side by side in head and body and are joined at the end. Unlike the
// library file, a bundle has one index entry per vehicle and repeats size and name with its
// pictures.
std::vector<unsigned char> BundleBytes(int z) {
  std::vector<unsigned char> head, body;
  PutText(&head, "ZORV vehicle pictures, zoom ");
  head.push_back((unsigned char)('0' + z));
  PutText(&head, "\r\n");
  head.push_back(0x1A), head.push_back(0);
  PutText(&head, "FZX");
  head.push_back((unsigned char)('0' + z));
  Put32(&head, 0x03860000);
  const std::vector<Set>& sets = Sets();
  size_t count = 0;
  for (const Set& s : sets) count += s.vehs.size();
  // Fixed before the index is written, as the distances depend on it: 12 bytes per entry and 4 for
  // the end mark. With 37 vehicles and a 41-byte header this is 489.
  const size_t indexEnd = head.size() + 12 * count + 4;
  for (size_t k = 0; k < sets.size(); k++) {
    for (size_t i = 0; i < sets[k].vehs.size(); i++) {
      const Veh& v = sets[k].vehs[i];
      Put32(&head, sets[k].number);
      Put32(&head, (uint32_t)i);
      // Must be worked out before anything of this vehicle goes into body, whose size is still the
      // vehicle's starting point here. The distance counts from the end of this field, so the
      // first entry gets 489 - 53 = 436.
      Put32(&head, (uint32_t)(indexEnd + body.size() - (head.size() + 4)));
      for (int w = 0; w < 4; w++) Put32(&body, 0);
      PutText(&body, "ZORV\r\n");
      body.push_back(0x1A);
      PutText(&body, "FZG");
      body.push_back((unsigned char)('0' + z));
      // 901 is 0x0385, written here with the high byte first.
      body.push_back(0x03), body.push_back(0x85);  // version 901
      body.push_back(0), body.push_back(5);        // subversion 5: packed
      // Of the bits PictureFlags sets, this drops only FZV_SAME_ENDS. StoredSlots does not look at
      // that one, so the remaining flags still describe the stored sections fully.
      Put32(&body, PictureFlags(v) & (FZV_END_REVERSED | FZV_SECTIONS | FZV_REVERSED | FZV_DOORS1 | FZV_DOORS2));
      // Sizes are in pixels of this zoom, whereas LibraryBytes stores the plain units.
      for (int x : {v.len, v.h, v.w, v.d}) Put16(&body, (uint32_t)(x * z));
      body.push_back(0xFE), body.push_back(0xFF);  // the description: the vehicle's name
      for (const wchar_t* c = v.name; *c; c++) Put16(&body, (uint32_t)*c);
      Put16(&body, 0);
      PutSections(&body, v, (int)i, z);
    }
  }
  Put32(&head, 0xFFFFFFFF);
  head.insert(head.end(), body.begin(), body.end());
  return head;
}

//--- Review sheets

const uint32_t kSheet = 0xA8B0A0, kGap = 0x505850;

// The mask keeps the 24 colour bits, so a marker that Light or WindowLight may leave above them
// does not reach the bitmap.
uint32_t Shown(uint32_t v) { return (v & 0x80000000u) ? kSheet : v & 0xFFFFFF; }

// Works in two passes: the first adds up the sheet's size, the second draws. Both must use the
// same steps for x and y, because blit writes into px without checking bounds.
std::vector<unsigned char> ReviewSheet(int z) {
  // One row per vehicle: its side views, then its end views (front half over second half) side by side.
  struct Item {
    const Veh* v;
    int idx;
    std::vector<int> sides, ends;
  };
  std::vector<Item> items;
  for (const Set& s : Sets())
    for (size_t i = 0; i < s.vehs.size(); i++) {
      Item it{&s.vehs[i], (int)i, {}, {}};
      for (int sl : StoredSlots(PictureFlags(s.vehs[i]))) {
        // The faces 3, 5, 6 and 7 are left out of both lists, since they are drawn together with
        // their front halves.
        if (sl == 0 || sl == 1 || sl == 8 || sl == 9 || sl >= 12) it.sides.push_back(sl);
        else if (IsHalf(sl)) it.ends.push_back(sl);
      }
      items.push_back(it);
    }
  const int gap = 4 * z;
  // The second half shown under each front half: 2 over 3, 4 over 5, 10 over 6, 11 over 7.
  auto faceOf = [](const Item& it, int half) {
    // Without FZV_END_REVERSED slots 6 and 7 are not stored. The ends are alike then, so 5, a
    // trailing face, stands in for 6, and 3, a leading one, for 7.
    const bool endRev = (PictureFlags(*it.v) & FZV_END_REVERSED) != 0;
    switch (half) {
      case 2: return 3;
      case 4: return 5;
      case 10: return endRev ? 6 : 5;
      default: return endRev ? 7 : 3;
    }
  };
  int width = 0, height = gap;
  for (const Item& it : items) {
    int x = gap, h = it.v->h * z;
    x += (int)it.sides.size() * (it.v->len * z + gap);
    x += (int)it.ends.size() * (it.v->w * z + gap);
    // The row is as high as the taller of the side view and the end view, which is the half length
    // plus the face.
    h = std::max(h, it.v->len * z / 2 + it.v->d * z);
    width = std::max(width, x);
    height += h + gap;
  }
  std::vector<uint32_t> px((size_t)width * height, kGap);
  auto blit = [&](const Pic& p, int ox, int oy) {
    for (int y = 0; y < p.h; y++)
      for (int x = 0; x < p.w; x++) px[(size_t)(oy + y) * width + ox + x] = Shown(p.Get(x, y));
  };
  int y = gap;
  for (const Item& it : items) {
    int x = gap;
    for (int s : it.sides) {
      blit(DrawSlot(*it.v, it.idx, z, s), x, y);
      x += it.v->len * z + gap;
    }
    for (int s : it.ends) {
      const Pic half = DrawSlot(*it.v, it.idx, z, s);
      blit(half, x, y);
      blit(DrawSlot(*it.v, it.idx, z, faceOf(it, s)), x, y + half.h);
      x += it.v->w * z + gap;
    }
    y += std::max(it.v->h * z, it.v->len * z / 2 + it.v->d * z) + gap;
  }
  return symgen::BmpBytes(width, height, px);
}

//--- Texts

void PutUtf8(std::string* o, wchar_t c) {
  // Handles characters up to U+FFFF in one to three bytes. U+00E9, for example, becomes C3 A9.
  if (c < 0x80) {
    o->push_back((char)c);
  } else if (c < 0x800) {
    o->push_back((char)(0xC0 | c >> 6)), o->push_back((char)(0x80 | (c & 0x3F)));
  } else {
    o->push_back((char)(0xE0 | c >> 12)), o->push_back((char)(0x80 | (c >> 6 & 0x3F))), o->push_back((char)(0x80 | (c & 0x3F)));
  }
}

/** The library's texts by the numbers the program looks them up with. */
std::map<uint32_t, std::string> LibraryTexts() {
  std::map<uint32_t, std::string> m;
  // Adds the 65536 here, so the callers can pass the same numbers that LibraryBytes stores.
  auto add = [&m](uint32_t nr, const std::wstring& text) {
    std::string u;
    for (wchar_t c : text) {
      if (c == L'#') u += "##";  // the language files' escape character
      else PutUtf8(&u, c);
    }
    m[nr + 65536] = u;
  };
  // Takes the texts from the described sets, so the speed and length lines are the ones Describe
  // composed.
  const std::vector<FzgGenSet> sets = FzgGenSets();
  for (size_t k = 0; k < sets.size(); k++) {
    add(SetTextNr(k), sets[k].name);
    for (size_t i = 0; i < sets[k].vehicles.size(); i++)
      for (int t = 0; t < 5; t++) add(VehTextNr(k, i, t), sets[k].vehicles[i].texts[t]);
  }
  return m;
}

}  // namespace

// Gives the table in the form other code can read, with ids, flags and composed texts, but without
// pictures; those come from FzgGenPicture.
std::vector<FzgGenSet> FzgGenSets() {
  std::vector<FzgGenSet> out;
  const std::vector<Set>& sets = Sets();
  for (size_t k = 0; k < sets.size(); k++) {
    FzgGenSet g{sets[k].number, sets[k].kinds, SetTextNr(k), sets[k].name, {}};
    for (size_t i = 0; i < sets[k].vehs.size(); i++) g.vehicles.push_back(Describe(sets[k], i));
    out.push_back(g);
  }
  return out;
}

// Returns the pixels row by row, front halves included, unlike the column order in the files. An
// unknown set, an index beyond its vehicles or a slot that the flags do not store gives an empty
// result.
std::vector<uint32_t> FzgGenPicture(uint32_t id, int zoom, int slot) {
  for (const Set& s : Sets()) {
    if (s.number != id >> 4 || (id & 15) >= s.vehs.size()) continue;
    const Veh& v = s.vehs[id & 15];
    const std::vector<int> stored = StoredSlots(PictureFlags(v));
    if (std::find(stored.begin(), stored.end(), slot) == stored.end()) return {};
    return DrawSlot(v, (int)(id & 15), zoom, slot).px;
  }
  return {};
}

// Zoom 1 lives in the library file itself; the two bundles add zoom 2 and 4.
std::vector<FzgGenFile> GenerateFzgFiles() {
  return {{"zorv.fzg", LibraryBytes()}, {"zorv.fz2", BundleBytes(2)}, {"zorv.fz4", BundleBytes(4)}};
}

std::vector<FzgGenFile> GenerateFzgReviewSheets() {
  std::vector<FzgGenFile> files;
  for (int z : kZooms) files.push_back({"vehicles" + std::to_string(z) + ".bmp", ReviewSheet(z)});
  return files;
}

// Replaces the library's own texts in a language file and keeps the other numbers. The map sorts
// the output by number, and lines end in CR LF whatever the input used.
std::vector<unsigned char> MergeFzgTexts(const std::vector<unsigned char>& lnv) {
  // The file: a byte-order mark and comment lines, then pairs of lines (number, text), then the end line ".".
  std::vector<std::string> lines;
  std::string cur;
  for (unsigned char c : lnv) {
    if (c == '\n') {
      if (!cur.empty() && cur.back() == '\r') cur.pop_back();
      lines.push_back(cur);
      cur.clear();
    } else {
      cur.push_back((char)c);
    }
  }
  // Keeps a last line that has no line break.
  if (!cur.empty()) lines.push_back(cur);
  std::vector<std::string> head;
  std::map<uint32_t, std::string> texts;
  size_t i = 0;
  // The header ends at the first line that is neither empty nor a comment nor starts with the
  // byte-order mark; its lines are written back unchanged.
  for (; i < lines.size() && (lines[i].empty() || lines[i][0] == ';' || lines[i].compare(0, 3, "\xEF\xBB\xBF") == 0); i++)
    head.push_back(lines[i]);
  // Only the number lines are compared with ".", so a text may itself be a single dot. When a
  // number occurs twice the later text wins, and a number line that does not start with digits
  // makes std::stoul throw.
  for (; i + 1 < lines.size() && lines[i] != "."; i += 2) texts[(uint32_t)std::stoul(lines[i])] = lines[i + 1];
  const std::map<uint32_t, std::string> mine = LibraryTexts();
  // Texts of the library's number block that it no longer has go; the rest of the file stays.
  const uint32_t lo = kTextBase + 65536, hi = lo + 1000;
  for (auto it = texts.begin(); it != texts.end();) it = it->first >= lo && it->first < hi ? texts.erase(it) : std::next(it);
  for (const auto& t : mine) texts[t.first] = t.second;
  std::string out;
  for (const std::string& h : head) out += h + "\r\n";
  for (const auto& t : texts) out += std::to_string(t.first) + "\r\n" + t.second + "\r\n";
  out += ".\r\n";
  return std::vector<unsigned char>(out.begin(), out.end());
}
