// The switch edit dialogs: the type chooser and its results, number and variant, the parts of multi-part
// switches, through the dialogs' scripted seam and the real switch store; one real run of the chooser.
#include <gtest/gtest.h>

#include <cwchar>
#include <vector>

#include "dialogs/dlg_wei.h"
#include "network/edflags.h"
#include "wei_fix.h"

namespace {

using namespace dlgfix;

// Symbol codes: 48 two branches (variants 0..2), 72 three branches, 80 one variant, 12 crossing switch
// (four parts), 16 and 20 double switches (two parts), 88 three-way switch (two parts).
const uint32_t kTwo = 48, kThree = 72, kSingleVar = 80, kDkw = 12, kDouble = 16, kDouble2 = 20, kThreeWay = 88;
const int X = 6, Y = 7, Z = 0;

class WeiEdit : public WeiStoresTest {
 protected:
  void TearDown() override {
    SetWeiAdder(nullptr);
    SetWeiDefVar(savedDef_);
    WeiStoresTest::TearDown();
  }
  static void Dirs(uint32_t code, uint32_t* d) {
    ASSERT_EQ(WeiCodeDirs((CellCode)code, &d[0], &d[1], &d[2], &d[3]), 0);
  }
  /** A switch of the code as part 0 with the type and number. */
  static void Single(uint32_t code, int typ, int32_t nr, uint32_t pos = 0) {
    uint32_t d[4];
    Dirs(code, d);
    SetNetz(X, Y, Z, code);
    ASSERT_EQ(AddWei(X, Y, Z, pos, d[0], d[1], d[2], d[3], nr, typ, 0), 0);
  }
  /** Answers the openings in turn (template, result); anything after them is cancelled. */
  static void Answers(std::vector<std::pair<int, int>> answers) {
    gDescScript = [answers](int n, DlgDesc*) {
      if (n >= (int)answers.size()) return 1;
      EXPECT_EQ(gOpened[n].templ, answers[n].first) << "opening " << n;
      return answers[n].second;
    };
  }
  static std::vector<int> Templates() {
    std::vector<int> t;
    for (const Opened& o : gOpened) t.push_back(o.templ);
    return t;
  }
  int savedDef_ = GetWeiDefVar();
};

TEST_F(WeiEdit, CancelInTheChooser) {
  struct Case {
    const char* what;
    int setup;  // 0 none, 1 a single switch, 2 a double switch whose part 1 enters where the new symbol does,
                // 3 a double switch entered elsewhere
    int result;
  } kCases[] = {{"new", 0, 0}, {"existing", 1, 1}, {"reduced part", 2, 3}, {"no part matches", 3, 3}};
  for (const Case& c : kCases) {
    Empty();
    gOpened.clear();
    uint32_t old = 0xC000;
    if (c.setup == 1) Single(kTwo, 2, 5), old = kTwo;
    if (c.setup >= 2) {
      const uint32_t code = c.setup == 2 ? kDouble2 : kDouble;
      SetNetz(X, Y, Z, code);
      Answers({{32, 1}});
      ASSERT_EQ(EditWeiMulti(X, Y, Z, code, code), 2) << c.what;
      old = code;
      gOpened.clear();
    }
    Answers({{30, 1}});
    EXPECT_EQ(EditWei(X, Y, Z, kTwo, old, 0), c.result) << c.what;
    EXPECT_EQ(Templates(), std::vector<int>{30}) << c.what;
    if (c.setup == 1) {
      const WeiRec* r = FindWeiAt(X, Y, Z, 0);
      ASSERT_NE(r, nullptr);
      EXPECT_EQ(r->typ, 2);
      EXPECT_EQ(r->Nr, 5);
    } else {
      EXPECT_EQ(FindWeiAt(X, Y, Z, -1), nullptr) << c.what;
    }
  }
}

TEST_F(WeiEdit, SameSymbolAndTypeRewritesOnlyNumberAndVariant) {
  Single(kTwo, 2, 5);
  WeiRec* before = FindWeiAt(X, Y, Z, 0);
  before->limit[0] = 1234;  // what a re-created switch would lose
  // Number and variant first (dialog 31), then the same type.
  gDescScript = [](int n, DlgDesc* d) {
    if (n == 0) return 129;
    if (n == 1) {
      wcscpy(EditBuf(d, 140), L"9");
      uint8_t* pv = DlgFindItem(d, 340);
      DlgPutField(pv, offsetof(DlgPreviewValItem, value), uint8_t(2));
      return 2;
    }
    return 121;
  };
  EXPECT_EQ(EditWei(X, Y, Z, kTwo, kTwo, 0), 2);
  EXPECT_EQ(Templates(), (std::vector<int>{30, 31, 30}));
  WeiRec* r = FindWeiAt(X, Y, Z, 0);
  EXPECT_EQ(r, before);
  EXPECT_EQ(r->limit[0], 1234u);
  EXPECT_EQ(r->Nr, 9);
  EXPECT_EQ(GetWeiState(X, Y, Z), 2u);
  EXPECT_EQ(GetWeiDefVar(), 2);
}

TEST_F(WeiEdit, NumberWrittenWhenTheTypeDialogIsCancelled) {
  Single(kTwo, 2, 5);
  gDescScript = [](int n, DlgDesc* d) {
    if (n == 0) return 129;
    if (n == 1) {
      wcscpy(EditBuf(d, 140), L"12");
      return 2;
    }
    return n == 2 ? 125 : 1;  // the counter type, its dialog cancelled
  };
  EXPECT_EQ(EditWei(X, Y, Z, kTwo, kTwo, 0), 1);
  EXPECT_EQ(Templates(), (std::vector<int>{30, 31, 30, 33}));
  EXPECT_EQ(FindWeiAt(X, Y, Z, 0)->typ, 2);
  EXPECT_EQ(GetWeiNr(X, Y, Z), 12);
}

TEST_F(WeiEdit, ChooserButtonsByBranches) {
  struct Case {
    uint32_t code;
    int oldTyp, focus;
    bool third;
  } kCases[] = {{kTwo, 4, 121, false}, {kThree, 4, 123, true}, {kTwo, 22, 124, false}, {kTwo, 0, 120, false},
                {kThree, 14, 127, true}};
  for (const Case& c : kCases) {
    Empty();
    gOpened.clear();
    if (c.oldTyp) Single(c.code, c.oldTyp, 3);
    uint8_t type123 = 0;
    uint16_t text129 = 0, text192 = 0;
    gDescScript = [&](int, DlgDesc* d) {
      type123 = DlgFindItem(d, 123)[0];
      text129 = DlgItemAs<DlgTextIdItem>(DlgFindItem(d, 129)).textId;
      text192 = DlgItemAs<DlgTextIdItem>(DlgFindItem(d, 192)).textId;
      return 1;
    };
    EditWei(X, Y, Z, c.code, c.oldTyp ? c.code : 0xC000, 0);
    ASSERT_EQ(gOpened.size(), 1u);
    EXPECT_EQ(gOpened[0].focus, c.focus) << c.code << " " << c.oldTyp;
    EXPECT_EQ(type123, c.third ? DLG_TEXT_ON : DLG_TEXT_OFF) << c.code;
    EXPECT_EQ(text192, c.third ? 21318 : 21319);
    EXPECT_EQ(text129, 21314);  // both symbols have three variants
  }
  // A button 123 that is disabled does not choose a type.
  Empty();
  gOpened.clear();
  Answers({{30, 123}});
  EXPECT_EQ(EditWei(X, Y, Z, kTwo, 0xC000, 0), 0);
  EXPECT_EQ(FindWeiAt(X, Y, Z, 0), nullptr);
  // One variant only: the button offers the number alone; dialog 31 clamps the variant.
  gOpened.clear();
  SetWeiDefVar(2);
  uint16_t text129 = 0;
  uint8_t shown = 9;
  gDescScript = [&](int n, DlgDesc* d) {
    if (n == 0) {
      text129 = DlgItemAs<DlgTextIdItem>(DlgFindItem(d, 129)).textId;
      return 129;
    }
    if (n == 1) shown = DlgItemAs<DlgPreviewValItem>(DlgFindItem(d, 340)).value;
    return 1;
  };
  EditWei(X, Y, Z, kSingleVar, 0xC000, 0);
  EXPECT_EQ(text129, 21315);
  EXPECT_EQ(shown, 0);
}

TEST_F(WeiEdit, StoredVariantIsOneTheSymbolHas) {
  SetWeiDefVar(2);
  Answers({{30, 120}});
  SetNetz(X, Y, Z, kSingleVar);
  EXPECT_EQ(EditWei(X, Y, Z, kSingleVar, 0xC000, 0), 2);
  EXPECT_EQ(GetWeiState(X, Y, Z), 0u);
  EXPECT_EQ(GetWeiDefVar(), 2);  // new switches of other symbols keep it
  Empty();
  gOpened.clear();
  Answers({{32, 1}});
  SetNetz(X, Y, Z, kThreeWay);  // variants 0..1
  EXPECT_EQ(EditWeiMulti(X, Y, Z, kThreeWay, 0xC000), 2);
  EXPECT_EQ(GetWeiState(X, Y, Z), 1u);
}

TEST_F(WeiEdit, NewSwitchOfAFixedType) {
  SetWeiDefVar(1);
  Answers({{30, 122}});
  SetNetz(X, Y, Z, kThree);
  EXPECT_EQ(EditWei(X, Y, Z, kThree, 0xC000, 0), 2);
  const WeiRec* r = FindWeiAt(X, Y, Z, 0);
  ASSERT_NE(r, nullptr);
  uint32_t d[4];
  Dirs(kThree, d);
  EXPECT_EQ(r->typ, 3);
  EXPECT_EQ(r->Nr, 1);
  EXPECT_EQ(r->pos, 1u);
  EXPECT_EQ((std::vector<uint32_t>{r->Ri0, r->Ri1, r->Ri2, r->Ri3}), (std::vector<uint32_t>{d[0], d[1], d[2], d[3]}));
}

int RefuseAdd(int, int, int, uint32_t, uint32_t, uint32_t, uint32_t, uint32_t, int32_t, int, int) { return 1; }

TEST_F(WeiEdit, RefusedCreationKeepsTheOldSwitch) {
  Single(kTwo, 11, 4);
  ASSERT_EQ(SetWeiTyp11Dat(X, Y, Z, 0, 2, 3, 0, 1, 0, 0, 0, 0, 0, 0), 0);
  SetWeiAdder(RefuseAdd);
  Answers({{30, 120}});
  EXPECT_EQ(EditWei(X, Y, Z, kTwo, kTwo, 0), 1);
  EXPECT_EQ(gBoxes, std::vector<int>{801});
  int c1 = 0, c2 = 0, c3 = 0, pos = 0, r1, r2, r3;
  uint32_t t1, t2, t3;
  ASSERT_EQ(GetWeiTyp11Dat(X, Y, Z, 0, &c1, &c2, &c3, &pos, &t1, &t2, &t3, &r1, &r2, &r3), 0);
  EXPECT_EQ((std::vector<int>{c1, c2, c3, pos}), (std::vector<int>{2, 3, 0, 1}));
  EXPECT_EQ(GetWeiNr(X, Y, Z), 4);
  // A new switch that cannot be made leaves nothing to place.
  Empty();
  gOpened.clear(), gBoxes.clear();
  Answers({{30, 120}});
  EXPECT_EQ(EditWei(X, Y, Z, kTwo, 0xC000, 0), 0);
  EXPECT_EQ(gBoxes, std::vector<int>{801});
}

/** Part k's directions (entry, branches 1 and 2) at the cell; all 0 when the part is missing. */
std::vector<uint32_t> PartDirs(int k) {
  const WeiRec* r = FindWeiAt(X, Y, Z, k);
  return r ? std::vector<uint32_t>{r->Ri0, r->Ri1, r->Ri2, r->Ri3} : std::vector<uint32_t>{0, 0, 0, 0};
}

TEST_F(WeiEdit, PartDirectionsByKind) {
  struct Case {
    uint32_t code;
    int parts[4][3];  // indexes into the symbol's directions d0..d3; -1 no part
    bool partsCD;     // part buttons 122, 123 enabled
  } kCases[] = {
      {kDkw, {{2, 0, 1}, {3, 1, 0}, {0, 2, 3}, {1, 3, 2}}, true},
      {kThreeWay, {{0, 1, 2}, {1, 0, 3}, {-1}, {-1}}, false},
      {kDouble, {{2, 0, 3}, {3, 1, 2}, {-1}, {-1}}, false},
  };
  for (const Case& c : kCases) {
    Empty();
    gOpened.clear();
    uint32_t d[4];
    Dirs(c.code, d);
    SetNetz(X, Y, Z, c.code);
    uint8_t t122 = 0, t123 = 0;
    gDescScript = [&](int, DlgDesc* desc) {
      t122 = DlgFindItem(desc, 122)[0], t123 = DlgFindItem(desc, 123)[0];
      return 1;  // Close: the engine answers as for Cancel
    };
    EXPECT_EQ(EditWeiMulti(X, Y, Z, c.code, 0xC000), 2);
    EXPECT_EQ(Templates(), std::vector<int>{32});
    for (int k = 0; k < 4; k++) {
      const int* p = c.parts[k];
      const std::vector<uint32_t> want =
          p[0] < 0 ? std::vector<uint32_t>{0, 0, 0, 0} : std::vector<uint32_t>{d[p[0]], d[p[1]], d[p[2]], 0};
      EXPECT_EQ(PartDirs(k + 1), want) << c.code << " part " << k + 1;
      if (p[0] >= 0) {
        EXPECT_EQ(FindWeiAt(X, Y, Z, k + 1)->typ, 1);
        EXPECT_EQ(FindWeiAt(X, Y, Z, k + 1)->Nr, 1);
      }
    }
    EXPECT_EQ(t122, c.partsCD ? DLG_TEXT_ON : DLG_TEXT_OFF) << c.code;
    EXPECT_EQ(t123, c.partsCD ? DLG_TEXT_ON : DLG_TEXT_OFF) << c.code;
  }
  EXPECT_EQ(WeiCodeKind((CellCode)kTwo), 1);
  EXPECT_EQ(EditWeiMulti(X, Y, Z, kTwo, kTwo), 0);  // not a multi-part symbol
}

TEST_F(WeiEdit, MirroredSymbolKeepsEveryPartsData) {
  // The parts stand where the other's target is: part 1 enters from part 2's side of the new symbol.
  uint32_t d[4];
  Dirs(kDouble, d);
  SetNetz(X, Y, Z, kDouble);
  ASSERT_EQ(AddWei(X, Y, Z, 0, d[3], d[1], d[2], 0, 8, 11, 1), 0);
  ASSERT_EQ(AddWei(X, Y, Z, 0, d[2], d[0], d[3], 0, 8, 12, 2), 0);
  ASSERT_EQ(SetWeiTyp11Dat(X, Y, Z, 1, 4, 5, 0, 2, 0, 0, 0, 0, 0, 0), 0);
  ASSERT_EQ(SetWeiTyp12Dat(X, Y, Z, 2, 7, 9, 0), 0);
  Answers({{32, 1}});
  EXPECT_EQ(EditWeiMulti(X, Y, Z, kDouble, kDouble2), 2);
  EXPECT_EQ(PartDirs(1), (std::vector<uint32_t>{d[2], d[0], d[3], 0}));
  EXPECT_EQ(PartDirs(2), (std::vector<uint32_t>{d[3], d[1], d[2], 0}));
  int w1 = 0, w2 = 0, w3 = 0;
  EXPECT_EQ(GetWeiTyp12Dat(X, Y, Z, 1, &w1, &w2, &w3), 0);
  EXPECT_EQ((std::vector<int>{w1, w2}), (std::vector<int>{7, 9}));
  int c1 = 0, c2 = 0, c3, pos = 0, r1, r2, r3;
  uint32_t t1, t2, t3;
  EXPECT_EQ(GetWeiTyp11Dat(X, Y, Z, 2, &c1, &c2, &c3, &pos, &t1, &t2, &t3, &r1, &r2, &r3), 0);
  EXPECT_EQ((std::vector<int>{c1, c2, pos}), (std::vector<int>{4, 5, 2}));
  EXPECT_EQ(GetWeiCount(), 2);
  EXPECT_EQ(GetWeiNr(X, Y, Z), 8);
}

// A part left alone (part 1 gone) keeps the switch's number, for itself and for the parts made again.
TEST_F(WeiEdit, APartLeftAloneGivesItsNumberToThePartsMadeAgain) {
  uint32_t d[4];
  Dirs(kDouble, d);
  SetNetz(X, Y, Z, kDouble);
  ASSERT_EQ(AddWei(X, Y, Z, 0, d[3], d[1], d[2], 0, 8, 12, 2), 0);
  Answers({{32, 1}});
  EXPECT_EQ(EditWeiMulti(X, Y, Z, kDouble, kDouble), 2);
  ASSERT_NE(FindWeiAt(X, Y, Z, 1), nullptr);
  EXPECT_EQ(FindWeiAt(X, Y, Z, 1)->Nr, 8);
  EXPECT_EQ(FindWeiAt(X, Y, Z, 2)->Nr, 8);
  EXPECT_EQ(FindWeiAt(X, Y, Z, 2)->typ, 12);
}

TEST_F(WeiEdit, SingleSwitchBecomesAPartAndPartButtonsEditParts) {
  // A single switch entered where part 1 of the double switch is keeps its type as that part.
  uint32_t d[4];
  Dirs(kDouble2, d);
  SetNetz(X, Y, Z, kTwo);
  ASSERT_EQ(AddWei(X, Y, Z, 1, d[2], d[0], d[3], 0, 30, 3, 0), 0);
  gDescScript = [](int n, DlgDesc*) {
    if (n == 0) return 121;            // part b ...
    if (n == 1) return 122;            // ... always branch 2
    return n == 2 ? 124 : 1;  // number and variant cancelled, then closed (the engine answers 1 to both)
  };
  EXPECT_EQ(EditWeiMulti(X, Y, Z, kDouble2, kTwo), 2);
  EXPECT_EQ(Templates(), (std::vector<int>{32, 30, 32, 31, 32}));
  EXPECT_EQ(FindWeiAt(X, Y, Z, 0), nullptr);
  ASSERT_NE(FindWeiAt(X, Y, Z, 1), nullptr);
  EXPECT_EQ(FindWeiAt(X, Y, Z, 1)->typ, 3);
  EXPECT_EQ(FindWeiAt(X, Y, Z, 2)->typ, 3);
  EXPECT_EQ(GetWeiNr(X, Y, Z), 30);
  EXPECT_EQ(GetWeiState(X, Y, Z), 1u);
}

// A number given to one part in the chooser renumbers every part of the switch, and the layout is marked,
// whether the same type is taken again or a type dialog is then cancelled.
TEST_F(WeiEdit, NumberGivenThroughAPartMarksTheLayout) {
  struct Case {
    const char* what;
    int partButton;
    int typeButton;  // 120 the part's own type 1 again, 125 the counter type whose dialog is cancelled
  } kCases[] = {{"part a, same type", 120, 120}, {"part b, same type", 121, 120},
                {"part a, type dialog cancelled", 120, 125}};
  for (const Case& c : kCases) {
    Empty();
    SetNetz(X, Y, Z, kDkw);
    Answers({{32, 1}});
    ASSERT_EQ(EditWeiMulti(X, Y, Z, kDkw, kDkw), 2) << c.what;
    ASSERT_EQ(GetWeiNr(X, Y, Z), 1) << c.what;
    ClearModified();
    gOpened.clear();
    gDescScript = [&c](int n, DlgDesc* d) {
      switch (n) {
        case 0: return c.partButton;
        case 1: return 129;  // number and variant
        case 2: wcscpy(EditBuf(d, 140), L"77"); return 2;
        case 3: return c.typeButton;
        default: return 1;  // the type dialog cancelled, then the parts dialog closed
      }
    };
    EXPECT_EQ(EditWeiMulti(X, Y, Z, kDkw, kDkw), 2) << c.what;
    for (int part = 1; part <= 4; part++) {
      ASSERT_NE(FindWeiAt(X, Y, Z, part), nullptr) << c.what;
      EXPECT_EQ(FindWeiAt(X, Y, Z, part)->Nr, 77) << c.what << " part " << part;
    }
    EXPECT_EQ(IsModified(), 1) << c.what;
  }
}

TEST_F(WeiEdit, RealChooserOpensTheCounterDialog) {
  SetOptDlgRunner(WndRunner);
  bool off123 = false, dice = false, diceByChance = false;
  gWndScript = [&](HWND dlg) {
    if (gOpened.back().templ == 30) {
      off123 = !IsWindowEnabled(GetDlgItem(dlg, 123));
      HWND st = GetDlgItem(dlg, 280);
      RECT rc;
      GetClientRect(st, &rc);
      // The dice stand in the row of the type they stand for, the one by chance, right of its button.
      RECT d, b;
      GetWindowRect(st, &d);
      GetWindowRect(GetDlgItem(dlg, 126), &b);
      const int middle = (d.top + d.bottom) / 2;
      diceByChance = middle >= b.top && middle < b.bottom && d.left >= b.right;
      // The dice as the dialog draws them: drawn again into a bitmap of the static's size.
      HDC screen = GetDC(st);
      HDC mem = CreateCompatibleDC(screen);
      HBITMAP bmp = CreateCompatibleBitmap(screen, rc.right, rc.bottom);
      HGDIOBJ old = SelectObject(mem, bmp);
      PatBlt(mem, 0, 0, rc.right, rc.bottom, WHITENESS);
      DrawWeiTypDice(mem, &rc);
      const int w = (rc.right - 1) / 2 - 2, h = rc.bottom - 1;
      const COLORREF c = DlgColour(8) & 0xFFFFFF;
      dice = w > 4 && GetPixel(mem, 0, 1 + h / 6) == c && GetPixel(mem, w / 2 - w / 8, 1 + h / 6) == c &&
             GetPixel(mem, rc.right / 2 + 2 + w - 1, 1 + h / 6) == c;
      SelectObject(mem, old);
      DeleteObject(bmp);
      DeleteDC(mem);
      ReleaseDC(st, screen);
      SendMessageW(dlg, WM_COMMAND, MAKEWPARAM(125, BN_CLICKED), (LPARAM)GetDlgItem(dlg, 125));
    } else {
      SetDlgItemTextW(dlg, 140, L"2");
      SetDlgItemTextW(dlg, 141, L"1");
      SetDlgItemTextW(dlg, 142, L"0");
      SetDlgItemTextW(dlg, 143, L"0");
      SendMessageW(dlg, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), (LPARAM)GetDlgItem(dlg, IDOK));
    }
  };
  SetNetz(X, Y, Z, kTwo);
  EXPECT_EQ(EditWei(X, Y, Z, kTwo, 0xC000, 0), 2);
  EXPECT_EQ(Templates(), (std::vector<int>{30, 33}));
  EXPECT_TRUE(off123);
  EXPECT_TRUE(dice);
  EXPECT_TRUE(diceByChance);
  const WeiRec* r = FindWeiAt(X, Y, Z, 0);
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(r->typ, 11);
  int c1 = 0, c2 = 0, c3 = 0, pos = 0, r1, r2, r3;
  uint32_t t1, t2, t3;
  ASSERT_EQ(GetWeiTyp11Dat(X, Y, Z, 0, &c1, &c2, &c3, &pos, &t1, &t2, &t3, &r1, &r2, &r3), 0);
  EXPECT_EQ((std::vector<int>{c1, c2}), (std::vector<int>{2, 1}));
}

TEST_F(WeiEdit, ChooserPictogramsHighlightTheTypesBranch) {
  uint32_t d[4];
  Dirs(kThree, d);
  std::vector<uint32_t> pics;
  gDescScript = [&](int, DlgDesc* desc) {
    for (uint8_t* it = desc; it && it[0] != DLG_END; it = DlgNextItem(it))
      if (it[0] == DLG_CELL && DlgItemAs<DlgCellItem>(it).x == 186) pics.push_back(DlgItemAs<DlgCellItem>(it).value);
    return 1;
  };
  EditWei(X, Y, Z, kThree, 0xC000, 0);
  const uint32_t all = d[0] | d[1] | d[2] | d[3], branches = (d[1] | d[2] | d[3]) << 8;
  // The types that choose among the branches light the three branches, never the entry.
  EXPECT_EQ(pics, (std::vector<uint32_t>{all | d[0] << 8, all | d[1] << 8, all | d[2] << 8, all | d[3] << 8,
                                         all | branches, all | branches, all | branches, all | branches,
                                         all | branches}));
}

}  // namespace
