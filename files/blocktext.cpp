/** @file blocktext.cpp The block text, block copy and block paste. */
#include "files/blocktext.h"

#include <cwchar>
#include <utility>
#include <vector>

#include "graphics/fzg.h"
#include "network/lin.h"
#include "network/modules.h"
#include "network/netz.h"
#include "network/sig.h"
#include "network/dep.h"
#include "objects/info.h"
#include "objects/log.h"
#include "objects/strings.h"
#include "platform/clipbrd.h"
#include "platform/cursors.h"
#include "platform/nu.h"
#include "platform/text.h"
#include "ui/infobox.h"
#include "network/edflags.h"
#include "sim/zug.h"
#include "sim/zugadmin.h"
#include "views/anim.h"
#include "views/blockmark.h"
#include "views/frame.h"
#include "views/redraw.h"

namespace {

enum : TextId {
  TXT_COPY_TITLE = 3180,
  TXT_ROW = 3181,
  TXT_PASTE_TITLE = 3182,
};

const int kCellLineMin = 1960;    // a cell line is written once it holds this many characters
const int kCornerLineMax = 2000;  // characters read for the corner line, with its 0
const int kCellLineMax = 4000;    // characters read for a cell line, with its 0
const uint32_t kRunMax = 2147483647u;  // a run is closed at the largest positive 32-bit count

void SortPair(int& a, int& b) {
  if (a > b) std::swap(a, b);
}

/** The progress text "row y" in the open progress box. */
// The row text is drawn at most every 40 ms: drawing it costs more than thousands of cells, and a text that
// changes faster cannot be read anyway.
const DWORD kRowTextEvery = 40;
DWORD gRowTextAt = 0;

void RestartRowText() { gRowTextAt = NuGetTickCount() - kRowTextEvery; }

void ShowRow(int y) {
  const DWORD now = NuGetTickCount();
  if (now - gRowTextAt < kRowTextEvery) return;
  gRowTextAt = now;
  wchar_t buf[80];
  swprintf(buf, 80, L"%ls %i", GetText(TXT_ROW), y);
  InfoBoxSetText(buf);
}

/** Appends v in lower-case hexadecimal without leading zeros. */
wchar_t* PutHex(wchar_t* p, uint32_t v) {
  wchar_t tmp[8];
  int n = 0;
  do {
    tmp[n++] = L"0123456789abcdef"[v & 15];
    v >>= 4;
  } while (v);
  while (n) *p++ = tmp[--n];
  return p;
}

/** Collects run entries into cell lines and writes each full line. */
class CellWriter {
 public:
  /** One run; 0 or the line error. */
  int Put(uint32_t count, CellCode code) {
    wchar_t* p = buf_ + len_;
    if (count == 1) {
      p = PutHex(p, code);
    } else if (code == CC_EMPTY) {
      *p++ = L'L';
      p = PutHex(p, count);
    } else {
      *p++ = L'K';
      p = PutHex(p, count);
      *p++ = L'-';
      p = PutHex(p, code);
    }
    *p++ = L',';
    len_ = (int)(p - buf_);
    return len_ >= kCellLineMin ? Flush() : 0;
  }
  /** Writes what is left, without its trailing comma; nothing when the line is empty. */
  int Flush() {
    if (len_ == 0) return 0;
    buf_[len_ - 1] = 0;
    len_ = 0;
    return PutCopyLine(buf_);
  }

 private:
  wchar_t buf_[kCellLineMin + 32];  // an entry has at most 15 characters with its comma
  int len_ = 0;
};

/** Writes the cell lines of the box (sorted corners); 0 or the line error. */
int ExportCells(int x1, int y1, int z1, int x2, int y2, int z2) {
  CellWriter w;
  uint32_t run = 0;
  CellCode runCode = 0;
  for (int z = z1; z <= z2; z++) {
    for (int y = y1; y <= y2; y++) {
      ShowRow(y);
      for (int x = x1; x <= x2; x++) {
        CellCode c = GetCellCode(x, y, z);
        if (run && (c != runCode || run == kRunMax)) {
          // The run that ends is written as soon as the next cell differs.
          if (int rc = w.Put(run, runCode)) return rc;
          run = 0;
        }
        runCode = c;
        run++;
      }
    }
  }
  if (run)
    if (int rc = w.Put(run, runCode)) return rc;
  return w.Flush();
}

//--- Reading the cell lines

/** One run of the cell lines as read. */
struct CellRun {
  uint32_t count;
  CellCode code;
};

/** Reads a hexadecimal number of 1..8 digits at p; the position behind it, null when none or too long. */
const wchar_t* ScanHex(const wchar_t* p, uint32_t* v) {
  uint32_t r = 0;
  int n = 0;
  for (;; p++, n++) {
    int d;
    if (*p >= L'0' && *p <= L'9')
      d = *p - L'0';
    else if (*p >= L'a' && *p <= L'f')
      d = *p - L'a' + 10;
    else if (*p >= L'A' && *p <= L'F')
      d = *p - L'A' + 10;
    else
      break;
    if (n == 8) return nullptr;
    r = r << 4 | (uint32_t)d;
  }
  if (n == 0) return nullptr;
  *v = r;
  return p;
}

/** A code that a cell of a pasted block may hold: 16 bits and no train marker (trains come with their section). */
bool CellCodeOk(uint32_t code) { return code <= 0xFFFF && !(code >= CC_ZUG_FIRST && code <= CC_ZUG_LAST); }

/**
 * Reads the entry at p, ending at a comma or the line end, into a run: the position behind its comma
 * (at the line end the 0), null when the entry does not scan or names no code a cell may hold.
 */
const wchar_t* ScanEntry(const wchar_t* p, CellRun* r) {
  uint32_t count = 1, code = 0;
  if (*p == L'L') {
    p = ScanHex(p + 1, &count);
    code = CC_EMPTY;
  } else if (*p == L'K') {
    p = ScanHex(p + 1, &count);
    if (p && *p++ == L'-') {
      p = ScanHex(p, &code);
    } else {
      p = nullptr;
    }
  } else {
    p = ScanHex(p, &code);
  }
  if (!p || (*p != L',' && *p != 0) || count == 0 || !CellCodeOk(code)) return nullptr;
  r->count = count;
  r->code = (CellCode)code;
  return *p ? p + 1 : p;
}

/**
 * Reads the cell lines for total cells of rows w cells wide starting at row y1 into runs; 0, or 3 when a
 * line is missing or too long, an entry does not scan, or a run reaches past the last cell.
 */
int ReadRuns(uint64_t total, int w, int h, int y1, std::vector<CellRun>* runs) {
  static wchar_t line[kCellLineMax];
  uint64_t done = 0;
  int64_t lastRow = -1;
  while (done < total) {
    if (GetPasteLine(kCellLineMax, line) != 0) return 3;
    const wchar_t* p = line;
    do {
      CellRun r;
      p = ScanEntry(p, &r);
      if (!p || r.count > total - done) return 3;
      runs->push_back(r);
      done += r.count;
      const int64_t row = (int64_t)(done / (uint64_t)w);
      if (row != lastRow && done < total) {
        ShowRow(y1 + (int)(row % h));
        lastRow = row;
      }
    } while (*p && done < total);  // entries behind the last cell are ignored
  }
  return 0;
}

/** Stores the runs over the box (sorted corners); empty cells are skipped, the box was empty. 0 or 1. */
int StoreRuns(const std::vector<CellRun>& runs, int x1, int y1, int z1, int w, int h) {
  uint64_t at = 0;
  const uint64_t level = (uint64_t)w * (uint64_t)h;
  for (const CellRun& r : runs) {
    if (r.code != CC_EMPTY) {
      for (uint64_t i = at; i < at + r.count; i++) {
        const int z = z1 + (int)(i / level);
        const uint64_t inLevel = i % level;
        if (!SetNetz(x1 + (int)(inLevel % (uint64_t)w), y1 + (int)(inLevel / (uint64_t)w), z, r.code)) return 1;
      }
    }
    at += r.count;
  }
  return 0;
}

//--- Undo of a failed paste

/** What existed before a paste, so that a failed one can take away exactly what it made. */
struct PasteSnapshot {
  int modified = 0;
  std::vector<uint32_t> lines;
  std::vector<uint32_t> sigAnls;
  std::vector<const ZugRec*> trains;  // a pasted train may stand in its home depot outside the box
  std::vector<uint32_t> fzgSets;      // the vehicle sets a pasted train loaded go again
  SigNrState sigNr{};

  void Take() {
    modified = IsModified();
    for (int i = 0; uint32_t id = GetLinId(i); i++) lines.push_back(id);
    for (SigAnlRec* a = FirstSigAnl(); a; a = a->next) sigAnls.push_back(a->nr);
    for (ZugRec* t = GetZugList(); t; t = t->next) trains.push_back(t);
    for (FzgSetRec* s = GetFzgSatzList(); s; s = s->next) fzgSets.push_back(s->id);
    sigNr = GetSigNrState();
  }
  template <class V, class T>
  static bool Has(const V& v, const T& x) {
    for (const auto& e : v)
      if (e == x) return true;
    return false;
  }
};

bool Inside(int x, int y, int z, const int* b) {
  return x >= b[0] && x <= b[3] && y >= b[1] && y <= b[4] && z >= b[2] && z <= b[5];
}

/**
 * Takes away what a failed paste made in the box (sorted corners b): its trains, depot tracks, every
 * module's records, the cells, and the signal installations and lines that did not exist before; then
 * the modified flag as it was. The block deletion refuses boxes with trains or depot tracks, so this
 * removes those through their owners first.
 */
void UndoPaste(const int* b, const PasteSnapshot& before) {
  // By record, not by line and number: a train of no line has line 0, which names every train.
  std::vector<ZugRec*> trains;
  for (ZugRec* t = GetZugList(); t; t = t->next)
    if (!PasteSnapshot::Has(before.trains, (const ZugRec*)t)) trains.push_back(t);
  for (ZugRec* t : trains) DelZugRestore(t);
  std::vector<uint32_t> sets;
  for (FzgSetRec* s = GetFzgSatzList(); s; s = s->next)
    if (!PasteSnapshot::Has(before.fzgSets, s->id)) sets.push_back(s->id);
  for (uint32_t id : sets) UnloadFzgSatz(id, 0);

  std::vector<std::pair<int, int>> tracks;
  int dep = 0;
  for (int track = EnumDepGl(&dep); dep && track; track = EnumDepGl(&dep)) {
    int x, y, z;
    if (GetDepGlDat(dep, track, &x, &y, &z, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                    nullptr) == 0 &&
        Inside(x, y, z, b))
      tracks.emplace_back(dep, track);
  }
  for (const auto& t : tracks) DelDepGl(t.first, t.second);

  ModDelBlock(b[0], b[1], b[2], b[3], b[4], b[5]);
  for (int z = b[2]; z <= b[5]; z++)
    for (int y = b[1]; y <= b[4]; y++)
      for (int x = b[0]; x <= b[3];) {
        const int at = x;
        if (NetzScanCell(&x, y, z) != CC_EMPTY) ClrNetz(at, y, z);
      }

  std::vector<uint32_t> gone;
  for (SigAnlRec* a = FirstSigAnl(); a; a = a->next)
    if (!PasteSnapshot::Has(before.sigAnls, a->nr)) gone.push_back(a->nr);
  for (uint32_t nr : gone) DeleteSigAnl(nr);
  SetSigNrState(before.sigNr);
  gone.clear();
  for (int i = 0; uint32_t id = GetLinId(i); i++)
    if (!PasteSnapshot::Has(before.lines, id)) gone.push_back(id);
  for (uint32_t id : gone) DelLin(id);

  if (before.modified)
    SetModified();
  else
    ClearModified();
}

/** How the result of section i's import goes into the paste result: its warning bits. */
uint32_t SectionWarnings(int i, int rc) {
  if (rc == 0) return 0;
  switch (i) {
    case 0:  // lines
      return rc == 1 ? 1u << 18 : rc == 3 ? 1u << 19 : 0;
    case 1:  // signal installations: an existing name is no warning
      return (uint32_t)(rc & (8 | 16)) << 5;
    case 2: return (uint32_t)(rc & 3) << 16;   // depots
    case 3: return (uint32_t)(rc & 3);         // switches
    case 4: return (uint32_t)(rc & 3) << 10;   // Rp points
    case 5: return (uint32_t)(rc & 3) << 2;    // Tp points
    case 6: return (uint32_t)(rc & 3) << 14;   // Dwx points
    case 7: return (uint32_t)(rc & 4) << 5;    // signal elements
    default: {
      static const int kBit[16] = {0, 0, 0, 0, 0, 0, 0, 0, 4, 5, 20, 12, 13, 21, 6, 22};
      return i < 16 ? 1u << kBit[i] : 0;
    }
  }
}

/** A section's import result that ends the paste: its fatal code, also among warning bits. */
bool SectionFatal(int i, int rc) {
  const int fatal = ModSectionFatal(i);
  if (rc == fatal) return true;
  // The sections whose results are bit sets report the fatal bit with warnings beside it.
  return i >= 1 && i <= 7 && (rc & fatal);
}

/** Reads the corner line of the open paste buffer; 0 and the corners, else 2 (the buffer is freed). */
int ReadCornerLine(int* c) {
  static wchar_t line[kCornerLineMax];
  if (GetPasteLine(kCornerLineMax, line) > 1 || ParseBlockHeader(line, &c[0], &c[1], &c[2], &c[3], &c[4], &c[5])) {
    EndPaste();
    return PASTE_NO_BLOCK;
  }
  return 0;
}

/** Opens the progress box of a copy or paste and the busy pointer; whether a box was opened. */
bool BeginBusy(TextId title) {
  const bool box = InfoBoxOpen(L" ", GetText(title), 40, 0) >= 0;
  SetCursorMode(42);
  RestartRowText();
  return box;
}
void EndBusy(bool box) {
  if (box) InfoBoxClose();
  SetCursorMode(43);
}

}  // namespace

int ExportBlock(int x1, int y1, int z1, int x2, int y2, int z2) {
  SortPair(x1, x2);
  SortPair(y1, y2);
  SortPair(z1, z2);
  int rc = StartCopy(8);
  if (!rc) rc = PutCopyLineF(80, L"%d,%d,%d,%d,%d,%d", x1, y1, z1, x2, y2, z2);
  if (!rc) rc = ExportCells(x1, y1, z1, x2, y2, z2);
  if (!rc) rc = ModExportAll(x1, y1, z1, x2, y2, z2);
  if (!rc) rc = PutCopyLine(L"\r\n");  // the final empty line: the text ends with two line ends
  if (!rc) rc = EndCopy();
  return rc;
}

int CopyBlockToClip(int x1, int y1, int z1, int x2, int y2, int z2) {
  ClearCopy(1);
  const bool box = BeginBusy(TXT_COPY_TITLE);
  const int rc = ExportBlock(x1, y1, z1, x2, y2, z2);
  EndBusy(box);
  if (rc) ClearCopy(1);  // no half block stays behind
  return rc;
}

int CopyCellToClip(int x, int y, int z) { return CopyBlockToClip(x, y, z, x, y, z); }

int ParseBlockHeader(const wchar_t* line, int* x1, int* y1, int* z1, int* x2, int* y2, int* z2) {
  if (!line) return 1;
  int c[6], end = -1;
  if (swscanf(line, L"%d,%d,%d,%d,%d,%d%n", &c[0], &c[1], &c[2], &c[3], &c[4], &c[5], &end) != 6 || end < 0) return 1;
  for (const wchar_t* p = line + end; *p; p++)
    if (*p != L' ' && *p != L'\t') return 1;
  // A damaged corner line would size the paste after garbage: the corners must be a box of the raster.
  for (int i = 0; i < 6; i += 3) {
    if (c[i] < 0 || c[i] > NETZ_XY_MAX || c[i + 1] < 0 || c[i + 1] > NETZ_XY_MAX || c[i + 2] < NETZ_Z_MIN ||
        c[i + 2] > NETZ_Z_MAX)
      return 1;
  }
  if (c[0] > c[3] || c[1] > c[4] || c[2] > c[5]) return 1;
  *x1 = c[0], *y1 = c[1], *z1 = c[2], *x2 = c[3], *y2 = c[4], *z2 = c[5];
  return 0;
}

int TestBoxEmpty(int x1, int y1, int z1, int x2, int y2, int z2) {
  for (int z = z1; z <= z2; z++)
    for (int y = y1; y <= y2; y++)
      for (int x = x1; x <= x2;)
        if (NetzScanCell(&x, y, z) != CC_EMPTY) return 1;
  // A target that holds no cell, so that every text cell of the box counts.
  if (TestStringBlock(x1, y1, z1, x2, y2, z2, -1, -1, 0, -1, -1, 0) > 0) return 1;
  if (TestInfoBlock(x1, y1, z1, x2, y2, z2, -1, -1, 0, -1, -1, 0) > 0 ||
      TestLogBlock(x1, y1, z1, x2, y2, z2, -1, -1, 0, -1, -1, 0) > 0)
    return 2;
  return 0;
}

int ReadBlockCells(int x1, int y1, int z1, int x2, int y2, int z2) {
  const int w = x2 - x1 + 1, h = y2 - y1 + 1;
  const uint64_t total = (uint64_t)w * (uint64_t)h * (uint64_t)(z2 - z1 + 1);
  std::vector<CellRun> runs;
  // Damaged cell data must change nothing: every line is checked before the first cell is stored.
  if (ReadRuns(total, w, h, y1, &runs)) return 3;
  return StoreRuns(runs, x1, y1, z1, w, h);
}

uint32_t PasteBlock(int x, int y, int z) {
  const int accepted[] = {8};
  if (StartPaste(accepted, 1) != 8) return PASTE_NO_BLOCK;
  return PasteBufferedBlock(x, y, z);
}

uint32_t PasteBufferedBlock(int x, int y, int z) {
  int b[6];
  if (ReadCornerLine(b)) return PASTE_NO_BLOCK;
  // The target receives the lowest x, the lowest y and the highest level of the block.
  const int64_t dx = (int64_t)x - b[0], dy = (int64_t)y - b[1], dz = (int64_t)z - b[5];
  const int64_t m[6] = {b[0] + dx, b[1] + dy, b[2] + dz, b[3] + dx, b[4] + dy, b[5] + dz};
  if (m[0] < 0 || m[3] > NETZ_XY_MAX || m[1] < 0 || m[4] > NETZ_XY_MAX || m[2] < NETZ_Z_MIN || m[5] > NETZ_Z_MAX) {
    EndPaste();
    return PASTE_OUTSIDE;
  }
  for (int i = 0; i < 6; i++) b[i] = (int)m[i];
  if (TestBoxEmpty(b[0], b[1], b[2], b[3], b[4], b[5])) {
    EndPaste();
    return PASTE_NOT_EMPTY;
  }

  // A section's box (a vehicle set it loads, say) may show while the block stands half pasted.
  const FrameSnapHold hold;
  PasteSnapshot before;
  before.Take();
  const bool box = BeginBusy(TXT_PASTE_TITLE);
  SetPasteBox(b);
  auto fail = [&](uint32_t result, bool stored) {
    SetPasteBox(nullptr);
    EndBusy(box);
    EndPaste();
    if (stored) UndoPaste(b, before);
    return result;
  };
  int rc = ReadBlockCells(b[0], b[1], b[2], b[3], b[4], b[5]);
  if (rc) return fail((uint32_t)rc, rc != 3);  // bad data is found before anything is stored
  uint32_t warnings = 0;
  for (int i = 0; i < ModSectionCount(); i++) {
    rc = ModImportSection(i, (int)dx, (int)dy, (int)dz);
    if (SectionFatal(i, rc)) return fail(PASTE_BAD_DATA, true);
    warnings |= SectionWarnings(i, rc);
  }

  SetPasteBox(nullptr);
  SetBlock(b[0], b[1], b[2], b[3], b[4], b[5], 0);
  UpdNetzExtent(0, 0, 0, 0);
  EndBusy(box);
  EndPaste();
  SetModified();
  StampZugMarks(0);
  RefreshBlockAnim();
  RedrawWindows(2);
  return warnings ? warnings | PASTE_WARNED : PASTE_OK;
}

uint32_t PasteOneCell(int x, int y, int z) {
  int keep[6];
  GetBlockCorners(&keep[0], &keep[1], &keep[2], &keep[3], &keep[4], &keep[5]);
  const int shown = BlockMode(3);
  const int accepted[] = {8};
  if (StartPaste(accepted, 1) != 8) return PASTE_NO_BLOCK;
  int b[6];
  if (ReadCornerLine(b)) return PASTE_NO_BLOCK;
  EndPaste();
  if (b[0] != b[3] || b[1] != b[4] || b[2] != b[5]) return PASTE_NOT_ONE;
  const uint32_t rc = PasteBlock(x, y, z);
  // Redrawn: the paste drew the frame round the pasted cell, and a frame left there would show a box
  // other than the one Delete, Copy or Move then work on.
  SetBlock(keep[0], keep[1], keep[2], keep[3], keep[4], keep[5], 1);
  if (shown == 1)
    BlockMode(1);
  else if (BlockMode(3) == 1)
    BlockMode(0);
  return rc;
}

void RefreshBlockAnim() {
  const int bits = GetAnimSetting();
  if (!bits) return;
  // Off and on again so the cells of the changed box are dropped and found anew.
  SetAnimSetting(0);
  RebuildAnim(6, -1, 0, 0, 0);
  SetAnimSetting(bits);
  RebuildAnim(6, -1, 0, 0, 0);
}
