/** @file elemlabel.cpp The element label of a cell: the first kind the element-label flags name that stands there. */
#include "views/elemlabel.h"

#include <cstring>
#include <cwchar>

#include "network/netz.h"
#include "network/rp.h"
#include "network/sig.h"
#include "network/wei.h"
#include "network/dep.h"
#include "objects/dwx.h"
#include "objects/hst.h"
#include "objects/lfst.h"
#include "objects/log.h"
#include "objects/prell.h"
#include "objects/soundp.h"
#include "objects/tp.h"
#include "platform/text.h"
#include "network/dispflags.h"

namespace {

// Texts of the kinds shown by a fixed word.
enum : TextId {
  T_LFST_PLAIN = 5210, T_LFST_NO_VALUE = 5211,
  T_HST = 5220, T_HST_CLASS1 = 5221, T_HST_CLASS2 = 5222,
  T_TP = 5230, T_TP_20 = 5231, T_TP_40 = 5232,
  T_RP = 5240, T_RP_40 = 5241, T_RP_NEG = 5242,
  T_PRELL = 5245,
  T_SOUND_1 = 5251, T_SOUND_12 = 5252, T_SOUND_10 = 5255, T_SOUND_4 = 5256, T_SOUND_8 = 5257,
  T_DWX_HERE = 5260,
  T_SIG_TYPE10 = 5270, T_SIG_TYPE1 = 5271,  // 5271..5274: types 1..4
};

struct Colours {
  int32_t text, fill, frame;
};

// A text that does not fit the record with its terminator shows as "?".
const wchar_t* Fit(const wchar_t* s) {
  if (!s) return L"";
  return wcslen(s) + 1 >= LABEL_TEXT_MAX ? L"?" : s;
}

void Append(LabelRec* l, const wchar_t* s) {
  size_t n = wcslen(l->text);
  wcsncpy(l->text + n, s, LABEL_TEXT_MAX - n);
  l->text[LABEL_TEXT_MAX] = 0;
}

int Answer(LabelRec* l, const wchar_t* text, int32_t yOffset, Colours c) {
  l->text[0] = 0;
  Append(l, Fit(text));
  l->yOffset = yOffset;
  l->textColour = c.text, l->fillColour = c.fill, l->frameColour = c.frame;
  return 1;
}

// Row 1: kind letters and number of a switch; 0 when no switch record stands at the cell.
int WeiLabel(int x, int y, int z, uint32_t flags, LabelRec* l, int32_t yDef) {
  wchar_t letters[8] = L"";
  int32_t nr = 0;
  int cx = x, cy = y, cz = z, part = 0;
  int typ = EnumWei(&cx, &cy, &cz, nullptr, nullptr, nullptr, nullptr, &nr, &part);
  if (typ) {
    letters[0] = WeiTypChar(typ);
  } else {
    int n = 0;
    for (part = 1; part <= 4; part++, n++) {  // a switch with parts: up to the first missing part
      cx = x, cy = y, cz = z;
      int32_t pnr = 0;
      int pt = EnumWei(&cx, &cy, &cz, nullptr, nullptr, nullptr, nullptr, &pnr, &part);
      if (!pt) break;
      if (n == 0) nr = pnr;
      letters[n] = WeiTypChar(pt);
    }
    if (n == 0) return 0;
  }
  wchar_t text[24] = L"";
  if ((flags & 1) && nr == 0) {
    wcscpy(text, L"?");
  } else {
    if (flags & 0x100) wcscpy(text, letters);
    if (flags & 1) swprintf(text + wcslen(text), 24 - wcslen(text), (flags & 0x100) ? L" %d" : L"%d", (int)nr);
  }
  return Answer(l, text, yDef, {159, 160, 212});
}

// Row 3: name or type text of a signal element; 0 when the flags do not cover its type.
int SigLabel(int x, int y, int z, CellCode code, int typ, uint32_t flags, LabelRec* l, int32_t yDef) {
  static const Colours kByAspect[5] = {{208, 209, 221}, {208, 209, 221}, {163, 164, 218}, {165, 166, 219},
                                       {167, 168, 220}};
  Colours c = {161, 162, 217};
  if (typ != 10) {
    int aspect = GetSigBlink() ? SigCodeAspect(code) : 0;
    c = kByAspect[aspect >= 2 && aspect <= 4 ? aspect : 0];
  }
  const bool showName = typ == 10 ? (flags & 0x2) : (flags & 0x4000);
  if (!showName && !(flags & 0x40000)) return 0;
  SigElemData d;
  if (!GetSigElemData(x, y, z, &d)) return Answer(l, L"?", yDef, c);
  if (showName) return Answer(l, d.name ? d.name : L"", yDef, c);
  const wchar_t* t = typ == 10 ? GetText(T_SIG_TYPE10) : (typ >= 1 && typ <= 4) ? GetText(T_SIG_TYPE1 + typ - 1) : L"?";
  return Answer(l, t, 4, c);
}

// Row 10: the two parts of a sound point's text; an over-long part is left out.
int SoundLabel(uint32_t f, LabelRec* l) {
  TextId first = (f & 1) ? ((f & 2) ? T_SOUND_12 : T_SOUND_1) : 0;
  TextId second = (f & 0x10) ? T_SOUND_10 : (f & 4) ? T_SOUND_4 : (f & 8) ? T_SOUND_8 : 0;
  if (!first && !second) return 0;
  wchar_t text[LABEL_TEXT_MAX + 1] = L"";
  for (TextId id : {first, second}) {
    const wchar_t* s = id ? GetText(id) : nullptr;
    if (s && wcslen(s) < 30) wcscat(text, s);  // two parts below 30 always fit the record
  }
  return Answer(l, text, 4, {197, 198, 204});
}

}  // namespace

void CutLabelText(LabelRec* label, int length) {
  if (length >= 1 && length <= LABEL_TEXT_MAX - 1 && (int)wcslen(label->text) > length) label->text[length] = 0;
}

int GetElemLabel(int x, int y, int z, LabelRec* l) {
  memset(l, 0, sizeof *l);
  l->xOffset = LABEL_NONE;
  if (x < 0 || x > NETZ_XY_MAX || y < 0 || y > NETZ_XY_MAX || z < NETZ_Z_MIN || z > 0) return 0;
  const uint32_t flags = GetObjTxte(nullptr);
  const int32_t yDef = (x & 1) * 8;
  const CellCode code = GetCellCode(x, y, z);
  l->xOffset = 0;
  int done = 0;

  if (!done && (flags & 0x101) && WeiCodeKind(code)) done = WeiLabel(x, y, z, flags, l, yDef);
  if (!done && (flags & 0x10) && IsDepGlSym(code)) {
    int track = 0, dep = FindDepAtPos(x, y, z, &track);
    if (dep) {
      wchar_t name[DEP_NAME_MAX + 8] = L"", shortName[16] = L"";
      done = Answer(l, GetDepName(dep, track, name, shortName) ? L"?" : name, yDef, {175, 176, 213});
    }
  }
  if (!done && (flags & 0x54002)) {
    int typ = SigElemType(code);
    if (typ) done = SigLabel(x, y, z, code, typ, flags, l, yDef);
  }
  if (!done && (flags & 0x4) && IsTpSym(code, nullptr, nullptr)) {
    wchar_t name[TP_NAME_MAX + 1] = L"";
    // Here and below a record is looked up, not read from a value that answers -1 for none: a stored mask or
    // flags word with bit 31 (a file, a block text) and an old file's buffer-stop wait of -1 are records too.
    if (GetTpNr(x, y, z) >= 0) {
      GetTp(x, y, z, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
            nullptr, name);
      done = Answer(l, name[0] ? name : L"?", yDef,
                    GetTpPosVal(x, y, z) < 1 ? Colours{169, 170, 210} : Colours{171, 172, 211});
    }
  }
  if (!done && (flags & 0x20008) && IsDwxSym(code, nullptr, nullptr) && !IsDwxFree(x, y, z)) {
    const Colours c = {173, 174, 214};
    if (flags & 0x20000) {
      const wchar_t* t = GetText(T_DWX_HERE);
      done = Answer(l, t && wcslen(t) + 1 < LABEL_TEXT_MAX ? t : L"", 4, c);  // an over-long text is left out
    } else {
      wchar_t name[DWX_NAME_MAX + 1] = L"";
      GetDwx(x, y, z, nullptr, nullptr, nullptr, name);
      done = Answer(l, name, yDef, c);
    }
  }
  if (!done && (flags & 0x400) && IsLfstSym(code, nullptr, nullptr) && HasLfst(x, y, z)) {
    int32_t first = 0;
    const uint32_t f = (uint32_t)GetLfst(x, y, z, nullptr, nullptr, &first, nullptr);
    if (!(f & 0x20)) {
      done = Answer(l, GetText(T_LFST_PLAIN), 4, {191, 192, 201});
    } else if (first) {
      wchar_t v[16];
      swprintf(v, 16, L"%d", (int)(first / 1000));
      done = Answer(l, v, 4, {189, 190, 200});
    } else {
      done = Answer(l, GetText(T_LFST_NO_VALUE), 4, {187, 188, 199});
    }
  }
  if (!done && (flags & 0x200)) {
    const Colours c = {193, 194, 202};
    uint32_t hf = 0;
    HstOut out = {};
    out.flags = &hf;
    if (IsHstSym(code, nullptr, nullptr) && HasHst(x, y, z)) {
      GetHst(x, y, z, &out);
      done = Answer(l, GetText((hf & 1) ? T_HST_CLASS1 : (hf & 2) ? T_HST_CLASS2 : T_HST), 4, c);
    } else if (!(flags & 0x4) && IsTpSym(code, nullptr, nullptr)) {
      uint32_t tf = 0;
      if (GetTpNr(x, y, z) >= 0) {
        GetTp(x, y, z, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
              nullptr, &tf, nullptr);
        done = Answer(l, GetText((tf & 0x20) ? T_TP_20 : (tf & 0x40) ? T_TP_40 : T_TP), 4, c);
      }
    }
  }
  if (!done && (flags & 0x800) && IsRpSym(code, nullptr, nullptr) && FindRp(x, y, z)) {
    // GetRpData answers 0 both for no point and for an empty list, so the point is looked up itself.
    uint32_t action = 0;
    GetRpData(x, y, z, nullptr, nullptr, nullptr, nullptr, nullptr, &action, nullptr, 0);
    done = Answer(l, GetText((action & 0x40) ? T_RP_40 : (int32_t)action < 0 ? T_RP_NEG : T_RP), 4, {195, 196, 203});
  }
  if (!done && (flags & 0x2000) && IsPrellSym(code, nullptr, nullptr) && HasPrell(x, y, z))
    done = Answer(l, GetText(T_PRELL), 4, {205, 206, 207});
  if (!done && (flags & 0x1000) && IsSoundPSym(code, nullptr, nullptr)) {
    uint32_t f = GetSoundP(x, y, z, nullptr, nullptr, nullptr);
    if (f) done = SoundLabel(f, l);
  }
  if (!done && (flags & 0x20)) {
    wchar_t name[LOG_NAME_MAX + 1] = L"";
    uint32_t f = GetLogPunkt(x, y, z, nullptr, nullptr, nullptr, name);
    if (f) done = Answer(l, name, yDef, (f & 0x10) ? Colours{182, 183, 215} : Colours{180, 181, 216});
  }
  if (!done) {
    memset(l, 0, sizeof *l);
    l->xOffset = LABEL_NONE;
  }
  return done;
}
