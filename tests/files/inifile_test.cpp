// The options file: first start, round trips in both modes, value ranges, sections, and the failures
// that must never lose the file in place.
#include <gtest/gtest.h>

#include <functional>

#include "dialogs/dlg_bau.h"
#include "dialogs/dlg_dwx.h"
#include "dialogs/dlg_hst.h"
#include "dialogs/dlg_rp.h"
#include "dialogs/dlg_sigelem.h"
#include "dialogs/dlg_suche.h"
#include "dialogs/dlg_tp.h"
#include "dialogs/dlg_wei.h"
#include "files/exportopt.h"
#include "files/filecmd.h"
#include "files/inifile.h"
#include "graphics/farben.h"
#include "graphics/fonts.h"
#include "objects/log.h"
#include "objects/sound.h"
#include "platform/charconv.h"
#include "platform/cursors.h"
#include "platform/nu.h"
#include "platform/numtime.h"
#include "platform/msgbox.h"
#include "platform/text.h"
#include "ui/dialog.h"
#include "shell/hotkeys.h"
#include "ui/wndslots.h"
#include "network/dispflags.h"
#include "network/edflags.h"
#include "sim/event.h"
#include "sim/uhr.h"
#include "sim/zugopt.h"
#include "support/boxprobe.h"
#include "views/anim.h"
#include "views/redraw.h"
#include "views/vehras.h"
#include "views/viewrec.h"
#include "platform/file_fixture.h"
#include "views/palette.h"
#include "views/pixcolor.h"

namespace {

typedef std::vector<unsigned char> Bytes;

const int kFolders[] = {DIR_OPTIONS, DIR_LAYOUTS, DIR_PICTURES, DIR_DATA, DIR_LOGS, DIR_IMPORT};

std::wstring GoldenPath() {
  const wchar_t* d = _wgetenv(L"ZORV_TEST_DATA");
  return std::wstring(d ? d : L"") + L"\\files\\default_ini.bin";
}

Bytes Utf16(const std::wstring& text) {
  Bytes b = {0xFF, 0xFE};
  for (wchar_t c : text) b.push_back((unsigned char)c), b.push_back((unsigned char)(c >> 8));
  return b;
}

Bytes Ansi(const std::string& text) { return Bytes(text.begin(), text.end()); }

/** Applies a text holding one section as if read from a file. */
int Apply(const std::wstring& text, int* zoom = nullptr) {
  IniDoc doc;
  IniParseText(text.c_str(), text.size(), &doc);
  return IniApply(doc, zoom);
}

/** The options folder in a scratch folder with fixed other folders, so that written files are the same everywhere. */
class IniFile : public ::testing::Test {
 protected:
  void SetUp() override {
    for (int i = 0; i < 6; i++) GetDirPath(kFolders[i], saved_[i], FILE_PATH_MAX);
    SetDirPath(DIR_OPTIONS, tmp_.dir().c_str());
    SetDirPath(DIR_LAYOUTS, L"C:\\Zorv\\Netze\\");
    SetDirPath(DIR_PICTURES, L"C:\\Zorv\\Bilder\\");
    SetDirPath(DIR_DATA, L"C:\\Zorv\\Daten\\");
    SetDirPath(DIR_LOGS, L"C:\\Zorv\\Log\\");
    SetDirPath(DIR_IMPORT, L"C:\\Zorv\\Zna\\");
    SetIniFileName(L"zorv.ini");
    SetIniSecondInstance(0);
    mode_ = UnicodeMode;
    // The start-up's hooks, but no graphics are loaded here.
    GetIniAppHooks(&hooks_);
    IniAppHooks h = hooks_;
    h.maxZoom = nullptr;
    SetIniAppHooks(&h);
  }
  void TearDown() override {
    UnicodeMode = mode_;
    SetIniSecondInstance(0);
    SetDefOptions();
    for (int i = 0; i < 6; i++) SetDirPath(kFolders[i], saved_[i]);
    SetIniAppHooks(&hooks_);
  }
  Bytes File() const { return tmp_.Get(L"zorv.ini"); }

  TempFolder tmp_;
  wchar_t saved_[6][FILE_PATH_MAX];
  int mode_ = 1;
  IniAppHooks hooks_ = {};
};

/** A first start: no options folder, no file in the program folder (a scratch folder here). */
void FirstStart(const std::wstring& programDir) {
  wchar_t program[FILE_PATH_MAX];
  GetDirPath(DIR_PROGRAM, program, FILE_PATH_MAX);
  SetDirPath(DIR_PROGRAM, programDir.c_str());
  SetDirPath(DIR_OPTIONS, L"");
  InitIniFile();
  SetDirPath(DIR_PROGRAM, program);
}

TEST_F(IniFile, FirstStartWritesTheDefaultsSilently) {
  BoxWatcher boxes(IDOK);
  FirstStart(tmp_.dir());
  EXPECT_TRUE(boxes.Seen().empty());
  Bytes golden = ReadFileBytes(GoldenPath());
  ASSERT_FALSE(golden.empty()) << "ZORV_TEST_DATA not set or fixture missing";
  EXPECT_EQ(File(), golden);
}

// Run by hand with --gtest_also_run_disabled_tests when the written defaults change on purpose.
TEST_F(IniFile, DISABLED_WriteFixture) {
  FirstStart(tmp_.dir());
  WriteFileBytes(GoldenPath(), File());
}

/** A hidden window in the main window's place while alive: the hot keys and "Fenster0" need one. */
class StandInMainWnd {
 public:
  StandInMainWnd() : prev_(hMainWnd) {
    hMainWnd = CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 100, 50, 800, 60, nullptr, nullptr, nullptr, nullptr);
  }
  ~StandInMainWnd() {
    HotKeyClear();  // the other tests see the table unset, as before
    DestroyWindow(hMainWnd);
    hMainWnd = prev_;
  }

 private:
  HWND prev_;
};

/** A colour slot as the colour dialog shows it (red in the low byte). */
COLORREF Slot(int i) { return GetFarbeTN(i); }

/** Every key of the file off its default (ANSI-safe values, so both modes hold them). */
void SetOffDefaults() {
  SetBackupCount(0);
  SetIniOnExit(0);
  SetAutoSave(2, 600);
  SetPixExportOpt(7, 3);
  SetListExportOpt(0x123, L';');
  SetDirPath(DIR_LAYOUTS, L"C:\\Ein sehr langer Ordner\\der mehr als achtzig Zeichen hat\\damit er ganz geschrieben wird\\");
  SetLogMarkersOn(0);
  SetLogOpt(1 | 8 | 16, 9, L'#');
  SetMausOpt(1 | 16);
  SetScrollDelay(70);
  SetEventFlags(5);
  SetEventReaction(1, 2);
  SetEventReaction(3, 0);
  SetSuchTextOpt(2 | 4 | 16);
  AddSuchText(L"Bahnhof");
  AddSuchText(L"Depot Nord");
  SetSuchElemOpt(0x2003);
  SetFzgSatzFilter(2 | 64, L"ICE", L"", L"Lok");
  FzgListeOpt(2);
  FzgSatzWahlOpt(3);
  SetZeitTrennz(L'.');
  SetShowLwx(0);
  SetShowSige(1);
  SetShowTxte(0);
  SetZugTxte(1 | 4 | 32, 3);
  SetObjTxte(0x8000 | 1 | 0x20000 | 128 | 0x1000, 2);
  SetFwBus(0);
  SetUhrStep(1234);
  SetShowSigElemK(0);
  SetZugTabOpt(2 | 8);
  SetSymCatMode(1);
  SoundOpt(SOUNDOPT_SET_BITS, 64 | 8 | 2);
  SoundOpt(SOUNDOPT_SET_ON, 0);
  SetAnimSetting(ANIM_R | ANIM_SIG);
  ConfirmMode(2);
  SetVehDoorsOff(1);
  OptWarnBlank(2);
  SetBauParam(3, 7, 0, 1, 2, 3, 4, 5, 9, 100, 16, 29, 10, 20, 300, 400);
  SetTextFileName(1, L"zorv_de.lng");
  OptRecentFiles(5, 1);
  OptAddOnList(1);
  SetPalPreview(1);
  // Each remembered variant at the top of its range, so a swapped or dropped key shows.
  for (auto set : {SetHstDlgVar, SetLfstDlgVar, SetSoundPDlgVar, SetPrellDlgVar}) set(11);
  SetRpDefVar(3);
  SetDwxDefVar(1);
  SetTpDefVar(18);
  SetWeiDefVar(2);
  SetBauformTunn(-3);
  SetSigElemDefVar1(191);
  SetSigElemDefVar2(185);
  SetSigElemDefVar3(173);
  SetSigElemDefVar4(23);
  SetSigElemDefVar10(10);
  SetFontFixE(1, -17, 3, L"Lucida Console", 1, 49, 0, 700);
  SetFarbe(5, 0x123456);
  // Slot 8 takes the default of its partner 9 while 9 changes: read in slot order, slot 8 would meet
  // 9's old value and be stored inverted.
  SetFarbe(9, 0x0000FF);
  SetFarbe(8, GetPalColorDib(7));
  FullWidthOpt = 1;
  EditWin* e = GetEditWin(2);
  e->normRect = RECT{10, 20, 610, 420};
  e->view->viewMode = 3;
  e->view->zoom = 16;
  e->view->symbolsShown = 0;
  IniAppHooks h;
  GetIniAppHooks(&h);
  int x = 30, y = 40, height = 70, width = 150;
  h.uhrWndCtl(5, &x, &y, &height, &width);
  ApplyHotKeyDefaults();
  ASSERT_EQ(SetHotKey(FindHotKeyCmd(384), 0, HK_ALT | HK_SHIFT | HK_NAMED, VK_F11), -1);
}

TEST_F(IniFile, EveryKeySurvivesWriteAndReadInBothModes) {
  StandInMainWnd main;
  for (int mode : {1, 0}) {
    SCOPED_TRACE(mode);
    UnicodeMode = mode;
    SetDefOptions();
    SetDirPath(DIR_LAYOUTS, L"C:\\Zorv\\Netze\\");
    const std::wstring defaults = IniComposeText();
    SetOffDefaults();
    const std::wstring written = IniComposeText();
    ASSERT_EQ(WriteIniFile(), 0);
    Bytes b = File();
    ASSERT_GE(b.size(), 2u);
    EXPECT_EQ(b[0] == 0xFF && b[1] == 0xFE, mode == 1);
    SetDefOptions();
    SetDirPath(DIR_LAYOUTS, L"C:\\Zorv\\Netze\\");  // the folders' defaults come from the start-up
    ASSERT_EQ(IniComposeText(), defaults);
    ASSERT_EQ(ReadIniFile(nullptr), 0);
    EXPECT_EQ(IniComposeText(), written);
    // Lines the default text and the written text must both differ in: every key really left its default.
    for (const wchar_t* key : {L"\nBackup=0\n", L"\nAutoSpNtDiff=600\n", L"\nO=0\n", L"\nHilfe=", L"\nSuchText1=Depot Nord\n", L"\nF=Graph\n",
                                L"\nBauformHst=11\n", L"\nBauformTunn=-3\n", L"\nBauformSK=10\n",
                                L"\nFontFixEN=Lucida Console\nFontFixEW=-17,3,700,0,49,1\n", L"\nFarbe5=12,34,56\n",
                                L"\nFenster0=B,100,50\n", L"\nFenster3=10,20,610,420,K,16,G\n", L"\nFensterU=A,30,40,150,70\n",
                                L"=\"-ASV--\", 007a\n"})
      EXPECT_NE(written.find(key), std::wstring::npos) << key;
    EXPECT_EQ(GetBackupCount(), 0);
    EXPECT_EQ(GetUhrStep(), 1234);
    EXPECT_EQ(OptRecentFiles(-1, 0), 5 | (int)0x80000000u);
    EXPECT_STREQ(GetSuchText(0), L"Depot Nord");
    EXPECT_EQ(GetTpDefVar(), 18);
    EXPECT_EQ(GetSigElemDefVar2(), 185);
    EXPECT_EQ(Slot(5), RGB(0x12, 0x34, 0x56));
    EXPECT_EQ(Slot(8), GetPalColor(7) & 0xFFFFFF);
    EXPECT_EQ(GetEditWin(2)->view->zoom, 16);
    int m1, k1, k2, m2;
    GetHotKey(FindHotKeyCmd(384), &m1, &k1, &k2, &m2);
    EXPECT_EQ(m2, HK_ALT | HK_SHIFT | HK_NAMED);
    EXPECT_EQ(k2, VK_F11);
  }
}

TEST_F(IniFile, ValueRanges) {
  static const struct {
    const wchar_t* line;
    int rc;
  } kCases[] = {
      {L"Backup=0", 0},        {L"Backup=1001", 3},    {L"Backup=-1", 3},        {L"Backup=ten", 3},
      {L"AutoSpNtDiff=86399", 0}, {L"AutoSpNtDiff=86400", 3}, {L"DateiZahl=0", 0}, {L"DateiZahl=33", 3},
      {L"Log_Sep=0009", 0},    {L"Log_Sep=0001", 0},   {L"Schotter=X", 3},       {L"Schotter=G", 0},
      {L"O=2", 3},             {L"Q=17", 3},           {L"P=0", 3},              {L"MausRBr=5", 3},
      {L"BremsF=0", 3},        {L"ViaTimer=x", 3},     {L"H=X1234567", 3},       {L"ZeitTrenn=zz", 3},
      {L"DispNn=BBQ", 0},      {L"DispNAllg=S0\r\nDispNn=BBQ", 3}, {L"BauFlaeche=1,2", 3},
      {L"StrUmb=0,14,1", 3},   {L"FwH2O=Q", 3},        {L"DateiDlg=Y", 3},
      {L"BauformHst=16", 0},   {L"BauformHst=17", 3},  {L"BauformTunn=-3", 0},   {L"BauformTunn=-4", 3},
      {L"BauformHSig=191", 0}, {L"BauformVSig=186", 3}, {L"BauformWei=x", 3},    {L"BauformSK=", 3},
  };
  for (const auto& c : kCases) {
    SetDefOptions();
    EXPECT_EQ(Apply(std::wstring(L"[ZORV_387]\r\n") + c.line + L"\r\n"), c.rc) << c.line;
  }
  SetDefOptions();
  ASSERT_EQ(Apply(L"[ZORV_387]\r\nLog_Sep=0009\r\nDateiZahl=0\r\nBackup=0\r\n"), 0);
  uint32_t bits, sep, comment;
  GetLogOpt(&bits, &sep, &comment, nullptr);
  EXPECT_EQ(sep, 9u);
  EXPECT_EQ(OptRecentFiles(-1, 0), 0);
  EXPECT_EQ(GetBackupCount(), 0);
  ASSERT_EQ(Apply(L"[ZORV_387]\r\nLog_Sep=0001\r\n"), 0);
  GetLogOpt(&bits, &sep, &comment, nullptr);
  EXPECT_EQ(sep, (uint32_t)L',');
  int zoom = 0;
  ASSERT_EQ(Apply(L"[ZORV_387]\r\nBackup=3\r\n", &zoom), 0);
  EXPECT_EQ(zoom, 4);  // Zoom2 absent
  ASSERT_EQ(Apply(L"[ZORV_387]\r\nZoom2=E\r\n", &zoom), 0);
  EXPECT_EQ(zoom, 2);
}

// The list separator is written between double quotes: each character the export dialog takes comes back,
// the double quote itself included.
TEST_F(IniFile, ListSeparatorSurvivesWriteAndRead) {
  for (wchar_t sep : {L'"', L';', L' ', L'x'}) {
    SetDefOptions();
    SetListExportOpt(LISTEXP_DEFAULT, sep);
    const std::wstring text = IniComposeText();
    SetDefOptions();
    ASSERT_EQ(Apply(text), 0) << (int)sep;
    wchar_t back = 0;
    GetListExportOpt(&back);
    EXPECT_EQ(back, sep) << (int)sep;
  }
}

// The random-colour and colour-mark keys are the switches the drawing resolves its symbolic colours with: on
// from the defaults, off where the file says "G".
TEST_F(IniFile, ColourSwitchesAreWhatTheDrawingUses) {
  SetDefOptions();
  EXPECT_NE(ResolveColor(PIX_SYMBOLIC + 17, 1), PIX_NONE) << "Schotter";
  EXPECT_NE(ResolveColor(PIX_SYMBOLIC + 18, 1), PIX_NONE) << "Schotter";
  EXPECT_EQ(ResolveColor(PIX_SYMBOLIC + 16, 1), GetFarbe(85)) << "FwH2O";
  for (int n = 12; n <= 15; n++) EXPECT_EQ(ResolveColor(PIX_SYMBOLIC + n, 1), GetFarbe(74 + n)) << "FwBus " << n;
  ASSERT_EQ(Apply(L"[ZORV_387]\r\nSchotter=G\r\nFwH2O=G\r\nFwBus=G\r\n"), 0);
  for (int n : {12, 13, 14, 15, 16, 17, 18}) EXPECT_EQ(ResolveColor(PIX_SYMBOLIC + n, 1), PIX_NONE) << n;
}

TEST_F(IniFile, HAsWrittenThenTheKeysThatFollowIt) {
  SetDefOptions();
  ASSERT_EQ(Apply(L"[ZORV_387]\r\nH=K1234567\r\nKrawallOpt=0\r\nAnima=-----\r\n"), 0);
  EXPECT_EQ(GetAnimSetting(), 0);
  EXPECT_EQ(SoundOpt(SOUNDOPT_GET_BITS, 0), 0);
  EXPECT_EQ(SoundOpt(SOUNDOPT_GET_ON, 0), 0);
  EXPECT_EQ(GetZugTabOpt(), 5);
  ASSERT_EQ(Apply(L"[ZORV_387]\r\nH=K1234567\r\nRadauOpt=H----S\r\nKrawallOpt=1\r\nAnima=RPFUS\r\n"), 0);
  EXPECT_EQ(GetAnimSetting(), ANIM_ALL);
  EXPECT_EQ(SoundOpt(SOUNDOPT_GET_BITS, 0), 33);
  EXPECT_EQ(SoundOpt(SOUNDOPT_GET_ON, 0), 1);
}

TEST_F(IniFile, SectionChoiceAndReaderRules) {
  SetDefOptions();
  ASSERT_EQ(Apply(L"; comment\r\n[ZORV_387]\r\n[zorv_386]\r\nbackup = \"5\"\r\n[ZORV_385]\r\nBackup=6\r\n"), 0);
  EXPECT_EQ(GetBackupCount(), 5);
  IniDoc doc;
  std::wstring text = L"[S]\r\nK=\"" + std::wstring(400, L'x') + L"\"\r\n";
  IniParseText(text.c_str(), text.size(), &doc);
  std::wstring v;
  ASSERT_EQ(IniGet(doc, L"s", L"k", &v), 1);
  EXPECT_EQ(v.size(), (size_t)INI_VALUE_MAX);
  EXPECT_EQ(IniGet(doc, L"S", L"missing", &v), 0);
}

TEST_F(IniFile, MalformedValueKeepsTheDamagedCopyAndWritesTheDefaults) {
  const Bytes damaged = Utf16(L"[ZORV_387]\r\nBackup=4\r\nSchotter=X\r\n");
  tmp_.Put(L"zorv.ini", damaged);
  BoxWatcher boxes(IDOK);
  InitIniFile();
  auto seen = boxes.Seen();
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_NE(seen[0].title.find(L"212"), std::wstring::npos);
  EXPECT_EQ(tmp_.Get(L"zorv.bak"), damaged);
  EXPECT_EQ(GetBackupCount(), 10);  // the values read before the bad one are gone too
  Bytes expected = Utf16(L"");
  for (wchar_t c : IniComposeText()) {
    if (c == L'\n') expected.push_back('\r'), expected.push_back(0);
    expected.push_back((unsigned char)c), expected.push_back((unsigned char)(c >> 8));
  }
  EXPECT_EQ(File(), expected);
}

TEST_F(IniFile, DamagedBytesReadAsMalformed) {
  const Bytes kCases[] = {
      {0xFF, 0xFE, '[', 0, 'Z', 0, 'O'},               // UTF-16 cut in a character
      {0x00, 0x01, 0x02, 0x9F, 0xFF, 0x10, 0x00, 0x7F},  // binary
  };
  for (const Bytes& b : kCases) {
    tmp_.Put(L"zorv.ini", b);
    EXPECT_EQ(ReadIniFile(nullptr), 3);
  }
}


TEST_F(IniFile, SecondInstanceLeavesTheFileUntouched) {
  const Bytes before = Ansi("[ZORV_387]\r\nBackup=4\r\n");
  tmp_.Put(L"zorv.ini", before);
  SetIniSecondInstance(1);
  BoxWatcher boxes(IDOK);
  SaveIniNow();
  auto seen = boxes.Seen();
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_NE(seen[0].title.find(L"211"), std::wstring::npos);
  EXPECT_EQ(File(), before);
}

TEST_F(IniFile, WriteProtectedFileStaysWhole) {
  const Bytes before = Ansi("[ZORV_387]\r\nBackup=4\r\n");
  tmp_.Put(L"zorv.ini", before);
  SetFileAttributesW(tmp_.Path(L"zorv.ini").c_str(), FILE_ATTRIBUTE_READONLY);
  BoxWatcher boxes(IDOK);
  SaveIniNow();
  auto seen = boxes.Seen();
  SetFileAttributesW(tmp_.Path(L"zorv.ini").c_str(), FILE_ATTRIBUTE_NORMAL);
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_NE(seen[0].title.find(L"213"), std::wstring::npos);
  EXPECT_EQ(File(), before);
}

TEST_F(IniFile, MissingOptionsFolderGets212AndTheNewFile) {
  const std::wstring dir = tmp_.dir() + L"neu\\ordner\\";
  SetDirPath(DIR_OPTIONS, dir.c_str());
  BoxWatcher boxes(IDOK);
  InitIniFile();
  auto seen = boxes.Seen();
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_NE(seen[0].title.find(L"212"), std::wstring::npos);
  Bytes written = ReadFileBytes(dir + L"zorv.ini");
  ASSERT_GT(written.size(), 100u);
  EXPECT_EQ(written[0], 0xFF);
}

TEST_F(IniFile, Utf16FileReadInAnsiMode) {
  tmp_.Put(L"zorv.ini", Utf16(L"[ZORV_387]\r\nBackup=7\r\nSprache_F=\"zweite.lnv\"\r\n"));
  UnicodeMode = 0;
  SetDefOptions();
  ASSERT_EQ(ReadIniFile(nullptr), 0);
  EXPECT_EQ(GetBackupCount(), 7);
  EXPECT_STREQ(GetTextFileName(0), L"zweite.lnv");
  Bytes now = File();
  ASSERT_FALSE(now.empty());
  EXPECT_EQ(now[0], '[');  // rewritten as 8-bit text
}

TEST(IniOptions, OwnOperations) {
  SetDefOptions();
  EXPECT_EQ(SetAutoSave(1, 86400), 1);
  EXPECT_EQ(SetAutoSave(1, -1), 1);
  EXPECT_EQ(SetAutoSave(2, 60), 0);
  int interval = 0;
  EXPECT_EQ(GetAutoSave(&interval), 2);
  EXPECT_EQ(interval, 60);
  EXPECT_EQ(OptRecentFiles(33, 1), 20 | 0);  // refused: only read
  EXPECT_EQ(OptWarnBlank(2), 2);
  EXPECT_EQ(OptWarnBlank(0), 2);
  EXPECT_EQ(OptAddOnList(7), 2);
  SetDefOptions();
}

}  // namespace

namespace {

/** The reactions of the event kinds as letters: 'j' ignore, 'B' log, 'C' log and stop. */
std::wstring Reactions() {
  std::wstring s;
  for (int k = 1; k <= EVENT_KINDS; k++) s += L"jBC"[GetEventReaction(k) & 3];
  return s;
}

int BackupNow() { return GetBackupCount(); }
int ListBits() {
  wchar_t sep;
  return GetListExportOpt(&sep);
}

// Older files written by hand: each section as its version left it, and what the reader makes of it.
TEST_F(IniFile, OlderSectionsAndKeys) {
  StandInMainWnd main;
  const std::wstring allB(EVENT_KINDS, L'B'), allJ(EVENT_KINDS, L'j');
  const COLORREF pal12 = GetPalColor(12) & 0xFFFFFF, pal15 = GetPalColor(15) & 0xFFFFFF;
  static const struct Case {
    const wchar_t* text;
    int rc;
    std::function<void()> check;
  } kCases[] = {
      // Kinds older versions could not log are logged from 384 on; 28 and 29 from 375 on.
      {L"[ZORV_384]\r\nDispNAllg=00\r\nDispNn=jjjjjjjjjjjjjjjjjjjjjjjjjjjjj\r\n", 0,
       [] { EXPECT_EQ(Reactions(), L"jjBBBjjjjjBjjjjjBjjjjjjjjjjjj"); }},
      {L"[ZORV_385]\r\nDispNAllg=00\r\nDispNn=jjjjjjjjjjjjjjjjjjjjjjjjjjjjj\r\n", 0,
       [&] { EXPECT_EQ(Reactions(), allJ); }},
      {L"[ZORV_383]\r\nA=SjjjjjjjjAjjjjjjjjijjjjjjjiBjB\r\n", 0,
       [] {
         EXPECT_EQ(GetEventFlags(), 1);
         // 'A' at kind 9 ignores, 'i' logs kinds 18..24 only, then 3, 4, 5, 11, 17 as for 383.
         EXPECT_EQ(Reactions(), L"jjBBBjjjjjBjjjjjBBjjjjjjjjBjB");
       }},
      {L"[ZORV_370]\r\nA=0jjjjjjjjjjjjjjjjjjjjjjjjjjjj\r\n", 0,
       [] { EXPECT_EQ(Reactions(), L"jjBBBjjjjjBjjjjjBjjjjjjjjjjBB"); }},
      {L"[ZORV_383]\r\nA=SjjX\r\n", 3, nullptr},
      // Folders and colours of sections before 375.
      {L"[ZORV_370]\r\nD=\"C:\\Alt\\Netze\\\"\r\nX=C:\\Alt\\Bilder\\\r\nY=C:\\Alt\\Daten\\\r\nPfad_nt3=C:\\Neu\\\r\n"
       L"C=12,0,15,,7\r\nFarbe1=1,2,3\r\n",
       0,
       [&] {
         wchar_t d[FILE_PATH_MAX];
         GetDirPath(DIR_LAYOUTS, d, FILE_PATH_MAX);
         EXPECT_STREQ(d, L"C:\\Alt\\Netze\\");
         GetDirPath(DIR_DATA, d, FILE_PATH_MAX);
         EXPECT_STREQ(d, L"C:\\Alt\\Daten\\");
         EXPECT_EQ(Slot(0), pal12);
         EXPECT_EQ(Slot(1), RGB(1, 2, 3));  // the newer key wins
         EXPECT_EQ(Slot(2), pal15);
         EXPECT_EQ(Slot(4), GetPalColor(2) & 0xFFFFFF);  // the list ended at the empty entry
       }},
      {L"[ZORV_370]\r\nC=12,63\r\n", 3, nullptr},
      {L"[ZORV_375]\r\nC=63\r\nD=C:\\Alt\\\r\n", 0,
       [] {
         wchar_t d[FILE_PATH_MAX];
         GetDirPath(DIR_LAYOUTS, d, FILE_PATH_MAX);
         EXPECT_STREQ(d, L"C:\\Zorv\\Netze\\");  // from 375 on the older keys are not read
       }},
      // The background of sections before 382.
      {L"[ZORV_381]\r\nB=10\r\nG=20\r\nR=30\r\n", 0,
       [] {
         EXPECT_EQ(Slot(131), RGB(120, 80, 40));
         EXPECT_EQ(Slot(132), RGB(120, 80, 40));
       }},
      {L"[ZORV_381]\r\nR=63\r\n", 0, [] { EXPECT_EQ(Slot(131), RGB(252, 112, 0)); }},
      {L"[ZORV_381]\r\nB=64\r\n", 3, nullptr},
      {L"[ZORV_383]\r\nB=64\r\n", 0, nullptr},
      // Colour keys: a palette index up to 62, else the slot stays; "T" gives way to them.
      {L"[ZORV_387]\r\nFarbe5=12\r\nFarbe6=63\r\nFarbe7=1,2\r\nT=15\r\nFarbe106=0,0,0\r\n", 0,
       [&] {
         EXPECT_EQ(Slot(5), pal12);
         EXPECT_EQ(Slot(6), GetPalColor(4) & 0xFFFFFF);
         EXPECT_EQ(Slot(7), GetPalColor(15) & 0xFFFFFF);
         EXPECT_EQ(Slot(105), pal15);
         EXPECT_EQ(Slot(106), RGB(0, 0, 0));
       }},
      // Backups, list export bits, code pages.
      {L"[ZORV_387]\r\nU=1\r\n", 0, [] { EXPECT_EQ(BackupNow(), 10); }},
      {L"[ZORV_387]\r\nU=5\r\n", 0, [] { EXPECT_EQ(BackupNow(), 5); }},
      {L"[ZORV_387]\r\nU=5\r\nBackup=7\r\n", 0, [] { EXPECT_EQ(BackupNow(), 7); }},
      {L"[ZORV_387]\r\nS=128\r\n", 0, [] { EXPECT_EQ(ListBits(), 0x280); }},
      {L"[ZORV_387]\r\nStat_Opt=zz\r\nS=3\r\n", 0, [] { EXPECT_EQ(ListBits(), 3); }},
      {L"[ZORV_387]\r\nStat_Opt=11\r\nS=3\r\n", 0, [] { EXPECT_EQ(ListBits(), 0x11); }},
      {L"[ZORV_387]\r\nS=0\r\n", 3, nullptr},
      {L"[ZORV_387]\r\nUnicode=1252\r\n", 0,
       [] {
         EXPECT_EQ(CP_AnsiUni, 1252);
         EXPECT_EQ(CP_UniAnsi, 1252);
       }},
      // Mouse, building-area parameters, the hidden placing switch.
      {L"[ZORV_387]\r\nM=n1\r\n", 0,
       [] { EXPECT_EQ(GetMausOpt(), 1 | 8); }},  // the pointer style needs the pointers loaded
      {L"[ZORV_387]\r\nM=0\r\nMausRR=R\r\n", 0, [] { EXPECT_EQ(GetMausOpt(), 1 | 8); }},
      {L"[ZORV_387]\r\nM=Q\r\n", 3, nullptr},
      {L"[ZORV_387]\r\nM=N2\r\n", 3, nullptr},
      {L"[ZORV_387]\r\nL=3,7,1,2,3,4,5,9,100,16,29,10,20,300,400\r\n", 0,
       [] {
         int p[BAU_PARAM_COUNT];
         p[0] = GetBauParam(&p[1], &p[2], &p[3], &p[4], &p[5], &p[6], &p[7], &p[8], &p[9], &p[10], &p[11], &p[12],
                            &p[13], &p[14], &p[15]);
         EXPECT_EQ(std::vector<int>(p, p + BAU_PARAM_COUNT),
                   (std::vector<int>{3, 7, 1, 1, 2, 3, 4, 5, 9, 100, 16, 29, 10, 20, 300, 400}));
       }},
      {L"[ZORV_387]\r\nL=3,7,1\r\n", 3, nullptr},
      {L"[ZORV_387]\r\nJ=QWK-egal\r\n", 0, [] { EXPECT_EQ(GetPlaceUnderZug(), 1); }},
      {L"[ZORV_387]\r\nJ=QW\r\n", 3, nullptr},
      // Windows in the older key "W", in order and out of it.
      {L"[ZORV_387]\r\nW=WB,120,7F1,0,0,400,300,A,2,MF2,5,6,700,500,K,64,H\r\n", 0,
       [] {
         EXPECT_EQ(FullWidthOpt, 1);
         const EditWin* w1 = GetEditWin(0);
         const EditWin* w2 = GetEditWin(1);
         EXPECT_EQ(w1->normRect.right, 400);
         EXPECT_EQ(w1->view->viewMode, 2);
         EXPECT_EQ(w1->view->symbolsShown, 1);
         EXPECT_EQ(w1->scrollBarsShown, 0);
         EXPECT_EQ(w2->view->zoom, 64);
         EXPECT_EQ(w2->view->symbolsShown, 0);
         RECT r;
         GetWindowRect(hMainWnd, &r);
         EXPECT_EQ(r.top, 7);
       }},
      {L"[ZORV_387]\r\nW=W0,10,20F2,0,0,400,300,N,1,L\r\n", 3, nullptr},
      // A zoom its mode lacks opens the window at zoom 1; the file is not taken for damaged.
      {L"[ZORV_387]\r\nW=W0,10,20F1,0,0,400,300,N,3,L\r\nFenster2=1,2,3,4,K,48,L\r\n", 0,
       [] {
         EXPECT_EQ(GetEditWin(0)->view->zoom, 1);
         EXPECT_EQ(GetEditWin(0)->normRect.right, 400);
         EXPECT_EQ(GetEditWin(1)->view->viewMode, 3);
         EXPECT_EQ(GetEditWin(1)->view->zoom, 1);
         EXPECT_EQ(GetEditWin(1)->normRect.bottom, 4);
       }},
      {L"[ZORV_387]\r\nFenster2=1,2,3,4,X,1,L\r\n", 3, nullptr},
      {L"[ZORV_387]\r\nFenster0=B,1\r\n", 3, nullptr},
      {L"[ZORV_387]\r\nFensterU=E,1,2,3\r\n", 3, nullptr},
      // Hot keys: the older key stands in for an absent first binding; other forms are passed over.
      {L"[ZORV_387]\r\nHtK_000=\"C-S---\", 0041\r\nHtK1_001=\"C-S---\", 0042\r\nHtK_001=\"C-S---\", 0043\r\n"
       L"HtK1_002=\"C?S---\", 0044\r\n",
       0,
       [] {
         int m1, k1;
         GetHotKey(0, &m1, &k1, nullptr, nullptr);
         EXPECT_EQ(k1, 'A');
         EXPECT_EQ(m1, HK_CTRL | HK_SHIFT);
         GetHotKey(1, &m1, &k1, nullptr, nullptr);
         EXPECT_EQ(k1, 'B');
         GetHotKey(2, &m1, &k1, nullptr, nullptr);
         EXPECT_NE(k1, 'D');
       }},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.text);
    SetDefOptions();
    SetDirPath(DIR_LAYOUTS, L"C:\\Zorv\\Netze\\");
    ASSERT_EQ(Apply(c.text), c.rc);
    if (c.check) c.check();
  }
  // The next write holds the current section only.
  tmp_.Put(L"zorv.ini", Ansi("[ZORV_384]\r\nBackup=3\r\n"));
  SetDefOptions();
  ASSERT_EQ(ReadIniFile(nullptr), 0);
  ASSERT_EQ(WriteIniFile(), 0);
  Bytes b = File();
  std::wstring text((const wchar_t*)(b.data() + 2), (b.size() - 2) / 2);
  EXPECT_NE(text.find(L"[ZORV_387]"), std::wstring::npos);
  EXPECT_EQ(text.find(L"ZORV_384"), std::wstring::npos);
  EXPECT_NE(text.find(L"\r\nBackup=3\r\n"), std::wstring::npos);
}

TEST_F(IniFile, ClockWindowKey) {
  static std::vector<int> ops;
  static int pos[4];
  IniAppHooks h;
  GetIniAppHooks(&h);
  h.uhrWndCtl = [](int op, int* x, int* y, int* height, int* width) {
    ops.push_back(op);
    if (op == 5) pos[0] = *x, pos[1] = *y, pos[2] = *width, pos[3] = *height;
    return 1;
  };
  SetIniAppHooks(&h);
  const struct {
    const wchar_t* value;
    std::vector<int> ops;
    int x, y, width, height;
  } kCases[] = {{L"E,10,20,150,70", {5, 3}, 10, 20, 150, 70}, {L"A,10,20", {5}, 10, 20, -1, -1}};
  for (const auto& c : kCases) {
    SetDefOptions();
    ops.clear();
    ASSERT_EQ(Apply(std::wstring(L"[ZORV_387]\r\nFensterU=") + c.value + L"\r\n"), 0) << c.value;
    EXPECT_EQ(ops, c.ops) << c.value;
    EXPECT_EQ(std::vector<int>(pos, pos + 4), (std::vector<int>{c.x, c.y, c.width, c.height})) << c.value;
  }
}

/** Answers the numbered boxes: a question with the given answer, a note with OK; what they showed is kept. */
struct BoxAnswers {
  static int answer;
  static std::vector<int> numbers;  // from the help ids: the offer shows no number in its title
  static std::vector<std::wstring> texts;
  static int Show(HWND, const wchar_t* text, const wchar_t*, uint16_t helpId, int question) {
    numbers.push_back(helpId - 50000);
    texts.push_back(text);
    return question ? answer : MSG_OK;
  }
};
int BoxAnswers::answer = MSG_NO;
std::vector<int> BoxAnswers::numbers;
std::vector<std::wstring> BoxAnswers::texts;

TEST_F(IniFile, EarlierInstallationIsOffered) {
  TempFolder earlier;
  earlier.Put(L"ZORV.INI", Ansi("[ZORV_375]\r\nBackup=6\r\n"));
  const std::wstring path = earlier.Path(L"ZORV.INI"), missing = earlier.Path(L"FEHLT.INI");
  const wchar_t* const paths[] = {missing.c_str(), path.c_str()};
  SetEarlierIniPaths(paths, 2);
  SetMsgBoxHooks(BoxAnswers::Show, nullptr);
  const struct {
    int answer;
    bool copyFails;
    int backup;
    std::vector<int> boxes;  // numbers in the titles, in order
  } kCases[] = {{MSG_YES, false, 6, {214}}, {MSG_NO, false, 10, {214}}, {MSG_CANCEL, false, 10, {214}},
                // The program folder cannot take the copy (nor the defaults written after it).
                {MSG_YES, true, 10, {214, 215, 213}}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.answer * 10 + c.copyFails);
    TempFolder program;
    BoxAnswers::answer = c.answer;
    BoxAnswers::numbers.clear();
    BoxAnswers::texts.clear();
    FirstStart(c.copyFails ? program.dir() + L"fehlt\\" : program.dir());
    EXPECT_EQ(GetBackupCount(), c.backup);
    EXPECT_EQ(BoxAnswers::numbers, c.boxes);
    ASSERT_FALSE(BoxAnswers::texts.empty());
    EXPECT_NE(BoxAnswers::texts[0].find(L" (\"" + path + L"\")"), std::wstring::npos) << BoxAnswers::texts[0];
    if (!c.copyFails) {
      EXPECT_FALSE(program.Get(L"zorv.ini").empty());  // copied, or the defaults written
    }
  }
  DlgInstallMsgBox();
  SetEarlierIniPaths(nullptr, 0);
}

TEST_F(IniFile, TextWithoutOurSectionReadsAsTheOldestWithItsDefaults) {
  for (const Bytes& b : {Ansi("not an options file\r\n"), Ansi("[Other]\r\nBackup=3\r\n"), Ansi("")}) {
    tmp_.Put(L"zorv.ini", b);
    BoxWatcher boxes(IDOK);
    InitIniFile();
    EXPECT_TRUE(boxes.Seen().empty()) << "no error 212";
    EXPECT_EQ(GetBackupCount(), 10);  // section 358's default, not the other section's value
    EXPECT_EQ(Reactions().substr(2, 3), L"BBB");  // read as a section older than 384
    EXPECT_EQ(File(), b) << "a file that read well is not rewritten";
  }
}

}  // namespace
