/** @file listexport.cpp The list export: the general section, then each module's list in a fixed order. */
#include "files/listexport.h"

#include <cstdint>
#include <cwchar>
#include <initializer_list>
#include <string>

#include "dialogs/zugtab.h"
#include "files/exportopt.h"
#include "files/genl.h"
#include "files/netfile.h"
#include "network/lin.h"
#include "network/netz.h"
#include "network/rp.h"
#include "network/sig.h"
#include "network/wei.h"
#include "network/dep.h"
#include "objects/dwx.h"
#include "objects/hst.h"
#include "objects/lfst.h"
#include "objects/log.h"
#include "objects/tp.h"
#include "platform/chunkstream.h"
#include "platform/datefmt.h"
#include "platform/files.h"
#include "platform/text.h"
#include "ui/infobox.h"
#include "sim/uhr.h"

namespace {

//--- Texts from the language file used as formats

/** One value for `Format`: a text (s set) or a number. */
struct Arg {
  const wchar_t* s;
  int n;
  Arg(const wchar_t* text) : s(text ? text : L""), n(0) {}
  Arg(int v) : s(nullptr), n(v) {}
};

/**
 * Formats a text of the language file, which is not trusted as a format: each conversion (flags, a
 * width of up to two digits, "l"/"h", then one of d i u s S) takes the next value and shows it as
 * what it is, a text or a signed number, so no language file can make it read a wrong argument.
 * Any other '%' stands as it is; "%%" is one '%'.
 */
std::wstring Format(const wchar_t* fmt, std::initializer_list<Arg> args) {
  std::wstring out;
  const Arg* next = args.begin();
  for (const wchar_t* p = fmt; *p;) {
    if (*p != L'%') {
      out += *p++;
      continue;
    }
    if (p[1] == L'%') {
      out += L'%';
      p += 2;
      continue;
    }
    const wchar_t* q = p + 1;
    std::wstring flags;
    while (*q && wcschr(L"-+ 0#", *q) && flags.size() < 5) flags += *q++;
    int width = 0;
    for (int digits = 0; *q >= L'0' && *q <= L'9' && digits < 2; digits++) width = width * 10 + (*q++ - L'0');
    while (*q == L'l' || *q == L'h') q++;
    if (!*q || !wcschr(L"diusS", *q) || next == args.end()) {
      out += *p++;  // not a conversion we fill: the '%' stands
      continue;
    }
    if (next->s) {
      const std::wstring pad(width > (int)wcslen(next->s) ? width - wcslen(next->s) : 0, L' ');
      out += flags.find(L'-') != std::wstring::npos ? next->s + pad : pad + next->s;
    } else {
      wchar_t conv[16], piece[64];
      swprintf(conv, 16, L"%%%ls*d", flags.c_str());
      swprintf(piece, 64, conv, width, next->n);
      out += piece;
    }
    ++next;
    p = q + 1;
  }
  return out;
}

int Put(const std::wstring& s) { return FileWriteStr(s.c_str()); }

/** A text, a blank, a value and the line end. */
int PutLabelled(TextId label, const wchar_t* value) {
  return Put(std::wstring(GetText(label)) + L" " + value + L"\r\n");
}

/** Whole kilometres and thousandths of n cells at scale cells per kilometre; 0 and 0 without a scale. */
void Km(int n, int scale, int* km, int* thousandths) {
  *km = scale > 0 ? n / scale : 0;
  *thousandths = scale > 0 ? int((long long)n * 1000 / scale % 1000) : 0;
}

//--- The module lists in the export's order

int LinList(wchar_t sep, int detail) { return ExportLinList(sep, detail); }
int DepList(wchar_t sep, int detail) { return ListDep(sep, detail); }
int ZugList(wchar_t sep, int detail) { return ExportZugTabelle(sep, detail); }
int TpList(wchar_t, int detail) { return ListTp(detail); }
int DwxList(wchar_t, int detail) { return ListDwx(detail); }
int WeiList(wchar_t, int detail) { return WeiReport(detail); }
int RpList(wchar_t, int detail) { return RpReport(detail); }
int SigAnlList(wchar_t, int detail) { return ListSigAnls(detail); }
int SigElemList(wchar_t, int detail) { return ListSigElems(detail); }
int HstList(wchar_t, int detail) { return ListHst(detail); }
int LfstList(wchar_t, int detail) { return ListLfst(detail); }
int LogList(wchar_t, int detail) { return ListLog(detail); }
int GeneralList(wchar_t, int) { return ListGeneral(); }

struct ListRow {
  int bit;
  ListExportFn own;
  ListExportFn fn;  // the one in force (a test may replace it)
};

ListRow gLists[] = {
    {LX_GENERAL, GeneralList, GeneralList}, {LX_LIN, LinList, LinList},
    {LX_DEP, DepList, DepList},             {LX_ZUG, ZugList, ZugList},
    {LX_TP, TpList, TpList},                {LX_DWX, DwxList, DwxList},
    {LX_WEI, WeiList, WeiList},             {LX_RP, RpList, RpList},
    {LX_SIGANL, SigAnlList, SigAnlList},    {LX_SIGELEM, SigElemList, SigElemList},
    {LX_HST, HstList, HstList},             {LX_LFST, LfstList, LfstList},
    {LX_LOG, LogList, LogList},
};

/** The writer flags of the encoding bits: ANSI before UTF-16 before UTF-8; none: the writer's default with a mark. */
int WriterFlags(int opts) {
  if (opts & LX_ANSI) return FW_ANSI;
  if (opts & LX_UTF16) return FW_UTF16LE | FW_BOM;
  if (opts & LX_UTF8) return FW_UTF8 | FW_BOM;
  return FW_BOM;
}

int gBox = -1;  // the level of the export's info box, below 0 none

}  // namespace

int ExportFileOpen(const wchar_t* name, int flags, int dirId) {
  // The writer closes the topmost box when it closes or drops the file: without a box of its own it
  // must close none.
  // Thirteen columns held the byte count only below ten million bytes ("10485760 byte" at 10 MB); the box
  // draws no more of its progress text than the columns given here, so it gets those the largest count needs.
  gBox = InfoBoxOpen(GetText(11000), GetText(11001), InfoBoxFileProgressCols(13), 0);
  if (gBox < 0) FileSetProgressHooks(nullptr, nullptr);
  // An export that fails part way leaves the file holding what was written, the writer's own write
  // errors included: the user sees how far it got.
  if (FileOpenWrite(name, flags | FW_KEEP, dirId) == 0) return 0;
  if (gBox >= 0) InfoBoxClose();
  else InfoBoxHookFileProgress();
  gBox = -1;
  return 3;
}

int ExportFileClose(int rc) {
  // After a failure the file is closed with what was written (a failed write has closed it already: 3,
  // and the first error stays the result).
  const int closeRc = FileCloseWrite();
  if (!rc && closeRc) rc = closeRc + 3;
  if (gBox < 0) InfoBoxHookFileProgress();
  gBox = -1;
  return rc;
}

ListExportFn SetListExportFn(int bit, ListExportFn fn) {
  for (ListRow& r : gLists) {
    if (r.bit != bit) continue;
    ListExportFn old = r.fn;
    r.fn = fn ? fn : r.own;
    return old;
  }
  return nullptr;
}

int ExportLists(const wchar_t* name) {
  wchar_t sep = L' ';
  const int opts = GetListExportOpt(&sep);
  const int detail = (opts & LX_DETAIL) ? 1 : 0;
  int rc = ExportFileOpen(name, WriterFlags(opts), DIR_DATA);
  if (rc) return rc;
  for (const ListRow& r : gLists) {
    if (!(opts & r.bit)) continue;
    rc = r.fn(sep, detail);
    if (rc) break;
  }
  return ExportFileClose(rc);
}

int ListGeneral() {
  std::wstring info(20001, L'\0');
  auto infoText = [&info](int slot) -> const wchar_t* {
    if (GetAllgInfo(slot, &info[0])) info[0] = 0;
    return info.c_str();
  };
  UhrState u;
  GetUhrState(&u);
  const uint32_t m = u.minuteCount;
  int rc = Put(Format(GetText(11443), {GetCurNetFileName()}) + L"\r\n");
  if (!rc) rc = PutLabelled(11440, infoText(0));
  if (!rc) rc = PutLabelled(11441, infoText(1));
  if (!rc) rc = Put(Format(L"%s %u %u:%02u", {GetText(11446), int(m / 1440), int(m / 60 % 24), int(m % 60)}) + L"\r\n");
  if (!rc) rc = Put(std::wstring(GetText(11442)) + L"\r\n" + infoText(2) + L"\r\n");
  if (!rc) rc = FileWriteNL();
  if (!rc) rc = FileWriteRule();

  // The clock line is in the user's time settings (a 12-hour locale gives "12:15:46AM"), as the log file's header
  // gives the simulated time, not in the program's own 24-hour clock display.
  wchar_t clock[CLOCK_TEXT_MAX];
  FormatClock(u.hour, u.minute, u.second, clock);
  const wchar_t* day = u.weekday >= 1 && u.weekday <= 7 ? GetText(TextId(17020 + u.weekday)) : L"";
  if (!rc) rc = Put(Format(L"\r\n%s: %s %s\r\n\r\n", {GetText(11450), day, clock}));

  int x1 = 0, y1 = 0, z1 = 0, x2 = 0, y2 = 0, z2 = 0;
  int w = 0, h = 0, d = 0;  // all 0 when nothing is drawn
  if (!NetzIsEmpty() && GetLayoutExtent(&x1, &y1, &z1, &x2, &y2, &z2, 1) == 0) {
    w = x2 - x1 + 1, h = y2 - y1 + 1, d = z2 - z1 + 1;
  } else {
    x1 = y1 = z1 = x2 = y2 = z2 = 0;
  }
  const int scale = GetNetScale();
  int km = 0, th = 0;
  if (!rc) rc = Put(Format(GetText(11451), {scale}) + L"\r\n");
  Km(w, scale, &km, &th);
  if (!rc) rc = Put(Format(GetText(11452), {x1, x2, w, km, th}) + L"\r\n");
  Km(h, scale, &km, &th);
  if (!rc) rc = Put(Format(GetText(11453), {y1, y2, h, km, th}) + L"\r\n");
  if (!rc) rc = Put(Format(GetText(11454), {z1, z2, d}) + L"\r\n");
  return rc ? rc : FileWriteRule();
}
