/**
 * @file fzgzoom.cpp Zoomed vehicle pictures: the per-vehicle FZG files, the FZX bundles, loading them into
 * the vehicles' zoom-2 and zoom-4 picture blocks, and freeing them again.
 *
 * An image is read whole into memory first (from its file, or its section of the bundle) and decoded
 * from there, so that every value is checked against the bytes that are really there.
 */
#include "graphics/fzgzoom.h"
#include "graphics/grafik.h"

#include <cstdio>
#include <cstring>
#include <cwchar>
#include <vector>

#include "platform/charconv.h"
#include "platform/chunkstream.h"
#include "platform/files.h"
#include "platform/mem.h"
#include "platform/msgbox.h"
#include "platform/text.h"
#include "ui/infobox.h"

namespace {

const int32_t kFileMax = 0x4000000;  // most bytes of one image read into memory
const uint32_t kFzxVersion = 0x03860000;
const uint32_t kIndexEnd = 0xFFFFFFFF;
const int kTextMaxWide = 120, kTextMaxAnsi = 80;

/** Flags of the image. */
enum : uint32_t {
  ZF_END_REVERSED = 1u << 8,
  ZF_REQUIRED = 1u << 9,
  ZF_REVERSED = 1u << 10,
  ZF_DOORS1 = 1u << 11,
  ZF_DOORS2 = 1u << 12,
};

int ZoomSlot(int zoom) { return zoom == 2 ? 1 : zoom == 4 ? 2 : -1; }

//--- Reading the bytes of an image

/** Reads the open reader's bytes up to and including the first 26; false at the end. *pos counts them. */
bool SkipTextHeader(int32_t* pos) {
  uint8_t b = 0;
  do {
    if (FileReadByte(&b)) return false;
    ++*pos;
  } while (b != 0x1A);
  return true;
}

/**
 * The bytes of a vehicle file after its text header. 0 read; -1 the file does not open (or has no header
 * end); 2 read error or a file beyond the bound.
 */
int ReadVehicleFile(const wchar_t* name, int dir, std::vector<uint8_t>* out) {
  const long size = FileGetSize(name, dir);
  if (size < 0 || FileOpenRead(name, 0, dir)) return -1;
  int32_t pos = 0;
  // A file without the end of its text header is one that does not open, as the reader's open that skips the
  // header answers for it: the next name and the bundle are tried, and a picture found nowhere is not reported.
  if (!SkipTextHeader(&pos)) {
    FileCloseRead();
    return -1;
  }
  const long rest = size - pos;
  if (rest < 0 || rest > kFileMax) {
    FileCloseRead();
    return FZZ_READ;
  }
  out->resize((size_t)rest);
  const int n = rest ? FileReadBytes(out->data(), (int)rest) : 0;
  FileCloseRead();
  return n == rest ? 0 : FZZ_READ;
}

/** The bundle and key of a vehicle whose own file is missing; 0 or 3. */
int BundleOf(uint32_t id, const wchar_t* fileName, int user, int zoom, wchar_t* bundle, uint64_t* key, int* dir) {
  const wchar_t* ext = zoom == 2 ? L".fz2" : L".fz4";
  if (!user) {
    swprintf(bundle, FILE_PATH_MAX, L"zorv%ls", ext);
    *key = id;
    *dir = DIR_PROGRAM;
    return 0;
  }
  wchar_t base[FILE_PATH_MAX];
  wcsncpy(base, fileName, FILE_PATH_MAX - 1);
  base[FILE_PATH_MAX - 1] = 0;
  PathCutExt(base);
  const size_t len = wcslen(base);
  if (len < 7) return FZZ_NO_FILE;  // one character must stay before "-pp-ii"
  int p = -1, idx = -1;
  if (swscanf(base + len - 5, L"%2d-%2d", &p, &idx) != 2) return FZZ_NO_FILE;
  if (p < 0 || p > 10 || idx < 0 || idx > 15) return FZZ_NO_FILE;
  base[len - 6] = 0;
  if (wcslen(base) + 4 >= (size_t)FILE_PATH_MAX) return FZZ_NO_FILE;
  swprintf(bundle, FILE_PATH_MAX, L"%ls%ls", base, ext);
  *key = (uint64_t)p * 16 + (uint64_t)idx;
  *dir = DIR_LAYOUTS;
  return 0;
}

bool ReadU32At(int32_t* pos, uint32_t* v) {
  if (FileReadU32(v)) return false;
  *pos += 4;
  return true;
}

/**
 * The section of key in the open bundle (reader after the header): walks the index to the key (a greater
 * key, the end mark or the end of the file gives 3), then on to find where the section ends (the next
 * section start after it, else the file's end). 0 and [*start, *end); 2 the section lies outside the file.
 */
int FindSection(uint64_t key, int32_t* pos, long size, int32_t* start, int32_t* end) {
  bool found = false;
  int64_t s = 0, e = size;
  for (;;) {
    uint32_t w[3];
    if (!ReadU32At(pos, &w[0]) || w[0] == kIndexEnd) break;
    if (!ReadU32At(pos, &w[1]) || !ReadU32At(pos, &w[2])) break;
    const int64_t at = (int64_t)*pos + w[2];
    if (found) {
      if (at > s && at < e) e = at;
      continue;
    }
    const uint64_t k = (uint64_t)w[0] * 16 + w[1];
    if (k > key) return FZZ_NO_FILE;  // the index is sorted: the vehicle is not in it
    if (k == key) found = true, s = at;
  }
  if (!found) return FZZ_NO_FILE;
  if (s < *pos || s >= size || e - s > kFileMax) return FZZ_READ;
  *start = (int32_t)s, *end = (int32_t)e;
  return 0;
}

/** The image bytes of a vehicle from its bundle (from the magic on in *out at *off); 0 or a result. */
int ReadFromBundle(const wchar_t* bundle, int dir, uint64_t key, int zoom, std::vector<uint8_t>* out, int32_t* off) {
  const long size = FileGetSize(bundle, dir);
  if (size < 0 || FileOpenRead(bundle, 0, dir)) return FZZ_NO_FILE;
  int32_t pos = 0;
  uint8_t head[4];
  uint32_t ver = 0;
  int rc = 0;
  if (!SkipTextHeader(&pos) || FileReadBytes(head, 4) != 4) rc = FZZ_NO_FILE;
  pos += 4;
  if (!rc && (head[0] != 0 || head[1] != 'F' || head[2] != 'Z' || head[3] != 'X')) rc = FZZ_NO_FILE;
  uint8_t digit = 0;
  if (!rc && (FileReadByte(&digit) || digit != '0' + zoom)) rc = FZZ_NO_FILE;
  pos += 1;
  if (!rc && (!ReadU32At(&pos, &ver) || ver != kFzxVersion)) rc = FZZ_NO_FILE;
  int32_t start = 0, end = 0;
  if (!rc) rc = FindSection(key, &pos, size, &start, &end);
  if (!rc && FileSkip(start - pos)) rc = FZZ_READ;
  if (!rc) {
    out->resize((size_t)(end - start));
    if (FileReadBytes(out->data(), end - start) != end - start) rc = FZZ_READ;
  }
  FileCloseRead();
  if (rc) return rc;
  // The section: four words not used, its own text header, then the image from its magic on.
  int32_t i = 16;
  while (i < (int32_t)out->size() && (*out)[i] != 0x1A) i++;
  if (i >= (int32_t)out->size()) return FZZ_READ;
  *off = i + 1;
  return 0;
}

//--- Decoding an image

bool GetU16BE(FzgBytes* in, uint32_t* v) {
  if (in->len - in->pos < 2) return false;
  *v = (uint32_t)in->data[in->pos] << 8 | in->data[in->pos + 1];
  in->pos += 2;
  return true;
}

/**
 * The description (text: 121 characters): none; UTF-16 after FE FF (little-endian) or FF FE (big-endian),
 * at most 120 characters; else ANSI of at most 80. 0, 2 cut off, 10 too long.
 */
int ReadDescription(FzgBytes* in, wchar_t* text, bool* has) {
  *has = false;
  text[0] = 0;
  uint32_t a, b;
  if (!FzgGetU8(in, &a)) return FZZ_READ;
  if (a == 0) return 0;
  if (!FzgGetU8(in, &b)) return FZZ_READ;
  *has = true;
  if ((a == 0xFE && b == 0xFF) || (a == 0xFF && b == 0xFE)) {
    const bool little = a == 0xFE;
    for (int n = 0;; n++) {
      uint32_t c;
      if (!(little ? FzgGetU16(in, &c) : GetU16BE(in, &c))) return FZZ_READ;
      if (c == 0) {
        text[n] = 0;
        return 0;
      }
      if (n == kTextMaxWide) return FZZ_TEXT_LONG;
      text[n] = (wchar_t)c;
    }
  }
  char ansi[kTextMaxAnsi + 1];
  int n = 0;
  ansi[n++] = (char)a;
  uint32_t c = b;
  while (c != 0) {
    if (n == kTextMaxAnsi) return FZZ_TEXT_LONG;
    ansi[n++] = (char)c;
    if (!FzgGetU8(in, &c)) return FZZ_READ;
  }
  ansi[n] = 0;
  if (AnsiToWide(ansi, text, kTextMaxWide + 1) <= 0) {
    for (int i = 0; i <= n; i++) text[i] = (wchar_t)(uint8_t)ansi[i];
  }
  return 0;
}

/** Checks the version and subversion of an image; 0 or the result. */
int CheckVersion(uint32_t version, uint32_t sub, int zoom) {
  if (version == 900) return FZZ_VERSION_900;
  if (version < 899) return FZZ_VERSION_LOW;
  if (version > 901) return FZZ_VERSION_HIGH;
  if (version == 899) {
    if (zoom == 4) return FZZ_ZOOM;
    if (sub < 2) return FZZ_SUB_LOW;
    if (sub > 3) return FZZ_SUB_HIGH;
    return 0;
  }
  if (sub > 5) return FZZ_SUB_HIGH;
  return sub == 0 || sub == 3 || sub == 5 ? 0 : FZZ_SUB_BAD;
}

/** Decodes an image (from its magic on) into vehicle f's block of the zoom; the old block goes only on success. */
int DecodeImage(FzgRec* f, int zoom, FzgBytes* in, bool bundle) {
  uint8_t magic[4];
  if (in->len - in->pos < 4) return FZZ_READ;
  memcpy(magic, in->data + in->pos, 4);
  in->pos += 4;
  if (magic[0] != 'F' || magic[1] != 'Z' || magic[2] != 'G') return FZZ_NO_FILE;
  if (magic[3] != '0' + zoom) return FZZ_ZOOM;
  uint32_t version, sub, flags = 0, len, h, w, d;
  if (!GetU16BE(in, &version)) return FZZ_READ;
  if (version == 901 ? !GetU16BE(in, &sub) : !FzgGetU8(in, &sub)) return FZZ_READ;
  if (int rc = CheckVersion(version, sub, zoom)) return rc;
  if (version == 901 && !FzgGetU32(in, &flags)) return FZZ_READ;
  if (!FzgGetU16(in, &len) || !FzgGetU16(in, &h) || !FzgGetU16(in, &w) || !FzgGetU16(in, &d)) return FZZ_READ;
  if (version == 899 && !FzgGetU16(in, &flags)) return FZZ_READ;
  if (!(flags & ZF_REQUIRED)) return FZZ_NO_FLAG200;
  const uint32_t z = (uint32_t)zoom;
  if (len != (uint32_t)f->length * z) return FZZ_LENGTH;
  if (h < 2 * z || h > 14 * z) return FZZ_HEIGHT;
  if (w < 4 * z || w > 16 * z) return FZZ_WIDTH;
  if (d < 2 * z || d > 14 * z) return FZZ_DEPTH;
  wchar_t text[kTextMaxWide + 1];
  bool hasText;
  if (int rc = ReadDescription(in, text, &hasText)) return rc;
  if (version == 899) flags &= ZF_END_REVERSED | ZF_REQUIRED | ZF_REVERSED;  // no door pictures in 899
  FzgPics fresh;
  memset(&fresh, 0, sizeof fresh);
  int rc = ReadFzgPictures((int)version, (int)sub, &fresh, hasText ? text : nullptr, (flags & ZF_DOORS2) != 0,
                           (flags & ZF_DOORS1) != 0, (flags & ZF_REVERSED) != 0, (flags & ZF_END_REVERSED) != 0,
                           (int)d, (int)w, (int)h, f->length, zoom, in);
  if (rc) return rc;
  const int slot = ZoomSlot(zoom);
  if (f->pics[slot].slot[0]) MemFree(f->pics[slot].slot[0]);
  f->pics[slot] = fresh;
  f->geom[slot] = FzgGeom{(int32_t)h, (int32_t)w, (int32_t)d};
  const uint32_t bit = zoom == 2 ? FZGF_BUNDLE2 : FZGF_BUNDLE4;
  f->flags = bundle ? f->flags | bit : f->flags & ~bit;
  return 0;
}

FzgRec* VehicleOf(FzgSetRec* set, uint32_t id) {
  for (uint32_t i = 0; i < set->count && i < 16; i++)
    if (set->fzg[i].index == (id & FZG_INDEX_MASK)) return &set->fzg[i];
  return nullptr;
}

void FreeZoomAll(int zoom) {
  const int slot = ZoomSlot(zoom);
  const uint32_t bit = zoom == 2 ? FZGF_BUNDLE2 : FZGF_BUNDLE4;
  for (FzgSetRec* s = GetFzgSatzList(); s; s = s->next) {
    FreeFzgZoom(s, zoom);
    for (uint32_t i = 0; i < s->count && i < 16; i++) {
      s->fzg[i].geom[slot] = FzgGeom{0, 0, 0};
      s->fzg[i].flags &= ~bit;
    }
  }
}

}  // namespace

int MakeFzgGrafikName(uint32_t id, wchar_t* name, int zoom) {
  if (!name) return 2;
  name[0] = 0;
  const wchar_t* ext = zoom == 1 ? L"fz1" : zoom == 2 ? L"fz2" : zoom == 4 ? L"fz4" : nullptr;
  if (!ext) return 2;
  const unsigned index = id & FZG_INDEX_MASK;
  const uint32_t number = (id & ~FZG_USER_SET) >> 4;
  if (!(id & FZG_USER_SET)) {
    swprintf(name, FILE_PATH_MAX, L"%05u-%02u.%ls", (unsigned)number, index, ext);
    return 0;
  }
  wchar_t file[FILE_PATH_MAX];
  if (GetFzgSetFileName((int)(number / 10 + 1), file)) return 2;
  PathCutExt(file);
  wchar_t tail[32];
  swprintf(tail, 32, L"-%02u-%02u.%ls", (unsigned)(number % 10), index, ext);
  if (wcslen(file) + wcslen(tail) >= (size_t)FILE_PATH_MAX) return 2;
  swprintf(name, FILE_PATH_MAX, L"%ls%ls", file, tail);
  return 1;
}

int ReadFzgZoom(FzgSetRec* set, uint32_t id, int zoom) {
  if (!set || ZoomSlot(zoom) < 0) return FZZ_BAD_ARGS;
  FzgRec* f = VehicleOf(set, id);
  if (!f) return FZZ_BAD_ARGS;
  wchar_t name[FILE_PATH_MAX];
  const int kind = MakeFzgGrafikName(id, name, zoom);
  if (kind == 2) return FZZ_BAD_ARGS;
  const int dir = kind == 1 ? DIR_LAYOUTS : zoom == 2 ? FZG_DIR_ZOOM2 : FZG_DIR_ZOOM4;
  std::vector<uint8_t> bytes;
  int32_t off = 0;
  bool bundle = false;
  int rc = ReadVehicleFile(name, dir, &bytes);
  if (rc < 0 && zoom == 2) {
    wchar_t fzz[FILE_PATH_MAX];
    wcscpy(fzz, name);
    PathCutExt(fzz);
    wcscat(fzz, L".fzz");
    rc = ReadVehicleFile(fzz, dir, &bytes);
  }
  if (rc < 0) {
    wchar_t bundleName[FILE_PATH_MAX];
    uint64_t key = 0;
    int bundleDir = 0;
    rc = BundleOf(id, name, kind, zoom, bundleName, &key, &bundleDir);
    if (!rc) rc = ReadFromBundle(bundleName, bundleDir, key, zoom, &bytes, &off);
    bundle = true;
  }
  if (rc) return rc;
  FzgBytes in{bytes.data(), off, (int32_t)bytes.size()};
  return DecodeImage(f, zoom, &in, bundle);
}

int LoadFzgZoomOne(uint32_t id, int zoom) {
  if (ZoomSlot(zoom) < 0) return 1;
  FzgSetRec* s = FindFzgSatz(id & ~FZG_INDEX_MASK);
  if (!s) return 1;
  return ReadFzgZoom(s, id, zoom);
}

int LoadFzgZoom(int zoom, uint32_t setId, int progress) {
  if (ZoomSlot(zoom) < 0) return 3;
  FzgSetRec* only = nullptr;
  if (setId) {
    only = FindFzgSatz(setId & ~FZG_INDEX_MASK);
    if (!only) return 2;
  }
  int total = 0;
  for (FzgSetRec* s = GetFzgSatzList(); s; s = s->next) total++;
  if (only) total = 1;
  bool box = false;
  if (progress) {
    wchar_t title[128];
    swprintf(title, 128, L"%ls%lc)", GetText(5600), (wchar_t)(L'0' + zoom));
    // The box draws its progress text only within the columns given here: four for "%u%%" up to "100%".
    box = InfoBoxOpen(GetText(5601), title, 4, 0) >= 0;
  }
  int result = 0, done = 0;
  for (FzgSetRec* s = only ? only : GetFzgSatzList(); s; s = only ? nullptr : s->next) {
    for (uint32_t i = 0; i < s->count && i < 16; i++) {
      const uint32_t id = s->id | s->fzg[i].index;
      const int rc = ReadFzgZoom(s, id, zoom);
      if (rc == 0 || rc == FZZ_NO_FILE || rc == 11) continue;
      wchar_t name[FILE_PATH_MAX];
      if (MakeFzgGrafikName(id, name, zoom) == 2) wcscpy(name, L"???");
      wchar_t text[FILE_PATH_MAX + 256];
      swprintf(text, sizeof text / sizeof text[0], L"%ls%lc) \"%ls\" %ls=%u", GetText(5500), (wchar_t)(L'0' + zoom),
               name, GetText(5501), (unsigned)rc);
      NoteBoxText(620, text);
      result = 1;
    }
    if (box && ++done < total) {
      wchar_t pct[16];
      swprintf(pct, 16, L"%u%%", (unsigned)(done * 100 / total));
      InfoBoxSetText(pct);
    }
  }
  if (box) InfoBoxClose();
  return result;
}

void FreeFzgZoomAll2() { FreeZoomAll(2); }

void FreeFzgZoomAll4() { FreeZoomAll(4); }

void LoadFzgZoomChosen(uint32_t setId) {
  const int z = GetMaxZoom();
  if (z >= 2) LoadFzgZoom(2, setId, 0);
  if (z >= 4) LoadFzgZoom(4, setId, 0);
}
