/**
 * @file fzgbib.cpp The vehicle library "zorv.fzg" and the set-directory files: reading one set, the
 * report of a set that cannot be read, enumerating the sets of a file, translating old vehicle ids.
 */
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <vector>

#include "graphics/farben.h"
#include "graphics/fzg.h"
#include "graphics/gzg.h"
#include "graphics/userbank.h"
#include "platform/charconv.h"
#include "platform/chunkstream.h"
#include "platform/files.h"
#include "platform/hookwire.h"
#include "platform/mem.h"
#include "platform/msgbox.h"
#include "platform/str.h"
#include "platform/text.h"

bool FzgGetU8(FzgBytes* in, uint32_t* v) {
  if (in->len - in->pos < 1) return false;
  *v = in->data[in->pos++];
  return true;
}
bool FzgGetU16(FzgBytes* in, uint32_t* v) {
  if (in->len - in->pos < 2) return false;
  *v = (uint32_t)in->data[in->pos] | (uint32_t)in->data[in->pos + 1] << 8;
  in->pos += 2;
  return true;
}
bool FzgGetU32(FzgBytes* in, uint32_t* v) {
  if (in->len - in->pos < 4) return false;
  memcpy(v, in->data + in->pos, 4);
  in->pos += 4;
  return true;
}

namespace {

/** File versions of the vehicle files. */
enum FzgVer : int {
  FV_OLDEST = 0x3400,    // magic 46 DA 47, no version field
  FV_TILES1 = 0x3506,
  FV_TILES2 = 0x3509,
  FV_RECORDS = 0x3830,   // set and vehicle records; keys are set numbers
  FV_V3840 = 0x3840,
  FV_WIDE = 0x3850,      // u32 text numbers, user texts in UTF-16
  FV_V3853 = 0x3853,
  FV_PICVER = 0x3855,    // vehicles carry their picture format version and subversion
};

const wchar_t kLibName[] = L"zorv.fzg";
const int kUserKeyBase = 4000;
const int kMaxTextLen = 9713;
const int kSetFiles = 100;

//--- Hooks
int NoSetFile(int, wchar_t* buf) {
  buf[0] = 0;
  return 1;
}
FzgSetFileFn gSetFile = NoSetFile;

int ReportBox(const FzgReport* r) {
  wchar_t text[1024];
  _snwprintf(text, 1023, L"%ls\n%ls\n%ls", GetText(r->textId), r->fileLine, r->detail);
  text[1023] = 0;
  ErrorBoxText((MsgNo)(r->help - 50000), text);
  return 0;
}
FzgReportFn gReport = ReportBox;
bool gReportsOn = true;
int gLastReported = -1;  // file of the last report, -1 none

/** A text number of the file: u32 from 0x3850, else u16 with 1..39999 standing for number + 65536. */
bool GetTextNr(FzgBytes* in, int version, uint32_t* v) {
  if (version >= FV_WIDE) return FzgGetU32(in, v);
  if (!FzgGetU16(in, v)) return false;
  if (*v >= 1 && *v <= 39999) *v += 65536;
  return true;
}

//--- Pictures

/** Sizes of the sixteen slots (0 when absent) for one zoom. */
void SlotSizes(int doors2, int doors1, int reversed, int endReversed, int d, int w, int h, int L, int size[16]) {
  const int side = L * h, half = w * (L / 2), end = w * d;
  const int all[16] = {side, side, half, end, half, end, end, end, side, side, half, half, side, side, side, side};
  for (int i = 0; i < 16; i++) size[i] = all[i];
  if (!endReversed) size[6] = size[7] = 0;
  if (!reversed) size[8] = size[9] = size[10] = size[11] = size[13] = size[15] = 0;
  if (!doors1) size[12] = size[13] = 0;
  if (!doors2) size[14] = size[15] = 0;
}

bool IsHalf(int s) { return s == 2 || s == 4 || s == 10 || s == 11; }

/** One picture of n pixels in the older per-pixel coding. */
int ReadRunPicture(uint32_t* dst, int n, FzgBytes* in) {
  ReadPixelRun(nullptr, nullptr, nullptr, 0);
  for (int i = 0; i < n; i++)
    if (ReadPixelRun(dst + i, in->data, &in->pos, in->len)) return FZP_SHORT;
  return FZP_OK;
}

/** One packed section of n pixels: its word count is bounded by the bytes left. */
int ReadPackedPicture(uint32_t* dst, int n, FzgBytes* in) {
  uint32_t words;
  if (!FzgGetU32(in, &words)) return FZP_SHORT;
  if (words > (uint32_t)(in->len - in->pos) / 4) return FZP_COUNT_LONG;
  std::vector<uint32_t> w(words);
  if (words) memcpy(w.data(), in->data + in->pos, (size_t)words * 4);
  in->pos += (int32_t)words * 4;
  return UnpackPixelsBounded(dst, n, w.data(), (int)words) ? FZP_WORDS_SHORT : FZP_OK;
}

}  // namespace

void SetFzgSetFileHook(FzgSetFileFn fn) { HookNoteSet(__func__, fn != nullptr); gSetFile = fn ? fn : NoSetFile; }
int GetFzgSetFileName(int f, wchar_t* buf) {
  buf[0] = 0;
  if (f < 1 || f > kSetFiles) return 1;
  return gSetFile(f, buf) || !buf[0] ? 1 : 0;
}
void SetFzgReportHook(FzgReportFn fn) { HookNoteSet(__func__, fn != nullptr); gReport = fn ? fn : ReportBox; }
void ResetFzgReports() {
  gReportsOn = true;
  gLastReported = -1;
}

int ReadFzgPictures(int version, int subversion, FzgPics* block, const wchar_t* text, int doors2, int doors1,
                    int reversed, int endReversed, int depth, int width, int height, int length, int zoom,
                    FzgBytes* in) {
  if (!block || !in || (zoom != 1 && zoom != 2 && zoom != 4)) return FZP_BAD_ARGS;
  const int L = length * zoom;
  if (L < 2 || width < 1 || height < 1 || depth < 0) return FZP_BAD_ARGS;
  if (block->slot[0]) MemFree(block->slot[0]);
  memset(block, 0, sizeof *block);
  int size[16];
  SlotSizes(doors2, doors1, reversed, endReversed, depth, width, height, L, size);
  int64_t total = 0;
  for (int s : size) total += s;
  const int textLen = text ? (int)wcslen(text) + 1 : 0;
  const int64_t bytes = total * 4 + (int64_t)textLen * 2;
  if (bytes > 0x7FFFFFFF) return FZP_NO_MEMORY;
  auto* px = (uint32_t*)MemAlloc((int32_t)bytes);
  if (!px) return FZP_NO_MEMORY;
  const bool packed = version > 901 || (version == 901 && subversion >= 5);
  std::vector<uint32_t> column;
  uint32_t* at = px;
  for (int s = 0; s < 16; s++) {
    if (!size[s]) continue;
    int rc;
    if (IsHalf(s) && subversion != 2) {
      // Front halves are stored column by column: w columns of L / 2 pixels; in memory L / 2 rows of w.
      column.resize(size[s]);
      rc = packed ? ReadPackedPicture(column.data(), size[s], in) : ReadRunPicture(column.data(), size[s], in);
      const int rows = L / 2;
      for (int c = 0; c < width && !rc; c++)
        for (int r = 0; r < rows; r++) at[r * width + c] = column[c * rows + r];
    } else if (IsHalf(s)) {
      rc = ReadRunPicture(at, size[s], in);  // subversion 2: row by row, not packed
    } else {
      rc = packed ? ReadPackedPicture(at, size[s], in) : ReadRunPicture(at, size[s], in);
    }
    if (rc) {
      // The slots read so far point into the pixels: cleared, so that the vehicle's free leaves them alone.
      memset(block, 0, sizeof *block);
      MemFree(px);
      return rc;
    }
    block->slot[s] = at;
    at += size[s];
  }
  static const int kStandIn[16] = {0, 1, 2, 3, 4, 5, 3, 5, 0, 1, 2, 4, 0, 8, 1, 9};
  for (int s = 0; s < 16; s++)
    if (!block->slot[s]) block->slot[s] = block->slot[kStandIn[s]];
  if (text) {
    auto* t = reinterpret_cast<wchar_t*>(at);
    memcpy(t, text, (size_t)textLen * sizeof(wchar_t));
    block->text = t;
  }
  return FZP_OK;
}

namespace {

/** Vehicle flag bits of the file and the `FzgRec` flags they give. */
const struct {
  uint32_t fileBit, flag;
} kFlagMap[] = {{1u << 0, 8}, {1u << 6, 1}, {1u << 7, 32}, {1u << 13, 0x20000}, {1u << 15, 16}};

enum : uint32_t {
  VF_END_REVERSED = 1u << 8,
  VF_SECTIONS = 1u << 9,
  VF_REVERSED = 1u << 10,
  VF_DOORS1 = 1u << 11,
  VF_DOORS2 = 1u << 12,
};

/** The user set's texts: L units (UTF-16 from 0x3850, ANSI bytes before) holding exactly `strings` strings. */
int ReadUserTexts(FzgBytes* in, int version, uint32_t len, int strings, wchar_t** out) {
  const uint32_t unit = version >= FV_WIDE ? 2 : 1;
  if ((uint32_t)(in->len - in->pos) / unit < len) return 2;
  auto* t = (wchar_t*)MemAlloc((int32_t)(len * sizeof(wchar_t)));
  if (!t) return 14;
  const uint8_t* p = in->data + in->pos;
  for (uint32_t i = 0; i < len; i++) {
    if (unit == 2) {
      t[i] = (wchar_t)(p[2 * i] | p[2 * i + 1] << 8);
    } else {
      char a[2] = {(char)p[i], 0};
      wchar_t w[2] = {0, 0};
      t[i] = p[i] && AnsiToWide(a, w, 2) > 0 ? w[0] : (wchar_t)p[i];
    }
  }
  in->pos += (int32_t)(len * unit);
  int zeros = 0;
  for (uint32_t i = 0; i < len; i++) zeros += t[i] == 0;
  if (t[len - 1] != 0 || zeros != strings) {
    MemFree(t);
    return 24;
  }
  *out = t;
  return 0;
}

/** One vehicle record; the pictures of zoom 1 included. */
int ReadVehicle(FzgSetRec* s, int k, int version, FzgBytes* in, uint32_t* seen) {
  FzgRec& f = s->fzg[k];
  const bool lib = !(s->id & FZG_USER_SET);
  uint32_t idx, len, h, w, d, vflags, pv = 901, psv = 3, marks;
  if (!FzgGetU8(in, &idx)) return 2;
  if (idx >= 16) return 34;
  if (*seen & (1u << idx)) return 35;
  *seen |= 1u << idx;
  f.index = (uint8_t)idx;
  if (!FzgGetU16(in, &len) || !FzgGetU16(in, &h) || !FzgGetU16(in, &w) || !FzgGetU16(in, &d)) return 2;
  if (len < 8 || len > 256) return 25;
  if (h < 2 || h > 14) return 26;
  if (w < 4 || w > 16) return 27;
  if (d < 2 || d > 14) return 28;
  f.length = (int32_t)len;
  f.geom[0] = FzgGeom{(int32_t)h, (int32_t)w, (int32_t)d};
  if (!FzgGetU32(in, &vflags)) return 2;
  for (const auto& m : kFlagMap)
    if (vflags & m.fileBit) f.flags |= m.flag;
  if (version >= FV_PICVER && (!FzgGetU16(in, &pv) || !FzgGetU16(in, &psv))) return 2;
  if (!FzgGetU8(in, &marks)) return 2;
  if (marks > 3) return 29;
  for (int m = 0; m < 3; m++) f.markStart[m] = 0xFFFF, f.markKind[m] = 0xFF, f.markLen[m] = 0xFFFF;
  for (uint32_t m = 0; m < marks; m++) {
    uint32_t start, kind, mlen;
    if (!FzgGetU16(in, &start) || !FzgGetU16(in, &kind) || !FzgGetU16(in, &mlen)) return 2;
    if (start >= len) return 30;
    if (kind < 4 || kind > 13) return 31;
    if (mlen < 1) return 32;
    if (start + mlen > len) return 33;
    f.markStart[m] = (uint16_t)start, f.markKind[m] = (uint8_t)kind, f.markLen[m] = (uint16_t)mlen;
  }
  if (lib) {
    for (int t = 0; t < 5; t++)
      if (!GetTextNr(in, version, &f.textNr[t])) return 2;
    if (f.textNr[0] == 0) return 40;
  }
  const int doors2 = (vflags & VF_DOORS2) != 0, doors1 = (vflags & VF_DOORS1) != 0;
  const int reversed = (vflags & VF_REVERSED) != 0, endRev = (vflags & VF_END_REVERSED) != 0;
  if (vflags & VF_SECTIONS)
    return ReadFzgPictures((int)pv, (int)psv, &f.pics[0], nullptr, doors2, doors1, reversed, endRev, (int)d, (int)w,
                           (int)h, (int)len, 1, in);
  // One palette byte per pixel for the whole block in block order: read as unpacked pixels.
  int size[16];
  SlotSizes(doors2, doors1, reversed, endRev, (int)d, (int)w, (int)h, (int)len, size);
  int total = 0;
  for (int sz : size) total += sz;
  if (in->len - in->pos < total) return 2;
  auto* px = (uint32_t*)MemAlloc(total * 4);
  if (!px) return 14;
  for (int i = 0; i < total; i++) px[i] = GetPalColorDib(in->data[in->pos + i]);
  in->pos += total;
  static const int kStandIn[16] = {0, 1, 2, 3, 4, 5, 3, 5, 0, 1, 2, 4, 0, 8, 1, 9};
  uint32_t* at = px;
  for (int sl = 0; sl < 16; sl++) {
    f.pics[0].slot[sl] = size[sl] ? at : f.pics[0].slot[kStandIn[sl]];
    at += size[sl];
  }
  return 0;
}

}  // namespace

int ReadFzgSatzBody(uint32_t id, int atHead, int version, FzgBytes* in) {
  const bool lib = !(id & FZG_USER_SET);
  uint32_t count, flags;
  if (!FzgGetU16(in, &count) || !FzgGetU32(in, &flags)) return 2;
  if (count < 1 || count > 16) return 20;
  if (flags == 0) return 21;
  if (flags & FZGS_OLDEST) {
    if (lib) return 22;
    flags &= ~FZGS_OLDEST;  // set-directory files may carry it; it is not a flag of a loaded set
  }
  uint32_t textNr = 0;
  wchar_t* texts = nullptr;
  if (lib) {
    if (!GetTextNr(in, version, &textNr)) return 2;
  } else {
    uint32_t len;
    if (!FzgGetU32(in, &len)) return 2;
    if (len < 1 || len > (uint32_t)kMaxTextLen) return 23;
    if (int rc = ReadUserTexts(in, version, len, 5 * (int)count + 1, &texts)) return rc;
  }
  const size_t bytes = offsetof(FzgSetRec, fzg) + count * sizeof(FzgRec);
  auto* s = (FzgSetRec*)MemAlloc((int32_t)bytes);
  if (!s) {
    if (texts) MemFree(texts);
    return 14;
  }
  memset(s, 0, bytes);
  s->id = id;
  s->flags = flags;
  if (lib) s->textNr = textNr;
  else s->texts = texts;
  s->count = count;
  uint32_t seen = 0;
  for (uint32_t k = 0; k < count; k++) {
    if (int rc = ReadVehicle(s, (int)k, version, in, &seen)) {
      FreeFzgSatz(s, (int)k + 1);
      return rc;
    }
  }
  InsertFzgSatz(s, atHead);
  return 0;
}

namespace {

/** Pixels (palette indexes, 255 transparent) of one tile row: 8 bytes, or 4 bit planes and a mask. */
bool ReadTileRow(FzgBytes* in, bool bytePx, uint8_t out[8]) {
  const int n = bytePx ? 8 : 5;
  if (in->len - in->pos < n) return false;
  const uint8_t* b = in->data + in->pos;
  in->pos += n;
  for (int c = 0; c < 8; c++) {
    const int bit = 0x80 >> c;
    out[c] = bytePx ? b[c]
                    : (uint8_t)(b[4] & bit ? 255
                                           : (b[0] & bit ? 1 : 0) | (b[1] & bit ? 2 : 0) | (b[2] & bit ? 4 : 0) |
                                                 (b[3] & bit ? 8 : 0));
  }
  return true;
}

/** The placeholder texts of an oldest set: the name U+00DC, "Z" for each vehicle text. */
wchar_t* PlaceholderTexts(uint32_t count) {
  const uint32_t n = 2 + 10 * count;
  auto* t = (wchar_t*)MemAlloc((int32_t)(n * sizeof(wchar_t)));
  if (!t) return nullptr;
  t[0] = 0x00DC, t[1] = 0;
  for (uint32_t i = 2; i < n; i += 2) t[i] = L'Z', t[i + 1] = 0;
  return t;
}

/**
 * A set record of the oldest format (after its key). 0; 2 read error; 3 description short; 6 counts
 * or a tile index out of range; 14 no memory. Nothing is left behind on failure.
 */
int ReadOldestSatz(uint32_t id, int atHead, int version, FzgBytes* in) {
  uint32_t a, b, count, descLen, c;
  if (!FzgGetU16(in, &a) || !FzgGetU16(in, &b) || !FzgGetU16(in, &count) || !FzgGetU16(in, &descLen)) return 2;
  const bool bytePx = (a & 0x8000) != 0;
  a &= 0x7FFF;
  if (a < 1 || a > 64 || b < 1 || b > 64 || count < 1 || count > 8) return 6;
  do {
    if (!FzgGetU8(in, &c)) return 2;
  } while (c);
  if ((uint32_t)(in->len - in->pos) < descLen) return 3;
  FzgBytes desc{in->data, in->pos, in->pos + (int32_t)descLen};
  in->pos += (int32_t)descLen;
  std::vector<uint8_t> tileA(a * 14 * 8), tileB(b * 4 * 8);
  for (uint32_t t = 0; t < a; t++) {
    for (int r = 0; r < 14; r++)
      if (!ReadTileRow(in, bytePx, &tileA[(t * 14 + r) * 8])) return 2;
    if (version == FV_OLDEST) {  // two more rows of five bytes each, not shown
      if (in->len - in->pos < 10) return 2;
      in->pos += 10;
    }
  }
  for (uint32_t t = 0; t < b; t++)
    for (int r = 0; r < 4; r++)
      if (!ReadTileRow(in, bytePx, &tileB[(t * 4 + r) * 8])) return 2;

  wchar_t* texts = PlaceholderTexts(count);
  const size_t bytes = offsetof(FzgSetRec, fzg) + count * sizeof(FzgRec);
  auto* s = texts ? (FzgSetRec*)MemAlloc((int32_t)bytes) : nullptr;
  if (!s) {
    if (texts) MemFree(texts);
    return 14;
  }
  memset(s, 0, bytes);
  s->id = id;
  s->flags = FZGS_OLDEST;
  s->texts = texts;
  s->count = count;
  for (uint32_t k = 0; k < count; k++) {
    FzgRec& f = s->fzg[k];
    uint32_t n;
    int rc = 0;
    if (!FzgGetU8(&desc, &n)) rc = 3;
    else if (n < 1 || n > 32) rc = 6;
    else if ((uint32_t)(desc.len - desc.pos) < 4 * n) rc = 3;
    const uint8_t* side1 = desc.data + desc.pos;
    const int L = 8 * (int)n, half = 4 * (int)n;
    uint32_t* px = rc ? nullptr : (uint32_t*)MemAlloc((2 * L * 14 + 2 * half * 8) * 4);
    if (!rc && !px) rc = 14;
    if (rc) {
      FreeFzgSatz(s, (int)k);
      return rc;
    }
    desc.pos += 4 * (int32_t)n;
    f.length = L;
    f.geom[0] = FzgGeom{14, 8, 0};
    f.index = (uint8_t)k;
    for (int m = 0; m < 3; m++) f.markStart[m] = 0xFFFF, f.markKind[m] = 0xFF, f.markLen[m] = 0xFFFF;
    uint32_t* slot[6] = {px, px + L * 14, px + 2 * L * 14, nullptr, px + 2 * L * 14 + half * 8, nullptr};
    for (int sl = 0; sl < 16; sl++) {
      static const int kStandIn[16] = {0, 1, 2, 3, 4, 5, 3, 5, 0, 1, 2, 4, 0, 8, 1, 9};
      f.pics[0].slot[sl] = sl < 6 ? slot[sl] : f.pics[0].slot[kStandIn[sl]];
    }
    // Arrays: first side, first front half, other side, other front half.
    for (int arr = 0; arr < 4 && !rc; arr++) {
      const bool front = arr % 2 != 0;
      for (int i = 0; i < (int)n && !rc; i++) {
        int t = side1[arr * n + i];
        if (front && version < FV_TILES1) t -= (int)a;  // stored plus A
        if (t >= 0) t &= 0x3F;
        if (t < 0 || t >= (int)(front ? b : a)) {
          rc = 6;  // a tile the record does not have
          break;
        }
        if (front) {
          const int row0 = 4 * (arr == 1 ? (int)n - 1 - i : i);
          uint32_t* dst = slot[arr == 1 ? 2 : 4];
          for (int r = 0; r < 4; r++)
            for (int cc = 0; cc < 8; cc++) dst[(row0 + r) * 8 + cc] = GetPalColorDib(tileB[(t * 4 + r) * 8 + cc]);
        } else {
          const int col0 = 8 * (arr == 0 ? (int)n - 1 - i : i);
          uint32_t* dst = slot[arr == 0 ? 0 : 1];
          for (int r = 0; r < 14; r++)
            for (int cc = 0; cc < 8; cc++) dst[r * L + col0 + cc] = GetPalColorDib(tileA[(t * 14 + r) * 8 + cc]);
        }
      }
    }
    for (int i = 0; i < (int)n && !rc; i++) {  // marker 1 from the side bytes
      const uint8_t v = side1[i];
      if ((v & 0x80) && f.markStart[0] == 0xFFFF) f.markStart[0] = (uint16_t)(8 * i + 4), f.markKind[0] = 9, f.markLen[0] = 4;
      else if ((v & 0x40) && f.markStart[0] != 0xFFFF && f.markStart[0] + f.markLen[0] + 8 <= L) f.markLen[0] += 8;
    }
    if (rc) {
      FreeFzgSatz(s, (int)k + 1);
      return rc;
    }
  }
  // Names, texts and vehicle flags from the name file; placeholders stay when it cannot be read.
  uint32_t words[16];
  wchar_t* named = nullptr;
  int n = 0;
  if (ReadUzzTexts(id, words, &named, &n) == 0) {
    // A name file written for another number of vehicles would name the wrong ones: the placeholders stay.
    if ((uint32_t)n == count) {
      MemFree(s->texts);
      s->texts = named;
      for (uint32_t k = 0; k < count; k++)
        s->fzg[k].flags = (words[k] & 1 ? 8u : 0u) | (words[k] & 0x8000 ? 16u : 0u) | (words[k] & 0x40 ? 1u : 0u);
    } else {
      MemFree(named);
    }
  }
  InsertFzgSatz(s, atHead);
  return 0;
}

}  // namespace

namespace {

/** An open vehicle file: reader position and length known, index read. */
struct FzgFile {
  int32_t pos = 0;   // reader position in the file
  int32_t size = 0;  // file length
  int version = 0;
  struct Entry {
    uint32_t key;
    int32_t start;  // where the record begins (its key), may lie outside the file
  };
  std::vector<Entry> index;
};

bool FileU8(FzgFile& f, uint8_t* b) {
  if (FileReadByte(b)) return false;
  f.pos++;
  return true;
}
bool FileU16(FzgFile& f, uint32_t* v) {
  uint16_t x;
  if (FileReadU16(&x)) return false;
  *v = x;
  f.pos += 2;
  return true;
}
bool FileU32(FzgFile& f, uint32_t* v) {
  if (FileReadU32(v)) return false;
  f.pos += 4;
  return true;
}

/** The name and folder of file 0 (library) or 1..100; 0, 1 out of range, 5 no name. */
int FzgFileName(int file, wchar_t name[FILE_PATH_MAX], int* dir) {
  if (file == 0) {
    StrCpy(name, kLibName);
    *dir = DIR_PROGRAM;
    return 0;
  }
  if (file < 1 || file > kSetFiles) return 1;
  name[0] = 0;
  if (gSetFile(file, name) || !name[0]) return 5;
  *dir = DIR_LAYOUTS;
  return 0;
}

/**
 * Opens a vehicle file, skips its text header, reads magic and version and the whole index. 0; the
 * reader's open result; 2 no end of the header; 6 bad magic; 8 version not accepted; 4 index read error.
 * Every index distance is checked against the file's length. The reader stays open on success.
 */
int OpenFzgFile(const wchar_t* name, int dir, FzgFile& f) {
  long size = FileGetSize(name, dir);
  if (int rc = FileOpenRead(name, 0, dir)) return rc;
  f.size = size < 0 || size > 0x7FFFFFFF ? 0 : (int32_t)size;
  int rc = 0;
  uint8_t b = 0;
  do {
    if (!FileU8(f, &b)) rc = 2;
  } while (!rc && b != 0x1A);
  uint8_t m[3];
  if (!rc && (!FileU8(f, &m[0]) || !FileU8(f, &m[1]) || !FileU8(f, &m[2]))) rc = 6;
  if (!rc) {
    if (m[0] == 0x46 && m[1] == 0xDA && m[2] == 0x47) {
      f.version = FV_OLDEST;
    } else if (m[0] == 0x46 && m[1] == 0x5A && m[2] == 0xC7) {
      uint8_t hi, lo;
      if (!FileU8(f, &hi) || !FileU8(f, &lo)) rc = 6;
      f.version = hi << 8 | lo;
    } else {
      rc = 6;
    }
  }
  if (!rc) {
    switch (f.version) {
      case FV_OLDEST: case FV_TILES1: case FV_TILES2:
      case FV_RECORDS: case FV_V3840: case FV_WIDE: case FV_V3853: case FV_PICVER: break;
      default: rc = 8; break;
    }
  }
  // The whole index first: each record is then read bounded by the next one's start, so a damaged record
  // can't run into its neighbour; an entry that points out of the file fails only when its set is asked for.
  while (!rc) {
    uint32_t key, dist;
    if (!FileU16(f, &key)) rc = 4;
    else if (key == 0) break;
    else if (!FileU32(f, &dist)) rc = 4;
    else {
      int64_t start = (int64_t)f.pos + dist;
      f.index.push_back({key, start + 2 <= f.size ? (int32_t)start : -1});
    }
  }
  if (rc) FileCloseRead();
  return rc;
}

/** Moves the reader to a position; 0 or the stream's error. */
int SeekTo(FzgFile& f, int32_t at) {
  int rc = FileSkip(at - f.pos);
  if (!rc) f.pos = at;
  return rc;
}

/**
 * Reads the record at index entry e into memory: from its start up to the next record's start or the
 * end of the file. 0, 2 read error or key mismatch, 14 no memory, r + 2 for a seek error r.
 */
int LoadRecord(FzgFile& f, const FzgFile::Entry& e, std::vector<uint8_t>* out) {
  if (e.start < 0) return 2;  // its distance leads out of the file
  int32_t end = f.size;
  for (const auto& o : f.index)
    if (o.start > e.start && o.start < end) end = o.start;
  if (int rc = SeekTo(f, e.start)) return rc + 2;
  out->resize((size_t)(end - e.start));
  int n = FileReadBytes(out->data(), (int)out->size());
  f.pos += n;
  if (n != (int)out->size() || n < 2 || (uint32_t)((*out)[0] | (*out)[1] << 8) != e.key) return 2;
  return 0;
}

/** Reads the record the index names by key, then closes the file: LoadRecord's results, 5 no such key. */
int LoadKeyedRecord(FzgFile& f, uint32_t key, std::vector<uint8_t>* out) {
  int rc = 5;
  for (const auto& e : f.index)
    if (e.key == key) {
      rc = LoadRecord(f, e, out);
      break;
    }
  FileCloseRead();
  return rc;
}

/** True for the extension ".nfz" in any case. */
bool IsNfz(const wchar_t* dot) {
  if (!dot) return false;
  const wchar_t* want = L".nfz";
  for (int i = 0; i < 5; i++)
    if (ChLower(dot[i]) != want[i]) return false;
  return true;
}

/** The key of a set in a file of the version. */
uint32_t SetKey(uint32_t id) {
  uint32_t s = (id & ~FZG_USER_SET) >> 4;
  return (id & FZG_USER_SET) ? kUserKeyBase + s % 10 : s;
}

}  // namespace

int ReadFzgSatz(uint32_t id, int atHead) {
  if (id == 0 || (id & FZG_INDEX_MASK)) return 7;
  if (FindFzgSatz(id)) return 11;
  const bool user = (id & FZG_USER_SET) != 0;
  const uint32_t s = (id & ~FZG_USER_SET) >> 4;
  if (!user && s > 0xFFFF) return 5;  // no key can name it
  wchar_t name[FILE_PATH_MAX];
  int dir = 0;
  if (FzgFileName(user ? (int)(s / 10 + 1) : 0, name, &dir)) return 1;  // as the reader's open of no name
  FzgFile f;
  if (int rc = OpenFzgFile(name, dir, f)) return rc;
  std::vector<uint8_t> rec;
  // The format is taken from the file's magic and version, not from its extension: they tell it surely, and a
  // set file renamed, or an older one under the current extension, still loads instead of being read as the
  // other format.
  if (f.version < FV_RECORDS) {
    if (!user) {
      FileCloseRead();
      return 8;  // the library comes in the current format only
    }
    const uint32_t key = (s % 10 * 16 + 64000) & 0xFFFF;  // (s - (f - 1) * 10) * 16 + 64000
    if (int rc = LoadKeyedRecord(f, key, &rec)) return rc;
    FzgBytes in{rec.data(), 2, (int32_t)rec.size()};
    return ReadOldestSatz(id, atHead, f.version, &in);
  }
  if (int rc = LoadKeyedRecord(f, SetKey(id), &rec)) return rc;
  FzgBytes in{rec.data(), 2, (int32_t)rec.size()};
  return ReadFzgSatzBody(id, atHead, f.version, &in);
}

int CheckFzgLibrary() {
  FzgFile f;
  if (int rc = OpenFzgFile(kLibName, DIR_PROGRAM, f)) return rc;
  FileCloseRead();
  return f.version < FV_RECORDS ? 8 : 0;  // as `ReadFzgSatz` refuses every set of an older library
}

int LoadFzgSatz(uint32_t id, int atHead) {
  const uint32_t setId = id & ~FZG_INDEX_MASK;
  int rc = ReadFzgSatz(setId, atHead);
  if (rc == 0 || rc == 11) return 0;
  if (rc == 14) {
    ErrorBox(622, 8005);
    return 4;
  }
  const bool user = (setId & FZG_USER_SET) != 0;
  const uint32_t s = (setId & ~FZG_USER_SET) >> 4;
  const int f = user ? (int)(s / 10 + 1) : 0;
  const int msg = user ? 623 : 624;
  wchar_t fileLine[FILE_PATH_MAX + 16] = L"";
  if (user) {
    wchar_t name[FILE_PATH_MAX];
    int dir;
    if (FzgFileName(f, name, &dir)) StrCpy(name, L"???");
    _snwprintf(fileLine, FILE_PATH_MAX + 15, L"%02u: \"%ls\"", (unsigned)(f - 1), name);
    fileLine[FILE_PATH_MAX + 15] = 0;
  }
  if (gReportsOn && (f == 0 || f != gLastReported)) {
    wchar_t caption[128], detail[256];
    _snwprintf(caption, 127, L"%ls %ls%u", GetText(8000), GetText(8040), (unsigned)msg);
    caption[127] = 0;
    _snwprintf(detail, 255, L"%ls = %u, %ls = %u", GetText(5504), (unsigned)(user ? s % 10 : s), GetText(5501),
               (unsigned)rc);
    detail[255] = 0;
    FzgReport r{caption, user ? 5502u : 5503u, fileLine, detail, 50000 + msg};
    if (gReport(&r)) gReportsOn = false;
    gLastReported = f;
  }
  return user ? 2 : 1;
}

int EnumFzgBib(uint32_t* id, wchar_t name[33], uint32_t kindMask, int withHidden, uint32_t* nextId, int file) {
  if (!id) return 1;
  wchar_t fname[FILE_PATH_MAX];
  int dir = 0;
  if (int rc = FzgFileName(file, fname, &dir)) return rc;
  const wchar_t* dot = wcsrchr(fname, L'.');
  if (file > 0 && !IsNfz(dot)) {
    // Older set-directory files name their sets in their name files.
    const uint32_t first = (uint32_t)(file - 1) * 10;
    uint32_t p = *id ? ((*id & ~FZG_USER_SET) >> 4) % 10 : 0;
    *id = 0;
    if (nextId) *nextId = 0;
    for (; p < 10; p++) {
      wchar_t nm[33];
      const int rc = GetUzzName(nm, (int)(first + p + 50000));
      if (rc == 4) continue;
      if (rc) return 2;
      if (name) StrCpy(name, nm);
      *id = (first + p) << 4 | FZG_USER_SET;
      if (nextId) *nextId = p < 9 ? (first + p + 1) << 4 | FZG_USER_SET : 0;
      return 0;
    }
    return 4;
  }
  FzgFile f;
  int rc = OpenFzgFile(fname, dir, f);
  if (rc) return 2;
  if (f.version < FV_RECORDS) {
    FileCloseRead();
    return 2;
  }
  const uint32_t target = file > 0 ? kUserKeyBase + ((*id & ~FZG_USER_SET) >> 4) % 10 : *id >> 4;
  auto idOf = [file](uint32_t key) -> uint32_t {
    if (!key) return 0;
    return file > 0 ? (((key - kUserKeyBase) + (uint32_t)(file - 1) * 10) << 4) | FZG_USER_SET : key << 4;
  };
  rc = 4;
  std::vector<uint8_t> rec;
  for (size_t i = 0; i < f.index.size() && rc == 4; i++) {
    const auto& e = f.index[i];
    if (e.key < target) continue;
    // Only keys 4000..4009 name a set of this file; another would give the id of some other file's set.
    if (file > 0 && (e.key < (uint32_t)kUserKeyBase || e.key >= (uint32_t)kUserKeyBase + 10)) continue;
    const uint32_t nextKey = i + 1 < f.index.size() ? f.index[i + 1].key : 0;
    if (LoadRecord(f, e, &rec)) {
      rc = 2;
      break;
    }
    FzgBytes in{rec.data(), 2, (int32_t)rec.size()};
    uint32_t count, flags;
    if (!FzgGetU16(&in, &count) || !FzgGetU32(&in, &flags)) {
      rc = 2;
      break;
    }
    if (!flags) continue;  // a translation record
    wchar_t nm[33];
    int n = 0;
    if (file > 0) {
      uint32_t len, c = 1;
      if (!FzgGetU32(&in, &len)) rc = 2;
      const bool wide = f.version >= FV_WIDE;
      while (rc == 4 && c) {
        if (!(wide ? FzgGetU16(&in, &c) : FzgGetU8(&in, &c)) || (c && n == 32)) {
          rc = 2;  // cut off, or longer than 32 characters
        } else if (wide || c == 0) {
          nm[n++] = (wchar_t)c;
        } else {
          char a[2] = {(char)c, 0};
          wchar_t w[2] = {0, 0};
          nm[n++] = AnsiToWide(a, w, 2) > 0 ? w[0] : (wchar_t)c;
        }
      }
      if (rc != 4) break;
    } else {
      uint32_t tnr;
      if (!GetTextNr(&in, f.version, &tnr)) {
        rc = 2;
        break;
      }
      const wchar_t* t = GetText(tnr >= 1 && tnr <= 39999 ? tnr + 65536 : tnr);
      for (; n < 32 && t[n]; n++) nm[n] = t[n];
      nm[n] = 0;
    }
    if (!(flags & kindMask) || (!withHidden && (flags & FZGS_HIDDEN))) continue;
    if (name) {
      int k = (int)wcslen(nm);
      for (int j = 0; j < 32; j++) name[j] = j < k ? nm[j] : L' ';
      name[32] = 0;
      PadTabW(name);
    }
    *id = idOf(e.key);
    if (nextId) *nextId = idOf(nextKey);
    rc = 0;
  }
  FileCloseRead();
  return rc;
}

uint32_t MapOldFzgId(uint32_t id) {
  if (id & FZG_USER_SET) return id;
  const uint32_t setId = id & ~FZG_INDEX_MASK;
  // No old id, or a current one: every id from 0x10000 up is current, and no old key is that large.
  if (setId == 0 || setId >= 0x10000) return 7;
  FzgFile f;
  int rc = OpenFzgFile(kLibName, DIR_PROGRAM, f);
  if (!rc && f.version < FV_RECORDS) {
    FileCloseRead();
    return 6;
  }
  if (rc == 8) return 6;
  if (rc == 4 || rc == 6) return rc;
  if (rc) return 2;
  std::vector<uint8_t> rec;
  rc = LoadKeyedRecord(f, setId >> 4, &rec);
  if (rc) return rc == 5 || rc == 14 ? (uint32_t)rc : 2;
  FzgBytes in{rec.data(), 2, (int32_t)rec.size()};
  uint32_t count, zero, newId;
  if (!FzgGetU16(&in, &count) || !FzgGetU32(&in, &zero)) return 2;
  if (zero != 0 || (id & FZG_INDEX_MASK) >= count) return 6;
  in.pos += (int32_t)(id & FZG_INDEX_MASK) * 4;
  if (!FzgGetU32(&in, &newId)) return 2;
  return newId;
}
