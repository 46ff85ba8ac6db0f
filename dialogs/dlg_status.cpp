/** @file dlg_status.cpp The status report: gathered once, formatted into a bounded list of lines, shown in dialog 64. */
#include "dialogs/dlg_status.h"

#include <cstdio>
#include <initializer_list>
#include <cwchar>

#include "dialogs/optdlg.h"
#include "graphics/fonts.h"
#include "network/lin.h"
#include "network/netz.h"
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
#include "objects/soundp.h"
#include "objects/strings.h"
#include "objects/tp.h"
#include "platform/clipbrd.h"
#include "platform/datefmt.h"
#include "platform/files.h"
#include "platform/help.h"
#include "platform/hookwire.h"
#include "platform/mem.h"
#include "platform/text.h"
#include "platform/winver.h"
#include "ui/dlgitems.h"
#include "sim/uhr.h"
#include "sim/zug.h"
#include "sim/zugstat.h"

namespace {
// Collects counts, versions, memory figures and file names into one StatusFacts and turns them
// into a packed list of strings for a list control. ShowStatusInfo drives it: BuildStatusText
// first calls GatherStatusFacts, then FormatStatusText, which works from the facts and the text
// table alone. Layout name, version and scale come through the hooks, with fixed fallbacks where a
// hook is not set. The dialog procedure reaches the finished list through gStatusDesc to draw its
// rows and to copy it.
StatusFileHooks gHooks = {};
// Valid only while the dialog runs, as it points to a local of ShowStatusInfo. Messages that
// arrive before WM_INITDIALOG find it null, so users must check it.
DlgDesc* gStatusDesc = nullptr;

const int kList = 590;
const int kCopy = 104;
const int kCutAt = 59;  // the layout name and the info text longer than this end in ".."

// Copies at most cap - 1 characters and takes a null source as empty. The terminator is written in
// any case, so cap must be at least 1.
void CopyCut(wchar_t* dst, const wchar_t* src, int cap) {
  if (!src) src = L"";
  int n = 0;
  for (; n < cap - 1 && src[n]; n++) dst[n] = src[n];
  dst[n] = 0;
}

/** Appends lines to the packed list and keeps room for the closing empty line. */
class LineList {
 public:
  LineList(wchar_t* buf, int cap) : buf_(buf), cap_(cap) {
    if (cap_ >= 1) buf_[0] = 0;
  }
  /** One line; an empty text becomes a single blank. A line past the room is cut and ends the list. */
  void Add(const wchar_t* text) {
    // After a cut or rejected line nothing more is taken, even if a shorter line would still fit;
    // the list thus ends at one point and has no gaps.
    if (full_) return;
    // A truly empty string would read as the closing empty line and hide the rows after it.
    if (!text || !*text) text = L" ";
    // With cap 10 and nothing used the room is 8: characters at 0 to 7, the line's 0 at 8, the
    // closing 0 at 9.
    int room = cap_ - used_ - 2;  // the line's 0 and the closing 0
    if (room < 1) {
      full_ = true;
      return;
    }
    int n = 0;
    for (; text[n] && n < room; n++) buf_[used_ + n] = text[n];
    if (text[n]) full_ = true;
    buf_[used_ + n] = 0;
    used_ += n + 1;
    // Closes the list after each line; the next Add writes over this 0.
    buf_[used_] = 0;
    lines_++;
  }
  // Fills the values into the text of the given id and adds the result as one line; an empty list
  // is for texts without values.
  void Fmt(int textId, std::initializer_list<long long> v) {
    wchar_t line[600];
    FormatInts(line, 600, GetText(TextId(textId)), v.begin(), (int)v.size());
    Add(line);
  }
  int lines() const { return lines_; }

 private:
  wchar_t* buf_;
  int cap_;
  int used_ = 0;
  int lines_ = 0;
  bool full_ = false;
};

/** Cuts a text longer than kCutAt characters to its first kCutAt and "..". */
void CutLong(wchar_t* line, int cap) {
  // A text of 60 characters becomes 59 plus "..", one of 59 stays whole. The cap test leaves room
  // for the two dots and the terminator.
  if ((int)wcslen(line) > kCutAt && cap > kCutAt + 2) wcscpy(line + kCutAt, L"..");
}
}  // namespace

// The struct is copied, so the caller need not keep it; null brings all fallbacks back.
void SetStatusFileHooks(const StatusFileHooks* hooks) {
  HookNoteSet(__func__, hooks != nullptr);
  gHooks = hooks ? *hooks : StatusFileHooks{};
}

const wchar_t* WinVersionName(int code) {
  // Indexed by the code itself, so entry 0 is only a filler. Codes outside 1..11 give an empty
  // string, never null, and callers may test the first character.
  static const wchar_t* const kNames[] = {L"", L"95", L"98", L"ME", L"NT", L"2000", L"XP", L"XP", L"Vista", L"7", L"8", L"++8"};
  return code >= 1 && code <= 11 ? kNames[code] : L"";
}

void GatherStatusFacts(StatusFacts* f) {
  *f = StatusFacts{};
  CopyCut(f->netName, gHooks.netName ? gHooks.netName() : L"", 260);
  // A layout never saved goes by the "unnamed" word, which may well name some other file in the folder.
  f->unnamed = gHooks.unnamed ? gHooks.unnamed() : !f->netName[0];
  int y, mo, d, h, mi, s;
  // Without a name or a readable time stamp, dateOk keeps the 0 from the reset above and the date
  // texts stay empty.
  if (!f->unnamed && f->netName[0] && FileGetDate(f->netName, DIR_LAYOUTS, &y, &mo, &d, &h, &mi, &s) == 0) {
    f->dateOk = 1;
    FormatDate(d, mo, y, f->date);
    FormatClock(h, mi, s, f->clock);
  }
  f->netVer = gHooks.netVer ? gHooks.netVer() : 0;
  wchar_t info[81];
  // On failure info0 stays empty, and the formatter puts its default text there.
  if (GetAllgInfo(0, info) == 0) CopyCut(f->info0, info, 81);
  UhrState u;
  GetUhrState(&u);
  f->minutes = u.minuteCount;
  f->infoCount = GetInfoAnz(&f->infoChars);
  f->wei = CountWei(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                    nullptr);
  f->rp = GetRpAnz();
  f->tp = GetTpAnz();
  f->dwx = GetDwxAnz();
  f->sigAnl = GetSigAnlCount();
  f->sigElem = GetSigElemCount();
  f->hst = GetHstAnz(nullptr);
  f->lfst = GetLfstCount();
  f->deps = GetDepAnz(&f->depTracks);
  f->strings = GetStringCount();
  uint32_t lin = GetLinCount();
  // Two 16-bit halves in one word, the maximum on top: 0x03E80064 gives a maximum of 1000 and a
  // count of 100.
  f->linMax = (int)(lin >> 16), f->linCount = (int)(lin & 0xFFFF);
  f->logs = GetLogOpt(nullptr, nullptr, nullptr, nullptr);
  f->prells = GetPrellCount();
  f->soundPs = GetSoundPCount();
  f->trains = GetZugCount();
  uint32_t* st = f->states;
  // Out order of the counter: halted, waiting to be coupled (stopped manually), dwelling, timed wait,
  // standing, sound wait, polling; the depot count comes back.
  st[1] = CountZugStates(&st[0], &st[2], &st[4], &st[3], &st[5], &st[6], &st[7]);
  f->empty = NetzIsEmpty();
  f->minX = f->maxX = f->minY = f->maxY = f->minZ = f->maxZ = -1;
  // A failed extent query is treated like an empty layout; the bounds are set to -1 again because
  // the call may have written some of them.
  if (!f->empty && GetLayoutExtent(&f->minX, &f->minY, &f->minZ, &f->maxX, &f->maxY, &f->maxZ, 1) != 0) {
    f->empty = 1;
    f->minX = f->maxX = f->minY = f->maxY = f->minZ = f->maxZ = -1;
  }
  f->scale = gHooks.scale ? gHooks.scale() : 0;
  int ver = GetWinVersion(&f->winCode, f->servicePack);
  // The major version sits in the upper 16 bits: 0x00060001 gives 6 and 1.
  f->winMajor = ver >> 16, f->winMinor = ver & 0xFFFF;
  f->memTotalPhys = MemStatus(&f->memAvailPhys, &f->memTotalVirt, &f->memAvailVirt, &f->liveBytes, &f->liveBlocks,
                              &f->memLoad);
  NetzTileInfo(&f->tiles, &f->tileKB, nullptr, nullptr);
  f->colourDepth = GetScreenInfo(&f->monitors, &f->screenW, &f->screenH);
  CopyCut(f->langMain, GetTextFileName(1), 260);
  CopyCut(f->langSecond, GetTextFileName(0), 260);
  CopyCut(f->helpFile, GetHilfeName(), 260);
}

// Returns the number of lines kept, blank ones included, or 0 without a usable buffer. When the
// buffer runs out the list simply ends early and stays properly closed.
int FormatStatusText(const StatusFacts& f, wchar_t* buf, int cap) {
  if (!buf || cap < 1) return 0;
  LineList out(buf, cap);
  wchar_t line[1200], a[600];
  // The name is cut, not the whole line: a name of 60 characters shows its first 59.
  CopyCut(a, f.netName, 600);
  CutLong(a, 600);
  swprintf(line, 1200, L"%ls %ls", GetText(18886), a);
  out.Add(line);
  // A layout never saved, or a file whose time stamp cannot be read, says so in words rather than "? ?".
  if (f.dateOk) swprintf(line, 1200, L"%ls %ls %ls", GetText(18887), f.date, f.clock);
  else swprintf(line, 1200, L"%ls %ls", GetText(18887), GetText(f.unnamed ? 18883 : 18884));
  out.Add(line);
  a[0] = 0;
  // The version prefix appears only when a version is known; otherwise a stays empty and the line
  // consists of text 18889 alone.
  if (f.netVer) swprintf(a, 600, L"%ls %04X  ", GetText(18888), (unsigned)f.netVer);
  swprintf(line, 1200, L"%ls%ls", a, GetText(18889));
  out.Add(line);
  // The short description under a label of its own: alone, its default "(none)" read as a stray word.
  CopyCut(a, f.info0[0] ? f.info0 : GetText(11061), 600);
  CutLong(a, 600);
  swprintf(line, 1200, L"%ls %ls", GetText(18876), a);
  out.Add(line);
  // Minutes split into days, hours and minutes: 1500 gives 1 day and 01:00.
  swprintf(line, 1200, L"%ls %u %02u:%02u", GetText(18885), f.minutes / 1440, f.minutes % 1440 / 60, f.minutes % 60);
  out.Add(line);
  out.Add(nullptr);
  out.Fmt(18862, {f.infoChars, f.infoCount});
  out.Fmt(18863, {f.wei});
  out.Fmt(18864, {f.rp});
  out.Fmt(18865, {f.tp});
  out.Fmt(18873, {f.dwx});
  out.Fmt(18866, {f.sigAnl, f.sigElem});
  out.Fmt(18867, {f.hst});
  out.Fmt(18870, {f.lfst});
  out.Fmt(18868, {f.depTracks, f.deps});
  out.Fmt(18869, {f.strings});
  // With a maximum of 1000 and 100 in use, 900 are free, shown as 90 percent. A maximum of 0 shows
  // 0 percent instead of dividing by it.
  int freeLin = f.linMax - f.linCount;
  out.Fmt(18871, {f.linMax > 0 ? (long long)freeLin * 100 / f.linMax : 0, freeLin});
  out.Fmt(18872, {f.logs});
  out.Fmt(18875, {f.prells});
  out.Fmt(18874, {f.soundPs});
  out.Add(nullptr);
  out.Fmt(18851, {f.trains});
  out.Add(nullptr);
  // Text ids in the order of f.states, not in numeric order; a change to the order of the states
  // must be made here too.
  static const int kStateText[8] = {18852, 18853, 18854, 18858, 18855, 18856, 18859, 18857};
  long long sum = 0;
  for (int i = 0; i < 8; i++) {
    out.Fmt(kStateText[i], {(long long)f.states[i]});
    sum += f.states[i];
  }
  // The trains that fall into none of the eight states: 10 trains with a sum of 7 leave 3.
  out.Fmt(18860, {f.trains - sum});
  // Leaves out only the first three states, so trains in the other five still count here.
  out.Fmt(18861, {f.trains - (long long)f.states[0] - f.states[1] - f.states[2]});
  out.Add(nullptr);
  out.Fmt(18877, {});
  out.Add(nullptr);
  // Both bounds belong to the layout, so 3 to 7 makes 5 cells. The empty case needs its own 0,
  // since -1 to -1 would count as 1.
  auto extent = [&](int lo, int hi) { return f.empty ? 0LL : (long long)hi - lo + 1; };
  // An empty layout has no bounds: its -1 are no cells' coordinates, so the lines say so in words.
  if (f.empty) {
    for (int id : {18848, 18849, 18850}) out.Add(GetText(TextId(id)));
  } else {
    out.Fmt(18878, {f.minX, f.maxX, extent(f.minX, f.maxX)});
    out.Fmt(18879, {f.minY, f.maxY, extent(f.minY, f.maxY)});
    out.Fmt(18880, {f.minZ, f.maxZ, extent(f.minZ, f.maxZ)});
  }
  out.Add(nullptr);
  out.Fmt(18881, {f.scale});
  out.Add(nullptr);
  // A scale below 1 (never a valid one) gives 0.000 instead of a division by 0.
  long long ex = extent(f.minX, f.maxX), ey = extent(f.minY, f.maxY), sc = f.scale;
  // Whole part and thousandths are worked out separately in integers: 250 cells at scale 100 give
  // 2 and 500, shown as 2.500.
  auto km = [&](long long e) { return sc > 0 ? e / sc : 0; };
  auto milli = [&](long long e) { return sc > 0 ? e * 1000 / sc % 1000 : 0; };
  out.Fmt(18882, {km(ex), milli(ex), km(ey), milli(ey)});
  out.Add(nullptr);
  out.Fmt(18840, {});
  // An unknown code yields an empty name; the "Win" prefix is then dropped and text 18839 stands
  // in its place.
  const wchar_t* win = WinVersionName(f.winCode);
  swprintf(line, 1200, L" %ls %ls", *win ? L"Win" : L"", *win ? win : GetText(18839));
  out.Add(line);
  swprintf(line, 1200, L" %d.%d %ls", f.winMajor, f.winMinor, f.servicePack);
  out.Add(line);
  out.Add(nullptr);
  // Byte counts, shifted by 10 for KB and by 20 for MB: 1073741824 becomes 1048576 KB and 1024 MB.
  const uint32_t mem[4] = {f.memTotalPhys, f.memAvailPhys, f.memTotalVirt, f.memAvailVirt};
  for (int i = 0; i < 4; i++) {
    swprintf(line, 1200, L"%ls %9d KB (%5d MB)", GetText(TextId(18841 + i)), (int)(mem[i] >> 10), (int)(mem[i] >> 20));
    out.Add(line);
  }
  swprintf(line, 1200, L"%ls %3d%%", GetText(18845), (int)f.memLoad);
  out.Add(line);
  swprintf(line, 1200, L"%ls %12d", GetText(18846), (int)f.liveBlocks);
  out.Add(line);
  swprintf(line, 1200, L"%ls %12d    (%5d MB)", GetText(18847), (int)f.liveBytes, (int)((uint32_t)f.liveBytes >> 20));
  out.Add(line);
  out.Add(nullptr);
  swprintf(line, 1200, L"%ls %i %ls (%i %ls)", GetText(18894), f.tileKB, GetText(18895), f.tiles, GetText(18896));
  out.Add(line);
  swprintf(line, 1200, L" (%ls %i %lc %i %ls)", GetText(18897), 32, L'\x00D7', 32, GetText(18898));
  out.Add(line);
  out.Add(nullptr);
  swprintf(line, 1200, L"%ls %d %ls %d", GetText(18820), f.colourDepth, GetText(18821), f.monitors);
  out.Add(line);
  swprintf(line, 1200, L"%ls  %d %lc %d", GetText(18823), f.screenW, L'\x00D7', f.screenH);
  out.Add(line);
  out.Add(nullptr);
  out.Fmt(18890, {});
  const wchar_t* files[3] = {f.langMain, f.langSecond, f.helpFile};
  for (int i = 0; i < 3; i++) {
    swprintf(line, 1200, L" %ls \"%ls\"", GetText(TextId(18891 + i)), files[i]);
    out.Add(line);
  }
  out.Add(nullptr);
  out.Add(nullptr);
  return out.lines();
}

// The buffer must hold STATUS_TEXT_CAP characters. The static facts are shared between calls, so
// two calls must not overlap.
void BuildStatusText(wchar_t* buf) {
  static StatusFacts f;  // large: kept off the stack
  GatherStatusFacts(&f);
  FormatStatusText(f, buf, STATUS_TEXT_CAP);
}

// Handles the row height, the drawing and the copy button of the list; everything else goes on to
// DlgF_Einfach, including WM_INITDIALOG after the descriptor is noted.
INT_PTR CALLBACK DlgF_StatusInfo(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_INITDIALOG:
      gStatusDesc = reinterpret_cast<DlgDesc*>(lp);
      break;
    case WM_MEASUREITEM: {
      auto* mi = reinterpret_cast<MEASUREITEMSTRUCT*>(lp);
      // Other owner-drawn controls leave the switch here and get the standard handling.
      if (!mi || mi->CtlID != (UINT)kList) break;
      mi->itemHeight = 16;
      return TRUE;
    }
    case WM_DRAWITEM: {
      auto* di = reinterpret_cast<DRAWITEMSTRUCT*>(lp);
      if (!di || di->CtlID != (UINT)kList) break;
      DrawListRow(di, gStatusDesc ? DlgFindItem(gStatusDesc, kList) : nullptr);
      return TRUE;
    }
    case WM_COMMAND:
      if (LOWORD(wp) == kCopy && HIWORD(wp) == BN_CLICKED) {
        const uint8_t* item = gStatusDesc ? DlgFindItem(gStatusDesc, kList) : nullptr;
        // Copies the same packed list the control shows, so the clipboard text matches the report
        // as gathered, even if the simulation has moved on.
        if (item && CopyCodedText(DlgItemAs<DlgListItem>(item).list) != 0) ClearCopy(1);
        return TRUE;
      }
      break;
  }
  return DlgF_Einfach(hwnd, msg, wp, lp);
}

void ShowStatusInfo() {
  // The list item keeps a pointer to this buffer, which must therefore stay valid while the dialog
  // is open.
  static wchar_t report[STATUS_TEXT_CAP];
  BuildStatusText(report);
  // Taken once, right after gathering, so the caption tells when the figures were read and does
  // not run on.
  SYSTEMTIME now;
  GetLocalTime(&now);
  wchar_t date[DATE_TEXT_MAX], clock[CLOCK_TEXT_MAX], caption[200];
  FormatDate(now.wDay, now.wMonth, now.wYear, date);
  FormatClock(now.wHour, now.wMinute, now.wSecond, clock);
  swprintf(caption, 200, L"%ls %ls  %ls", GetText(18830), date, clock);
  OptDesc d;
  d.CaptionStr(caption, 41006, -1);
  DlgListItem l = {};
  l.type = DLG_LIST;
  l.control = kList;
  l.list = report;
  l.unused = STATUS_TEXT_CAP;
  l.flags = DLG_LIST_INDENT;
  l.selection = -1;
  d.Add(l);
  d.StdButton(DLG_OK);
  d.StdButton(DLG_HELP);
  d.TextOn(kCopy, 2211);
  RunOptDialog(nullptr, 64, DlgF_StatusInfo, d.get());
  // The descriptor d ends with this function; a pointer left behind would dangle.
  gStatusDesc = nullptr;
}
