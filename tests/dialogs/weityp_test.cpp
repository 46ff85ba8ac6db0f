// The switch dialogs' shared checks (depot-track lists with messages, switch number fields) and the type
// dialogs of counters, weights, selection and signal conditions, through the dialogs' scripted seam.
#include <gtest/gtest.h>

#include <cwchar>
#include <string>
#include <vector>

#include "dialogs/deplists.h"
#include "dialogs/dlg_weityp.h"
#include "wei_fix.h"
#include "network/netz.h"
#include "network/rp.h"
#include "network/sig.h"
#include "network/wei.h"
#include "network/dep.h"
#include "network/depref.h"
#include "platform/text.h"
#include "platform/weektime.h"
#include "platform/zeittxt.h"
#include "support/test_util.h"

namespace {

using namespace dlgfix;

const uint32_t N = 1, S = 2, W = 4, E = 8;
const uint32_t kTwo[4] = {W, E, N, 0}, kThree[4] = {W, E, N, S};

class WeiDlg : public WeiStoresTest {
 protected:
  static void Depot(int x, int track, const wchar_t* name) {
    SetNetz(x, 5, 0, 136);
    wchar_t buf[40];
    wcscpy(buf, name);
    ASSERT_EQ(NewDepGl(x, 5, 0, track, buf), 0);
  }
  static int DepNr(const wchar_t* name) {
    wchar_t buf[40];
    wcscpy(buf, name);
    return FindDepByName(buf, 0);
  }
  /** Types into the fields on the first opening and confirms; any later opening is cancelled. */
  static void TypeOnce(std::vector<std::pair<int, std::wstring>> fields) {
    gDescScript = [fields](int n, DlgDesc* d) {
      if (n > 0) return 1;
      for (const auto& f : fields) wcscpy(EditBuf(d, f.first), f.second.c_str());
      return 2;
    };
  }
};

TEST_F(WeiDlg, DepotTrackListWithMessages) {
  for (int t : {1, 2, 3, 4, 5}) Depot(10 + t, t, L"Lind");
  Depot(20, 1, L"Nord");
  const uint32_t L = DepNr(L"Lind"), No = DepNr(L"Nord");
  struct Case {
    const wchar_t* text;
    std::vector<uint32_t> second;
    int rc;
    std::vector<uint32_t> words;
    int box;
  } kCases[] = {
      {L"Lind:3-5", {}, 6, {L, 3, L, 4, L, 5}, 0},
      {L"Lind:5-3", {}, -2, {}, 308},            // a range written backwards names no track
      {L"Lind:3, Lind", {}, -2, {}, 832},        // the whole depot meets its track 3
      {L"Nord:1", {No, 0}, -2, {}, 773},         // named in the other list
      {L"Lind:1, Nord,", {}, 4, {L, 1, No, 0}, 0},  // a trailing comma ends the list
      {L"", {}, 0, {}, 0},
  };
  for (const Case& c : kCases) {
    gBoxes.clear();
    wchar_t text[64];
    wcscpy(text, c.text);
    uint32_t w[DEP_PAIR_LIST_MAX];
    const int n = ParseDepGlListMsg(text, 64, w, c.second.data(), int(c.second.size()));
    EXPECT_EQ(n, c.rc) << c.text;
    if (n > 0) {
      EXPECT_EQ(std::vector<uint32_t>(w, w + n), c.words) << c.text;
    }
    EXPECT_EQ(gBoxes, c.box ? std::vector<int>{c.box} : std::vector<int>{}) << c.text;
    EXPECT_STREQ(text, c.text);  // the field keeps what was typed
  }
}

// The reference picked for a faulty entry (dialog 69) is longer than the one typed: it goes into the field
// when the field's buffer holds the whole text, else the field keeps what was typed.
TEST_F(WeiDlg, DepotTrackPickedForAFaultyEntryGoesIntoTheField) {
  Depot(11, 1, L"Nord");
  Depot(12, 7, L"Lind");
  const DepRefPickFn old = SetDepRefPickHook([](int, const wchar_t*, wchar_t* text) { wcscpy(text, L"Lind: 7"); });
  const struct {
    int cap;
    const wchar_t* shown;
  } kCases[] = {{64, L"Nord:1, Lind: 7, Nord"}, {22, L"Nord:1, Lind: 7, Nord"}, {21, L"Nord:1, Lind:9, Nord"}};
  for (const auto& c : kCases) {
    wchar_t text[72];
    wmemset(text, L'#', 72);
    wcscpy(text, L"Nord:1, Lind:9, Nord");
    uint32_t w[DEP_PAIR_LIST_MAX];
    EXPECT_EQ(ParseDepGlListMsg(text, c.cap, w, nullptr, 0), -2) << c.cap;
    EXPECT_STREQ(text, c.shown) << c.cap;
    EXPECT_EQ(text[c.cap], L'#') << c.cap << ": nothing written past the buffer";
  }
  SetDepRefPickHook(old);
}

TEST_F(WeiDlg, SwitchNumberField) {
  SetNetz(3, 5, 0, 48);
  ASSERT_EQ(AddWei(3, 5, 0, 0, W, E, N, 0, 77, 1, 0), 0);
  struct Case {
    const wchar_t* text;
    int rc, box;
  } kCases[] = {
      {L"12abc", -2, 810}, {L" 12 ", 12, 0},        {L"abc", -2, 810}, {L"", -2, 810}, {L"262144", -3, 808},
      {L"0", -3, 808},     {L"77", 77, 0},          {L"262143", 262143, 0},           {L"99999999999999", -3, 808},
  };
  for (const Case& c : kCases) {
    gBoxes.clear();
    EXPECT_EQ(ParseWeiNrField(c.text, 3, 5, 0), c.rc) << c.text;
    EXPECT_EQ(gBoxes, c.box ? std::vector<int>{c.box} : std::vector<int>{}) << c.text;
  }
  gBoxes.clear();
  EXPECT_EQ(ParseWeiNrField(L"77", 4, 5, 0), -4);  // the number of the switch at another cell
  EXPECT_EQ(gBoxes, std::vector<int>{809});
  EXPECT_EQ(ParseWeiNrField(nullptr, 4, 5, 0), -1);
}

TEST_F(WeiDlg, CounterChecks) {
  struct Case {
    const wchar_t* c1;
    const wchar_t* c2;
    const wchar_t* c3;
    const wchar_t* pos;
    const wchar_t* value;  // of reset entry 1 at 6:00
    bool three;
    int result, box, focus;
  } kCases[] = {
      {L"0", L"5", L"0", L"0", L"", true, 1, 837, 140},   // two counts of three must be above 0
      {L"0", L"5", L"5", L"0", L"", true, 0, 0, 0},
      {L"1", L"1", L"0", L"2", L"", false, 1, 873, 143},  // the position lies beyond the cycle
      {L"1", L"1", L"0", L"1", L"", false, 0, 0, 0},
      {L"", L"1", L"1", L"0", L"", true, 1, 836, 140},
      {L"1", L"1", L"1", L"0", L"-1", true, 1, 874, 145},  // a reset value below 0
      {L"1", L"1", L"1", L"0", L"3", true, 1, 874, 145},   // one beyond the cycle
      {L"1", L"1", L"1", L"0", L"2", true, 0, 0, 0},
      {L"100", L"1", L"1", L"0", L"", true, 1, 837, 140},
  };
  for (const Case& c : kCases) {
    WeiClear();
    gBoxes.clear();
    gOpened.clear();
    std::vector<std::pair<int, std::wstring>> f = {{140, c.c1}, {141, c.c2}, {142, c.c3}, {143, c.pos}};
    if (*c.value) f.insert(f.end(), {{144, L"6:00"}, {145, c.value}});
    TypeOnce(f);
    const int r = EditWeiTyp11(4, 5, 0, c.three ? kThree : kTwo, 9, 0);
    EXPECT_EQ(r, c.result) << c.c1 << c.c2 << c.c3 << c.pos << c.value;
    EXPECT_EQ(gBoxes, c.box ? std::vector<int>{c.box} : std::vector<int>{}) << c.c1 << c.pos << c.value;
    if (c.focus) {
      ASSERT_EQ(gOpened.size(), 2u);
      EXPECT_EQ(gOpened[1].focus, c.focus);
      EXPECT_EQ(FindWeiAt(4, 5, 0, 0), nullptr);  // nothing was written
    } else {
      const WeiRec* w = FindWeiAt(4, 5, 0, 0);
      ASSERT_NE(w, nullptr);
      EXPECT_EQ(w->typ, 11);
      EXPECT_EQ(w->Nr, 9);
    }
  }
}

TEST_F(WeiDlg, CounterResetTimes) {
  uint32_t six = 0, seven = 0;
  int end = 0;
  ASSERT_LE(ParseZeit(L"6:00:30", nullptr, nullptr, 1, 0, &end, &six), 0);
  ASSERT_LE(ParseZeit(L"7:15", nullptr, nullptr, 1, 0, &end, &seven), 0);
  TypeOnce({{140, L"2"}, {141, L"3"}, {142, L"0"}, {143, L"4"}, {144, L"6:00:30"}, {145, L"1"},
            {146, L"6:00"}, {147, L"2"}, {148, L"7:15"}, {149, L"3"}});
  ASSERT_EQ(EditWeiTyp11(4, 5, 0, kThree, 9, 0), 0);
  int c[3], p, v[3];
  uint32_t t[3];
  ASSERT_EQ(GetWeiTyp11Dat(4, 5, 0, 0, &c[0], &c[1], &c[2], &p, &t[0], &t[1], &t[2], &v[0], &v[1], &v[2]), 0);
  EXPECT_EQ(std::vector<int>(c, c + 3), (std::vector<int>{2, 3, 0}));
  EXPECT_EQ(p, 4);
  // Seconds are not kept; the second entry repeats the first's time and is emptied.
  EXPECT_EQ(std::vector<uint32_t>(t, t + 3), (std::vector<uint32_t>{six & ~0xFFu, 0, seven & ~0xFFu}));
  EXPECT_EQ(v[0], 1);
  EXPECT_EQ(v[2], 3);
  // Opened again, the dialog shows the stored data.
  gDescScript = [](int, DlgDesc* d) {
    EXPECT_EQ(std::wstring(EditBuf(d, 140)), L" 2");
    EXPECT_EQ(std::wstring(EditBuf(d, 143)), L"4");
    EXPECT_EQ(std::wstring(EditBuf(d, 146)), L"");
    EXPECT_EQ(std::wstring(EditBuf(d, 149)), L"3");
    return 1;
  };
  EXPECT_EQ(EditWeiTyp11(4, 5, 0, kThree, 9, 0), 1);
}

// A refused field reopens the dialog with every text as typed: an entry that repeats an earlier time, and a value
// beside an empty time, are dropped only from what is stored.
TEST_F(WeiDlg, CounterReopensWithTheTextsAsTyped) {
  std::vector<std::wstring> shown;
  gDescScript = [&shown](int n, DlgDesc* d) {
    if (n > 0) {
      for (int id : {144, 145, 146, 147, 148, 149}) shown.push_back(EditBuf(d, id));
      return 1;
    }
    const std::pair<int, const wchar_t*> kTyped[] = {{140, L"2"},    {141, L"3"},  {142, L"0"},    {143, L"0"},
                                                     {144, L""},     {145, L"4"},  {146, L"6:00"}, {147, L"9"},
                                                     {148, L"6:00"}, {149, L"2"}};
    for (const auto& f : kTyped) wcscpy(EditBuf(d, f.first), f.second);
    return 2;
  };
  // Entry 2's value lies beyond the cycle of 5 (message 874); entry 3 repeats its time.
  EXPECT_EQ(EditWeiTyp11(4, 5, 0, kThree, 9, 0), 1);
  EXPECT_EQ(gBoxes, std::vector<int>{874});
  ASSERT_EQ(gOpened.size(), 2u);
  EXPECT_EQ(gOpened[1].focus, 147);
  EXPECT_EQ(shown, (std::vector<std::wstring>{L"", L"4", L"6:00", L"9", L"6:00", L"2"}));
  EXPECT_EQ(FindWeiAt(4, 5, 0, 0), nullptr);
}

// The dialog's hint shows how a reset time carries weekdays: its example, typed as shown, is taken and shown back
// alike (the program's own separator ':').
TEST_F(WeiDlg, CounterHintExampleIsTaken) {
  ASSERT_TRUE(LoadShippedTexts());
  const std::wstring hint = GetText(21348);
  const size_t at = hint.find(L"e.g. ");
  ASSERT_NE(at, std::wstring::npos) << "the hint gives no example";
  std::wstring example = hint.substr(at + 5);
  while (!example.empty() && (example.back() == L'.' || example.back() == L' ')) example.pop_back();
  const std::string typed(example.begin(), example.end());
  const wchar_t sep = GetZeitTrennz();
  SetZeitTrennz(L':');
  TypeOnce({{140, L"2"}, {141, L"3"}, {142, L"0"}, {143, L"0"}, {144, example}, {145, L"1"}});
  EXPECT_EQ(EditWeiTyp11(4, 5, 0, kThree, 9, 0), 0) << typed;
  EXPECT_EQ(gBoxes, std::vector<int>{}) << typed;
  int c[3], p, v[3];
  uint32_t t[3] = {};
  ASSERT_EQ(GetWeiTyp11Dat(4, 5, 0, 0, &c[0], &c[1], &c[2], &p, &t[0], &t[1], &t[2], &v[0], &v[1], &v[2]), 0);
  EXPECT_EQ(t[0] >> 24, 0x1Fu);  // Monday to Friday
  EXPECT_EQ(t[0] & 0xFFFFFFu, 6u << 16);
  gDescScript = [example](int, DlgDesc* d) {
    EXPECT_EQ(std::wstring(EditBuf(d, 144)), example);
    return 1;
  };
  EXPECT_EQ(EditWeiTyp11(4, 5, 0, kThree, 9, 0), 1);
  SetZeitTrennz(sep);
}

// Counts and weights beyond their fields (an older or damaged file, a block text) are shown whole, so that OK
// meets the rule of at most 99 instead of storing them cut (150 came back as 15).
TEST_F(WeiDlg, StoredCountsLongerThanTheirFieldsAreShownWhole) {
  SetNetz(4, 5, 0, 48);
  SetOptDlgRunner(WndRunner);
  std::vector<std::wstring> shown;
  gWndScript = OkAsOpenedThenCancel(140, &shown);
  ASSERT_EQ(AddWei(4, 5, 0, 1, W, E, N, S, 5, 12, 0), 0);
  ASSERT_EQ(SetWeiTyp12Dat(4, 5, 0, 0, 150, 1, 1), 0);
  EXPECT_EQ(EditWeiTyp12(4, 5, 0, kThree, 5, 0), 1);
  EXPECT_EQ(shown, (std::vector<std::wstring>{L"150", L"150"}));
  EXPECT_EQ(gBoxes, std::vector<int>{834});
  int w[3] = {};
  ASSERT_EQ(GetWeiTyp12Dat(4, 5, 0, 0, &w[0], &w[1], &w[2]), 0);
  EXPECT_EQ(w[0], 150);

  shown.clear(), gBoxes.clear();
  ASSERT_EQ(AddWei(4, 5, 0, 1, W, E, N, S, 5, 11, 0), 0);
  ASSERT_EQ(SetWeiTyp11Dat(4, 5, 0, 0, 120, 1, 1, 0, 0, 0, 0, 0, 0, 0), 0);
  EXPECT_EQ(EditWeiTyp11(4, 5, 0, kThree, 5, 0), 1);
  EXPECT_EQ(shown, (std::vector<std::wstring>{L"120", L"120"}));
  EXPECT_EQ(gBoxes, std::vector<int>{837});
  int c[3], p, v[3];
  uint32_t t[3];
  ASSERT_EQ(GetWeiTyp11Dat(4, 5, 0, 0, &c[0], &c[1], &c[2], &p, &t[0], &t[1], &t[2], &v[0], &v[1], &v[2]), 0);
  EXPECT_EQ(c[0], 120);
}

// A reset time of several single days is longer than the 25 characters its field once held: shown empty, the
// next OK deleted it. Opened in the real dialog and confirmed as shown, every entry stays.
TEST_F(WeiDlg, CounterKeepsResetTimesOfManySingleDays) {
  const uint32_t kTimes[3] = {MakeWeekTime(1 | 4 | 16 | 64, 6, 0, 0), MakeWeekTime(1 | 2 | 8 | 16 | 64, 12, 30, 0),
                              MakeWeekTime(1 | 4 | 16, 23, 59, 0)};
  SetNetz(4, 5, 0, 48);
  ASSERT_EQ(AddWei(4, 5, 0, 1, W, E, N, S, 5, 11, 0), 0);
  ASSERT_EQ(SetWeiTyp11Dat(4, 5, 0, 0, 2, 3, 1, 0, kTimes[0], kTimes[1], kTimes[2], 1, 2, 3), 0);
  SetOptDlgRunner(WndRunner);
  static std::vector<std::wstring> shown;
  shown.clear();
  gWndScript = [](HWND dlg) {
    for (int k = 0; k < 3; k++) {
      wchar_t t[128] = L"";
      GetDlgItemTextW(dlg, 144 + 2 * k, t, 128);
      shown.push_back(t);
    }
    SendMessageW(dlg, WM_COMMAND, MAKEWPARAM(1, BN_CLICKED), (LPARAM)GetDlgItem(dlg, 1));
  };
  ASSERT_EQ(EditWeiTyp11(4, 5, 0, kThree, 5, 0), 0);
  EXPECT_EQ(gBoxes, std::vector<int>{});
  ASSERT_EQ(shown.size(), 3u);
  int c[3], p, v[3];
  uint32_t t[3] = {};
  ASSERT_EQ(GetWeiTyp11Dat(4, 5, 0, 0, &c[0], &c[1], &c[2], &p, &t[0], &t[1], &t[2], &v[0], &v[1], &v[2]), 0);
  for (int k = 0; k < 3; k++) {
    wchar_t expect[64] = L"";
    ASSERT_EQ(TimeMaskText(kTimes[k], expect, 64, 0), 0);
    EXPECT_EQ(shown[k], expect) << "the dialog shows the whole time";
    EXPECT_EQ(t[k], kTimes[k]) << shown[k];
    EXPECT_EQ(v[k], k + 1) << shown[k];
  }
}

TEST_F(WeiDlg, Weights) {
  struct Case {
    const wchar_t* w[3];
    bool three;
    int result, box, focus;
    int stored[3];
  } kCases[] = {
      {{L"0", L"0", L"7"}, true, 1, 834, 140, {}},
      {{L"0", L"7", L"7"}, true, 0, 0, 0, {0, 7, 7}},
      {{L"3", L"x", L"7"}, true, 1, 833, 141, {}},
      {{L"3", L"4", L"9"}, false, 0, 0, 0, {3, 4, 0}},  // no third weight on two branches
  };
  for (const Case& c : kCases) {
    WeiClear();
    gBoxes.clear();
    gOpened.clear();
    TypeOnce({{140, c.w[0]}, {141, c.w[1]}, {142, c.w[2]}});
    EXPECT_EQ(EditWeiTyp12(4, 5, 0, c.three ? kThree : kTwo, 9, 0), c.result) << c.w[0] << c.w[1] << c.w[2];
    EXPECT_EQ(gBoxes, c.box ? std::vector<int>{c.box} : std::vector<int>{});
    if (c.focus) {
      ASSERT_EQ(gOpened.size(), 2u);
      EXPECT_EQ(gOpened[1].focus, c.focus);
      continue;
    }
    int w[3];
    ASSERT_EQ(GetWeiTyp12Dat(4, 5, 0, 0, &w[0], &w[1], &w[2]), 0);
    EXPECT_EQ(std::vector<int>(w, w + 3), std::vector<int>(c.stored, c.stored + 3));
  }
}

TEST_F(WeiDlg, SelectionRadiosFromTheMasksAndBack) {
  SetNetz(4, 5, 0, 72);
  ASSERT_EQ(AddWei(4, 5, 0, 0, W, E, N, S, 9, 14, 0), 0);
  // Kind 1 all into branch 1, kind 2 all into branch 2, the other kinds one by one; a state row per branch.
  const uint32_t words[12] = {1023, 0, 5, 4, 0, 1023, 0, 8 | 1, 0, 0, 2, 2};
  ASSERT_EQ(SetWeiTyp14Dat(4, 5, 0, 0, words), 0);
  gDescScript = [](int n, DlgDesc* d) {
    if (n == 1) return 1;  // the category dialog, cancelled
    EXPECT_EQ(CheckedRadio(d, 400, 404), 401);
    EXPECT_EQ(CheckedRadio(d, 405, 409), 407);
    EXPECT_EQ(CheckedRadio(d, 410, 414), 414);
    EXPECT_EQ(CheckedRadio(d, 415, 418), 416);  // bit 4: branch 1
    EXPECT_EQ(CheckedRadio(d, 419, 422), 421);  // bit 8: branch 2
    EXPECT_EQ(CheckedRadio(d, 423, 426), 425);  // bit 1: branch 2
    EXPECT_EQ(CheckedRadio(d, 427, 430), 430);  // bit 2: branch 3
    if (n == 0) {
      // A choice not confirmed is lost when the category dialog opens.
      Choose(d, 400, 404, 400);
      return 120;
    }
    return 2;
  };
  ASSERT_EQ(EditWeiTyp14(4, 5, 0, kThree, 9, 0), 0);
  ASSERT_EQ(gOpened.size(), 3u);
  EXPECT_EQ(gOpened[1].templ, 37);
  uint32_t got[12];
  ASSERT_EQ(GetWeiTyp14Dat(4, 5, 0, 0, got), 0);
  EXPECT_EQ(std::vector<uint32_t>(got, got + 12), std::vector<uint32_t>(words, words + 12));

  // Kind 1 to none, the bit-4 state to branch 3.
  gDescScript = [](int, DlgDesc* d) {
    Choose(d, 400, 404, 400);
    Choose(d, 415, 418, 418);
    return 2;
  };
  ASSERT_EQ(EditWeiTyp14(4, 5, 0, kThree, 9, 0), 0);
  ASSERT_EQ(GetWeiTyp14Dat(4, 5, 0, 0, got), 0);
  const uint32_t want[12] = {0, 0, 5, 0, 0, 1023, 0, 9, 0, 0, 2, 6};
  EXPECT_EQ(std::vector<uint32_t>(got, got + 12), std::vector<uint32_t>(want, want + 12));
}

TEST_F(WeiDlg, CategoryChoiceOfAKindGroup) {
  uint32_t k1 = 0x401, k2 = 2, k3 = 4 | 2;  // bit 10 is no category; category 2 is branch 2's
  gDescScript = [](int, DlgDesc* d) {
    EXPECT_EQ(CheckedRadio(d, 400, 403), 401);
    EXPECT_EQ(CheckedRadio(d, 404, 407), 406);
    EXPECT_EQ(CheckedRadio(d, 408, 411), 411);
    EXPECT_EQ(CheckedRadio(d, 412, 415), 412);
    Choose(d, 436, 439, 437);  // category 10 to branch 1
    return 2;
  };
  ASSERT_EQ(EditWeiTyp14Sel(4, 5, 0, &k3, &k2, &k1, 3, kThree, 9), 0);
  EXPECT_EQ(k1, 1u | 0x200u);
  EXPECT_EQ(k2, 2u);
  EXPECT_EQ(k3, 4u);
  gDescScript = [](int, DlgDesc*) { return 1; };
  EXPECT_EQ(EditWeiTyp14Sel(4, 5, 0, &k3, &k2, &k1, 3, kThree, 9), 1);
  EXPECT_EQ(k1, 1u | 0x200u);
}

TEST_F(WeiDlg, SignalConditionPreferences) {
  struct Case {
    bool three;
    int first, second;
    uint32_t word;
  } kCases[] = {
      {false, 401, 406, 1},   // two branches: no second preference
      {true, 402, 405, 2 | 16},
      {true, 402, 406, 2},    // the second names the first's branch
      {true, 400, 405, 0},    // no second without a first
      {false, 402, 404, 2},
  };
  for (const Case& c : kCases) {
    WeiClear();
    gDescScript = [c](int, DlgDesc* d) {
      Choose(d, 400, 403, c.first);
      Choose(d, 404, 407, c.second);
      return 2;
    };
    ASSERT_EQ(EditWeiTyp15(4, 5, 0, c.three ? kThree : kTwo, 9, 0), 0);
    int lens[3];
    uint32_t toks[3][WEI_COND_MAX], option = 99;
    ASSERT_EQ(GetWeiTyp15Dat(4, 5, 0, 0, lens, toks, &option), 0);
    EXPECT_EQ(option, c.word) << c.first << " " << c.second;
  }
}

TEST_F(WeiDlg, CancelLeavesTheCellAsItWas) {
  SetNetz(4, 5, 0, 48);
  ASSERT_EQ(AddWei(4, 5, 0, 1, W, E, N, 0, 5, 12, 0), 0);
  ASSERT_EQ(SetWeiTyp12Dat(4, 5, 0, 0, 4, 6, 0), 0);
  gDescScript = [](int, DlgDesc* d) {
    wcscpy(EditBuf(d, 140), L"9");
    return 1;
  };
  EXPECT_EQ(EditWeiTyp11(4, 5, 0, kTwo, 5, 0), 1);
  EXPECT_EQ(EditWeiTyp12(4, 5, 0, kTwo, 5, 0), 1);
  int w[3];
  ASSERT_EQ(GetWeiTyp12Dat(4, 5, 0, 0, &w[0], &w[1], &w[2]), 0);
  EXPECT_EQ(std::vector<int>(w, w + 3), (std::vector<int>{4, 6, 0}));
}

TEST_F(WeiDlg, UndoPutsBackSwitchAndRpPoint) {
  SetNetz(4, 5, 0, 48);
  ASSERT_EQ(AddWei(4, 5, 0, 1, W, E, N, 0, 5, 11, 0), 0);
  ASSERT_EQ(SetWeiTyp11Dat(4, 5, 0, 0, 2, 3, 0, 1, 0x7F060000, 0, 0, 4, 0, 0), 0);
  const std::vector<uint8_t> before((uint8_t*)WeiData(FindWeiAt(4, 5, 0, 0)),
                                    (uint8_t*)WeiData(FindWeiAt(4, 5, 0, 0)) + sizeof(WeiTyp11));
  WeiUndo u;
  WeiUndoSave(&u, 4, 5, 0, 0);
  ASSERT_EQ(AddWei(4, 5, 0, 0, W, E, N, 0, 5, 12, 0), 0);
  ASSERT_EQ(WeiUndoRestore(&u, 4, 5, 0, 0), 0);
  const WeiRec* r = FindWeiAt(4, 5, 0, 0);
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(r->typ, 11);
  EXPECT_EQ(r->pos, 1u);
  EXPECT_EQ(std::vector<uint8_t>((uint8_t*)WeiData(r), (uint8_t*)WeiData(r) + sizeof(WeiTyp11)), before);

  // An Rp point that a new switch replaced comes back with its lists.
  ASSERT_EQ(SetRp(6, 5, 0, 1, E, 31), 0);
  const uint32_t words[] = {1, 2, 7, 3};
  ASSERT_EQ(SetRpData(6, 5, 0, words, 0, 40, 20, 10, 5, 3, 0x40, 2, 2, 0, 0), 0);
  WeiUndoSave(&u, 6, 5, 0, 0);
  ASSERT_EQ(AddWei(6, 5, 0, 0, W, E, N, 0, 6, 21, 0), 0);
  ASSERT_EQ(FindRp(6, 5, 0), nullptr);
  ASSERT_EQ(WeiUndoRestore(&u, 6, 5, 0, 0), 0);
  EXPECT_EQ(FindWeiAt(6, 5, 0, 0), nullptr);
  int32_t t1 = 0, t3 = 0, t2 = 0, wait = 0, count = 0;
  uint32_t action = 0;
  const uint32_t* list = nullptr;
  ASSERT_EQ(GetRpData(6, 5, 0, &t1, &t3, &t2, &wait, &count, &action, &list, RP_D2), 2);
  EXPECT_EQ(std::vector<uint32_t>(list, list + 2), (std::vector<uint32_t>{7, 3}));
  EXPECT_EQ(t1, 40);
  EXPECT_EQ(count, 3);
  EXPECT_EQ(action, 0x40u);
}

}  // namespace
