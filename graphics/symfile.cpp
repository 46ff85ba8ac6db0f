// Symbol picture files: bundles, per-symbol files and the load order of the symbol table.
#include "graphics/symfile.h"

#include <cstdio>
#include <cstring>
#include <cwchar>
#include <cwctype>
#include <string>

#include "graphics/gzg.h"
#include "network/netz.h"
#include "network/sig.h"
#include "platform/files.h"
#include "platform/hookwire.h"
#include "platform/mem.h"
#include "platform/msgbox.h"
#include "platform/nu.h"
#include "platform/text.h"
#include "ui/infobox.h"
#include "network/dispflags.h"

namespace {

// Finds, reads and loads symbol pictures for one zoom, from bundles that hold many images and from
// folders with one file per picture. LoadSymGrafiken drives a load: a bundle goes first
// (LoadBundle) and the single files that belong with it second (LoadDir), and both hand their
// images to LoadSymGrafikData and report failures through ReportSymLoadError. ParseName and
// MakeSymGrafikName translate between file names and a picture's code, state, block and variant.
// Layout files are named by the tables behind gHooks, so the hooks must be set before
// LoadLayoutFile can find anything.
SymFileTableHooks gHooks = {};

// Sets take 20 files of 90 codes from 12800 and so end at 14599, right before kSpecialFirst. User
// banks take 110 files of 90 from 55552 and end at 55552 + 9900 - 1 = 65451, which is kUserLast.
enum : uint32_t {
  kGrSetFirst = 12800,
  kSpecialFirst = 14600,
  kUserFirst = 55552,
  kUserLast = 65451,
  // 30983 is 14599 + 0x4000: clearing the flag turns 16384..30983 into 0..14599, while
  // 14600..16383 do not have that bit set.
  kPlainFlagLast = 30983,  // codes up to here may carry the flag 0x4000
  kSetSize = 90,
};
const int kNameCap = FILE_PATH_MAX;
const int32_t kEntryBytes = 24, kSectionHead = 28;
const int kSetCount = 20, kBankCount = 110, kElemCount = 60;

// Table access through the hooks; an empty name when there is none.
bool TableName(int (*get)(int, wchar_t*), int n, wchar_t* buf) {
  // buf must hold kNameCap characters. It is emptied before the call, so a missing hook leaves an
  // empty string, and closed at its last place afterwards in case the getter filled it whole.
  buf[0] = 0;
  if (!get || get(n, buf) != 0) buf[0] = 0;
  buf[kNameCap - 1] = 0;
  return buf[0] != 0;
}
int TableFind(int (*find)(const wchar_t*), const wchar_t* name) { return find ? find(name) : -1; }

// User element-graphic file n (1..60) and an index within it to the signal element's code and state.
// Every path (bundle entries, file names) goes through here, so file n means the same everywhere.
void UserElemCodeState(int n, uint32_t index, uint32_t* code, int* state) {
  // Each file starts six states after the one before and has two rows three states apart; the
  // index runs along the codes of a row. File 2, index 20: code 440 + 20 % 16 = 444, state 12 + 3
  // + 66 = 81. The constants 66, -60 and -192 make files 1, 21 and 41 start at states 72, 66 and
  // 54, the bases in UserElemFileOf.
  if (n <= 20) {
    *code = 440 + index % 16;
    *state = 6 * n + 3 * (int)(index / 16) + 66;
  } else if (n <= 40) {
    *code = 424 + index % 16;
    *state = 6 * n + 3 * (int)(index / 16) - 60;
  } else {
    *code = 400 + index % 24;
    *state = 6 * n + 3 * (int)(index / 24) - 192;
  }
}

// The inverse: file 1..60 and index of a user element graphic, or 0 when the code and state are none.
int UserElemFileOf(uint32_t code, int state, int* index) {
  const int kind = (int)(code & CC_KIND_MASK);
  int base, first, kindBase, perRow;
  switch (SigElemType((CellCode)code)) {
    case 1: base = 72, first = 1, kindBase = 440, perRow = 16; break;
    case 2: base = 66, first = 21, kindBase = 424, perRow = 16; break;
    case 3: base = 54, first = 41, kindBase = 400, perRow = 24; break;
    default: return 0;
  }
  // Twenty files of six states each give a span of 120 states from base.
  if (state < base || state > base + 119) return 0;
  *index = kind - kindBase + (((state - base) / 3) % 2 ? perRow : 0);
  // Undoes the example in UserElemCodeState: state 81 is 9 above base 72; 9 / 3 = 3 is odd, so the
  // index is 444 - 440 + 16 = 20, and the file is 9 / 6 + 1 = 2.
  return (state - base) / 6 + first;
}

bool EndsWithUz1(const wchar_t* name) {
  const size_t n = wcslen(name);
  return n >= 4 && name[n - 4] == L'.' && towlower(name[n - 3]) == L'u' && towlower(name[n - 2]) == L'z' &&
         name[n - 1] == L'1';
}

// A data-file name is only ever a plain name in the layouts folder.
bool PlainName(const wchar_t* name) {
  // The name is later joined to a folder and, in LoadDir, starts a listing pattern, so separators,
  // a drive colon or wildcards would change what is read.
  if (!name[0]) return false;
  for (const wchar_t* p = name; *p; ++p)
    if (*p == L'\\' || *p == L'/' || *p == L':' || *p == L'*' || *p == L'?') return false;
  return true;
}

// The name without its extension (from the last '.').
std::wstring StemOf(const wchar_t* name) {
  std::wstring s(name);
  const size_t dot = s.rfind(L'.');
  if (dot != std::wstring::npos) s.resize(dot);
  return s;
}

// Reads a whole file without the shared stream, which the layout file may hold open.
int32_t ReadWhole(int dirId, const wchar_t* name, uint8_t** data) {
  // *data is set only when the result is positive, so callers clear it first and free it only
  // then. A missing and an empty file both give 0.
  wchar_t path[kNameCap];
  if (BuildFilePath(dirId, name, path, kNameCap) != 0) return -1;
  FILE* f = NuFOpen(path, L"rb");
  if (!f) return FileExists(name, dirId) ? -2 : 0;
  // Stays -2 for a failed seek, an unknown size, a file above SYM_FILE_MAX and a short read.
  int32_t result = -2;
  long size = -1;
  if (fseek(f, 0, SEEK_END) == 0) size = ftell(f);
  if (size == 0) {
    result = 0;
  } else if (size > 0 && size <= SYM_FILE_MAX && fseek(f, 0, SEEK_SET) == 0) {
    uint8_t* buf = static_cast<uint8_t*>(MemAlloc((int32_t)size));
    if (!buf) {
      result = -4;
    } else if (fread(buf, 1, (size_t)size, f) != (size_t)size) {
      MemFree(buf);
    } else {
      *data = buf;
      result = (int32_t)size;
    }
  }
  fclose(f);
  return result;
}

// Little-endian, put together byte by byte, so p need not be aligned.
uint32_t U32(const uint8_t* p) { return p[0] | (uint32_t)p[1] << 8 | (uint32_t)p[2] << 16 | (uint32_t)p[3] << 24; }

// A decimal number at *p; false when there is no digit. Values above 0xFFFFFF set *tooBig.
bool Number(const wchar_t*& p, uint32_t* v, bool* tooBig) {
  if (!iswdigit(*p)) return false;
  uint32_t n = 0;
  while (iswdigit(*p)) {
    // Once the value has passed 0xFFFFFF, further digits are skipped but not added. The largest
    // sum is 0xFFFFFF * 10 + 9 = 167772159, so a long run of digits cannot wrap round to a small
    // number.
    if (n <= 0xFFFFFF) n = n * 10 + (uint32_t)(*p - L'0');
    ++p;
  }
  if (n > 0xFFFFFF) *tooBig = true;
  *v = n;
  return true;
}

// An optional block letter a..d and nothing after it: 0 ok, 20 characters left.
int BlockLetter(const wchar_t*& p, int* block) {
  *block = 0;
  const wchar_t c = (wchar_t)towlower(*p);
  // Without a letter the block stays 0 and the caller decides whether that is allowed.
  if (c >= L'a' && c <= L'd') *block = c - L'a' + 1, ++p;
  return *p ? 20 : 0;
}

// The rest of a name after its element or alternative prefix letter.
int ParseProgramName(const wchar_t* p, int* alternative, int* variant, int* block, int* state, uint32_t* code) {
  // The first character chooses the form: a class letter (h005-012a), m for an alternative picture
  // (m02-005-000a) or a digit (049152-01a).
  bool big = false;
  uint32_t a = 0, b = 0;
  const wchar_t first = (wchar_t)towlower(*p);
  static const wchar_t kClass[] = L"sthb";
  static const uint32_t kClassAdd[] = {0, 0x1000, 0x1C00, 0x2000};
  // An empty name must not reach wcschr: a search for the zero character finds the terminator and
  // would count as a class.
  if (const wchar_t* cls = first ? wcschr(kClass, first) : nullptr) {
    ++p;
    if (!Number(p, &a, &big) || !*p) return 3;
    ++p;  // the separator
    if (!Number(p, &b, &big)) return 3;
    if (big) return 6;
    // a is at most 0xFFFFFF here, so the sum cannot wrap. h005-012a gives code 5 + 0x1C00 = 7173,
    // state 12 and block 1.
    if (a + kClassAdd[cls - kClass] > 0xFFFF) return 13;
    int r = BlockLetter(p, block);
    if (r) return r;
    *code = a + kClassAdd[cls - kClass];
    *state = (int)b;
    // For type 10 a missing letter and the letter a both become block 0; other types must name
    // their block.
    if (SigElemType((CellCode)*code) == 10) {
      if (*block > 1) return 39;
      *block = 0;
    } else if (*block == 0) {
      return 40;
    }
    return 0;
  }
  if (first == L'm') {
    ++p;
    if (!Number(p, &a, &big)) return 3;
    if (*p != L'-') return 4;
    ++p;
    if (!Number(p, &b, &big) || !*p) return 3;
    ++p;
    uint32_t st = 0;
    if (!Number(p, &st, &big)) return 3;
    if (big) return 6;
    // The state has to be written but must be zero: m02-005-000a gives code 2 * 512 + 5 = 1029.
    if (st != 0) return 7;
    const wchar_t c = (wchar_t)towlower(*p);
    if (c >= L'b' && c <= L'd') return 8;
    int r = BlockLetter(p, block);
    if (r) return r;
    // b fills the low nine bits of the code; a larger one would run into a.
    if (b > 511) return 9;
    if (a * 512 + b > kSpecialFirst - 1) return 10;
    *code = a * 512 + b;
    *state = 0;
    *alternative = 1;
    return 0;
  }
  if (iswdigit(first)) {
    if (!Number(p, &a, &big) || !*p) return 3;
    // Whatever character stands here is taken as the separator. 049152-01a gives code 49152,
    // variant 1, block 1.
    ++p;
    if (!Number(p, &b, &big)) return 3;
    if (big) return 6;
    if (a > 0xFFFF) return 13;
    int r = BlockLetter(p, block);
    if (r) return r;
    if (b > 99) return 15;
    *code = a;
    *state = 0;
    *variant = (int)b;
    return 0;
  }
  return 2;
}

// A layout symbol's name; *file gets the data file's number (set 1..20, bank 1..110, element file 1..60).
int ParseLayoutName(const std::wstring& base, int userElem, int set, int* variant, int* block, int* state,
                    uint32_t* code, int* file) {
  // The last two hyphens split the name, so the data file's own name may contain hyphens:
  // my-set-07-02b is index 7, number 2, block 2 of my-set.uz1.
  const size_t p2 = base.rfind(L'-');
  // With the last hyphen at 0, p2 - 1 would wrap to npos and the search would find the same hyphen
  // again.
  const size_t p1 = (p2 == std::wstring::npos || p2 == 0) ? std::wstring::npos : base.rfind(L'-', p2 - 1);
  if (p1 == std::wstring::npos) return 25;
  bool big = false;
  uint32_t index = 0, number = 0;
  const wchar_t* p = base.c_str() + p1 + 1;
  // The digits must reach exactly to the second hyphen.
  if (!Number(p, &index, &big) || p != base.c_str() + p2) return 3;
  p = base.c_str() + p2 + 1;
  if (!Number(p, &number, &big)) return 3;
  if (big) return 6;
  if (index >= kSetSize) return 14;
  int r = BlockLetter(p, block);
  if (r) return r;
  const std::wstring table = base.substr(0, p1) + L".uz1";
  // The finders count differently, sets and element files from 1, banks from 0. The bank number is
  // raised by one, so that n counts from 1 for all three.
  int n;
  if (userElem) {
    n = TableFind(gHooks.findUserElem, table.c_str());
    if (n < 1 || n > kElemCount) return 26;
  } else if (set) {
    n = TableFind(gHooks.findGrSym, table.c_str());
    if (n < 1 || n > kSetCount) return 28;
  } else {
    n = TableFind(gHooks.findUserSym, table.c_str());
    // A bank may also stand in the table with the extension uzg, tried only when the uz1 name is
    // not found.
    if (n < 0) n = TableFind(gHooks.findUserSym, (base.substr(0, p1) + L".uzg").c_str());
    if (n < 0 || n >= kBankCount) return 27;
    ++n;
  }
  if (userElem) {
    UserElemCodeState(n, index, code, state);
    *variant = 0;
  } else {
    // For index 7, set 3 gives 12800 + 90 * 2 + 7 = 12987 and the first bank gives 55552 + 7 =
    // 55559.
    if (number > 99) return 15;
    *code = (set ? kGrSetFirst : kUserFirst) + kSetSize * (uint32_t)(n - 1) + index;
    *state = 0;
    *variant = (int)number;
  }
  if (*block == 0) return 40;
  *file = n;
  return 0;
}

// The parser behind `ParseSymGrafikName`, also giving the layout data file's number (0 for program symbols).
int ParseName(const wchar_t* name, int bank, int userElem, int* alternative, int* zoom, int* variant, int* block,
              int* state, uint32_t* code, int set, int* file) {
  *alternative = 0, *zoom = 0, *variant = 0, *block = 0, *state = 0, *code = 0, *file = 0;
  // The outputs are zeroed before the first check, so a refused name does not leave the values of
  // the one before.
  if (!name || !name[0] || wcslen(name) >= (size_t)kNameCap) return 1;
  const wchar_t* dot = wcsrchr(name, L'.');
  if (!dot) return 30;
  // The length test rules out a zero dot[3], which wcschr would find as the terminator.
  if (wcslen(dot) != 4 || towlower(dot[1]) != L'g' || towlower(dot[2]) != L'z' || !wcschr(L"124", dot[3]))
    return 31;
  *zoom = dot[3] - L'0';
  const std::wstring base(name, dot);
  if (bank) return ParseLayoutName(base, userElem, set, variant, block, state, code, file);
  return ParseProgramName(base.c_str(), alternative, variant, block, state, code);
}

// Two decoder work buffers, freed on every way out.
struct WorkBuffers {
  // Either allocation may fail alone, and the destructor frees whichever came through. Do not copy
  // an object of this type: both copies would free the same blocks.
  void* w1 = MemAlloc(SYM_WORK_BYTES);
  void* w2 = MemAlloc(SYM_WORK_BYTES);
  bool Ok() const { return w1 && w2; }
  ~WorkBuffers() {
    if (w1) MemFree(w1);
    if (w2) MemFree(w2);
  }
};

// `LoadSymBundle` with the number of images loaded.
int LoadBundle(const uint8_t* data, int32_t length, int zoom, int file, int setFlag, int userElemFlag,
               int alternative, int* loaded) {
  *loaded = 0;
  if (!data || length < 1 || (zoom != 1 && zoom != 2 && zoom != 4)) return -1;
  if (file == -1 ? (setFlag || userElemFlag)
                 : setFlag ? (file < 0 || file >= kSetCount)
                 : userElemFlag ? (file < 1 || file > kElemCount) : (file < 0 || file >= kBankCount))
    return -1;
  // Whatever stands in front is skipped up to the first 0x1A byte; the magic and the zoom digit
  // must follow directly.
  const uint8_t* eof = static_cast<const uint8_t*>(memchr(data, 0x1A, (size_t)length));
  if (!eof) return 4;
  // 64 bits, because an unsigned 32-bit offset from the data is added below and the sum must not
  // wrap before it is compared with length.
  int64_t pos = eof - data + 1;
  if (pos + 4 > length || memcmp(data + pos, file == -1 ? "GZX" : "UZX", 3) != 0 || data[pos + 3] != '0' + zoom)
    return 4;
  pos += 4;
  WorkBuffers work;
  if (!work.Ok()) return 14;
  for (;;) {
    // Only four bytes are asked for at first, because the end mark is shorter than an entry and
    // may be the last thing in the data.
    if (pos + 4 > length) return 9;
    if (U32(data + pos) == 0xFFFFFFFF) return 0;
    if (pos + kEntryBytes > length) return 9;
    // The offset counts from the end of its own entry: an entry at 100 with offset 200 has its
    // section head at 324 and its image data at 352.
    const int64_t sec = pos + kEntryBytes + U32(data + pos + 20);
    if (sec + kSectionHead > length) return 9;
    const uint8_t* s = data + sec;
    const uint32_t e0 = U32(s), e2 = U32(s + 8), e3 = U32(s + 12), e4 = U32(s + 16), len = U32(s + 20);
    // The check above keeps the right side at zero or more, so the cast cannot turn a negative
    // number into a huge one.
    if (len > (uint64_t)(length - sec - kSectionHead)) return 9;
    // This step must come before the first continue, or a skipped entry would be read again
    // without end.
    pos += kEntryBytes;
    uint32_t code = e0;
    int state = (int)U32(s + 4);
    if (file != -1) {
      if (e0 >= kSetSize) continue;  // an index beyond its file would land in the next file's symbols
      if (userElemFlag)
        UserElemCodeState(file, e0, &code, &state);
      else
        code = (setFlag ? kGrSetFirst : kUserFirst) + kSetSize * (uint32_t)file + e0;
    }
    // The low half of the third word is the block; 0 means that the fifth word holds it.
    int block = (int)(e2 & 0xFFFF);
    if (block == 0)
      block = (int)e4;
    else if (block > 4)
      continue;
    // The high half chooses an element class; 1..4 add the same amounts as s, t, h and b in
    // ParseProgramName. Class 3 with code 5 gives 7168 + 5 = 7173.
    if (const uint32_t h = e2 >> 16) {
      const int type = SigElemType((CellCode)code);
      if (type < 1 || type > 4) block = 0;
      static const uint32_t kAdd[] = {0, 0, 4096, 7168, 8192};
      if (h > 4) continue;
      code += kAdd[h];
    }
    const int r = LoadSymGrafikData(code, state, block, work.w1, work.w2, alternative, (int32_t)len,
                                    s + kSectionHead, zoom, (int)e3);
    // The first failing picture ends the bundle; *loaded still tells how many came before it.
    if (r) {
      ReportSymLoadError(zoom, r, code, alternative, state);
      return r;
    }
    ++*loaded;
  }
}

// Reads and loads one layout bundle (table name ending in "uz1"); -1 when there is none to read.
int LayoutBundle(const wchar_t* tableName, int zoom, int file, int setFlag, int userElemFlag, int* loaded) {
  *loaded = 0;
  if (!EndsWithUz1(tableName) || !PlainName(tableName)) return -1;
  std::wstring stem(tableName);
  // The reader puts the zoom digit in place of the one removed: bridge.uz1 at zoom 4 is read as
  // bridge.uz4.
  stem.pop_back();
  uint8_t* data = nullptr;
  const int32_t len = ReadSymBundleFile(DIR_LAYOUTS, stem.c_str(), zoom, &data);
  if (len <= 0) return -1;
  const int r = LoadBundle(data, len, zoom, file, setFlag, userElemFlag, 0, loaded);
  MemFree(data);
  return r;
}

// A missing or unreadable bundle is passed over silently, and the folder paired with it is loaded
// all the same.
void ProgramBundle(const wchar_t* name, int zoom, int alternative) {
  uint8_t* data = nullptr;
  const int32_t len = ReadSymBundleFile(DIR_PROGRAM, name, zoom, &data);
  if (len <= 0) return;
  LoadSymBundle(data, len, zoom, -1, 0, 0, alternative);
  MemFree(data);
}

// Declared here because LoadLayoutFile needs it; the body is in the second unnamed namespace,
// which is the same one within this file.
int LoadDir(int zoom, int wFlag, int alternative, int file, int setFlag, int userElemFlag, int* loaded);

// A set, bank or user element file: its bundle unless skipped, then its per-symbol files. A damaged picture
// costs only itself (and the rest of its bundle), each reported on its own: the file counts as loaded when
// any of its pictures did. 0 something loaded; 1 failures and nothing loaded; 5 nothing there; 3 no name.
int LoadLayoutFile(int zoom, int file, int setFlag, int userElemFlag, int skipBundles) {
  wchar_t name[kNameCap];
  const int n = file + 1;
  if (!TableName(setFlag ? gHooks.getGrSym : userElemFlag ? gHooks.getUserElem : gHooks.getUserSym, n, name))
    return 3;
  int fromBundle = 0, fromFiles = 0;
  bool failed = false;
  // Element files are numbered from 1 for LoadBundle but from 0 for LoadDir, hence n here and file
  // below. A result of -1 means there was no bundle to read and is no failure.
  if (!skipBundles) failed = LayoutBundle(name, zoom, userElemFlag ? n : file, setFlag, userElemFlag, &fromBundle) > 0;
  const int d = LoadDir(zoom, 0, 0, file, setFlag, userElemFlag, &fromFiles);
  // Tested before the failures, since LoadDir gives -3 for a single bad picture even when others
  // loaded.
  if (fromBundle > 0 || fromFiles > 0) return 0;
  return failed || d == -3 || d == -4 ? 1 : 5;
}

}  // namespace

void SetSymFileTableHooks(const SymFileTableHooks* hooks) {
  HookNoteSet(__func__, hooks != nullptr);
  gHooks = hooks ? *hooks : SymFileTableHooks{};
}

int GetSymDirId(uint32_t code, int user, int zoom, int alternative) {
  // Bank codes are known by their range, but set codes 12800..14599 need user nonzero, or they
  // would get a program folder.
  if (user || (code >= kUserFirst && code <= kUserLast)) return DIR_LAYOUTS;
  if (code > 0xFFFF) return DIR_NONE;
  const int z = zoom == 1 ? 0 : zoom == 2 ? 1 : zoom == 4 ? 2 : -1;
  if (z < 0) return DIR_NONE;
  // Folder numbers step by 4 per zoom: an ordinary element code gives 22, 26 and 30 at zooms 1, 2
  // and 4.
  if (code < kSpecialFirst) return (alternative ? 21 : 22) + 4 * z;
  return 23 + 4 * z;
}

int ParseSymGrafikName(const wchar_t* name, int bank, int userElem, int* alternative, int* zoom, int* variant,
                       int* block, int* state, uint32_t* code, int set) {
  int file;
  return ParseName(name, bank, userElem, alternative, zoom, variant, block, state, code, set, &file);
}

int MakeSymGrafikName(uint32_t code, int state, int block, int alternative, int zoom, wchar_t* name, int variant) {
  if (!name) return 2;
  name[0] = 0;
  if (code > 0xFFFF || (zoom != 0 && zoom != 1 && zoom != 2 && zoom != 4)) return 2;
  if (code <= kPlainFlagLast) code &= ~0x4000u;
  wchar_t base[64];
  wchar_t letter = (block >= 1 && block <= 4) ? (wchar_t)(L'a' + block - 1) : L'a';
  int layoutFile = 0;  // 1.. for a layout symbol
  int (*get)(int, wchar_t*) = nullptr;
  int index = 0;
  if (alternative && code < kGrSetFirst) {
    swprintf(base, 64, L"m%02u-%03u-%03d%lc", code >> 9, code & CC_KIND_MASK, 0, L'a');
  } else if (code < kGrSetFirst) {
    // User element graphics use codes that program elements use too and are told apart by type and
    // state, so this test must come before the class letters.
    if (int f = UserElemFileOf(code, state, &index)) {
      layoutFile = f, get = gHooks.getUserElem;
      swprintf(base, 64, L"%02d-%02d%lc", index, variant, letter);
    } else {
      static const wchar_t kClassLetter[4] = {L's', L't', L'h', L'b'};
      const wchar_t cls = kClassLetter[GetCodeKlasse(code)];
      const int type = SigElemType((CellCode)code);
      if (type == 0 || type == 10) letter = L'a';
      swprintf(base, 64, L"%lc%03u-%03d%lc", cls, code & CC_KIND_MASK, state, letter);
    }
  } else if (code < kSpecialFirst) {
    // Code 12987 lies 187 above the first: 187 / 90 + 1 = 3 is the set and 187 % 90 = 7 the index.
    layoutFile = (int)(code - kGrSetFirst) / kSetSize + 1, get = gHooks.getGrSym;
    swprintf(base, 64, L"%02u-00%lc", (code - kGrSetFirst) % kSetSize, letter);
  } else if (code >= kUserFirst && code <= kUserLast) {
    layoutFile = (int)(code - kUserFirst) / kSetSize + 1, get = gHooks.getUserSym;
    swprintf(base, 64, L"%02u-%02d%lc", (code - kUserFirst) % kSetSize, variant, letter);
  } else if (code > kPlainFlagLast) {
    swprintf(base, 64, L"%06u-%02d%lc", code, variant, letter);
  } else {
    swprintf(base, 64, L"%06u%lc", code, letter);
  }
  int result = 0;
  std::wstring out;
  if (layoutFile) {
    wchar_t file[kNameCap];
    std::wstring prefix;
    if (TableName(get, layoutFile, file)) {
      prefix = StemOf(file);
      result = 1;
    } else {
      wchar_t num[16];
      // Without a table name the file's number, counted from 0, stands in: the second bank gives
      // 001.
      swprintf(num, 16, L"%03d", layoutFile - 1);
      prefix = num;
      result = 3;
    }
    out = prefix + L"-" + base;
    // A prefix that is too long is dropped, not cut. Together with the test on the extension this
    // leaves wcscpy room for the terminator.
    if (out.size() >= (size_t)kNameCap) out = base;
  } else {
    out = base;
  }
  if (zoom) {
    const std::wstring ext = std::wstring(L".gz") + (wchar_t)(L'0' + zoom);
    if (out.size() + ext.size() < (size_t)kNameCap) out += ext;
  }
  wcscpy(name, out.c_str());
  return result;
}

int32_t ReadSymBundleFile(int dirId, const wchar_t* name, int zoom, uint8_t** data) {
  if (!name || !name[0] || !data || (zoom != 1 && zoom != 2 && zoom != 4)) return -1;
  *data = nullptr;
  std::wstring full = std::wstring(name) + (wchar_t)(L'0' + zoom);
  if (full.size() >= (size_t)kNameCap) return -1;
  return ReadWhole(dirId, full.c_str(), data);
}

int32_t ReadSymGrafikFile(const wchar_t* name, uint32_t code, int user, uint8_t** data, int alternative) {
  // A code beyond 0xFFFF gives -1, not 1: a positive result reads as the length of data that is not there.
  if (!name || !name[0] || !data || code > 0xFFFF) return -1;
  *data = nullptr;
  const wchar_t last = name[wcslen(name) - 1];
  // The zoom serves only to choose the folder. Another last character gives no folder for a
  // program symbol; layout symbols share one folder for all zooms.
  const int zoom = last == L'1' ? 1 : last == L'2' ? 2 : last == L'4' ? 4 : -1;
  const int dir = GetSymDirId(code, user, zoom, alternative);
  if (dir == DIR_NONE) return -1;
  return ReadWhole(dir, name, data);
}

int LoadSymBundle(const uint8_t* data, int32_t length, int zoom, int file, int setFlag, int userElemFlag,
                  int alternative) {
  int loaded;
  return LoadBundle(data, length, zoom, file, setFlag, userElemFlag, alternative, &loaded);
}

int LoadSymGrafikDir(int zoom, int wFlag, int alternative, int file, int setFlag, int userElemFlag) {
  int loaded;
  return LoadDir(zoom, wFlag, alternative, file, setFlag, userElemFlag, &loaded);
}

namespace {

// `LoadSymGrafikDir` with the number of files loaded.
int LoadDir(int zoom, int wFlag, int alternative, int file, int setFlag, int userElemFlag, int* loaded) {
  *loaded = 0;
  if (zoom != 1 && zoom != 2 && zoom != 4) return -1;
  const bool layout = !wFlag && !alternative && file != -1;
  if ((wFlag || alternative) && file != -1) return -1;
  if (layout && (setFlag ? file >= kSetCount : userElemFlag ? file >= kElemCount : file >= kBankCount)) return -1;
  if (file < -1) return -1;
  // The element-graphic files are numbered 1..60 everywhere else.
  const int n = file + 1;
  std::wstring pattern;
  if (layout) {
    wchar_t name[kNameCap];
    if (!TableName(setFlag ? gHooks.getGrSym : userElemFlag ? gHooks.getUserElem : gHooks.getUserSym, n, name) ||
        !PlainName(name))
      return -2;
    // my-set.uz1 gives my-set-*, which also matches the files of my-set-a.uz1; comparing f with n
    // in the loop drops those.
    pattern = StemOf(name) + L"-";
  }
  if (alternative) pattern += L"m";
  pattern += L"*";
  const wchar_t ext[] = {L'g', L'z', (wchar_t)(L'0' + zoom), 0};
  // Used only to choose the folder: 49152 lies between kSpecialFirst and kUserFirst and leads to
  // the special symbols, 0 to the element or alternative folder.
  const uint32_t folderCode = layout ? kUserFirst : (!wFlag && !alternative) ? 49152 : 0;
  const int dir = GetSymDirId(folderCode, layout, zoom, alternative);
  DirListEntry* list = DirList(dir, pattern.c_str(), ext);
  if (!list) return -4;
  // The buffers free themselves but the list does not, so each return from here on must call
  // DirListFree.
  WorkBuffers work;
  if (!work.Ok()) {
    DirListFree(list);
    return -4;
  }
  int failed = 0;
  for (DirListEntry* e = list; e; e = e->next) {
    if (!e->name[0]) continue;
    int alt, z, variant, block, state, f;
    uint32_t code;
    // A name that does not parse is skipped and not counted as a failure.
    if (ParseName(e->name, layout, layout && userElemFlag, &alt, &z, &variant, &block, &state, &code,
                  layout && setFlag, &f) != 0)
      continue;
    // Names of another data file that merely start like this one are loaded with their own file.
    if (z != zoom || alt != (alternative ? 1 : 0) || (layout && f != n)) continue;
    uint8_t* data = nullptr;
    const int32_t len = ReadSymGrafikFile(e->name, code, layout, &data, alt);
    int r;
    if (len > 0) {
      r = LoadSymGrafikData(code, state, block, work.w1, work.w2, alt, len, data, zoom, variant);
      MemFree(data);
    } else {
      // Turns the reader's result into an error number for the message; 0, a file missing or
      // empty, becomes 3.
      r = len == -1 ? 1 : len == -2 ? 2 : len == -3 ? 4 : len == -4 ? 14 : 3;
    }
    if (r) {
      ReportSymLoadError(zoom, r, code, alt, state);
      ++failed;
    } else {
      ++*loaded;
    }
  }
  DirListFree(list);
  return failed ? -3 : *loaded ? 0 : -2;
}

}  // namespace

int LoadSymGrafiken(int zoom, int which, int progress, int setFlag, int skipBundles) {
  if ((zoom != 1 && zoom != 2 && zoom != 4) || which < -2 || which >= (setFlag ? kSetCount : kBankCount)) return 5;
  const bool program = which < 0;
  // Both settings are put back near the end; a return added in between would leave them at 1.
  const int savedK = GetShowSigElemK(), savedLwx = GetShowLwx();
  if (program) {
    // Every symbol must map to a slot while its pictures arrive.
    SetShowSigElemK(1);
    SetShowLwx(1);
  }
  bool box = false;
  if (progress) {
    wchar_t title[128];
    swprintf(title, 128, L"%ls%lc)", GetText(5620), (wchar_t)(L'0' + zoom));
    box = InfoBoxOpen(GetText(5621), title, 0, 0) >= 0;
  }
  int result = 0;
  if (program) {
    // Each bundle goes before the folder paired with it: special symbols, then elements, then
    // alternative pictures. Their results do not reach the caller.
    if (!skipBundles) ProgramBundle(L"zorv.fx", zoom, 0);
    LoadSymGrafikDir(zoom, 0, 0, -1, 0, 0);
    if (!skipBundles) ProgramBundle(L"zorv.fw", zoom, 0);
    LoadSymGrafikDir(zoom, 1, 0, -1, 0, 0);
    if (!skipBundles) ProgramBundle(L"zorv.fm", zoom, 1);
    LoadSymGrafikDir(zoom, 0, 1, -1, 0, 0);
  }
  for (int s = 0; s < kSetCount; ++s) {
    // With -1 neither loop loads anything, -2 takes every file, and a number takes one file in the
    // loop that setFlag selects.
    if (which != -2 && !(setFlag && which == s)) continue;
    const int r = LoadLayoutFile(zoom, s, 1, 0, skipBundles);
    if (r == 1) result = 1;
    // A file without a name or pictures counts only when it was asked for by number; a failure, 1,
    // is not overwritten.
    if (which >= 0 && r >= 3 && result == 0) result = 5;
  }
  for (int b = 0; b < kBankCount; ++b) {
    if (which != -2 && !(!setFlag && which == b)) continue;
    const int r = LoadLayoutFile(zoom, b, 0, 0, skipBundles);
    if (r == 1) result = 1;
    if (which >= 0 && r >= 3 && result == 0) result = 5;
  }
  if (program) {
    SetShowSigElemK(savedK);
    SetShowLwx(savedLwx);
  }
  if (box) InfoBoxClose();
  return result;
}

int LoadUserElemGrafik(int zoom, int n) {
  if (n < 1 || n > kElemCount) return 2;
  if (zoom != 1 && zoom != 2 && zoom != 4) return 5;
  return LoadLayoutFile(zoom, n - 1, 0, 1, 0);
}

void ReportSymLoadError(int zoom, int result, uint32_t code, int alternative, int state) {
  wchar_t file[kNameCap];
  // Block and variant are not passed in, so the name shown has the letter a and, where a variant
  // is written, 00.
  if (MakeSymGrafikName(code, state, 0, alternative, zoom, file, 0) == 2) wcscpy(file, L"???");
  std::wstring text(512 + kNameCap, L'\0');
  swprintf(&text[0], text.size(), L"%ls (%ls%lc)\r\n%ls: \"%ls\", %ls=%i", GetText(5506), GetText(5507),
           (wchar_t)(L'0' + zoom), GetText(5508), file, GetText(5501), result);
  NoteBoxText(621, text.c_str());
}
