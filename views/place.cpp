/** @file place.cpp Symbol placement at the cursor, the two cell stores, and the classifiers of elevated symbols. */
#include "views/place.h"

#include <initializer_list>

#include <cwchar>

#include "graphics/sympic.h"
#include "network/netz.h"
#include "network/rp.h"
#include "network/sig.h"
#include "network/wei.h"
#include "network/dep.h"
#include "objects/dwx.h"
#include "objects/hst.h"
#include "objects/lfst.h"
#include "objects/prell.h"
#include "objects/sound.h"
#include "objects/soundp.h"
#include "objects/tp.h"
#include "platform/cursors.h"
#include "platform/hookwire.h"
#include "platform/msgbox.h"
#include "platform/text.h"
#include "ui/wndslots.h"
#include "network/edflags.h"
#include "sim/zug.h"
#include "views/anim.h"
#include "views/elemvar.h"
#include "views/palette.h"
#include "views/redraw.h"
#include "views/viewnav.h"
#include "views/viewrec.h"

namespace {
const uint32_t kGrFirst = 0x3200, kGrEnd = 0x38F8;  // the graphic symbol codes
const int kGrGroup = 90;                              // graphic codes of one set
const uint32_t kSupport = 184;                        // support symbol kinds 184..191
const uint8_t kKindMask = 0x7F, kKindHigh = 0x80;

/** The attribute entries of a graphic symbol. */
struct Attrs {
  int n = -1;  // -1 no attribute list
  uint8_t dirs[8], kind[8], out[8], in[8];
  Attrs() = default;
  explicit Attrs(uint32_t code) { n = GetSymAttrEntries(code, dirs, kind, out, in); }
  bool Has(int k) const {
    for (int i = 0; i < n; ++i)
      if ((kind[i] & kKindMask) == k) return true;
    return false;
  }
};

/** The code without the cell's flag bit, for the codes that carry one; 0 above the flagged range. */
inline bool Flagged(uint32_t code, uint32_t* plain) {
  if (code >= CC_FLAG_LIMIT) return false;
  *plain = code & ~(uint32_t)CC_FLAG;
  return true;
}

/** Whether own entry i of the elevated symbol is met by one of the candidate's kind-3 entries. */
bool EntryMet(const Attrs& own, int i, const Attrs& cand) {
  for (int j = 0; j < cand.n; ++j) {
    if ((cand.kind[j] & kKindMask) != 3 || cand.dirs[j] != own.dirs[i]) continue;
    if ((cand.kind[j] & kKindHigh) != (own.kind[i] & kKindHigh)) continue;
    if ((own.kind[i] & kKindMask) == 2) {
      if (own.out[i] == cand.out[j] && own.in[i] == cand.in[j]) return true;
    } else if (own.in[i] == (cand.out[j] ^ 1) && own.out[i] == (cand.in[j] ^ 1)) {
      return true;
    }
  }
  return false;
}

/** The support of an elevated graphic symbol: the graphic symbol whose kind-3 entries carry it. */
uint32_t GraphicCompanion(uint32_t code) {
  const Attrs all(code);
  Attrs own;  // its entries of kind 1 or 2, in their order
  own.n = 0;
  for (int i = 0; i < all.n; ++i) {
    const int k = all.kind[i] & kKindMask;
    if (k != 1 && k != 2) continue;
    own.dirs[own.n] = all.dirs[i], own.kind[own.n] = all.kind[i];
    own.out[own.n] = all.out[i], own.in[own.n] = all.in[i];
    own.n++;
  }
  uint32_t lastEqual = CC_EMPTY, lastOther = CC_EMPTY;
  for (uint32_t c = kGrFirst; c < kGrEnd; ++c) {
    const Attrs cand(c);
    if (cand.n < 0) continue;
    int met = 0;
    while (met < own.n && EntryMet(own, met, cand)) met++;
    if (met < own.n) continue;
    int count = 0;
    for (int j = 0; j < cand.n; ++j) count += (cand.kind[j] & kKindMask) == 3;
    if (count != own.n) {
      lastOther = c;
      continue;
    }
    if ((c - kGrFirst) / kGrGroup == (code - kGrFirst) / kGrGroup) return c;
    lastEqual = c;
  }
  if (lastEqual != CC_EMPTY) return lastEqual;
  // Two entries of one direction, each passing straight through, in the two directions of one line:
  // a built-in support fits. Only in values that are directions (0..7) make a support kind.
  if (own.n == 2 && own.dirs[0] == own.dirs[1] && own.in[0] == own.out[0] && own.in[1] == own.out[1] &&
      (own.in[0] ^ own.in[1]) == 1 && own.in[0] < 8 && own.in[1] < 8 && !(own.kind[0] & kKindHigh)) {
    const uint32_t v = (own.kind[0] & kKindMask) == 2 ? own.in[0] : own.in[1];
    const uint32_t offset = own.dirs[0] == 1 ? 4096 : own.dirs[0] == 2 ? 7168 : own.dirs[0] == 4 ? 8192 : 0;
    return kSupport | v | offset;
  }
  return lastOther;
}
}  // namespace

int GetElevClass(uint32_t code) {
  uint32_t c;
  if (!Flagged(code, &c)) return 0;
  if (c >= kGrFirst) {
    const Attrs a(c);
    return a.Has(1) || a.Has(2) ? 3 : 0;
  }
  const uint32_t k = c & CC_KIND_MASK;
  if (k >= 216 && k <= 255) return 1;
  return k >= 208 && k <= 210 ? 2 : 0;
}

int GetCellElevClass(int x, int y, int z) { return GetElevClass(GetCellCode(x, y, z)); }

int IsElevCompanion(uint32_t code) {
  uint32_t c;
  if (!Flagged(code, &c)) return 0;
  if (c >= kGrFirst) return Attrs(c).Has(3) ? 2 : 0;
  const uint32_t k = c & CC_KIND_MASK;
  return k >= kSupport && k <= kSupport + 7 ? 1 : 0;
}

uint32_t ElevCompanionCode(uint32_t code) {
  // The cell's flag belongs to the cell, not to the symbol: the support never inherits it.
  const uint32_t c = code & ~(uint32_t)CC_FLAG;
  switch (GetElevClass(code)) {
    case 1: return (c & ~(uint32_t)CC_KIND_MASK) | kSupport | ((c & 7) ^ 1);
    case 2: return (c & ~(uint32_t)CC_KIND_MASK) | (kSupport + 1);
    case 3: return GraphicCompanion(c);
    default: return CC_EMPTY;
  }
}

int SetCellSym(int x, int y, int z, int redraw, uint32_t code) {
  if (code == CC_EMPTY) return 1;
  if (!SetNetz(x, y, z, (CellCode)code)) return 0;
  if (redraw) RedrawAround(x, y, z);
  SetModified();
  UpdNetzExtent(NETZ_EXT_GROW, x, y, z);
  return 1;
}

void ClearCellSym(int x, int y, int z, int redraw) {
  if (NetzIsEmpty()) return;
  int minX = 0, minY = 0, minZ = 0, maxX = 0, maxY = 0, maxZ = 0;
  const bool hadExtent = GetLayoutExtent(&minX, &minY, &minZ, &maxX, &maxY, &maxZ, 0) == 0;
  DelAnimCell(x, y, z);
  const int cleared = ClrNetz(x, y, z);
  // A cell inside the extent cannot shrink it; only a border cell (or a freed tile on a border level)
  // is worth the full scan.
  const bool onXY = x <= minX || x >= maxX || y <= minY || y >= maxY;
  const bool onZ = cleared == 0 && (z <= minZ || z >= maxZ);
  if (!hadExtent || onXY || onZ) {
    SetCursorMode(CUR_BUSY_BEGIN);
    UpdNetzExtent(0, 0, 0, 0);
    SetCursorMode(CUR_BUSY_END);
  }
  if (redraw) RedrawAround(x, y, z);
  SetModified();
}

namespace {
/** Codes that place in one direction (the low 9 bits of track codes, special codes by 0xC100 + low 8 bits). */
struct DirList {
  std::initializer_list<uint16_t> codes;
  int dir0, dir1;  // the direction in scheme 0 and in scheme 1; -1: the list is not used in that scheme
};

// Scheme 1 only, searched first in this order.
const DirList kScheme1Lists[] = {
    {{0xb, 0xc105, 0xc10f}, -1, 1},
    {{0xa, 0x19, 0x1a, 0x1f9, 0x1fa, 0x1f1, 0x1f2, 0xc106, 0xc110}, -1, 0},
    {{0x8, 0x9, 0x1c, 0x1d, 0x1fc, 0x1fd, 0x1f4, 0x1f5, 0xc104, 0xc107, 0xc10e, 0xc111}, -1, 2},
    {{0x18, 0x1e, 0x1f8, 0x1fe, 0x1f0, 0x1f6}, -1, 5},
    {{0x1f, 0x1ff, 0x1f7}, -1, 6},
    {{0x1b, 0x1fb, 0x1f3}, -1, 7},
};

// Both schemes, after the scheme-1 lists.
const DirList kBothLists[] = {
    {{0x89,  0x8d,  0x91,  0x95,  0x1,   0x8,   0x18,  0x1b,  0x34,  0x35,  0x36,  0x37,  0x1f8, 0x1fb, 0x1f0,
      0x1f3, 0x108, 0x109, 0xa0,  0xa1,  0x101, 0x104, 0x105, 0x106, 0x107, 0xd0,  0xd1,  0xd2,  0xd8,  0xd9,
      0xe0,  0xe1,  0xe8,  0xe9,  0xf0,  0xf1,  0xf8,  0xf9,  0x98,  0x99,  0x114, 0x115, 0x116, 0x117, 0x1c0,
      0x1c1, 0x1b0, 0x1b1, 0x198, 0x199, 0x1d0, 0x1d1, 0x188, 0x189, 0xa8,  0xa9,  0xb8,  0xb9,  0xb0,  0xb1,
      0xc0,  0xc1,  0xc8,  0xc9,  0xc102, 0xc104, 0xc10b, 0xc10c, 0xc10e, 0xc144, 0xc145},
     1, 0},
    {{0x9, 0xc103, 0xc107, 0xc111}, 0, 1},
    {{0x2,   0x1a,  0x1c,  0x1fa, 0x1fc, 0x1f2, 0x1f4, 0x8a,  0x8e,  0x92,  0x96,  0x10c, 0x10d, 0xa4,  0xa5,
      0x102, 0xdc,  0xdd,  0xe4,  0xe5,  0xec,  0xed,  0xf4,  0xf5,  0xfc,  0xfd,  0x9c,  0x9d,  0x118, 0x119,
      0x11a, 0x11b, 0x1c4, 0x1c5, 0x1b4, 0x1b5, 0x19c, 0x19d, 0x1d4, 0x1d5, 0x18c, 0x18d, 0xac,  0xad,  0xbc,
      0xbd,  0xb4,  0xb5,  0xc4,  0xc5,  0xcc,  0xcd,  0xc113, 0xc114, 0xc140, 0xc142, 0xc148, 0xc14a, 0xc14d,
      0xc14e},
     4, 5},
    {{0x3,   0x1d,  0x1fd, 0x1f5, 0x8b,  0x8f,  0x93,  0x97,  0x10e, 0x10f, 0xa6,  0xa7,  0x103, 0xde,  0xdf,
      0xe6,  0xe7,  0xee,  0xef,  0xf6,  0xf7,  0xfe,  0xff,  0x9e,  0x9f,  0x11c, 0x11d, 0x11e, 0x11f, 0x1c6,
      0x1c7, 0x1b6, 0x1b7, 0x19e, 0x19f, 0x1d6, 0x1d7, 0x18e, 0x18f, 0xae,  0xaf,  0xbe,  0xbf,  0xb6,  0xb7,
      0xc6,  0xc7,  0xce,  0xcf,  0xc112, 0xc115, 0xc141, 0xc143, 0xc149, 0xc14b, 0xc14c, 0xc14f},
     7, 6},
    {{0x19, 0x1f9, 0x1f1}, 6, 7},
};

bool InList(const DirList& l, uint32_t c) {
  for (uint16_t v : l.codes)
    if (v == c) return true;
  return false;
}
}  // namespace

int GetPlaceDir(uint32_t code) {
  uint32_t c = code;
  if (code < CC_GRAFIK) c = code & CC_KIND_MASK;
  else if (code >= CC_SPECIAL && code <= 0xC4FF) c = CC_SPECIAL + (code & 0xFF);
  const int scheme = GetSymCatMode() ? 1 : 0;
  // A category outside the eight directions would leave the cursor stuck: the tables decide then.
  const int cat = GetSymCategory(c, scheme);
  if (cat >= 0 && cat <= 7) return cat;
  if (scheme)
    for (const DirList& l : kScheme1Lists)
      if (InList(l, c)) return l.dir1;
  for (const DirList& l : kBothLists)
    if (InList(l, c)) return scheme ? l.dir1 : l.dir0;
  return scheme ? 2 : 3;
}

//--- Placement

namespace {
// Without the element dialogs every editor answers as if cancelled: no element is placed without its record.
int Cancel0(int, int, int, uint32_t) { return 0; }
int Cancel1(int, int, int, uint32_t) { return 1; }
const PlaceEditors kNone = {Cancel0, Cancel0, Cancel1, Cancel1, Cancel0, Cancel0, Cancel1,
                            [](int, int, int, uint32_t, uint32_t, int) { return 0; },
                            [](int, int, int, uint32_t, uint32_t) { return 0; }, Cancel1, Cancel0};
PlaceEditors gEds = kNone;

/** The element kinds whose symbols carry a record of their module. */
enum ElemKind { EK_NONE, EK_SIG, EK_TP, EK_DWX, EK_WEI, EK_RP, EK_HST, EK_LFST, EK_PRELL, EK_SOUNDP };

ElemKind KindOf(uint32_t code) {
  if (code >= CC_FLAG_LIMIT) return EK_NONE;
  const CellCode c = (CellCode)(code & ~(uint32_t)CC_FLAG);
  if (SigElemType(c)) return EK_SIG;
  if (IsTpSym(c, nullptr, nullptr)) return EK_TP;
  if (IsDwxSym(c, nullptr, nullptr)) return EK_DWX;
  if (WeiCodeKind(c)) return EK_WEI;
  if (IsRpSym(c, nullptr, nullptr)) return EK_RP;
  if (IsHstSym(c, nullptr, nullptr)) return EK_HST;
  if (IsLfstSym(c, nullptr, nullptr)) return EK_LFST;
  if (IsPrellSym(c, nullptr, nullptr)) return EK_PRELL;
  if (IsSoundPSym(c, nullptr, nullptr)) return EK_SOUNDP;
  return EK_NONE;
}

/** The overwrite question of each kind: its message and text. */
struct Question {
  ElemKind kind;
  MsgNo msg;
  TextId text;
};
const Question kQuestions[] = {{EK_SIG, 528, 2303},   {EK_TP, 521, 2304},    {EK_DWX, 522, 2305},
                               {EK_WEI, 523, 2306},   {EK_RP, 524, 2307},    {EK_HST, 525, 2308},
                               {EK_LFST, 526, 2309},  {EK_PRELL, 527, 2310}, {EK_SOUNDP, 529, 2311}};

/** With the overwrite warning on, whether the user lets the element of kind k go. */
bool MayOverwrite(ElemKind k) {
  if (ConfirmMode(0) != 1) return true;
  for (const Question& q : kQuestions)
    if (q.kind == k) return AskBox(q.msg, GetText(q.text), 0) == MSG_YES;
  return true;
}

/** Removes the record of kind k that the symbol code stands for at the cell. */
void RemoveRecord(ElemKind k, uint32_t code, int x, int y, int z) {
  switch (k) {
    case EK_SOUNDP: DelSoundP(x, y, z); break;
    case EK_PRELL: DelPrell(x, y, z); break;
    case EK_HST: DelHst(x, y, z); break;
    case EK_LFST: DelLfst(x, y, z); break;
    case EK_TP: DelTpPos(x, y, z); break;
    case EK_DWX: DelDwx(x, y, z); break;
    case EK_WEI: {
      // A switch symbol stands for one part, or for parts 1 and 2, or for the four parts of the crossing switch.
      const int wk = WeiCodeKind((CellCode)(code & ~(uint32_t)CC_FLAG));
      const int first = wk <= 2 ? 0 : 1, last = wk <= 2 ? 0 : wk == 4 ? 4 : 2;
      for (int p = first; p <= last; ++p) DelWei(x, y, z, p);
      break;
    }
    case EK_RP: DelRpAt(x, y, z); break;
    case EK_SIG: DeleteSigElem(x, y, z); break;
    case EK_NONE: break;
  }
}

/**
 * A new signal element joins the current installation (made first when there is none and the user
 * agrees). An element of the same type standing at the cell is kept. false: the placement stops.
 */
bool JoinSigElem(int x, int y, int z, uint32_t code) {
  int lo = 0, hi = 0;
  const int type = SigElemType((CellCode)code, &lo, &hi);
  // A second record at the cell would shadow or be shadowed by the first: keep one of the same type,
  // replace one of another. A kept element joins nothing, so no installation is asked for or made for it.
  const SigElemRec* e = FindSigElemAt(x, y, z);
  if (e && e->type == type) return true;
  const bool replaces = e != nullptr;
  uint32_t anl = 0;
  GetCurSigAnl(&anl);
  if (!anl) {
    wchar_t q[1024];
    const int n = swprintf(q, 1024, L"%ls\n", GetText(2301));
    swprintf(q + (n > 0 ? n : 0), 1024 - (n > 0 ? n : 0), L"%ls", GetText(2300));
    if (AskBox(506, q, 0) != MSG_YES) return false;
    anl = NewSigAnl(0, 1);
    if (!anl) {
      ErrorBox(507, 2103);
      return false;
    }
    SetCurSigAnl(1, anl);
  }
  // The installation the new element joins stays, even when the old element was its last user: deleting it
  // with that element left the new one naming a deleted installation.
  if (replaces) DeleteSigElem(x, y, z, 1);
  int v = ElemVarSigElem(code);
  v = v < lo ? lo : v > hi ? hi : v;
  if (NewSigElem(x, y, z, v, (CellCode)code) != 0) {
    ErrorBox(505, 2104);
    return false;
  }
  wchar_t name[SIG_NAME_MAX + 2];
  SigElemData d;
  int ok = MakeSigElemName(name, type) == 0 && GetSigElemData(x, y, z, &d) == type;
  if (ok) {
    const int32_t a = type == 10 ? -(int32_t)anl : (int32_t)anl;
    const uint32_t token = anl;
    d.name = name;
    if (type == 1 || type == 3 || type == 10) d.listA = &a, d.listACount = 1;
    if (type == 1 || type == 3 || type == 4) d.tokens = &token, d.tokenCount = 1;
    ok = SetSigElemData(x, y, z, &d) == 0;
  }
  if (!ok) {
    // An element that is not placed must not stay behind without its symbol; its installation stays current.
    DeleteSigElem(x, y, z, 1);
    ErrorBox(505, 2104);
    return false;
  }
  return true;
}

/** Whether joining automatically replaces the signal element at the cell, of another type than code's. */
bool ReplacesSigElem(int x, int y, int z, uint32_t code) {
  if (!GetCurSigAnl(nullptr)) return false;  // the element dialog keeps the record, in the new type
  const SigElemRec* e = FindSigElemAt(x, y, z);
  return e && e->type != SigElemType((CellCode)(code & ~(uint32_t)CC_FLAG));
}

/**
 * The new element's record through its editor (or the automatic joining of signal elements). false: the
 * placement stops. A switch editor that removed the cell's switch empties *code.
 */
bool MakeRecord(ElemKind k, int x, int y, int z, uint32_t* code, uint32_t old) {
  const uint32_t c = *code;
  switch (k) {
    case EK_HST: return gEds.hst(x, y, z, c) != 0;
    case EK_LFST: return gEds.lfst(x, y, z, c) != 0;
    case EK_TP: return gEds.tp(x, y, z, c) != 1;
    case EK_DWX: return gEds.dwx(x, y, z, c) != 1;
    case EK_PRELL: return gEds.prell(x, y, z, c) != 0;
    case EK_SOUNDP: return gEds.soundP(x, y, z, c) != 0;
    case EK_SIG:
      if (GetCurSigAnl(nullptr)) return JoinSigElem(x, y, z, c);
      return gEds.sigElem(x, y, z, c) != 1;
    case EK_WEI: {
      int r;
      if (WeiCodeKind((CellCode)c) <= 2) {
        r = gEds.wei(x, y, z, c, old, 0);
      } else {
        r = gEds.weiMulti(x, y, z, c, old);
        if (r == 1) r = 3;
      }
      if (r == 3) *code = CC_EMPTY;
      return r >= 2;
    }
    // 1 cancelled stops, and so does 2 (the point could not be stored): no Rp symbol without its record.
    case EK_RP: return gEds.rp(x, y, z, c) == 0;
    case EK_NONE: return true;
  }
  return true;
}

/** The support below elevated track: into an empty cell or over another support, keeping that cell's reservation. */
void PutSupport(int x, int y, int z, uint32_t code) {
  if (z <= NETZ_Z_MIN || !GetElevClass(code)) return;
  const CellCode below = GetNetz(x, y, z - 1);
  if (below != CC_EMPTY && !IsElevCompanion(below)) return;
  const uint32_t c = ElevCompanionCode(code);
  if (c == CC_EMPTY || c == below) return;
  const uint32_t flag = below < CC_FLAG_LIMIT ? below & CC_FLAG : 0;
  if (!SetNetz(x, y, z - 1, (CellCode)(c | flag))) return;
  // The level below belongs to the layout's extent like any other drawn cell.
  UpdNetzExtent(NETZ_EXT_GROW, x, y, z - 1);
  SetModified();
}

void AdvanceCursor(int w, uint32_t code) {
  const int d = GetPlaceDir(code);
  if (d == 3 || d == 4 || d == 7) CursorRight(w);
  else if (d == 2 || d == 5 || d == 6) CursorLeft(w);
  if (d == 1 || d == 4 || d == 6) CursorDown(w);
  else if (d == 0 || d == 5 || d == 7) CursorUp(w);
}
}  // namespace

void SetPlaceEditors(const PlaceEditors* eds) {
  HookNoteSet(__func__, eds != nullptr);
  gEds = eds ? *eds : kNone;
}
const PlaceEditors& GetPlaceEditors() { return gEds; }

void PlaceFromPalette(int key, int advance) {
  if (key < '0' || key > '9') return;
  uint32_t code = PaletteCode(-1, -1, key - '0');
  const int w = GetActiveView();
  const EditView* v = GetEditView(w);
  if (!v || v->cursorX < 0 || v->cursorY < 0) return;
  const int x = v->cursorX, y = v->cursorY, z = v->level;
  const CellCode raw = GetNetz(x, y, z);
  const bool marker = raw >= CC_ZUG_FIRST && raw <= CC_ZUG_LAST;
  if (marker && !GetPlaceUnderZug()) {
    PlayClick();
    return;
  }
  // Under a train the symbol is the code the train covers, as the cell dialogs take it: its element is the one
  // asked about and replaced, and the new code goes under the train, whose marker stays in the cell. The
  // train's own reservation flag stays with the cell. A marker no train holds is overwritten like any code.
  uint32_t old = raw, trainFlag = 0;
  const CellCode covered = marker ? GetZugCellCode(x, y, z, raw) : (CellCode)CC_EMPTY;
  const bool underZug = covered != CC_EMPTY;
  if (underZug) {
    old = covered;
    if (old < CC_FLAG_LIMIT) {
      trainFlag = old & CC_FLAG;
      old &= ~(uint32_t)CC_FLAG;
    }
    // An empty slot cannot empty the cell: an entry covering nothing holds no cell, and the marker would stay.
    if (code == CC_EMPTY) {
      PlayClick();
      return;
    }
  }
  if (old < CC_FLAG_LIMIT && (old & CC_FLAG)) {
    ErrorBox(502, 2100);
    return;
  }
  if (IsDepGlSym(old) && FindDepAtPos(x, y, z, nullptr)) {
    if (!IsDepGlSym(code)) {
      ErrorBox(501, 2107);
      return;
    }
    if (gEds.depGl(x, y, z, code) == 0) return;
  }
  const ElemKind ko = KindOf(old);
  if (ko != EK_NONE && ko != KindOf(code) && !MayOverwrite(ko)) return;
  // A signal element that gives way to one of another type loses its name, lists and delays like any
  // element overwritten: the same question.
  if (ko == EK_SIG && KindOf(code) == EK_SIG && ReplacesSigElem(x, y, z, code) && !MayOverwrite(ko)) return;
  if (!MakeRecord(KindOf(code), x, y, z, &code, old)) return;
  // A removed switch cannot empty the cell under a train either: the symbol stays with the train, as in the
  // cell dialogs, and so does the record of any other element it covers.
  if (underZug && code == CC_EMPTY) code = old;
  const ElemKind kn = KindOf(code);
  // The store comes before the old record goes: a refused store leaves the cell and every record as they
  // were, the new element's record taken back.
  if (underZug && code != old) {
    SetZugCellCode(x, y, z, (CellCode)(code | (code < CC_FLAG_LIMIT ? trainFlag : 0)), raw);
    SetModified();
  } else if (code != CC_EMPTY && code != old && !SetCellSym(x, y, z, 1, code)) {
    if (kn != ko) RemoveRecord(kn, code, x, y, z);
    ErrorBox(509, 2106);
    return;
  }
  if (ko != kn) RemoveRecord(ko, old, x, y, z);
  if (GetElevClass(old) && !GetElevClass(code) && z > NETZ_Z_MIN && IsElevCompanion(GetNetz(x, y, z - 1)))
    ClearCellSym(x, y, z - 1, 0);
  DelAnimCell(x, y, z);
  if (code != CC_EMPTY) {
    PutSupport(x, y, z, code);
    AddAnimCell(x, y, z, code);
  } else {
    if (old != CC_EMPTY) ClearCellSym(x, y, z, 1);
    code = old;
  }
  const SigElemRec* e = SigElemType((CellCode)code) ? FindSigElemAt(x, y, z) : nullptr;
  if (e) {
    // The record was evaluated before its symbol reached the cell, so the palette's picture stands there
    // now: the element must show what its condition says, or it holds trains until that next changes.
    EvalSigElemAt(x, y, z);
    RedrawSigElem(e);
  } else {
    RedrawAround(x, y, z);
  }
  if (advance) AdvanceCursor(w, code);
}

void PlaceSelectedSlot() {
  SwallowNextClick(0);
  PlaceFromPalette('0' + GetPaletteSlot(), 0);
}
