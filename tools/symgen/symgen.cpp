// The symbol picture bundles and the review sheets (see symgen.h).
#include "tools/symgen/symgen.h"

#include <algorithm>
#include <cstdio>
#include <set>

#include "graphics/gzg.h"
#include "tools/genfiles.h"
#include "tools/symgen/elements.h"
#include "tools/symgen/landscape.h"
#include "tools/symgen/scenery.h"
#include "tools/symgen/tracks.h"
#include "views/pixcolor.h"

using namespace symgen;

namespace {

const int kZooms[3] = {1, 2, 4};

std::vector<unsigned char> DrawImage(const SymEntry& e, int zoom) {
  Canvas c(zoom, e.rows);
  c.variant = e.variant, c.block = e.block;
  e.draw(&c, e.code, e.state);
  std::vector<Part> parts = c.exactParts ? c.Parts() : c.PackedParts();
  // A picture of nothing still needs a part: one transparent pixel.
  if (parts.empty()) parts.push_back({3, 0, 0, 1, 1, {kClear}});
  return GzgImage(parts, zoom, &c.attrs);
}

/** A bundle of the images of one kind of entry at one zoom. */
std::vector<unsigned char> BundleBytes(const std::vector<SymEntry>& entries, Bundle which, int zoom) {
  static const char kText[] = "ZORV symbol pictures\r\n\x1A";
  std::vector<unsigned char> head(kText, kText + sizeof kText - 1), body;
  head.push_back('G'), head.push_back('Z'), head.push_back('X'), head.push_back((unsigned char)('0' + zoom));
  std::vector<const SymEntry*> mine;
  for (const SymEntry& e : entries)
    if (e.bundle == which) mine.push_back(&e);
  const size_t indexEnd = head.size() + 24 * (mine.size() + 1);
  for (size_t i = 0; i < mine.size(); i++) {
    const SymEntry& e = *mine[i];
    const std::vector<unsigned char> image = DrawImage(e, zoom);
    const uint32_t words[5] = {e.code, (uint32_t)e.state, 0, (uint32_t)e.variant, (uint32_t)e.block};
    // The entry: the five words, then how far its section lies behind the entry's end.
    for (uint32_t w : words) Put32(&head, w);
    Put32(&head, (uint32_t)(indexEnd + body.size() - (head.size() + 4)));
    for (uint32_t w : words) Put32(&body, w);
    Put32(&body, (uint32_t)image.size());
    Put32(&body, 0);
    body.insert(body.end(), image.begin(), image.end());
  }
  Put32(&head, 0xFFFFFFFF);
  for (int i = 0; i < 5; i++) Put32(&head, 0);
  head.insert(head.end(), body.begin(), body.end());
  return head;
}

//--- Review sheets

const uint32_t kGround = 0x6E8C46, kAboveBelow = 0x8AA064, kFrame = 0x303030;

/** Night as the lit layout shows it: colours grey and dark, lamps and the windows of all groups lit. */
uint32_t AtNight(uint32_t v) { return DayNightColor(v, 1 | 8 | 16 | 32 | 64, 0, 1) & 0xFFFFFF; }

/** The colour a picture value shows with the colour marks off, over a background, by day or at night. */
uint32_t Shown(uint32_t v, uint32_t under, int x, int y, bool night) {
  if (v == kClear) return under;
  if (v == kShade) return Darker(under, 50) & 0xFFFFFF;
  if (v >= 0x80000100 && v <= 0x80000116) {
    const int n = (int)(v - 0x80000100);
    if (n == 0) return night ? AtNight(kGround) : kGround;
    if (n == 19) return Hash(x, y, 19, 2) ? 0x148014 : 0x007000;
    if (n == 4) return night ? 0xE0E0E0 : 0x202020;  // the glyphs' ink
    return under;  // colour marks and random colours that are off
  }
  return night ? AtNight(v) : v & 0xFFFFFF;
}

/** One picture of a sheet: what is drawn, bottom layer first. */
typedef std::vector<const SymEntry*> Tile;

std::vector<unsigned char> ReviewSheet(const std::vector<Tile>& tiles, int zoom, bool night) {
  int above = 1;  // the most cell rows a picture rises above its cell
  for (const Tile& t : tiles)
    for (const SymEntry* e : t) above = std::max(above, e->rows);
  const int cols = 24, tw = 32 * zoom + 4, th = (32 + 16 * above) * zoom + 4;
  const int rows = (int)(tiles.size() + cols - 1) / cols, w = cols * tw, h = rows * th;
  std::vector<uint32_t> px((size_t)w * h, kFrame);
  for (size_t i = 0; i < tiles.size(); i++) {
    const int ox = (int)(i % cols) * tw + 2, oy = (int)(i / cols) * th + 2;
    for (const SymEntry* e : tiles[i]) {
      Canvas c(zoom, e->rows);
      c.variant = e->variant, c.block = e->block;
      e->draw(&c, e->code, e->state);
      const int top = (16 + 16 * above) * zoom;  // the tile's top row in canvas rows
      for (int y = c.Bottom(); y < c.Top(); y++)
        for (int x = 0; x < c.Width(); x++) {
          uint32_t& col = px[(size_t)(oy + (top - 1 - y)) * w + ox + x];
          if (e == tiles[i].front()) {
            col = y >= 0 && y < 16 * zoom ? kGround : kAboveBelow;
            if (night) col = AtNight(col);
          }
          // The order the composition draws a cell's own planes in: 1 (of the cell above), 3, 4, 2, 5.
          for (int plane : {1, 3, 4, 2, 5}) col = Shown(c.Get(plane, x, y), col, x, y, night);
        }
    }
  }
  return BmpBytes(w, h, px);
}

}  // namespace

std::vector<SymEntry> AllEntries() {
  std::vector<SymEntry> all = TrackEntries();
  const std::vector<SymEntry> elements = ElementEntries(), scenery = SceneryEntries();
  all.insert(all.end(), elements.begin(), elements.end());
  all.insert(all.end(), scenery.begin(), scenery.end());
  std::set<uint32_t> taken;
  for (const SymEntry& e : scenery) taken.insert(e.code);
  std::vector<SymEntry> landscape = LandscapeEntries(taken);
  all.insert(all.end(), landscape.begin(), landscape.end());
  return all;
}

std::vector<unsigned char> GzgImage(const std::vector<Part>& parts, int zoom, const SymAttrs* attrs) {
  std::vector<unsigned char> o;
  o.push_back(0x1A);
  o.push_back('G'), o.push_back('Z'), o.push_back('G'), o.push_back((unsigned char)('0' + zoom));
  o.push_back(0x03), o.push_back(0x84), o.push_back(0), o.push_back(7);  // version 900, subversion 7
  const uint32_t flags = attrs ? attrs->flags & 7 : 0;
  Put32(&o, 0x200 | flags);
  // The records hold pixels of the image's zoom; the loader turns them back into zoom-1 pixels.
  if (flags & 3)
    for (int v : {attrs->plumeX, attrs->plumeY, attrs->plumeLength}) Put32(&o, (uint32_t)(v * zoom));
  if (flags & 4) {
    const int words[10] = {0,
                           attrs->clockStyle,
                           attrs->clockX * zoom,
                           attrs->clockY * zoom,
                           attrs->clockPlane,
                           attrs->clockW * zoom,
                           attrs->clockH * zoom,
                           (int)attrs->clockColor1,
                           (int)attrs->clockColor2,
                           0};
    for (int v : words) Put32(&o, (uint32_t)v);
  }
  Put16(&o, (uint32_t)parts.size());
  o.push_back(0);  // no name
  for (const Part& p : parts) {
    for (int v : {p.plane, p.x, p.y, p.w, p.h}) Put16(&o, (uint32_t)(uint16_t)v);
    std::vector<uint32_t> words(p.pixels.size() + 1);
    const int n = PackPixels(words.data(), p.pixels.data(), (int)p.pixels.size());
    Put32(&o, (uint32_t)n);
    for (int i = 0; i < n; i++) Put32(&o, words[(size_t)i]);
  }
  return o;
}

namespace {
const struct {
  Bundle which;
  const char* name;
} kBundles[] = {{BUNDLE_SPECIAL, "zorv.fx"}, {BUNDLE_ELEMENT, "zorv.fw"}, {BUNDLE_ALTERNATIVE, "zorv.fm"}};
static_assert(sizeof kBundles / sizeof kBundles[0] * sizeof kZooms / sizeof kZooms[0] == kSymBundleCount);

SymGenFile BundleFile(const std::vector<SymEntry>& entries, int i) {
  const auto& b = kBundles[i / 3];
  const int zoom = kZooms[i % 3];
  return {std::string(b.name) + (char)('0' + zoom), BundleBytes(entries, b.which, zoom)};
}
}  // namespace

std::vector<SymGenFile> GenerateSymBundles() {
  const std::vector<SymEntry> entries = AllEntries();
  std::vector<SymGenFile> files;
  for (int i = 0; i < kSymBundleCount; i++) files.push_back(BundleFile(entries, i));
  return files;
}

SymGenFile GenerateSymBundle(int i) {
  if (i < 0 || i >= kSymBundleCount) return {};
  return BundleFile(AllEntries(), i);
}

std::vector<SymGenFile> GenerateReviewSheets() {
  const std::vector<SymEntry> tracks = TrackEntries(), elements = ElementEntries();
  std::vector<SymGenFile> files;
  for (int zoom : kZooms) {
    // Zoom 1 shows a track bed of every class, zoom 2 the rail and road ones, zoom 4 the first style only.
    std::vector<Tile> shown;
    for (const SymEntry& e : tracks) {
      const int v = e.variant;
      if (e.bundle != BUNDLE_ALTERNATIVE || v == 0 || (zoom <= 2 && v == 16) || (zoom == 1 && (v == 8 || v == 14)))
        shown.push_back({&e});
    }
    files.push_back({"tracks" + std::to_string(zoom) + ".bmp", ReviewSheet(shown, zoom, false)});
  }
  // Every element picture over the track bed it stands on, by day and at night.
  std::vector<SymEntry> beds;
  beds.reserve(elements.size());
  for (const SymEntry& e : elements) beds.push_back({BUNDLE_ALTERNATIVE, ElementBedCode(e.code), 0, 0, DrawTrackBed});
  std::vector<Tile> shown;
  for (size_t i = 0; i < elements.size(); i++) shown.push_back({&beds[i], &elements[i]});
  for (int zoom : kZooms)
    for (bool night : {false, true})
      files.push_back({"elements" + std::to_string(zoom) + (night ? "-night" : "") + ".bmp", ReviewSheet(shown, zoom, night)});
  // Every special symbol and animation phase, by day and at night: the scenery on one sheet, the
  // landscape on a sheet per range (a sheet of all of them would be too large to look at).
  const std::vector<SymEntry> all = AllEntries();
  std::vector<uint32_t> starts = LandscapeRangeStarts();
  starts.insert(starts.begin(), 0xC000);
  for (size_t i = 0; i < starts.size(); i++) {
    const uint32_t first = starts[i], end = i + 1 < starts.size() ? starts[i + 1] : 0x10000;
    std::vector<Tile> specials;
    for (const SymEntry& e : all)
      if (e.bundle == BUNDLE_SPECIAL && e.code >= first && e.code < end) specials.push_back({&e});
    char suffix[16];
    std::snprintf(suffix, sizeof suffix, i ? "-%04X" : "", (unsigned)first);
    for (int zoom : kZooms)
      for (bool night : {false, true})
        files.push_back({"special" + std::to_string(zoom) + suffix + (night ? "-night" : "") + ".bmp",
                         ReviewSheet(specials, zoom, night)});
  }
  return files;
}
