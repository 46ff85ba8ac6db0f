// The dialog engine: descriptor layout and walking, the result mapping, nesting, and real dialogs
// opened from descriptors, filled, changed by messages and read back (or not) as they end.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "platform/msgbox.h"
#include "platform/str.h"
#include "platform/text.h"
#include "ui/dialog.h"
#include "ui/wndslots.h"
#include "support/test_util.h"

namespace {

// --- Layout of the items

// Sizes and offsets as on 32-bit Windows, each pointer field before them widened to the
// architecture's pointer size.
constexpr size_t W = sizeof(void*) - 4;
static_assert(sizeof(DlgCaptionItem) == 16 + W && offsetof(DlgCaptionItem, help) == 8 + W &&
                  offsetof(DlgCaptionItem, focus) == 12 + W,
              "caption item");
static_assert(sizeof(DlgTextIdItem) == 6 && sizeof(DlgTextStrItem) == 8 + W, "text items");
static_assert(sizeof(DlgPreviewItem) == 20 && offsetof(DlgPreviewItem, descControl) == 18, "preview");
static_assert(sizeof(DlgPreviewValItem) == 24 && offsetof(DlgPreviewValItem, code) == 12 &&
                  offsetof(DlgPreviewValItem, flags) == 19 && offsetof(DlgPreviewValItem, descControl) == 20,
              "value preview");
static_assert(sizeof(DlgPreviewSelItem) == 32 + W && offsetof(DlgPreviewSelItem, entries) == 24 &&
                  offsetof(DlgPreviewSelItem, descControl) == 30 + W,
              "choosing preview");
static_assert(sizeof(DlgCellItem) == 16 && offsetof(DlgCellItem, value) == 8 && offsetof(DlgCellItem, flags) == 12,
              "cell sample");
static_assert(sizeof(DlgListItem) == 20 + W && offsetof(DlgListItem, flags) == 12 + W &&
                  offsetof(DlgListItem, selection) == 16 + W,
              "list");
static_assert(sizeof(DlgEditItem) == 24 + W && offsetof(DlgEditItem, capacity) == 8 + W &&
                  offsetof(DlgEditItem, lowest) == 16 + W,
              "edit");
static_assert(sizeof(DlgComboItem) == 28 + 2 * W && offsetof(DlgComboItem, entries) == 16 + W &&
                  offsetof(DlgComboItem, selection) == 24 + 2 * W,
              "combo");
static_assert(sizeof(DlgButtonItem) == 8 && offsetof(DlgButtonItem, flags) == 6, "radio and check box");

/** A descriptor holding one item of every type, typed in byte by byte, with its item offsets. */
struct Golden {
  std::vector<uint8_t> bytes;
  std::vector<size_t> at;  // offset of each item
};

/** A null pointer field: four zero bytes on 32-bit Windows, eight on 64-bit. */
const int P = -1;
/** The widening of a 32-bit field that shares its place with a pointer: none on 32-bit Windows. */
const int Z = -2;

void Put(Golden& g, std::initializer_list<int> item) {
  g.at.push_back(g.bytes.size());
  for (int b : item) {
    if (b == P)
      g.bytes.insert(g.bytes.end(), sizeof(void*), 0);
    else if (b == Z)
      g.bytes.insert(g.bytes.end(), sizeof(void*) - 4, 0);
    else
      g.bytes.push_back((uint8_t)b);
  }
}

Golden AllTypes() {
  Golden g;
  Put(g, {0, 0, 0, 0, 0x10, 0x27, 0, 0, Z, 0xC0, 0xC3, 0, 0, 140, 0, 0, 0});   // caption 10000, help 50112, focus 140
  Put(g, {1, 0, 0, 0, P, 7, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF});                 // caption by text, focus -1
  Put(g, {2, 0, 190, 0, 0x34, 0x12});                                          // static 190, text 0x1234
  Put(g, {3, 0, 191, 0, P});                                                   // static 191, null text
  Put(g, {4, 0, 120, 0, 1, 0});                                                // button 120 enabled
  Put(g, {5, 0, 121, 0, 2, 0});                                                // button 121 disabled
  for (int t = 6; t <= 13; t++) Put(g, {t});                                   // standard buttons
  Put(g, {14, 0, 192, 0, 10, 0, 20, 0, 1, 2, 0, 0, 5, 0, 0, 0, 1, 0, 193, 0});
  Put(g, {15, 0, 194, 0, 1, 0, 2, 0, 32, 0, 0, 0, 1, 0, 0, 0, 3, 1, 9, 4, 195, 0, 0, 0});
  Put(g, {16, 0, 0x54, 1, 1, 0, 2, 0, 16, 0, 0, 0, 5, 0, 0, 0, 4, 0, 0, 0, 2, 0, 0, 0, P, 1, 0, 196, 0});
  Put(g, {17, 0, 140, 0, 60, 0, 0, 0, 0, 0xC0, 0, 0, 2, 0, 0, 0});            // cell sample at x 140: no control
  Put(g, {18, 0, 0x4E, 2, P, 0, 0, 0, 0, 1, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF});   // list 590
  Put(g, {19, 0, 140, 0, P, 5, 0, 0, 0, 4, 0, 0, 0, 0, 0, 0, 0, 59, 0, 0, 0});    // edit 140
  Put(g, {20, 0, 0x58, 2, P, 0, 0, 0, 0, 1, 0, 0, 0, P, 3, 0, 0, 0, 5, 0, 0, 0});  // combo 600
  Put(g, {21, 0, 0x2D, 1, 0, 0, 1, 0});                                        // radio 301
  Put(g, {22, 0, 0x91, 1, 0, 0, 2, 0});                                        // check 401
  Put(g, {23});
  return g;
}

TEST(DlgDesc, GoldenDescriptorIsWalkedItemByItem) {
  Golden g = AllTypes();
  uint8_t* d = g.bytes.data();
  size_t k = 0;
  for (uint8_t* item = d; item; item = DlgNextItem(item), k++) {
    ASSERT_LT(k, g.at.size());
    EXPECT_EQ((size_t)(item - d), g.at[k]) << "item " << k;
    if (k + 1 < g.at.size()) {
      EXPECT_EQ(DlgItemSize(item[0]), (int)(g.at[k + 1] - g.at[k])) << "type " << (int)item[0];
    }
  }
  EXPECT_EQ(k, g.at.size());
  EXPECT_EQ(DlgNextItem(nullptr), nullptr);
}

TEST(DlgDesc, FindItemByControl) {
  Golden g = AllTypes();
  uint8_t* d = g.bytes.data();
  struct Case {
    int control;
    int item;  // index into the golden items, -1 none
  } cases[] = {{190, 2}, {191, 3}, {120, 4}, {121, 5}, {192, 14}, {194, 15}, {340, 16}, {590, 18},
               {140, 19},  // the cell sample's x of 140 is no control: the edit field is found
               {600, 20}, {301, 21}, {401, 22}, {1, -1}, {100, -1}, {193, -1}, {0, -1}};
  for (const Case& c : cases) {
    uint8_t* want = c.item < 0 ? nullptr : d + g.at[c.item];
    EXPECT_EQ(DlgFindItem(d, c.control), want) << "control " << c.control;
  }
  // A type above 22 ends the list wherever it stands.
  d[g.at[4]] = 200;
  EXPECT_EQ(DlgFindItem(d, 121), nullptr);
  EXPECT_EQ(DlgNextItem(d + g.at[4]), nullptr);
}

TEST(DlgDesc, ItemStructuresGiveTheGoldenBytes) {
  Golden g = AllTypes();
  DlgCaptionItem cap = {};
  cap.type = DLG_CAPTION_ID;
  cap.textId = 10000;
  cap.help = 50112;
  cap.focus = 140;
  EXPECT_EQ(memcmp(&cap, g.bytes.data() + g.at[0], sizeof cap), 0);
  DlgEditItem edit = {};
  edit.type = DLG_EDIT;
  edit.control = 140;
  edit.capacity = 5;
  edit.flags = DLG_EDIT_SPIN;
  edit.highest = 59;
  EXPECT_EQ(memcmp(&edit, g.bytes.data() + g.at[19], sizeof edit), 0);
  DlgComboItem combo = {};
  combo.type = DLG_COMBO;
  combo.control = 600;
  combo.flags = DLG_COMBO_TEXTIDS;
  combo.count = 3;
  combo.selection = 5;
  EXPECT_EQ(memcmp(&combo, g.bytes.data() + g.at[20], sizeof combo), 0);
}

TEST(DlgDesc, ResultMapping) {
  struct Case {
    INT_PTR ending;
    int result;
  } cases[] = {{1, 2},     {2, 1},     {8, 1},     {6, 3},     {7, 4},     {103, 103}, {104, 104}, {105, 105},
               {102, 1},   {106, 1},   {119, 1},   {120, 120}, {137, 137}, {138, 1},   {590, 590}, {591, 591},
               {589, 1},   {592, 1},   {100, 1},   {0, 1},     {-1, 1},    {3, 1},     {4, 1}};
  for (const Case& c : cases) EXPECT_EQ(DlgMapResult(c.ending), c.result) << "ending " << c.ending;
}

TEST(DlgDesc, HelpTopicNames) {
  wchar_t buf[32];
  DlgHelpTopic(50112, buf, 32);
  EXPECT_STREQ(buf, L"html\\50112.html");
  DlgHelpTopic(7, buf, 32);
  EXPECT_STREQ(buf, L"html\\00007.html");
}

TEST(DlgNesting, TenLevelsThenRefused) {
  ASSERT_EQ(DlgLevel(), -1);
  for (int i = 0; i < DLG_MAX_LEVELS; i++) EXPECT_EQ(DlgEnter(), i);
  EXPECT_EQ(DlgEnter(), -1);
  EXPECT_EQ(IsModal(), 1);
  for (int i = 0; i < DLG_MAX_LEVELS; i++) EXPECT_EQ(DlgLeave(), 0);
  EXPECT_EQ(DlgLeave(), -1);
  EXPECT_EQ(IsModal(), 0);
}

TEST(DlgNesting, RefusedWithoutTemplateProcedureOrOwner) {
  uint8_t end = DLG_END;
  HWND parent = CreateWindowW(L"STATIC", L"", WS_OVERLAPPED, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
  EXPECT_EQ(RunDialog(parent, 0, DlgF_Einfach, &end), 1);
  EXPECT_EQ(RunDialog(parent, 1, nullptr, &end), 1);
  EXPECT_EQ(RunDialog(parent, 9999, DlgF_Einfach, &end), 1);  // no such template
  EXPECT_EQ(DlgLevel(), -1);
  DestroyWindow(parent);
}

// --- Colours

COLORREF TestColour(int entry) { return RGB(entry, 1, 2); }

TEST(DlgColours, ByMessageAndControlRange) {
  DlgSetLook(TestColour, nullptr);
  ASSERT_EQ(DlgEnter(), 0);
  HWND parent = CreateWindowW(L"STATIC", L"", WS_OVERLAPPED, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
  HDC dc = CreateCompatibleDC(nullptr);
  struct Case {
    UINT msg;
    int control;
    int text, back;  // -1: default handling
  } cases[] = {{WM_CTLCOLORSTATIC, 190, 8, 9},      {WM_CTLCOLORSTATIC, 279, 8, 9},
               {WM_CTLCOLORSTATIC, 450, 8, 9},      {WM_CTLCOLORSTATIC, 1077, 8, 9},
               {WM_CTLCOLORSTATIC, 140, 72, 73},    {WM_CTLCOLORSTATIC, 1160, 72, 73},
               {WM_CTLCOLORSTATIC, 1130, 16, 18},   {WM_CTLCOLORLISTBOX, 590, 16, 18},
               {WM_CTLCOLOREDIT, 141, 10, 11},      {WM_CTLCOLORBTN, 1, 8, 9},
               {WM_CTLCOLORSTATIC, 280, -1, -1},    {WM_CTLCOLORSTATIC, 1072, -1, -1},
               {WM_CTLCOLORSCROLLBAR, 290, -1, -1}};
  for (const Case& c : cases) {
    HWND ctl = CreateWindowW(L"STATIC", L"", WS_CHILD, 0, 0, 5, 5, parent, (HMENU)(INT_PTR)c.control, nullptr, nullptr);
    SetTextColor(dc, RGB(200, 200, 200));
    SetBkColor(dc, RGB(201, 201, 201));
    HBRUSH b = DlgCtlColor(dc, c.msg, ctl);
    if (c.text < 0) {
      EXPECT_EQ(b, nullptr) << "control " << c.control;
    } else {
      EXPECT_NE(b, nullptr) << "control " << c.control;
      EXPECT_EQ(GetTextColor(dc), TestColour(c.text)) << "control " << c.control;
      EXPECT_EQ(GetBkColor(dc), TestColour(c.back)) << "control " << c.control;
    }
    DestroyWindow(ctl);
  }
  EXPECT_NE(DlgCtlColor(dc, WM_CTLCOLORDLG, parent), nullptr);
  EXPECT_EQ(GetBkColor(dc), TestColour(0));
  EXPECT_NE(DlgCtlColor(dc, WM_CTLCOLORMSGBOX, nullptr), nullptr);
  EXPECT_EQ(GetBkColor(dc), TestColour(11));
  DeleteDC(dc);
  DestroyWindow(parent);
  DlgLeave();
  DlgSetLook(nullptr, nullptr);
  // Without a running dialog there are no brushes: default handling.
  EXPECT_EQ(DlgCtlColor(nullptr, WM_CTLCOLORDLG, nullptr), nullptr);
}

// --- Real dialogs

const int kTestDialog = 9001;
std::function<void(HWND)> g_script;
const UINT_PTR kWatchdog = 0x5A5A;
const int kWatchdogEnding = 9999;

/** Runs the engine and, once the dialog is up, the test's script. */
INT_PTR CALLBACK ScriptProc(HWND h, UINT m, WPARAM w, LPARAM l) {
  if (m == WM_INITDIALOG) {
    INT_PTR r = DlgF_Einfach(h, m, w, l);
    PostMessageW(h, WM_APP, 0, 0);
    SetTimer(h, kWatchdog, 2 * kWaitMs, nullptr);  // a script that fails to end its dialog fails, not hangs
    return r;
  }
  if (m == WM_TIMER && w == kWatchdog) {
    KillTimer(h, kWatchdog);
    EndDialog(h, kWatchdogEnding);
    return TRUE;
  }
  if (m == WM_APP) {
    auto script = g_script;
    if (script) script(h);
    return TRUE;
  }
  return DlgF_Einfach(h, m, w, l);
}

void Click(HWND dlg, int id) { SendMessageW(dlg, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), (LPARAM)GetDlgItem(dlg, id)); }

std::wstring Text(HWND dlg, int id) {
  wchar_t buf[256] = {};
  GetDlgItemTextW(dlg, id, buf, 256);
  return buf;
}

class Owner {
 public:
  Owner() { wnd_ = CreateWindowW(L"STATIC", L"owner", WS_OVERLAPPED, 0, 0, 50, 50, nullptr, nullptr, nullptr, nullptr); }
  ~Owner() { DestroyWindow(wnd_); }
  HWND get() const { return wnd_; }

 private:
  HWND wnd_;
};

int g_helpAsked = 0;
int RecordHelp(int n) {
  g_helpAsked = n;
  return 0;
}

#pragma pack(push, 1)
/** The descriptor of the test dialog, built from the item structures. */
struct TestDesc {
  DlgCaptionItem cap;
  DlgTextStrItem msg;
  DlgEditItem e140;
  DlgEditItem e141;
  DlgComboItem combo;
  DlgButtonItem r301, r302, r303, c401;
  DlgListItem list;
  DlgByteItem ok, cancel, help;
  DlgByteItem end;
};
#pragma pack(pop)

struct TestData {
  wchar_t name[5] = L"ab";
  wchar_t esc[4] = L"x";
  wchar_t comboText[16] = L"free";
  const wchar_t* comboEntries[3] = {L"one", L"two", L"three"};
  wchar_t rows[32];
  TestDesc d = {};

  TestData() {
    static const wchar_t packed[] = L"first\0second\0third\0";  // the string's own 0 ends the list
    memcpy(rows, packed, sizeof packed);
    d.cap.type = DLG_CAPTION_STR;
    d.cap.text = L"Test dialog";
    d.cap.help = 50112;
    d.cap.focus = 140;
    d.msg = {DLG_STATIC_STR, 0, 190, L"A & B"};
    d.e140.type = DLG_EDIT;
    d.e140.control = 140;
    d.e140.buffer = name;
    d.e140.capacity = 5;
    d.e140.flags = DLG_EDIT_SPIN;
    d.e140.lowest = 0;
    d.e140.highest = 59;
    d.e141.type = DLG_EDIT;
    d.e141.control = 141;
    d.e141.buffer = esc;
    d.e141.capacity = 4;
    d.combo.type = DLG_COMBO;
    d.combo.control = 600;
    d.combo.buffer = comboText;
    d.combo.capacity = 16;
    d.combo.texts = comboEntries;
    d.combo.count = 3;
    d.combo.selection = 5;  // outside the entries: no selection
    d.r301 = {DLG_RADIO, 0, 301, 0, DLG_BTN_CHECKED, 0};
    d.r302 = {DLG_RADIO, 0, 302, 0, 0, 0};
    d.r303 = {DLG_RADIO, 0, 303, 0, DLG_BTN_OFF, 0};
    d.c401 = {DLG_CHECK, 0, 401, 0, 0, 0};
    d.list.type = DLG_LIST;
    d.list.control = 590;
    d.list.list = rows;
    d.list.selection = 1;
    d.ok.type = DLG_OK;
    d.cancel.type = DLG_CANCEL;
    d.help.type = DLG_HELP;
    d.end.type = DLG_END;
  }
  DlgDesc* desc() { return reinterpret_cast<DlgDesc*>(&d); }
};

struct Seen {
  bool focusOn140 = false, foreground = false;
  std::wstring caption, msg, name, placeholder, okText, comboEdit, comboRows;
  int limit = 0, comboSel = 0, listCount = 0, listSel = 0;
  bool r301 = false, r302 = false, r303On = true;
  LPARAM row0 = 0;
  int bar290Max = 0;
};

void Observe(HWND h, TestData& t, Seen& s) {
  // Under load the dialog may not be activated yet when the script runs; focus is checked only once it is.
  s.foreground = OursInForeground() && GetActiveWindow() == h;
  s.focusOn140 = GetFocus() == GetDlgItem(h, 140);
  wchar_t cap[64];
  GetWindowTextW(h, cap, 64);
  s.caption = cap;
  s.msg = Text(h, 190);
  s.name = Text(h, 140);
  s.placeholder = Text(h, 191);
  s.okText = Text(h, 1);
  s.limit = (int)SendDlgItemMessageW(h, 140, EM_GETLIMITTEXT, 0, 0);
  s.comboEdit = Text(h, 600);
  s.comboSel = (int)SendDlgItemMessageW(h, 600, CB_GETCURSEL, 0, 0);
  int rows = (int)SendDlgItemMessageW(h, 600, CB_GETCOUNT, 0, 0);
  for (int i = 0; i < rows; i++) {
    wchar_t row[32] = L"";
    if (SendDlgItemMessageW(h, 600, CB_GETLBTEXTLEN, i, 0) < 32) SendDlgItemMessageW(h, 600, CB_GETLBTEXT, i, (LPARAM)row);
    s.comboRows += row;
    s.comboRows += L"|";
  }
  s.listCount = (int)SendDlgItemMessageW(h, 590, LB_GETCOUNT, 0, 0);
  s.listSel = (int)SendDlgItemMessageW(h, 590, LB_GETCURSEL, 0, 0);
  s.row0 = SendDlgItemMessageW(h, 590, LB_GETITEMDATA, 0, 0);
  s.r301 = IsDlgButtonChecked(h, 301) == BST_CHECKED;
  s.r302 = IsDlgButtonChecked(h, 302) == BST_CHECKED;
  s.r303On = IsWindowEnabled(GetDlgItem(h, 303)) != 0;
  int lo = 0, hi = 0;
  GetScrollRange(GetDlgItem(h, 290), SB_CTL, &lo, &hi);
  s.bar290Max = hi;
  (void)t;
}

/** Changes every kind of value the way a user would. */
void Edit(HWND h) {
  SetDlgItemTextW(h, 140, L"wxyz");
  SetDlgItemTextW(h, 141, L"uv");
  SetDlgItemTextW(h, 600, L"typed");
  SendDlgItemMessageW(h, 302, BM_SETCHECK, BST_CHECKED, 0);
  SendDlgItemMessageW(h, 301, BM_SETCHECK, BST_UNCHECKED, 0);
  SendDlgItemMessageW(h, 401, BM_SETCHECK, BST_CHECKED, 0);
  SendDlgItemMessageW(h, 590, LB_SETCURSEL, 2, 0);
}

class DialogModes : public ::testing::TestWithParam<int> {};

TEST_P(DialogModes, FilledChangedAndReadBackOnOk) {
  LoadShippedTexts();
  ModeScope mode(GetParam());
  Owner owner;
  TestData t;
  Seen s;
  DlgHelpFn oldHelp = DlgSetHelpHandler(RecordHelp);
  g_helpAsked = 0;
  bool stillOpenAfterHelp = false;
  int helpByF1 = 0;
  std::wstring typed;
  g_script = [&](HWND h) {
    Observe(h, t, s);
    Click(h, 100);  // help does not end the dialog
    stillOpenAfterHelp = IsWindow(h) && GetActiveDlg() == h;
    g_helpAsked = 0;
    HELPINFO hi = {sizeof hi};
    SendMessageW(h, WM_HELP, 0, (LPARAM)&hi);  // what F1 in the dialog gives
    helpByF1 = g_helpAsked;
    SetDlgItemTextW(h, 140, L"");
    for (int i = 0; i < 6; i++) SendDlgItemMessageW(h, 140, WM_CHAR, L'a' + i, 1);
    typed = Text(h, 140);
    Edit(h);
    Click(h, IDOK);
  };
  int r = RunDialog(owner.get(), kTestDialog, ScriptProc, t.desc());
  g_script = nullptr;
  DlgSetHelpHandler(oldHelp);

  EXPECT_EQ(r, 2);
  if (s.foreground) {
    EXPECT_TRUE(s.focusOn140);
  }
  EXPECT_EQ(s.caption, L"Test dialog");
  EXPECT_EQ(s.msg, L"A & B");
  EXPECT_EQ(s.name, L"ab");
  EXPECT_EQ(s.limit, 4);  // capacity 5 with the terminator
  EXPECT_EQ(s.placeholder, GetText(8104));
  EXPECT_EQ(s.okText, GetText(8100));
  EXPECT_EQ(s.comboSel, CB_ERR);  // selection 5 of three entries shows none
  EXPECT_EQ(s.comboRows, L"one|two|three|");  // the entries' texts, whole pointers followed
  EXPECT_EQ(s.listCount, 3);
  EXPECT_EQ(s.listSel, 1);
  EXPECT_EQ(s.row0, (LPARAM)t.rows);  // each row carries its entry's address
  EXPECT_TRUE(s.r301);
  EXPECT_FALSE(s.r302);
  EXPECT_FALSE(s.r303On);
  EXPECT_EQ(s.bar290Max, 59);
  EXPECT_EQ(g_helpAsked, 50112);
  EXPECT_EQ(helpByF1, 50112);
  EXPECT_TRUE(stillOpenAfterHelp);
  EXPECT_EQ(typed, L"abcd");  // the user types at most four characters

  EXPECT_STREQ(t.name, L"wxyz");
  EXPECT_STREQ(t.esc, L"uv");
  EXPECT_STREQ(t.comboText, L"typed");
  EXPECT_EQ(t.d.combo.selection, -1);  // nothing chosen
  EXPECT_EQ(t.d.r301.flags, 0);
  EXPECT_EQ(t.d.r302.flags, DLG_BTN_CHECKED);
  EXPECT_EQ(t.d.r303.flags, DLG_BTN_OFF);  // disabled and unchecked reads back 2
  EXPECT_EQ(t.d.c401.flags, DLG_BTN_CHECKED);
  EXPECT_EQ(t.d.list.selection, 2);
  EXPECT_EQ(DlgLevel(), -1);
  EXPECT_EQ(GetActiveDlg(), nullptr);
}

TEST_P(DialogModes, CancelAndEscapeLeaveTheDataUntouched) {
  ModeScope mode(GetParam());
  Owner owner;
  for (int how = 0; how < 3; how++) {
    TestData t;
    g_script = [&](HWND h) {
      Edit(h);
      if (how == 0) Click(h, IDCANCEL);
      // Through the dialog's own loop, to the field that has the focus (the first one, should the
      // display's focus be elsewhere).
      HWND f = GetFocus();
      if (!f || (f != h && !IsChild(h, f))) f = GetDlgItem(h, 140);
      if (how == 1) PostMessageW(f, WM_KEYDOWN, VK_ESCAPE, 0);
      if (how == 2) PostMessageW(h, WM_CLOSE, 0, 0);                     // the close box
    };
    int r = RunDialog(owner.get(), kTestDialog, ScriptProc, t.desc());
    g_script = nullptr;
    EXPECT_EQ(r, 1) << "ending " << how;
    EXPECT_STREQ(t.name, L"ab") << "ending " << how;
    EXPECT_STREQ(t.esc, L"x");
    EXPECT_STREQ(t.comboText, L"free");
    EXPECT_EQ(t.d.combo.selection, 5);
    EXPECT_EQ(t.d.r301.flags, DLG_BTN_CHECKED);
    EXPECT_EQ(t.d.r303.flags, DLG_BTN_OFF);
    EXPECT_EQ(t.d.c401.flags, 0);
    EXPECT_EQ(t.d.list.selection, 1);
  }
}

INSTANTIATE_TEST_SUITE_P(BothModes, DialogModes, ::testing::Values(1, 0));

TEST(Dialog, EndingsGiveTheirResults) {
  Owner owner;
  struct Case {
    int id;
    int result;
    bool written;
  } cases[] = {{120, 120, true}, {6, 3, true}, {7, 4, true}, {8, 1, false}, {104, 104, true}};
  for (const Case& c : cases) {
    TestData t;
    g_script = [&](HWND h) {
      SetDlgItemTextW(h, 140, L"12");
      Click(h, c.id);
    };
    EXPECT_EQ(RunDialog(owner.get(), kTestDialog, ScriptProc, t.desc()), c.result) << "control " << c.id;
    EXPECT_STREQ(t.name, c.written ? L"12" : L"ab") << "control " << c.id;
  }
  g_script = nullptr;
}

TEST(Dialog, ListEndingsAreAcceptedAndPassedThrough) {
  Owner owner;
  for (int ending : {590, 591}) {
    TestData t;
    g_script = [ending](HWND h) {
      SendDlgItemMessageW(h, 590, LB_SETCURSEL, 2, 0);
      EndDialog(h, ending);  // as a list's double click ends it
    };
    EXPECT_EQ(RunDialog(owner.get(), kTestDialog, ScriptProc, t.desc()), ending);
    EXPECT_EQ(t.d.list.selection, 2);  // values written as for OK
  }
  g_script = nullptr;
}

// A list's ending leaves the edit windows a click to swallow and drags to ignore; any other ending takes both
// away again, so that a later dialog ended with OK leaves the user's next click to the edit window.
TEST(Dialog, ListEndingsSetTheClickFlagsAndOtherEndingsClearThem) {
  Owner owner;
  ClearClickFlags();
  struct Step {
    int ending;
    bool flags;
  } const steps[] = {{590, true}, {1, false}, {591, true}, {2, false}, {590, true}, {120, false}, {591, true}};
  for (const Step& s : steps) {
    TestData t;
    g_script = [&](HWND h) { EndDialog(h, s.ending); };
    RunDialog(owner.get(), kTestDialog, ScriptProc, t.desc());
    EXPECT_EQ(IsDragIgnored(), s.flags ? 1 : 0) << "after ending " << s.ending;
    // Taken only where it must be clear: a set flag has to last until the next ending clears it.
    if (!s.flags) {
      EXPECT_EQ(TakeSwallowedClick(), 0) << "after ending " << s.ending;
    }
  }
  g_script = nullptr;
  EXPECT_EQ(TakeSwallowedClick(), 1) << "the last dialog ended from its list";
  ClearClickFlags();
}

TEST(Dialog, OverlongTextIsCutOnScreen) {
  Owner owner;
  TestData t;
  std::wstring shown;
  g_script = [&](HWND h) {
    SetDlgItemTextW(h, 140, L"abcdefgh");  // past the field's limit, as a program may do
    shown = Text(h, 140);
    Click(h, IDOK);
  };
  EXPECT_EQ(RunDialog(owner.get(), kTestDialog, ScriptProc, t.desc()), 2);
  g_script = nullptr;
  EXPECT_EQ(shown, L"abcd");
  EXPECT_STREQ(t.name, L"abcd");
}

#pragma pack(push, 1)
/** A dialog of one list that asks for its keys. */
struct KeyListDesc {
  DlgCaptionItem cap;
  DlgListItem list;
  DlgByteItem ok, cancel, end;
};
#pragma pack(pop)

// The engine's answer to the list's key questions leaves the list its own handling: a letter, which the rows
// (all drawn, no text) cannot match, keeps the row; the arrows and End walk as ever. An answer of 0 selects row 0.
TEST(Dialog, ListThatAsksForItsKeysKeepsItsRowOnALetter) {
  Owner owner;
  static const wchar_t packed[] = L"one\0two\0three\0four\0five\0";
  wchar_t rows[40];
  memcpy(rows, packed, sizeof packed);
  KeyListDesc d = {};
  d.cap.type = DLG_CAPTION_STR;
  d.cap.text = L"Keys";
  d.cap.focus = 590;
  d.list.type = DLG_LIST;
  d.list.control = 590;
  d.list.list = rows;
  d.list.selection = 3;
  d.ok.type = DLG_OK;
  d.cancel.type = DLG_CANCEL;
  d.end.type = DLG_END;
  struct Case {
    UINT msg;
    WPARAM key;
    int row;  // selected after it, from row 3
  } const cases[] = {{WM_CHAR, L'k', 3}, {WM_CHAR, L'a', 3}, {WM_CHAR, L'7', 3},
                     {WM_KEYDOWN, VK_UP, 2}, {WM_KEYDOWN, VK_DOWN, 4}, {WM_KEYDOWN, VK_HOME, 0}};
  std::vector<int> rowAfter;
  g_script = [&](HWND h) {
    HWND list = GetDlgItem(h, 590);
    for (const Case& c : cases) {
      SendMessageW(list, LB_SETCURSEL, 3, 0);
      SendMessageW(list, c.msg, c.key, 1);
      rowAfter.push_back((int)SendMessageW(list, LB_GETCURSEL, 0, 0));
    }
    Click(h, IDOK);
  };
  EXPECT_EQ(RunDialog(owner.get(), 9002, ScriptProc, reinterpret_cast<DlgDesc*>(&d)), 2);
  g_script = nullptr;
  ASSERT_EQ(rowAfter.size(), sizeof cases / sizeof cases[0]);
  for (size_t i = 0; i < rowAfter.size(); i++)
    EXPECT_EQ(rowAfter[i], cases[i].row) << "message " << cases[i].msg << " key " << cases[i].key;
}

// A stored text longer than its field (a value of an older file in a field of four) is shown whole and, left as it
// is, given back unchanged: OK cut it to the field before.
TEST(Dialog, StoredTextLongerThanItsFieldIsShownWholeAndKept) {
  Owner owner;
  TestData t;
  wchar_t wide[16] = L"1500000";
  t.d.e140.buffer = wide;  // capacity 5
  std::wstring shown;
  g_script = [&](HWND h) {
    shown = Text(h, 140);
    Click(h, IDOK);
  };
  EXPECT_EQ(RunDialog(owner.get(), kTestDialog, ScriptProc, t.desc()), 2);
  g_script = nullptr;
  EXPECT_EQ(shown, L"1500000");
  EXPECT_STREQ(wide, L"1500000");
}

/** Presses the first button of the innermost dialog that is not the one given (the note box). */
HWND g_keepOpen = nullptr;
int g_notesClosed = 0;
void CALLBACK CloseNote(HWND, UINT, UINT_PTR, DWORD) {
  HWND top = GetActiveDlg();
  if (top && top != g_keepOpen) {
    g_notesClosed++;
    PostMessageW(top, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
  }
}

TEST(Dialog, EscapedFieldThatDoesNotFitRefusesOk) {
  LoadShippedTexts();
  Owner owner;
  TestData t;
  // Character 31 and 'a' fit a buffer of 3; escaped they take more characters on screen.
  wchar_t start[3] = {31, L'a', 0};
  wchar_t escaped[16] = {31, L'a', 0};
  EscCtlChars(escaped, 16);
  if (wcslen(escaped) < 3) GTEST_SKIP() << "the language file has no escape text 8300";
  wchar_t buf[3];
  wcscpy(buf, start);
  t.d.e141.buffer = buf;
  t.d.e141.capacity = 3;
  t.d.e141.flags = DLG_EDIT_ESC;
  std::wstring shown;
  bool refused = false;
  g_notesClosed = 0;
  g_script = [&](HWND h) {
    shown = Text(h, 141);
    SetDlgItemTextW(h, 141, L"wxyz");  // four characters for a buffer of two
    g_keepOpen = h;
    UINT_PTR timer = SetTimer(nullptr, 0, 50, CloseNote);
    Click(h, IDOK);
    refused = IsWindow(h) && GetActiveDlg() == h;
    KillTimer(nullptr, timer);
    SetDlgItemTextW(h, 141, shown.c_str());
    Click(h, IDOK);
  };
  EXPECT_EQ(RunDialog(owner.get(), kTestDialog, ScriptProc, t.desc()), 2);
  g_script = nullptr;
  EXPECT_EQ(shown, std::wstring(escaped));
  EXPECT_TRUE(refused);
  EXPECT_EQ(g_notesClosed, 1);  // the note that refused it
  EXPECT_STREQ(buf, start);
}

// --- Message boxes on the engine's templates

int g_boxTicks = 0;
void CALLBACK PressHelpThenOk(HWND, UINT, UINT_PTR, DWORD) {
  HWND box = GetActiveDlg();
  if (!box) return;
  int id = g_boxTicks++ == 0 ? 100 : IDOK;
  PostMessageW(box, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0);
}

TEST(MessageBoxes, HelpButtonOpensThePageOfTheNumber) {
  LoadShippedTexts();
  DlgHelpFn old = DlgSetHelpHandler(RecordHelp);
  g_helpAsked = 0;
  g_boxTicks = 0;
  UINT_PTR timer = SetTimer(nullptr, 0, 40, PressHelpThenOk);
  int r = ErrorBox(193, 8141);
  KillTimer(nullptr, timer);
  DlgSetHelpHandler(old);
  EXPECT_EQ(r, 2);
  EXPECT_EQ(g_helpAsked, 50193);
  EXPECT_EQ(g_boxTicks, 2);
}

// --- Nesting of real dialogs

int g_opened = 0;
std::vector<int> g_results;
int g_refusedAtLevel = -2;
uint8_t g_noteDesc[] = {DLG_CAPTION_ID, 0, 0, 0, 0x20, 0x1F, 0, 0, 0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, DLG_OK, DLG_END};

INT_PTR CALLBACK NestProc(HWND h, UINT m, WPARAM w, LPARAM l) {
  if (m == WM_INITDIALOG) {
    g_opened++;
    INT_PTR r = DlgF_Einfach(h, m, w, l);
    PostMessageW(h, WM_APP, 0, 0);
    return r;
  }
  if (m == WM_APP) {
    int level = DlgLevel();
    int r = RunDialog(h, 1, NestProc, g_noteDesc);
    if (g_opened == DLG_MAX_LEVELS && g_refusedAtLevel == -2) g_refusedAtLevel = level;
    g_results.push_back(r);
    EndDialog(h, IDOK);
    return TRUE;
  }
  return DlgF_Einfach(h, m, w, l);
}

TEST(Dialog, EleventhNestedDialogIsRefused) {
  LoadShippedTexts();
  Owner owner;
  g_opened = 0;
  g_results.clear();
  g_refusedAtLevel = -2;
  int r = RunDialog(owner.get(), 1, NestProc, g_noteDesc);
  EXPECT_EQ(r, 2);
  EXPECT_EQ(g_opened, DLG_MAX_LEVELS);
  EXPECT_EQ(g_refusedAtLevel, DLG_MAX_LEVELS - 1);
  ASSERT_EQ(g_results.size(), (size_t)DLG_MAX_LEVELS);
  EXPECT_EQ(g_results[0], 1);  // the innermost's own RunDialog was refused
  for (size_t i = 1; i < g_results.size(); i++) EXPECT_EQ(g_results[i], 2);
  EXPECT_EQ(DlgLevel(), -1);
}

}  // namespace
