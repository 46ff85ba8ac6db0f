// Long texts edited in the started program and stored whole: the note of the demo's train through the train
// dialog's note button, and the description of a user symbol's picture in the graphic editor, kept by Yes to the
// question when the editor is closed. Read back from the dialogs' fields when they are opened again.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>

#include "files/datafiles.h"
#include "network/netz.h"
#include "smoke/smoke_layout.h"
#include "smoke/smoke_program.h"
#include "smoke/smoke_win.h"
#include "support/test_util.h"

namespace {

std::wstring EditText(HWND dlg, int id) {
  wchar_t buf[256] = L"";
  GetDlgItemTextW(dlg, id, buf, 256);
  return buf;
}

/** Types text into the edit field as the keyboard does, at its start (Home) or over its whole text. */
void TypeInto(HWND dlg, int id, const wchar_t* text, bool atStart) {
  HWND e = GetDlgItem(dlg, id);
  DWORD_PTR r;
  if (atStart) {
    SendMessageTimeoutW(e, WM_KEYDOWN, VK_HOME, 0, SMTO_NORMAL, kWaitMs, &r);
    SendMessageTimeoutW(e, WM_KEYUP, VK_HOME, 0xC0000000, SMTO_NORMAL, kWaitMs, &r);
  } else {
    SendMessageTimeoutW(e, EM_SETSEL, 0, -1, SMTO_NORMAL, kWaitMs, &r);
  }
  for (const wchar_t* c = text; *c; c++) SendMessageTimeoutW(e, WM_CHAR, *c, 1, SMTO_NORMAL, kWaitMs, &r);
}

/** Trains, Edit train 1 of line 1: the train dialog, or 0. */
HWND TrainDialog(const Program& p) {
  PostMessageW(p.main, WM_COMMAND, MAKEWPARAM(372, 0), 0);
  HWND ask = DialogWith(p.pi.dwProcessId, 141);
  if (!ask) return nullptr;
  SetDlgItemTextW(ask, 140, L"1");
  SetDlgItemTextW(ask, 141, L"1");
  if (!Press(ask, IDOK)) return nullptr;
  return DialogWith(p.pi.dwProcessId, 127);
}

/** The note button of the train dialog: the note's editor, or 0. */
HWND NoteEditor(const Program& p, HWND train) {
  if (!train || !Press(train, 129)) return nullptr;
  return DialogWith(p.pi.dwProcessId, 105);  // copy and paste buttons: the long-text editor
}

}  // namespace

// The demo's train gets the note "Shuttle"; opened again the note shows whole, "Fast " typed in front of it is
// stored with it, and the next opening shows "Fast Shuttle".
TEST(LongNotes, TrainNoteEditedAndStoredWhole) {
  Folder(L"r64_note\\");
  Program p(L"r64_note\\", L"/Q /STOP");
  ASSERT_TRUE(p.Ok());
  const DWORD pid = p.pi.dwProcessId;
  const struct {
    const wchar_t* typed;
    bool atStart;
    const wchar_t* shownAfter;  // at the next opening
  } kSteps[] = {{L"Shuttle", false, L"Shuttle"}, {L"Fast ", true, L"Fast Shuttle"}};
  for (const auto& s : kSteps) {
    HWND note = NoteEditor(p, TrainDialog(p));
    ASSERT_NE(note, nullptr) << "no note editor";
    TypeInto(note, 140, s.typed, s.atStart);
    ASSERT_TRUE(Press(note, IDOK));
    HWND train = DialogWith(pid, 127);
    ASSERT_NE(train, nullptr) << "the train dialog does not come back";
    ASSERT_TRUE(Press(train, IDOK));
    note = NoteEditor(p, TrainDialog(p));
    ASSERT_NE(note, nullptr);
    EXPECT_EQ(EditText(note, 140), s.shownAfter);
    WriteReviewPicture(note, L"r64_train_note.bmp");
    ASSERT_TRUE(Press(note, IDCANCEL));
    train = DialogWith(pid, 127);
    ASSERT_NE(train, nullptr);
    ASSERT_TRUE(Press(train, IDCANCEL));
  }
}

// A user symbol painted and saved in the graphic editor, then its description typed and the editor closed: Yes to
// the question whether to save writes the picture with the new description, which the editor shows when opened
// again on the symbol.
TEST(LongNotes, GraphicEditorDescriptionSavedByTheCloseQuestion) {
  const std::wstring dir = Folder(L"r64_grafed\\");
  SaveLayout(dir, L"r64.nt3", [] {
    SetUserSymFile(1, L"mine.uz1");
    SetNetz(0, 0, 0, (CellCode)(0xD900 + 7));  // under the cursor
  });
  ASSERT_FALSE(HasFatalFailure());
  Program p(L"r64_grafed\\", L"r64.nt3 /Q /STOP");
  ASSERT_TRUE(p.Ok());
  const DWORD pid = p.pi.dwProcessId;

  // Edit > Cell graphic at the cursor; a pixel in the middle of the symbol's cell painted and saved.
  PostMessageW(p.main, WM_COMMAND, MAKEWPARAM(497, 0), 0);
  HWND dlg = DialogWith(pid, 282);
  ASSERT_NE(dlg, nullptr) << "the graphic editor does not open";
  const std::wstring unchanged = Caption(dlg);
  RECT v = {};
  GetWindowRect(GetDlgItem(dlg, 282), &v);
  MapWindowPoints(nullptr, dlg, reinterpret_cast<POINT*>(&v), 2);
  // Two screen pixels a grid pixel; the view starts scrolled so that the symbol's cell (x 0..127, y 0..63) shows.
  const LPARAM at = MAKELPARAM(v.left + 2 + 2 * (64 + 128), v.top + 2 + 2 * (832 - (32 + 64) - 640));
  DWORD_PTR r;
  SendMessageTimeoutW(dlg, WM_LBUTTONDOWN, MK_LBUTTON, at, SMTO_NORMAL, kWaitMs, &r);
  SendMessageTimeoutW(dlg, WM_LBUTTONUP, 0, at, SMTO_NORMAL, kWaitMs, &r);
  ASSERT_NE(Caption(dlg), unchanged) << "the caption does not say the picture was changed";
  PostMessageW(dlg, WM_COMMAND, MAKEWPARAM(121, BN_CLICKED), (LPARAM)GetDlgItem(dlg, 121));
  ASSERT_TRUE(WaitFor([&] { return Caption(dlg) == unchanged; })) << "the picture is not saved";

  // The description typed, Close, Yes.
  TypeInto(dlg, 140, L"Signal box", false);
  ASSERT_NE(Caption(dlg), unchanged) << "a typed description does not count as a change";
  PostMessageW(dlg, WM_COMMAND, MAKEWPARAM(8, BN_CLICKED), (LPARAM)GetDlgItem(dlg, 8));
  HWND ask = BoxNumbered(pid, L"593");
  ASSERT_NE(ask, nullptr) << "no question whether to save";
  ASSERT_TRUE(Press(ask, IDYES));
  ASSERT_TRUE(WaitGone(dlg)) << "the editor stays after the save";

  // Opened again: the description saved with the picture.
  PostMessageW(p.main, WM_COMMAND, MAKEWPARAM(497, 0), 0);
  dlg = DialogWith(pid, 282);
  ASSERT_NE(dlg, nullptr) << "the graphic editor does not open again";
  EXPECT_EQ(EditText(dlg, 140), L"Signal box");
  WriteReviewPicture(dlg, L"r64_grafed_description.bmp");
  ASSERT_TRUE(Press(dlg, 8));
}
