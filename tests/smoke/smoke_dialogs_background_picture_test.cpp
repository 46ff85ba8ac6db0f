// The background picture dialog as a user meets it: a picture of 4 bits a pixel chosen through its file dialog, and
// the memory its own depth takes read back from the dialog's field.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

#include "smoke/smoke_layout.h"
#include "smoke/smoke_program.h"
#include "smoke/smoke_win.h"

namespace {

/** A BMP of w x 1 pixels at 4 bits a pixel with a palette of 16 colours. */
std::vector<unsigned char> Bmp4(uint32_t w) {
  const uint32_t row = (w * 4 / 8 + 3) & ~3u, offset = 14 + 40 + 16 * 4, size = offset + row;
  std::vector<unsigned char> b;
  auto le = [&b](uint32_t v, int n) {
    for (int i = 0; i < n; i++) b.push_back((unsigned char)(v >> (8 * i)));
  };
  b.push_back('B'), b.push_back('M');
  le(size, 4), le(0, 4), le(offset, 4);
  le(40, 4), le(w, 4), le(1, 4), le(1, 2), le(4, 2), le(0, 4), le(row, 4), le(0, 4), le(0, 4), le(16, 4), le(0, 4);
  for (int i = 0; i < 16; i++) le((uint32_t)i * 0x111111u, 4);
  b.insert(b.end(), row, 0x12);
  return b;
}

std::wstring FieldText(HWND dlg, int id) {
  wchar_t buf[128] = L"";
  GetDlgItemTextW(dlg, id, buf, 128);
  return buf;
}

}  // namespace

// 11264 pixels at 4 bits are 5.5 K, taken as 6 K: the field of the picture's own depth shows 0.01 MB, not 0.00.
TEST(BackgroundPicture, APictureOfFourBitsShowsItsMemoryToTheNearestKilobyte) {
  const std::wstring dir = Folder(L"r30_hgr\\");
  SaveLayout(dir, L"plain.nt3", [] {});
  ASSERT_FALSE(HasFatalFailure());
  WriteFileBytes(dir + L"four.bmp", Bmp4(11264));
  Program p(L"r30_hgr\\", L"plain.nt3 /Q /STOP");
  ASSERT_TRUE(p.Ok());
  ASSERT_TRUE(CaptionNames(p.main, L"plain.nt3", kWaitMs)) << "the layout is not loaded";
  const DWORD pid = p.pi.dwProcessId;

  PostMessageW(p.main, WM_COMMAND, MAKEWPARAM(389, 0), 0);
  HWND dlg = DialogWith(pid, 213);
  ASSERT_NE(dlg, nullptr) << "no background picture dialog";
  EXPECT_EQ(FieldText(dlg, 213), L"---") << "memory shown without a picture";
  ASSERT_TRUE(Press(dlg, 120));
  HWND open = FileDialogOf(pid);
  ASSERT_NE(open, nullptr) << "no file dialog";
  ASSERT_TRUE(TypeFileName(open, (dir + L"four.bmp").c_str())) << "the file dialog did not take the name";

  dlg = DialogWith(pid, 213);
  ASSERT_NE(dlg, nullptr) << "the dialog did not come back";
  EXPECT_EQ(FieldText(dlg, 193).rfind(L"11264 x 1 ", 0), 0u) << Narrow(FieldText(dlg, 193));
  const std::wstring own = FieldText(dlg, 213);
  EXPECT_TRUE(own == L"0.01" || own == L"0,01") << Narrow(own);
  // The picture once the field is drawn on the screen too.
  RECT r;
  GetWindowRect(GetDlgItem(dlg, 213), &r);
  MapWindowPoints(nullptr, dlg, (POINT*)&r, 2);
  EXPECT_FALSE(Settled(dlg, r.left, r.top, r.right - r.left, r.bottom - r.top).empty());
  WriteScreenPicture(L"r30_background.bmp");
  EXPECT_TRUE(Press(dlg, 8));
}
