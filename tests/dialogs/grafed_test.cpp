// The graphic editor's view mapping, texts and bars on a window of plain controls; its bars' tables,
// attribute entries and categories; the entry points through the dialogs' seam; and the real dialog
// on a generated vehicle and symbol (painting, undo, keys, zoom toggle, save and reload, a screenshot).
#include <gtest/gtest.h>
#include <windows.h>

#include <cstring>
#include <cwchar>
#include <string>
#include <vector>

#include "dialogs/dlg_grafed.h"
#include "dlg_fix.h"
#include "graphics/fzg.h"
#include "graphics/fzg_fix.h"
#include "graphics/grafedit.h"
#include "graphics/symtab.h"
#include "platform/clipbrd.h"
#include "platform/file_fixture.h"
#include "platform/files.h"
#include "platform/text.h"
#include "support/test_util.h"
#include "views/grafview.h"

namespace {

using namespace dlgfix;

const uint32_t kSet = 0x1230, kVeh = kSet;
const uint32_t kUserSym = 0xC100;  // a special symbol: its own file per zoom

std::wstring ItemText(HWND w, int id) {
  wchar_t b[200] = L"";
  GetDlgItemTextW(w, id, b, 200);
  return b;
}

/** A window of plain controls at the places the views' mapping reads: frames 280..289, texts, bars, combos. */
class PlainWin {
 public:
  PlainWin() {
    w_ = CreateWindowW(L"STATIC", L"editor", WS_POPUP, 0, 0, 1200, 900, nullptr, nullptr, nullptr, nullptr);
    Child(L"STATIC", 283, 20, 20, 604, 116);
    Child(L"STATIC", 282, 20, 160, 604, 116);
    Child(L"STATIC", 284, 20, 300, 132, 300);
    Child(L"STATIC", 285, 200, 300, 132, 300);
    for (int i = 0; i < 4; ++i) Child(L"STATIC", 286 + i, 360 + 140 * (i % 2), 300 + 130 * (i / 2), 132, 116);
    Child(L"STATIC", 280, 700, 20, 30, 20);
    Child(L"STATIC", 281, 700, 50, 30, 20);
    for (int id : {190, 191, 192, 193, 197, 198, 201, 202, 203, 206, 207, 208, 212, 213, 214})
      Child(L"STATIC", id, 760, 20 + 20 * (id - 190), 300, 18);
    Child(L"SCROLLBAR", 292, 20, 280, 604, 12, SBS_HORZ);
    Child(L"SCROLLBAR", 293, 20, 140, 604, 12, SBS_HORZ);
    Child(L"SCROLLBAR", 294, 155, 300, 12, 300, SBS_VERT);
    Child(L"SCROLLBAR", 295, 335, 300, 12, 300, SBS_VERT);
    for (int id = 296; id <= 304; ++id) Child(L"SCROLLBAR", id, 1100, 20 + 30 * (id - 296), 12, 24, SBS_VERT);
    for (int id : {602, 603}) {
      HWND c = Child(L"COMBOBOX", id, 700, 600 + 40 * (id - 602), 80, 200, CBS_DROPDOWNLIST);
      for (int i = 0; i < 8; ++i) SendMessageW(c, CB_ADDSTRING, 0, (LPARAM)L"x");
    }
  }
  ~PlainWin() { DestroyWindow(w_); }
  HWND get() const { return w_; }
  HWND Child(const wchar_t* cls, int id, int x, int y, int w, int h, DWORD style = 0) {
    return CreateWindowW(cls, L"", WS_CHILD | WS_VISIBLE | style, x, y, w, h, w_, (HMENU)(INT_PTR)id, nullptr, nullptr);
  }

 private:
  HWND w_;
};

class GrafEd : public OptDlgTest {
 protected:
  void SetUp() override {
    OptDlgTest::SetUp();
    ASSERT_TRUE(LoadShippedTexts());
    GetDirPath(DIR_PROGRAM, savedProg_, FILE_PATH_MAX);
    SetDirPath(DIR_PROGRAM, tmp_.dir().c_str());
    for (const wchar_t* d : {L"zoom1", L"zoom2", L"zoom4", L"zoom1g", L"zoom2g", L"zoom4g"})
      CreateDirectoryW(tmp_.Path(d).c_str(), nullptr);
    ASSERT_EQ(AllocSymTab(), 0);
    ResetGrafEditState();
  }
  void TearDown() override {
    SetGrafEditHooks(nullptr);
    FreeEditUndo(nullptr);
    FreeEditBuffer();
    ResetGrafEditState();
    FreeAllFzgSaetze();
    FreeSymTab();
    ClearCopy(0);
    SetDirPath(DIR_PROGRAM, savedProg_);
    BYTE keys[256];
    GetKeyboardState(keys);
    keys[VK_CONTROL] = keys[VK_F11] = keys[VK_SHIFT] = keys[VK_MENU] = 0;
    SetKeyboardState(keys);
    OptDlgTest::TearDown();
  }
  /** One library vehicle with zoom-1 pictures only. */
  void LoadVehicle(uint32_t len, uint32_t flags) {
    Veh v;
    v.len = len, v.h = 3, v.w = 5, v.d = 3, v.flags = 0x200 | flags;
    SetSpec s{kSet >> 4};
    s.vehs = {v};
    tmp_.Put(L"zorv.fzg", FzgFileBytes({SetRecord(s)}));
    ASSERT_EQ(ReadFzgSatz(kSet, 0), 0);
  }
  /** A library vehicle of length len for the real vehicle dialog at zoom 2, the left colour 0x123456. */
  void PaintingVehicle(uint32_t len) {
    LoadVehicle(len, 0);
    SetOptDlgRunner(WndRunner);
    GrafEdit.fzgZoom = 2;
    GrafEdit.leftClass = 0, GrafEdit.leftRgb = 0x123456;
  }
  static void VehicleEditor(int zoom, int length) {
    ASSERT_EQ(AllocEditBuffer(1), 0);
    GrafEdit.fzgZoom = zoom, GrafEdit.halfPixel = 8 / zoom;
    GrafEdit.length = length, GrafEdit.height = 24, GrafEdit.width = 32, GrafEdit.depth = 16;
    GrafEdit.doorMode = 2;
  }
  static void SymbolEditor(int zoom) {
    ASSERT_EQ(AllocEditBuffer(0), 0);
    GrafEdit.symZoom = zoom, GrafEdit.halfPixel = 8 / zoom;
  }
  static void Keys(std::initializer_list<int> down) {
    BYTE keys[256];
    GetKeyboardState(keys);
    keys[VK_CONTROL] = keys[VK_F11] = keys[VK_SHIFT] = keys[VK_MENU] = 0;
    for (int k : down) keys[k] = 0x80;
    SetKeyboardState(keys);
  }

  TempFolder tmp_;
  wchar_t savedProg_[FILE_PATH_MAX];
};

//--- Mapping

TEST_F(GrafEd, HitIsTheInverseOfTheScreenMappingInScrolledViewsAndTheSymbolView) {
  PlainWin win;
  for (int zoom : {1, 2, 4}) {
    const int s = 4 / zoom;
    VehicleEditor(zoom, 400);
    GrafEdit.scroll282 = 40, GrafEdit.scroll283 = 8, GrafEdit.scroll284 = 24;
    const struct {
      int view, x, y, offX, offY;
    } kPixels[] = {{283, 8, 0, 8, 0},    {283, 300, 55, 8, 0}, {282, 44, 30, 40, 0}, {284, 0, 24, 0, 24},
                   {284, 63, 160, 0, 24}, {285, 12, 100, 0, 0}, {287, 63, 55, 0, 0}, {289, 5, 5, 0, 0}};
    for (const auto& p : kPixels) {
      int sx, sy, gx, gy;
      ASSERT_TRUE(EditPixelToScreen(win.get(), p.view, p.x, &sy, &sx, p.y)) << p.view << " zoom " << zoom;
      // Each corner of the pixel's 2 x 2 square hits the same grid block.
      for (int d = 0; d < 2; ++d) {
        EXPECT_EQ(HitEditView(win.get(), 1, sx + d, zoom, &gy, &gx, sy + d), p.view);
        EXPECT_EQ(gx + p.offX, p.x - p.x % s) << p.view << " zoom " << zoom;
        EXPECT_EQ(gy + p.offY, p.y - p.y % s) << p.view << " zoom " << zoom;
      }
    }
    int sx, sy;
    EXPECT_FALSE(EditPixelToScreen(win.get(), 282, 39, &sy, &sx, 30));  // before the scroll offset
    EXPECT_FALSE(EditPixelToScreen(win.get(), 283, 400, &sy, &sx, 30));  // right of the control
    FreeEditBuffer();

    SymbolEditor(zoom);
    GrafEdit.symScrollY = 700;  // rows 13 .. 68 show; columns -128 .. 171
    for (auto xy : {std::pair<int, int>{-128, 68}, {0, 16}, {171, 40}, {-1, 17}, {130, 65}}) {
      int gx, gy;
      ASSERT_TRUE(EditPixelToScreen(win.get(), 282, xy.first, &sy, &sx, xy.second)) << xy.first << "," << xy.second;
      EXPECT_EQ(HitEditView(win.get(), 0, sx + 1, zoom, &gy, &gx, sy + 1), 282);
      auto floorTo = [s](int v) { return v - ((v % s) + s) % s; };
      EXPECT_EQ(gx, floorTo(xy.first)) << zoom;
      EXPECT_EQ(gy, floorTo(xy.second)) << zoom;
    }
    EXPECT_FALSE(EditPixelToScreen(win.get(), 282, 0, &sy, &sx, 69));  // above the scrolled top
    EXPECT_FALSE(EditPixelToScreen(win.get(), 282, 173, &sy, &sx, 40));  // right of the control
    int gx, gy;
    EXPECT_EQ(HitEditView(win.get(), 0, 710, zoom, &gy, &gx, 30), 280);  // a swatch as it is
    EXPECT_EQ(HitEditView(win.get(), 0, 5, zoom, &gy, &gx, 5), 0);
    FreeEditBuffer();
  }
}

TEST_F(GrafEd, SelectionTextsCoordinatesAndSizeTexts) {
  PlainWin win;
  VehicleEditor(2, 80);
  GrafEdit.selStart = GrafEdit.selEnd = 283;
  GrafEdit.selX1 = 8, GrafEdit.selY1 = 20, GrafEdit.selX2 = 15, GrafEdit.selY2 = 23;
  DrawEditSelection(win.get(), nullptr, 1, 2);
  EXPECT_EQ(ItemText(win.get(), 201), L"4 x 2 (934 x 467 mm\u00B2)");
  EXPECT_EQ(ItemText(win.get(), 202), L"(4, 10) - (7, 11)");
  DrawEditSelection(win.get(), nullptr, 0, 2);
  EXPECT_EQ(ItemText(win.get(), 201), L"---");
  // Corners in two views: no size, no corners.
  GrafEdit.selEnd = 282;
  DrawEditSelection(win.get(), nullptr, 1, 2);
  EXPECT_EQ(ItemText(win.get(), 201), L"---");
  EXPECT_EQ(ItemText(win.get(), 202), L"---");

  // The pointer: shown values are of the edited zoom; leaving the views writes "---" only once.
  ResetEditCoords();
  ShowEditCoords(win.get(), 6, 20);
  EXPECT_EQ(ItemText(win.get(), 203), L"(6, 20)");
  ShowEditCoords(win.get(), 10000, 0);
  EXPECT_EQ(ItemText(win.get(), 203), L"---");
  SetDlgItemTextW(win.get(), 203, L"mark");
  ShowEditCoords(win.get(), 10000, 0);
  EXPECT_EQ(ItemText(win.get(), 203), L"mark");

  SetEditSizeTexts(win.get());
  const std::wstring height = std::wstring(GetText(13754)) + L" = 12 (= 2802 mm)";
  EXPECT_EQ(ItemText(win.get(), 191), height);
  FreeEditBuffer();

  SymbolEditor(2);
  GrafEdit.plane[0][0] = -8, GrafEdit.plane[0][2] = 24;
  GrafEdit.symFlags = 4, GrafEdit.clockCx = 64;
  SetEditSizeTexts(win.get());
  EXPECT_EQ(ItemText(win.get(), 190), std::wstring(GetText(13758)) + L" = -4 (= -934 mm)");
  EXPECT_EQ(ItemText(win.get(), 206), L"---");  // no particle area
  EXPECT_EQ(ItemText(win.get(), 212), std::wstring(GetText(13785)) + L" = 32");
}

TEST_F(GrafEd, SideBarsAreDisabledWhenBothHalvesFit) {
  PlainWin win;  // side views 604 pixels wide, end views 300 high
  const struct {
    int length, reversed;
    bool sideOn, endOn;
  } kCases[] = {{140, 1, false, false}, {152, 1, true, true}, {300, 0, false, true}, {302, 0, true, true},
                {120, 0, false, false}};
  for (const auto& c : kCases) {
    VehicleEditor(2, c.length);
    GrafEdit.reversed = c.reversed;
    GrafEdit.scroll282 = 16;
    InitFzgEditBars(win.get(), 0);
    EXPECT_EQ(GrafEdit.scroll282, 0);
    EXPECT_EQ(IsWindowEnabled(GetDlgItem(win.get(), 292)) != 0, c.sideOn) << c.length;
    EXPECT_EQ(IsWindowEnabled(GetDlgItem(win.get(), 293)) != 0, c.sideOn) << c.length;
    EXPECT_EQ(IsWindowEnabled(GetDlgItem(win.get(), 294)) != 0, c.endOn) << c.length;
    SCROLLINFO si = {sizeof si, SIF_ALL};
    GetScrollInfo(GetDlgItem(win.get(), 292), SB_CTL, &si);
    EXPECT_EQ(si.nMax, c.reversed ? 2 * c.length : c.length);
    FreeEditBuffer();
  }
}

//--- Bars

TEST_F(GrafEd, ScrollTableAtItsLimits) {
  VehicleEditor(2, 400);  // side: total 400, view of 604 pixels shows 302: max 99
  const struct {
    int bar, code, pos, offset, want;
  } kVehicle[] = {
      {292, SB_LINEUP, 0, 2, 0},     {292, SB_LINEUP, 0, 1, 0},      {292, SB_LINEDOWN, 0, 98, 98},
      {292, SB_LINEDOWN, 0, 96, 98}, {292, SB_PAGEUP, 0, 10, 0},     {292, SB_PAGEDOWN, 0, 90, 98},
      {292, SB_BOTTOM, 0, 0, 98},    {292, SB_TOP, 0, 50, 0},        {292, SB_THUMBTRACK, 33, 0, 32},
      {294, SB_BOTTOM, 0, 0, 50},    {294, SB_LINEDOWN, 0, 50, 50},
  };
  for (const auto& c : kVehicle)
    EXPECT_EQ(GrafScrollOffset(c.bar, c.code, c.pos, c.offset, c.bar == 292 ? 604 : 300), c.want)
        << c.bar << " code " << c.code << " at " << c.offset;
  FreeEditBuffer();

  SymbolEditor(1);  // step 4; a view of 540 pixels shows 268 rows
  const struct {
    int code, offset, want;
  } kSymbol[] = {{SB_LINEUP, 0, 0},       {SB_LINEUP, 4, 0},     {SB_LINEDOWN, 564, 568}, {SB_LINEDOWN, 568, 568},
                 {SB_PAGEUP, 100, 0},     {SB_PAGEDOWN, 400, 564}, {SB_BOTTOM, 0, 564},   {SB_THUMBTRACK, 7, 4}};
  for (const auto& c : kSymbol)
    EXPECT_EQ(GrafScrollOffset(292, c.code, 0 + (c.code == SB_THUMBTRACK ? c.offset : 0), c.offset, 540), c.want)
        << "code " << c.code << " at " << c.offset;
}

TEST_F(GrafEd, SpinTablesAtTheirLimits) {
  VehicleEditor(2, 80);  // step 2, half pixel 4
  GrafEdit.height = 56, GrafEdit.width = 62, GrafEdit.depth = 8;
  EXPECT_EQ(GrafSpin(nullptr, 296, SB_LINEUP), 0);  // at its top
  EXPECT_EQ(GrafSpin(nullptr, 296, SB_LINEDOWN), 1);
  EXPECT_EQ(GrafEdit.height, 54);
  EXPECT_EQ(GrafSpin(nullptr, 297, SB_LINEUP), 1);  // 62 is not below 64 - 4: straight to 64
  EXPECT_EQ(GrafEdit.width, 64);
  GrafEdit.width = 18;
  GrafSpin(nullptr, 297, SB_LINEDOWN);  // 18 is below 16 + 4: 16
  EXPECT_EQ(GrafEdit.width, 16);
  EXPECT_EQ(GrafSpin(nullptr, 298, SB_LINEDOWN), 0);
  GrafSpin(nullptr, 298, SB_TOP);
  EXPECT_EQ(GrafEdit.depth, 56);
  EXPECT_EQ(GrafEdit.modified, 1);
  FreeEditBuffer();

  SymbolEditor(2);
  int32_t* r = GrafEdit.plane[0];
  r[0] = -126, r[2] = 20;
  EXPECT_EQ(GrafSpin(nullptr, 295, SB_LINEUP), 1);  // -126 >= 2 - 128
  EXPECT_EQ(GrafSpin(nullptr, 295, SB_LINEUP), 0);
  GrafSpin(nullptr, 295, SB_BOTTOM);
  EXPECT_EQ(r[0], 232);
  EXPECT_EQ(GrafSpin(nullptr, 295, SB_LINEDOWN), 0);  // 232 + 20 = 252
  r[1] = 0, r[3] = 4;
  GrafSpin(nullptr, 298, SB_LINEDOWN);
  EXPECT_EQ(r[3], 4);
  GrafSpin(nullptr, 296, SB_TOP);
  EXPECT_EQ(r[1], 760);
  GrafEdit.particleX = -124, GrafEdit.particleLen = 8;
  GrafSpin(nullptr, 299, SB_LINEUP);
  EXPECT_EQ(GrafEdit.particleX, -128);
  EXPECT_EQ(GrafSpin(nullptr, 299, SB_LINEUP), 0);
  GrafSpin(nullptr, 300, SB_TOP);
  EXPECT_EQ(GrafEdit.particleY, 744);
  GrafEdit.clockCx = 200, GrafEdit.clockW = GrafEdit.clockH = 12;
  GrafSpin(nullptr, 302, SB_LINEDOWN);
  EXPECT_EQ(GrafEdit.clockPlane, 3);
  // The clock's end size keeps it inside the view: centre 202, so half the size stays below 54 - 2.
  GrafSpin(nullptr, 304, SB_BOTTOM);
  EXPECT_EQ(GrafEdit.clockW, GrafEdit.clockH);
  EXPECT_LT(GrafEdit.clockCx + GrafEdit.clockW / 2, 256);
  EXPECT_EQ(GrafSpin(nullptr, 304, SB_LINEDOWN), 0);
  GrafSpin(nullptr, 304, SB_TOP);
  EXPECT_EQ(GrafEdit.clockW, 12);
}

//--- Attribute list and categories

struct AttrRun {
  int dir, in, out, kind;
  bool bit7;
};
void SetCombo(DlgDesc* d, int control, int sel) {
  uint8_t* item = DlgFindItem(d, control);
  ASSERT_NE(item, nullptr);
  DlgPutField(item, offsetof(DlgComboItem, selection), (int32_t)sel);
}
int ComboSel(DlgDesc* d, int control) { return DlgItemAs<DlgComboItem>(DlgFindItem(d, control)).selection; }

TEST_F(GrafEd, AttributeEntryChecksAndRemovals) {
  SymbolEditor(1);
  auto three = [] {
    GrafEdit.symFlags = 0x10, GrafEdit.attrCount = 3;
    const int dirs[3] = {1, 4, 2}, ins[3] = {0, 2, 4}, outs[3] = {2, 5, 6};
    for (int i = 0; i < 8; ++i) {
      GrafEdit.attrDirs[i] = i < 3 ? dirs[i] : 0, GrafEdit.attrKind[i] = i == 2 ? 129 : 0;
      GrafEdit.attrIn[i] = i < 3 ? ins[i] : -1, GrafEdit.attrOut[i] = i < 3 ? outs[i] : -1;
    }
  };
  const struct {
    const char* what;
    int n;
    std::vector<AttrRun> runs;  // the values given at each opening; the last one is cancelled
    std::vector<int> boxes;
    int result, count;
  } kCases[] = {
      {"out is the in value's partner", 3, {{3, 2, 3, 0, false}}, {587}, -1, 3},
      {"a forbidden pair", 3, {{1, 0, 4, 0, false}}, {588}, -1, 3},
      {"a duplicate in value", 3, {{3, 0, 2, 0, false}}, {589}, -1, 3},
      {"a fourth entry", 3, {{4, 7, 5, 2, true}}, {}, 0, 4},
      {"in value -1 removes", 0, {{1, -1, 2, 0, false}}, {}, 0, 2},
      {"no direction removes entry 1", 1, {{0, 1, 1, 0, false}}, {}, 0, 2},
      {"unchanged", 1, {{2, 2, 5, 0, false}}, {}, -1, 3},
  };
  for (const auto& c : kCases) {
    three();
    gBoxes.clear();
    gOpened.clear();
    size_t run = 0;
    gDescScript = [&](int, DlgDesc* d) {
      if (run == 0) {  // the start values of the entry (none past the count)
        const bool known = c.n < 3;
        EXPECT_EQ(ComboSel(d, 610), known ? (c.n == 0 ? 1 : c.n == 1 ? 2 : 4) : 0) << c.what;
      }
      if (run >= c.runs.size()) return 1;
      const AttrRun& a = c.runs[run++];
      SetCombo(d, 610, a.dir), SetCombo(d, 611, a.in), SetCombo(d, 612, a.out), SetCombo(d, 613, a.kind);
      Tick(d, 470, a.bit7);
      return 2;
    };
    EXPECT_EQ(EditSymAttrEntry(nullptr, c.n), c.result) << c.what;
    EXPECT_EQ(gBoxes, c.boxes) << c.what;
    EXPECT_EQ(GrafEdit.attrCount, c.count) << c.what;
    ASSERT_FALSE(gOpened.empty());
    EXPECT_EQ(gOpened[0].templ, 173);
  }
  // Cancel leaves the entry as it was, even one whose kind the dialog cannot show.
  three();
  GrafEdit.attrKind[0] = 5;
  gDescScript = [](int, DlgDesc* d) {
    SetCombo(d, 610, 0);
    return 1;
  };
  EXPECT_EQ(EditSymAttrEntry(nullptr, 0), -1);
  EXPECT_EQ(GrafEdit.attrKind[0], 5);
  EXPECT_EQ(GrafEdit.attrCount, 3);
  // Removing entry 1 of three moves entry 2 up; the freed places are empty.
  three();
  gDescScript = [](int, DlgDesc* d) {
    SetCombo(d, 610, 0);
    return 2;
  };
  ASSERT_EQ(EditSymAttrEntry(nullptr, 1), 0);
  EXPECT_EQ(GrafEdit.attrDirs[1], 2);
  EXPECT_EQ(GrafEdit.attrIn[1], 4);
  EXPECT_EQ(GrafEdit.attrKind[1], 129);
  EXPECT_EQ(GrafEdit.attrDirs[2], 0);
  EXPECT_EQ(GrafEdit.attrIn[2], -1);
  // The entry added above as mask 2, kind 2 | 128, in 7, out 6.
  three();
  gDescScript = [](int, DlgDesc* d) {
    SetCombo(d, 610, 4), SetCombo(d, 611, 7), SetCombo(d, 612, -1), SetCombo(d, 613, 2);
    Tick(d, 470, true);
    return 2;
  };
  ASSERT_EQ(EditSymAttrEntry(nullptr, 3), 0);
  EXPECT_EQ(GrafEdit.attrDirs[3], 2);
  EXPECT_EQ(GrafEdit.attrKind[3], 130);
  EXPECT_EQ(GrafEdit.attrOut[3], 7);  // no out value: the in value
  // Emptying every entry clears the list flag.
  GrafEdit.attrCount = 1, GrafEdit.symFlags = 0x10;
  for (int i = 1; i < 8; ++i) GrafEdit.attrDirs[i] = 0;
  gDescScript = [](int, DlgDesc* d) {
    SetCombo(d, 611, -1);
    return 2;
  };
  ASSERT_EQ(EditSymAttrEntry(nullptr, 0), 0);
  EXPECT_EQ(GrafEdit.attrCount, 0);
  EXPECT_EQ(GrafEdit.symFlags & 0x10, 0u);
}

// A focus left on no enabled control goes to the first free attribute entry's button at zoom 1, which takes it
// usable; at zoom 2 and 4 it goes to the control after the one that lost it (Undo that disabled itself), and the
// buttons stay disabled. A focus on an enabled control stays.
TEST_F(GrafEd, ALostFocusGoesToTheFirstFreeAttributeButtonAtZoomOneOnly) {
  HWND w = CreateWindowW(L"STATIC", L"symbol", WS_POPUP | WS_VISIBLE, 0, 0, 400, 400, nullptr, nullptr, nullptr, nullptr);
  auto child = [w](const wchar_t* cls, int id, int y, DWORD style) {
    return CreateWindowW(cls, L"", WS_CHILD | WS_VISIBLE | style, 10, y, 60, 10, w, (HMENU)(INT_PTR)id, nullptr,
                         nullptr);
  };
  for (int i = 0; i < 24; ++i) child(L"STATIC", 240 + i, 12 * i, 0);
  HWND other = child(L"BUTTON", 300, 300, WS_TABSTOP);
  HWND undo = child(L"BUTTON", 123, 312, WS_TABSTOP);
  HWND redo = child(L"BUTTON", 124, 324, WS_TABSTOP);
  for (int i = 0; i < 8; ++i) child(L"BUTTON", 130 + i, 12 * i, WS_TABSTOP);
  GrafEdit.grSymbol = 1, GrafEdit.kind = 0;
  GrafEdit.symFlags = 0x10, GrafEdit.attrCount = 2;
  for (int i = 0; i < 8; ++i) GrafEdit.attrDirs[i] = i == 0 ? 1 : i == 1 ? 4 : 0;
  enum Focus { kNone, kOther, kUndoDisabled };
  const struct {
    int zoom;
    Focus focus;
    HWND want;  // nullptr: the first free entry's button at zoom 1, another enabled control at the others
  } kCases[] = {{1, kNone, nullptr}, {1, kUndoDisabled, nullptr}, {1, kOther, other},
                {2, kNone, nullptr}, {2, kUndoDisabled, redo},    {4, kUndoDisabled, redo}, {2, kOther, other}};
  for (const auto& c : kCases) {
    GrafEdit.symZoom = c.zoom;
    EnableWindow(undo, TRUE);
    SetFocus(c.focus == kNone ? nullptr : c.focus == kOther ? other : undo);
    if (c.focus == kUndoDisabled) {
      DlgF_EditZoom2Fzg(w, WM_COMMAND, MAKEWPARAM(123, BN_CLICKED), (LPARAM)undo);  // its last step
      EnableWindow(undo, FALSE);
    }
    DrawSymAttrList(w, nullptr, nullptr);
    const std::string what = std::to_string(c.zoom) + " " + std::to_string(c.focus);
    HWND f = GetFocus();
    if (c.want || c.zoom == 1) {
      EXPECT_EQ(f, c.want ? c.want : GetDlgItem(w, 132)) << what;
    } else {
      EXPECT_TRUE(f && GetParent(f) == w && IsWindowEnabled(f)) << what;
      EXPECT_FALSE(GetDlgCtrlID(f) >= 130 && GetDlgCtrlID(f) <= 137) << what;
    }
    EXPECT_EQ(IsWindowEnabled(GetDlgItem(w, 132)) != FALSE, c.zoom == 1) << what;
    EXPECT_EQ(IsWindowEnabled(GetDlgItem(w, 130)) != FALSE, c.zoom == 1) << what;
  }
  DestroyWindow(w);
}

// The attribute command is refused at zoom 2 and 4, however it comes (a key on a button that had the focus).
TEST_F(GrafEd, AttributeCommandOnlyAtZoomOne) {
  GrafEdit.grSymbol = 1, GrafEdit.kind = 0, GrafEdit.symFlags = 0, GrafEdit.attrCount = 0;
  for (int zoom : {2, 4, 1}) {
    GrafEdit.symZoom = zoom;
    gOpened.clear();
    DlgF_EditZoom2Fzg(nullptr, WM_COMMAND, MAKEWPARAM(130, BN_CLICKED), 0);
    EXPECT_EQ(gOpened.size(), zoom == 1 ? 1u : 0u) << zoom;
  }
}

TEST_F(GrafEd, CategoryAGivesBItsPartnerWhenBIsNone) {
  PlainWin win;
  SymbolEditor(1);
  GrafEdit.category[0] = GrafEdit.category[1] = -1;
  SendDlgItemMessageW(win.get(), 602, CB_SETCURSEL, 4, 0);
  SetEditCategory(win.get(), nullptr, 602);
  EXPECT_EQ(GrafEdit.category[0], 4);
  EXPECT_EQ(GrafEdit.category[1], 5);
  EXPECT_EQ(SendDlgItemMessageW(win.get(), 603, CB_GETCURSEL, 0, 0), 5);
  EXPECT_EQ(GrafEdit.symFlags & 8, 8u);
  EXPECT_EQ(GrafEdit.modified, 1);
  // B chosen apart stays; no selection takes the category and the flag away.
  SendDlgItemMessageW(win.get(), 602, CB_SETCURSEL, 2, 0);
  SetEditCategory(win.get(), nullptr, 602);
  EXPECT_EQ(GrafEdit.category[1], 5);
  SendDlgItemMessageW(win.get(), 603, CB_SETCURSEL, (WPARAM)-1, 0);
  SetEditCategory(win.get(), nullptr, 603);
  EXPECT_EQ(GrafEdit.category[1], -1);
  EXPECT_EQ(GrafEdit.symFlags & 8, 0u);
}

//--- Entry points

TEST_F(GrafEd, AlternativeOfKind230EditsKind222) {
  int seenCode = -1, seenAlt = -1;
  gDescScript = [&](int n, DlgDesc*) {
    if (n == 0) return 120;  // the alternative graphic
    seenCode = (int)GrafEdit.symCode, seenAlt = GrafEdit.alternative;
    return 1;  // Close: the engine answers as for Cancel
  };
  EditSymGrafik(230, 0, 1, 2, 0);
  ASSERT_EQ(gOpened.size(), 2u);
  EXPECT_EQ(gOpened[0].templ, 177);
  EXPECT_EQ(gOpened[1].templ, 172);
  EXPECT_EQ(seenCode, 222);
  EXPECT_EQ(seenAlt, 1);
  // Cancelling the question opens nothing.
  gOpened.clear();
  gDescScript = [](int, DlgDesc*) { return 1; };
  EditSymGrafik(230, 0, 1, 2, 0);
  EXPECT_EQ(gOpened.size(), 1u);
  EditSymGrafik(230, 0, 1, 3, 0);  // no such zoom
  EXPECT_EQ(gOpened.size(), 1u);
}

TEST_F(GrafEd, ZoomFourEditorOfAZoomOneVehicleShowsFourByFourBlocks) {
  LoadVehicle(10, 0);
  bool checked = false;
  gDescScript = [&](int n, DlgDesc* d) {
    EXPECT_EQ(n, 0);
    EXPECT_EQ(GrafEdit.fzgZoom, 4);
    EXPECT_EQ(GrafEdit.halfPixel, 2);
    EXPECT_STREQ(EditBuf(d, 140), GetText(13001));
    EXPECT_EQ(GrafEdit.length, 40);
    int blocks = 0;
    for (int y = 56 - GrafEdit.height; y < 56; y += 4)
      for (int x = 0; x < 40; x += 4) {
        const uint32_t v = GetEditPixel(283, x, y, 0);
        for (int j = 0; j < 4; ++j)
          for (int i = 0; i < 4; ++i) blocks += GetEditPixel(283, x + i, y + j, 0) == v;
      }
    EXPECT_EQ(blocks, 40 * GrafEdit.height);
    checked = true;
    return 1;
  };
  EditFzgGrafik(kVeh, 4);
  EXPECT_TRUE(checked);
  EXPECT_TRUE(gBoxes.empty());  // unchanged: no question
  gOpened.clear();
  EditFzgGrafik(kVeh + 1, 2);  // not loaded
  EditFzgGrafik(kVeh, 3);
  EXPECT_TRUE(gOpened.empty());
  // A zoom-2 request keeps zoom 1 when the last editor was left at zoom 1.
  GrafEdit.fzgZoom = 1;
  gDescScript = [](int, DlgDesc*) {
    EXPECT_EQ(GrafEdit.fzgZoom, 1);
    return 1;
  };
  EditFzgGrafik(kVeh, 2);
  EXPECT_EQ(gOpened.size(), 1u);
}

//--- The real dialog

/** A click of a button at a dialog point with keys (MK_*). */
void Click(HWND dlg, int x, int y, WPARAM keys = 0, UINT down = WM_LBUTTONDOWN) {
  SendMessageW(dlg, down, keys | (down == WM_LBUTTONDOWN ? MK_LBUTTON : down == WM_RBUTTONDOWN ? MK_RBUTTON : 0),
               MAKELPARAM(x, y));
}

void WriteScreenshot(HWND dlg, const wchar_t* name) {
  SetWindowPos(dlg, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_SHOWWINDOW);
  RedrawWindow(dlg, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
  RECT r;
  GetClientRect(dlg, &r);
  const int w = r.right, h = r.bottom;
  HDC wdc = GetDC(dlg), mem = CreateCompatibleDC(wdc);
  BITMAPINFO bi = {};
  bi.bmiHeader = {sizeof(BITMAPINFOHEADER), w, h, 1, 24, BI_RGB};
  void* bits = nullptr;
  HBITMAP bm = CreateDIBSection(wdc, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
  HGDIOBJ old = SelectObject(mem, bm);
  BitBlt(mem, 0, 0, w, h, wdc, 0, 0, SRCCOPY);
  GdiFlush();
  const size_t row = ((size_t)w * 3 + 3) & ~(size_t)3;
  std::vector<unsigned char> file(54 + row * h);
  BITMAPFILEHEADER fh = {0x4D42, (DWORD)(54 + row * h), 0, 0, 54};
  memcpy(&file[0], &fh, 14);
  memcpy(&file[14], &bi.bmiHeader, 40);
  const unsigned char* p = static_cast<const unsigned char*>(bits);
  if (row != 0 && h > 0) memcpy(&file[54], p, row * h);
  SelectObject(mem, old);
  DeleteObject(bm);
  DeleteDC(mem);
  ReleaseDC(dlg, wdc);
  const std::wstring dir = ProgramDir() + L"..\\review\\";
  CreateDirectoryW(dir.c_str(), nullptr);
  WriteFileBytes(dir + name, file);
}

TEST_F(GrafEd, RealVehicleDialogPaintsUndoesTogglesZoomAndKeepsPasteInTheField) {
  PaintingVehicle(40);
  bool ran = false;
  gWndScript = [&](HWND dlg) {
    ran = true;
    int sx, sy;
    // A pixel of the side view at grid (12, 40): the pointer shows it at zoom 2 as 6, 20.
    ASSERT_TRUE(EditPixelToScreen(dlg, 283, 12, &sy, &sx, 40));
    SendMessageW(dlg, WM_MOUSEMOVE, 0, MAKELPARAM(sx, sy));
    EXPECT_EQ(ItemText(dlg, 203), L"(6, 20)");
    SendMessageW(dlg, WM_MOUSEMOVE, 0, MAKELPARAM(2, 2));
    EXPECT_EQ(ItemText(dlg, 203), L"---");

    const uint32_t before = GetEditPixel(283, 12, 40, 0);
    Click(dlg, sx + 1, sy + 1);
    EXPECT_EQ(GetEditPixel(283, 12, 40, 0), 0x123456u);
    EXPECT_EQ(GetEditPixel(283, 13, 41, 0), 0x123456u);  // the 2 x 2 block of zoom 2
    int inEffect = 0;
    EXPECT_EQ(CountEditUndo(&inEffect), 1);
    EXPECT_TRUE(IsWindowEnabled(GetDlgItem(dlg, 123)));
    SendMessageW(dlg, WM_COMMAND, MAKEWPARAM(123, BN_CLICKED), (LPARAM)GetDlgItem(dlg, 123));
    EXPECT_EQ(GetEditPixel(283, 12, 40, 0), before);
    EXPECT_EQ(GetEditPixel(283, 13, 41, 0), before);

    // Ctrl+V with the focus in the description field is the field's own: the handler leaves it.
    GrafEdit.selStart = GrafEdit.selEnd = 283;
    GrafEdit.selX1 = GrafEdit.selX2 = 0, GrafEdit.selY1 = GrafEdit.selY2 = 50;
    const uint32_t under = GetEditPixel(283, 0, 50, 0);
    SetFocus(GetDlgItem(dlg, 140));
    Keys({VK_CONTROL});
    EXPECT_EQ(SendMessageW(dlg, WM_USER + 2, 'V', 0), 0);
    EXPECT_EQ(GetEditPixel(283, 0, 50, 0), under);
    EXPECT_EQ(CountEditUndo(&inEffect), 1);  // no paste record
    // Elsewhere the key is the editor's; a key it does not know stays unhandled.
    SetFocus(GetDlgItem(dlg, 122));
    Keys({VK_CONTROL});
    EXPECT_EQ(SendMessageW(dlg, WM_USER + 2, 'Q', 0), 0);
    EXPECT_EQ(SendMessageW(dlg, WM_USER + 2, 'C', 0), 1);
    Keys({});

    // F11 held with Help: zoom 1, the title says so, and painting sets 4 x 4 blocks.
    Keys({VK_F11});
    SendMessageW(dlg, WM_COMMAND, MAKEWPARAM(100, BN_CLICKED), (LPARAM)GetDlgItem(dlg, 100));
    Keys({});
    EXPECT_EQ(GrafEdit.fzgZoom, 1);
    wchar_t title[300];
    GetWindowTextW(dlg, title, 300);
    EXPECT_EQ(std::wstring(title).find(std::wstring(GetText(13700)) + L"1 "), 0u) << title;
    ASSERT_TRUE(EditPixelToScreen(dlg, 283, 20, &sy, &sx, 48));
    Click(dlg, sx, sy);
    for (int j = 0; j < 4; ++j)
      for (int i = 0; i < 4; ++i) EXPECT_EQ(GetEditPixel(283, 20 + i, 48 + j, 0), 0x123456u);
    EXPECT_EQ(GrafEdit.modified, 1);
    GetWindowTextW(dlg, title, 300);
    EXPECT_NE(std::wstring(title).find(GetText(8123)), std::wstring::npos);
    WriteScreenshot(dlg, L"grafed_vehicle.bmp");
    PostMessageW(dlg, WM_COMMAND, MAKEWPARAM(8, BN_CLICKED), 0);
  };
  // Leaving with changes asks 595; the recorded box answers neither Yes nor Cancel: nothing saved.
  EditFzgGrafik(kVeh, 2);
  EXPECT_TRUE(ran);
  EXPECT_EQ(gBoxes, std::vector<int>{595});
  EXPECT_TRUE(FolderNames(tmp_.Path(L"zoom1\\")).empty());
}

// A whole view is drawn in memory and put on the screen at once (a pixel at a time it held the program for
// seconds): what the screen then shows is each pixel's colour, in every view, after every preview change.
TEST_F(GrafEd, RealVehicleDialogRedrawnWholeShowsEveryPixelsColour) {
  LoadVehicle(40, 0);
  SetOptDlgRunner(WndRunner);
  GrafEdit.fzgZoom = 2;
  bool ran = false;
  gWndScript = [&](HWND dlg) {
    ran = true;
    SetWindowPos(dlg, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_SHOWWINDOW);
    const struct {
      int view, x, y;
      uint32_t rgb;
    } kPixels[] = {{283, 12, 40, 0x123456}, {283, 0, 0, 0xFF0000}, {282, 30, 20, 0x00FF80}, {284, 3, 5, 0x0000FF}};
    for (const auto& p : kPixels) *GetEditPixelPtr(p.view, p.x, p.y, 0) = p.rgb;
    // Night, then day: two whole redraws, the last in the pixels' own colours.
    for (int id : {401, 400}) {
      CheckRadioButton(dlg, 400, 403, id);
      SendMessageW(dlg, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), (LPARAM)GetDlgItem(dlg, id));
    }
    HDC dc = GetDC(dlg);
    for (const auto& p : kPixels) {
      int sx, sy;
      ASSERT_TRUE(EditPixelToScreen(dlg, p.view, p.x, &sy, &sx, p.y)) << p.view;
      // The square's lower right screen pixel: the upper left one may carry a marker dot.
      EXPECT_EQ(GetPixel(dc, sx + 1, sy + 1), RGB(p.rgb >> 16, (p.rgb >> 8) & 0xFF, p.rgb & 0xFF))
          << "view " << p.view << " pixel " << p.x << "," << p.y;
    }
    ReleaseDC(dlg, dc);
    PostMessageW(dlg, WM_COMMAND, MAKEWPARAM(8, BN_CLICKED), 0);
  };
  EditFzgGrafik(kVeh, 2);
  EXPECT_TRUE(ran);
}

TEST_F(GrafEd, RealSymbolDialogSavesAndReloads) {
  SetOptDlgRunner(WndRunner);
  GrafEdit.leftClass = 0, GrafEdit.leftRgb = 0x00C08040;
  GrafEdit.symScrollY = 640;
  bool ran = false;
  gWndScript = [&](HWND dlg) {
    ran = true;
    EXPECT_EQ(GrafEdit.kind, 0);
    // The category combos picture each direction as a track through the cell with ticks on that direction's
    // side, as the in and out combos do; direction i and its partner i ^ 1 differ only in where the ticks are.
    for (int id : {602, 603}) {
      for (int i = 0; i < 8; i++) {
        const uint32_t want = (1u << i) | (1u << (i ^ 1)) | (1u << (i + 8));
        EXPECT_EQ((uint32_t)SendDlgItemMessageW(dlg, id, CB_GETITEMDATA, (WPARAM)i, 0), want) << id << " row " << i;
      }
    }
    int sx, sy;
    ASSERT_TRUE(EditPixelToScreen(dlg, 282, 10, &sy, &sx, 10));
    Click(dlg, sx, sy);
    EXPECT_EQ(GetEditPixel(282, 10, 10, 0), 0x00C08040u);
    EXPECT_EQ(GrafEdit.modified, 1);
    // Shift with the left and right button marks a selection and enables copy and mirror.
    Click(dlg, sx, sy, MK_SHIFT);
    ASSERT_TRUE(EditPixelToScreen(dlg, 282, 20, &sy, &sx, 4));
    Click(dlg, sx, sy, MK_SHIFT, WM_RBUTTONDOWN);
    EXPECT_EQ(GrafEdit.selStart, 282);
    EXPECT_EQ(GrafEdit.selEnd, 282);
    EXPECT_TRUE(IsWindowEnabled(GetDlgItem(dlg, 104)));
    EXPECT_TRUE(IsWindowEnabled(GetDlgItem(dlg, 125)));
    SendMessageW(dlg, WM_COMMAND, MAKEWPARAM(121, BN_CLICKED), (LPARAM)GetDlgItem(dlg, 121));
    EXPECT_EQ(GrafEdit.modified, 0);
    *GetEditPixelPtr(282, 10, 10, 0) = EDIT_EMPTY;
    SendMessageW(dlg, WM_COMMAND, MAKEWPARAM(122, BN_CLICKED), (LPARAM)GetDlgItem(dlg, 122));
    EXPECT_EQ(GetEditPixel(282, 10, 10, 0), 0x00C08040u);
    EXPECT_EQ(GrafEdit.modified, 0);

    // Ctrl with the right button picks the pixel's colour as the right colour; the swatch text follows.
    ASSERT_TRUE(EditPixelToScreen(dlg, 282, 10, &sy, &sx, 10));
    Click(dlg, sx, sy, MK_CONTROL, WM_RBUTTONDOWN);
    EXPECT_EQ(GrafEdit.rightRgb, 0xC08040u);
    EXPECT_EQ(GrafEdit.rightClass, 0u);
    EXPECT_EQ(ItemText(dlg, 198), std::wstring(GetText(13100)) + L" 192, 128, 64");
    // Alt replaces that colour in the whole view with the left colour: one undo record.
    GrafEdit.selStart = GrafEdit.selEnd = -1;
    GrafEdit.leftRgb = 0x102030;
    Keys({VK_MENU});
    Click(dlg, sx, sy);
    Keys({});
    EXPECT_EQ(GetEditPixel(282, 11, 11, 0), 0x102030u);
    EXPECT_EQ(GrafEdit.modified, 1);
    SendMessageW(dlg, WM_COMMAND, MAKEWPARAM(123, BN_CLICKED), (LPARAM)GetDlgItem(dlg, 123));
    EXPECT_EQ(GetEditPixel(282, 11, 11, 0), 0x00C08040u);
    WriteScreenshot(dlg, L"grafed_symbol.bmp");
    PostMessageW(dlg, WM_COMMAND, MAKEWPARAM(8, BN_CLICKED), 0);
  };
  EditSymGrafik((int)kUserSym, 0, 1, 2, 0);
  EXPECT_TRUE(ran);
  ASSERT_FALSE(gOpened.empty());
  EXPECT_EQ(gOpened[0].templ, 171);
  EXPECT_EQ(gBoxes, std::vector<int>{593});  // undo leaves the flag: the question comes
}

// The dialog engine disables every scroll bar it knows no field of; the editor's own bars (the symbol view's, the
// size, plane, particle and clock spin bars) must take the mouse in the real dialogs.
TEST_F(GrafEd, TheEditorsOwnBarsTakeTheMouse) {
  LoadVehicle(40, 0);
  SetOptDlgRunner(WndRunner);
  std::vector<int> off;
  const auto check = [&](std::vector<int> ids) {
    gWndScript = [&off, ids](HWND dlg) {
      for (int id : ids)
        if (!IsWindowEnabled(GetDlgItem(dlg, id))) off.push_back(id);
      PostMessageW(dlg, WM_COMMAND, MAKEWPARAM(8, BN_CLICKED), 0);
    };
  };
  check({296, 297, 298});
  EditFzgGrafik(kVeh, 2);
  check({292, 295, 296, 297, 298, 299, 300, 301, 302, 303, 304});
  EditSymGrafik((int)kUserSym, 0, 1, 2, 0);
  EXPECT_EQ(off, std::vector<int>{});
  EXPECT_EQ(gOpened.size(), 2u);
}

// A drag reports the pointer only now and then: the blocks between two reports are painted too, so that
// a fast stroke leaves a line, not dots; each stroke starts anew at its press.
TEST_F(GrafEd, FastDragPaintsALine) {
  PaintingVehicle(40);
  bool ran = false;
  gWndScript = [&](HWND dlg) {
    ran = true;
    auto at = [&](int gx, int gy, WPARAM keys, UINT msg) {
      int sx, sy;
      ASSERT_TRUE(EditPixelToScreen(dlg, 283, gx, &sy, &sx, gy));
      SendMessageW(dlg, msg, keys, MAKELPARAM(sx + 1, sy + 1));
    };
    at(4, 36, MK_LBUTTON, WM_LBUTTONDOWN);
    at(24, 46, MK_LBUTTON, WM_MOUSEMOVE);  // ten blocks right, five down
    for (int x = 4; x <= 24; x += 2) {
      int painted = 0;
      for (int y = 36; y <= 46; y += 2) painted += GetEditPixel(283, x, y, 0) == 0x123456u;
      EXPECT_EQ(painted, 1) << "column " << x;
    }
    // A new press does not join the last stroke.
    at(60, 36, MK_LBUTTON, WM_LBUTTONDOWN);
    EXPECT_EQ(GetEditPixel(283, 60, 36, 0), 0x123456u);
    for (int y = 36; y <= 46; y += 2) EXPECT_NE(GetEditPixel(283, 40, y, 0), 0x123456u) << "row " << y;
    WriteScreenshot(dlg, L"grafed_drag.bmp");
    PostMessageW(dlg, WM_COMMAND, MAKEWPARAM(8, BN_CLICKED), 0);
  };
  EditFzgGrafik(kVeh, 2);
  EXPECT_TRUE(ran);
}

// A stroke whose pointer leaves the view over its scroll bar (enabled for a long vehicle, a unit below the view) and
// comes back elsewhere with the button held does not join the two places with a line where the pointer never went.
// Each mouse message goes where the system sends it: to the window that holds the mouse, else to the control under
// the pointer (the view frames let the pointer through to the dialog).
TEST_F(GrafEd, AStrokeEndsWhereThePointerLeavesTheView) {
  PaintingVehicle(200);
  bool ran = false;
  gWndScript = [&](HWND dlg) {
    ran = true;
    ASSERT_TRUE(IsWindowEnabled(GetDlgItem(dlg, 293))) << "the vehicle fits: no scroll bar to leave over";
    const auto deliver = [&](UINT msg, WPARAM keys, POINT at) {
      HWND to = GetCapture();
      if (!to)
        for (HWND c = GetWindow(dlg, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
          wchar_t cls[16] = L"";
          GetClassNameW(c, cls, 16);
          RECT r;
          GetWindowRect(c, &r);
          MapWindowPoints(nullptr, dlg, reinterpret_cast<POINT*>(&r), 2);
          const bool shown = (GetWindowLongW(c, GWL_STYLE) & WS_VISIBLE) != 0;  // the dialog itself may be hidden
          if (PtInRect(&r, at) && shown && IsWindowEnabled(c) && _wcsicmp(cls, L"Static") != 0) {
            to = c;
            break;
          }
        }
      if (!to) to = dlg;
      MapWindowPoints(dlg, to, &at, 1);
      SendMessageW(to, msg, keys, MAKELPARAM(at.x, at.y));
    };
    const auto pixel = [&](int gx, int gy) {
      int sx = 0, sy = 0;
      EXPECT_TRUE(EditPixelToScreen(dlg, 283, gx, &sy, &sx, gy));
      return POINT{sx + 1, sy + 1};
    };
    RECT bar;
    GetWindowRect(GetDlgItem(dlg, 293), &bar);
    MapWindowPoints(nullptr, dlg, reinterpret_cast<POINT*>(&bar), 2);
    deliver(WM_LBUTTONDOWN, MK_LBUTTON, pixel(4, 44));
    for (LONG x : {bar.left + 20, (bar.left + bar.right) / 2, bar.right - 20})
      deliver(WM_MOUSEMOVE, MK_LBUTTON, POINT{x, (bar.top + bar.bottom) / 2});
    deliver(WM_MOUSEMOVE, MK_LBUTTON, pixel(60, 44));
    deliver(WM_LBUTTONUP, 0, pixel(60, 44));
    EXPECT_EQ(GetEditPixel(283, 4, 44, 0), 0x123456u);
    EXPECT_EQ(GetEditPixel(283, 60, 44, 0), 0x123456u);
    for (int x = 8; x <= 56; x += 2) EXPECT_NE(GetEditPixel(283, x, 44, 0), 0x123456u) << "column " << x;
    EXPECT_EQ(GetCapture(), nullptr) << "the mouse is kept after the button went up";
    PostMessageW(dlg, WM_COMMAND, MAKEWPARAM(8, BN_CLICKED), 0);
  };
  EditFzgGrafik(kVeh, 2);
  EXPECT_TRUE(ran);
}

// The editor ends only as a Cancel (Close, Escape), after which the dialog engine writes no field back: a
// description typed into the field was dropped, and Yes to the save question wrote the old one.
TEST_F(GrafEd, DescriptionTypedThenClosedIsSavedByTheQuestion) {
  // Yes to the first question; should the save fail, No to the next, which ends the editor.
  SetMsgBoxHooks(
      [](HWND, const wchar_t*, const wchar_t*, uint16_t helpId, int question) {
        gBoxes.push_back(helpId - 50000);
        return !question ? (int)MSG_OK : gBoxes.size() == 1 ? (int)MSG_YES : (int)MSG_NO;
      },
      nullptr);
  SetOptDlgRunner(WndRunner);
  GrafEdit.leftClass = 0, GrafEdit.leftRgb = 0x00C08040;
  gWndScript = [](HWND dlg) {
    int sx, sy;
    ASSERT_TRUE(EditPixelToScreen(dlg, 282, 10, &sy, &sx, 10));
    Click(dlg, sx, sy);  // a picture with a pixel, and the description typed
    SetDlgItemTextW(dlg, 140, L"Fast shuttle");
    EXPECT_EQ(GrafEdit.modified, 1);
    PostMessageW(dlg, WM_COMMAND, MAKEWPARAM(8, BN_CLICKED), 0);
  };
  EditSymGrafik((int)kUserSym, 0, 1, 2, 0);
  EXPECT_EQ(gBoxes, std::vector<int>{593});
  // Opened again: the description comes from the picture written.
  SetOptDlgRunner(DescRunner);
  std::wstring shown = L"not run";
  gDescScript = [&](int, DlgDesc* d) {
    shown = EditBuf(d, 140);
    return 1;
  };
  EditSymGrafik((int)kUserSym, 0, 1, 2, 0);
  EXPECT_EQ(shown, L"Fast shuttle");
}

// The F11 zoom toggle edits the same grid at the other zoom: the length static, like the size texts, then
// counts pixels of the zoom now edited (a length of 40 zoom-1 pixels is 80 at zoom 2, 40 at zoom 1).
TEST_F(GrafEd, ZoomToggleRenewsTheLengthText) {
  LoadVehicle(40, 0);
  SetOptDlgRunner(WndRunner);
  GrafEdit.fzgZoom = 2;
  const std::wstring label = GetText(13753);
  bool ran = false;
  gWndScript = [&](HWND dlg) {
    ran = true;
    EXPECT_EQ(ItemText(dlg, 190), label + L" = 80 (= 18680 mm)");
    for (const wchar_t* want : {L" = 40 (= 18680 mm)", L" = 80 (= 18680 mm)"}) {
      Keys({VK_F11});
      SendMessageW(dlg, WM_COMMAND, MAKEWPARAM(100, BN_CLICKED), (LPARAM)GetDlgItem(dlg, 100));
      Keys({});
      EXPECT_EQ(ItemText(dlg, 190), label + want) << "zoom " << GrafEdit.fzgZoom;
    }
    PostMessageW(dlg, WM_COMMAND, MAKEWPARAM(8, BN_CLICKED), 0);
  };
  EditFzgGrafik(kVeh, 2);
  EXPECT_TRUE(ran);
}

}  // namespace
