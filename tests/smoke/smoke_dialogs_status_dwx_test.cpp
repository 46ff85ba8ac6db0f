// What users met in the started program: the status report of a layout never saved and of an empty one; a Dwx rule
// that sends trains back to their home line ("L=*") typed, shown again, copied and pasted; the notation lists of the
// Dwx dialog with the not-equal operator "#".
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/text.h"
#include "smoke/smoke_program.h"
#include "smoke/smoke_win.h"
#include "support/test_util.h"

namespace {

/** Lines of a text ended by CR LF. */
std::vector<std::wstring> Lines(const std::wstring& text) {
  std::vector<std::wstring> out;
  for (size_t at = 0, end; at < text.size(); at = end + 2) {
    end = text.find(L"\r\n", at);
    if (end == std::wstring::npos) end = text.size();
    out.push_back(text.substr(at, end - at));
  }
  return out;
}

/**
 * Info > Status information, its report copied with the dialog's Copy button and read off the clipboard; the dialog
 * shown is kept as a review picture, then closed with OK.
 */
std::vector<std::wstring> StatusReport(const Program& p, const wchar_t* picture) {
  PutClipboardText(L"-");
  PostMessageW(p.main, WM_COMMAND, MAKEWPARAM(417, 0), 0);
  HWND d = DialogWith(p.pi.dwProcessId, 590);
  EXPECT_NE(d, nullptr) << "no status report";
  if (!d) return {};
  WriteScreenPicture(picture);
  PostMessageW(d, WM_COMMAND, MAKEWPARAM(104, BN_CLICKED), (LPARAM)GetDlgItem(d, 104));
  std::wstring text;
  EXPECT_TRUE(WaitFor([&] { return (text = ClipboardText()) != L"-" && !text.empty(); })) << "the report was not copied";
  EXPECT_TRUE(Press(d, IDOK));
  return Lines(text);
}

/** File > New as a user gives it: the event log's question goes on, the save question gets No, the scale OK. */
void FileNew(const Program& p) {
  PostMessageW(p.main, WM_COMMAND, MAKEWPARAM(256, 0), 0);
  ASSERT_TRUE(WaitFor([&] {
    HWND d = FindWindowOf(p.pi.dwProcessId, L"#32770", 0, true);
    if (!d || !WaitAnswering(d)) return false;
    if (CaptionEndsWith(d, L"298")) return !Press(d, 120);
    if (CaptionEndsWith(d, L"299")) return !Press(d, IDNO);
    return Press(d, IDOK);  // the layout's scale
  })) << "File > New does not end";
}

// The demo has never been saved: its report says "not saved yet", not that its time stamp is unknown, and names its
// short description. After File > New the extent says there are no cells rather than giving -1 bounds.
TEST(StatusReport, UnsavedAndEmptyLayoutsSaySoInWords) {
  Folder(L"r76_status\\");
  Program p(L"r76_status\\", L"/Q /STOP");
  ASSERT_TRUE(p.Ok());
  const std::wstring saved = GetText(18887), label = GetText(18876);
  std::vector<std::wstring> l = StatusReport(p, L"r76_status_demo.bmp");
  ASSERT_GT(l.size(), 40u);
  EXPECT_EQ(l[1], saved + L" " + GetText(18883));
  EXPECT_EQ(l[3].compare(0, label.size(), label), 0) << Narrow(l[3]);
  FileNew(p);
  l = StatusReport(p, L"r76_status_new.bmp");
  ASSERT_GT(l.size(), 40u);
  EXPECT_EQ(l[1], saved + L" " + GetText(18883));
  EXPECT_EQ(l[3], label + L" " + GetText(11061));
  EXPECT_EQ(l[36], GetText(18848));
  EXPECT_EQ(l[37], GetText(18849));
  EXPECT_EQ(l[38], GetText(18850));
}

// A Dwx point placed from the palette: its dialog lists the not-equal operator as "#"; "*(L=*)", which sends a train
// back to its home line, is taken; the point copied and pasted beside keeps it, and its dialog shows it and takes OK.
TEST(DwxHomeLine, HomeLineRuleTypedCopiedAndPasted) {
  Folder(L"r76_dwx\\");
  Program p(L"r76_dwx\\", L"/Q /STOP");
  ASSERT_TRUE(p.Ok());
  const DWORD pid = p.pi.dwProcessId;
  ASSERT_TRUE(GoToCell(p, 32766, 32769));  // an empty cell inside the demo's ring
  p.Command(p.main, 631);                  // the palette row of Dwx points
  ASSERT_TRUE(Foreground(p.edit));
  HWND d = PlaceAskingBox(p, 1);
  ASSERT_TRUE(d && GetDlgItem(d, 141)) << "no Dwx dialog";
  HWND legend = GetDlgItem(d, 590);
  std::wstring operators;
  for (int i = 0, n = (int)SendMessageW(legend, LB_GETCOUNT, 0, 0); i < n; i++) {
    wchar_t row[400] = L"";
    if (SendMessageW(legend, LB_GETTEXTLEN, i, 0) < 400) SendMessageW(legend, LB_GETTEXT, i, (LPARAM)row);
    if (wcsstr(row, GetText(21920))) operators = row;
  }
  EXPECT_EQ(std::count(operators.begin(), operators.end(), L'#'), 2) << Narrow(operators);
  EXPECT_EQ(operators.find(L'?'), std::wstring::npos) << Narrow(operators);
  SetDlgItemTextW(d, 141, L"*(L=*)");
  WriteScreenPicture(L"r76_dwx_typed.bmp");
  ASSERT_TRUE(Press(d, IDOK));
  std::vector<std::wstring> boxes;
  CommandAnsweringBoxes(pid, p.main, -1, &boxes);
  for (const std::wstring& c : boxes) ADD_FAILURE() << "a box after OK: " << Narrow(c);
  // Copied (no block: the cell at the cursor, which placing moved on) and pasted two cells to the right.
  ASSERT_TRUE(GoToCell(p, 32766, 32769));
  PutClipboardText(L"-");
  p.Command(p.main, 508);
  ASSERT_TRUE(WaitFor([&] { return ClipboardText().find(L"DWX_A") != std::wstring::npos; })) << "nothing copied";
  EXPECT_NE(ClipboardText().find(L"\r\n*(L=*)\r\n"), std::wstring::npos) << Narrow(ClipboardText());
  ASSERT_TRUE(GoToCell(p, 32768, 32769));
  p.Command(p.main, 509);
  CommandAnsweringBoxes(pid, p.main, -1, &boxes);
  for (const std::wstring& c : boxes) ADD_FAILURE() << "a box after the paste: " << Narrow(c);
  HWND pasted = PropertiesAt(p, 32768, 32769, 141);
  ASSERT_TRUE(pasted && GetDlgItem(pasted, 141)) << "no Dwx dialog at the pasted point";
  wchar_t shown[64] = L"";
  GetDlgItemTextW(pasted, 141, shown, 64);
  EXPECT_STREQ(shown, L"*(L=*)");
  WriteScreenPicture(L"r76_dwx_pasted.bmp");
  ASSERT_TRUE(Press(pasted, IDOK));
  CommandAnsweringBoxes(pid, p.main, -1, &boxes);
  for (const std::wstring& c : boxes) ADD_FAILURE() << "a box after OK on the pasted point: " << Narrow(c);
}

}  // namespace
