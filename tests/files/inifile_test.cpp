// The options file: first start, round trips in both modes, value ranges, sections, and the failures
// that must never lose the file in place.
#include <gtest/gtest.h>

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
#include "objects/log.h"
#include "objects/sound.h"
#include "platform/cursors.h"
#include "platform/nu.h"
#include "platform/numtime.h"
#include "platform/text.h"
#include "sim/dispflags.h"
#include "sim/edflags.h"
#include "sim/event.h"
#include "sim/uhr.h"
#include "sim/zugopt.h"
#include "support/boxprobe.h"
#include "views/anim.h"
#include "views/redraw.h"
#include "views/vehras.h"
#include "platform/file_fixture.h"
#include "views/palette.h"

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
}

TEST_F(IniFile, EveryKeySurvivesWriteAndReadInBothModes) {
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
                                L"\nBauformHst=11\n", L"\nBauformTunn=-3\n", L"\nBauformSK=10\n"})
      EXPECT_NE(written.find(key), std::wstring::npos) << key;
    EXPECT_EQ(GetBackupCount(), 0);
    EXPECT_EQ(GetUhrStep(), 1234);
    EXPECT_EQ(OptRecentFiles(-1, 0), 5 | (int)0x80000000u);
    EXPECT_STREQ(GetSuchText(0), L"Depot Nord");
    EXPECT_EQ(GetTpDefVar(), 18);
    EXPECT_EQ(GetSigElemDefVar2(), 185);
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
      Ansi("not an options file\r\n"),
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
