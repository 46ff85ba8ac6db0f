// The status report: its lines from gathered facts, the train-state precedence, the system names and
// the bounded buffer.
#include <gtest/gtest.h>

#include <cwchar>
#include <string>
#include <vector>

#include "dialogs/dlg_status.h"
#include "platform/datefmt.h"
#include "platform/files.h"
#include "platform/text.h"
#include "sim/zug.h"
#include "support/testtexts.h"
#include "dlg_fix.h"
#include "tests/platform/file_fixture.h"

namespace {

/** The report's lines in order (without the closing empty line). */
std::vector<std::wstring> Lines(const wchar_t* buf, int cap) {
  std::vector<std::wstring> out;
  int i = 0;
  while (i < cap && buf[i]) {
    std::wstring l(buf + i);
    out.push_back(l);
    i += (int)l.size() + 1;
  }
  return out;
}

std::wstring Fmt(TextId id, long long a = 0, long long b = 0, long long c = 0, long long d = 0) {
  wchar_t buf[600];
  std::wstring f = GetText(id);
  for (size_t p = 0; (p = f.find(L"%s", p)) != std::wstring::npos;) f.replace(p, 2, L"%ls");
  swprintf(buf, 600, f.c_str(), (int)a, (int)b, (int)c, (int)d);
  return buf;
}

/** A new layout as the program makes it: named by the "unnamed" word, its short description the "(none)" word. */
StatusFacts EmptyFacts() {
  StatusFacts f{};
  wcscpy(f.netName, GetText(11060));
  f.unnamed = 1;
  wcscpy(f.info0, GetText(11061));
  f.empty = 1;
  f.minX = f.maxX = f.minY = f.maxY = f.minZ = f.maxZ = -1;
  f.scale = 40;
  f.linMax = 5000;
  return f;
}

TEST(StatusText, NewEmptyLayout) {
  static wchar_t buf[STATUS_TEXT_CAP];
  StatusFacts f = EmptyFacts();
  EXPECT_EQ(FormatStatusText(f, buf, STATUS_TEXT_CAP), 68);
  auto l = Lines(buf, STATUS_TEXT_CAP);
  ASSERT_EQ(l.size(), 68u);
  EXPECT_EQ(l[1], std::wstring(GetText(18887)) + L" " + GetText(18883));  // no file: never saved
  EXPECT_EQ(l[2], GetText(18889));                          // the version line alone
  EXPECT_EQ(l[3], std::wstring(GetText(18876)) + L" " + GetText(11061));  // the description, labelled
  // No cells: the extent says so rather than giving the bounds' -1.
  EXPECT_EQ(l[36], GetText(18848));
  EXPECT_EQ(l[37], GetText(18849));
  EXPECT_EQ(l[38], GetText(18850));
  EXPECT_EQ(l[42], Fmt(18882, 0, 0, 0, 0));
  EXPECT_NE(l[42].find(L"0.000"), std::wstring::npos) << l[42];
  EXPECT_EQ(l[16], Fmt(18871, 100, 5000));
  // The list is closed: an empty line right behind the last one.
  size_t used = 0;
  for (auto& s : l) used += s.size() + 1;
  EXPECT_EQ(buf[used], 0);
}

TEST(StatusText, SavedLayoutShowsItsFilesTimeStamp) {
  TempFolder tmp;
  wchar_t layouts[FILE_PATH_MAX];
  GetDirPath(DIR_LAYOUTS, layouts, FILE_PATH_MAX);
  SetDirPath(DIR_LAYOUTS, tmp.dir().c_str());
  tmp.Put(L"saved.nt3", {1, 2, 3});
  ASSERT_EQ(FileSetDate(L"saved.nt3", DIR_LAYOUTS, 2024, 3, 9, 14, 25, 36), 0);
  static const StatusFileHooks kSaved = {[] { return L"saved.nt3"; }, nullptr, nullptr};
  static StatusFacts f;
  SetStatusFileHooks(&kSaved);
  GatherStatusFacts(&f);
  SetStatusFileHooks(nullptr);
  SetDirPath(DIR_LAYOUTS, layouts);
  static wchar_t buf[STATUS_TEXT_CAP];
  FormatStatusText(f, buf, STATUS_TEXT_CAP);
  wchar_t date[64], clock[64];
  FormatDate(9, 3, 2024, date);
  FormatClock(14, 25, 36, clock);
  EXPECT_EQ(Lines(buf, STATUS_TEXT_CAP)[1], std::wstring(GetText(18887)) + L" " + date + L" " + clock);
  // A named file whose time stamp cannot be read (it is gone) has an unknown time.
  wcscpy(f.netName, L"gone.nt3");
  f.dateOk = 0;
  FormatStatusText(f, buf, STATUS_TEXT_CAP);
  EXPECT_EQ(Lines(buf, STATUS_TEXT_CAP)[1], std::wstring(GetText(18887)) + L" " + GetText(18884));
}

// A layout never saved goes by the "unnamed" word: its report says so, even beside a file of that name.
TEST(StatusText, UnsavedLayoutIsNotYetSavedWhateverItsName) {
  TempFolder tmp;
  wchar_t layouts[FILE_PATH_MAX];
  GetDirPath(DIR_LAYOUTS, layouts, FILE_PATH_MAX);
  SetDirPath(DIR_LAYOUTS, tmp.dir().c_str());
  tmp.Put(GetText(11060), {1, 2, 3});
  static const StatusFileHooks kUnsaved = {[] { return GetText(11060); }, nullptr, nullptr, [] { return 1; }};
  static StatusFacts f;
  SetStatusFileHooks(&kUnsaved);
  GatherStatusFacts(&f);
  SetStatusFileHooks(nullptr);
  SetDirPath(DIR_LAYOUTS, layouts);
  static wchar_t buf[STATUS_TEXT_CAP];
  FormatStatusText(f, buf, STATUS_TEXT_CAP);
  const auto l = Lines(buf, STATUS_TEXT_CAP);
  EXPECT_EQ(l[0], std::wstring(GetText(18886)) + L" " + GetText(11060));
  EXPECT_EQ(l[1], std::wstring(GetText(18887)) + L" " + GetText(18883));
}

TEST(StatusText, VersionExtentAndSize) {
  static wchar_t buf[STATUS_TEXT_CAP];
  StatusFacts f = EmptyFacts();
  f.netVer = 0x3862;
  f.empty = 0;
  f.minX = 10, f.maxX = 1209, f.minY = 0, f.maxY = 99, f.minZ = -2, f.maxZ = 0;
  f.scale = 40;
  f.minutes = 3 * 1440 + 5 * 60 + 7;
  FormatStatusText(f, buf, STATUS_TEXT_CAP);
  auto l = Lines(buf, STATUS_TEXT_CAP);
  EXPECT_EQ(l[2], std::wstring(GetText(18888)) + L" 3862  " + GetText(18889));
  EXPECT_EQ(l[4], std::wstring(GetText(18885)) + L" 3 05:07");
  EXPECT_EQ(l[36], Fmt(18878, 10, 1209, 1200));
  EXPECT_EQ(l[38], Fmt(18880, -2, 0, 3));
  EXPECT_EQ(l[42], Fmt(18882, 30, 0, 2, 500));  // 1200 and 100 cells at 40 a kilometre
  f.scale = 0;  // never valid, yet no division by it
  FormatStatusText(f, buf, STATUS_TEXT_CAP);
  EXPECT_EQ(Lines(buf, STATUS_TEXT_CAP)[42], Fmt(18882, 0, 0, 0, 0));
}

TEST(StatusText, LongNameAndInfoTextCutTo59AndDots) {
  static wchar_t buf[STATUS_TEXT_CAP];
  StatusFacts f = EmptyFacts();
  std::wstring name(60, L'n');
  wcscpy(f.netName, name.c_str());
  std::wstring info(60, L'i');
  wcscpy(f.info0, info.c_str());
  FormatStatusText(f, buf, STATUS_TEXT_CAP);
  auto l = Lines(buf, STATUS_TEXT_CAP);
  EXPECT_EQ(l[0], std::wstring(GetText(18886)) + L" " + name.substr(0, 59) + L"..");
  const std::wstring label = std::wstring(GetText(18876)) + L" ";
  EXPECT_EQ(l[3], label + info.substr(0, 59) + L"..");
  info.resize(59);
  wcscpy(f.info0, info.c_str());
  FormatStatusText(f, buf, STATUS_TEXT_CAP);
  EXPECT_EQ(Lines(buf, STATUS_TEXT_CAP)[3], label + info);  // 59 characters stay whole
}

TEST(StatusText, TrainStatesCountedOnceInTheirOrder) {
  FreeAllZug();
  struct {
    uint32_t flags;
  } const kTrains[] = {{ZF_HALTED | ZF_DWELL}, {ZF_DWELL}, {ZF_IN_DEPOT | ZF_DWELL}, {ZF_COUPLE_WAIT}, {0}};
  uint32_t n = 0;
  for (const auto& t : kTrains) {
    ZugRec* z = AllocZug(1, 1, 5, 5, 0);
    ASSERT_NE(z, nullptr);
    z->homeLine = z->curLine = 1;
    z->number = ++n;
    ASSERT_EQ(LinkZugSorted(z), 0);
    z->flags = t.flags;
  }
  SetZugCount((int)n);
  static StatusFacts f;
  GatherStatusFacts(&f);
  FreeAllZug();
  EXPECT_EQ(f.trains, 5);
  // halted, in depot, stopped manually, timed wait, dwelling, standing, sound wait, polling
  const uint32_t kWant[8] = {1, 1, 1, 0, 1, 0, 0, 0};
  for (int i = 0; i < 8; i++) EXPECT_EQ(f.states[i], kWant[i]) << i;
  static wchar_t buf[STATUS_TEXT_CAP];
  FormatStatusText(f, buf, STATUS_TEXT_CAP);
  auto l = Lines(buf, STATUS_TEXT_CAP);
  EXPECT_EQ(l[23], Fmt(18852, 1));
  EXPECT_EQ(l[27], Fmt(18855, 1));
  EXPECT_EQ(l[31], Fmt(18860, 1));  // the one running train
  EXPECT_EQ(l[32], Fmt(18861, 2));  // five minus halted, in depot and stopped manually
}

TEST(StatusText, SystemNameByVersionCode) {
  const struct {
    int code;
    const wchar_t* name;
  } kCases[] = {{0, L""},     {1, L"95"}, {2, L"98"}, {3, L"ME"}, {4, L"NT"},  {5, L"2000"}, {6, L"XP"},
                {7, L"XP"},   {8, L"Vista"}, {9, L"7"}, {10, L"8"}, {11, L"++8"}, {12, L""},  {-1, L""}};
  for (const auto& c : kCases) EXPECT_STREQ(WinVersionName(c.code), c.name) << c.code;
  static wchar_t buf[STATUS_TEXT_CAP];
  StatusFacts f = EmptyFacts();
  f.winCode = 9;
  FormatStatusText(f, buf, STATUS_TEXT_CAP);
  EXPECT_EQ(Lines(buf, STATUS_TEXT_CAP)[45], L" Win 7");
  f.winCode = 0;
  FormatStatusText(f, buf, STATUS_TEXT_CAP);
  EXPECT_EQ(Lines(buf, STATUS_TEXT_CAP)[45], std::wstring(L"  ") + GetText(18839));
}

TEST(StatusText, LongTextsEndAClosedListInsideTheBuffer) {
  // Every report text as long as a language line may be, and three full paths: far more than the buffer holds.
  std::string longText(236, 'w');
  longText += " %d %d %d %d";
  std::vector<std::pair<const char*, const char*>> texts;
  static std::vector<std::string> nums;
  nums.clear();
  for (int n = 18820; n <= 18898; n++) nums.push_back(std::to_string(n));
  for (auto& n : nums) texts.push_back({n.c_str(), longText.c_str()});
  WithTestTexts(texts, [] {
    const int kGuard = 64;
    std::vector<wchar_t> buf(STATUS_TEXT_CAP + kGuard, L'#');
    StatusFacts f = EmptyFacts();
    std::wstring path(259, L'p');
    wcscpy(f.langMain, path.c_str());
    wcscpy(f.langSecond, path.c_str());
    wcscpy(f.helpFile, path.c_str());
    int lines = FormatStatusText(f, buf.data(), STATUS_TEXT_CAP);
    EXPECT_GT(lines, 1);
    EXPECT_LT(lines, 68);
    for (int i = STATUS_TEXT_CAP; i < STATUS_TEXT_CAP + kGuard; i++) ASSERT_EQ(buf[i], L'#') << i;
    auto l = Lines(buf.data(), STATUS_TEXT_CAP);
    EXPECT_EQ((int)l.size(), lines);
    size_t used = 0;
    for (auto& s : l) used += s.size() + 1;
    ASSERT_LT(used, (size_t)STATUS_TEXT_CAP);
    EXPECT_EQ(buf[used], 0);  // closed
    EXPECT_GE(used, (size_t)STATUS_TEXT_CAP - 2);  // the last line was cut to the room left
  });
}

class StatusDlg : public dlgfix::OptDlgTest {};

TEST_F(StatusDlg, ShowsEveryLineAndCopiesThemAsPlainText) {
  SetOptDlgRunner(dlgfix::WndRunner);
  int rows = 0;
  std::wstring caption, clip;
  dlgfix::gWndScript = [&](HWND dlg) {
    rows = (int)SendDlgItemMessageW(dlg, 590, LB_GETCOUNT, 0, 0);
    wchar_t t[200];
    GetWindowTextW(dlg, t, 200);
    caption = t;
    SendMessageW(dlg, WM_COMMAND, MAKEWPARAM(104, BN_CLICKED), (LPARAM)GetDlgItem(dlg, 104));
    if (OpenClipboardWaiting(dlg)) {
      if (HANDLE h = GetClipboardData(CF_UNICODETEXT)) {
        clip = (const wchar_t*)GlobalLock(h);
        GlobalUnlock(h);
      }
      CloseClipboard();
    }
    SendMessageW(dlg, WM_COMMAND, IDOK, 0);
  };
  ShowStatusInfo();
  ASSERT_EQ(dlgfix::gOpened.size(), 1u);
  EXPECT_EQ(dlgfix::gOpened[0].templ, 64);
  EXPECT_EQ(rows, 68);
  EXPECT_EQ(caption.rfind(GetText(18830), 0), 0u) << caption;
  EXPECT_EQ(clip.rfind(GetText(18886), 0), 0u);  // plain text: no header line
  size_t breaks = 0;
  for (size_t p = 0; (p = clip.find(L"\r\n", p)) != std::wstring::npos; p += 2) breaks++;
  EXPECT_GE(breaks, 67u);
}

}  // namespace
