// The data-file tables: names reduced from list rows, the list commands driven through a scripted
// dialog and once on the screen, loading with its notes, names that leave the layouts folder, and
// the names that layouts from before the tables take from their own name.
#include <gtest/gtest.h>

#include <process.h>

#include <cstring>
#include <string>
#include <vector>

#include "dialogs/dlg_datafiles.h"
#include "files/datafiles.h"
#include "files/filedlg.h"
#include "files/netfile.h"
#include "graphics/fzg.h"
#include "platform/files.h"
#include "platform/mem.h"
#include "platform/msgbox.h"
#include "platform/text.h"
#include "ui/dialog.h"
#include "ui/dlgitems.h"
#include "shell/startup.h"
#include "ui/wndslots.h"
#include "network/edflags.h"
#include "support/boxprobe.h"
#include "support/test_util.h"
#include "netfile_fix.h"

namespace {

struct Load {
  int table, n;
  std::wstring name;
};
struct Noted {
  int number;
  uint32_t text;
  std::wstring name;
};

std::vector<Load> gLoads;
std::vector<Noted> gNotes;
std::vector<int> gBoxes;
int (*gAnswer)(int table, int n) = nullptr;  // the loader's result, null: 0
int gSilenceAt = -1;                         // the note (0-based) whose button 120 is pressed

int RecordLoad(int table, int n, const wchar_t* name) {
  gLoads.push_back({table, n, name ? name : L"(null)"});
  return gAnswer ? gAnswer(table, n) : 0;
}

int RecordNote(MsgNo number, uint32_t text, const wchar_t* name) {
  gNotes.push_back({number, text, name});
  return (int)gNotes.size() - 1 == gSilenceAt ? 1 : 0;
}

int RecordBox(HWND, const wchar_t*, const wchar_t*, uint16_t helpId, int) {
  gBoxes.push_back(helpId - 50000);
  return MSG_OK;
}

// --- The scripted list dialog: each run selects a row and ends with a result; the rows are kept.
struct Step {
  int row;
  int result;
};
std::vector<Step> gScript;
size_t gStep = 0;
std::vector<int> gTemplates;
std::vector<std::vector<std::wstring>> gShown;  // the rows of each run

int ScriptedList(int templ, DlgDesc* desc) {
  gTemplates.push_back(templ);
  std::vector<std::wstring> rows;
  const uint8_t* list = DlgFindItem(desc, DATALIST_LIST);
  for (int i = 0; list && DlgListEntry(list, i); i++) rows.push_back(DlgListEntry(list, i));
  gShown.push_back(rows);
  if (gStep >= gScript.size()) return 1;
  const Step s = gScript[gStep++];
  SetDateiListeRow(s.row);
  return s.result;
}

// --- The chooser's dialog: answers with a name in the layouts folder, or cancels.
std::wstring gChoice;  // empty: the user cancels
BOOL FakeFileDialog(OPENFILENAMEW* ofn, int) {
  if (gChoice.empty()) return FALSE;
  wchar_t base[FILE_PATH_MAX];
  GetDirPath(DIR_LAYOUTS, base, FILE_PATH_MAX);
  const bool full = gChoice.size() > 2 && gChoice[1] == L':';  // a full path: chosen in another folder
  wcscpy(ofn->lpstrFile, (full ? gChoice : std::wstring(base) + gChoice).c_str());
  return TRUE;
}
int NoneMissing(const wchar_t*) { return 0; }

/** A user vehicle set of entry n (1..100), place j, loaded as if from its file. */
uint32_t FzgSetId(int n, int j) { return FZG_USER_SET | (uint32_t)(((n - 1) * 10 + j) * 16); }
void LoadFakeFzgSet(uint32_t id) {
  auto* s = static_cast<FzgSetRec*>(MemAlloc(sizeof(FzgSetRec)));
  ASSERT_NE(s, nullptr);
  memset(s, 0, sizeof *s);
  s->id = id;
  InsertFzgSatz(s, 0);
}

std::wstring Entry(int (*get)(int, wchar_t*), int n) {
  wchar_t buf[DF_NAME_MAX + 1] = L"?";
  get(n, buf);
  return buf;
}

class DataFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    ClearDataFileTables();
    ClearModified();
    gLoads.clear(), gNotes.clear(), gBoxes.clear(), gScript.clear(), gTemplates.clear(), gShown.clear();
    gStep = 0, gAnswer = nullptr, gSilenceAt = -1, gChoice.clear();
    SetDataFileLoader(RecordLoad);
    SetDataFileNoteHook(RecordNote);
    SetDataFileNotes(1);
    SetDataListRunner(ScriptedList);
    SetDateiListeRow(-1);
    SetFileDlgSeams(FakeFileDialog, NoneMissing);
    SetMsgBoxHooks(RecordBox, nullptr);
  }
  void TearDown() override {
    SetDataFileLoader(nullptr);
    SetDataFileNoteHook(nullptr);
    SetDataFileNotes(1);
    SetDataListRunner(nullptr);
    SetDateiListeRow(-1);
    SetFileDlgSeams(nullptr, nullptr);
    InstallLayerHooks();
    ClearDataFileTables();
    for (int n : {3, 4})
      for (int j = 0; j < 10; j++) UnloadFzgSatz(FzgSetId(n, j), 0);
    ClearModified();
  }
  LayoutsFolder folder_;
};

TEST_F(DataFiles, NamesFromRowsAreReducedToPlainFileNames) {
  static const struct {
    const wchar_t* text;
    const wchar_t* ext;
    const wchar_t* name;
  } kCases[] = {
      {L"a,b.uzg", L"uzg", L"a.uzg"},                     // cut at the comma, no dot left
      {L"x;y", L"nfz", L"x.nfz"},                         // and at the semicolon
      {L"set.nfz  ;old", L"nfz", L"set.nfz"},             // blanks before the cut go too
      {L"C:\\data\\x.uz1", L"uz1", L"C  data x.uz1"},     // drive and separators become blanks
      {L"  ../up/x", L"uzg", L".. up x"},                 // a dot is left: no extension
      {L"   ", L"uzg", L""},                              // nothing left, nothing added
      {L"plain.uzg                     ", L"uzg", L"plain.uzg"},  // the row's padding
  };
  for (const auto& c : kCases) {
    wchar_t out[DF_NAME_MAX + 1];
    ReduceDataFileName(c.text, c.ext, out);
    EXPECT_STREQ(out, c.name) << c.text;
  }
  // A long name without a dot is cut to 251 characters before its extension.
  wchar_t out[DF_NAME_MAX + 1];
  ReduceDataFileName(std::wstring(270, L'n').c_str(), L"uzg", out);
  EXPECT_EQ(std::wstring(out), std::wstring(251, L'n') + L".uzg");
}

TEST_F(DataFiles, FindsGiveTheFirstEntry) {
  SetUserSymFile(1, L"Bank.uzg");
  SetUserSymFile(5, L"bank.uzg");
  SetGrSymFile(1, L"sym.uz1");
  EXPECT_EQ(FindUserSymFile(L"BANK.UZG"), 0);  // an index from 0
  EXPECT_EQ(FindGrSymFile(L"Sym.uz1"), 1);     // a number from 1
  EXPECT_EQ(FindFzgSetFile(L"sym.uz1"), -1);
  EXPECT_EQ(FindUserSymFile(L""), -1);
}

TEST_F(DataFiles, EachListShowsItsRows) {
  SetUserSymFile(2, L"two.uzg");
  SetFzgSetFile(100, L"last.nfz");
  SetUserElemFile(25, L"elem.uz1");
  static const struct {
    int (*cmd)();
    int templ, rows, width;
    int sample;  // the row that names a file, -1 none
    const wchar_t* name;
  } kLists[] = {
      {CmdUserSymFiles, 140, 110, DATAROW_CHARS, 1, L"two.uzg"},
      {CmdFzgSetFiles, 142, 100, DATAROW_CHARS - 1, 99, L"last.nfz"},
      {CmdUserElemFiles, 141, 60, DATAROW_CHARS, 24, L"elem.uz1"},
      {CmdGrSymFiles, 140, 20, DATAROW_CHARS, -1, nullptr},
  };
  const std::wstring none = GetText(11730);
  for (const auto& l : kLists) {
    gShown.clear(), gTemplates.clear();
    EXPECT_EQ(l.cmd(), 1);  // the script is empty: Cancel
    ASSERT_EQ(gShown.size(), 1u);
    EXPECT_EQ(gTemplates[0], l.templ);
    const std::vector<std::wstring>& rows = gShown[0];
    ASSERT_EQ((int)rows.size(), l.rows);
    for (int i = 0; i < l.rows; i++) {
      EXPECT_EQ((int)rows[i].size(), l.width) << i;
      EXPECT_EQ(DataRowIndex(rows[i].c_str()), i);
      EXPECT_EQ(DataRowFlag(rows[i].c_str()), i == l.sample ? 1 : 0) << i;
      const std::wstring name = DataRowName(rows[i].c_str());
      EXPECT_EQ(name.substr(0, i == l.sample ? wcslen(l.name) : none.size()), i == l.sample ? l.name : none) << i;
    }
  }
  // Number labels after the four code words.
  EXPECT_EQ(gShown[0][19].substr(4, 6), std::wstring(L" 19: ") + L'\x02');
}

TEST_F(DataFiles, ElementRowsCarryTheGroupLetter) {
  gShown.clear();
  CmdUserElemFiles();
  ASSERT_EQ(gShown.size(), 1u);
  static const int kRows[] = {0, 19, 20, 59};
  for (int i : kRows) {
    const wchar_t letter = GetText(11655 + i / 20)[0];
    wchar_t label[8];
    swprintf(label, 8, L"%lc%2u: ", letter, (unsigned)(i % 20));
    EXPECT_EQ(gShown[0][i].substr(4, wcslen(label)), label) << i;
  }
}

TEST_F(DataFiles, ChoosingAndOkStoresTheReducedNameAndLoads) {
  gChoice = L"a,b.uzg";
  gScript = {{3, DATALIST_CHOOSE}, {3, 2}};
  EXPECT_EQ(CmdGrSymFiles(), 0);
  ASSERT_EQ(gShown.size(), 2u);
  EXPECT_EQ(DataRowFlag(gShown[1][3].c_str()), 1);  // the row shows the choice before OK
  EXPECT_EQ(std::wstring(DataRowName(gShown[1][3].c_str())).substr(0, 7), L"a,b.uzg");
  EXPECT_EQ(Entry(GetGrSymFile, 4), L"a.uzg");
  EXPECT_EQ(IsModified(), 1);
  // The table's files are loaded again, without notes.
  ASSERT_EQ(gLoads.size(), 20u);
  EXPECT_EQ(gLoads[3].table, 3);
  EXPECT_EQ(gLoads[3].n, 4);
  EXPECT_EQ(gLoads[3].name, L"a.uzg");
}

TEST_F(DataFiles, CancelledChooserEmptiesTheRow) {
  SetUserSymFile(1, L"a.uzg");
  SetUserSymFile(2, L"b.uzg");
  gScript = {{0, DATALIST_CHOOSE}, {1, DATALIST_CHOOSE}, {0, 2}};  // gChoice empty: the file dialog is cancelled
  EXPECT_EQ(CmdUserSymFiles(), 0);
  EXPECT_EQ(DataRowFlag(gShown[1][0].c_str()), 0);
  EXPECT_EQ(Entry(GetUserSymFile, 1), L"");
  EXPECT_EQ(Entry(GetUserSymFile, 2), L"");
  // A file chosen outside the layouts folder is refused by the chooser and is no choice either.
  SetUserSymFile(1, L"a.uzg");
  gChoice = L"Q:\\elsewhere\\c.uzg";
  gScript = {{0, DATALIST_CHOOSE}, {0, 2}}, gStep = 0, gShown.clear(), gLoads.clear();
  EXPECT_EQ(CmdUserSymFiles(), 0);
  EXPECT_EQ(gBoxes, std::vector<int>{189});
  EXPECT_EQ(Entry(GetUserSymFile, 1), L"");
  EXPECT_EQ(IsModified(), 1);
  ASSERT_EQ(gLoads.size(), 110u);
  EXPECT_EQ(gLoads[0].n, 0);  // banks load by index
}

TEST_F(DataFiles, CancelAfterChoicesKeepsTheTable) {
  SetUserSymFile(1, L"a.uzg");
  SetUserSymFile(2, L"b.uzg");
  gChoice = L"new.uzg";
  gScript = {{0, DATALIST_REMOVE}, {1, DATALIST_CHOOSE}, {2, DATALIST_CHOOSE}, {0, 1}};
  EXPECT_EQ(CmdUserSymFiles(), 1);
  EXPECT_EQ(gShown.size(), 4u);
  EXPECT_EQ(Entry(GetUserSymFile, 1), L"a.uzg");
  EXPECT_EQ(Entry(GetUserSymFile, 2), L"b.uzg");
  EXPECT_EQ(Entry(GetUserSymFile, 3), L"");
  EXPECT_EQ(IsModified(), 0);
  EXPECT_TRUE(gLoads.empty());
}

TEST_F(DataFiles, SameNameInAnotherCaseChangesNothing) {
  SetFzgSetFile(3, L"Cars.nfz");
  for (int j = 0; j < 10; j++) LoadFakeFzgSet(FzgSetId(3, j));
  gChoice = L"CARS.NFZ";
  gScript = {{2, DATALIST_CHOOSE}, {2, 2}};
  EXPECT_EQ(CmdFzgSetFiles(), 0);
  EXPECT_EQ(Entry(GetFzgSetFile, 3), L"Cars.nfz");
  EXPECT_EQ(IsModified(), 0);
  for (int j = 0; j < 10; j++) EXPECT_NE(FindFzgSatz(FzgSetId(3, j)), nullptr) << j;
  EXPECT_TRUE(gLoads.empty());  // vehicle sets load with the layout's vehicles
}

TEST_F(DataFiles, RemovingAVehicleSetUnloadsItsTenSets) {
  SetFzgSetFile(3, L"cars.nfz");
  SetFzgSetFile(4, L"more.nfz");
  for (int j = 0; j < 10; j++) LoadFakeFzgSet(FzgSetId(3, j));
  LoadFakeFzgSet(FzgSetId(4, 0));
  gScript = {{2, DATALIST_REMOVE}, {2, 2}};
  EXPECT_EQ(CmdFzgSetFiles(), 0);
  EXPECT_EQ(Entry(GetFzgSetFile, 3), L"");
  EXPECT_EQ(Entry(GetFzgSetFile, 4), L"more.nfz");
  EXPECT_EQ(IsModified(), 1);
  for (int j = 0; j < 10; j++) EXPECT_EQ(FindFzgSatz(FzgSetId(3, j)), nullptr) << j;
  EXPECT_NE(FindFzgSatz(FzgSetId(4, 0)), nullptr);
}

TEST_F(DataFiles, NotesOnMissingAndDefectiveFiles) {
  SetUserSymFile(1, L"gone.uzg");
  SetUserSymFile(3, L"bad.uzg");
  gAnswer = [](int, int n) { return n == 0 ? 3 : n == 2 ? 6 : n == 4 ? 3 : 0; };  // bank 5 is empty
  EXPECT_EQ(LoadDataFiles(1, 1), 0);
  ASSERT_EQ(gNotes.size(), 2u);
  EXPECT_EQ(gNotes[0].number, 287);
  EXPECT_EQ(gNotes[0].text, 11125u);
  EXPECT_EQ(gNotes[0].name, L"gone.uzg");
  EXPECT_EQ(gNotes[1].number, 282);
  EXPECT_EQ(gNotes[1].text, 11123u);
  // Without notes a missing file is not noted, a defective one is.
  gNotes.clear();
  EXPECT_EQ(LoadDataFiles(1, 0), 0);
  ASSERT_EQ(gNotes.size(), 1u);
  EXPECT_EQ(gNotes[0].number, 282);
  EXPECT_EQ(LoadDataFiles(4, 1), 0);  // no such table
}

TEST_F(DataFiles, NoFurtherNotesAfterButton120EvenForALaterLayout) {
  SetUserSymFile(1, L"a.uzg");
  SetUserSymFile(2, L"b.uzg");
  SetGrSymFile(1, L"c.uz1");
  gAnswer = [](int, int) { return 3; };
  gSilenceAt = 0;
  EXPECT_EQ(LoadNetDataFiles(L"one.nt3", 0x3862), 0);
  EXPECT_EQ(gNotes.size(), 1u);
  EXPECT_EQ(GetDataFileNotes(), 0);
  gNotes.clear();
  ClearDataFileTables();
  SetUserElemFile(1, L"d.uz1");
  EXPECT_EQ(LoadNetDataFiles(L"two.nt3", 0x3862), 0);
  EXPECT_TRUE(gNotes.empty());
  EXPECT_EQ(gLoads.size(), 2u * (110 + 60 + 20));  // still loaded, only not noted
}

TEST_F(DataFiles, OutOfMemoryStopsTheLoad) {
  gAnswer = [](int table, int n) { return table == 2 && n == 2 ? 5 : 3; };
  EXPECT_EQ(LoadNetDataFiles(L"x.nt3", 0x3862), 1);
  EXPECT_EQ(gBoxes, std::vector<int>{281});
  EXPECT_EQ(gLoads.size(), 110u + 2);  // nothing after the failing entry
}

TEST_F(DataFiles, NamesLeavingTheLayoutsFolderLoadNothing) {
  static const wchar_t* const kHostile[] = {L"..\\x.uzg", L"C:\\x.uzg", L"\\x.uzg", L"sub\\..\\..\\x.uzg",
                                            L"a:b.uzg"};
  int n = 1;
  for (const wchar_t* name : kHostile) SetUserSymFile(n++, name);
  SetUserSymFile(n, L"fine.uzg");
  EXPECT_EQ(LoadDataFiles(1, 1), 0);
  for (int i = 0; i < 5; i++) EXPECT_EQ(gLoads[i].name, L"") << i;  // the loader empties the bank
  EXPECT_EQ(gLoads[5].name, L"fine.uzg");
  ASSERT_EQ(gNotes.size(), 5u);  // the fine one loaded
  for (int i = 0; i < 5; i++) {
    EXPECT_EQ(gNotes[i].number, 287);
    EXPECT_EQ(gNotes[i].name, kHostile[i]);
  }
}

TEST_F(DataFiles, ALayoutNamingAFileOutsideLoadsWithoutIt) {
  NewLayout();
  SetUserSymFile(1, L"..\\x.uzg");
  SetCurNetFileName(L"out.nt3");
  ASSERT_EQ(DoSaveNetFile(DIR_LAYOUTS, nullptr, nullptr), 0);
  NewLayout();
  gLoads.clear();
  gAnswer = [](int, int) { return 3; };
  ASSERT_EQ(DoLoadNetFile(L"out.nt3", 0, nullptr, nullptr), 0);
  EXPECT_EQ(Entry(GetUserSymFile, 1), L"..\\x.uzg");  // the layout keeps the name
  ASSERT_EQ(gLoads.size(), 110u + 60 + 20);
  EXPECT_EQ(gLoads[0].name, L"");
  ASSERT_EQ(gNotes.size(), 1u);
  EXPECT_EQ(gNotes[0].name, L"..\\x.uzg");
  NewLayout();
}

TEST_F(DataFiles, OldLayoutsTakeBankAndVehicleSetFromTheirName) {
  const Bytes marked = {'h', 'd', 0x1A, 1, 2}, unmarked = {'h', 'd', 1, 2};
  static const struct {
    const wchar_t* what;
    const Bytes* uzg;
    const Bytes* uzz;
    const Bytes* ufg;
    uint16_t version;
    const wchar_t* bank;
    const wchar_t* set;
  } kCases[] = {
      {L"all files", &marked, &marked, &marked, 0x3504, L"old.uzg", L"old.ufg"},
      {L"no files", nullptr, nullptr, nullptr, 0x3504, L"", L""},
      {L"no 0x1A", &unmarked, nullptr, &unmarked, 0x3504, L"", L""},
      {L"the name file only", nullptr, &marked, nullptr, 0x3504, L"", L"old.ufg"},
      {L"the set only", nullptr, nullptr, &marked, 0x3400, L"", L"old.ufg"},
      {L"a file with tables", &marked, &marked, &marked, 0x3505, L"", L""},
  };
  for (const auto& c : kCases) {
    for (const wchar_t* ext : {L"old.uzg", L"old.uzz", L"old.ufg"}) DeleteFileW(folder_.Path(ext).c_str());
    if (c.uzg) folder_.Put(L"old.uzg", *c.uzg);
    if (c.uzz) folder_.Put(L"old.uzz", *c.uzz);
    if (c.ufg) folder_.Put(L"old.ufg", *c.ufg);
    ClearDataFileTables();
    gLoads.clear();
    EXPECT_EQ(LoadNetDataFiles(L"old.nt3", c.version), 0) << c.what;
    EXPECT_EQ(Entry(GetUserSymFile, 1), c.bank) << c.what;
    EXPECT_EQ(Entry(GetFzgSetFile, 1), c.set) << c.what;
    ASSERT_EQ(gLoads.size(), 190u) << c.what;
    EXPECT_EQ(gLoads[0].name, c.bank) << c.what;  // the derived bank loads at once
  }
}

// --- Dialog 140 on the screen.

struct SeenList {
  bool found = false, second = false;
  std::wstring caption, text190;
  int rows = -1, height = -1, selAfterKey = -1;
  bool removeOffAtStart = false, removeOnAfterKey = false, chooseOffAtStart = false, chooseOnAfterKey = false;
};

/** The list dialog (not not_) once it has run its start; nullptr when it does not show. */
HWND WaitForDialog(HWND not_) {
  HWND d = nullptr;
  WaitFor([&] {
    d = nullptr;
    EnumWindows(BoxWatcher::FindBox, (LPARAM)&d);
    return d && d != not_ && GetDlgItem(d, DATALIST_LIST);
  });
  if (!d || d == not_ || !GetDlgItem(d, DATALIST_LIST) || !WaitAnswering(d)) return nullptr;
  return d;
}

unsigned __stdcall DriveList(void* arg) {
  auto* seen = static_cast<SeenList*>(arg);
  HWND d = WaitForDialog(nullptr);
  if (!d) return 0;
  seen->found = true;
  wchar_t buf[512];
  GetWindowTextW(d, buf, 512), seen->caption = buf;
  GetDlgItemTextW(d, 190, buf, 512), seen->text190 = buf;
  HWND list = GetDlgItem(d, DATALIST_LIST);
  seen->rows = (int)SendMessageW(list, LB_GETCOUNT, 0, 0);
  seen->height = (int)SendMessageW(list, LB_GETITEMHEIGHT, 0, 0);
  seen->removeOffAtStart = !IsWindowEnabled(GetDlgItem(d, DATALIST_REMOVE));
  seen->chooseOffAtStart = !IsWindowEnabled(GetDlgItem(d, DATALIST_CHOOSE));
  // A typed digit moves from the first row to the next row that starts with it.
  SendMessageW(list, LB_SETCURSEL, 0, 0);
  SendMessageW(list, WM_CHAR, L'7', 0);
  seen->selAfterKey = (int)SendMessageW(list, LB_GETCURSEL, 0, 0);
  seen->removeOnAfterKey = IsWindowEnabled(GetDlgItem(d, DATALIST_REMOVE)) != 0;
  seen->chooseOnAfterKey = IsWindowEnabled(GetDlgItem(d, DATALIST_CHOOSE)) != 0;
  // A double click chooses a file as button 120 would; the chooser is cancelled, the list comes back.
  PostMessageW(d, WM_COMMAND, MAKEWPARAM(DATALIST_LIST, LBN_DBLCLK), (LPARAM)list);
  HWND again = WaitForDialog(d);
  if (!again) return 0;
  seen->second = true;
  PostMessageW(again, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), (LPARAM)GetDlgItem(again, IDCANCEL));
  return 0;
}

TEST_F(DataFiles, Dialog140OnTheScreen) {
  SetDataListRunner(nullptr);
  SetUserSymFile(8, L"seven.uzg");  // index 7
  HWND main = CreateWindowW(L"STATIC", L"main", WS_OVERLAPPED, 0, 0, 50, 50, nullptr, nullptr, nullptr, nullptr);
  HWND savedMain = hMainWnd;
  hMainWnd = main;
  SeenList seen;
  HANDLE t = (HANDLE)_beginthreadex(nullptr, 0, DriveList, &seen, 0, nullptr);
  const int rc = CmdUserSymFiles();
  WaitForSingleObject(t, 2 * kWaitMs);
  CloseHandle(t);
  hMainWnd = savedMain;
  DestroyWindow(main);
  ASSERT_TRUE(seen.found);
  EXPECT_TRUE(seen.second);
  EXPECT_EQ(rc, 1);
  EXPECT_EQ(seen.caption, GetText(11690));
  EXPECT_EQ(seen.text190, GetText(11691));
  EXPECT_EQ(seen.rows, 110);
  EXPECT_EQ(seen.height, 16);
  EXPECT_TRUE(seen.removeOffAtStart);  // no row selected
  EXPECT_TRUE(seen.chooseOffAtStart);  // a file for no row: the button would only show the list again
  EXPECT_EQ(seen.selAfterKey, 7);
  EXPECT_TRUE(seen.removeOnAfterKey);  // that row names a file
  EXPECT_TRUE(seen.chooseOnAfterKey);
  EXPECT_EQ(GetDateiListeRow(), 7);
  EXPECT_EQ(Entry(GetUserSymFile, 8), L"seven.uzg");  // Cancel: the emptied row does not reach the table
}

}  // namespace
