/** @file dlg_zug.cpp The new-train and edit-train dialogs and the check that turns their fields into a train record. */
#include "dialogs/dlg_zug.h"

#include <cstring>
#include <cwchar>
#include <memory>

#include "dialogs/dlg_info.h"
#include "dialogs/fzgliste.h"
#include "dialogs/optdlg.h"
#include "dialogs/zugcompose.h"
#include "dialogs/zugtrenn.h"
#include "network/lin.h"
#include "network/dep.h"
#include "network/depref.h"
#include "objects/tp.h"
#include "platform/msgbox.h"
#include "platform/nu.h"
#include "platform/numtime.h"
#include "platform/str.h"
#include "platform/text.h"
#include "platform/zeittxt.h"
#include "ui/dlgitems.h"
#include "network/dispflags.h"
#include "network/edflags.h"
#include "sim/zug.h"
#include "sim/zugadmin.h"
#include "sim/zugstep.h"
#include "views/redraw.h"

namespace {

const UINT kDlgKey = WM_USER + 2;  // keys the keyboard filter forwards to the running dialog

ZugDlgFields MakeDefaults() {
  ZugDlgFields f = {};
  wcscpy(f.line, L"1");
  wcscpy(f.number, L"1");
  wcscpy(f.maxSpeed, L" 30.000");
  wcscpy(f.dwellMin, L" 20");
  wcscpy(f.dwellMax, L" 40");
  wcscpy(f.split, L"0");
  f.check472 = true;
  return f;
}
ZugDlgFields gF = MakeDefaults();
wchar_t gStartStatic[64];  // statics 202 and 204
wchar_t gHomeLineName[ZUG_LIN_BUF];
wchar_t gCurSpeed[16];

const int kHelpNew = 43001, kHelpEdit = 43009;
const int kNoteCap = 10001;
const uint32_t kMilliMax = 600000;

int CreateViaAdmin(const uint32_t* pairs, const ZugRec* tmpl, int x, int y, int z, const wchar_t* note) {
  return CreateZug(pairs, tmpl, x, y, z, note);
}
ZugCreateFn gCreate = CreateViaAdmin;

bool Empty(const wchar_t* s) {
  while (*s == L' ' || *s == L'\t') s++;
  return *s == 0;
}

/** The start-flag character (first character of text 19000). */
wchar_t StartChar() {
  const wchar_t* t = GetText(19000);
  return t[0] ? t[0] : L'!';
}

/** One time and depot column of a timetable row; the code of its failing part, 0 done. */
int RowToRec(wchar_t* timeText, wchar_t* depText, bool columnA, bool hasHome, const ZugRec* r, WeekTime* time,
             uint16_t* dep, uint16_t* track, int codeTime) {
  if (Empty(timeText)) {
    *time = 0, *dep = 0, *track = 0;
    return 0;
  }
  uint32_t t = 0;
  if (ParseZeit(timeText, nullptr, nullptr, 1, 1, nullptr, &t) > 0) return codeTime;
  *time = t & ~0xFFu;
  uint32_t tr = 0;
  const int mode = hasHome ? (DRF_OFFER_PICK | DRF_MARK) : (DRF_OFFER_PICK | DRF_MARK | DRF_NAME_REQUIRED);
  const int d = WaehleDepGl(depText, mode, columnA ? 418 : 415, columnA ? 419 : 416, &tr, nullptr);
  if (d < 0) return codeTime + 1;
  const uint32_t mark = tr & DEP_REF_MARK;
  if (d == 0) {
    *dep = r->homeDepot;
    *track = (uint16_t)((r->homeTrack & ~DEP_REF_MARK) | mark);
  } else {
    *dep = (uint16_t)d;
    *track = (uint16_t)((tr & 0x7FFF) | mark);
  }
  return 0;
}

/** A speed limit field: its value, 0 when empty or unreadable, -1 out of range (a negative value too). */
int LimitValue(const wchar_t* text) {
  if (FixedIsNegative(text)) return -1;
  const int v = ParseMilli(text);
  if (v <= 0) return 0;
  return (uint32_t)v > kMilliMax ? -1 : v;
}

/** The depot reference "name:track" (no blanks before the track), or empty. */
void DepRef(int dep, int track, bool shortName, wchar_t* out, int cap) {
  out[0] = 0;
  if (dep <= 0) return;
  wchar_t name[24] = L"", sname[8] = L"";
  const int t = track & 0x7FFF;
  if (GetDepName(dep, t > 0 ? -t : 0, name, sname) != 0) return;
  if (!shortName) {
    wcsncpy(out, name, (size_t)cap - 1);
    out[cap - 1] = 0;
    return;
  }
  if (t > 0) swprintf(out, (size_t)cap, L"%ls:%d", sname, t);
  else swprintf(out, (size_t)cap, L"%ls", sname);
}

/** A number into a field buffer, cut to the buffer (a damaged record's value never overruns it). */
void PutInt(wchar_t* out, int cap, const wchar_t* fmt, long long v) {
  wchar_t tmp[32];
  swprintf(tmp, 32, fmt, v);
  wcsncpy(out, tmp, (size_t)cap - 1);
  out[cap - 1] = 0;
}

void TimeText(WeekTime t, wchar_t* out, int cap) {
  out[0] = 0;
  if (t) TimeMaskText(t, out, cap, 0);
}

/** Fills the buffers from a train record. */
void FillFields(const ZugRec& r) {
  GetLinName(r.homeLine, gHomeLineName, 0);
  wcscpy(gF.line, gHomeLineName);
  GetLinName(r.curLine, gF.curLine, 0);
  PutInt(gF.number, ZUG_NR_BUF, L"%lld", r.number);
  wchar_t a = L' ', b = L' ';
  GetZugStatusChars(r.flags, &a, nullptr, &b, nullptr);
  swprintf(gF.status, 3, L"%lc%lc", a, b);
  gF.homeDepot[0] = 0;
  if (r.homeDepot) {
    wchar_t name[24] = L"";
    const int t = r.homeTrack & 0x7FFF;
    if (GetDepName(r.homeDepot, t > 0 ? -t : 0, name, nullptr) == 0) {
      wcsncpy(gF.homeDepot, name, 20);
      gF.homeDepot[20] = 0;
    }
  }
  wchar_t tmp[16];  // the formatters write up to 16 characters; a damaged record may need them all
  // Speeds keep their three decimals ("30.000"): the field shows the stored thousandths as they are typed back.
  FormatMilli(tmp, (int)r.maxSpeed);
  wcsncpy(gF.maxSpeed, tmp, 10), gF.maxSpeed[10] = 0;
  const uint32_t lim[3] = {r.placeLimit, r.signalLimit, r.signalLimit2};
  for (int i = 0; i < 3; i++) {
    tmp[0] = 0;
    if (lim[i]) FormatMilli(tmp, (int)lim[i]);
    wcsncpy(gF.limit[i], tmp, 10);
    gF.limit[i][10] = 0;
  }
  FormatMilli(gCurSpeed, (int)r.speed);
  FormatCenti(tmp, (int)r.accel);
  wcsncpy(gF.accel, tmp, 5), gF.accel[5] = 0;
  FormatCenti(tmp, (int)r.brake);
  wcsncpy(gF.brake, tmp, 5), gF.brake[5] = 0;
  for (int i = 0; i < 6; i++) {
    TimeText(r.depTime[i], gF.depTime[i], ZUG_TIME_BUF);
    TimeText(r.tripTime[i], gF.tripTime[i], ZUG_TIME_BUF);
    gF.depDepot[i][0] = gF.tripDepot[i][0] = 0;
    if (r.depTime[i]) DepRef(r.depDepot[i], r.depTrack[i], true, gF.depDepot[i], 19);
    if (r.tripTime[i]) DepRef(r.tripDepot[i], r.tripTrack[i], true, gF.tripDepot[i], 19);
    const wchar_t mark[2] = {StartChar(), 0};
    if (r.depTime[i] && (r.depTrack[i] & DEP_REF_MARK)) wcscat(gF.depDepot[i], mark);
    if (r.tripTime[i] && (r.tripTrack[i] & DEP_REF_MARK)) wcscat(gF.tripDepot[i], mark);
  }
  PutInt(gF.dwellMin, 12, L"%3lld", r.dwellMin);
  PutInt(gF.dwellMax, 12, L"%3lld", r.dwellMax);
  PutInt(gF.split, 12, L"%3lld", r.splitPos);
  wchar_t w[24];
  TimeToStr(w, (int)r.maxWait);
  wcsncpy(gF.maxWait, w, 30), gF.maxWait[30] = 0;
  gF.homeKindSel = r.homeKind >= 1 && r.homeKind <= 3 ? (int)r.homeKind - 1 : 0;
  gF.kindSel = r.kind >= 1 && r.kind <= 3 ? (int)r.kind - 1 : 0;
  gF.homeCatSel = r.homeCategory >= 1 && r.homeCategory <= 10 ? (int)r.homeCategory - 1 : 0;
  gF.catSel = r.category >= 1 && r.category <= 10 ? (int)r.category - 1 : 0;
  gF.trackSel = (r.trackSystems & 1) ? 0 : (r.trackSystems & 2) ? 1 : (r.trackSystems & 4) ? 2 : 0;
  gF.check472 = !(r.attrs & 8);
  gF.check473 = (r.attrs & 4) != 0;
}

/** The controls and buffers both templates share. */
void AddCommonItems(OptDesc& d, bool isNew) {
  const uint8_t spin = DLG_EDIT_SPIN, trim = DLG_EDIT_TRIM;
  if (isNew) {
    d.Static(190, 19020);
    d.Edit(141, gF.line, ZUG_LIN_BUF, spin | trim, SPIN_LINE, SPIN_LINE);
  } else {
    d.Static(190, 19381);
    d.StaticStr(191, gHomeLineName);
    d.Static(193, 19382);
    d.Edit(141, gF.curLine, ZUG_LIN_BUF, spin | trim, SPIN_LINE, SPIN_LINE);
    d.Static(194, 19373);
    d.StaticStr(195, gF.status);
  }
  d.Static(192, 19037);
  d.Edit(140, gF.number, ZUG_NR_BUF, spin, 1, 99999);
  d.Static(196, 19036);
  d.Edit(142, gF.homeDepot, 21, spin | trim, SPIN_DEPOT_TRACK, SPIN_DEPOT_TRACK);
  d.Static(210, 19383);
  d.Static(197, 19084);
  d.Edit(143, gF.maxSpeed, isNew ? 9 : 11, spin, SPIN_THOUSANDTHS, SPIN_THOUSANDTHS);
  if (!isNew) {
    for (int i = 0; i < 3; i++) {
      d.Static(230 + i, (uint16_t)(19411 + i));
      d.Edit(180 + i, gF.limit[i], 11, spin, SPIN_THOUSANDTHS, SPIN_THOUSANDTHS);
    }
    d.Static(214, 19086);
    d.StaticStr(215, gCurSpeed);
  }
  d.Static(211, 19087);
  d.Static(212, 19088);
  d.Edit(173, gF.accel, 6, spin, SPIN_HUNDREDTHS, SPIN_HUNDREDTHS);
  d.Static(213, 19089);
  d.Edit(174, gF.brake, 6, spin, SPIN_HUNDREDTHS, SPIN_HUNDREDTHS);
  d.Static(199, 19026);
  d.Static(200, 19027);
  d.Static(201, 19028);
  d.Static(203, 19028);
  d.StaticStr(202, gStartStatic);
  d.StaticStr(204, gStartStatic);
  for (int i = 0; i < 6; i++) {
    d.Edit(145 + 4 * i, gF.depTime[i], ZUG_TIME_BUF, trim);
    d.Edit(146 + 4 * i, gF.depDepot[i], 21, spin | trim, SPIN_DEPOT_TRACK, SPIN_DEPOT_TRACK);
    d.Edit(147 + 4 * i, gF.tripTime[i], ZUG_TIME_BUF, trim);
    d.Edit(148 + 4 * i, gF.tripDepot[i], 21, spin | trim, SPIN_DEPOT_TRACK, SPIN_DEPOT_TRACK);
  }
  d.Static(205, 19041);
  d.Edit(170, gF.dwellMin, FieldCapFor(gF.dwellMin, 5), spin, 1, 960);
  d.Static(206, 19042);
  d.Edit(171, gF.dwellMax, FieldCapFor(gF.dwellMax, 5), spin, 1, 960);
  d.Button(DLG_CHECK, 472, 19033, gF.check472);
  d.Button(DLG_CHECK, 473, 19034, gF.check473);
  d.Static(216, 19090);
  for (int i = 0; i < 3; i++) d.Button(DLG_RADIO, 426 + i, (uint16_t)(19091 + i), gF.trackSel == i);
  d.Static(209, 19035);
  d.Edit(172, gF.split, FieldCapFor(gF.split, 5), spin, 0, 199);
  d.Static(220, 19038);
  d.Static(221, 19039);
  for (int i = 0; i < 3; i++) d.Button(DLG_RADIO, 400 + i, (uint16_t)(19615 + i), gF.homeKindSel == i);
  d.Static(222, 19040);
  for (int i = 0; i < 3; i++) d.Button(DLG_RADIO, 403 + i, (uint16_t)(19800 + i), gF.kindSel == i);
  d.Static(223, 19030);
  d.Static(224, 19031);
  for (int i = 0; i < 10; i++) d.Button(DLG_RADIO, 406 + i, (uint16_t)(19600 + i), gF.homeCatSel == i);
  d.Static(225, 19032);
  for (int i = 0; i < 10; i++) d.Button(DLG_RADIO, 416 + i, (uint16_t)(19810 + i), gF.catSel == i);
  d.Static(226, 19025);
  d.Edit(169, gF.maxWait, 31, trim);
  d.Static(235, 19451);
  d.Static(236, 19452);
}

int ChosenRadio(OptDesc& d, int first, int count, int keep) {
  for (int i = 0; i < count; i++)
    if (d.Checked(first + i)) return i;
  return keep;
}

/** The five choices and two checks from the dialog as it ended. */
void RememberChoices(OptDesc& d) {
  gF.homeKindSel = ChosenRadio(d, 400, 3, gF.homeKindSel);
  gF.kindSel = ChosenRadio(d, 403, 3, gF.kindSel);
  gF.homeCatSel = ChosenRadio(d, 406, 10, gF.homeCatSel);
  gF.catSel = ChosenRadio(d, 416, 10, gF.catSel);
  gF.trackSel = ChosenRadio(d, 426, 3, gF.trackSel);
  gF.check472 = d.Checked(472);
  gF.check473 = d.Checked(473);
}

/** The five choices and two checks as the next opening shows them. */
struct Choices {
  int homeKind, kind, homeCat, cat, track;
  bool check472, check473;
};
Choices ShownChoices() {
  return {gF.homeKindSel, gF.kindSel, gF.homeCatSel, gF.catSel, gF.trackSel, gF.check472, gF.check473};
}
void ShowChoices(const Choices& c) {
  gF.homeKindSel = c.homeKind, gF.kindSel = c.kind, gF.homeCatSel = c.homeCat, gF.catSel = c.cat;
  gF.trackSel = c.track, gF.check472 = c.check472, gF.check473 = c.check473;
}

void MakeStartStatic() {
  const wchar_t* t = GetText(19029);
  swprintf(gStartStatic, 64, L"%.50ls[%lc]", t, StartChar());
}

void MsgCaption(uint32_t id, wchar_t* out) {
  wcsncpy(out, GetText(id), MSG_TITLE_CAP - 1);
  out[MSG_TITLE_CAP - 1] = 0;
}

/** Starts a train in its depot; a depot track that refuses it is told, as the start command tells it. */
void StartFromDialog(uint32_t line, uint32_t number) {
  if (StartZug(line, number, 0) == 5) ErrorBox(469, 19085);
}

/** How a count field reads: a number, nothing typed, or a text that is no number. */
enum { kRead, kEmpty, kNoNumber };
int ReadCount(const wchar_t* text, unsigned* value) {
  if (ReadFieldUnsigned(text, value)) return kRead;
  return StrRestBlank(text) ? kEmpty : kNoNumber;
}

/** Whether a number field still shows the stored value as `FillFields` wrote it. */
bool ShowsStored(const wchar_t* field, long long stored) {
  wchar_t shown[12];
  PutInt(shown, 12, L"%3lld", stored);
  return FieldAsFilled(field, shown);
}

/** A note of only blanks and control characters counts as none. */
bool NoteIsBlank(const wchar_t* t) {
  for (; *t; t++)
    if (*t > L' ') return false;
  return true;
}

}  // namespace

ZugDlgFields* GetZugDlgFields() { return &gF; }

ZugCreateFn SetZugDlgCreate(ZugCreateFn fn) {
  ZugCreateFn was = gCreate;
  gCreate = fn ? fn : CreateViaAdmin;
  return was;
}

int ZugDlgToRec(ZugRec* r, int isNew) {
  if (r->cellCount == 0) {
    ErrorBox(401, 19043);
    return 1;
  }
  r->homeKind = (uint32_t)gF.homeKindSel + 1;
  r->homeCategory = (uint32_t)gF.homeCatSel + 1;
  r->kind = (uint32_t)gF.kindSel + 1;
  r->category = (uint32_t)gF.catSel + 1;
  r->attrs = (gF.check472 ? 0u : 8u) + (gF.check473 ? 4u : 0u);
  r->trackSystems = 1u << (gF.trackSel >= 0 && gF.trackSel <= 2 ? gF.trackSel : 0);

  int line = FindLinByName(gF.line);
  if (line < 1) {
    line = (int)LinNameError(line, gF.line, isNew);
    if (line == 0) return 2;
  }
  r->homeLine = (uint32_t)line;
  if (isNew) {
    r->curLine = r->homeLine;
  } else {
    int cur = FindLinByName(gF.curLine);
    if (cur < 1) {
      cur = (int)LinNameError(cur, gF.curLine, 1);
      if (cur == 0) return 3;
    }
    r->curLine = (uint32_t)cur;
  }

  int number = 0;
  // A number outside 1..99999 could name no train; it is refused as not being a train number.
  if (!ReadFieldInt(gF.number, &number) || number < 0 || number > 99999) {
    ErrorBox(402, 19046);
    return 4;
  }
  if (number == 0) {
    ErrorBox(403, 19047);
    return 4;
  }
  if (!isNew && (uint32_t)number != r->number && FindZugIndex(r->homeLine, (uint32_t)number) >= 0) {
    ErrorBox(400, 19075);
    return 4;
  }
  r->number = (uint32_t)number;

  // Only the reference is checked: a depot track laid for another track system is taken, since the track may be
  // re-laid before the train leaves; starting the train there is refused (469), as a timetabled departure is.
  uint32_t track = 0;
  const int home = WaehleDepGl(gF.homeDepot, isNew ? (DRF_NAME_REQUIRED | DRF_OFFER_PICK) : DRF_OFFER_PICK, 414, 404,
                               &track, nullptr);
  if (home < 0) return 6;
  r->homeDepot = (uint16_t)home;
  r->homeTrack = (uint16_t)(home ? (track & 0x7FFF) : 0);

  const bool hasHome = r->homeDepot != 0;
  for (int i = 0; i < 6; i++) {
    int c = RowToRec(gF.depTime[i], gF.depDepot[i], true, hasHome, r, &r->depTime[i], &r->depDepot[i], &r->depTrack[i],
                     10 + 4 * i);
    if (c) return c;
    c = RowToRec(gF.tripTime[i], gF.tripDepot[i], false, hasHome, r, &r->tripTime[i], &r->tripDepot[i],
                 &r->tripTrack[i], 12 + 4 * i);
    if (c) return c;
  }

  const int maxSpeed = ParseMilliField(gF.maxSpeed);
  if (maxSpeed < 0 && !FixedIsNegative(gF.maxSpeed)) {
    ErrorBox(426, 19057);
    return 50;
  }
  if (maxSpeed < 1 || (uint32_t)maxSpeed > kMilliMax) {
    ErrorBox(427, 19058);
    return 50;
  }
  r->maxSpeed = (uint32_t)maxSpeed;

  if (isNew) {
    r->speed = r->targetSpeed = r->placeLimit = r->signalLimit = r->signalLimit2 = 0;
  } else {
    int v[3], bad = 0;
    for (int i = 0; i < 3; i++) {
      v[i] = LimitValue(gF.limit[i]);
      if (v[i] < 0) bad = 51 + i;
    }
    if (bad) {
      ErrorBox(428, 19059);
      return bad;
    }
    if (r->flags & ZF_IN_DEPOT) {
      r->targetSpeed = r->placeLimit = r->signalLimit = r->signalLimit2 = 0;
    } else {
      r->placeLimit = (uint32_t)v[0];
      r->signalLimit = (uint32_t)v[1];
      r->signalLimit2 = (uint32_t)v[2];
      CalcZugTarget(r);
    }
  }

  // Unreadable or 0 stores 0; a negative value is out of range like any other.
  const int accel = ParseCenti(gF.accel);
  if ((accel > 0 || (accel != 0 && FixedIsNegative(gF.accel))) && (accel < 5 || accel > 300)) {
    ErrorBox(450, 19082);
    return 46;
  }
  const int brake = ParseCenti(gF.brake);
  if ((brake > 0 || (brake != 0 && FixedIsNegative(gF.brake))) && (brake < 5 || brake > 300)) {
    ErrorBox(451, 19083);
    return 47;
  }
  r->accel = accel > 0 ? (uint32_t)accel : 0;
  r->brake = brake > 0 ? (uint32_t)brake : 0;

  // Kinds 2 and 3 take a dwell out of range, or an empty field, as 1, and a new train a split position out of
  // range as 0; a text that is no number is refused for every train, as the other number fields refuse it:
  // taken as 1 or 0 it would be lost without a word.
  const bool lenient = r->kind == 2 || r->kind == 3;
  // A stored dwell that its field still shows as filled stands as it is: one past the field's range (an older
  // file, a block text) is neither taken as 1 nor refused by an OK that left it. A split position is checked
  // against the composition, which may have changed, so it is always read (shown whole, it is refused whole).
  const bool minKept = !isNew && ShowsStored(gF.dwellMin, r->dwellMin);
  const bool maxKept = !isNew && ShowsStored(gF.dwellMax, r->dwellMax);
  unsigned dmin = r->dwellMin, dmax = r->dwellMax;
  if (!minKept) {
    const int minRead = ReadCount(gF.dwellMin, &dmin);
    if (minRead == kNoNumber || ((minRead != kRead || dmin < 1 || dmin > 960) && !lenient)) {
      ErrorBox(437, 19060);
      return 43;
    }
    if (minRead != kRead || dmin < 1 || dmin > 960) dmin = 1;
  }
  if (!maxKept) {
    const int maxRead = ReadCount(gF.dwellMax, &dmax);
    if (maxRead == kNoNumber || ((maxRead != kRead || dmax < 1 || dmax > 960) && !lenient)) {
      ErrorBox(439, 19060);
      return 44;
    }
    if (maxRead != kRead || dmax < 1 || dmax > 960) dmax = 1;
  }
  if (dmax < dmin && !(minKept && maxKept)) {
    if (!lenient) {
      ErrorBox(440, 19061);
      return 43;
    }
    dmin = dmax = 1;
  }
  r->dwellMin = (uint16_t)dmin;
  r->dwellMax = (uint16_t)dmax;

  unsigned split = 0;
  const int splitRead = ReadCount(gF.split, &split);
  if (splitRead == kNoNumber || ((splitRead != kRead || split >= r->vehicleCount) && !isNew)) {
    ErrorBox(449, 19056);
    return 45;
  }
  if (splitRead != kRead || split >= r->vehicleCount) split = 0;
  r->splitPos = (int32_t)split;

  const int wait = StrToTime(gF.maxWait, nullptr);
  if (wait < 0 || wait > 86400) {
    ErrorBox(436, 19067);
    return 48;
  }
  r->maxWait = (uint32_t)wait;
  return 0;
}

int ZugDlgFocus(int code, int isNew) {
  if (code >= 10 && code <= 33) return code + 135;
  switch (code) {
    case 2: return isNew ? 141 : -1;
    case 3: return isNew ? -1 : 141;
    case 4: return 140;
    case 6: return 142;
    case 43: return 170;
    case 44: return 171;
    case 45: return 172;
    case 46: return 173;
    case 47: return 174;
    case 48: return 169;
    case 50: return 143;
    case 51:
    case 52:
    case 53: return isNew ? 143 : 180 + (code - 51);
  }
  return -1;
}

INT_PTR CALLBACK DlgF_EditZug(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_PAINT:
      DlgF_Einfach(hwnd, msg, wp, lp);
      DrawZugStrip(hwnd);
      return TRUE;
    case WM_COMMAND: {
      const int id = LOWORD(wp);
      if (HIWORD(wp) != BN_CLICKED) break;
      if (id == 1 || id == 2 || id == 100 || (id >= 120 && id <= 137)) return DlgF_Einfach(hwnd, msg, wp, lp);
      return TRUE;
    }
    case kDlgKey:
      if (wp >= VK_F5 && wp <= VK_F8) {
        const int id = 127 + (int)(wp - VK_F5);
        HWND b = GetDlgItem(hwnd, id);
        // Only an enabled button: a disabled one is an action the train's state forbids (separating or
        // stopping a train in its depot, the vehicle list of an empty composition), which no key may get round.
        if (b && IsWindowEnabled(b)) NuSendMessage(hwnd, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), (LPARAM)b);
        return TRUE;
      }
      break;
  }
  return DlgF_Einfach(hwnd, msg, wp, lp);
}

void CmdNewZug() {
  MakeStartStatic();
  if (Empty(gF.homeDepot)) {
    gF.homeDepot[0] = 0;
    DlgEditItem e = {};
    e.type = DLG_EDIT;
    e.buffer = gF.homeDepot;
    e.capacity = 21;
    e.flags = DLG_EDIT_SPIN;
    e.lowest = e.highest = SPIN_DEPOT_TRACK;
    std::wstring t;
    int caret = 0;
    if (DlgSpinStep(e, &t, &caret, VK_UP)) {
      wcsncpy(gF.homeDepot, t.c_str(), 20);
      gF.homeDepot[20] = 0;
    }
  }
  const int line = FindLinByName(gF.line);
  if (line > 0) swprintf(gF.number, ZUG_NR_BUF, L"%d", (int)NextFreeZugNr((uint32_t)line));
  Composition* comp = GetDlgComposition();
  int focus = -1;
  // Only OK and button 120 remember the choices for the next opening; the dialog reopened after the
  // composition shows them as the user left them, and a Cancel then gives the remembered ones back.
  Choices remembered = ShownChoices();
  for (;;) {
    OptDesc d;
    d.Caption(19380, kHelpNew, focus);
    AddCommonItems(d, true);
    d.TextOn(120, 19124);
    d.TextOn(121, 19125);
    d.OkHelpCancel();
    const int r = RunOptDialog(nullptr, 105, DlgF_EditZug, d.get());
    if (r == 1) {
      ShowChoices(remembered);
      return;
    }
    focus = -1;
    if (r == 121) {
      RememberChoices(d);
      ComposeZug();
      continue;
    }
    if (r != 2 && r != 120) continue;
    RememberChoices(d);
    remembered = ShownChoices();
    ZugRec rec = {};
    rec.cellCount = (uint32_t)FzgLenCells(comp->pairs, comp->count);
    rec.vehicleCount = (uint32_t)comp->count;
    rec.noteLen = 0;
    if (CheckComposition(comp->pairs, comp->count) != 0) {
      ErrorBox(456, 19063);
      continue;
    }
    const int code = ZugDlgToRec(&rec, 1);
    if (code != 0) {
      focus = ZugDlgFocus(code, 1);
      continue;
    }
    const int c = gCreate(comp->pairs, &rec, -1, 0, 0, nullptr);
    if (c == 1) {
      ErrorBox(412, 19062);
      continue;
    }
    if (c != 0) {
      ErrorBox(413, 8005);
      continue;
    }
    SetModified();
    if (r == 120) StartFromDialog(rec.homeLine, rec.number);
    return;
  }
}

int AskFollowMode() {
  wchar_t caption[MSG_TITLE_CAP];
  MsgCaption(19420, caption);
  const int a = MsgDialog(GetText(19421), caption, 458, MSG_QUESTION);
  return a == MSG_YES ? 1 : a == MSG_NO ? 0 : -1;
}

namespace {

/** Everything one `EditZug` call works on. */
struct EditWork {
  ZugRec rec{}, old{};
  Composition oldComp{};
  std::unique_ptr<wchar_t[]> note{new wchar_t[kNoteCap]};
  std::unique_ptr<wchar_t[]> oldNote{new wchar_t[kNoteCap]};
  int x = 0, y = 0, z = 0;
  bool compChanged = false, noteChanged = false;
  wchar_t caption[200] = L"";
};

void MakeCaption(EditWork& w) {
  const ZugRec& r = w.rec;
  wchar_t* c = w.caption;
  const size_t cap = 200;
  swprintf(c, cap, L"%ls", GetText(19380));
  if (w.rec.noteLen > 1) wcsncat(c, GetText(19377), cap - wcslen(c) - 1);
  if (r.flags & ZF_STANDING) {
    int source = 0;
    const WeekTime t = GetTpDepTime(w.x, w.y, w.z, &source);
    // Held by its conditions: the Tp's line condition (source 2 as the Tp module numbers them; 1 is a timed trip).
    wcsncat(c, GetText(t && source == 2 ? 19376 : 19375), cap - wcslen(c) - 1);
    wchar_t tt[40] = L"---";
    if (t) TimeMaskText(t, tt, 40, 0);
    wcsncat(c, tt, cap - wcslen(c) - 1);
  } else if ((r.flags & (ZF_DEPARTING | ZF_BLOCKED)) && r.maxWait >= 1) {
    wcsncat(c, GetText(19374), cap - wcslen(c) - 1);
    wchar_t tt[24];
    TimeToStr(tt, (int)r.waited);
    wcsncat(c, tt, cap - wcslen(c) - 1);
  }
}

void Btn(OptDesc& d, int id, uint16_t text, bool on) {
  if (on) d.TextOn(id, text);
  else d.TextOff(id, text);
}

void AddEditButtons(OptDesc& d, const EditWork& w, int vehicles) {
  const uint32_t f = w.rec.flags;
  const bool depot = (f & ZF_IN_DEPOT) != 0;
  const bool placedOk = CheckZugPlacedNr(w.old.homeLine, w.old.number) < 1;
  Btn(d, 120, 19386, depot);
  Btn(d, 121, 19387, !depot && (f & (0x4 | 0x8 | 0x80 | 0x800 | 0x20000)));
  if (depot) Btn(d, 122, 19389, true);
  else Btn(d, 122, (f & ZF_TO_DEPOT) ? 19399 : 19388, (f & ZF_TO_DEPOT) || !(f & ZF_COUPLE_WAIT));
  Btn(d, 123, depot ? 19391 : 19390, true);
  Btn(d, 124, 19392, !depot);
  Btn(d, 125, (f & ZF_FOLLOWED) ? 19394 : 19393, true);
  Btn(d, 126, (f & ZF_HALTED) ? 19396 : 19395, true);
  const bool split = !depot && placedOk && !(f & ZF_COUPLE_WAIT);
  Btn(d, 127, 19397, split && vehicles > 1 && !(w.rec.attrs & 4));
  Btn(d, 128, 19398, split);
  Btn(d, 129, w.rec.noteLen > 1 ? 19400 : 19401, true);
  Btn(d, 130, 19402, vehicles > 0);
}

/** Follows the train again as it was followed before it was stored. */
void FollowAgain(const EditWork& w, int window) {
  if (!(w.old.flags & (ZF_FOLLOWED | ZF_MANUAL))) return;
  FollowZug(w.rec.homeLine, w.rec.number, (w.old.flags & ZF_MANUAL) ? 1 : 0, 0, window);
}

/** Steps E7..E9: stores the edited train; 0 stored, 1 the train is gone, 3 storing failed, -1 put back unchanged. */
int StoreEdit(EditWork& w) {
  const Composition* comp = GetDlgComposition();
  const int window = GetZugFollowWnd();
  const wchar_t* note = w.rec.noteLen >= 1 ? w.note.get() : nullptr;
  if (w.compChanged) {
    if (DelZug(w.old.homeLine, w.old.number, 0) != 0) {
      ErrorBox(471, 8005);  // the old train stays as it was
      return -1;
    }
    if (gCreate(comp->pairs, &w.rec, w.x, w.y, w.z, note) != 0) {
      ErrorBox(471, 8005);
      const wchar_t* oldNote = w.old.noteLen >= 1 ? w.oldNote.get() : nullptr;
      if (gCreate(w.oldComp.pairs, &w.old, w.x, w.y, w.z, oldNote) != 0) {
        ErrorBox(472, 8005);
        return 1;
      }
      return -1;
    }
    FollowAgain(w, window);
  } else {
    const int index = FindZugIndex(w.old.homeLine, w.old.number);
    if (index < 0) return 1;
    if (SetZugDat(index, &w.rec, note) != 0) {
      ErrorBox(421, 8005);
      return 3;
    }
    if (w.rec.number != w.old.number) FollowAgain(w, window);
  }
  if (memcmp(&w.rec, &w.old, sizeof w.rec) != 0 || w.noteChanged || w.compChanged) {
    SetModified();
    if (w.old.flags & (ZF_FOLLOWED | ZF_MANUAL)) MarkFollowUpdate();
    if (GetZugTxte(nullptr) & (1 | 2 | 32)) RedrawWindows(4 | 8);
  }
  return 0;
}

/** The action of the button that ended the dialog (step E10); result as `EditZug`. */
int RunAction(EditWork& w, int button, int result) {
  const uint32_t line = w.rec.homeLine, nr = w.rec.number, f = w.rec.flags;
  const bool depot = (f & ZF_IN_DEPOT) != 0;
  switch (button) {
    case 121:
      if (f & ZF_COUPLE_WAIT) {
        HaltZug(line, nr);
        ResumeZug(line, nr);
      } else if (f & ZF_HALTED) {
        ResumeZug(line, nr);
      } else {
        ContinueZug(line, nr);
      }
      break;
    case 122:
      if (f & ZF_TO_DEPOT) {
        CancelZugHome(line, nr);
      } else {
        ResumeZug(line, nr);
        if (depot) StartFromDialog(line, nr);
        else SendZugHome(line, nr, 1);
      }
      break;
    case 123: {
      if (!depot) {
        wchar_t caption[MSG_TITLE_CAP];
        MsgCaption(19378, caption);
        // Kept: the record is stored all the same, so a changed number still re-sorts the caller's walk.
        if (MsgDialog(GetText(19379), caption, 473, MSG_QUESTION) != MSG_YES) return result;
      }
      DelZug(line, nr, 1);
      SetModified();
      return 1;
    }
    case 124:
      // A train still partly on its depot track has no way behind it to turn into: say so, not nothing.
      if (!TurnZugNow(line, nr) && CheckZugPlacedNr(line, nr) == 3) ErrorBox(477, 19068);
      break;
    case 125:
      if (f & ZF_FOLLOWED) {
        EndFollowZug();
      } else {
        const int drive = AskFollowMode();
        if (drive >= 0) FollowZug(line, nr, drive, 1, -1);
      }
      break;
    case 126:
      if (f & ZF_HALTED) ResumeZug(line, nr);
      else HaltZug(line, nr);
      break;
    case 127: ZugTrennenDlg(&w.rec); break;
    case 128: StopZugManual(line, nr); break;
  }
  return result;
}

}  // namespace

int EditZug(int index) {
  if (index < 0) return 0;
  auto w = std::make_unique<EditWork>();
  Composition* comp = GetDlgComposition();
  if (!GetZugDat(index, &w->x, &w->y, &w->z, nullptr, comp->pairs, &w->rec, COMPOSE_MAX, 1)) return 0;
  comp->count = (int)(w->rec.vehicleCount > (uint32_t)COMPOSE_MAX ? COMPOSE_MAX : w->rec.vehicleCount);
  // The note is copied at once: the record's pointer belongs to the train.
  w->note[0] = 0;
  uint32_t noteLen = 0;
  if (w->rec.note && w->rec.noteLen >= 1) {
    noteLen = w->rec.noteLen > (uint32_t)kNoteCap ? (uint32_t)kNoteCap : w->rec.noteLen;
    wmemcpy(w->note.get(), w->rec.note, noteLen);
    w->note[noteLen - 1] = 0;
    noteLen = (uint32_t)wcslen(w->note.get()) + 1;
  }
  w->rec.note = nullptr;
  w->rec.noteLen = noteLen;
  w->old = w->rec;
  w->oldComp = *comp;
  wmemcpy(w->oldNote.get(), w->note.get(), kNoteCap);
  // The radios show the train's choices through the remembered ones; a Cancel gives those back, since
  // only the other buttons store what the dialog shows.
  Choices remembered = ShownChoices();
  FillFields(w->rec);
  MakeStartStatic();
  const uint32_t sys = w->rec.trackSystems;
  const uint32_t symbol = (sys & 4) ? 266 : (sys & 2) ? 265 : 264;
  int focus = -1;
  for (;;) {
    MakeCaption(*w);
    OptDesc d;
    d.CaptionStr(w->caption, kHelpEdit, focus);
    AddCommonItems(d, false);
    d.Static(207, 19384);
    d.Static(208, 19385);
    AddEditButtons(d, *w, comp->count);
    d.Preview(0, 268, 192, symbol);
    d.OkHelpCancel();
    const int r = RunOptDialog(nullptr, 106, DlgF_EditZug, d.get());
    focus = -1;
    if (r == 1) {
      ShowChoices(remembered);
      return 0;
    }
    RememberChoices(d);
    remembered = ShownChoices();
    if (r == 120) {
      if (ComposeZug()) {
        w->compChanged = true;
        w->rec.cellCount = (uint32_t)FzgLenCells(comp->pairs, comp->count);
        w->rec.vehicleCount = (uint32_t)comp->count;
      }
      continue;
    }
    if (r == 129) {
      wchar_t* text = w->note.get();
      // The editor's length counts the final 0, as noteLen does.
      if (EditLongText((int)w->rec.noteLen, text, 1)) {
        text[kNoteCap - 1] = 0;
        w->rec.noteLen = NoteIsBlank(text) ? 0 : (uint32_t)wcslen(text) + 1;
        if (w->rec.noteLen == 0) text[0] = 0;
        w->noteChanged = true;
      }
      continue;
    }
    if (r == 130) {
      SetFzgListeZug(w->rec.homeLine, w->rec.number);
      FzgListe(-1);  // the vehicles of the train being edited
      continue;
    }
    if (r != 2 && (r < 121 || r > 128)) continue;
    if (w->compChanged && CheckComposition(comp->pairs, comp->count) != 0) {
      ErrorBox(457, 19063);
      continue;
    }
    ZugRec trial = w->rec;
    const int code = ZugDlgToRec(&trial, 0);
    if (code != 0) {
      focus = ZugDlgFocus(code, 0);
      continue;
    }
    if (r == 122 && !trial.homeDepot && !(trial.flags & (ZF_IN_DEPOT | ZF_TO_DEPOT))) {
      ErrorBox(448, 19055);
      focus = 142;
      continue;
    }
    w->rec = trial;
    const int stored = StoreEdit(*w);
    if (stored == 1 || stored == 3) return stored;
    if (stored < 0) return 0;
    const int result = w->rec.number != w->old.number ? 2 : 0;
    return RunAction(*w, r, result);
  }
}

void EditZugAtCell(int x, int y, int z) {
  const int index = ZugIndexAtCell(x, y, z);
  if (index >= 0) EditZug(index);
}
