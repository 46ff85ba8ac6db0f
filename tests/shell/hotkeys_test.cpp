// The hot-key table: defaults and their language texts, setting and clearing bindings, the routing of
// keys through the two-key prefixes and the built-in keys, the texts and the options form, and a key
// forwarded by the message-filter hook from a real dialog.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "network/netz.h"
#include "platform/text.h"
#include "shell/command.h"
#include "ui/dialog.h"
#include "shell/hotkeys.h"
#include "shell/msgloop.h"
#include "shell/pump.h"
#include "views/blockmark.h"
#include "sim/zugadmin.h"
#include "views/posmark.h"
#include "views/viewrec.h"
#include "wnd_setup.h"

namespace {

const int N = HK_NAMED, C = HK_CTRL, S = HK_SHIFT, A = HK_ALT;

struct Keys {
  int cmd, m1, k1, k2, m2;
};

Keys Current(int entry) {
  Keys k;
  k.cmd = GetHotKey(entry, &k.m1, &k.k1, &k.k2, &k.m2);
  return k;
}

/** The table as a fresh start leaves it: cleared, then the defaults of the texts loaded. */
void FreshTable() {
  HotKeyClear();
  ApplyHotKeyDefaults();
}

class HotKeys : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_NE(TestMainWindow(), nullptr);
    ASSERT_EQ(HotKeyClear(), 0);
    ASSERT_EQ(ApplyHotKeyDefaults(), 0);
  }
  // The other tests of the program see the table as before any start: nothing bound.
  void TearDown() override { HotKeyClear(); }
};

TEST_F(HotKeys, DefaultTableLookups) {
  struct Case {
    int mods, vk, cmd;
  } const kCases[] = {
      {N, VK_F3, 257},         {N | C, VK_F3, 400},  {A, VK_F3, 401},  // the Alt routing sets no 128
      {N | C, VK_TAB, 402},    {N | C | S, VK_TAB, 403}, {A, 'X', 266}, {N | A, 'X', 266},
      {0, VK_PAUSE, 384},      {A, 'S', 384},        {C, 'C', 322},    {C, 'X', 321},
      {N | C, VK_INSERT, 322}, {N, VK_ADD, 580},     {N | S, VK_ADD, 578}, {N, 'A', 609},
      {N, 'O', 623},           {N, 'P', 624},        {N, VK_F1, 0},    {N | C | A, VK_F3, 0},
      {N, VK_MENU, 0},         {N, '5', 0},
  };
  for (const Case& c : kCases) EXPECT_EQ(KeyToCommand(c.mods, c.vk), c.cmd) << c.mods << " " << c.vk;
  EXPECT_EQ(FindHotKeyCmd(400), 10);
  EXPECT_EQ(FindHotKeyCmd(513), HOTKEY_ENTRIES - 1);
  EXPECT_EQ(FindHotKeyCmd(999), -1);
  EXPECT_EQ(GetHotKey(HOTKEY_ENTRIES, nullptr, nullptr, nullptr, nullptr), -1);
  EXPECT_EQ(GetDefaultHotKey(-1, nullptr, nullptr, nullptr, nullptr), -1);
}

TEST_F(HotKeys, SettingAndClearingBindings) {
  // Ctrl F5 belongs to entry 9 (command 312): refused with its index, nothing changes.
  Keys before = Current(10);
  EXPECT_EQ(SetHotKey(10, 1, N | C, VK_F5), 9);
  Keys after = Current(10);
  EXPECT_EQ(after.k1, before.k1);
  EXPECT_EQ(after.m1, before.m1);
  EXPECT_EQ(KeyToCommand(N | C, VK_F5), 312);

  // Entry 12 (402) has F6 and Ctrl Tab: clearing binding 1 moves binding 2 up.
  EXPECT_EQ(SetHotKey(12, 1, 0, 0), -1);
  Keys k = Current(12);
  EXPECT_EQ(k.cmd, 402);
  EXPECT_EQ(k.m1, N | C);
  EXPECT_EQ(k.k1, VK_TAB);
  EXPECT_EQ(k.k2, 0);
  EXPECT_EQ(KeyToCommand(N, VK_F6), 0);

  // A second binding equal to the first is dropped; a new one goes to binding 2.
  EXPECT_EQ(SetHotKey(12, 0, N | C, VK_TAB), -1);
  EXPECT_EQ(Current(12).k2, 0);
  EXPECT_EQ(SetHotKey(12, 0, N | S, VK_F11), -1);
  EXPECT_EQ(Current(12).k2, VK_F11);
  EXPECT_EQ(KeyToCommand(N | S, VK_F11), 402);

  // One key press is one binding with or without the named-key flag, which the lookup ignores: command
  // 384's Pause (stored without it) is refused to another entry in either form, and so is Ctrl F5 without it.
  const int pause = FindHotKeyCmd(384);
  struct Dup {
    int entry, mods, vk, holder;
  } const kDups[] = {{0, N, VK_PAUSE, pause}, {0, 0, VK_PAUSE, pause}, {10, C, VK_F5, 9}};
  for (const Dup& d : kDups) {
    EXPECT_EQ(SetHotKey(d.entry, 0, d.mods, d.vk), d.holder) << d.mods << " " << d.vk;
    EXPECT_NE(Current(d.entry).k2, d.vk);
  }
  EXPECT_EQ(KeyToCommand(N, VK_PAUSE), 384);

  EXPECT_EQ(SetHotKey(HOTKEY_ENTRIES, 1, 0, VK_F1), -2);
  EXPECT_EQ(SetHotKey(0, 1, 0, 256), -2);
  EXPECT_EQ(SetHotKey(0, 1, 0, -1), -2);
}

TEST_F(HotKeys, NothingBeforeTheMainWindow) {
  HWND main = hMainWnd;
  hMainWnd = nullptr;
  EXPECT_EQ(HotKeyClear(), -1);
  EXPECT_EQ(ApplyHotKeyDefaults(), -1);
  EXPECT_EQ(HotKeyExit(), -1);
  EXPECT_EQ(SetHotKey(0, 1, N, VK_F1), -3);
  hMainWnd = main;
  EXPECT_EQ(KeyToCommand(N, VK_F3), 257);  // untouched
  EXPECT_EQ(HotKeyExit(), 0);
}

/** A language file of its own in the program folder, loaded as the main table while the object lives. */
class OwnTexts {
 public:
  OwnTexts(const char* t920, const char* t921, const char* t2150) : path_(ProgramDir() + L"t_hotkeys.lng") {
    FILE* f = _wfopen(path_.c_str(), L"wb");
    if (f) {
      fprintf(f, "\xEF\xBB\xBF; hot-key texts\r\n920\r\n%s\r\n921\r\n%s\r\n2150\r\n%s\r\n.\r\n", t920, t921, t2150);
      fclose(f);
    }
    // Fresh tables: a reload into a filled table would compare the two and show a note.
    TextExit();
    loaded_ = TextInit() == 0 && LoadTextFile(L"t_hotkeys.lng", 1) == 0;
  }
  ~OwnTexts() {
    DeleteFileW(path_.c_str());
    LoadShippedTexts();
  }
  bool loaded() const { return loaded_; }

 private:
  std::wstring path_;
  bool loaded_ = false;
};

TEST_F(HotKeys, LanguageDefaultsAndWhoWins) {
  {
    // A minus at index 4 of text 921 leaves 538 without a default; 2150's 'b' is typed without modifier.
    OwnTexts t("ESIL", "AGND-ILBSWTZFRHCVX", "abc");
    ASSERT_TRUE(t.loaded());
    int m1, k1, k2, m2;
    EXPECT_EQ(GetDefaultHotKey(FindHotKeyCmd(538), &m1, &k1, &k2, &m2), 538);
    EXPECT_EQ(k1, 0);
    EXPECT_EQ(GetDefaultHotKey(FindHotKeyCmd(537), &m1, &k1, &k2, &m2), 537);
    EXPECT_EQ(m1, C);
    EXPECT_EQ(k1, 'D');
    EXPECT_EQ(GetDefaultHotKey(FindHotKeyCmd(610), &m1, &k1, &k2, &m2), 610);
    EXPECT_EQ(m1, 0);
    EXPECT_EQ(k1, 'B');
    // Beyond the end of text 2150: none.
    EXPECT_EQ(GetDefaultHotKey(FindHotKeyCmd(611 + 1), &m1, &k1, &k2, &m2), 612);
    EXPECT_EQ(k1, 0);
    FreshTable();
    EXPECT_EQ(KeyToCommand(C, 'D'), 537);
    EXPECT_EQ(Current(FindHotKeyCmd(538)).k1, 0);
  }
  {
    // Ctrl K from text 921 for 534 (entry 38) beats the fixed Ctrl K of 560 (entry 53).
    OwnTexts t("ESIL", "K", "-");
    ASSERT_TRUE(t.loaded());
    FreshTable();
    EXPECT_EQ(KeyToCommand(C, 'K'), 534);
    EXPECT_EQ(Current(FindHotKeyCmd(560)).k1, 0);
  }
  // A stored binding beats a default: F3 stored for 258 leaves 257 without one.
  HotKeyClear();
  EXPECT_EQ(SetHotKey(FindHotKeyCmd(258), 1, N, VK_F3), -1);
  ApplyHotKeyDefaults();
  EXPECT_EQ(KeyToCommand(N, VK_F3), 258);
  EXPECT_EQ(Current(0).k1, 0);
  EXPECT_EQ(KeyToCommand(N, VK_F2), 0);  // 258's own default was not taken: it was set
}

TEST_F(HotKeys, OptionsFormRoundTripsEveryEntry) {
  SetHotKey(12, 0, N | S | HK_LWIN | HK_RWIN, VK_F11);
  SetHotKey(3, 1, 0, 0);
  wchar_t key[32], value[32];
  ASSERT_EQ(FormatHotKeyOpt(12, 2, key, 32, value, 32), 0);
  EXPECT_STREQ(key, L"HtK2_012");
  EXPECT_STREQ(value, L"\"--SVLR\", 007a");
  ASSERT_EQ(FormatHotKeyOpt(10, 1, key, 32, value, 32), 0);
  EXPECT_STREQ(value, L"\"C--V--\", 0072");

  std::wstring keys[HOTKEY_ENTRIES][2], values[HOTKEY_ENTRIES][2];
  Keys was[HOTKEY_ENTRIES];
  for (int e = 0; e < HOTKEY_ENTRIES; e++) {
    was[e] = Current(e);
    for (int b = 1; b <= 2; b++) {
      ASSERT_EQ(FormatHotKeyOpt(e, b, key, 32, value, 32), 0);
      keys[e][b - 1] = key, values[e][b - 1] = value;
    }
  }
  HotKeyClear();
  for (int e = 0; e < HOTKEY_ENTRIES; e++) {
    for (int b = 1; b <= 2; b++) {
      int entry, binding, mods, vk;
      ASSERT_EQ(ParseHotKeyOpt(keys[e][b - 1].c_str(), values[e][b - 1].c_str(), &entry, &binding, &mods, &vk), 0);
      EXPECT_EQ(entry, e);
      EXPECT_EQ(binding, b);
      EXPECT_EQ(SetHotKey(entry, binding == 1, mods, vk), -1) << e;
    }
  }
  ApplyHotKeyDefaults();  // everything was set: no default comes back
  for (int e = 0; e < HOTKEY_ENTRIES; e++) {
    Keys k = Current(e);
    EXPECT_EQ(k.k1, was[e].k1) << e;
    EXPECT_EQ(k.k2, was[e].k2) << e;
    if (k.k1) {
      EXPECT_EQ(k.m1, was[e].m1) << e;
    }
    if (k.k2) {
      EXPECT_EQ(k.m2, was[e].m2) << e;
    }
  }

  struct Bad {
    const wchar_t *key, *value;
    int rc;
  } const kBad[] = {
      {L"HtK_005", L"\"C--V--\", 0072", 0},  // the older key: binding 1
      {L"HtK3_005", L"\"C--V--\", 0072", 1}, {L"HtK1_159", L"\"C--V--\", 0072", 1},
      {L"HtK1_05x", L"\"C--V--\", 0072", 1}, {L"Hilfe", L"x", 1},
      {L"HtK1_005", L"\"X--V--\", 0072", 2}, {L"HtK1_005", L"\"C--V--\", 0100", 2},
      {L"HtK1_005", L"\"C--V--\"", 2},       {L"HtK1_005", L"C--V--, 0072", 2},
      {L"HtK1_005", nullptr, 2},
  };
  for (const Bad& c : kBad) {
    int entry = -1, binding = -1, mods = -1, vk = -1;
    EXPECT_EQ(ParseHotKeyOpt(c.key, c.value, &entry, &binding, &mods, &vk), c.rc) << c.key;
    if (c.rc == 0) {
      EXPECT_EQ(binding, 1);
    }
  }
}

TEST_F(HotKeys, TextsOfCombinations) {
  wchar_t buf[64];
  std::wstring ctrl = GetText(8406), shift = GetText(8405), alt = GetText(8407), f = GetText(8401);
  struct Case {
    int mods, key, longForm;
    std::wstring want;
  } const kCases[] = {
      {N | C, VK_F3, 1, ctrl + L"+" + f + L"3"},
      {N | C, VK_F3, 0, L"^" + f + L"3"},  // lower-cased without Shift
      {C, 'K', 0, L"^k"},
      {S | C, 'K', 0, L"^K"},
      {A, 'X', 1, alt + L"+X"},
      {N | S, VK_DELETE, 1, shift + L"+" + GetText(8419)},
      {N | A, VK_NUMPAD3, 1, alt + L"+" + GetText(8380) + L"3" + GetText(8381)},
      {N, 0xE5, 1, L"00e5h"},
  };
  for (const Case& c : kCases) {
    ASSERT_EQ(HotKeyText(c.mods, c.key, buf, c.longForm, 64), 0);
    std::wstring want = c.want;
    if (!c.longForm)
      for (wchar_t& ch : want) ch = (c.mods & S) ? (wchar_t)towupper(ch) : (wchar_t)towlower(ch);
    EXPECT_EQ(std::wstring(buf), want) << c.mods << " " << c.key;
  }
  EXPECT_EQ(HotKeyText(N | C, VK_F3, nullptr, 1, 64), -1);
  EXPECT_EQ(HotKeyText(N | C, VK_F3, buf, 1, (int)ctrl.size() + 2), -2);
  EXPECT_EQ(HotKeyText(C, 'K', buf, 0, 2), -2);
  // The menus show the first binding in the long form; a command without one shows nothing.
  EXPECT_EQ(MenuHotKeyText(400, buf, 64), 0);
  EXPECT_EQ(std::wstring(buf), ctrl + L"+" + f + L"3");
  EXPECT_NE(MenuHotKeyText(256, buf, 64), 0);
  // The status fields' tooltips name the first binding in brackets: field 4 runs 593 (F7).
  wchar_t tip[200];
  ASSERT_EQ(FieldTipText(4, tip, 200), 0);
  EXPECT_EQ(std::wstring(tip), std::wstring(GetText(1424)) + L" [" + f + L"7]");
}

int gRan = 0;

// The message loop's Alt routing: a taken Alt combination is taken whole (its release, and Alt's release, which would
// put the keyboard into the menu bar); Alt alone, and Alt with a key that no hot key takes, still reach the menus.
TEST_F(HotKeys, AnAltHotKeyIsTakenWholeAndAltAloneStillOpensTheMenuBar) {
  TestEditWnd edit;
  ASSERT_GE(edit.slot(), 0);
  const LPARAM alt = 1 << 29, up = (LPARAM)0xC0000000;
  const struct {
    UINT msg;
    WPARAM key;
    LPARAM flags;
    int taken;
    const char* what;
  } kSteps[] = {
      {WM_SYSKEYDOWN, VK_MENU, alt, 0, "Alt pressed"},
      {WM_SYSKEYDOWN, VK_LEFT, alt, 1, "Alt+Left, a hot key"},
      {WM_SYSKEYUP, VK_LEFT, alt | up, 1, "its release"},
      {WM_SYSKEYUP, VK_MENU, up, 1, "Alt's release"},
      {WM_SYSKEYDOWN, VK_MENU, alt, 0, "Alt alone"},
      {WM_SYSKEYUP, VK_MENU, up, 0, "its release, into the menu bar"},
      {WM_SYSKEYDOWN, VK_MENU, alt, 0, "Alt again"},
      {WM_SYSKEYDOWN, VK_LEFT, alt, 1, "Alt+Left"},
      {WM_SYSKEYDOWN, 'F', alt, 0, "Alt+F, a menu's letter, Alt still held"},
      {WM_SYSCHAR, 'f', alt, 0, "its character"},
      {WM_SYSKEYUP, VK_MENU, up, 0, "Alt's release after it"},
  };
  for (const auto& k : kSteps) {
    MSG m = {edit.get(), k.msg, k.key, k.flags};
    EXPECT_EQ(TakeAltKey(&m), k.taken) << k.what;
  }
}

TEST_F(HotKeys, PrefixesAndBuiltinKeys) {
  TestEditWnd edit;
  ASSERT_GE(edit.slot(), 0);
  ASSERT_EQ(GetActiveEditWnd(), edit.slot());
  EditView* v = GetEditView(edit.slot());
  v->cursorX = 1000, v->cursorY = 2000, v->level = -2;

  // Ctrl K 3 stores the cursor as mark 3; Ctrl Q 3 goes back to it.
  EXPECT_EQ(HotKey('K', N | C, 1), 1);
  EXPECT_EQ(GetKeyPrefix(), 1);
  EXPECT_EQ(HotKey('3', N, 1), 1);
  EXPECT_EQ(GetKeyPrefix(), 0);
  int x, y, z;
  uint32_t alarm = 1;
  ASSERT_EQ(GetPosMark(3, &x, &y, &z, nullptr, &alarm), 0);
  EXPECT_EQ(x, 1000);
  EXPECT_EQ(y, 2000);
  EXPECT_EQ(z, -2);
  EXPECT_EQ(alarm, 0u);
  v->cursorX = 5, v->cursorY = 6, v->level = 0;
  EXPECT_EQ(HotKey('Q', N | C, 1), 1);
  EXPECT_EQ(GetKeyPrefix(), 2);
  EXPECT_EQ(HotKey('3', N, 1), 1);
  EXPECT_EQ(v->cursorX, 1000);
  EXPECT_EQ(v->cursorY, 2000);
  EXPECT_EQ(v->level, -2);

  // Ctrl K B and Ctrl Q K: a block corner set from the cursor, the other corner gone to.
  SetBlock(10, 20, 0, 30, 40, -1, 0);
  HotKey('K', N | C, 1);
  HotKey('B', N, 1);
  int c[6];
  GetBlockCorners(&c[0], &c[1], &c[2], &c[3], &c[4], &c[5]);
  EXPECT_EQ(c[0], 1000);
  EXPECT_EQ(c[3], 30);
  HotKey('Q', N | C, 1);
  HotKey('K', N, 1);
  EXPECT_EQ(v->cursorX, 30);
  EXPECT_EQ(v->cursorY, 40);
  EXPECT_EQ(v->level, -1);

  // A corner set by Ctrl K B or Ctrl K K shows the mark, hidden or not, as the context menu's corner items do.
  for (int key : {'B', 'K'}) {
    BlockMode(0);
    ASSERT_NE(BlockMode(3), 1);
    HotKey('K', N | C, 1);
    HotKey(key, N, 1);
    EXPECT_EQ(BlockMode(3), 1) << (char)key;
  }

  // Ctrl K X is no follow-up: the click, nothing stored, the prefix gone.
  EXPECT_EQ(SecondKey('X', 1, 1), 0);
  HotKey('K', N | C, 1);
  HotKey(VK_F24, N, 1);
  EXPECT_EQ(GetKeyPrefix(), 0);
  GetPosMark(3, &x, &y, &z, nullptr, nullptr);
  EXPECT_EQ(x, 1000);

  // The codes past 'Z' are no letters: numpad 2 and 8 and numpad + (0x62, 0x68, 0x6B) are not B, H and K
  // after either prefix. They click and leave the block and the cursor as they were.
  SetBlock(10, 20, 0, 30, 40, -1, 0);
  BlockMode(0);
  const int shownBefore = BlockMode(3);
  v->cursorX = 7, v->cursorY = 8, v->level = 0;
  for (int prefix : {1, 2})
    for (int key : {VK_NUMPAD2, VK_NUMPAD8, VK_ADD}) EXPECT_EQ(SecondKey(key, 1, prefix), 0) << prefix << " " << key;
  GetBlockCorners(&c[0], &c[1], &c[2], &c[3], &c[4], &c[5]);
  EXPECT_EQ(std::vector<int>(c, c + 6), (std::vector<int>{10, 20, 0, 30, 40, -1}));
  EXPECT_EQ(BlockMode(3), shownBefore);
  EXPECT_EQ(v->cursorX, 7);
  EXPECT_EQ(v->cursorY, 8);

  // Digits place palette symbols (into the raster) only while no hot key is bound to them.
  ASSERT_EQ(NetzInit(), 0);
  EXPECT_EQ(HotKey('7', N, 1), 1);
  EXPECT_EQ(HotKey(VK_NUMPAD7, N, 1), 1);
  EXPECT_EQ(HotKey(VK_F24, N, 1), 0);
  EXPECT_EQ(HotKey('7', N | C, 1), 0);
  CommandFn old = SetCommandHandler(256, [](int) { gRan++; });
  gRan = 0;
  ASSERT_EQ(SetHotKey(FindHotKeyCmd(256), 1, N, '7'), -1);
  EXPECT_EQ(HotKey('7', N, 1), 1);
  EXPECT_EQ(gRan, 1);
  SetCommandHandler(256, old);
  NetzClear();

  // A followed train: the zoom keys and the keys of the menu bar (with Alt, F10) keep following, any other
  // key holds the view, Esc follows again.
  SetFollowState(1);
  SetFollowWnd(edit.slot());
  struct Follow {
    int vk, mods, after;
  } const kFollow[] = {{VK_ADD, N, 1},     {187, N, 1},     {VK_SHIFT, N, 1},         {VK_ESCAPE, N, 1},
                       {'V', N | A, 1},    {VK_F10, N, 1},  {VK_F10, N | S, 1}, {VK_LEFT, N, 2},
                       {VK_MULTIPLY, N, 2}, {VK_ESCAPE, N, 1}, {'V', N, 2},             {VK_ESCAPE, N, 1}};
  for (const Follow& f : kFollow) {
    BuiltinKey(f.vk, f.mods, 1);
    EXPECT_EQ(GetFollowState(), f.after) << f.vk << " " << f.mods;
  }
  // A train followed in another window: a key here leaves that window following.
  SetFollowWnd(edit.slot() == 0 ? 1 : 0);
  BuiltinKey('V', N, 1);
  EXPECT_EQ(GetFollowState(), 1);
  EndFollowZug();

  // From the main window no built-in key works while an edit window is active.
  EXPECT_EQ(BuiltinKey('8', N, 0), 0);
  // Ctrl K from the main window is an ordinary command, no prefix.
  HotKey('K', N | C, 0);
  EXPECT_EQ(GetKeyPrefix(), 0);
}

TEST(KeyFilter, WhatTheHookForwardsAndConsumes) {
  ASSERT_NE(TestMainWindow(), nullptr);
  ASSERT_EQ(GetActiveDlg(), nullptr);
  struct Case {
    int code;
    UINT msg;
    WPARAM key;
    int capture;
    LRESULT want;
  } const kCases[] = {
      {MSGF_DIALOGBOX, WM_KEYDOWN, 'A', 0, 0},        // to the dialog, which still sees it
      {MSGF_DIALOGBOX, WM_KEYDOWN, VK_UP, 0, 0},      // no dialog to take the spin key
      {MSGF_MENU, WM_KEYDOWN, VK_DELETE, 0, 0},       // other keys of a menu are its own
      {MSGF_DIALOGBOX, WM_KEYDOWN, VK_TAB, 0, 0},     // not forwarded
      {MSGF_DIALOGBOX, WM_KEYDOWN, VK_TAB, 1, 1},     // captured: consumed
      {MSGF_DIALOGBOX, WM_SYSKEYDOWN, VK_F4, 1, 1},
      {MSGF_DIALOGBOX, WM_SYSKEYDOWN, VK_F4, 0, 0},
      {MSGF_MENU, WM_KEYDOWN, 'Z', 1, 1},
      {MSGF_DIALOGBOX, WM_CHAR, 'a', 1, 0},
      {-1, WM_KEYDOWN, VK_F1, 1, 0},                  // negative codes only pass on
  };
  for (const Case& c : kCases) {
    SetKeyCapture(c.capture);
    MSG m = {};
    m.message = c.msg;
    m.wParam = c.key;
    EXPECT_EQ(FilterFunc(c.code, 0, reinterpret_cast<LPARAM>(&m)), c.want) << c.code << " " << c.msg << " " << c.key;
  }
  SetKeyCapture(0);
}

/** Runs a dialog of the engine and, once it is up, the test's script; a watchdog ends a stuck one. */
std::function<void(HWND)> gScript;
int gCommand99 = 0;

INT_PTR CALLBACK ScriptDlg(HWND h, UINT m, WPARAM w, LPARAM l) {
  if (m == WM_INITDIALOG) {
    INT_PTR r = DlgF_Einfach(h, m, w, l);
    PostMessageW(h, WM_APP, 0, 0);
    SetTimer(h, 1, 20000, nullptr);
    return r;
  }
  if (m == WM_TIMER && w == 1) {
    EndDialog(h, 9999);
    return TRUE;
  }
  if (m == WM_APP) {
    if (gScript) gScript(h);
    return TRUE;
  }
  if (m == WM_COMMAND && LOWORD(w) == 99) {
    gCommand99++;
    EndDialog(h, IDOK);
    return TRUE;
  }
  return DlgF_Einfach(h, m, w, l);
}

#pragma pack(push, 1)
struct SmallDesc {
  DlgCaptionItem cap;
  DlgByteItem ok, cancel, end;
};
#pragma pack(pop)

TEST(KeyFilter, CtrlF1InADialogSendsCommand99) {
  ASSERT_NE(TestMainWindow(), nullptr);
  ASSERT_EQ(InstallKeyFilter(), 0);
  SmallDesc d = {};
  d.cap.type = DLG_CAPTION_ID;
  d.cap.textId = 8104;
  d.cap.help = 50000;
  d.cap.focus = -1;
  d.ok.type = DLG_OK;
  d.cancel.type = DLG_CANCEL;
  d.end.type = DLG_END;
  gCommand99 = 0;
  gScript = [](HWND dlg) {
    BYTE keys[256];
    GetKeyboardState(keys);
    keys[VK_CONTROL] = 0x80;
    SetKeyboardState(keys);
    PostMessageW(dlg, WM_KEYDOWN, VK_F1, 1);
  };
  int r = RunDialog(hMainWnd, 9001, ScriptDlg, reinterpret_cast<DlgDesc*>(&d));
  gScript = nullptr;
  BYTE keys[256];
  GetKeyboardState(keys);
  keys[VK_CONTROL] = 0;
  SetKeyboardState(keys);
  RemoveKeyFilter();
  EXPECT_EQ(gCommand99, 1);
  EXPECT_EQ(r, 2);
}

}  // namespace
