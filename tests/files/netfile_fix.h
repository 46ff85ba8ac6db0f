// Shared by the layout-file tests: a scratch layouts folder, the modules a layout file needs, a
// layout with every general field set, and the decoded bytes of a layout file.
#pragma once
#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "dialogs/dlg_bau.h"
#include "files/addf.h"
#include "files/datafiles.h"
#include "files/genl.h"
#include "graphics/farben.h"
#include "graphics/hgr.h"
#include "files/netfile.h"
#include "files/netpw.h"
#include "graphics/bmp_fix.h"
#include "graphics/fzg.h"
#include "graphics/fzg_fix.h"
#include "network/lin.h"
#include "network/modules.h"
#include "network/netz.h"
#include "network/netz_io.h"
#include "ui/wndslots.h"
#include "network/rp.h"
#include "network/sig.h"
#include "network/wei.h"
#include "network/dep.h"
#include "objects/dwx.h"
#include "objects/hst.h"
#include "objects/info.h"
#include "objects/lfst.h"
#include "objects/log.h"
#include "objects/prell.h"
#include "objects/strings.h"
#include "objects/soundp.h"
#include "objects/tp.h"
#include "platform/chunkstream.h"
#include "platform/files.h"
#include "platform/mem.h"
#include "platform/numtime.h"
#include "platform/text.h"
#include "shell/editwnd.h"
#include "network/edflags.h"
#include "sim/uhr.h"
#include "sim/zug.h"
#include "sim/zugfile.h"
#include "sim/zugstep.h"
#include "support/test_util.h"
#include "views/blockmark.h"
#include "views/posmark.h"

/** A fresh folder set as a base folder (the layouts folder unless another is named) for the life of the object. */
class LayoutsFolder {
 public:
  explicit LayoutsFolder(int dirId = DIR_LAYOUTS) : dirId_(dirId) {
    wchar_t base[MAX_PATH];
    GetTempPathW(MAX_PATH, base);
    for (unsigned i = GetTickCount() & 0xFFFF;; i++) {
      dir_ = std::wstring(base) + L"zorvnet" + std::to_wstring(GetCurrentProcessId()) + L"_" + std::to_wstring(i) + L"\\";
      if (CreateDirectoryW(dir_.c_str(), nullptr)) break;
    }
    GetDirPath(dirId_, saved_, FILE_PATH_MAX);
    SetDirPath(dirId_, dir_.c_str());
  }
  ~LayoutsFolder() {
    SetDirPath(dirId_, saved_);
    WIN32_FIND_DATAW fd;
    HANDLE h = FindFirstFileW((dir_ + L"*").c_str(), &fd);
    if (h != INVALID_HANDLE_VALUE) {
      do {
        std::wstring p = dir_ + fd.cFileName;
        SetFileAttributesW(p.c_str(), FILE_ATTRIBUTE_NORMAL);
        DeleteFileW(p.c_str());
      } while (FindNextFileW(h, &fd));
      FindClose(h);
    }
    RemoveDirectoryW(dir_.c_str());
  }
  std::wstring Path(const std::wstring& name) const { return dir_ + name; }
  void Put(const std::wstring& name, const Bytes& b) const { WriteFileBytes(Path(name), b); }
  Bytes Get(const std::wstring& name) const { return ReadFileBytes(Path(name)); }
  /** The names in the folder. */
  std::vector<std::wstring> Names() const { return FolderNames(dir_); }

 private:
  int dirId_;
  std::wstring dir_;
  wchar_t saved_[FILE_PATH_MAX];
};

/** A small background picture (2 x 1 pixels) under a name, so that a layout naming it loads it without a message. */
inline void PutBackground(const LayoutsFolder& f, const std::wstring& name) {
  BmpSpec s;
  s.width = 2, s.pixels = {0xFF0000, 0x0000FF};
  f.Put(name, MakeBmp(s));
}


/** The vehicle of the layouts' trains: set 0x1230, one vehicle 64 long, in a vehicle library of the
 * tests' own program folder, so that every load of a layout finds it as the program would. */
const uint32_t kRichFzg = 0x1230;
inline void LoadRichFzgSet() {
  const std::wstring dir = ProgramDir() + L"fileslib\\";
  CreateDirectoryW(dir.c_str(), nullptr);
  SetSpec set{kRichFzg >> 4};
  set.vehs[0].len = 64;
  WriteFileBytes(dir + L"zorv.fzg", FzgFileBytes({SetRecord(set)}));
  SetDirPath(DIR_PROGRAM, dir.c_str());
  LoadFzgSatz(kRichFzg, 0);
}

/**
 * The program folder of the shipped vehicle library for the life of the object: a load that cannot give the layout
 * in hand back puts a new layout in its place, and that loads the default vehicle sets from there, as New does.
 */
class ShippedLibrary {
 public:
  explicit ShippedLibrary(bool on = true) {
    GetDirPath(DIR_PROGRAM, saved_, FILE_PATH_MAX);
    if (on) SetDirPath(DIR_PROGRAM, ProgramDir().c_str());
  }
  ~ShippedLibrary() { SetDirPath(DIR_PROGRAM, saved_); }

 private:
  wchar_t saved_[FILE_PATH_MAX];
};

/** Starts what a layout file needs once, and empties the layout: a new layout. */
inline void NewLayout() {
  static bool started = false;
  if (!started) {
    MemInit();
    NetzInit();
    LinInit();
    LoadRichFzgSet();
    started = true;
  }
  ModClearAll();
  NewLayoutDefaults();
}

/** The layout file's bytes from the character 26 on: what the layout holds, without the preamble. */
inline Bytes FromMark(const Bytes& file) {
  for (size_t i = 0; i < file.size(); i++)
    if (file[i] == 26) return Bytes(file.begin() + (long)i, file.end());
  return Bytes();
}

/** The layout in hand as written by the save (from the character 26 on); the current name is kept. */
inline Bytes LayoutBytes(const LayoutsFolder& f) {
  std::wstring keep = GetCurNetFileName();
  SetCurNetFileName(L"~print.nt3");
  int rc = DoSaveNetFile(DIR_LAYOUTS, nullptr, nullptr);
  SetCurNetFileName(keep.c_str());
  Bytes b = rc == 0 ? FromMark(f.Get(L"~print.nt3")) : Bytes();
  DeleteFileW(f.Path(L"~print.nt3").c_str());
  return b;
}

/** A layout file split into its raw head (through the version's low byte) and its decoded body. */
struct NetBytes {
  Bytes head;
  Bytes body;
};

/** Splits a layout file of the current version. */
inline NetBytes DecodeNetFile(const std::wstring& path) {
  NetBytes nb;
  Bytes file = ReadFileBytes(path);
  Bytes mark = FromMark(file);
  if (mark.size() < 7) return nb;
  nb.head.assign(file.begin(), file.begin() + (long)(file.size() - mark.size() + 7));
  if (FileOpenRead(path.c_str(), FR_SKIP_TO_EOF_MARK, DIR_AS_GIVEN)) return nb;
  uint16_t fv;
  if (ReadNetHeader(&fv) == 0) {
    FileCodedRead();
    uint8_t b;
    while (FileReadByte(&b) == 0) nb.body.push_back(b);
  }
  FileCloseRead();
  return nb;
}

/** Joins a head and a body (coded again) into a layout file. */
inline void EncodeNetFile(const std::wstring& path, const NetBytes& nb) {
  if (FileOpenWrite(path.c_str(), 0, DIR_AS_GIVEN)) return;
  FileWriteBytes(nb.head.data(), (int)nb.head.size());
  FileCodedWrite();
  if (!nb.body.empty()) FileWriteBytes(nb.body.data(), (int)nb.body.size());
  FileCloseWrite();
}

/** Appends the bytes of [from, to) one by one. */
template <class It>
void Append(Bytes& b, It from, It to) {
  for (; from != to; ++from) b.push_back((unsigned char)*from);
}

/** Little-endian u32 into a byte string at an offset. */
inline void PutU32(Bytes& b, size_t at, uint32_t v) {
  for (int i = 0; i < 4; i++) b[at + i] = (unsigned char)(v >> (8 * i));
}
inline uint32_t GetU32(const Bytes& b, size_t at) {
  return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | (uint32_t)b[at + 3] << 24;
}

/** The bytes of the data file name that the layout file at path carries; empty when it carries none of that name. */
inline Bytes EmbeddedFile(const std::wstring& path, const std::wstring& name) {
  const Bytes body = DecodeNetFile(path).body;
  const Bytes tag = {'A', 'D', 'D', 'F'};
  Bytes key;
  for (wchar_t c : name) key.push_back((unsigned char)c), key.push_back((unsigned char)(c >> 8));
  key.push_back(0), key.push_back(0);
  const auto chunk = std::find_end(body.begin(), body.end(), tag.begin(), tag.end());
  const auto at = std::search(chunk, body.end(), key.begin(), key.end());
  if (chunk == body.end() || at == body.end()) return Bytes();
  const size_t pos = size_t(at - body.begin()), data = pos + key.size() + 8;
  const uint32_t size = GetU32(body, pos - 8);
  return data + size <= body.size() ? Bytes(body.begin() + long(data), body.begin() + long(data + size)) : Bytes();
}

/** The bytes one writer puts out, in raw form (for the expected layout of a body). */
template <class F>
Bytes Written(F writer) {
  return WriteWith(writer);
}

/** Offsets inside the general chunk of a new layout (empty mark names, no seed). */
namespace genl_at {
const size_t kScrollX = 4, kCursor = 12, kMarkCount = 19, kMarks = 23;
const size_t kMarkSize = 7 + 4 + 2;  // position, alarm, empty name
const size_t kStart = kMarks + 200 * kMarkSize;
const size_t kBlock = kStart + 7;      // x1, y1, x2, y2, z1, z2
const size_t kLineEnd = kBlock + 24;
const size_t kSpeed = kLineEnd + 8;
const size_t kWeekday = kSpeed + 1;
const size_t kAlarmCount = kWeekday + 4 + 4 + 4 + 3;
const size_t kFlags = kAlarmCount + 4 + 14;
const size_t kScale = kFlags + 4;
const size_t kGrid = kScale + 4;       // origin x, y, major x, y, minor x, y, shown letter
const size_t kGridShown = kGrid + 24;
const size_t kUserSymCount = kGridShown + 1 + 8;
}  // namespace genl_at

/** Sets every general field and some raster cells and lines to values no new layout has. */
/** Signals of the rich layout: a scheduled installation with a description, a plain one, and a main signal with every part. */
inline void BuildRichSignals() {
  const uint8_t sched[] = {127, 8, 0, 254, 255, 0};  // every day at 08:00
  SigAnlData a{};
  a.name = L"Gate";
  a.max = 3, a.threshold = 2, a.count = 1;
  a.schedFlags = 1, a.schedLen = sizeof sched, a.hold = 60, a.sched = sched;
  a.desc = L"North gate", a.descLen = 10;
  uint32_t gate = 0, blk = 0;
  SetSigAnl(0, &a, &gate);
  SigAnlData b{};
  b.name = L"Block 2";
  b.max = b.threshold = 1;
  SetSigAnl(0, &b, &blk);
  SetNetz(30100, 31000, 0, 0x01B8);  // a main signal showing proceed
  NewSigElem(30100, 31000, 0, 3, 0x01B8);
  const uint32_t tokens[] = {gate, SIGT_AND, SIGT_NOT, blk};
  const int32_t listA[] = {(int32_t)gate}, listB[] = {-(int32_t)gate, (int32_t)blk};
  const uint32_t lc[] = {1, GetLinId(1), 0}, pairs[] = {3, 2};
  SigElemData e{};
  e.name = L"H1";
  e.flags = SEF_LIN_SELECT | SEF_DEP_SELECT | SEF_DELAYED | SEF_COUNTED | SEF_EXTRA;
  e.type = 1, e.delayA = 30, e.delayB = 90, e.value = 40000, e.extraValue = 7;
  e.tokenCount = 4, e.tokens = tokens, e.listACount = 1, e.listA = listA, e.listBCount = 2, e.listB = listB;
  e.linCondLen = 3, e.linCond = lc, e.pairCount = 2, e.pairs = pairs;
  SetSigElemData(30100, 31000, 0, &e);
}

/** Switches of several types, one of them a multi-part switch, for the rich layout. */
inline void BuildRichSwitches(uint32_t gate) {
  SetNetz(30200, 31000, 0, 72);  // a three-branch switch
  AddWei(30200, 31000, 0, 1, 2, 1, 32, 128, 3, 11, 0);
  SetWeiTyp11Dat(30200, 31000, 0, 0, 2, 1, 1, 1, 0x04081E00, 0, 0, 2, 0, 0);
  WeiRec* r = FindWeiAt(30200, 31000, 0, 0);
  for (int i = 0; i < 6; i++) r->limit[i] = 20 + i;
  SetNetz(30201, 31000, 0, 49);
  AddWei(30201, 31000, 0, 0, 4, 8, 128, 0, 1, 15, 0);
  const int lens[3] = {1, 0, 0};
  const uint32_t* toks[3] = {&gate, nullptr, nullptr};
  SetWeiTyp15Dat(30201, 31000, 0, 0, lens, toks, 2);
  SetNetz(30202, 31000, -1, 50);
  AddWei(30202, 31000, -1, 0, 8, 4, 32, 0, 2, 22, 0);
  const uint32_t lc[] = {1, GetLinId(2), 0}, pairs[] = {3, 2};
  const uint32_t* lists[6] = {lc, nullptr, nullptr, pairs, nullptr, nullptr};
  const int ll[6] = {3, 0, 0, 2, 0, 0};
  SetWeiLinLists(30202, 31000, -1, 0, lists, ll);
  SetNetz(30203, 31000, 0, 16);  // a double slip of two parts
  AddWei(30203, 31000, 0, 1, 1, 16, 2, 32, 7, 2, 1);
  AddWei(30203, 31000, 0, 1, 2, 32, 1, 16, 7, 3, 2);
}

/** Two depots, one with two tracks whose lists name the installations 1 and 2 of BuildRichSignals. */
inline void BuildRichDepots() {
  wchar_t name[20];
  SetNetz(30300, 31000, 0, 136);
  SetNetz(30301, 31000, -1, 0x4000 | 137);
  SetNetz(30302, 31001, 0, 138);
  wcscpy(name, L"Lindenhof");
  NewDepGl(30300, 31000, 0, 3, name);
  wcscpy(name, L"Lindenhof");
  NewDepGl(30301, 31000, -1, 12, name);
  wcscpy(name, L"Zoo");
  NewDepGl(30302, 31001, 0, 1, name);
  // By the installations' numbers in this layout: a process that made installations before numbers them on.
  const int32_t gate = FindSigName(L"Gate") > 0 ? FindSigName(L"Gate") : 1;
  const int32_t blk = FindSigName(L"Block 2") > 0 ? FindSigName(L"Block 2") : 2;
  const uint32_t cond[] = {(uint32_t)gate, SIGT_AND, SIGT_NOT, (uint32_t)blk};
  const int32_t leave[] = {gate, -blk}, arrive[] = {-gate};
  SetDepGlDat(1, L"Lindenhof", L"LH", 12, 12, 2, 4, cond, 2, leave, 1, arrive, 25000,
              DGF_COUNTED | DGF_KEEP_KIND | DGF_BOUND);
}

inline void BuildRichStops() {
  SetNetz(30550, 31000, 0, 264);
  SetNetz(30551, 31000, -2, 0x4000 | 0x1800 | 266);
  const uint32_t cond[] = {1, GetLinId(0), 0};
  const uint16_t pairs[] = {5, 30, 10, 70};
  SetHst(30550, 31000, 0, 2, pairs, 3, cond, 7, 7, 40000, 0x11, HSTF_SPEED | HSTF_CHOICE | HSTF_SELECT, 0x3FF);
  SetHst(30551, 31000, -2, 0, nullptr, 0, nullptr, 2, 0, 0, 0xFF, HSTF_CLASS1 | HSTF_SIGN, 1);
  SetNetz(30560, 31000, 0, 0x1400 | 170);
  SetNetz(30561, 31000, -1, 0x0200 | 171);
  SetPrell(30560, 31000, 0, 9, 45);
  SetPrell(30561, 31000, -1, 2, 0);
}

inline void BuildRichTps() {
  SetNetz(30400, 31000, 0, 152);
  SetNetz(30405, 31000, 0, 0x4000 | 153);
  SetNetz(30410, 31000, -1, 154);
  TpDat d{};
  d.maxA = 3;
  d.aCount = 0;
  d.dirs = 0x11;
  d.form = 4;
  d.flags = TPF_SPEED | TPF_TURN;
  d.speed = 40000;
  d.reset[0] = 0x7F030000;
  d.sigElem = 7;
  d.name = L"Nordtor";
  SetTpDat(30400, 31000, 0, &d);
  d.form = 11;
  d.sigElem = 0;
  SetTpDat(30405, 31000, 0, &d);
  const unsigned char sched[] = {127, 8, 0, 254, 255, 0};
  SetTpLinSched(GetTpNr(30400, 31000, 0), 0, sizeof sched, sched, nullptr);
  TpDat e{};
  e.dirs = 0xFF;
  e.flags = TPF_PASS3;
  e.name = L"Hafen";
  SetTpDat(30410, 31000, -1, &e);
}

/** Dwx points, Rp points and slow-speed spots with lists, for the rich layout. */
inline void BuildRichRuleObjects() {
  const uint32_t lc[] = {1, GetLinId(1), LCF_NEXT_LIN, GetLinId(2)};
  SetNetz(30500, 31000, 0, 200);
  SetNetz(30501, 31000, -1, 0x4000 | 201);
  DwxCreate(30500, 31000, 0, 3, 0x11, L"West");
  DwxSetItems(30500, 31000, 0, lc, 4);
  DwxCreate(30501, 31000, -1, -1, 0x02, L"east");
  SetNetz(30600, 31000, 0, 195);
  SetNetz(30601, 31000, 0, 192);
  SetRp(30600, 31000, 0, 2, 0x08, RP_SELECTED);
  const uint32_t words[] = {1, GetLinId(2), 0, 1, GetLinId(1), LCF_NEXT_LIN, GetLinId(2), 3, 12};
  SetRpData(30600, 31000, 0, words, RPF_MARKER | RPF_FORCE, 40, 20, 10, 5, -2, 0x40, 0, 2, 4, 3);
  SetRp(30601, 31000, 0, 0, 0x01, RP_ALL);
  SetNetz(30700, 31000, 0, 176);
  SetNetz(30701, 31000, 0, 177);
  int32_t a[LFST_CATS], b[LFST_CATS], c[LFST_CATS];
  for (int i = 0; i < LFST_CATS; i++) a[i] = 20000 + i, b[i] = 30000, c[i] = 40000 + 1000 * i;
  const uint32_t sel[] = {1, GetLinId(1), 0};
  SetLfst(30700, 31000, 0, 3, sel, 3, 0x01, LFSTF_SELECT | LFSTF_C_DEPOT, c, b, a);
  a[0] = 25000;
  SetLfst(30701, 31000, 0, 0, nullptr, 0, 0x06, LFSTF_SINGLE | LFSTF_ALT_SIGN, nullptr, nullptr, a);
}

inline void BuildRichSoundPoints() {
  SetNetz(30570, 31000, 0, 128);
  SetNetz(30571, 31000, -2, 0x4000 | 0x1C00 | 131);
  const uint32_t cond[] = {1, (uint32_t)GetLinId(1), 0x00800000, 5};  // line S1, kinds 1 and 3
  SetSoundP(30570, 31000, 0, 4, cond, 12, 0x11, SPF_FIRST | SPF_FIRST_REPEAT | SPF_LIN_SELECT);
  SetSoundP(30571, 31000, -2, 0, nullptr, 5, 0xFF, SPF_SECOND);
}

/**
 * A train of line 1 standing on the layout in hand: its three cells from the head, the extra entry last; the first
 * `covered` entries cover a cell and take the train's mark. Null when it cannot be placed so.
 */
inline ZugRec* PlaceTrain(uint32_t flags, const int (*cells)[2], int covered) {
  if (!FindLinByName(L"1") && AddLin(L"1", 0, 0)) return nullptr;
  ZugRec* t = AllocZug(3, 1, cells[0][0], cells[0][1], 0);
  if (!t) return nullptr;
  t->homeLine = t->curLine = (uint32_t)FindLinByName(L"1");
  t->number = 1;
  t->flags = flags;
  t->dirX = cells[0][0] - cells[1][0], t->dirY = cells[0][1] - cells[1][1];
  t->vehicles[0] = ZugFzg{kRichFzg, 0, 64};
  ZugCell* c = ZugCells(t);
  for (int i = 0; i <= 3; i++)
    c[i] = ZugCell{uint32_t(cells[i][0]), uint32_t(cells[i][1]), 0, nullptr, i < covered ? (CellCode)1 : (CellCode)CC_EMPTY, 0};
  if (InsertZug(t)) {
    FreeZugRec(t);
    return nullptr;
  }
  SetZugCount(GetZugCount() + 1);
  StampZugMarks(1);  // the covered cells take the train's mark
  for (int i = 0; i < covered; i++)
    if (c[i].saved == CC_EMPTY) return nullptr;
  return t;
}

/** A running train dwelling with 17 s left, a reservation and a note, and a train in the depot Lindenhof. */
inline void BuildRichTrains() {
  for (int i = 0; i < 3; i++) SetNetz(30800 + i, 31000, 0, (CellCode)0x1000);
  ZugRec* t = AllocZug(2, 2, 30802, 31000, 0);
  t->homeLine = t->curLine = GetLinId(1);
  t->number = 17;
  t->homeDepot = (uint16_t)FindDepAtPos(30300, 31000, 0, nullptr), t->homeTrack = 3;
  t->flags = ZF_DWELL | ZF_RESERVED;
  t->queueTime = 17;
  t->reservedAhead = 3;
  t->maxSpeed = 80000, t->speed = 0, t->accel = 40, t->brake = 50, t->dwellMin = 10, t->dwellMax = 30;
  t->category = t->homeCategory = 2, t->kind = t->homeKind = 1, t->trackSystems = 1;
  t->depTime[0] = MakeWeekTime(127, 6, 0, 0), t->depDepot[0] = t->homeDepot, t->depTrack[0] = 0x8003;
  t->subPos = 4, t->dirX = 1;
  ZugCell* c = ZugCells(t);
  for (int i = 0; i <= 2; i++) c[i].x = (uint32_t)(30802 - i);
  c[0].saved = c[1].saved = 0x1000;
  for (int i = 0; i < 2; i++) t->vehicles[i] = ZugFzg{kRichFzg, 0x10000, 64};
  t->length = 128;
  t->noteLen = 6;
  t->note = static_cast<wchar_t*>(MemAlloc(6 * sizeof(wchar_t)));
  wmemcpy(t->note, L"Zug 1", 6);
  CalcZugSteps(t);
  CalcZugTarget(t);  // as a load computes it
  InsertZug(t);
  ZugRec* d = AllocZug(1, 1, 30300, 31000, 0);
  d->homeLine = d->curLine = GetLinId(2);
  d->number = 4;
  d->homeDepot = t->homeDepot, d->homeTrack = 3;
  d->maxSpeed = 50000, d->dwellMin = d->dwellMax = 20, d->trackSystems = 2;
  d->category = d->homeCategory = 1, d->kind = d->homeKind = 1;
  d->vehicles[0] = ZugFzg{kRichFzg, 0x8000, 64};
  d->length = 64;
  CalcZugTarget(d);
  InsertZug(d);
  SetZugCount(2);
}

inline void BuildRichLogPoints() {
  const uint32_t cond[] = {1, (uint32_t)GetLinId(2), 0};
  wchar_t name[] = L"  Gate \u00e9";
  SetLogPunkt(30800, 31002, -1, 3, cond, 0x03, name, LOGF_ENTER | LOGF_EV_EVEN | LOGF_EXEMPT);
  wchar_t other[] = L"abcdefghijklmnopqrstuvwxyz012345";
  SetLogPunkt(30800, 31001, 0, 0, nullptr, 255, other, LOGF_LEAVE | LOGF_INACTIVE);
}

inline void BuildRichLayout() {
  NewLayout();
  LoadFzgSatz(kRichFzg, 0);  // the trains' vehicle, loaded as the program loads a set
  for (int i = 0; i < 40; i++) SetNetz(30000 + i, 31000 + (i % 3), -(i % 5), (CellCode)(0x0100 + i));
  SetNetz(0, 0, 0, 0x1234);
  SetNetz(65535, 65535, -4, 0xD901);
  UpdNetzExtent(0, 65535, 65535, 0);  // as placing symbols keeps it
  AddLin(L"S1", 0, 0);
  AddLin(L"Bus 7", 0, 0);
  SetLinText(GetLinId(1), L"Night line");
  BuildRichSignals();
  SetInfo(30001, 31001, -1, 13);
  PutInfoText(30001, 31001, -1, L"Info\ttext \\1");
  SetInfo(2, 2, 0, 3);
  PutInfoText(2, 2, 0, L"ab");
  BuildRichLogPoints();
  StringCell cell = {{L'T', L'e', L'x', L't', 0}, 0x80000001, 0x00FF00, 0x80000100, 0, 4};
  SetStringCell(30010, 31000, 0, &cell);
  cell.ch[2] = 0;
  SetStringCell(30011, 31000, 0, &cell);
  SetStringCell(65535, 65535, -4, &cell);
  BuildRichSwitches(FirstSigAnl() ? FirstSigAnl()->nr : 1);
  BuildRichDepots();
  BuildRichTps();
  BuildRichStops();
  BuildRichRuleObjects();
  BuildRichSoundPoints();
  BuildRichTrains();

  SetHgrName(L"plan.bmp");
  SetHgrPos(30000, 31000, 40, 20);
  SetPosMark(0, 100, 200, -1, L"Depot", 0x7F081E00);
  SetPosMark(7, 65535, 0, -4, L"0123456789012345678901234567890123456789012345678901234567890123", 0);
  SetPosMark(199, 1, 2, 0, L"Last", 0x01000000);
  SetStartPos(40000, 41000, -2);
  SetBlock(500, 600, -1, 400, 700, -3, 0);
  BlockMode(1);
  SetBauLinieParam(1234, -2);
  UhrState u;
  GetUhrState(&u);
  u.weekday = 3, u.hour = 13, u.minute = 45, u.second = 30, u.hundredths = 27;
  u.minuteCount = 123456;
  u.alarmMinute = 15, u.alarmHour = 6, u.alarmDay = 2, u.alarmRepeat = 3;
  u.weekdayFrozen = 1;
  u.dayPhaseTimes[0] = 0x0630, u.dayPhaseTimes[1] = 0x1000, u.dayPhaseTimes[2] = 0x1300, u.dayPhaseTimes[3] = 0x0400;
  SetUhrState(&u);
  SetUhrSpeed(7);
  SetTagNachtOpt(TN_DAYNIGHT | TN_DARK_BELOW);
  SetHgrShown(1);
  SetRandomSeed(4711);
  // The embed flag stays clear: the data files named below are not on disk (see the embedded-file tests).
  SetNetScale(17);
  RasterGrid g = {100, 200, 32, 48, 8, 12, 1};
  SetRasterGrid(&g);
  SetUserSymFile(1, L"bank1.uzg");
  SetUserSymFile(110, L"bank110.uzg");
  SetUserElemFile(1, L"elem1.uz1");
  SetUserElemFile(21, L"elem21.uz1");
  SetUserElemFile(60, L"elem60.uz1");
  SetGrSymFile(20, L"sym20.uzg");
  SetFzgSetFile(1, L"cars.nfz");
  SetFzgSetFile(100, std::wstring(259, L'n').c_str());
  SetAllgInfo(0, L"Title of the layout");
  SetAllgInfo(1, L"Author \u00e9\u4e2d");
  std::wstring longText(700, L'x');
  longText += L"\r\nend";
  SetAllgInfo(2, longText.c_str());
  SetAllgInfoLen((uint32_t)longText.size() + 1);
  SetNetPwFlag(1);
  const char* pw = "Q7ZK29XW";
  for (int i = 0; pw[i]; i++) SetNetPwByte(i, (uint8_t)pw[i]);
}

/** The clipboard's text as the system gives it. */
inline std::wstring ClipText() {
  std::wstring w;
  if (!OpenClipboardWaiting(hMainWnd)) return w;
  if (HANDLE h = GetClipboardData(CF_UNICODETEXT)) {
    w = static_cast<const wchar_t*>(GlobalLock(h));
    GlobalUnlock(h);
  }
  CloseClipboard();
  return w;
}
