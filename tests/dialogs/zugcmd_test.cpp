// The train menu's small commands on a fake train administration: which trains each one names, the
// order of its reports, the delete question and the walk over a line's trains.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "dialogs/zugcmd.h"
#include "dlg_fix.h"
#include "network/lin.h"
#include "platform/text.h"

namespace {

using namespace dlgfix;

struct Call {
  uint32_t line, number;
  int flag;
};

// The fake administration's state; each test fills what it needs.
struct Fake {
  std::vector<Call> calls;
  std::map<uint32_t, int> result;  // by line id
  int delResult = 0;
  int followMode = 0;
  int ends = 0;
  // The train list of the walk: stable ids, sorted by number.
  struct Train {
    int id;
    uint32_t number;
    int edit;  // result of `EditZug`
    uint32_t renumber;
  };
  std::vector<Train> trains;
  std::vector<int> edited;
} gFake;

std::vector<std::wstring> gTexts;
int gAnswer = MSG_OK;

int RecordText(HWND, const wchar_t* text, const wchar_t*, uint16_t helpId, int) {
  gBoxes.push_back(helpId - 50000);
  gTexts.push_back(text);
  return gAnswer;
}

int FakeSend(uint32_t line, uint32_t number, int flag) {
  gFake.calls.push_back({line, number, flag});
  return gFake.result[line];
}
int FakeDel(uint32_t line, uint32_t number, int force) {
  gFake.calls.push_back({line, number, force});
  return gFake.delResult;
}
int FakeFind(uint32_t, uint32_t number) {
  for (size_t i = 0; i < gFake.trains.size(); i++)
    if (number == 0 || gFake.trains[i].number == number) return (int)i;
  return -1;
}
uint32_t FakeLast(uint32_t) { return gFake.trains.empty() ? 0 : gFake.trains.back().number; }
const void* FakeAt(int index) {
  static char identity[16];  // one address per train id, whatever its place in the list
  return index >= 0 && index < (int)gFake.trains.size() ? identity + gFake.trains[index].id : nullptr;
}
int FakeEdit(int index) {
  Fake::Train t = gFake.trains[index];
  gFake.edited.push_back(t.id);
  if (t.edit == 1) gFake.trains.erase(gFake.trains.begin() + index);
  if (t.edit == 2) {
    gFake.trains[index].number = t.renumber;
    std::sort(gFake.trains.begin(), gFake.trains.end(),
              [](const Fake::Train& a, const Fake::Train& b) { return a.number < b.number; });
  }
  return t.edit;
}
int FakeFollow(uint32_t line, uint32_t number, int manual, int, int) {
  gFake.calls.push_back({line, number, manual});
  gFake.followMode = 1;
  return 0;
}
void FakeEnd() {
  gFake.ends++;
  gFake.followMode = 0;
}
int FakeMode() { return gFake.followMode; }
uint32_t FakeFollowId(uint32_t*) { return 0; }

class ZugCmdTest : public OptDlgTest {
 protected:
  void SetUp() override {
    OptDlgTest::SetUp();
    SetMsgBoxHooks(RecordText, nullptr);
    gFake = Fake{};
    gTexts.clear();
    gAnswer = MSG_OK;
    ZugCmdHooks h = {nullptr, FakeSend, FakeDel, FakeFind, FakeLast, FakeAt, FakeEdit,
                     FakeFollow, FakeEnd, FakeMode, FakeFollowId, nullptr, nullptr};
    SetZugCmdHooks(&h);
    fields_ = *GetZugDlgFields();
    ASSERT_EQ(LinInit(), 1);
    LinClear();
    for (const wchar_t* name : {L"S1", L"T1", L"S2", L"XS"}) {
      ASSERT_EQ(AddLin(name, 0, 0), 0);
      ids_[name] = (uint32_t)FindLinByName(name);
    }
  }
  void TearDown() override {
    SetZugCmdHooks(nullptr);
    *GetZugDlgFields() = fields_;
    LinClear();
    OptDlgTest::TearDown();
  }
  /** The first opening answers OK with the fields given, every later one Cancel. */
  static void TypeOnce(const wchar_t* line, const wchar_t* number) {
    gOpened.clear();
    gDescScript = [=](int n, DlgDesc* d) {
      if (n > 0) return 1;
      wcscpy(EditBuf(d, 140), line);
      wcscpy(EditBuf(d, 141), number);
      return 2;
    };
  }
  std::map<std::wstring, uint32_t> ids_;
  ZugDlgFields fields_;
};

TEST_F(ZugCmdTest, SendHomeWalksTheMatchingLinesAndReportsTheFirstRefusal) {
  struct Case {
    int s1, s2;  // results for the lines S1 and S2
    int box;     // 0: none, the command ends
  } cases[] = {{0, 0, 0}, {4, 3, 434}, {3, 2, 433}, {5, 0, 470}, {1, 1, 432}, {5, 4, 435}, {0, 1, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.s1 << "," << c.s2);
    gFake.calls.clear();
    gBoxes.clear();
    gOpened.clear();
    gFake.result = {{ids_[L"S1"], c.s1}, {ids_[L"S2"], c.s2}};
    TypeOnce(L"S*", L"0");
    CmdZugHeim();
    ASSERT_EQ(gFake.calls.size(), 2u);  // XS and T1 do not match
    EXPECT_EQ(gFake.calls[0].line, ids_[L"S1"]);
    EXPECT_EQ(gFake.calls[1].line, ids_[L"S2"]);
    EXPECT_EQ(gFake.calls[0].number, 0u);
    EXPECT_EQ(gFake.calls[0].flag, 1);  // the send-home box starts ticked
    EXPECT_EQ(gBoxes, c.box ? std::vector<int>{c.box} : std::vector<int>{});
    EXPECT_EQ(gOpened.size(), c.box ? 2u : 1u);  // a report reopens the dialog
  }
}

TEST_F(ZugCmdTest, DeletingEveryLineAsksNamingAllTwice) {
  const std::wstring all = GetText(19194);
  gAnswer = MSG_NO;
  TypeOnce(L"*", L"");
  CmdDelZug();
  ASSERT_EQ(gBoxes, std::vector<int>{446});
  const std::wstring& t = gTexts[0];
  const std::wstring quoted = L"\"" + all + L"\"";
  int found = 0;
  for (size_t at = t.find(quoted); at != std::wstring::npos; at = t.find(quoted, at + 1)) found++;
  EXPECT_EQ(found, 2) << "both line and number read 'all'";
  EXPECT_TRUE(gFake.calls.empty());  // No: nothing deleted, the dialog again
  EXPECT_EQ(gOpened.size(), 2u);

  gBoxes.clear();
  gAnswer = MSG_YES;
  TypeOnce(L"*", L"0");
  CmdDelZug();
  ASSERT_EQ(gFake.calls.size(), 1u);
  EXPECT_EQ(gFake.calls[0].line, 0u);
  EXPECT_EQ(gFake.calls[0].number, 0u);
  EXPECT_EQ(gBoxes, std::vector<int>{446});
}

// "*" with no number means every train; a number out of range is refused, never taken for "every".
TEST_F(ZugCmdTest, DeletingWithANumberOutOfRangeIsRefused) {
  gAnswer = MSG_YES;
  for (const wchar_t* line : {L"*", L"S1"})
    for (const wchar_t* number : {L"100000", L"-3"}) {
      SCOPED_TRACE(testing::Message() << std::wstring(line).c_str() << " " << std::wstring(number).c_str());
      gBoxes.clear();
      gFake.calls.clear();
      TypeOnce(line, number);
      CmdDelZug();
      EXPECT_EQ(gBoxes, std::vector<int>{442});
      EXPECT_TRUE(gFake.calls.empty());
      EXPECT_EQ(gOpened.size(), 2u);
    }
}

TEST_F(ZugCmdTest, EditWalkShowsEachTrainOnceThenEnds) {
  // A plain, B deleted in its dialog, C renumbered to the front (the walk starts again), D, E plain.
  gFake.trains = {{0, 2, 0, 0}, {1, 4, 1, 0}, {2, 6, 2, 1}, {3, 8, 0, 0}, {4, 10, 0, 0}};
  TypeOnce(L"S1", L"0");
  CmdEditZug();
  EXPECT_EQ(gFake.edited, (std::vector<int>{0, 1, 2, 3, 4}));
  EXPECT_TRUE(gBoxes.empty());

  // A failed store ends the walk at once.
  gFake.edited.clear();
  gFake.trains = {{0, 1, 3, 0}, {1, 2, 0, 0}};
  TypeOnce(L"S1", L"0");
  CmdEditZug();
  EXPECT_EQ(gFake.edited, std::vector<int>{0});

  // A line without trains: message 464 and the dialog again.
  gFake.trains.clear();
  TypeOnce(L"S1", L"0");
  CmdEditZug();
  EXPECT_EQ(gBoxes, std::vector<int>{464});
}

TEST_F(ZugCmdTest, StartReportsEachRefusalAndReopensUnlessSomeStarted) {
  static int answer;
  ZugCmdHooks h = {[](uint32_t line, uint32_t number, int flag) {
                     gFake.calls.push_back({line, number, flag});
                     return answer;
                   },
                   FakeSend, FakeDel, FakeFind, FakeLast, FakeAt, FakeEdit, FakeFollow, FakeEnd, FakeMode,
                   FakeFollowId, nullptr, nullptr};
  SetZugCmdHooks(&h);
  const struct {
    int code, box;
    bool reopens;
  } cases[] = {{0, 0, false}, {1, 423, true}, {2, 424, true}, {3, 425, true}, {4, 430, false}, {5, 469, true}, {6, 474, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.code);
    answer = c.code;
    gBoxes.clear();
    gFake.calls.clear();
    TypeOnce(L"T1", L"3");
    CmdStartZug();
    ASSERT_EQ(gFake.calls.size(), 1u);
    EXPECT_EQ(gFake.calls[0].line, ids_[L"T1"]);
    EXPECT_EQ(gFake.calls[0].number, 3u);
    EXPECT_EQ(gBoxes, c.box ? std::vector<int>{c.box} : std::vector<int>{});
    EXPECT_EQ(gOpened.size(), c.reopens ? 2u : 1u);
  }
}

// Every command's fields take a whole line name (12 characters) and a whole train number (5 digits).
TEST_F(ZugCmdTest, FieldsTakeTheLongestLineNameAndNumber) {
  const struct {
    const char* name;
    void (*run)();
  } kCommands[] = {
      {"start", CmdStartZug}, {"send home", CmdZugHeim}, {"delete", CmdDelZug}, {"edit", CmdEditZug},
      {"follow", [] { CmdFollowZug(0); }},
  };
  for (const auto& c : kCommands) {
    SCOPED_TRACE(c.name);
    int caps[2] = {};
    gDescScript = [&](int, DlgDesc* d) {
      for (int i = 0; i < 2; i++) {
        const uint8_t* item = DlgFindItem(d, 140 + i);
        caps[i] = item && item[0] == DLG_EDIT ? DlgItemAs<DlgEditItem>(item).capacity : 0;
      }
      return 1;
    };
    c.run();
    EXPECT_EQ(caps[0], ZUG_LIN_BUF);  // the train dialog's fields, whole
    EXPECT_EQ(caps[1], ZUG_NR_BUF);
  }
  EXPECT_GE(ZUG_LIN_BUF, LIN_NAME_MAX + 1);
  EXPECT_GE(ZUG_NR_BUF, 6);
}

// The small dialogs and the train dialog name a train in one pair of fields.
TEST_F(ZugCmdTest, LineAndNumberTypedInOneDialogAreWhatTheOtherShows) {
  std::wstring shown[2];
  auto read = [&](DlgDesc* d, int lineField, int numberField) {
    shown[0] = EditBuf(d, lineField);
    shown[1] = EditBuf(d, numberField);
  };
  // Typed into the new-train dialog, which refuses them (no vehicles) and is then cancelled.
  gDescScript = [](int n, DlgDesc* d) {
    if (n > 0) return 1;
    wcscpy(EditBuf(d, 141), L"T1");
    wcscpy(EditBuf(d, 140), L"7");
    return 2;
  };
  CmdNewZug();
  EXPECT_EQ(gBoxes, std::vector<int>{401});
  gDescScript = [&](int, DlgDesc* d) {
    read(d, 140, 141);
    return 1;
  };
  CmdStartZug();
  EXPECT_EQ(shown[0], L"T1");
  EXPECT_EQ(shown[1], L"7");

  // Typed into the edit command's dialog (no such train there): the new-train dialog names that line and,
  // as it always does, the line's first free number.
  TypeOnce(L"XS", L"12");
  CmdEditZug();
  gDescScript = [&](int, DlgDesc* d) {
    read(d, 141, 140);
    return 1;
  };
  CmdNewZug();
  EXPECT_EQ(shown[0], L"XS");
  EXPECT_EQ(shown[1], L"1");
}

TEST_F(ZugCmdTest, FollowHotKeyFollowsTheLastChoiceOrEndsFollowing) {
  TypeOnce(L"T1", L"7");
  gFake.trains = {{0, 7, 0, 0}};
  CmdFollowZug(0);
  ASSERT_EQ(gFake.calls.size(), 1u);
  EXPECT_EQ(gFake.calls[0].line, ids_[L"T1"]);
  EXPECT_EQ(gFake.calls[0].number, 7u);

  gOpened.clear();
  CmdFollowToggle();  // following: it ends, no dialog
  EXPECT_EQ(gFake.ends, 1);
  CmdFollowToggle();  // not following: the last choice again, no dialog
  EXPECT_TRUE(gOpened.empty());
  ASSERT_EQ(gFake.calls.size(), 2u);
  EXPECT_EQ(gFake.calls[1].number, 7u);
  EXPECT_EQ(gFake.followMode, 1);
}

}  // namespace
