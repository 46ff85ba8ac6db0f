// The symbol palette: codes by style, variant and form, the style and row commands, the linked rows, the
// row search, the options value and the titles of the computed groups.
#include <gtest/gtest.h>

#include <algorithm>
#include <cwchar>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "dialogs/dlg_hst.h"
#include "objects/hst.h"
#include "views/palette.h"
#include "views/paltab.h"

namespace {

uint32_t Style(int s) { return 1u << (s - 1); }

/** The palette as at start: every group on row 0, style 1, no variant, form 1. */
void ResetPalette() {
  for (int g = PAL_GROUPS - 1; g >= 0; --g) ASSERT_EQ(SetPaletteRow(g, 0, 1, 0), 0);
  SetBauformTunn(1);
  SetPalPreview(0);
}

struct State {
  int group, row, style, variant;
};
State Now() {
  State s;
  s.group = GetPaletteRow(&s.row, &s.style, &s.variant);
  return s;
}
void ExpectState(int g, int r, int style, const char* what) {
  State s = Now();
  EXPECT_EQ(s.group, g) << what;
  EXPECT_EQ(s.row, r) << what;
  EXPECT_EQ(s.style, (int)Style(style)) << what;
}

TEST(PaletteCode, ByStyleVariantAndForm) {
  struct Case {
    int g, r, k, style, variant, form;
    uint32_t code;
  } cases[] = {
      {0, 0, 1, 1, 0, 1, 0x000A},
      {0, 0, 1, 2, 0, 1, 0x000A + 512},
      {0, 0, 1, 13, 0, 1, 0x000A + 7168},
      {0, 0, 1, 23, 0, 1, 0x000A + 7168 + 512 * 10},
      {0, 0, 1, 2, 1, 1, 0x000A + 512},  // the variant flag leaves track alone
      {0, 0, 0, 1, 0, 1, 0xC000},
      {1, 0, 1, 1, 0, 1, 0xC106},
      {1, 0, 1, 3, 0, 1, 0xC106 + 256},
      {1, 0, 1, 5, 0, 1, 0xC106 + 512},
      {1, 0, 1, 8, 0, 1, 0xC106 + 768},
      {1, 0, 1, 8, 1, 1, 0xC106 + 768},
      {2, 0, 1, 1, 0, 1, 0xC604},
      {2, 0, 1, 1, 1, 1, 0xC605},
      {2, 2, 0, 1, 1, 1, 0xC713},
      {3, 7, 1, 1, 0, 1, 0xD900 + 2 * 63},
      {3, 7, 1, 1, 1, 1, 0xD900 + 2 * 63 + 1},
      {3, 7, 0, 1, 0, 1, 0xC000},
      {4, 99, 9, 1, 0, 1, 0x3200 + 2 * (9 * 99 + 8)},
      {0, 0, 10, 1, 0, 1, 0xC000},
      {0, 0, -1, 1, 0, 1, 0xC000},
      {0, 38, 1, 1, 0, 1, 0xC000},
      // Codes 472..495 take styles 15..22 as 1..8.
      {0, 11, 1, 15, 0, 1, 0x1EC},
      {0, 11, 1, 16, 0, 1, 0x1EC + 512},
      // Elevated track in its form: low bits kept; a form below 0 only for the codes with low bits 0.
      {0, 32, 6, 1, 0, 1, 0xE0},
      {0, 32, 1, 1, 0, 1, 0xE4},
      {0, 32, 1, 1, 0, 4, 0xFC},
      {0, 32, 6, 1, 0, -2, 209},
      {0, 32, 6, 2, 0, -3, 210 + 512},
      {0, 32, 1, 1, 0, -2, 0xDC},
  };
  for (const Case& c : cases) {
    ResetPalette();
    ASSERT_EQ(SetPaletteRow(c.g, c.r < 38 || c.g > 0 ? c.r : 0, Style(c.style), c.variant), 0);
    ASSERT_EQ(SetBauformTunn(c.form), 0);
    EXPECT_EQ(PaletteCode(c.g, c.r, c.k), c.code) << c.g << "." << c.r << " key " << c.k << " style " << c.style;
  }
  ResetPalette();
  EXPECT_EQ(PaletteCode(5, 0, 1), 0xC000u);
  EXPECT_EQ(PaletteCode(-1, -1, 3), 0x0009u);
  uint32_t codes[10];
  GetPaletteCodes(codes);
  EXPECT_EQ(codes[0], 0xC000u);
  EXPECT_EQ(codes[9], 0x0008u);
}

/** One step of a command sequence: the state set first (g -1: none), the command, the state after it. */
struct Step {
  int g, r, style;
  int cmd;
  int g1, r1, style1;
  const char* what;
};
void RunSteps(const Step* steps, size_t n) {
  ResetPalette();
  for (size_t i = 0; i < n; ++i) {
    const Step& st = steps[i];
    if (st.g >= 0) {
      ASSERT_EQ(SetPaletteRow(st.g, st.r, Style(st.style), 0), 0) << st.what;
    }
    PaletteCmd(st.cmd);
    ExpectState(st.g1, st.r1, st.style1, st.what);
  }
}

TEST(PaletteCmd, StyleSteps) {
  const Step steps[] = {
      {1, 0, 7, 595, 1, 0, 1, "paired styles: after 7 comes 1"},
      {-1, 0, 0, 596, 1, 0, 7, "and back"},
      {-1, 0, 0, 596, 1, 0, 5, "7 down to 5"},
      {1, 0, 1, 595, 1, 0, 3, "1 up to 3"},
      {0, 11, 8, 595, 0, 11, 15, "a row without styles 9..14 skips them up"},
      {-1, 0, 0, 596, 0, 11, 8, "and down"},
      {0, 0, 23, 595, 0, 0, 1, "after 23 comes 1"},
  };
  RunSteps(steps, sizeof steps / sizeof *steps);
  // Variant rows and the computed groups toggle the variant flag.
  SetPaletteRow(2, 4, Style(1), 0);
  PaletteCmd(595);
  EXPECT_EQ(Now().variant, 1);
  EXPECT_EQ(Now().style, 1);
  PaletteCmd(596);
  EXPECT_EQ(Now().variant, 0);
  SetPaletteRow(4, 3, Style(1), 0);
  PaletteCmd(596);
  EXPECT_EQ(Now().variant, 1);
}

TEST(PaletteCmd, LinkedRowsKeepTheSecondOfPair) {
  struct Case {
    int style, cmd;
    int g1, r1, style1;  // after the first command
    int style2;          // group 0 after the same command again
  } cases[] = {
      {4, 605, 1, 3, 3, 4},   {4, 606, 1, 3, 3, 18},  {3, 605, 1, 3, 3, 3},   {18, 606, 1, 3, 3, 18},
      {17, 606, 1, 3, 3, 17}, {16, 605, 1, 3, 1, 2},  {23, 605, 1, 3, 7, 7},  {22, 606, 1, 3, 7, 22},
      {14, 605, 2, 0, 14, 14}, {13, 606, 2, 0, 13, 13},
  };
  for (const Case& c : cases) {
    ResetPalette();
    ASSERT_EQ(SetPaletteRow(0, 0, Style(c.style), 0), 0);
    PaletteCmd(c.cmd);
    std::string what = "style " + std::to_string(c.style) + " cmd " + std::to_string(c.cmd);
    ExpectState(c.g1, c.r1, c.style1, what.c_str());
    PaletteCmd(c.cmd);
    ExpectState(0, 0, c.style2, (what + ", back").c_str());
  }
  // Styles 9..12 have no linked row; another row of group 1 neither.
  ResetPalette();
  SetPaletteRow(0, 0, Style(10), 0);
  PaletteCmd(605);
  ExpectState(0, 0, 10, "style 10");
  ResetPalette();
  SetPaletteRow(1, 1, Style(3), 0);
  PaletteCmd(606);
  ExpectState(1, 1, 3, "group 1 row 1");
}

TEST(SetPaletteRow, ChecksAndRowSearch) {
  ResetPalette();
  SetPaletteRow(2, 7, Style(1), 1);
  const State before = Now();
  EXPECT_EQ(SetPaletteRow(5, 0, 1, 0), 1);
  EXPECT_EQ(SetPaletteRow(-2, 0, 1, 0), 1);
  EXPECT_EQ(SetPaletteRow(0, 38, 1, 0), 2);
  EXPECT_EQ(SetPaletteRow(3, 550, 1, 0), 2);
  EXPECT_EQ(SetPaletteRow(0, 0, 3, 0), 3);        // two styles
  EXPECT_EQ(SetPaletteRow(0, 0, 0, 0), 3);        // none
  EXPECT_EQ(SetPaletteRow(0, 0, 1 << 23, 0), 3);  // no style bit
  const State after = Now();
  EXPECT_EQ(after.group, before.group);
  EXPECT_EQ(after.row, before.row);
  EXPECT_EQ(after.style, before.style);
  EXPECT_EQ(after.variant, before.variant);

  EXPECT_EQ(SetPaletteRow(0, 0, 1 << 13, 0), 0);
  ExpectState(0, 0, 14, "row 0 allows style 14");
  EXPECT_EQ(SetPaletteRow(0, 13, Style(10), 0), 0);
  ExpectState(0, 10, 10, "back from row 13 to a row with style 10");
  EXPECT_EQ(SetPaletteRow(0, -1, Style(1), 0), 0);
  ExpectState(0, 10, 1, "-1 keeps the row");
  // Group 1 after a long style maps the new one down by 14; after styles 9..14 it takes style 1.
  SetPaletteRow(0, 0, Style(17), 0);
  EXPECT_EQ(SetPaletteRow(1, 2, Style(19), 0), 0);
  ExpectState(1, 2, 5, "19 in group 1");
  SetPaletteRow(0, 0, Style(10), 0);
  EXPECT_EQ(SetPaletteRow(1, 2, Style(6), 0), 0);
  ExpectState(1, 2, 1, "after style 10");
}

TEST(StepPaletteRow, WrapsAndEndsWhereNoRowAllowsTheStyle) {
  const Step steps[] = {
      {-1, 0, 0, 594, 0, 37, 1, "before row 0 the last"},
      {-1, 0, 0, 593, 0, 0, 1, "after the last row 0"},
      {0, 10, 9, 593, 0, 14, 9, "rows 11..13 lack style 9"},
      {1, 2, 1, 598, 0, 14, 1, "group 0 kept its row"},
      {0, 0, 9, 597, 1, 2, 9, "the next group keeps its row and the style"},
      // No row of group 1 allows style 9: the search ends after one cycle and the row stays.
      {-1, 0, 0, 593, 1, 2, 9, "no row for style 9"},
      {-1, 0, 0, 594, 1, 2, 9, "either way"},
      {-1, 0, 0, 598, 0, 0, 9, "the group before"},
      {-1, 0, 0, 598, 4, 0, 9, "groups wrap"},
  };
  RunSteps(steps, sizeof steps / sizeof *steps);
  PaletteCmd(623);
  EXPECT_EQ(Now().group, 3);
  PaletteCmd(635);
  EXPECT_EQ(Now().group, 4);
}

TEST(PaletteCmd, RowCommandsAreUniqueAndSelectTheirRow) {
  const std::set<int> fixed = {592, 593, 594, 595, 596, 597, 598, 599, 600, 601, 602,
                               603, 604, 605, 606, 607, 608, 623, 635};
  std::set<int> seen;
  for (int g = 0; g < PAL_BUILTIN_GROUPS; ++g)
    for (int r = 0; r < BuiltinPaletteRowCount(g); ++r) {
      const int cmd = BuiltinPaletteRow(g, r)->command;
      if (!cmd) continue;
      EXPECT_TRUE(seen.insert(cmd).second) << "command " << cmd << " twice";
      EXPECT_EQ(fixed.count(cmd), 0u) << "command " << cmd;
      ResetPalette();
      PaletteCmd(cmd);
      State s = Now();
      EXPECT_EQ(s.group, g) << cmd;
      EXPECT_EQ(s.row, r) << cmd;
    }
  // A row that lacks the style moves the style up to one it allows.
  ResetPalette();
  SetPaletteRow(0, 0, Style(9), 0);
  PaletteCmd(640);
  ExpectState(0, 11, 15, "row 11 from style 9");
  ResetPalette();
  PaletteCmd(656 - 1);  // 655 selects group 2 row 26
  ExpectState(2, 26, 1, "a line row");
  PaletteCmd(599);      // a sample-field id: no row has it
  ExpectState(2, 26, 1, "nothing");
}

TEST(PaletteOptions, KeyNWrittenAndReadBack) {
  ResetPalette();
  SetPaletteRow(0, 5, Style(14), 0);
  wchar_t buf[40];
  ASSERT_EQ(FormatPaletteOpt(buf, 40), 0);
  EXPECT_EQ(std::wstring(buf), L"0,5,2000,k");
  EXPECT_EQ(FormatPaletteOpt(buf, 5), 1);
  SetPaletteRow(3, 123, Style(1), 1);
  ASSERT_EQ(FormatPaletteOpt(buf, 40), 0);
  EXPECT_EQ(std::wstring(buf), L"3,123,1,S");
  ResetPalette();
  EXPECT_EQ(ParsePaletteOpt(buf), 0);
  State s = Now();
  EXPECT_EQ(s.group, 3);
  EXPECT_EQ(s.row, 123);
  EXPECT_EQ(s.style, 1);
  EXPECT_EQ(s.variant, 1);
  EXPECT_EQ(ParsePaletteOpt(L"0,5,2000,k"), 0);
  ExpectState(0, 5, 14, "read back");
  for (const wchar_t* bad : {L"5,0,1,k", L"0,38,1,k", L"0,0,3,k", L"0,0,1,x", L"0,0", L""}) {
    EXPECT_EQ(ParsePaletteOpt(bad), 1) << std::wstring(bad).size();
    ExpectState(0, 5, 14, "unchanged");
  }
  EXPECT_EQ(SetPalPreview(2), 1);
  EXPECT_EQ(SetPalPreview(1), 0);
  EXPECT_EQ(GetPalPreview(), 1);
  PaletteCmd(607);
  EXPECT_EQ(GetPalPreview(), 0);
  EXPECT_EQ(SetBauformTunn(5), 1);
  EXPECT_EQ(SetBauformTunn(-4), 1);
  EXPECT_EQ(SetBauformTunn(-3), 0);
  EXPECT_EQ(GetBauformTunn(), -3);
  ResetPalette();
}

TEST(PaletteTitle, ComputedGroups) {
  ResetPalette();
  wchar_t t[PAL_TITLE_CAP];
  SetPaletteHooks(nullptr);
  PaletteTitle(t, 3, 7, 0, 0);
  EXPECT_EQ(std::wstring(t), L"User symbols set 01: 36..52 normal");
  PaletteTitle(t, 4, 7, 1, 1);
  EXPECT_EQ(std::wstring(t), L"Graphics set 01: 37..53 variant");
  static const PaletteHooks kNamed = {nullptr, [](int n, wchar_t* buf) { return n == 2 ? (wcscpy(buf, L"bank"), 0) : 1; },
                                      nullptr};
  SetPaletteHooks(&kNamed);
  PaletteTitle(t, 3, 5, 1, 0);
  EXPECT_EQ(std::wstring(t), L"set 01: \"bank\" 00..16 normal");
  SetPaletteHooks(nullptr);
  // A title with bit 7 adds one for styles 9..12.
  SetPaletteRow(0, 31, Style(1), 0);
  PaletteTitle(t, -1, -1, 1, 0);
  EXPECT_EQ(std::wstring(t), L"Buffer stops");
  SetPaletteRow(0, 31, Style(9), 0);
  PaletteTitle(t, -1, -1, 1, 0);
  EXPECT_EQ(std::wstring(t), L"Buffer stops (styles 9 to 12)");
  ResetPalette();
}

// The bar and the chooser name the row in hand: no two track rows, nor two rows of special symbols, share a title,
// and none of them shares one with a landscape row (whose families span several rows under one title).
TEST(PaletteTitle, TrackAndSpecialRowsEachHaveTheirOwn) {
  ResetPalette();
  std::map<std::wstring, std::vector<std::string>> rows;  // title: the rows that show it
  for (int s : {1, 9}) {                                  // styles 9..12 give one row a title of its own
    for (int g = 0; g < 3; g++) {
      ASSERT_EQ(SetPaletteRow(g, -1, (int)Style(g == 1 ? 1 : s), 0), 0);
      for (int r = 0; r < BuiltinPaletteRowCount(g); r++) {
        if (g == 0 && !(BuiltinPaletteRow(g, r)->styleMask & Style(s))) continue;
        wchar_t t[PAL_TITLE_CAP];
        PaletteTitle(t, g, r, 1, 0);
        const std::string where = std::to_string(g) + "." + std::to_string(r);
        std::vector<std::string>& seen = rows[t];
        if (std::find(seen.begin(), seen.end(), where) == seen.end()) seen.push_back(where);
      }
    }
  }
  for (const auto& e : rows) {
    int named = 0;  // rows of groups 0 and 1 under the title
    for (const std::string& w : e.second) named += w[0] != '2';
    if (named > 0 && e.second.size() > 1)
      ADD_FAILURE() << "rows " << ::testing::PrintToString(e.second) << " share the title "
                    << ::testing::PrintToString(e.first);
  }
  ResetPalette();
}

TEST(KindDefaultVariant, RememberedVariantInsideTheRange) {
  int lo = 0, hi = 0;
  ASSERT_EQ(IsHstSym(0x108, &lo, &hi), 1);
  EXPECT_EQ(KindVariantRange(0x108), (uint32_t)hi << 16 | (uint32_t)lo);
  const int kept = GetHstDlgVar();
  ASSERT_EQ(SetHstDlgVar(lo), 0);
  EXPECT_EQ(KindDefaultVariant(0x108), lo);
  if (hi < 16) {
    ASSERT_EQ(SetHstDlgVar(hi + 1), 0);
    EXPECT_EQ(KindDefaultVariant(0x108), lo);  // outside the code's range: its minimum
  }
  EXPECT_EQ(SetHstDlgVar(17), 1);
  SetHstDlgVar(kept);
  EXPECT_EQ(KindDefaultVariant(0x0001), 0);
  EXPECT_EQ(KindVariantRange(0x0001), 0u);
}

}  // namespace
