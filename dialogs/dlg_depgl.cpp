/**
 * @file dlg_depgl.cpp The depot track dialog (63): name and track, short name, direction, exit value,
 * departure condition and the two installation lists, flags, and how trains use the track and its depot.
 */
#include "dialogs/dlg_depgl.h"

#include <algorithm>
#include <cstdio>
#include <cwchar>
#include <cwctype>
#include <string>
#include <vector>

#include "dialogs/dlg_info.h"
#include "dialogs/optdlg.h"
#include "dialogs/zugtab.h"
#include "network/sigtxt.h"
#include "network/dep.h"
#include "network/depref.h"
#include "objects/info.h"
#include "platform/msgbox.h"
#include "platform/text.h"
#include "ui/dlgitems.h"
#include "sim/uhr.h"
#include "sim/zug.h"
#include "sim/zugdep.h"
#include "views/viewrec.h"

namespace {

const int kNameCap = 20;   // 19 characters: 16 of the name, ':' and the track
const int kShortCap = 5;   // 4 characters
const int kValueCap = 4;   // 3 digits
const int kValueText = 16;  // room for any stored value, shown whole
const int kCondCap = 4200;
// The longest installation list, 100 names of 20 characters with their "+" and ",", is never cut.
const int kListCap = 2201;
const int kValueMax = 600;

// The three list texts stay from one showing to the next: a new track starts with the previous ones.
wchar_t gCond[kCondCap], gLeave[kListCap], gArrive[kListCap];

struct Counts {
  uint32_t homed, standing, depToday, tripsToday, depWeek, tripsWeek, toDepot;
  bool any() const { return homed || standing || depToday || tripsToday || depWeek || tripsWeek || toDepot; }
};

Counts Use(int dep, int track, int x, int y, int z, int weekday) {
  Counts c = {};
  uint32_t standing = 0, toDepot = 0;
  c.homed = CountDepotUse(dep, track, x, y, z, 127, &c.standing, &c.depWeek, &c.tripsWeek, &c.toDepot);
  CountDepotUse(dep, track, x, y, z, 1 << (weekday - 1), &standing, &c.depToday, &c.tripsToday, &toDepot);
  return c;
}

/** What the dialog edits, kept between its showings. */
struct DepForm {
  wchar_t name[kNameCap], shortName[kShortCap], value[kValueText];
  uint32_t dir, flags;
};


/** The position of the first track of the depot named by text, as " x,y,z" after prefix; the prefix alone without one. */
std::wstring WithFirstTrackPos(uint32_t prefix, const wchar_t* text) {
  wchar_t probe[64] = L"";
  if (text) wcsncpy(probe, text, 63);
  probe[63] = 0;
  const int dep = FindDepByName(probe, 0);
  int x = 0, y = 0, z = 0;
  wchar_t msg[160];
  if (dep > 0 && GetDepGlDat(dep, GetDepFirstGl(dep), &x, &y, &z, nullptr, nullptr, nullptr, nullptr, nullptr,
                             nullptr, nullptr, nullptr, nullptr) == 0)
    swprintf(msg, 160, L"%ls: %d,%d,%d", GetText(prefix), x, y, z);
  else
    swprintf(msg, 160, L"%ls", GetText(prefix));
  return msg;
}

/** The lowest track number the depot does not use yet, 0 when it has all 99. */
int FreeDepTrack(int dep) {
  for (int t = 1; t <= DEP_GL_MAX; t++)
    if (!DepGlExists((uint32_t)dep, (uint32_t)t)) return t;
  return 0;
}

/**
 * Reads the value field: thousandths (0, or 1000..600000 for 1..600), -1 for anything else. Empty is 0;
 * a text that is no number is refused rather than read as 0.
 */
int ReadValue(const wchar_t* text) {
  const wchar_t* p = text;
  while (*p == L' ') p++;
  int v = 0;
  for (; *p >= L'0' && *p <= L'9'; p++) {
    v = v * 10 + (*p - L'0');
    if (v > kValueMax) return -1;  // checked per digit, so a long row of digits cannot wrap
  }
  while (*p == L' ') p++;
  return *p ? -1 : v * 1000;
}

/** Whether the track already holds these fields (its name and short name are compared by the caller). */
bool SameTrack(int dep, int track, const DepForm& f, int value, const std::vector<uint32_t>& cond, int condLen,
               const std::vector<int32_t>& leave, int leaveLen, const std::vector<int32_t>& arrive, int arriveLen) {
  std::vector<uint32_t> c(DEP_COND_MAX + 1);
  std::vector<int32_t> l(DEP_LIST_MAX + 1), a(DEP_LIST_MAX + 1);
  int dir = 0, cl = 0, ll = 0, al = 0, v = 0;
  uint32_t flags = 0;
  if (GetDepGlDat(dep, track, nullptr, nullptr, nullptr, &dir, &cl, c.data(), &ll, l.data(), &al, a.data(), &v,
                  &flags) != 0)
    return false;
  return (uint32_t)dir == f.dir && flags == f.flags && v == value && cl == condLen && ll == leaveLen &&
         al == arriveLen && std::equal(c.begin(), c.begin() + cl, cond.begin()) &&
         std::equal(l.begin(), l.begin() + ll, leave.begin()) && std::equal(a.begin(), a.begin() + al, arrive.begin());
}

}  // namespace

int EditDepGl(int x, int y, int z, uint32_t code) {
  if (GetActiveView() < 0) return 0;
  int track = 0;
  const int dep = FindDepAtPos(x, y, z, &track);
  static const uint32_t kDirs[4][2] = {{8, 4}, {2, 1}, {16, 32}, {64, 128}};
  const uint32_t a = kDirs[code & 3][0], b = kDirs[code & 3][1];

  DepForm f = {};
  UhrState u;
  GetUhrState(&u);
  const int weekday = u.weekday >= 1 && u.weekday <= 7 ? u.weekday : 1;
  Counts gl = {}, all = {};
  wchar_t caption[128];
  if (!dep) {
    swprintf(caption, 128, L"%ls", GetText(18261));
  } else {
    wchar_t name[24] = L"", shortName[8] = L"";
    GetDepName(dep, 0, name, shortName);
    swprintf(caption, 128, L"%ls %ls (%ls) %ls %u", GetText(18259), name, shortName, GetText(18260), (unsigned)track);
    GetDepName(dep, -track, f.name, nullptr);
    wcsncpy(f.shortName, shortName, kShortCap - 1);
    std::vector<uint32_t> cond(DEP_COND_MAX);
    std::vector<int32_t> leave(DEP_LIST_MAX), arrive(DEP_LIST_MAX);
    int condLen = 0, leaveLen = 0, arriveLen = 0, value = 0, dir = 0;
    GetDepGlDat(dep, track, nullptr, nullptr, nullptr, &dir, &condLen, cond.data(), &leaveLen, leave.data(),
                &arriveLen, arrive.data(), &value, &f.flags);
    f.dir = (uint32_t)dir;
    SigCondToText(gCond, kCondCap, cond.data(), condLen);
    SigAnlListToText(gLeave, kListCap, leave.data(), leaveLen);
    SigAnlListToText(gArrive, kListCap, arrive.data(), arriveLen);
    if (value) swprintf(f.value, kValueText, L"%u", (unsigned)(value / 1000));
    gl = Use(dep, track, x, y, z, weekday);
    all = Use(dep, 0, x, y, z, weekday);
  }
  if (!dep) wcscpy(f.value, L"");
  const DepForm shown = f;  // the name and short name as they opened: left so, the track keeps its own

  wchar_t todayHead[64], counts[8][24];
  swprintf(todayHead, 64, L"%ls (%ls):", GetText(18273), GetText((uint32_t)(17020 + weekday)));
  swprintf(counts[0], 24, L"%5d", (int)gl.homed);
  swprintf(counts[1], 24, L"%5d", (int)all.homed);
  swprintf(counts[2], 24, L"%5d", (int)gl.standing);
  counts[3][0] = 0;
  swprintf(counts[4], 24, L"%5d/%d", (int)gl.depToday, (int)gl.tripsToday);
  swprintf(counts[5], 24, L"%5d/%d", (int)all.depToday, (int)all.tripsToday);
  swprintf(counts[6], 24, L"%5d/%d", (int)gl.depWeek, (int)gl.tripsWeek);
  swprintf(counts[7], 24, L"%5d/%d", (int)all.depWeek, (int)all.tripsWeek);

  // Which trains can leave here: the track systems of the symbol's style (a train of another stays in its depot).
  std::wstring systems = GetText(19090);
  const uint32_t suits = DepotTrackSystems(code);
  const wchar_t* sep = L" ";
  for (int i = 0; i < 3; i++)
    if (suits & (1u << i)) systems += sep + std::wstring(GetText((uint32_t)(19091 + i))), sep = L", ";
  if (!suits) systems += sep + std::wstring(GetText(19700));

  const uint8_t kSpin = DLG_EDIT_SPIN | DLG_EDIT_TRIM;
  int focus = 140;
  for (;;) {
    OptDesc d;
    d.CaptionStr(caption, dep ? 41005 : 41004, focus);
    for (int i = 0; i < 4; i++) d.Static(190 + i, (uint16_t)(18269 + i));
    d.StaticStr(194, todayHead);
    d.Static(195, 18274);
    for (int i = 0; i < 8; i++) d.StaticStr(196 + i, counts[i]);
    if (gl.any()) d.TextOn(120, 18262); else d.TextOff(120, 18262);
    if (all.any()) d.TextOn(121, 18263); else d.TextOff(121, 18263);
    d.Static(204, 18264);
    d.Static(205, 18265);
    d.Edit(140, f.name, kNameCap, kSpin, SPIN_DEPOT_TRACK, SPIN_DEPOT_TRACK);
    d.Static(206, 18282);
    d.Edit(141, f.shortName, kShortCap, DLG_EDIT_TRIM);
    d.Static(207, 18266);
    d.Button(DLG_RADIO, 400, 0, f.dir != b);
    d.Button(DLG_RADIO, 401, 0, f.dir == b);
    d.Cell(104, 106, a << 8 | a | b, 12);
    d.Cell(104, 122, b << 8 | a | b, 12);
    d.Static(208, 18267);
    // A stored exit beyond 600 units (an older or damaged file, a block text) is shown whole and refused on OK,
    // instead of coming back cut (1000 as 100) and passing the check.
    d.Edit(142, f.value, FieldCapFor(f.value, kValueCap), kSpin, 0, kValueMax);
    d.Static(209, 18290);
    d.Static(210, 18291);
    d.Edit(143, gCond, kCondCap, kSpin, SPIN_SIG_ANL, SPIN_SIG_ANL);
    for (int i = 0; i < 3; i++) d.Static(211 + i, (uint16_t)(18292 + i));
    d.Edit(144, gLeave, kListCap, kSpin, SPIN_SIG_ANL, SPIN_SIG_ANL);
    d.Static(214, 18295);
    d.Edit(145, gArrive, kListCap, kSpin, SPIN_SIG_ANL, SPIN_SIG_ANL);
    d.Button(DLG_CHECK, 474, 18283, (f.flags & DGF_COUNTED) != 0);
    for (int i = 0; i < 5; i++) d.Button(DLG_RADIO, 402 + i, (uint16_t)(18275 + i), false);
    DlgSetTicked(d.get(), (f.flags & DGF_BOUND) ? 403 : (f.flags & DGF_OWN_DEST) ? 404 : 402, true);
    DlgSetTicked(d.get(), (f.flags & DGF_NO_ENTRY) ? 406 : 405, true);
    d.Button(DLG_CHECK, 475, 18284, !(f.flags & DGF_KEEP_LIN));
    d.Button(DLG_CHECK, 476, 18285, !(f.flags & DGF_KEEP_KIND));
    d.Button(DLG_CHECK, 477, 18286, !(f.flags & DGF_KEEP_CAT));
    d.OkHelpCancel();
    d.TextOn(103, GetInfoLen(x, y, z) > 0 ? 2200 : 2201);
    d.Preview(0, 224, 130, code);
    d.StaticStr(215, systems.c_str());
    focus = 140;

    const int r = RunOptDialog(nullptr, 63, DlgF_Einfach, d.get());
    if (r == 1) return 0;
    f.dir = d.Checked(401) ? b : a;
    f.flags = d.Checked(403) ? DGF_BOUND : d.Checked(404) ? DGF_OWN_DEST : 0;
    if (d.Checked(406)) f.flags |= DGF_NO_ENTRY;
    if (d.Checked(474)) f.flags |= DGF_COUNTED;
    if (!d.Checked(475)) f.flags |= DGF_KEEP_LIN;
    if (!d.Checked(476)) f.flags |= DGF_KEEP_KIND;
    if (!d.Checked(477)) f.flags |= DGF_KEEP_CAT;
    if (r == 103) {
      EditInfoAtPos(x, y, z, 1);  // the track stays as it was: nothing typed here is stored
      return 0;
    }
    if (r == 120 || r == 121) {
      // No line pattern: every line (an empty text would be a pattern that no line name matches).
      ZugTabelle(nullptr, (uint32_t)dep, r == 120 ? (uint32_t)track : 0, 127, 0);
      return 0;
    }
    if (r != 2) return 0;

    const int value = ReadValue(f.value);
    if (value < 0) {
      ErrorBox(311, 18091);
      focus = 142;
      continue;
    }
    std::vector<uint32_t> cond(DEP_COND_MAX + 1);
    std::vector<int32_t> leave(DEP_LIST_MAX + 1), arrive(DEP_LIST_MAX + 1);
    const int condLen = ParseSigCond(gCond, cond.data());
    if (condLen < 0) {
      focus = 143;
      continue;
    }
    const int leaveLen = ParseSigAnlList(gLeave, leave.data());
    if (leaveLen < 0) {
      focus = 144;
      continue;
    }
    const int arriveLen = ParseSigAnlList(gArrive, arrive.data());
    if (arriveLen < 0) {
      focus = 145;
      continue;
    }

    wchar_t ref[kNameCap + 4];
    wcscpy(ref, f.name);
    uint32_t trackWord = 0;
    if (!dep) {
      // A depot named alone keeps track 0 here: its first track is not the one the user is adding.
      const int found = WaehleDepGl(ref, DRF_NAME_REQUIRED | DRF_OFFER_PICK | DRF_UNKNOWN_OK | DRF_KEEP_ZERO, 314,
                                    313, &trackWord, nullptr);
      wcscpy(f.name, ref);  // the pick writes its reference there
      if (found < 0) continue;
      int tr = (int)(trackWord & ~DEP_REF_MARK);
      // The depot named, by its name or short name, also when the typed track is one it does not have yet.
      wchar_t work[kNameCap + 4];
      wcscpy(work, f.name);
      const int existing = found > 0 ? found : FindDepByName(work, 0);
      wchar_t depName[24] = L"";
      if (existing > 0) {
        wchar_t q[160];
        GetDepName(existing, 0, depName, nullptr);
        swprintf(q, 160, L"%ls \"%ls\" %ls", GetText(18280), depName, GetText(18281));
        if (AskBox(316, q, 0) != MSG_YES) return 0;
        if (tr == 0) tr = FreeDepTrack(existing);
        if (tr == 0) {
          ErrorBox(367, 18049);  // a number of its own: 304 is the line table's memory message
          continue;
        }
      } else if (tr == 0) {
        tr = 1;
      }
      wcscpy(work, f.name);
      const int rc = NewDepGl(x, y, z, tr, work);
      wcscpy(work, f.name);
      const int nr = FindDepByName(work, tr);
      if (rc == 1) {
        SetDepGlDir(nr, tr, f.dir);
        return 1;
      }
      if (rc == 3) {
        ErrorBox(315, 18019);
        continue;
      }
      if (rc == 8) {
        ErrorBox(322, 8005);
        continue;
      }
      if (rc != 0) continue;
      // A track added to a depot leaves the depot's name as it is, however the reference spelt it.
      const int sr = SetDepGlDat(nr, existing > 0 ? depName : f.name, f.shortName, tr, tr, f.dir, condLen, cond.data(),
                                 leaveLen, leave.data(), arriveLen, arrive.data(), value, f.flags);
      // Every refusal gets 305 (a position where a depot bears the name): a track without its fields is no success.
      if (sr == 0) return 1;
      // The refused track goes again: Cancel then leaves none, and the next OK stores every field anew.
      DelDepGl(nr, tr);
      const bool byName = sr == 3;
      ErrorBoxText(305, WithFirstTrackPos(18026, byName ? f.name : f.shortName).c_str());
      focus = byName ? 140 : 141;
      continue;
    }

    // Storing what the track holds would only mark the layout changed.
    if (wcscmp(f.name, shown.name) == 0 && wcscmp(f.shortName, shown.shortName) == 0 &&
        SameTrack(dep, track, f, value, cond, condLen, leave, leaveLen, arrive, arriveLen))
      return 1;
    const int found = WaehleDepGl(ref, DRF_OFFER_PICK | DRF_UNKNOWN_OK, 327, 0, &trackWord, nullptr);
    wcscpy(f.name, ref);
    if (found < 0) continue;
    int tr = (int)(trackWord & ~DEP_REF_MARK);
    if (tr == 0) tr = 1;
    const int sr = SetDepGlDat(dep, f.name, f.shortName, track, tr, f.dir, condLen, cond.data(), leaveLen,
                               leave.data(), arriveLen, arrive.data(), value, f.flags);
    if (sr == 0) return 1;
    if (sr == 4) {
      const int dr = DelDepGl(dep, track);
      static const struct {
        int rc, msg, text;
      } kUsed[] = {{2, 324, 18022}, {3, 325, 18023}, {4, 326, 18024}, {5, 335, 18043}};
      bool shown = false;
      for (const auto& k : kUsed)
        if (k.rc == dr) {
          ErrorBox((MsgNo)k.msg, (uint32_t)k.text);
          shown = true;
        }
      if (!shown) return 1;
      continue;
    }
    if (sr == 9 || sr == 19) {
      wchar_t probe[kNameCap + 4];
      wcscpy(probe, f.name);
      const int other = sr == 19 ? dep : FindDepByName(probe, tr);
      int ox = 0, oy = 0, oz = 0;
      GetDepGlDat(other, tr, &ox, &oy, &oz, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                  nullptr);
      wchar_t msg[160];
      swprintf(msg, 160, L"%ls: %d,%d,%d", GetText(18008), ox, oy, oz);
      ErrorBoxText(303, msg);
      continue;
    }
    const bool byName = sr == 3;
    ErrorBoxText(323, WithFirstTrackPos(18026, byName ? f.name : f.shortName).c_str());
    focus = byName ? 140 : 141;
  }
}
