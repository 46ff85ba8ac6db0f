/**
 * @file userbank.cpp User-symbol banks, graphic-symbol sets and user element graphics: the current
 * "uz1" files through the symbol-file loader, and the older tile banks read here.
 */
#include "graphics/userbank.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <cwctype>
#include <vector>

#include "graphics/farben.h"
#include "graphics/fzg.h"
#include "graphics/grafik.h"
#include "graphics/gzg.h"
#include "graphics/symcode.h"
#include "graphics/symfile.h"
#include "graphics/symtab.h"
#include "platform/charconv.h"
#include "platform/chunkstream.h"
#include "platform/files.h"
#include "platform/hookwire.h"
#include "platform/mem.h"
#include "platform/msgbox.h"
#include "platform/text.h"

namespace {

const int kBanks = 110, kSets = 20, kElemFiles = 60, kPerFile = 90;
const int kBankSlot0 = 5832, kSetSlot0 = 4032;
const int kTiles = 144, kQuarters = 576, kOldSymbols = 72;
const size_t kOldBankReadMax = 128 * 1024, kUzzReadMax = 16 * 1024 * 1024;
const uint16_t kNoTile = 65535;

/** Tile pixels of the bank being read: palette indexes, 255 transparent. */
struct OldTiles {
  uint8_t px[kTiles][16][32];
};

/** The bytes of the open reader's file left to read, bounded by the reader itself. */
struct OldIn {
  std::vector<uint8_t> d;
  size_t pos = 0;
  bool U8(uint8_t* v) {
    if (pos >= d.size()) return false;
    *v = d[pos++];
    return true;
  }
  bool U16(uint16_t* v) {
    if (d.size() - pos < 2) return false;
    *v = (uint16_t)(d[pos] | d[pos + 1] << 8);
    pos += 2;
    return true;
  }
};

OldIn* gIn = nullptr;       // the bank file while `ReadOldUserBank` runs
OldTiles* gTiles = nullptr;

bool EndsWith(const wchar_t* name, const wchar_t* ext) {
  const size_t n = wcslen(name), e = wcslen(ext);
  if (n < e) return false;
  for (size_t i = 0; i < e; ++i)
    if (towlower(name[n - e + i]) != ext[i]) return false;
  return true;
}

/** Loads zoom 2 and 4 as far as the loaded zoom reaches. */
void LoadHigherZooms(int which, int setFlag, int skipBundles) {
  for (int z = 2; z <= GetMaxZoom(); z *= 2) LoadSymGrafiken(z, which, 0, setFlag, skipBundles);
}

void FreeSlots(int first) {
  for (int i = 0; i < kPerFile; ++i) FreeSymSlot(first + i);
}

/** Stores a picture as part `part` of block 0 of the slot's only variant; false when out of memory. */
bool PutPart(int slot, int part, const uint32_t* px, int w, int h, int x, int y, int plane) {
  SymRec* rec = SymTab[slot] ? SymTab[slot] : GrowSymRec(slot, 0);
  if (!rec) return false;
  auto* pic = (uint32_t*)MemAlloc(w * h * 4);
  if (!pic) return false;
  memcpy(pic, px, (size_t)w * h * 4);
  SymBlock& b = rec->variants[0].blocks[0];
  b.pic[part][0] = pic;
  b.pos[part][0] = {(int16_t)x, (int16_t)y, (int16_t)plane, (int16_t)w, (int16_t)h};
  b.partCount[0] = part + 1;
  wcscpy(b.name[0], L"ex .UZG");
  return true;
}

/** A copy of the picture mirrored left to right. */
std::vector<uint32_t> Mirror(const uint32_t* px, int w, int h) {
  std::vector<uint32_t> m((size_t)w * h);
  for (int r = 0; r < h; ++r)
    for (int c = 0; c < w; ++c) m[(size_t)r * w + c] = px[(size_t)r * w + (w - 1 - c)];
  return m;
}

/** Symbol i + 1 as the mirror of symbol i, part by part; false when out of memory. */
bool MirrorSymbol(int slot) {
  const SymRec* rec = SymTab[slot];
  if (!rec) return true;
  const SymBlock& b = rec->variants[0].blocks[0];
  for (int p = 0; p < b.partCount[0]; ++p) {
    const SymPartPos& q = b.pos[p][0];
    auto m = Mirror(b.pic[p][0], q.width, q.height);
    if (!PutPart(slot + 1, p, m.data(), q.width, q.height, q.x, q.y, q.plane)) return false;
  }
  return true;
}

/** One even symbol of a tile bank from its six tile numbers: 0, 1 format, 2 memory. */
int BuildTileSymbol(int slot, const uint16_t t[6]) {
  for (int i = 0; i < 6; ++i)
    if (t[i] != kNoTile && t[i] >= kTiles) return 1;  // a tile the bank does not have
  uint16_t v[6];
  memcpy(v, t, sizeof v);
  const auto none = [&v](int i) { return v[i] == kNoTile; };
  if ((none(1) && none(2)) || (!none(4) && none(3)) || (!none(5) && none(4)) || (!none(5) && !none(0))) return 1;
  if (none(2)) v[2] = v[1], v[1] = kNoTile;
  int part = 0;
  std::vector<uint32_t> px;
  if (!none(0)) {
    px.resize(32 * 16);
    for (int r = 0; r < 16; ++r)
      for (int c = 0; c < 32; ++c) px[r * 32 + c] = GetPalColorDib(gTiles->px[v[0]][r][c]);
    if (!PutPart(slot, part++, px.data(), 32, 16, 0, -16, 3)) return 2;
  }
  // Heights of t1..t5; the picture spans the lowest to the highest given tile, top row first.
  static const int kHeight[6] = {0, 0, 0, 16, 32, 48};
  int lo = 1000, hi = -1;
  for (int i = 1; i < 6; ++i)
    if (!none(i)) lo = kHeight[i] < lo ? kHeight[i] : lo, hi = kHeight[i] > hi ? kHeight[i] : hi;
  const int h = hi - lo + 16;
  std::vector<uint8_t> idx((size_t)32 * h, 255);
  for (int i = 1; i < 6; ++i) {
    if (none(i)) continue;
    const int top = hi - kHeight[i];
    for (int r = 0; r < 16; ++r)
      for (int c = 0; c < 32; ++c) {
        const uint8_t p = gTiles->px[v[i]][r][c];
        if (i != 2 || p != 255) idx[(size_t)(top + r) * 32 + c] = p;  // t2 wins where it has a pixel
      }
  }
  px.resize(idx.size());
  for (size_t k = 0; k < idx.size(); ++k) px[k] = GetPalColorDib(idx[k]);
  // y is the picture's bottom row measured upward: the lowest tile's height.
  return PutPart(slot, part, px.data(), 32, h, 0, lo, 2) ? 0 : 2;
}

}  // namespace

int ReadOldUserTileQuarter(int tile, int q, int mode) {
  if (tile < 0 || tile >= kTiles || q < 0 || q > 3 || !gTiles) return 1;
  for (int r = 0; r < 16; ++r) {
    uint8_t* row = &gTiles->px[tile][r][8 * q];
    if (mode == 2) {
      for (int c = 0; c < 8; ++c) row[c] = c % 2 ? 15 : 0;
      continue;
    }
    if (!gIn) return 1;
    if (mode == 3) {
      for (int c = 0; c < 8; ++c)
        if (!gIn->U8(&row[c])) return 1;
      continue;
    }
    uint8_t b[5] = {0, 0, 0, 0, 0};
    const int n = mode == 0 ? 5 : 4;
    for (int k = 0; k < n; ++k)
      if (!gIn->U8(&b[k])) return 1;
    for (int c = 0; c < 8; ++c) {
      const int bit = 0x80 >> c;
      row[c] = (uint8_t)((b[0] & bit ? 1 : 0) | (b[1] & bit ? 2 : 0) | (b[2] & bit ? 4 : 0) | (b[3] & bit ? 8 : 0));
      if (n == 5 && (b[4] & bit)) row[c] = 255;
    }
  }
  return 0;
}

int ReadOldUserBank(int n) {
  if (n < 0 || n >= kBanks || !SymTab) return 1;
  OldIn in;
  uint8_t buf[4096];
  // The longest bank takes about 74 KB; what lies beyond is never read, so a huge file costs no memory.
  for (int got; in.d.size() < kOldBankReadMax && (got = FileReadBytes(buf, (int)sizeof buf)) > 0;)
    in.d.insert(in.d.end(), buf, buf + got);
  auto* tiles = (OldTiles*)MemAlloc((int32_t)sizeof(OldTiles));
  const int first = kBankSlot0 + kPerFile * n;
  FreeSlots(first);
  if (!tiles) return 2;
  gIn = &in;
  gTiles = tiles;
  int rc = 0;
  uint16_t magic = 0, q = 0, zero, m1, m2;
  if (!in.U16(&magic) || (magic != 1589 && magic != 2357 && magic != 144)) rc = 1;
  if (!rc && magic != 144 && (!in.U16(&q) || q < 4 || q > kQuarters)) rc = 1;
  if (!rc && !in.U16(&zero)) rc = 1;
  if (!rc && magic != 144) {
    for (int k = 0; k < kQuarters && !rc; ++k)
      rc = ReadOldUserTileQuarter(k / 4, k % 4, k >= q ? 2 : magic == 1589 ? 0 : 3);
    if (!rc && (!in.U16(&m1) || !in.U16(&m2) || m1 != 22867 || m2 != 21581)) rc = 1;
    for (int i = 0; i < kOldSymbols && !rc; i += 2) {
      uint16_t t[6];
      for (int k = 0; k < 6 && !rc; ++k)
        if (!in.U16(&t[k])) rc = 1;
      if (!rc) rc = BuildTileSymbol(first + i, t);
      if (!rc && !MirrorSymbol(first + i)) rc = 2;
    }
  }
  if (!rc && magic == 144) {
    for (int i = 0; i < kOldSymbols && !rc; i += 2) {
      for (int k = 0; k < 4 && !rc; ++k) rc = ReadOldUserTileQuarter(0, k, 1);
      if (rc) break;
      uint32_t px[32 * 16];
      for (int r = 0; r < 16; ++r)
        for (int c = 0; c < 32; ++c) {
          const uint8_t p = tiles->px[0][r][c];
          px[r * 32 + c] = GetPalColorDib(p == 6 ? 126 : p);
        }
      if (!PutPart(first + i, 0, px, 32, 16, 0, 0, 2) || !MirrorSymbol(first + i)) rc = 2;
    }
  }
  gIn = nullptr;
  gTiles = nullptr;
  MemFree(tiles);
  if (rc) FreeSlots(first);
  return rc;
}

namespace {
// A file of which nothing loaded: defective when its pictures failed (each was reported), else missing.
int NothingLoaded(int loadResult) { return loadResult == 1 ? UB_BAD_FILE : UB_MISSING; }
}  // namespace

int LoadUserBank(int n, const wchar_t* name) {
  if (n < 0 || n >= kBanks) return UB_BAD_NUMBER;
  FreeUserBank(n);
  if (!name || !name[0]) return UB_MISSING;
  if (EndsWith(name, L"uz1")) {
    if (const int r = LoadSymGrafiken(1, n, 0, 0, 0)) {
      FreeUserBank(n);
      return NothingLoaded(r);
    }
    LoadHigherZooms(n, 0, 0);
    return UB_OK;
  }
  if (int r = FileOpenRead(name, FR_SKIP_TO_EOF_MARK, DIR_LAYOUTS)) return 3 * r;
  const int rc = ReadOldUserBank(n);
  FileCloseRead();
  if (rc) return rc == 2 ? UB_OUT_OF_MEMORY : UB_BAD_FILE;
  LoadSymGrafiken(1, n, 0, 0, 1);  // per-symbol files may replace single pictures
  LoadHigherZooms(n, 0, 1);
  return UB_OK;
}

int LoadGrSymSet(int n, const wchar_t* name) {
  if (n < 1 || n > kSets) return UB_BAD_NUMBER;
  FreeGrSymSet(n);
  if (!name || !name[0]) return UB_MISSING;
  if (!EndsWith(name, L"uz1")) return UB_NOT_UZ1;
  if (const int r = LoadSymGrafiken(1, n - 1, 0, 1, 0)) {
    FreeGrSymSet(n);
    return NothingLoaded(r);
  }
  LoadHigherZooms(n - 1, 1, 0);
  return UB_OK;
}

int LoadUserElemSet(int n, const wchar_t* name) {
  if (n < 1 || n > kElemFiles) return UB_BAD_NUMBER;
  FreeUserElem(n);
  if (!name || !name[0]) return UB_MISSING;
  if (!EndsWith(name, L"uz1")) return UB_NOT_UZ1;
  if (const int r = LoadUserElemGrafik(1, n)) {
    FreeUserElem(n);
    return NothingLoaded(r);
  }
  for (int z = 2; z <= GetMaxZoom(); z *= 2) LoadUserElemGrafik(z, n);
  return UB_OK;
}

namespace {

/** Calls fn(slot, variant) for each variant that the user element files first..last own. */
template <class Fn> void EachUserElemVariant(int first, int last, Fn fn) {
  for (int f = first; f <= last; ++f) {
    const int kindBase = f <= 20 ? 440 : f <= 40 ? 424 : 400, kinds = f <= 40 ? 16 : 24;
    const int state0 = f <= 20 ? 6 * (f - 1) + 72 : f <= 40 ? 6 * (f - 21) + 66 : 6 * (f - 41) + 54;
    for (int k = 0; k < kinds; ++k)
      for (uint32_t code : {(uint32_t)(kindBase + k), (uint32_t)(kindBase + k) + 7168u})
        for (int st = state0; st < state0 + 6; ++st) {
          // A file's bundle may store its pictures under the kind's class-2 code too, which has a slot of its own.
          const int slot = SymCodeToIndex(code, st);
          SymRec* rec = slot >= 0 && slot < SYMTAB_SLOTS ? SymTab[slot] : nullptr;
          // Only the variants of the file's own states: the slot's others are the program's pictures.
          const int v = GetSymVariant(code, st, nullptr);
          if (rec && v >= 0 && v < rec->variantCount) fn(slot, v);
        }
  }
}

bool HasPictures(const SymVariant& var) {
  for (const SymBlock& b : var.blocks)
    for (const auto& part : b.pic)
      for (const uint32_t* p : part)
        if (p) return true;
  return false;
}

/** The variant without pictures, as a freed one is (its pictures are owned elsewhere now). */
void EmptyVariant(SymVariant* var) {
  for (SymBlock& b : var->blocks) {
    for (auto& part : b.pic)
      for (uint32_t*& p : part) p = nullptr;
    for (int32_t& c : b.partCount) c = 0;
  }
  var->blockCount = 1;
}

void FreeVariantPictures(SymVariant* var) {
  for (SymBlock& b : var->blocks)
    for (auto& part : b.pic)
      for (uint32_t*& p : part) FreeSymPic(p), p = nullptr;
}

}  // namespace

void FreeUserBank(int n) {
  if (n >= kBanks) return;
  for (int b = n < 0 ? 0 : n; b <= (n < 0 ? kBanks - 1 : n); ++b) FreeSlots(kBankSlot0 + kPerFile * b);
}

int FreeGrSymSet(int n) {
  if (n != -1 && (n < 1 || n > kSets)) return 1;
  for (int s = n < 0 ? 1 : n; s <= (n < 0 ? kSets : n); ++s) FreeSlots(kSetSlot0 + kPerFile * (s - 1));
  return 0;
}

int FreeUserElem(int n) {
  if (n != -1 && (n < 1 || n > kElemFiles)) return 2;
  if (!SymTab) return 0;
  EachUserElemVariant(n < 0 ? 1 : n, n < 0 ? kElemFiles : n, [](int slot, int v) {
    SymVariant& var = SymTab[slot]->variants[v];
    FreeVariantPictures(&var);
    EmptyVariant(&var);
  });
  return 0;
}

namespace {

/** One variant of a user element file's state, moved out of its shared slot. */
struct KeptElemVariant {
  int slot, variant;
  SymVariant var;
};

/** The pictures kept aside while a load runs: the slots of the sets and banks, the user element variants. */
struct UserAside {
  bool held = false;
  std::vector<SymRec*> slots;  // kSetSlot0 .. the last bank slot, in order
  std::vector<KeptElemVariant> elems;
} gUserAside;

const int kAsideSlots = kBankSlot0 + kBanks * kPerFile - kSetSlot0;

}  // namespace

void UserGraphicsKeepAside() {
  UserGraphicsDropAside();
  if (!SymTab) return;
  gUserAside.slots.assign(SymTab + kSetSlot0, SymTab + kSetSlot0 + kAsideSlots);
  for (int i = 0; i < kAsideSlots; ++i) SymTab[kSetSlot0 + i] = nullptr;
  // A variant reached through several states is taken once: the first visit leaves it empty.
  EachUserElemVariant(1, kElemFiles, [](int slot, int v) {
    SymVariant& var = SymTab[slot]->variants[v];
    if (!HasPictures(var)) return;
    gUserAside.elems.push_back({slot, v, var});
    EmptyVariant(&var);
  });
  gUserAside.held = true;
}

void UserGraphicsPutBack() {
  if (!gUserAside.held) return;
  if (SymTab) {
    for (int i = 0; i < kAsideSlots; ++i) {
      FreeSymSlot(kSetSlot0 + i);
      SymTab[kSetSlot0 + i] = gUserAside.slots[(size_t)i];
    }
    FreeUserElem(-1);
    for (KeptElemVariant& k : gUserAside.elems) {
      SymRec* rec = SymTab[k.slot];
      if (rec && k.variant < rec->variantCount) rec->variants[k.variant] = k.var;
      else FreeVariantPictures(&k.var);
    }
  }
  gUserAside = UserAside();
}

void UserGraphicsDropAside() {
  if (!gUserAside.held) return;
  for (SymRec* rec : gUserAside.slots) FreeSymRec(rec);
  for (KeptElemVariant& k : gUserAside.elems) FreeVariantPictures(&k.var);
  gUserAside = UserAside();
}

//--- Name files

namespace {

const uint8_t kUzzMagic[3] = {0x5A, 0xC7, 0x47};
const int kUzzNameBytes = 22;

void UzzBox(int msg, const wchar_t* line) { ErrorBoxText((MsgNo)msg, line); }
UzzReportFn gUzzReport = UzzBox;
bool gUzzShown[4];  // messages 722, 723, 726, 727

void UzzReport(int which, int msg, uint32_t text, const wchar_t* file) {
  if (gUzzShown[which]) return;
  gUzzShown[which] = true;
  wchar_t line[FILE_PATH_MAX + 200];
  _snwprintf(line, FILE_PATH_MAX + 199, L"%ls: \"%ls\"", GetText(text), file);
  line[FILE_PATH_MAX + 199] = 0;
  gUzzReport(msg, line);
}

/** The name file of set-directory file f: its name with the extension "uzz"; false without one. */
bool UzzName(int f, wchar_t name[FILE_PATH_MAX]) {
  name[0] = 0;
  if (GetFzgSetFileName(f, name) || !name[0]) return false;
  wchar_t* dot = wcsrchr(name, L'.');
  wchar_t* slash = wcsrchr(name, L'\\');
  if (!dot || (slash && dot < slash)) dot = name + wcslen(name);
  if (dot - name + 5 > FILE_PATH_MAX) return false;
  wcscpy(dot, L".uzz");
  return true;
}

/** The name file after its magic, read whole and closed: `OpenUzz`'s results. */
int LoadUzz(int f, FzgBytes* in, std::vector<uint8_t>* d) {
  if (int rc = OpenUzz(f)) return rc;
  uint8_t buf[4096];
  // Far beyond the names of ten sets; a larger file is read that far, so it cannot exhaust memory.
  for (int got; d->size() < kUzzReadMax && (got = FileReadBytes(buf, (int)sizeof buf)) > 0;)
    d->insert(d->end(), buf, buf + got);
  FileCloseRead();
  *in = FzgBytes{d->data(), 0, (int32_t)d->size()};
  return 0;
}

/** The record head: key, second word, L, count and the name bytes (ended by 0 within 21). */
struct UzzHead {
  uint32_t key, second, len, count;
  char name[kUzzNameBytes];
};
bool ReadUzzHead(FzgBytes* in, UzzHead* h) {
  uint32_t one, unused;
  if (!FzgGetU16(in, &h->key) || !FzgGetU16(in, &h->second) || !FzgGetU16(in, &h->len) ||
      !FzgGetU16(in, &h->count) || in->len - in->pos < kUzzNameBytes)
    return false;
  memcpy(h->name, in->data + in->pos, kUzzNameBytes);
  h->name[kUzzNameBytes - 1] = 0;  // a name without its end is cut at 21 characters
  in->pos += kUzzNameBytes;
  return FzgGetU16(in, &one) && FzgGetU16(in, &unused) && (int64_t)in->len - in->pos >= h->len;
}

/** The name in 32 columns, TAB aligned, converted from OEM (33 characters). */
void UzzFieldName(const char* raw, wchar_t out[33]) {
  char field[33];
  memset(field, ' ', 32);
  field[32] = 0;
  memcpy(field, raw, strlen(raw));
  PadTabA(field);
  if (OemToWide(field, out, 33) <= 0) out[0] = 0;
  out[32] = 0;
}

}  // namespace

void SetUzzReportHook(UzzReportFn fn) { HookNoteSet(__func__, fn != nullptr); gUzzReport = fn ? fn : UzzBox; }
void ResetUzzReports() { memset(gUzzShown, 0, sizeof gUzzShown); }

int OpenUzz(int f) {
  wchar_t name[FILE_PATH_MAX];
  if (!UzzName(f, name)) return 4;
  const int r = FileOpenRead(name, FR_SKIP_TO_EOF_MARK, DIR_LAYOUTS);
  if (r == 1) {
    UzzReport(0, 722, 16500, name);
    return 1;
  }
  if (r) {
    UzzReport(1, 723, 16501, name);
    return 1;
  }
  uint8_t m[3];
  if (FileReadBytes(m, 3) != 3) {
    FileCloseRead();
    UzzReport(2, 726, 16501, name);
    return 2;
  }
  if (memcmp(m, kUzzMagic, 3) != 0) {
    FileCloseRead();
    UzzReport(3, 727, 16502, name);
    return 3;
  }
  return 0;
}

int ReadUzzTexts(uint32_t setId, uint32_t flags[16], wchar_t** texts, int* count) {
  const uint32_t s = (setId & ~FZG_USER_SET) >> 4;
  if (!(setId & FZG_USER_SET) || s > 999) return 4;
  std::vector<uint8_t> d;
  FzgBytes in;
  if (LoadUzz((int)(s / 10 + 1), &in, &d)) return 5;
  const uint32_t want = s % 10 + 50000;
  int64_t at = -1;
  for (uint32_t key, dist;;) {
    if (!FzgGetU16(&in, &key)) return 1;
    if (key == 0) return 2;
    if (!FzgGetU32(&in, &dist)) return 1;
    if (key == want) {
      at = (int64_t)in.pos + dist;
      break;
    }
  }
  if (at > in.len) return 1;
  in.pos = (int32_t)at;
  UzzHead h;
  if (!FzgGetU16(&in, &h.key)) return 1;
  in.pos -= 2;
  if (!ReadUzzHead(&in, &h)) return h.key != want ? 3 : 1;
  if (h.key != want || h.second == 0) return 3;
  if (h.count < 1 || h.count > 16) return 1;
  FzgBytes rec{in.data, in.pos, in.pos + (int32_t)h.len};  // strings and vehicles within L
  // Strings: three per vehicle, the list ended by an empty one.
  std::vector<std::wstring> strs;
  for (;;) {
    std::wstring w;
    uint32_t c;
    if (!FzgGetU8(&rec, &c)) return 1;
    if (c == 0) break;
    if (c == '#') {  // a code taken over as it stands: '#', two bytes (0 allowed), then to the end
      w += L'#';
      for (int k = 0; k < 2; ++k) {
        if (!FzgGetU8(&rec, &c)) return 1;
        if (c) w += (wchar_t)c;
      }
      while (FzgGetU8(&rec, &c) && c) w += (wchar_t)c;
      if (c) return 1;
    } else {
      std::string a(1, (char)c);
      while (FzgGetU8(&rec, &c) && c) a += (char)c;
      if (c) return 1;
      std::vector<wchar_t> wb(a.size() + 1);
      if (OemToWide(a.c_str(), wb.data(), (int)wb.size()) <= 0) wb[0] = 0;
      w = wb.data();
    }
    strs.push_back(w);
  }
  if (strs.size() < 3 * h.count) return 1;
  uint32_t fl[16] = {0};
  for (uint32_t v = 0; v < h.count; ++v) {
    uint32_t a, b, x;
    if (!FzgGetU16(&rec, &a) || !FzgGetU16(&rec, &fl[v]) || !FzgGetU16(&rec, &a) || !FzgGetU16(&rec, &b)) return 1;
    do {
      if (!FzgGetU16(&rec, &x)) return 1;
    } while (x < 65535);
  }
  wchar_t name[33];
  UzzFieldName(h.name[0] ? h.name : "?uzz", name);
  std::wstring all(name, wcslen(name) + 1);
  for (uint32_t v = 0; v < h.count; ++v) {
    for (int k = 0; k < 3; ++k) all.append(strs[3 * v + k].c_str(), strs[3 * v + k].size() + 1);
    all.append(2, L'\0');
  }
  auto* t = (wchar_t*)MemAlloc((int32_t)(all.size() * sizeof(wchar_t)));
  if (!t) return 1;
  memcpy(t, all.data(), all.size() * sizeof(wchar_t));
  memcpy(flags, fl, sizeof fl);
  *texts = t;
  *count = (int)h.count;
  return 0;
}

int GetUzzName(wchar_t name[33], int number) {
  if (number < 50000 || number > 50999) return 1;
  const int f = (number - 50000) / 10 + 1;
  std::vector<uint8_t> d;
  FzgBytes in;
  if (int rc = LoadUzz(f, &in, &d)) return rc == 4 ? 3 : 1;
  for (uint32_t key, dist;;) {  // past the index to the first record
    if (!FzgGetU16(&in, &key)) return 2;
    if (key == 0) break;
    if (!FzgGetU32(&in, &dist)) return 2;
  }
  for (;;) {
    if (in.pos >= in.len) return 4;
    UzzHead h;
    if (!ReadUzzHead(&in, &h)) return 2;
    const int k = (int)h.key + (f - 1) * 10;
    if (k > number) return 4;
    if (k == number) {
      name[0] = 0;
      if (h.name[0]) UzzFieldName(h.name, name);
      return 0;
    }
    in.pos += (int32_t)h.len;
  }
}
