/** @file gzg.cpp The GZG picture decoder and the run coding of pixel words. */
#include "graphics/gzg.h"

#include <cstring>

#include "graphics/symcode.h"
#include "graphics/symtab.h"
#include "network/netz.h"
#include "platform/chunkstream.h"
#include "platform/charconv.h"
#include "platform/mem.h"

namespace {
const uint32_t kTransparent = 0x80000001;  // the transparent pixel of symbol pictures
const uint32_t kSymbolic = 0x80000100;     // + 0..22: the symbolic colours
const int kSymbolicCount = 23;
const uint32_t kGrSetFirst = 12800, kGrSetEnd = 14600;
// 0x138000 bytes make 319488 words, which is 384 x 832, the largest part ReadPart lets through at
// zoom 4.
const int kWorkWords = SYM_WORK_BYTES / 4;
const int kAnsiNameMax = 80;
const int kMaxVariantFromCode = 99;  // codes from 12800 up name their variant
const int kMaxElemVariant = 255;     // an element's variant comes from its state: bounded against huge records

// A top byte of 0xC0 is what tells a run word from a plain pixel, so no stored pixel may carry it;
// PackPixels refuses such input.
inline bool IsRunWord(uint32_t w) { return (w >> 24) == 0xC0; }
inline bool IsSymbolic(uint32_t v) { return v >= kSymbolic && v < kSymbolic + kSymbolicCount; }
inline uint32_t Plain(uint32_t code) { return code < CC_FLAG_LIMIT ? code & ~(uint32_t)CC_FLAG : code; }

/** Little-endian reads that never pass the image's end. */
struct Reader {
  // pos stays within 0..len: Bytes compares n with what is left instead of adding it to pos, so a
  // huge n cannot overflow, and a refused read moves nothing.
  const uint8_t* p;
  int32_t len, pos;

  int32_t Left() const { return len - pos; }
  bool Bytes(void* out, int32_t n) {
    if (n < 0 || Left() < n) return false;
    memcpy(out, p + pos, (size_t)n);
    pos += n;
    return true;
  }
  bool U8(uint8_t* v) { return Bytes(v, 1); }
  bool U16(uint16_t* v) {
    uint8_t b[2];
    if (!Bytes(b, 2)) return false;
    *v = (uint16_t)(b[0] | b[1] << 8);
    return true;
  }
  bool U32(uint32_t* v) {
    uint8_t b[4];
    if (!Bytes(b, 4)) return false;
    *v = (uint32_t)b[0] | (uint32_t)b[1] << 8 | (uint32_t)b[2] << 16 | (uint32_t)b[3] << 24;
    return true;
  }
  bool I32(int32_t* v) { return U32((uint32_t*)v); }
  bool I16(int16_t* v) { return U16((uint16_t*)v); }
};

/** What the header of one image says, before anything is stored. */
struct GzgHeader {
  int sub;
  uint32_t flags;
  int32_t particle[3];
  uint32_t clockStyle;
  int32_t clockCx, clockCy, clockPlane, clockW, clockH;
  uint32_t clockColor[2];
  uint8_t category[2];
  uint8_t attrCount;
  uint8_t attrDirs[8], attrKind[8], attrIn[8], attrOut[8];
  uint32_t extraColor;
  int parts;
  wchar_t name[SYM_NAME_MAX + 1];
};

/** The name of the image: none, UTF-16 behind a byte-order mark, or ANSI text. */
int ReadName(Reader& r, wchar_t* name) {
  name[0] = 0;
  if (r.Left() < 1) return GZG_SHORT;
  // A single zero byte is an empty name. It is tested before the two-byte look-ahead, because it
  // may be the last byte of the image.
  if (r.p[r.pos] == 0) {
    r.pos++;
    return GZG_OK;
  }
  if (r.Left() < 2) return GZG_SHORT;
  const unsigned mark = r.p[r.pos] | r.p[r.pos + 1] << 8;
  if (mark == 0xFFFE || mark == 0xFEFF) {
    r.pos += 2;
    for (int i = 0;; ++i) {
      uint16_t u;
      if (!r.U16(&u)) return GZG_SHORT;
      // The terminator is tested before the length, so a name of exactly SYM_NAME_MAX characters
      // still fits and its zero lands in the extra element.
      if (u == 0) {
        name[i] = 0;
        return GZG_OK;
      }
      if (i >= SYM_NAME_MAX) return GZG_NAME_LONG;
      name[i] = (wchar_t)u;
    }
  }
  char a[kAnsiNameMax + 1];
  for (int i = 0;; ++i) {
    uint8_t b;
    if (!r.U8(&b)) return GZG_SHORT;
    if (b == 0) {
      a[i] = 0;
      break;
    }
    if (i >= kAnsiNameMax) return GZG_NAME_LONG;
    a[i] = (char)b;
  }
  AnsiToWide(a, name, SYM_NAME_MAX + 1);
  return GZG_OK;
}

/** Steps 1..12 of the image: text header up to the part count and name. */
int ReadHeader(Reader& r, int zoom, GzgHeader* h) {
  memset(h, 0, sizeof *h);
  h->clockPlane = 2;
  // Everything up to and including the first 0x1A is text and is skipped. The search starts at r.p
  // with the full length, so the reader must still stand at position 0.
  const void* eot = r.Left() > 0 ? memchr(r.p, 0x1A, (size_t)r.len) : nullptr;
  if (!eot) return GZG_SHORT;
  r.pos = (int32_t)((const uint8_t*)eot - r.p) + 1;
  uint8_t magic[4];
  if (!r.Bytes(magic, 4)) return GZG_SHORT;
  if (memcmp(magic, "GZG", 3) != 0 || magic[3] != '0' + zoom) return GZG_BAD_MAGIC;
  uint8_t v[4];
  if (!r.Bytes(v, 4)) return GZG_SHORT;
  // The version bytes are high byte first, unlike the words that follow: 3 and 132 give 3 * 256 +
  // 132 = 900, the one version accepted.
  const int version = v[0] * 256 + v[1];
  h->sub = v[2] * 256 + v[3];
  if (v[0] == 0) return GZG_VERSION_ZERO;
  if (version < 900) return GZG_VERSION_LOW;
  if (version > 900) return GZG_VERSION_HIGH;
  if (h->sub > 7) return GZG_SUBVERSION_HIGH;
  if (h->sub != 0 && h->sub != 3 && h->sub != 5 && h->sub != 7) return GZG_BAD_SUBVERSION;
  if (!r.U32(&h->flags)) return GZG_SHORT;
  if (!(h->flags & SYMF_REQUIRED)) return GZG_NO_FLAG200;
  if (h->flags & SYMF_PARTICLE) {
    for (int32_t& x : h->particle) {
      if (!r.I32(&x)) return GZG_SHORT;
      // The particle area is brought to zoom-1 units, since a block holds a single copy of it for
      // all zooms. The division rounds toward zero.
      x /= zoom;
    }
  }
  if (h->flags & SYMF_CLOCK) {
    // All ten words are read although only w[1] to w[8] are used; reading fewer would leave the
    // reader in the wrong place for the next field.
    int32_t w[10];
    for (int32_t& x : w)
      if (!r.I32(&x)) return GZG_SHORT;
    h->clockStyle = (uint32_t)w[1];
    h->clockCx = w[2], h->clockCy = w[3], h->clockPlane = w[4], h->clockW = w[5], h->clockH = w[6];
    h->clockColor[0] = (uint32_t)w[7], h->clockColor[1] = (uint32_t)w[8];
  }
  if (h->flags & SYMF_CATEGORY) {
    for (uint8_t& c : h->category) {
      int32_t x;
      if (!r.I32(&x)) return GZG_SHORT;
      c = (uint8_t)(x >= 0 && x <= 7 ? x : 0);
    }
  }
  if (h->flags & SYMF_EXTRA_COLOR) {
    uint32_t spare;
    if (!r.U32(&h->extraColor) || !r.U32(&spare)) return GZG_SHORT;
  }
  if (h->flags & SYMF_ATTRS) {
    int32_t n;
    if (!r.I32(&n)) return GZG_SHORT;
    if (n < 1 || n > 8) return GZG_BAD_ATTRS;
    h->attrCount = (uint8_t)n;
    for (int i = 0; i < n; ++i) {
      uint32_t dirs, kind, io;
      if (!r.U32(&dirs) || !r.U32(&kind) || !r.U32(&io)) return GZG_SHORT;
      h->attrDirs[i] = (uint8_t)dirs;
      h->attrKind[i] = (uint8_t)kind;
      // Sub-version 7 gives each direction a whole byte, and a value above 7 becomes 0xFF; the
      // older ones use three bits each at bits 0 and 4. In 5 and out 3 are thus 0x0305 in
      // sub-version 7 and 0x35 before it.
      if (h->sub == 7) {
        const uint8_t in = (uint8_t)io, out = (uint8_t)(io >> 8);
        h->attrIn[i] = in <= 7 ? in : 0xFF;
        h->attrOut[i] = out <= 7 ? out : 0xFF;
      } else {
        h->attrIn[i] = (uint8_t)(io & 7);
        h->attrOut[i] = (uint8_t)(io >> 4 & 7);
      }
    }
  }
  uint16_t parts;
  if (!r.U16(&parts)) return GZG_SHORT;
  if (parts < 1 || parts > 4) return GZG_BAD_PARTS;
  h->parts = parts;
  return ReadName(r, h->name);
}

}  // namespace

void InitSymBlock(SymBlock* b) {
  // Zeroing also makes the picture pointers null, which matters because DecodeSymGrafik hands
  // whatever it finds there to FreeSymPic.
  memset(b, 0, sizeof *b);
  for (auto& g : b->clockGeom) g[2] = -1;
  b->clockPlane = 2;
}

/** The record of the slot with at least variant + 1 variants; null when out of memory. */
SymRec* GrowSymRec(int slot, int variant) {
  SymRec* rec = SymTab[slot];
  const int have = rec ? rec->variantCount : 0;
  if (rec && variant < have) return rec;
  const int want = variant + 1;
  auto* vs = (SymVariant*)MemAlloc((int32_t)(want * sizeof(SymVariant)));
  // Nothing has been changed yet, so when memory runs out the existing record stays as it was.
  if (!vs) return nullptr;
  // This is a shallow copy: the picture pointers move to the new array with their blocks. That is
  // why only the old array is freed below and not its pictures.
  if (have) memcpy(vs, rec->variants, have * sizeof(SymVariant));
  for (int v = have; v < want; ++v) {
    vs[v].blockCount = 1;
    for (SymBlock& b : vs[v].blocks) InitSymBlock(&b);
  }
  if (!rec) {
    rec = (SymRec*)MemAlloc(sizeof(SymRec));
    if (!rec) {
      MemFree(vs);
      return nullptr;
    }
    rec->variants = vs;
    rec->variantCount = want;
    SymTab[slot] = rec;  // published whole: render threads read the slots
    return rec;
  }
  SymVariant* old = rec->variants;
  rec->variants = vs;  // the larger array first, then the count that reaches into it
  rec->variantCount = want;
  MemFree(old);
  return rec;
}

namespace {

void StoreHeader(SymBlock* b, const GzgHeader& h, int zoom) {
  // Zooms 1, 2 and 4 map to indices 0, 1 and 2, so a step of one index doubles the size.
  const int zi = zoom == 1 ? 0 : zoom == 2 ? 1 : 2;
  // The whole word is replaced here, which also drops old edge marks; ReadPart sets them afresh
  // afterwards.
  if (zoom == 1)
    b->flags = h.flags & SYMF_FILE_BITS;
  else  // the zoom-1 image owns categories, attributes, extra colour and the edge marks
    b->flags = (b->flags & (0x38 | SYMF_EDGE_BITS)) | (h.flags & 0x07);
  b->particleX = (int16_t)h.particle[0];
  b->particleY = (int16_t)h.particle[1];
  b->particleLen = (int16_t)h.particle[2];
  b->clockStyle = h.clockStyle;
  b->clockPlane = (int16_t)h.clockPlane;
  b->clockColor[0] = h.clockColor[0];
  b->clockColor[1] = h.clockColor[1];
  int16_t* g = b->clockGeom[zi];
  g[0] = (int16_t)h.clockCx, g[1] = (int16_t)h.clockCy, g[2] = (int16_t)h.clockW, g[3] = (int16_t)h.clockH;
  for (int z = zi + 1; z < SYM_ZOOMS; ++z) {  // a lower zoom's clock stands in for the higher ones
    const int16_t* s = b->clockGeom[zi];
    // With f = 4, a zoom-1 clock 10 wide becomes 10 * 4 - 1 = 39 at zoom 4. A higher zoom decoded
    // later overwrites its own row, but decoding a lower zoom last replaces the higher ones'
    // clocks, so the order of loading matters.
    const int f = 1 << (z - zi);
    int16_t* d = b->clockGeom[z];
    d[0] = (int16_t)(s[0] * f), d[1] = (int16_t)(s[1] * f);
    d[2] = (int16_t)(s[2] * f - 1), d[3] = (int16_t)(s[3] * f - 1);
  }
  if (zoom == 1) {
    b->category[0] = h.category[0];
    b->category[1] = h.category[1];
    b->attrCount = h.attrCount;
    memcpy(b->attrDirs, h.attrDirs, 8);
    memcpy(b->attrKind, h.attrKind, 8);
    memcpy(b->attrIn, h.attrIn, 8);
    memcpy(b->attrOut, h.attrOut, 8);
    b->extraColor = h.extraColor;
  }
  wcscpy(b->name[zi], h.name);
}

/** Marks where a plane-4 part's column 16 carries symbolic colour 0 at the cell's edges. */
void SetEdgeMarks(SymBlock* b, const uint32_t* px, int x, int y, int w, int h) {
  // Column 16 counts from the cell's left edge while the part starts at x, so the part must span
  // that column before 16 - x can index a pixel.
  if (!(x <= 16 && 16 < x + w)) return;
  static const struct {
    int height;
    uint32_t flag;
  } kEdges[] = {{0, SYMF_EDGE_BOTTOM}, {15, SYMF_EDGE_LOW | SYMF_EDGE_ABOVE}, {16, SYMF_EDGE_ABOVE}};
  for (const auto& e : kEdges) {
    // Heights count up from the cell's bottom, but rows are stored top first. For y = 0 and h =
    // 20, height 15 is row 20 - 1 - 15 = 4. Heights the part does not reach are skipped.
    const int fromBottom = e.height - y;
    if (fromBottom < 0 || fromBottom >= h) continue;
    if (px[(h - 1 - fromBottom) * w + (16 - x)] == kSymbolic) b->flags |= e.flag;
  }
}

// Swaps rows in place from both ends; the middle row of an odd height stays where it is.
void ReverseRows(uint32_t* px, int w, int h) {
  for (int top = 0, bot = h - 1; top < bot; ++top, --bot)
    for (int i = 0; i < w; ++i) {
      uint32_t t = px[top * w + i];
      px[top * w + i] = px[bot * w + i];
      px[bot * w + i] = t;
    }
}

/** One part: geometry, pixels (turned top row first), edge marks, packed picture. */
int ReadPart(Reader& r, const GzgHeader& h, int zoom, SymBlock* b, int part, uint32_t* work1, uint32_t* work2) {
  const int zi = zoom == 1 ? 0 : zoom == 2 ? 1 : 2;
  int16_t plane, x, y, w, ht;
  if (!r.I16(&plane) || !r.I16(&x) || !r.I16(&y) || !r.I16(&w) || !r.I16(&ht)) return GZG_SHORT;
  if (plane < 1 || plane > 5) return GZG_BAD_PLANE;
  // The limits scale with the zoom and together bound the size: x >= -32 * zoom and x + w <= 64 *
  // zoom leave w at most 96 * zoom, and the height is likewise at most 208 * zoom. The work
  // buffers rely on this.
  if (x < -32 * zoom || x >= 64 * zoom) return GZG_BAD_X;
  if (y < -16 * zoom || y >= 192 * zoom) return GZG_BAD_Y;
  if (w < 1 || x + w > 64 * zoom) return GZG_BAD_WIDTH;
  if (ht < 1 || y + ht > 192 * zoom) return GZG_BAD_HEIGHT;
  const int n = w * ht;  // at most 384 x 832: the work buffers' size
  // From sub-version 5 on, a word count precedes the packed pixels, so they are unpacked in one
  // go; older images have no count and are read pixel by pixel until n are filled.
  if (h.sub >= 5) {
    uint32_t words;
    // Dividing what is left by 4, rather than multiplying words, keeps a huge count from
    // overflowing.
    if (!r.U32(&words) || words > (uint32_t)r.Left() / 4) return GZG_SHORT;
    // The pixels never need more words than there are pixels; words past the buffer are ignored.
    const int take = words < (uint32_t)kWorkWords ? (int)words : kWorkWords;
    memcpy(work1, r.p + r.pos, (size_t)take * 4);
    // Skips all words announced, even those not copied, so that the next part starts at its own
    // header.
    r.pos += (int32_t)words * 4;
    if (UnpackPixelsBounded(work2, n, work1, take) != 0) return GZG_SHORT;
  } else {
    // The run state outlives a call, so a run cut off by the end of the previous part would
    // otherwise spill into this one.
    ReadPixelRun(nullptr, nullptr, nullptr, 0);
    for (int i = 0; i < n; ++i)
      if (ReadPixelRun(work2 + i, r.p, &r.pos, r.len)) return GZG_SHORT;
  }
  ReverseRows(work2, w, ht);
  // Must follow ReverseRows, as SetEdgeMarks expects the top row first. Its heights are in zoom-1
  // pixels, hence the zoom test.
  if (zoom == 1 && plane == 4) SetEdgeMarks(b, work2, x, y, w, ht);
  // The pixels are packed again because their rows have changed places; work1 is free for this,
  // its input words having been used up.
  const int packed = PackPixels(work1, work2, n);
  if (packed < 0) return GZG_BAD_MAGIC;  // a pattern word that would read back as a run word
  auto* pic = (uint32_t*)MemAlloc(packed * 4);
  if (!pic) return GZG_NO_MEMORY;
  memcpy(pic, work1, (size_t)packed * 4);
  // The position is written before the pointer, so the picture is hooked in last. The block owns
  // pic until the same part and zoom are decoded again.
  b->pos[part][zi] = SymPartPos{x, y, plane, w, ht};
  b->pic[part][zi] = pic;
  return GZG_OK;
}

/** The next word of the older coding, from memory or from the file reader. */
bool ReadRunWord(const uint8_t* data, int32_t* consumed, int32_t length, uint32_t* w) {
  if (!data) {
    uint16_t lo, hi;
    if (FileReadU16(&lo) || FileReadU16(&hi)) return false;
    *w = (uint32_t)lo | (uint32_t)hi << 16;
    return true;
  }
  // Fewer than four bytes left counts as the end, so a trailing fragment of a word is never read.
  if (!consumed || *consumed < 0 || length - *consumed < 4) return false;
  memcpy(w, data + *consumed, 4);
  *consumed += 4;
  return true;
}

// repeat counts the copies still to deliver and pos the next word within the current copy; repeat
// 0 means no run is open.
struct RunState {
  uint32_t pattern[4];
  int len, pos, repeat;
};
// There is one state for all callers, so only one picture can be read at a time, and a reset must
// come before each new one.
RunState gRun;
}  // namespace

int CountPixelRepeats(const uint32_t* pixels, int n, int len) {
  if (!pixels || len < 1 || 2 * len > n) return 0;
  const size_t bytes = (size_t)len * sizeof(uint32_t);
  // The first copy counts itself. For A B A B A and len 2 the result is 2, as a third copy would
  // need six pixels. The cap of 257 comes from the run word, whose low byte holds the count less
  // 2.
  int r = 1;
  while (r < 257 && (r + 1) * len <= n && memcmp(pixels, pixels + r * len, bytes) == 0) ++r;
  return r < 2 ? 0 : r;
}

int PackPixels(uint32_t* out, const uint32_t* pixels, int n) {
  if (!out || n < 0 || (!pixels && n > 0)) return -1;
  // Checked up front, so a refused picture writes nothing to out.
  for (int i = 0; i < n; ++i)
    if (IsRunWord(pixels[i])) return -1;
  int o = 0;
  for (int p = 0; p < n;) {
    const uint32_t first = pixels[p];
    const bool cheap = first == kTransparent || IsSymbolic(first);  // their runs need no pattern word
    int bestScore = 1, bestLen = 1, bestRep = 1;
    for (int len = 1; len <= 4; ++len) {
      const int r = CountPixelRepeats(pixels + p, n - p, len);
      if (r <= 0) continue;
      const int score = r * len + (cheap ? 0 : 1);
      // The length covering the most pixels wins, and the strict comparison gives ties to the
      // shorter pattern: eight equal pixels are packed as length 1 times 8, not 2 times 4.
      if (score > bestScore) bestScore = score, bestLen = len, bestRep = r;
    }
    if (bestRep == 1) {
      out[o++] = first;
    } else if (bestLen == 1 && first == kTransparent) {
      out[o++] = 0xC0010000u + (uint32_t)(bestRep - 2);
    } else if (bestLen == 1 && IsSymbolic(first)) {
      // Five pixels of symbolic colour 3 become the single word 0xC0040303: the colour in the
      // second byte, 5 - 2 in the lowest.
      out[o++] = 0xC0040000u + (first - kSymbolic) * 256 + (uint32_t)(bestRep - 2);
    } else {
      // A B three times becomes 0xC0000101, A, B. A run covers at least 2 * bestLen pixels and
      // costs bestLen + 1 words, so the output never exceeds n words.
      out[o++] = 0xC0000000u + (uint32_t)(bestLen - 1) * 256 + (uint32_t)(bestRep - 2);
      for (int k = 0; k < bestLen; ++k) out[o++] = pixels[p + k];
    }
    p += bestRep * bestLen;
  }
  return o;
}

int UnpackPixelsBounded(uint32_t* dest, int n, const uint32_t* words, int nWords) {
  if (n < 0 || nWords < 0 || (!dest && n > 0) || (!words && nWords > 0)) return -1;
  int w = 0;
  for (int i = 0; i < n;) {
    if (w >= nWords) return 1;
    const uint32_t word = words[w++];
    if (!IsRunWord(word)) {
      dest[i++] = word;
      continue;
    }
    int repeat = (int)(word & 0xFF) + 2, len;
    uint32_t pattern[4];
    if (word & 0x10000) {
      pattern[0] = kTransparent, len = 1;
    } else if (word & 0x40000) {
      pattern[0] = kSymbolic + ((word >> 8) & 0xFF), len = 1;
    } else {
      len = (int)((word >> 8) & 0xFF) + 1;
      // pattern holds four words, so a longer length in the data is cut to fit.
      if (len > 4) len = 4;
      if (nWords - w < len) return 1;
      for (int k = 0; k < len; ++k) pattern[k] = words[w++];
    }
    // Stops at n even in the middle of a copy, so a run reaching past the picture cannot write
    // beyond dest.
    for (; repeat > 0 && i < n; --repeat)
      for (int k = 0; k < len && i < n; ++k) dest[i++] = pattern[k];
  }
  return 0;
}

int ReadPixelRun(uint32_t* target, const uint8_t* data, int32_t* consumed, int32_t length) {
  if (!target) {
    gRun = RunState{};
    return 0;
  }
  // A new word is fetched only when the last run is used up; otherwise the call just delivers the
  // next pixel of the open run.
  if (gRun.repeat == 0) {
    uint32_t w;
    if (!ReadRunWord(data, consumed, length, &w)) return 1;
    if (!IsRunWord(w)) {
      *target = w;
      return 0;
    }
    int len = 1;
    // Unlike UnpackPixelsBounded, this reader has no symbolic run form: without bit 0x10000 a run
    // word is always followed by its pattern.
    if (w & 0x10000) {
      gRun.pattern[0] = kTransparent;
    } else {
      len = (int)((w >> 8) & 0xFF) + 1;
      if (len > 4) len = 4;
      for (int k = 0; k < len; ++k)
        if (!ReadRunWord(data, consumed, length, &gRun.pattern[k])) {
          // The pattern may be half filled here, so the state is cleared and a later call starts
          // with a fresh word.
          gRun = RunState{};
          return 1;
        }
    }
    gRun.len = len, gRun.pos = 0, gRun.repeat = (int)(w & 0xFF) + 2;
  }
  *target = gRun.pattern[gRun.pos];
  // A pattern of 2 with repeat 3 serves six calls: pos wraps after each second pixel, and repeat
  // drops with it.
  if (++gRun.pos == gRun.len) gRun.pos = 0, gRun.repeat--;
  return 0;
}

int DecodeSymGrafik(uint32_t code, int state, int block, void* work1, void* work2, int alternative, int32_t length,
                    const uint8_t* image, int zoom, int variant) {
  if (!work1 || !work2 || !image || length < 0 || !SymTab) return GZG_BAD_ARGS;
  if (zoom != 1 && zoom != 2 && zoom != 4) return GZG_BAD_ARGS;
  if (block < 0 || block > 4) return GZG_BAD_BLOCK;
  const uint32_t c = Plain(code);
  int slot, var;
  // The code decides where the variant comes from: the caller from 12800 up, the code itself for
  // alternative pictures, the state for ordinary elements.
  if (c >= kGrSetFirst) {
    if (state != 0 || alternative) return GZG_BAD_ARGS;
    slot = c >= kGrSetEnd ? GrSymCodeToIndex(c) : SymCodeToIndex(c, 0);
    if (slot < 0) return GZG_BAD_ARGS;
    if (variant < 0 || variant > kMaxVariantFromCode) return GZG_BAD_VARIANT;
    var = variant;
  } else if (alternative) {
    slot = SymCodeToIndexAlt(c);
    if (slot < 0) return GZG_BAD_ARGS;
    // Codes here are below 12800, so the variant is at most 12799 >> 9 = 24 and needs no check.
    var = (int)(c >> 9);
  } else {
    slot = SymCodeToIndex(c, state);
    if (slot < 0) return GZG_BAD_ARGS;
    int norm = state;
    var = GetSymVariant(c, state, &norm);
    if (norm != state) return GZG_OK;  // the group's first state carries the picture
    if (var < 0 || var > kMaxElemVariant) return GZG_BAD_VARIANT;
  }

  // The header is checked whole before the record is touched, so a refused image leaves no trace.
  Reader r{image, length, 0};
  GzgHeader h;
  int rc = ReadHeader(r, zoom, &h);
  if (rc) return rc;

  SymRec* rec = GrowSymRec(slot, var);
  if (!rec) return GZG_NO_MEMORY;
  // Taken only after GrowSymRec, which may replace the variant array and free the old one.
  SymVariant& v = rec->variants[var];
  // Blocks 0 and 1 both mean index 0; block 3 goes to index 2 and raises the count to 3. The count
  // is never lowered.
  if (block >= 2 && v.blockCount < block) v.blockCount = block;
  SymBlock* b = &v.blocks[block >= 2 ? block - 1 : 0];
  // Must come before the parts are read, because ReadPart adds edge marks to the flags set here.
  StoreHeader(b, h, zoom);

  const int zi = zoom == 1 ? 0 : zoom == 2 ? 1 : 2;
  // Clears every part slot, not just h.parts of them, so a new image with fewer parts leaves no
  // old picture behind.
  for (int p = 0; p < SYM_PARTS; ++p) {
    uint32_t* old = b->pic[p][zi];
    b->pic[p][zi] = nullptr;  // unhooked before it goes: render threads read the pictures
    FreeSymPic(old);
  }
  b->partCount[zi] = h.parts;
  for (int p = 0; p < h.parts; ++p) {
    rc = ReadPart(r, h, zoom, b, p, (uint32_t*)work1, (uint32_t*)work2);
    // Parts stored before the failure stay, the rest remain null, and partCount already holds the
    // full number, so users of the block must expect null pictures.
    if (rc) return rc;
  }
  return GZG_OK;
}

int LoadSymGrafikData(uint32_t code, int state, int block, void* work1, void* work2, int alternative,
                      int32_t length, const uint8_t* image, int zoom, int variant) {
  if (zoom != 1 && zoom != 2 && zoom != 4) zoom = 1;
  if (block != -1 && (block < 0 || block > 4)) block = 1;
  const uint32_t c = Plain(code);
  // Codes from 14600 up have their state silently set to 0, whereas a nonzero state for 12800 to
  // 14599 is refused below.
  if (c >= kGrSetEnd) state = 0;
  if (alternative && c >= kGrSetFirst) return GZG_BAD_ARGS;
  if (!alternative && c >= kGrSetFirst && state != 0) return GZG_BAD_ARGS;
  if (alternative) variant = (int)(c >> 9);
  const int slot = alternative ? SymCodeToIndexAlt(c) : c >= kGrSetEnd ? GrSymCodeToIndex(c) : SymCodeToIndex(c, state);
  // An unmapped code gives 3 here, a value outside GzgResult, while DecodeSymGrafik itself answers
  // GZG_BAD_ARGS.
  if (slot < 0) return 3;
  if (block != -1)
    return DecodeSymGrafik(code, state, block, work1, work2, alternative, length, image, zoom, variant);
  // For block -1 the image is decoded anew for each block, so each owns its own pictures. If block
  // 1 fails, the result of a second try as block 0 is returned; otherwise blocks 2 to 4 follow
  // until one fails.
  int rc = DecodeSymGrafik(code, state, 1, work1, work2, alternative, length, image, zoom, variant);
  if (rc) return DecodeSymGrafik(code, state, 0, work1, work2, alternative, length, image, zoom, variant);
  for (int b = 2; b <= 4 && rc == 0; ++b)
    rc = DecodeSymGrafik(code, state, b, work1, work2, alternative, length, image, zoom, variant);
  return rc;
}
