/** @file dlg_opt.cpp The option dialogs: each maps its controls to the owning modules' options by tables. */
#include "dialogs/dlg_opt.h"

#include <cwchar>

#include "dialogs/dlg_hst.h"
#include "dialogs/dlg_sigelem.h"
#include "dialogs/optdlg.h"
#include "graphics/grafik.h"
#include "network/condtxt.h"
#include "network/sig.h"
#include "objects/sound.h"
#include "platform/charconv.h"
#include "platform/cursors.h"
#include "platform/hookwire.h"
#include "platform/msgbox.h"
#include "platform/nu.h"
#include "platform/numtime.h"
#include "platform/str.h"
#include "platform/trace.h"
#include "network/dispflags.h"
#include "network/edflags.h"
#include "sim/zug.h"
#include "views/anim.h"
#include "views/blockmark.h"
#include "views/redraw.h"
#include "views/vehras.h"
#include "viewer/viewer.h"

namespace {

// Null means RedrawWindows; Redraw tests it at each call, so a hook set through SetOptRedrawHook
// takes effect from the next redraw on.
OptRedrawFn gRedraw = nullptr;
// Starts with null members, so code that calls one must test it first; Mode and FrameRate do this
// for the hooks passed through them and give 0 instead.
OptAppHooks gApp = {};

/** A mode call of the file module (1 / 2 set, others read); 0 without the hook. */
int Mode(int (*fn)(int), int mode) { return fn ? fn(mode) : 0; }
// EditAnzeigeOpt passes -1 to read the rate and a number from 1 to 60 to set it. Without the hook
// it reads 0, which lies outside the field's range, so an untouched field sets nothing.
int FrameRate(int value) { return gApp.setFrameRate ? gApp.setFrameRate(value) : 0; }
const UINT kDlgKey = WM_USER + 2;  // a key the keyboard filter hands to the active dialog

void Redraw(int flags) {
  if (gRedraw)
    gRedraw(flags);
  else
    RedrawWindows(flags);
}

/** A check box bound to an on/off option of another module. */
struct CheckOpt {
  int control;
  uint16_t text;
  // Plain function pointers, so the table rows can use captureless lambdas. Those that need gApp
  // look it up when they run, not when the table is built, and so follow a later SetOptAppHooks.
  int (*get)();
  void (*set)(int on);
};

/** A check box or radio bound to bits of an option word. */
struct BitOpt {
  int control;
  uint16_t text;
  int bits;
};

/** A radio group over some bits of a word; shown is the radio whose bits match, else the fallback. */
struct RadioGroup {
  // Borrowed, not copied: the array must outlive the group. The tables passed to Group are
  // constants at namespace scope.
  const BitOpt* radios;
  int count;
  int fallback;  // index of the radio shown when no radio matches
  // The bits the group owns, the union of its radios' bits. For kMausLevel that is 0 | 48 | 16 =
  // 48. Shown compares under this mask and Read clears it, so bits of other groups in the same
  // word don't disturb the match and survive the update.
  int Mask() const {
    int m = 0;
    for (int i = 0; i < count; i++) m |= radios[i].bits;
    return m;
  }
  // Compares the whole masked value, not single bits, so a radio with bits 0 matches when the
  // group's bits are all clear. With kMausLevel, word 25 gives 25 & 48 = 16 and shows 406; word 32
  // matches no row and shows the fallback, 404.
  int Shown(int word) const {
    for (int i = 0; i < count; i++)
      if ((word & Mask()) == radios[i].bits) return radios[i].control;
    return radios[fallback].control;
  }
  // Ticks exactly one radio, because Shown returns one control number and the numbers within a
  // table differ.
  void Add(OptDesc* d, int word) const {
    const int shown = Shown(word);
    for (int i = 0; i < count; i++) d->Button(DLG_RADIO, radios[i].control, radios[i].text, radios[i].control == shown);
  }
  /** The word with the group's bits from the ticked radio (unchanged when none is ticked). */
  int Read(OptDesc* d, int word) const {
    // With word 25 and radio 405 of kMausLevel ticked, the result is (25 & ~48) | 48 = 57: bits 1
    // and 8 stay, the level bits are replaced. A combination that no radio stands for is therefore
    // replaced by the ticked radio's bits on OK, even if the user touched nothing.
    for (int i = 0; i < count; i++)
      if (d->Checked(radios[i].control)) return (word & ~Mask()) | radios[i].bits;
    return word;
  }
};

// Takes the count from the array type, so adding a row to a table needs no change here. The
// fallback is an index, not a control number, and must be below N.
template <size_t N>
RadioGroup Group(const BitOpt (&radios)[N], int fallback) {
  return RadioGroup{radios, (int)N, fallback};
}

void AddChecks(OptDesc* d, const CheckOpt* rows, int n) {
  for (int i = 0; i < n; i++) d->Button(DLG_CHECK, rows[i].control, rows[i].text, rows[i].get() != 0);
}

void AddBitChecks(OptDesc* d, const BitOpt* rows, int n, int word) {
  for (int i = 0; i < n; i++) d->Button(DLG_CHECK, rows[i].control, rows[i].text, (word & rows[i].bits) != 0);
}

// Changes the rows' own bits and passes the rest of the word through. Callers can thus chain it
// with RadioGroup::Read on one word, in either order, as long as the tables share no bits.
int ReadBitChecks(OptDesc* d, const BitOpt* rows, int n, int word) {
  for (int i = 0; i < n; i++) word = d->Checked(rows[i].control) ? word | rows[i].bits : word & ~rows[i].bits;
  return word;
}

/** A whole number in lo..hi that the field holds alone, read by `ReadFieldInt` or `ReadFieldIntAuto`; false otherwise. */
bool ReadInt(const wchar_t* text, bool (*read)(const wchar_t*, int*), int lo, int hi, int* out) {
  int v = 0;
  // On failure *out keeps its value, so the caller's preset stays in force.
  if (!read(text, &v) || v < lo || v > hi) return false;
  *out = v;
  return true;
}

//--- Dialog 70: mouse and pointer

// Bit 1: the right button pressed at the edge scrolls; bit 8: a left drag moves the view; bits 16 and 32:
// releasing one button while the other is held changes the level (32 swaps up and down).
const BitOpt kMausBorder[] = {{400, 18802, 0}, {401, 18803, 1}};
const BitOpt kMausChecks[] = {{470, 18805, 8}};
const BitOpt kMausLevel[] = {{404, 18812, 0}, {405, 18813, 16 | 32}, {406, 18814, 16}};
const BitOpt kMausStyle[] = {{402, 18807, CUR_STYLE_OWN}, {403, 18808, CUR_STYLE_SYSTEM}};

//--- Dialog 71: editing

const CheckOpt kEditorChecks[] = {
    {470, 17601, [] { return gApp.getIniOnExit ? gApp.getIniOnExit() : 0; },
     [](int on) {
       if (gApp.setIniOnExit) gApp.setIniOnExit(on);
     }},
    {471, 17602, GetSymCatMode, SetSymCatMode},
    {472, 17603, GetStoreHst, SetStoreHst},
    {473, 17604, GetStoreSigA, SetStoreSigA},
    // Switching auto-join keeps the installation it joins.
    {474, 17608, [] { return GetCurSigAnl(nullptr); },
     [](int on) {
       // The number is read back first because SetCurSigAnl takes both values; passing 0 would
       // replace the stored installation.
       uint32_t nr = 0;
       GetCurSigAnl(&nr);
       SetCurSigAnl(on, nr);
     }},
    {475, 17605, [] { return ConfirmMode(0) == 1 ? 1 : 0; }, [](int on) { ConfirmMode(on ? 1 : 2); }},
    {476, 17606, [] { return LinCondTextOpt(0); }, [](int on) { LinCondTextOpt(on ? 1 : 2); }},
    {477, 17607, [] { return GetZeitTrennz() == L':' ? 1 : 0; }, [](int on) { SetZeitTrennz(on ? L':' : 0); }},
};
// The radios' mask is 3, so a stored 3 matches none of them and shows the fallback, 405.
const BitOpt kBlockLevels[] = {{405, 17621, 0}, {406, 17622, 1}, {407, 17623, 2}};

//--- Dialog 183: files

const CheckOpt kDateiChecks[] = {
    {470, 17821, [] { return gApp.getFileDlgStyle && gApp.getFileDlgStyle() == 'X' ? 1 : 0; },
     [](int on) {
       // Styles are stored as letters: 'X' shows as ticked, anything else as unticked, and OK then
       // writes 'N'.
       if (gApp.setFileDlgStyle) gApp.setFileDlgStyle(on ? 'X' : 'N');
     }},
    {471, 17822, [] { return Mode(gApp.optWarnBlank, 0) == 1 ? 1 : 0; }, [](int on) { Mode(gApp.optWarnBlank, on ? 1 : 2); }},
    {472, 17823, [] { return Mode(gApp.netEmbedFiles, 0) == 1 ? 1 : 0; }, [](int on) { Mode(gApp.netEmbedFiles, on ? 1 : 2); }},
};
// The bits double as the mode passed to the hook, where 1 and 2 set and 0 reads. If the read gives
// 0, as it does without the hook, nothing matches and the fallback 410 is shown.
const BitOpt kAddOnModes[] = {{410, 17827, 1}, {411, 17828, 2}};
// Autosave off, on only when modified, on always: the radios set the interval's use and bit 1.
const BitOpt kAutoSaveOn[] = {{401, 17837, 1}, {402, 17838, 0}};
// Uses bit 2 of the same word whose bit 1 belongs to kAutoSaveOn, so the two groups can be read
// one after the other.
const BitOpt kAutoSaveSim[] = {{403, 17841, 2}, {404, 17842, 0}};

/** A field of dialog 183 refused on OK: its message, text and the edit field focused. */
struct DateiRefusal {
  int msg;
  uint32_t text;
  int focus;
};
// The last number is the control of the edit field whose text failed; it must match the number
// given to d.Edit in EditDateiOpt.
const DateiRefusal kBackupBad = {319, 18027, 140};
const DateiRefusal kRecentBad = {329, 18039, 141};
const DateiRefusal kCpAnsiBad = {358, 18041, 142};
const DateiRefusal kCpUniBad = {359, 18041, 143};
const DateiRefusal kAutoSaveBad = {357, 18044, 144};

/** A code page field: empty or unreadable -1; a number must be one the conversions use. */
bool ReadCodePage(const wchar_t* text, int* cp) {
  int v = 0;
  // swscanf gives EOF for an empty text and 0 when no digits start it; both differ from 1 and so
  // end as -1 rather than as an error.
  if (swscanf(text, L"%d", &v) != 1) {
    *cp = -1;
    return true;
  }
  if (CodePageClass(v) != 1) return false;
  *cp = v;
  return true;
}

// The counterpart of ReadCodePage: -1 becomes an empty field, which reads back as -1 when left
// alone.
void CodePageText(int cp, wchar_t* buf, int cap) {
  if (cp == -1)
    buf[0] = 0;
  else
    swprintf(buf, cap, L"%d", cp);
}

//--- Dialog 182: sounds

const BitOpt kSoundChecks[] = {
    {471, 17862, SOUNDOPT_CLICK}, {472, 17863, SOUNDOPT_ALARM},  {473, 17864, SOUNDOPT_T},
    {474, 17866, SOUNDOPT_A},     {475, 17867, SOUNDOPT_SIGNAL},
};
const BitOpt kSoundZug[] = {{400, 17871, SOUNDOPT_ALL_ZUG}, {401, 17872, SOUNDOPT_FOLLOWED}, {402, 17873, 0}};

//--- Dialog 72: display

const CheckOpt kAnzeigeChecks[] = {
    {470, 17921, GetInfoMarkersOn, SetInfoMarkersOn},
    {471, 17922, GetLogMarkersOn, SetLogMarkersOn},
    {472, 17923, GetShowSigElemK, SetShowSigElemK},
    {473, 17938, GetShowSige, SetShowSige},
    {474, 17937, GetShowLfst, SetShowLfst},
    {475, 17939, GetShowAnzHst, SetShowAnzHst},
    {476, 17936, GetShowRangp, SetShowRangp},
    {477, 17924, GetShowLwx, SetShowLwx},
    {478, 17925, GetShowTxte, SetShowTxte},
    {479, 17933, [] { return BlockMode(3) == 1 ? 1 : 0; }, [](int) { BlockMode(2); }},
    {480, 17928, GetSchotter, SetSchotter},
    {481, 17929, GetFwH2O, SetFwH2O},
    {482, 17930, GetFwBus, SetFwBus},
    {483, 17931, [] { return GetSimDisplay() || GetSigBlink() ? 1 : 0; },
     [](int on) {
       // One box stands for two settings. It shows ticked when either is on, and a change sets
       // both alike.
       SetSimDisplay(on);
       SetSigBlink(on);
     }},
    {484, 17932, [] { return GetAnimSetting() ? 1 : 0; },
     [](int on) {
       // A nonzero mask shows as ticked, but ticking writes 31, so a partial mask can't be
       // restored through this box.
       SetAnimSetting(on ? 31 : 0);
       RebuildAnim(6, -1, 0, 0, 0);  // every cells view
     }},
    {485, 17934, [] { return GetVehDoorsOff() ? 0 : 1; }, [](int on) { SetVehDoorsOff(on ? 0 : 1); }},
};
const BitOpt kZugTxteChecks[] = {{490, 17971, 1}, {491, 17972, 2}, {492, 17973, 32}, {493, 17974, 4}};
// These bits share a word with kZugTxteChecks, which uses 1, 2, 4 and 32. The two tables must stay
// disjoint, since EditAnzeigeOpt reads both into one value.
const BitOpt kZugTxteWhere[] = {{410, 17975, 8}, {411, 17976, 16}, {412, 17977, 8 | 16}};
const BitOpt kObjTxteChecks[] = {
    {500, 17941, 0x100}, {501, 17942, 0x1},  {502, 17960, 0x40000}, {503, 17961, 0x4000}, {504, 17962, 0x2},
    {505, 17943, 0x4},   {506, 17949, 0x200}, {507, 17950, 0x400},  {508, 17945, 0x8},    {509, 17946, 0x10},
    {510, 17951, 0x800}, {511, 17953, 0x1000}, {512, 17947, 0x20},  {513, 17954, 0x8000},
};
// Shares its word with kObjTxteChecks, which must keep clear of 64 and 128.
const BitOpt kObjTxteWhere[] = {{420, 17955, 64}, {421, 17956, 128}, {422, 17957, 64 | 128}};
const BitOpt kZoomRadios[] = {{400, 17982, 1}, {401, 17983, 2}, {402, 17984, 4}};

template <class T, size_t N>
constexpr int Count(const T (&)[N]) {
  return (int)N;
}

}  // namespace

// Copies the table, so the caller's struct may go afterwards, though the functions must stay
// valid. Null clears all hooks, and the dialogs then fall back on their defaults.
void SetOptAppHooks(const OptAppHooks* hooks) {
  HookNoteSet(__func__, hooks != nullptr);
  gApp = hooks ? *hooks : OptAppHooks{};
}

// Returns the live table, not a copy: a reference kept by the caller shows the hooks of a later
// SetOptAppHooks.
const OptAppHooks& GetOptAppHooks() { return gApp; }

// Returns the previous hook so that a caller can put it back; null returns to RedrawWindows.
OptRedrawFn SetOptRedrawHook(OptRedrawFn fn) {
  HookNoteSet(__func__, fn != nullptr);
  OptRedrawFn old = gRedraw;
  gRedraw = fn;
  return old;
}

// Border, check and level rows all share the one option word. On OK it passes through border.Read,
// ReadBitChecks and level.Read in turn, each replacing its own bits (1, 8 and 48), so other bits
// keep their stored value. Any ending but OK returns before a setter runs.
int EditMausOpt() {
  const int bits = GetMausOpt();
  wchar_t delay[12];  // room for any stored number: a field is never narrower than the text it shows
  swprintf(delay, 12, L"%d", GetScrollDelay());
  const RadioGroup border = Group(kMausBorder, 0), level = Group(kMausLevel, 0), style = Group(kMausStyle, 0);
  OptDesc d;
  d.Caption(18800, 41039, -1);
  d.Static(190, 18801);
  border.Add(&d, bits);
  d.Static(193, 18804);
  d.Edit(143, delay, FieldCapFor(delay, 5), DLG_EDIT_SPIN | DLG_EDIT_TRIM, 10, 100);
  AddBitChecks(&d, kMausChecks, Count(kMausChecks), bits);
  d.Static(191, 18806);
  style.Add(&d, GetCursorStyle());
  d.Static(194, 18810);
  d.Static(195, 18811);
  level.Add(&d, bits);
  d.Static(196, 18815);
  d.OkHelpCancel();
  const int rc = RunOptDialog(nullptr, 70, DlgF_Einfach, d.get());
  if (rc != 2) return rc;
  int nb = border.Read(&d, bits);
  nb = ReadBitChecks(&d, kMausChecks, Count(kMausChecks), nb);
  nb = level.Read(&d, nb);
  SetMausOpt(nb);
  int ms = -1;  // not a number in range: the default
  if (!ReadInt(delay, ReadFieldInt, 10, 100, &ms)) ms = -1;
  SetScrollDelay(ms);
  SetCursorStyle(style.Read(&d, GetCursorStyle()));
  return rc;
}

int EditEditorOpt() {
  const int levels = GetBlockLevels();
  const RadioGroup mode = Group(kBlockLevels, 0);
  OptDesc d;
  d.Caption(17600, 41040, -1);
  AddChecks(&d, kEditorChecks, Count(kEditorChecks));
  d.Static(198, 17620);
  mode.Add(&d, levels);
  d.OkHelpCancel();
  const int rc = RunOptDialog(nullptr, 71, DlgF_Einfach, d.get());
  if (rc != 2) return rc;
  // Calls each setter, changed or not, so a setter in kEditorChecks must stand being given the
  // value it already has. EditAnzeigeOpt works differently and sets changed boxes alone.
  for (const CheckOpt& c : kEditorChecks) c.set(d.Checked(c.control) ? 1 : 0);
  const int newLevels = mode.Read(&d, levels);
  if (newLevels != levels) SetBlockLevels(newLevels, 1);
  return rc;
}

// Runs the dialog until all fields are valid or it ends without OK. Nothing is stored before the
// whole set of checks has passed, so a refused field leaves the options untouched. The text arrays
// serve as the fields' buffers and must live as long as the loop; a rerun shows what was typed.
int EditDateiOpt(HWND parent) {
  int interval = 0;
  const int autoBits = gApp.getAutoSave ? gApp.getAutoSave(&interval) : 0;
  const int recent = gApp.optRecentFiles ? gApp.optRecentFiles(-1, 0) : 0;
  // The hook packs two values: the low 31 bits hold the count and the sign bit the state of box
  // 481. 0x80000008 gives count 8 and a ticked box.
  const int recentCount = recent & 0x7FFFFFFF, recentTest = recent < 0 ? 1 : 0;
  // Room for any stored number: a field is never narrower than the text it shows.
  wchar_t backups[12], count[12], cpAnsi[12], cpUni[12], every[10];
  swprintf(backups, 12, L"%d", gApp.getBackupCount ? gApp.getBackupCount() : 0);
  swprintf(count, 12, L"%d", recentCount);
  CodePageText(CP_AnsiUni, cpAnsi, 12);
  CodePageText(CP_UniAnsi, cpUni, 12);
  wchar_t time[24];
  TimeToStr(time, interval);
  wcsncpy(every, time, 9);  // "hh:mm:ss" fits; the field takes nine characters
  // wcsncpy writes no terminator when the source has nine characters or more, so it is set by
  // hand.
  every[9] = 0;
  const RadioGroup addOn = Group(kAddOnModes, 0), autoOn = Group(kAutoSaveOn, 0), autoSim = Group(kAutoSaveSim, 0);

  OptDesc d;
  d.Caption(17820, 41041, -1);
  AddChecks(&d, kDateiChecks, Count(kDateiChecks));
  d.Static(198, 17826);
  addOn.Add(&d, Mode(gApp.optAddOnList, 0));
  d.Static(191, 17832);
  d.Edit(141, count, FieldCapFor(count, 4), DLG_EDIT_SPIN | DLG_EDIT_TRIM, 0, 32);
  d.Button(DLG_CHECK, 481, 17833, recentTest != 0);
  d.Static(190, 17845);
  if (IsViewer) {
    // The viewer makes no backups and no autosave: those fields show empty and disabled.
    backups[0] = every[0] = 0;
    d.Edit(140, backups, 6, DLG_EDIT_OFF | DLG_EDIT_TRIM);
    d.Static(195, 17835);
    d.Put(DlgButtonItem{DLG_RADIO, 0, 400, 17836, DLG_BTN_OFF, 0});
    for (const BitOpt& r : kAutoSaveOn) d.Put(DlgButtonItem{DLG_RADIO, 0, (uint16_t)r.control, r.text, DLG_BTN_OFF, 0});
    d.Static(196, 17839);
    d.Edit(144, every, 10, DLG_EDIT_OFF | DLG_EDIT_TRIM);
    d.Static(197, 17840);
    for (const BitOpt& r : kAutoSaveSim) d.Put(DlgButtonItem{DLG_RADIO, 0, (uint16_t)r.control, r.text, DLG_BTN_OFF, 0});
  } else {
    d.Edit(140, backups, FieldCapFor(backups, 6), DLG_EDIT_SPIN | DLG_EDIT_TRIM, 0, 1000);
    d.Static(195, 17835);
    // Off has no bit of its own: it is stored as interval 0. That is why radio 400 is added here
    // and is missing from kAutoSaveOn.
    d.Button(DLG_RADIO, 400, 17836, interval == 0);
    if (interval) {
      autoOn.Add(&d, autoBits);
    } else {
      // autoOn.Add would tick 401 or 402 next to the ticked 400, so with autosave off both are
      // added unticked.
      for (const BitOpt& r : kAutoSaveOn) d.Button(DLG_RADIO, r.control, r.text, false);
    }
    d.Static(196, 17839);
    d.Edit(144, every, 10, DLG_EDIT_TRIM);
    d.Static(197, 17840);
    autoSim.Add(&d, autoBits);
  }
  d.Static(192, 17850);
  d.Static(193, 17851);
  d.Edit(142, cpAnsi, FieldCapFor(cpAnsi, 7), DLG_EDIT_TRIM);
  d.Static(194, 17852);
  d.Edit(143, cpUni, FieldCapFor(cpUni, 7), DLG_EDIT_TRIM);
  d.OkHelpCancel();

  for (;;) {
    const int rc = RunOptDialog(parent, 183, DlgF_DateiOpt, d.get());
    if (rc != 2) return rc;
    const DateiRefusal* bad = nullptr;
    int nBackups = 0, nRecent = 0, cpA = -1, cpU = -1, seconds = 0;
    // False in the viewer, so the disabled interval field is neither checked nor read below.
    const bool on = !IsViewer && !d.Checked(400);
    // The chain stops at the first bad field, so one message appears per OK and the focus goes to
    // that field. The interval is parsed last and only when autosave is on; its limit 86399 is
    // 23:59:59. With autosave off, seconds stays 0 and the field's text doesn't matter.
    if (!IsViewer && !ReadInt(backups, ReadFieldIntAuto, 0, 1000, &nBackups))
      bad = &kBackupBad;
    else if (!ReadInt(count, ReadFieldInt, 0, 32, &nRecent))
      bad = &kRecentBad;
    else if (!ReadCodePage(cpAnsi, &cpA))
      bad = &kCpAnsiBad;
    else if (!ReadCodePage(cpUni, &cpU))
      bad = &kCpUniBad;
    else if (on && ((seconds = StrToTime(every, nullptr)) < 1 || seconds > 86399))
      bad = &kAutoSaveBad;
    if (bad) {
      ErrorBox(bad->msg, bad->text);
      d.SetFocus(bad->focus);
      continue;
    }
    if (gApp.setBackupCount && !IsViewer) gApp.setBackupCount(nBackups);
    const int test = d.Checked(481) ? 1 : 0;
    if ((nRecent != recentCount || test != recentTest) && gApp.optRecentFiles) gApp.optRecentFiles(nRecent, test);
    CP_AnsiUni = cpA;
    CP_UniAnsi = cpU;
    for (const CheckOpt& c : kDateiChecks) c.set(d.Checked(c.control) ? 1 : 0);
    Mode(gApp.optAddOnList, addOn.Read(&d, Mode(gApp.optAddOnList, 0)));
    // The viewer leaves before the autosave step; its radios were shown disabled and unticked and
    // carry no choice.
    if (IsViewer) return 0;
    int bits = autoSim.Read(&d, autoBits);
    if (on) bits = autoOn.Read(&d, bits);  // off keeps bit 1 for the next time it is switched on
    // The interval also carries the on/off state: 0 stores autosave as off, which the next opening
    // shows as radio 400.
    return gApp.setAutoSave ? gApp.setAutoSave(bits, on ? seconds : 0) : 1;
  }
}

void DateiOptButton(HWND dlg) { EditDateiOpt(dlg); }

// Handles Ctrl with F2, F3, F4 or F5 as trace levels 1, 2, 3 and 0 and shows the value TraceLevel
// returns. Returning TRUE marks the key as handled; all else goes on to DlgF_Einfach, including
// the same keys without Ctrl.
INT_PTR CALLBACK DlgF_DateiOpt(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  // A negative key state means the key is down, as with GetKeyState.
  if (msg == kDlgKey && NuGetKeyState(VK_CONTROL) < 0) {
    static const struct {
      WPARAM key;
      int level;
    } kTraceKeys[] = {{VK_F2, 1}, {VK_F3, 2}, {VK_F4, 3}, {VK_F5, 0}};
    for (const auto& k : kTraceKeys) {
      if (wp != k.key) continue;
      wchar_t text[40];
      swprintf(text, 40, L"Trace_Level=%d", TraceLevel(k.level));
      TraceBox(text);
      return TRUE;
    }
  }
  return DlgF_Einfach(hwnd, msg, wp, lp);
}

int EditSoundOpt() {
  const int on = SoundOpt(SOUNDOPT_GET_ON, 0), bits = SoundOpt(SOUNDOPT_GET_BITS, 0);
  // Fallback 2 is the radio with bits 0. With both train bits set no radio would match and this
  // one would be shown, which is why the word is reduced to one bit before Add. On OK, Read clears
  // both bits and sets those of the ticked radio.
  const RadioGroup zug = Group(kSoundZug, 2);
  OptDesc d;
  d.Caption(17860, 41033, -1);
  d.Button(DLG_CHECK, 470, 17880, on != 0);
  d.Static(190, 17861);
  AddBitChecks(&d, kSoundChecks, Count(kSoundChecks), bits);
  d.Static(191, 17870);
  // Bit 4 wins over bit 64 when both are set.
  zug.Add(&d, bits & SOUNDOPT_ALL_ZUG ? SOUNDOPT_ALL_ZUG : bits);
  d.OkHelpCancel();
  const int rc = RunOptDialog(nullptr, 182, DlgF_Einfach, d.get());
  if (rc != 2) return rc;
  const int newOn = d.Checked(470) ? 1 : 0;
  const int newBits = zug.Read(&d, ReadBitChecks(&d, kSoundChecks, Count(kSoundChecks), bits));
  SoundOpt(SOUNDOPT_SET_ON, newOn);
  SoundOpt(SOUNDOPT_SET_BITS, newBits);
  // Runs after both options are stored, and needs the main switch as well as one of the two train
  // bits: with box 470 unticked it passes 0 whichever radio is chosen.
  SetAllZugSounds(newOn && (newBits & (SOUNDOPT_ALL_ZUG | SOUNDOPT_FOLLOWED)) ? 1 : 0);
  return rc;
}

int EditAnzeigeOpt() {
  // The line counts aren't edited here; they are fetched so that SetZugTxte and SetObjTxte can be
  // given them back unchanged.
  int zugLines = 0, objLines = 0;
  const int zugTxte = (int)GetZugTxte(&zugLines), objTxte = (int)GetObjTxte(&objLines);
  const int zoom = GetMaxZoom(), rate = FrameRate(-1);
  wchar_t rateText[12];  // room for any stored number
  swprintf(rateText, 12, L"%d", rate);
  // With neither position bit set, the text groups show index 1. For a train word of 3 that is
  // radio 411, and OK then yields 3 | 16 = 19, which counts as a change and is stored.
  const RadioGroup zugWhere = Group(kZugTxteWhere, 1), objWhere = Group(kObjTxteWhere, 1), zoomRadio = Group(kZoomRadios, 0);
  int was[sizeof kAnzeigeChecks / sizeof kAnzeigeChecks[0]];

  OptDesc d;
  d.Caption(17920, 41023, -1);
  for (int i = 0; i < Count(kAnzeigeChecks); i++) {
    // Normalised to 0 or 1, because the loop after OK compares it with the box state and a getter
    // may return another nonzero value.
    was[i] = kAnzeigeChecks[i].get() ? 1 : 0;
    d.Button(DLG_CHECK, kAnzeigeChecks[i].control, kAnzeigeChecks[i].text, was[i] != 0);
  }
  d.Static(200, 17970);
  AddBitChecks(&d, kZugTxteChecks, Count(kZugTxteChecks), zugTxte);
  zugWhere.Add(&d, zugTxte);
  d.Static(210, 17940);
  AddBitChecks(&d, kObjTxteChecks, Count(kObjTxteChecks), objTxte);
  objWhere.Add(&d, objTxte);
  d.Static(190, 17980);
  d.Edit(140, rateText, FieldCapFor(rateText, 4), DLG_EDIT_SPIN | DLG_EDIT_TRIM, 1, 60);
  d.Static(191, 17981);
  zoomRadio.Add(&d, zoom);
  d.OkHelpCancel();
  const int rc = RunOptDialog(nullptr, 72, DlgF_Einfach, d.get());
  if (rc != 2) return rc;

  int newRate = 0;
  if (ReadInt(rateText, ReadFieldInt, 1, 60, &newRate)) FrameRate(newRate);  // else the old rate stays
  bool changed = false;
  for (int i = 0; i < Count(kAnzeigeChecks); i++) {
    const int on = d.Checked(kAnzeigeChecks[i].control) ? 1 : 0;
    // Only a changed box is set: an untouched 483 or 484 would overwrite blinking or a partial animation mask.
    if (on == was[i]) continue;
    // Row 479 depends on the test above: its setter ignores the argument and makes the same call
    // for on and off, so it must run only when the box has changed.
    kAnzeigeChecks[i].set(on);
    changed = true;
  }
  const int newZug = zugWhere.Read(&d, ReadBitChecks(&d, kZugTxteChecks, Count(kZugTxteChecks), zugTxte));
  if (newZug != zugTxte) {
    SetZugTxte((uint32_t)newZug, zugLines);
    changed = true;
  }
  const int newObj = objWhere.Read(&d, ReadBitChecks(&d, kObjTxteChecks, Count(kObjTxteChecks), objTxte));
  if (newObj != objTxte) {
    SetObjTxte((uint32_t)newObj, objLines);
    changed = true;
  }
  const int newZoom = zoomRadio.Read(&d, zoom);
  if (newZoom != zoom) {
    SetMaxZoom(newZoom, 1);
    changed = true;
  }
  // One redraw at the end covers all changes. A new frame rate alone doesn't set the flag.
  if (changed) Redraw(3);
  return rc;
}
