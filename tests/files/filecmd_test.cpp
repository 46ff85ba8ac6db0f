// The file-menu commands: numbered backups, saves that fail without touching any copy, the autosave,
// the messages of a load and what a failed open leaves in hand.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "files/addf.h"
#include "files/datafiles.h"
#include "files/filecmd.h"
#include "files/filedlg.h"
#include "files/inifile.h"
#include "files/netfile_fix.h"
#include "files/netpw.h"
#include "graphics/fzg.h"
#include "graphics/userbank.h"
#include "support/test_util.h"
#include "support/testtexts.h"
#include "shell/command.h"
#include "shell/startup.h"

namespace {

// The boxes shown, by number, and the answers the questions get.
std::vector<int> gBoxes;
std::map<int, int> gAnswers;
std::function<void()> gInBox;  // runs while a box is open

int RecordBox(HWND, const wchar_t*, const wchar_t*, uint16_t helpId, int) {
  const int n = helpId - 50000;
  gBoxes.push_back(n);
  if (gInBox) gInBox();
  auto a = gAnswers.find(n);
  return a == gAnswers.end() ? MSG_OK : a->second;
}

// The chosen name of the save-as dialog (null: cancelled).
const wchar_t* gChoice = nullptr;
BOOL FakeRun(OPENFILENAMEW* ofn, int) {
  if (!gChoice) return FALSE;
  wcscpy(ofn->lpstrFile, gChoice);
  return TRUE;
}
int NotMissing(const wchar_t*) { return 0; }

int gFailCode = 0;  // what the failing line chunk answers after its bytes
int FailingLinChunk() {
  for (int i = 0; i < 100; i++) FileWriteU32(0x12345678u + i);
  return gFailCode;
}
// A line chunk with a tag no reader knows.
int BadLinChunk() {
  int rc = FileWriteU32(ChunkTag('L', 'I', 'N', 'X'));
  return rc ? rc : FileWriteU32(0);
}

/** Sets cell (x, y, 0) as drawing does, the raster's extent included. */
void Put(int x, int y, CellCode v) {
  SetNetz(x, y, 0, v);
  UpdNetzExtent(0, 65535, 65535, 0);
}

/** Replaces the save and load of a module while alive. */
class ModRow {
 public:
  ModRow(int mod, int (*save)(), int (*load)(uint16_t, int)) {
    for (int i = 0; i < MOD_COUNT; i++) rows_[i] = *ModGetProcs(i);
    if (save) rows_[mod].save = save;
    if (load) rows_[mod].load = load;
    ModSetProcs(rows_);
  }
  ~ModRow() { ModSetProcs(nullptr); }

 private:
  ModProcs rows_[MOD_COUNT];
};

class FileCmd : public ::testing::Test {
 protected:
  void SetUp() override {
    NewLayout();
    gBoxes.clear();
    gAnswers.clear();
    gInBox = nullptr;
    gChoice = nullptr;
    SetMsgBoxHooks(RecordBox, nullptr);
    SetFileDlgSeams(FakeRun, NotMissing);
    keptBackups_ = GetBackupCount();
    keptOpts_ = GetAutoSave(&keptInterval_);
    GetDirPath(DIR_PROGRAM, keptProgram_, MAX_PATH);
    SetDirPath(DIR_PROGRAM, ProgramDir().c_str());  // New loads the default vehicle sets of the shipped library
  }
  void TearDown() override {
    // Later tests of the program find their vehicle library in the program folder they set.
    SetDirPath(DIR_PROGRAM, keptProgram_);
    SetFileDlgSeams(nullptr, nullptr);
    InstallLayerHooks();
    SetBackupCount(keptBackups_);
    SetAutoSave(keptOpts_, keptInterval_);
    NewLayout();
  }

  /** A small named layout, saved, with marker value v at cell (5, 5, 0). */
  void Named(const wchar_t* name, CellCode v) {
    Put(5, 5, v);
    SetCurNetFileName(name);
    ASSERT_EQ(DoSaveNetFile(DIR_LAYOUTS, nullptr, nullptr), 0);
    ClearModified();
  }

  /** Every file of the folder with its bytes. */
  std::map<std::wstring, Bytes> Files() const {
    std::map<std::wstring, Bytes> m;
    for (const std::wstring& n : folder_.Names()) m[n] = folder_.Get(n);
    return m;
  }

  LayoutsFolder folder_;
  int keptBackups_ = 10, keptOpts_ = 3, keptInterval_ = 0;
  wchar_t keptProgram_[MAX_PATH] = {};
};

TEST_F(FileCmd, SaveShiftsTheNumberedBackups) {
  const Bytes old0 = {'z', '0'}, old1 = {'z', '1'};
  struct Case {
    const char* what;
    int count;
    std::vector<std::wstring> present;  // backups there before
    std::map<std::wstring, int> want;   // afterwards: 0 the old layout file, 1 old .000, 2 old .001, 3 the new layout
  };
  const std::vector<Case> cases = {
      {"three backups", 3, {L"a.000.nt2", L"a.001.nt2"}, {{L"a.nt3", 3}, {L"a.000.nt2", 0}, {L"a.001.nt2", 1}, {L"a.002.nt2", 2}}},
      {"one backup: the oldest goes", 1, {L"a.000.nt2", L"a.001.nt2"}, {{L"a.nt3", 3}, {L"a.000.nt2", 0}, {L"a.001.nt2", 2}}},
      {"no backups", 0, {L"a.000.nt2"}, {{L"a.nt3", 3}, {L"a.000.nt2", 1}}},
  };
  for (const Case& c : cases) {
    for (const std::wstring& n : folder_.Names()) DeleteFileW(folder_.Path(n).c_str());
    NewLayout();
    Named(L"a.nt3", 0x11);
    const Bytes oldLayout = folder_.Get(L"a.nt3");
    const Bytes olds[] = {oldLayout, old0, old1};
    if (c.present.size() > 0) folder_.Put(c.present[0], old0);
    if (c.present.size() > 1) folder_.Put(c.present[1], old1);
    Put(5, 5, 0x22);
    SetModified();
    SetBackupCount(c.count);
    gBoxes.clear();
    EXPECT_EQ(CmdSave(), 0) << c.what;
    EXPECT_EQ(gBoxes, std::vector<int>()) << c.what;
    EXPECT_EQ(IsModified(), 0) << c.what;
    const auto files = Files();
    EXPECT_EQ(files.size(), c.want.size()) << c.what;
    for (const auto& w : c.want) {
      ASSERT_TRUE(files.count(w.first)) << c.what;
      if (w.second < 3) {
        EXPECT_EQ(files.at(w.first), olds[w.second]) << c.what;
      }
    }
    ASSERT_EQ(DoLoadNetFile(L"a.nt3", 0, nullptr, nullptr), 0) << c.what;
    EXPECT_EQ(GetNetz(5, 5, 0), 0x22u) << c.what;
  }
}

TEST_F(FileCmd, TooLongANameSavesWithoutBackups) {
  SetBackupCount(3);
  const std::wstring name = std::wstring(253, L'n') + L".nt3";  // 257 characters
  SetCurNetFileName(name.c_str());
  SetModified();
  CmdSave();
  ASSERT_FALSE(gBoxes.empty());
  EXPECT_EQ(gBoxes[0], 230);
  for (const std::wstring& n : folder_.Names()) EXPECT_EQ(n.find(L".nt2"), std::wstring::npos);
}

TEST_F(FileCmd, FailingAutosavesKeepEveryCopy) {
  SetBackupCount(3);
  Named(L"a.nt3", 0x11);
  folder_.Put(L"a.000.nt2", {'z', '0'});
  folder_.Put(L"a.001.nt2", {'z', '1'});
  const auto before = Files();
  ASSERT_EQ(SetAutoSave(1, 60), 0);
  ModRow failing(MOD_LIN, FailingLinChunk, nullptr);
  struct Case {
    const char* what;
    int code;
    int msg;
  };
  const Case cases[] = {{"write error", 1, 244}, {"full disk", 2, 245}, {"data file to embed unreadable", 7, 246}};
  for (const Case& c : cases) {
    gFailCode = c.code;
    for (int round = 0; round < 3; round++) {
      Put(5, 5, 0x30 + round);
      SetModified();
      SetAutoSaveCountdown(0);
      gBoxes.clear();
      EXPECT_EQ(AutoSaveStep(), 2) << c.what;
      EXPECT_EQ(gBoxes, std::vector<int>({c.msg})) << c.what;
      EXPECT_EQ(GetAutoSaveCountdown(), 60) << c.what;
      EXPECT_EQ(IsModified(), 1) << c.what;
      EXPECT_EQ(Files(), before) << c.what << ", round " << round;
    }
  }
}

// The finished save held open by another program when the save puts it in place: its move fails after the layout
// file became the newest backup. The layout file comes back under its own name, and the layout stays changed. (The
// oldest backup is write-protected: its message comes while the finished save waits, which is when it is held.)
TEST_F(FileCmd, ASaveThatCannotTakeItsPlaceKeepsTheLayoutFile) {
  SetBackupCount(3);
  Named(L"a.nt3", 0x11);
  const Bytes old0 = {'z', '0'}, old2 = {'z', '2'};
  folder_.Put(L"a.000.nt2", old0);
  folder_.Put(L"a.002.nt2", old2);
  SetFileAttributesW(folder_.Path(L"a.002.nt2").c_str(), FILE_ATTRIBUTE_READONLY);
  const Bytes oldLayout = folder_.Get(L"a.nt3");
  HANDLE held = INVALID_HANDLE_VALUE;
  gInBox = [&] {
    for (const std::wstring& n : folder_.Names())
      if (n.compare(0, 3, L"~zw") == 0)  // without leave to delete: it cannot be moved while this is open
        held = CreateFileW(folder_.Path(n).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                           OPEN_EXISTING, 0, nullptr);
  };
  Put(5, 5, 0x22);
  SetModified();
  EXPECT_EQ(CmdSave(), 1);
  gInBox = nullptr;
  ASSERT_NE(held, INVALID_HANDLE_VALUE) << "the finished save was not found";
  CloseHandle(held);
  EXPECT_EQ(gBoxes, std::vector<int>({231, 242}));
  EXPECT_EQ(IsModified(), 1);
  EXPECT_EQ(folder_.Get(L"a.nt3"), oldLayout) << "the layout file is gone";
  EXPECT_EQ(folder_.Get(L"a.001.nt2"), old0);
  EXPECT_EQ(folder_.Get(L"a.002.nt2"), old2);
}

TEST_F(FileCmd, AutosaveSkipsWhatItMustNotSave) {
  ASSERT_EQ(SetAutoSave(1, 90), 0);
  // Unnamed: nothing written.
  SetModified();
  SetAutoSaveCountdown(0);
  EXPECT_EQ(AutoSaveStep(), 1);
  EXPECT_TRUE(folder_.Names().empty());
  // Named and not modified, saving only changes: the countdown starts again, nothing written.
  Named(L"b.nt3", 0x11);
  const auto before = Files();
  SetAutoSaveCountdown(-4);
  EXPECT_EQ(AutoSaveStep(), 1);
  EXPECT_EQ(GetAutoSaveCountdown(), 90);
  EXPECT_EQ(Files(), before);
  // Interval 0: off.
  ASSERT_EQ(SetAutoSave(0, 0), 0);
  SetModified();
  EXPECT_EQ(AutoSaveStep(), 1);
  EXPECT_EQ(Files(), before);
  // Every time: it saves even an unchanged layout.
  SetBackupCount(3);
  ASSERT_EQ(SetAutoSave(0, 90), 0);
  ClearModified();
  EXPECT_EQ(AutoSaveStep(), 0);
  EXPECT_TRUE(Files().count(L"b.000.nt2"));
}

TEST_F(FileCmd, AutosaveWaitsWhileASaveQuestionIsOpen) {
  ASSERT_EQ(SetAutoSave(1, 90), 0);
  Named(L"c.nt3", 0x11);
  SetModified();
  int inner = -1, countdown = 0;
  gInBox = [&] {
    SetAutoSaveCountdown(0);
    inner = AutoSaveStep();
    countdown = GetAutoSaveCountdown();
  };
  gAnswers[299] = MSG_CANCEL;
  const auto before = Files();
  EXPECT_EQ(AskSaveChanges(), 0);
  EXPECT_EQ(gBoxes, std::vector<int>({299}));
  EXPECT_EQ(inner, 1);
  EXPECT_EQ(countdown, 0);  // it tries again at the next step
  EXPECT_EQ(Files(), before);
  gInBox = nullptr;
  EXPECT_EQ(AutoSaveStep(), 0);
}

// The password question of a save, answered from a script: each call takes the next answer (empty: Cancel).
std::vector<std::wstring> gPwAnswers;
int gPwAsked = 0;
int ScriptedPw(int, int, wchar_t* text, int cap) {
  gPwAsked++;
  if (gPwAnswers.empty() || gPwAnswers.front().empty()) {
    if (!gPwAnswers.empty()) gPwAnswers.erase(gPwAnswers.begin());
    return 1;
  }
  wcsncpy(text, gPwAnswers.front().c_str(), (size_t)cap);
  gPwAnswers.erase(gPwAnswers.begin());
  return 2;
}

// A layout with a password, loaded afresh (the password not given yet): the autosave asks for it once; refused,
// it neither asks nor saves again until the user saves, whose question then counts for the autosaves too.
TEST_F(FileCmd, AutosaveAsksForThePasswordOnce) {
  const NetPwDialogFn kept = SetNetPwDialogHook(ScriptedPw);
  struct Restore {
    NetPwDialogFn fn;
    ~Restore() { SetNetPwDialogHook(fn); }
  } restore{kept};
  SetBackupCount(2);
  SetNetPwText(L"ABCD1234");
  Named(L"p.nt3", 0x11);
  ASSERT_EQ(DoLoadNetFile(L"p.nt3", 0, nullptr, nullptr), 0);
  ASSERT_EQ(GetNetPwFlag(), 1);
  ASSERT_EQ(SetAutoSave(0, 30), 0);
  const auto before = Files();
  gPwAsked = 0, gPwAnswers = {L""};
  for (int round = 0; round < 4; round++) {
    SetAutoSaveCountdown(0);
    EXPECT_EQ(AutoSaveStep(), round == 0 ? 2 : 1) << "round " << round;
    EXPECT_EQ(GetAutoSaveCountdown(), 30);
  }
  EXPECT_EQ(gPwAsked, 1);
  EXPECT_EQ(Files(), before);

  // The user's Save asks (its own command) and is given the password; the autosaves go on without a question.
  gPwAnswers = {L"abcd1234"};
  EXPECT_EQ(CmdSave(), 0);
  EXPECT_EQ(gPwAsked, 2);
  for (int round = 0; round < 3; round++) {
    Put(5, 5, 0x40 + round);
    SetModified();
    EXPECT_EQ(AutoSaveStep(), 0) << "round " << round;
  }
  EXPECT_EQ(gPwAsked, 2);

  // Another load of the layout asks once more at its first autosave.
  ASSERT_EQ(DoLoadNetFile(L"p.nt3", 0, nullptr, nullptr), 0);
  gPwAnswers = {L""};
  EXPECT_EQ(AutoSaveStep(), 2);
  EXPECT_EQ(AutoSaveStep(), 1);
  EXPECT_EQ(gPwAsked, 3);
}

// A layout that embeds its data files names a user bank that is not on disk: every save skips the bank and says
// so (note 247). The user's Save always tells; the autosave tells once for the layout, not at every interval, whose
// box would halt the running simulation each time.
TEST_F(FileCmd, AutosaveTellsOfASkippedDataFileOnce) {
  SetBackupCount(0);
  Named(L"e.nt3", 0x11);
  NetEmbedFiles(1);
  ASSERT_EQ(SetUserSymFile(1, L"gone.uz1"), 0);
  ASSERT_EQ(SetAutoSave(0, 30), 0);
  auto autosaves = [&](int rounds) {
    int notes = 0;
    for (int round = 0; round < rounds; round++) {
      Put(5, 5, 0x30 + round);
      SetModified();
      gBoxes.clear();
      EXPECT_EQ(AutoSaveStep(), 0) << "round " << round;
      EXPECT_EQ(IsModified(), 0) << "round " << round;
      for (int b : gBoxes) notes += b == 247;
    }
    return notes;
  };
  EXPECT_EQ(autosaves(3), 1);
  SetModified();
  gBoxes.clear();
  EXPECT_EQ(CmdSave(), 0);
  EXPECT_EQ(gBoxes, std::vector<int>{247});
  EXPECT_EQ(autosaves(2), 0);  // the user was told at the Save
  // Another layout in hand (the same file opened again) is told once more.
  ASSERT_EQ(DoLoadNetFile(L"e.nt3", 0, nullptr, nullptr), 0);
  ASSERT_EQ(NetEmbedFiles(0), 1);
  EXPECT_EQ(autosaves(2), 1);
  SetUserSymFile(1, L"");
  NetEmbedFiles(2);
}

// Autosaves keep the user's numbered backups: the first one after a load or a Save turns them over once, so the
// layout as the user left it is the newest copy; the later ones write the layout in place.
TEST_F(FileCmd, AutosavesTurnTheBackupsOverOncePerUsersSave) {
  SetBackupCount(3);
  Named(L"a.nt3", 0x11);
  const Bytes old0 = {'z', '0'}, old1 = {'z', '1'};
  folder_.Put(L"a.000.nt2", old0);
  folder_.Put(L"a.001.nt2", old1);
  ASSERT_EQ(DoLoadNetFile(L"a.nt3", 0, nullptr, nullptr), 0);
  const Bytes loaded = folder_.Get(L"a.nt3");
  ASSERT_EQ(SetAutoSave(1, 30), 0);
  for (int round = 0; round < 4; round++) {
    Put(5, 5, 0x30 + round);
    SetModified();
    EXPECT_EQ(AutoSaveStep(), 0) << "round " << round;
    const auto files = Files();
    ASSERT_EQ(files.size(), 4u) << "round " << round;
    EXPECT_EQ(files.at(L"a.000.nt2"), loaded) << "round " << round;
    EXPECT_EQ(files.at(L"a.001.nt2"), old0) << "round " << round;
    EXPECT_EQ(files.at(L"a.002.nt2"), old1) << "round " << round;
  }
  ASSERT_EQ(DoLoadNetFile(L"a.nt3", 0, nullptr, nullptr), 0);
  EXPECT_EQ(GetNetz(5, 5, 0), 0x33u);

  // The user's Save turns them over as always; the autosave after it keeps that save as the newest copy.
  const Bytes autosaved = folder_.Get(L"a.nt3");
  Put(5, 5, 0x50);
  SetModified();
  ASSERT_EQ(CmdSave(), 0);
  const Bytes saved = folder_.Get(L"a.nt3");
  for (int round = 0; round < 2; round++) {
    Put(5, 5, 0x60 + round);
    SetModified();
    EXPECT_EQ(AutoSaveStep(), 0);
  }
  const auto files = Files();
  EXPECT_EQ(files.at(L"a.000.nt2"), saved);
  EXPECT_EQ(files.at(L"a.001.nt2"), autosaved);
  EXPECT_EQ(files.at(L"a.002.nt2"), loaded);
}

TEST_F(FileCmd, EveryLoadResultHasItsMessage) {
  struct Case {
    int result, kind, msg;
    uint32_t text;
  };
  const Case cases[] = {
      {0, 0, 0, 0},         {1, 1, 105, 11103},   {2, 1, 106, 11102},   {3, 1, 103, 11104},   {4, 1, 107, 11111},
      {5, 1, 108, 11112},   {6, 2, 104, 11132},   {11, 1, 148, 11102},  {12, 1, 149, 11105},  {13, 0, 0, 0},
      {14, 1, 199, 11116},  {15, 1, 109, 11131},  {16, 0, 0, 0},        {17, 1, 185, 11102},  {18, 1, 186, 11102},
      {21, 1, 110, 11100},  {22, 1, 111, 11101},  {23, 1, 112, 11113},  {24, 0, 0, 0},        {33, 1, 115, 11113},
      {34, 1, 116, 8005},   {43, 1, 121, 11113},  {44, 1, 122, 11114},  {53, 1, 126, 11113},  {54, 1, 165, 8005},
      {63, 1, 129, 11113},  {64, 1, 150, 8005},   {73, 1, 132, 11113},  {74, 1, 155, 11115},  {83, 1, 135, 11113},
      {84, 1, 160, 8005},   {93, 1, 138, 11113},  {94, 1, 172, 8005},   {103, 1, 141, 11113}, {104, 1, 170, 8005},
      {113, 1, 144, 11113}, {114, 1, 171, 8005},  {123, 1, 147, 11113}, {124, 1, 198, 8005},  {133, 1, 153, 11113},
      {134, 1, 154, 8005},  {143, 1, 158, 11113}, {144, 1, 159, 8005},  {153, 1, 168, 11113}, {154, 1, 169, 8005},
      {163, 1, 163, 11113}, {164, 1, 164, 8005},  {173, 1, 173, 11113}, {174, 1, 174, 8005},  {181, 1, 177, 11100},
      {182, 1, 117, 11101}, {183, 1, 118, 11113}, {184, 0, 0, 0},       {191, 1, 110, 11100}, {193, 1, 179, 11113},
      {194, 1, 180, 8005},  {203, 1, 181, 11113}, {204, 1, 182, 8005},  {213, 1, 183, 11113}, {214, 1, 184, 8005},
      {221, 1, 110, 11100}, {222, 1, 111, 11101}, {223, 1, 178, 11113}, {224, 0, 0, 0},       {225, 0, 0, 0},
      {-3, 0, 0, 0},        {7, 0, 0, 0},         {19, 0, 0, 0},
  };
  for (const Case& c : cases) {
    MsgNo msg = -1;
    uint32_t text = 1;
    EXPECT_EQ(LoadResultMessage(c.result, &msg, &text), c.kind) << c.result;
    EXPECT_EQ(msg, c.msg) << c.result;
    EXPECT_EQ(text, c.text) << c.result;
  }
}

TEST_F(FileCmd, AFailedOpenKeepsTheLayoutInHand) {
  SetDirPath(DIR_PROGRAM, ProgramDir().c_str());
  Named(L"mine.nt3", 0x11);
  folder_.Put(L"junk.nt3", {'n', 'o', 't', 26, 0x38, 'J', 'U', 'N', 'K', 0x62, 0, 0});
  {
    ModRow broken(MOD_LIN, BadLinChunk, nullptr);
    NewLayout();
    Named(L"chunk.nt3", 0x33);
  }
  NewLayout();
  Named(L"mine.nt3", 0x11);
  Put(6, 6, 0x44);
  SetModified();
  struct Case {
    const char* what;
    const wchar_t* name;
    std::vector<int> boxes;
  };
  const Case cases[] = {
      {"not a layout", L"junk.nt3", {299, 103}},
      {"a chunk fails", L"chunk.nt3", {299, 147}},
      {"missing", L"gone.nt3", {101}},
  };
  for (const Case& c : cases) {
    gAnswers[299] = MSG_NO;  // the question comes, and the user lets the layout go
    gBoxes.clear();
    CmdOpen(c.name);
    EXPECT_EQ(gBoxes, c.boxes) << c.what;
    EXPECT_STREQ(GetCurNetFileName(), L"mine.nt3") << c.what;
    EXPECT_EQ(GetNetz(6, 6, 0), 0x44u) << c.what;
    SetModified();  // the answer No cleared it; the failed load itself keeps the flag
  }
  // The load itself: the modified flag of the layout in hand stays.
  gBoxes.clear();
  ClearModified();
  SetModified();
  const int rc = DoLoadNetFile(L"junk.nt3", 0, nullptr, nullptr);
  EXPECT_EQ(rc, 3);
  EXPECT_EQ(IsModified(), 1);
}

TEST_F(FileCmd, CancelAtTheSaveQuestionKeepsTheLayoutsFolder) {
  Named(L"here.nt3", 0x11);
  LayoutsFolder other;  // now the layouts folder
  NewLayout();
  Named(L"there.nt3", 0x22);
  const std::wstring there = other.Path(L"there.nt3");
  SetDirPath(DIR_LAYOUTS, folder_.Path(L"").c_str());
  NewLayout();
  ASSERT_EQ(DoLoadNetFile(L"here.nt3", 0, nullptr, nullptr), 0);
  SetModified();
  gAnswers[299] = MSG_CANCEL;
  CmdOpen(there.c_str());
  EXPECT_EQ(gBoxes, std::vector<int>({299}));
  wchar_t dir[FILE_PATH_MAX];
  GetDirPath(DIR_LAYOUTS, dir, FILE_PATH_MAX);
  EXPECT_EQ(std::wstring(dir), folder_.Path(L""));
  EXPECT_STREQ(GetCurNetFileName(), L"here.nt3");
  EXPECT_EQ(IsModified(), 1);
  // Answered No, the other layout comes, and the layouts folder with it.
  gAnswers[299] = MSG_NO;
  gBoxes.clear();
  CmdOpen(there.c_str());
  EXPECT_EQ(gBoxes, std::vector<int>({299}));
  GetDirPath(DIR_LAYOUTS, dir, FILE_PATH_MAX);
  EXPECT_EQ(std::wstring(dir), other.Path(L""));
  EXPECT_STREQ(GetCurNetFileName(), L"there.nt3");
  EXPECT_EQ(GetNetz(5, 5, 0), 0x22u);
  SetDirPath(DIR_LAYOUTS, folder_.Path(L"").c_str());
}

// The whole round through the menu commands: new, draw, save as, change, save (the backup appears), open it back.
// A new layout starts with the default vehicle sets, as the program's start does, whatever the old layout had.
TEST_F(FileCmd, NewLoadsTheDefaultVehicleSetsAgain) {
  FreeAllFzgSaetze();
  DoMenuCommand(256);
  std::vector<uint32_t> loaded;
  for (FzgSetRec* s = GetFzgSatzList(); s; s = s->next) loaded.push_back(s->id >> 4);
  EXPECT_EQ(loaded, std::vector<uint32_t>({6256, 20001, 20010, 20020, 40310, 40320, 40321, 40510, 40740}));
  EXPECT_EQ(gBoxes, std::vector<int>());
  FreeAllFzgSaetze();
}

TEST_F(FileCmd, AnUnnamedLayoutStaysUnnamedInAnotherLanguage) {
  DoMenuCommand(256);
  ASSERT_EQ(IsNetUnnamed(), 1);
  // Another main language file: the word for "unnamed" changes, the layout still has no name of its own.
  WithTestTexts({{"11060", "ohne Namen"}}, [] { EXPECT_EQ(IsNetUnnamed(), 1); });
  SetCurNetFileName(L"mine.nt3");
  EXPECT_EQ(IsNetUnnamed(), 0);
}

TEST_F(FileCmd, NewSaveAsSaveOpen) {
  SetBackupCount(2);
  SetModified();
  gAnswers[299] = MSG_NO;
  DoMenuCommand(256);
  EXPECT_EQ(gBoxes, std::vector<int>({299}));
  EXPECT_EQ(IsNetUnnamed(), 1);
  EXPECT_EQ(IsModified(), 0);
  Put(3, 4, 0x51);
  SetModified();
  // Save on an unnamed layout is Save as.
  gChoice = L"round.nt3";
  gBoxes.clear();
  DoMenuCommand(258);
  EXPECT_EQ(gBoxes, std::vector<int>());
  EXPECT_STREQ(GetCurNetFileName(), L"round.nt3");
  EXPECT_EQ(IsModified(), 0);
  EXPECT_EQ(folder_.Names(), std::vector<std::wstring>({L"round.nt3"}));
  const Bytes first = folder_.Get(L"round.nt3");
  Put(3, 4, 0x52);
  SetModified();
  DoMenuCommand(258);
  EXPECT_EQ(IsModified(), 0);
  EXPECT_EQ(folder_.Get(L"round.000.nt2"), first);
  // Save as over an existing file asks first; No keeps everything.
  gAnswers[253] = MSG_NO;
  EXPECT_EQ(CmdSaveAs(), 1);
  EXPECT_EQ(gBoxes, std::vector<int>({253}));
  EXPECT_STREQ(GetCurNetFileName(), L"round.nt3");
  DoMenuCommand(256);
  EXPECT_NE(GetNetz(3, 4, 0), 0x52u);
  gBoxes.clear();
  DoMenuCommand(257);
  EXPECT_EQ(gBoxes, std::vector<int>());
  EXPECT_EQ(GetNetz(3, 4, 0), 0x52u);
  EXPECT_STREQ(GetCurNetFileName(), L"round.nt3");
  EXPECT_EQ(IsModified(), 0);
}

int NoDataFileLoad(int, int, const wchar_t*) { return 0; }

// Save as into another folder with embedding on: the copy carries the data files that lie beside the layout in hand,
// not the same-named files of the folder it goes to; a refused overwrite leaves the layouts folder where it was.
TEST_F(FileCmd, SaveAsIntoAnotherFolderEmbedsTheLayoutsOwnDataFiles) {
  const DataFileLoaderFn keptLoader = SetDataFileLoader(NoDataFileLoad);
  folder_.Put(L"bank.uzg", {1, 2, 3});
  SetUserSymFile(1, L"bank.uzg");
  NetEmbedFiles(1);
  Named(L"mine.nt3", 0x11);
  LayoutsFolder other;
  other.Put(L"bank.uzg", {9});  // a stranger of the same name
  SetDirPath(DIR_LAYOUTS, folder_.Path(L"").c_str());
  const std::wstring copy = other.Path(L"copy.nt3");
  gChoice = copy.c_str();
  gAnswers[254] = MSG_YES;  // replace it with the layout's own
  EXPECT_EQ(CmdSaveAs(), 0);
  EXPECT_EQ(gBoxes, std::vector<int>({254}));  // no note 247 of a skipped data file
  EXPECT_STREQ(GetCurNetFileName(), L"copy.nt3");
  wchar_t dir[FILE_PATH_MAX];
  GetDirPath(DIR_LAYOUTS, dir, FILE_PATH_MAX);
  EXPECT_EQ(std::wstring(dir), other.Path(L""));
  EXPECT_EQ(folder_.Names(), std::vector<std::wstring>({L"bank.uzg", L"mine.nt3"}));
  // Opened where it went, the copy puts its own bank there.
  EXPECT_EQ(other.Get(L"bank.uzg"), Bytes({1, 2, 3}));
  DeleteFileW(other.Path(L"bank.uzg").c_str());
  NewLayout();
  ASSERT_EQ(DoLoadNetFile(L"copy.nt3", 0, nullptr, nullptr), 0);
  EXPECT_EQ(other.Get(L"bank.uzg"), Bytes({1, 2, 3}));
  EXPECT_EQ(GetNetz(5, 5, 0), 0x11u);

  // The overwrite question answered No: nothing saved, and the layouts folder is the layout's own again.
  SetDirPath(DIR_LAYOUTS, folder_.Path(L"").c_str());
  SetCurNetFileName(L"mine.nt3");
  gBoxes.clear();
  gAnswers[253] = MSG_NO;
  EXPECT_EQ(CmdSaveAs(), 1);
  EXPECT_EQ(gBoxes, std::vector<int>({253}));
  GetDirPath(DIR_LAYOUTS, dir, FILE_PATH_MAX);
  EXPECT_EQ(std::wstring(dir), folder_.Path(L""));
  NetEmbedFiles(2);
  SetDataFileLoader(keptLoader);
}

// A layout that carries its data files keeps carrying them when Save as moves it: the files go beside it into each
// new folder, so that Save as from there and Save there embed them without a note, and the file opened in yet another
// folder brings them along.
TEST_F(FileCmd, SaveAsPutsTheEmbeddedDataFilesBesideTheLayoutInItsNewFolder) {
  const DataFileLoaderFn keptLoader = SetDataFileLoader(NoDataFileLoad);
  folder_.Put(L"bank.uzg", {1, 2, 3});
  PutBackground(folder_, L"bg.bmp");
  SetUserSymFile(1, L"bank.uzg");
  SetHgrName(L"bg.bmp");
  NetEmbedFiles(1);
  Named(L"mine.nt3", 0x11);
  LayoutsFolder a, b, c;
  SetDirPath(DIR_LAYOUTS, folder_.Path(L"").c_str());
  for (const LayoutsFolder* to : {&a, &b}) {
    const std::wstring path = to->Path(L"mine.nt3");
    gChoice = path.c_str();
    EXPECT_EQ(CmdSaveAs(), 0);
    EXPECT_EQ(gBoxes, std::vector<int>());  // no note 247 of a skipped data file
    EXPECT_EQ(to->Get(L"bank.uzg"), Bytes({1, 2, 3}));
    EXPECT_EQ(to->Get(L"bg.bmp"), folder_.Get(L"bg.bmp"));
  }
  SetModified();
  EXPECT_EQ(CmdSave(), 0);
  EXPECT_EQ(gBoxes, std::vector<int>());
  c.Put(L"mine.nt3", b.Get(L"mine.nt3"));
  SetDirPath(DIR_LAYOUTS, c.Path(L"").c_str());
  NewLayout();
  ASSERT_EQ(DoLoadNetFile(L"mine.nt3", 0, nullptr, nullptr), 0);
  EXPECT_EQ(c.Get(L"bank.uzg"), Bytes({1, 2, 3}));
  EXPECT_EQ(c.Get(L"bg.bmp"), folder_.Get(L"bg.bmp"));
  EXPECT_EQ(gBoxes, std::vector<int>());  // the background loaded: no note 625
  NetEmbedFiles(2);
  SetDataFileLoader(keptLoader);
}

int FailingDataFileLoad(int, int, const wchar_t*) { return UB_OUT_OF_MEMORY; }

// What a layout carries is what it shows: after each path that puts data files beside a layout that carries them,
// the layout in hand, saved, carries the file it was shown with (its own bank.uzg, or none where it had none), and
// the file of that name of another layout is replaced only with the user's Yes. The paths: Save as into a folder that
// holds a file of that name, and an open of another layout from the layout's folder that fails after its extraction
// wrote its own file of that name there.
TEST_F(FileCmd, ALayoutCarriesTheDataFilesItShows) {
  const DataFileLoaderFn keptLoader = SetDataFileLoader(NoDataFileLoad);
  const int keptMode = OptAddOnList(0);
  const Bytes mine = {1, 2, 3}, theirs = {9};
  enum { kSaveAs, kFailedOpen };
  const struct {
    const char* what;
    int path, mode;  // mode: the extraction mode
    Bytes own;       // the layout's file beside it (empty: missing, so shown with none)
    Bytes there;     // the file of that name in the folder chosen, or carried by the layout file that fails to load
    int answer;      // to question 254
    std::vector<int> boxes;
    Bytes left;  // the file of that name in the folder chosen, or in the layout's folder, afterwards
  } cases[] = {
      {"save as, mode 1", kSaveAs, 1, mine, theirs, 0, {}, mine},
      {"save as, mode 2, replaced", kSaveAs, 2, mine, theirs, MSG_YES, {254}, mine},
      {"save as, mode 2, kept", kSaveAs, 2, mine, theirs, MSG_NO, {254}, theirs},
      {"save as, mode 2, the same bytes there", kSaveAs, 2, mine, mine, 0, {}, mine},
      {"failed open, mode 1", kFailedOpen, 1, mine, theirs, 0, {281}, mine},
      {"failed open, mode 2, missing", kFailedOpen, 2, {}, theirs, 0, {281}, {}},
  };
  for (const auto& c : cases) {
    for (const std::wstring& n : folder_.Names()) DeleteFileW(folder_.Path(n).c_str());
    NewLayout();
    OptAddOnList(c.mode);
    SetUserSymFile(1, L"bank.uzg");
    NetEmbedFiles(1);
    if (c.path == kFailedOpen) {
      folder_.Put(L"bank.uzg", c.there);
      Named(L"next.nt3", 0x22);
      DeleteFileW(folder_.Path(L"bank.uzg").c_str());
    }
    if (!c.own.empty()) folder_.Put(L"bank.uzg", c.own);
    Put(5, 5, 0x11);
    SetCurNetFileName(L"mine.nt3");
    ClearModified();
    gBoxes.clear();
    gAnswers.clear();
    LayoutsFolder other;
    SetDirPath(DIR_LAYOUTS, folder_.Path(L"").c_str());
    std::wstring saved = folder_.Path(L"mine.nt3"), leftAt = folder_.Path(L"bank.uzg");
    if (c.path == kSaveAs) {
      other.Put(L"bank.uzg", c.there);
      const std::wstring chosen = other.Path(L"copy.nt3");
      gChoice = chosen.c_str();
      gAnswers[254] = c.answer;
      const bool kept = c.answer == MSG_NO;
      EXPECT_EQ(CmdSaveAs(), kept ? 1 : 0) << c.what;
      gChoice = nullptr;
      if (!kept) saved = chosen;
      leftAt = other.Path(L"bank.uzg");
    } else {
      SetDataFileLoader(FailingDataFileLoad);
      CmdOpen(L"next.nt3");
      SetDataFileLoader(NoDataFileLoad);
      EXPECT_STREQ(GetCurNetFileName(), L"mine.nt3") << c.what;  // given back
    }
    EXPECT_EQ(gBoxes, c.boxes) << c.what;
    EXPECT_EQ(ReadFileBytes(leftAt), c.left) << c.what;
    SetModified();
    EXPECT_EQ(CmdSave(), 0) << c.what;
    EXPECT_EQ(EmbeddedFile(saved, L"bank.uzg"), c.own) << c.what;
  }
  NetEmbedFiles(2);
  OptAddOnList(keptMode);
  SetDataFileLoader(keptLoader);
}

}  // namespace
