// What the option dialog tests share: a main window to own the dialogs, recorded message boxes, and
// runners for the option dialogs' seam (a script on the descriptor alone, or on the real dialog).
#pragma once
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <cwchar>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "dialogs/dlg_zug.h"
#include "dialogs/optdlg.h"
#include "network/depref.h"
#include "platform/msgbox.h"
#include "ui/dialog.h"
#include "shell/startup.h"
#include "ui/wndslots.h"
#include "views/viewrec.h"
#include "support/dibcanvas.h"
#include "support/test_util.h"

namespace dlgfix {

/** One opening of a dialog through the seam: its template and the control focused first. */
struct Opened {
  int templ;
  int focus;
};
inline std::vector<Opened> gOpened;
inline std::vector<int> gBoxes;  // numbers of the boxes shown
/** Answers the n-th opening (0-based) from its descriptor: the dialog's result. */
inline std::function<int(int n, DlgDesc* desc)> gDescScript;
/** Runs on the real dialog once it is up; must end it. */
inline std::function<void(HWND dlg)> gWndScript;
inline DLGPROC gRealProc = nullptr;

inline int RecordBox(HWND, const wchar_t*, const wchar_t*, uint16_t helpId, int) {
  gBoxes.push_back(helpId - 50000);
  return MSG_OK;
}

/** What the engine can answer: 2 OK, 1 Cancel (also Close and any other ending), 3 Yes, 4 No, the rest as they are. */
inline bool EngineAnswer(int r) {
  return (r >= 1 && r <= 4) || (r >= 103 && r <= 105) || (r >= 120 && r <= 137) || r == 590 || r == 591;
}

/**
 * The values a dialog reads back (list and combo selections, radio and check flags, edit and combo texts),
 * kept so that a cancelled run leaves them as they were, as the engine does.
 */
class ReadBackValues {
 public:
  explicit ReadBackValues(DlgDesc* desc) {
    for (uint8_t* item = desc; item; item = DlgNextItem(item)) {
      const int type = item[0];
      if (type < DLG_LIST || type > DLG_CHECK) continue;
      Kept k{item, std::vector<uint8_t>(item, item + DlgItemSize(type)), nullptr, {}};
      wchar_t* buf = nullptr;
      int32_t cap = 0;
      if (type == DLG_EDIT) buf = DlgItemAs<DlgEditItem>(item).buffer, cap = DlgItemAs<DlgEditItem>(item).capacity;
      if (type == DLG_COMBO) buf = DlgItemAs<DlgComboItem>(item).buffer, cap = DlgItemAs<DlgComboItem>(item).capacity;
      if (buf && cap > 0) k.buf = buf, k.text.assign(buf, buf + cap);
      kept_.push_back(std::move(k));
    }
  }
  void Restore() const {
    for (const Kept& k : kept_) {
      std::copy(k.bytes.begin(), k.bytes.end(), k.item);
      std::copy(k.text.begin(), k.text.end(), k.buf);
    }
  }

 private:
  struct Kept {
    uint8_t* item;
    std::vector<uint8_t> bytes;
    wchar_t* buf;
    std::vector<wchar_t> text;
  };
  std::vector<Kept> kept_;
};

/**
 * Stands in for the engine without a window: the script edits the descriptor as the user would and
 * answers with the engine's result. As with the engine, a Cancel (1) writes nothing back.
 */
inline int DescRunner(HWND, int templ, DLGPROC, DlgDesc* desc) {
  gOpened.push_back({templ, DlgItemAs<DlgCaptionItem>(desc).focus});
  if (!gDescScript) return 1;
  const ReadBackValues before(desc);
  const int r = gDescScript((int)gOpened.size() - 1, desc);
  EXPECT_TRUE(EngineAnswer(r)) << "dialog " << templ << ": the engine never answers " << r;
  if (r == 1) before.Restore();
  return r;
}

const UINT_PTR kWatchdog = 0x5A5A;

/** The dialog's own procedure, and once it is up the test's script; a watchdog ends a stuck one. */
inline INT_PTR CALLBACK ScriptProc(HWND h, UINT m, WPARAM w, LPARAM l) {
  if (m == WM_INITDIALOG) {
    INT_PTR r = gRealProc(h, m, w, l);
    PostMessageW(h, WM_APP, 0, 0);
    SetTimer(h, kWatchdog, 2 * kWaitMs, nullptr);  // ends only a stuck dialog: a slow machine may take its time
    return r;
  }
  if (m == WM_TIMER && w == kWatchdog) {
    KillTimer(h, kWatchdog);
    EndDialog(h, 2);  // cancel
    ADD_FAILURE() << "the script did not end the dialog";
    return TRUE;
  }
  if (m == WM_APP) {
    if (gWndScript) gWndScript(h);
    return TRUE;
  }
  return gRealProc(h, m, w, l);
}

inline int WndRunner(HWND parent, int templ, DLGPROC proc, DlgDesc* desc) {
  gOpened.push_back({templ, DlgItemAs<DlgCaptionItem>(desc).focus});
  gRealProc = proc;
  return RunDialog(parent, templ, ScriptProc, desc);
}

/**
 * A script for the real dialog: records the text of the control at each showing, presses OK at the first
 * and Cancel at the next (a user who confirms the dialog as it opened, then gives up after its message).
 */
inline std::function<void(HWND)> OkAsOpenedThenCancel(int control, std::vector<std::wstring>* shown) {
  return [control, shown](HWND dlg) {
    wchar_t t[64] = L"";
    GetDlgItemTextW(dlg, control, t, 64);
    shown->push_back(t);
    const int button = shown->size() == 1 ? 1 : 2;
    SendMessageW(dlg, WM_COMMAND, MAKEWPARAM(button, BN_CLICKED), (LPARAM)GetDlgItem(dlg, button));
  };
}

/** Radio or check box of a descriptor: ticked? */
inline bool Checked(DlgDesc* desc, int control) {
  const uint8_t* item = DlgFindItem(desc, control);
  EXPECT_NE(item, nullptr) << control;
  return item && (DlgItemAs<DlgButtonItem>(item).flags & DLG_BTN_CHECKED);
}
/** Ticks or clears a radio or check box in the descriptor, as the dialog would write it back. */
inline void Tick(DlgDesc* desc, int control, bool on) {
  uint8_t* item = DlgFindItem(desc, control);
  ASSERT_NE(item, nullptr) << control;
  DlgPutField(item, offsetof(DlgButtonItem, flags), (uint8_t)(on ? DLG_BTN_CHECKED : 0));
}
/** Ticks one radio of the range first..last and clears the others. */
inline void Choose(DlgDesc* desc, int first, int last, int control) {
  for (int r = first; r <= last; r++) Tick(desc, r, r == control);
}
/** The checked radio of a range, 0 for none, -1 for more than one. */
inline int CheckedRadio(DlgDesc* desc, int first, int last) {
  int found = 0;
  for (int r = first; r <= last; r++)
    if (Checked(desc, r)) found = found ? -1 : r;
  return found;
}
/** The text buffer of an edit item. */
inline wchar_t* EditBuf(DlgDesc* desc, int control) {
  const uint8_t* item = DlgFindItem(desc, control);
  if (!item || item[0] != DLG_EDIT) return nullptr;
  return DlgItemAs<DlgEditItem>(item).buffer;
}

/** The train dialog's fields as they pass every check: train 7 of line S1 with the given home depot. */
inline ZugDlgFields& SoundTrainFields(const wchar_t* homeDepot) {
  ZugDlgFields& f = *GetZugDlgFields();
  f = ZugDlgFields{};
  wcscpy(f.line, L"S1");
  wcscpy(f.curLine, L"S1");
  wcscpy(f.number, L"7");
  wcscpy(f.homeDepot, homeDepot);
  wcscpy(f.maxSpeed, L"30");
  wcscpy(f.dwellMin, L"20");
  wcscpy(f.dwellMax, L"40");
  wcscpy(f.split, L"0");
  return f;
}

/** Owner window, recorded boxes and an emptied seam for each test; everything put back at the end. */
class OptDlgTest : public ::testing::Test {
 protected:
  void SetUp() override {
    main_ = CreateWindowW(L"STATIC", L"main", WS_OVERLAPPED, 0, 0, 50, 50, nullptr, nullptr, nullptr, nullptr);
    savedMain_ = hMainWnd;
    hMainWnd = main_;
    gOpened.clear();
    gBoxes.clear();
    gDescScript = nullptr;
    gWndScript = nullptr;
    SetMsgBoxHooks(RecordBox, nullptr);
    SetOptDlgRunner(DescRunner);
    // Refused depot references show as plain recorded boxes; the tests of the pick dialog set it themselves.
    SetDepRefPickHook(nullptr);
  }
  void TearDown() override {
    SetOptDlgRunner(nullptr);
    gDescScript = nullptr;
    gWndScript = nullptr;
    InstallLayerHooks();
    hMainWnd = savedMain_;
    DestroyWindow(main_);
  }
  HWND main_ = nullptr, savedMain_ = nullptr;
};

/** A view slot without a window made the active one (cell mode, 20 x 20 cells); put back by Restore. */
struct ActiveSlot {
  static const int kSlot = 4;
  int active = -1;
  EditView saved{};
  void Take() {
    active = GetActiveView();
    saved = *GetEditView(kSlot);
    EditView& v = *GetEditView(kSlot);
    v.viewMode = 1, v.zoom = 1, v.cellsX = 20, v.cellsY = 20;
    v.originX = v.originY = 0, v.cursorX = v.cursorY = 1, v.level = 0;
    v.history = nullptr;
    SetActiveView(kSlot);
  }
  void Restore() {
    *GetEditView(kSlot) = saved;
    SetActiveView(active);
  }
};

/**
 * Row `item` of the dialog's owner-drawn list `control` as the dialog itself draws it: a WM_DRAWITEM (not
 * selected, with the row's item data) sent to the dialog with a memory canvas of the list's client width
 * and h rows. Returns the canvas's width.
 */
inline int DrawListItemInto(HWND dlg, int control, int item, int h, std::unique_ptr<DibCanvas>* out) {
  HWND list = GetDlgItem(dlg, control);
  RECT lr{};
  GetClientRect(list, &lr);
  out->reset(new DibCanvas(lr.right, h, 0));
  DRAWITEMSTRUCT di{};
  di.CtlType = ODT_LISTBOX, di.CtlID = (UINT)control, di.itemID = (UINT)item, di.itemAction = ODA_DRAWENTIRE;
  di.hwndItem = list, di.hDC = (*out)->dc(), di.rcItem = {0, 0, lr.right, h};
  di.itemData = (ULONG_PTR)SendMessageW(list, LB_GETITEMDATA, (WPARAM)item, 0);
  SendMessageW(dlg, WM_DRAWITEM, (WPARAM)control, (LPARAM)&di);
  return lr.right;
}

/** Pixels of columns x0..x1 - 1 (rows 0..h - 1) of a canvas that are not the colour bg. */
inline int InkBesides(const DibCanvas& c, int x0, int x1, int h, COLORREF bg) {
  const uint32_t fill = (uint32_t)GetRValue(bg) << 16 | (uint32_t)GetGValue(bg) << 8 | GetBValue(bg);
  int n = 0;
  for (uint32_t v : c.Rect(x0, 0, x1 - x0, h)) n += v != fill;
  return n;
}

}  // namespace dlgfix
