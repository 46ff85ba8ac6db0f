// What users met in the started program: a grid spacing and a buffer stop's wait kept beyond their fields, their
// dialogs confirmed to change something else.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>

#include "objects/prell.h"
#include "smoke/smoke_layout.h"
#include "smoke/smoke_program.h"
#include "smoke/smoke_win.h"
#include "support/test_util.h"
#include "views/tiledraw.h"

namespace {

const CellCode kPrell = 168;  // a buffer stop symbol

std::wstring FieldText(HWND dlg, int id) {
  wchar_t t[64] = L"";
  GetDlgItemTextW(dlg, id, t, 64);
  return t;
}

/**
 * OK pressed in the dialog (known by its control) that shows 1000 in the field: the numbered box comes, then the
 * dialog again with the field as it was, brought above the program's always-on-top windows and written for
 * review (name_box.bmp, name_again.bmp); Cancel then.
 */
void RefusedAndShownAgain(DWORD pid, HWND dlg, int known, int field, const wchar_t* box, const std::wstring& name) {
  PostMessageW(dlg, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), (LPARAM)GetDlgItem(dlg, IDOK));
  HWND b = BoxNumbered(pid, box);
  ASSERT_NE(b, nullptr) << name << ": the value is taken without a word";
  WriteScreenPicture(name + L"_box.bmp");
  ASSERT_TRUE(Press(b, IDOK));
  dlg = DialogWith(pid, known);
  ASSERT_NE(dlg, nullptr) << name << ": the dialog does not come again";
  EXPECT_EQ(FieldText(dlg, field), L"1000") << name;
  SetWindowPos(dlg, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  Sleep(300);  // drawn
  WriteScreenPicture(name + L"_again.bmp");
  ASSERT_TRUE(Press(dlg, IDCANCEL));
}

}  // namespace

// The layout keeps a major grid spacing of 1000 cells and a buffer stop waiting 1000 (both beyond their fields of
// three digits). The user opens the scale and grid dialog and changes only the scale, then the buffer stop's dialog
// and changes only its kind, and presses OK each time: the value is refused with its message and stays as it was,
// never cut to 100.
TEST(ValuesBeyondFields, ValuesBeyondTheirFieldsAreRefusedNotCut) {
  SaveLayout(Folder(L"r88_wide\\"), L"wide.nt3", [] {
    RasterGrid g;
    GetRasterGrid(&g);
    g.majorX = 1000;
    ASSERT_EQ(SetRasterGrid(&g), 0);
    SetNetz(2, 2, 0, kPrell);
    ASSERT_EQ(SetPrell(2, 2, 0, 0, 1000), 0);
  });
  ASSERT_FALSE(HasFatalFailure());
  Program p(L"r88_wide\\", L"wide.nt3 /Q /STOP");
  ASSERT_TRUE(p.Ok());
  const DWORD pid = p.pi.dwProcessId;

  PostMessageW(p.main, WM_COMMAND, MAKEWPARAM(388, 0), 0);
  HWND grid = DialogWith(pid, 146);
  ASSERT_NE(grid, nullptr) << "no scale and grid dialog";
  EXPECT_EQ(FieldText(grid, 143), L"1000");
  SetDlgItemTextW(grid, 140, L"50");
  RefusedAndShownAgain(pid, grid, 146, 143, L"337", L"r88_grid_spacing");
  ASSERT_FALSE(HasFatalFailure());
  PostMessageW(p.main, WM_COMMAND, MAKEWPARAM(388, 0), 0);
  grid = DialogWith(pid, 146);
  ASSERT_NE(grid, nullptr);
  EXPECT_EQ(FieldText(grid, 143), L"1000") << "the spacing was stored cut";
  EXPECT_EQ(FieldText(grid, 140), L"64") << "the scale was stored although the dialog was refused";
  ASSERT_TRUE(Press(grid, IDCANCEL));

  HWND prell = PropertiesAt(p, 2, 2, 290);
  ASSERT_NE(prell, nullptr) << "no buffer stop dialog";
  EXPECT_EQ(FieldText(prell, 140), L"1000");
  SendMessageW(prell, WM_VSCROLL, MAKEWPARAM(SB_LINEDOWN, 0), (LPARAM)GetDlgItem(prell, 340));  // another kind
  RefusedAndShownAgain(pid, prell, 290, 140, L"385", L"r88_buffer_stop_wait");
  ASSERT_FALSE(HasFatalFailure());
  prell = PropertiesAt(p, 2, 2, 290);
  ASSERT_NE(prell, nullptr);
  EXPECT_EQ(FieldText(prell, 140), L"1000") << "the wait was stored cut";
  ASSERT_TRUE(Press(prell, IDCANCEL));
}
