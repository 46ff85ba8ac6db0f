// The program icons: the shipped files are what their generator makes, the system takes each one at its size and
// draws it in the colours it was drawn in.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "support/test_util.h"
#include "tools/icongen/icongen.h"

namespace {

/** The colour (0xRRGGBB) the system draws at (x, y) of an icon drawn at its own size n on black. */
uint32_t DrawnPixel(HICON icon, int n, int x, int y) {
  BITMAPINFO bi = {};
  bi.bmiHeader = {sizeof(BITMAPINFOHEADER), n, -n, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
  void* bits = nullptr;
  HDC dc = CreateCompatibleDC(nullptr);
  HBITMAP bmp = CreateDIBSection(dc, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
  if (!bmp) {
    DeleteDC(dc);
    return 0xFFFFFFFF;
  }
  HGDIOBJ old = SelectObject(dc, bmp);
  DrawIconEx(dc, 0, 0, icon, n, n, 0, nullptr, DI_NORMAL);
  GdiFlush();
  const uint32_t v = static_cast<const uint32_t*>(bits)[y * n + x] & 0xFFFFFF;
  SelectObject(dc, old);
  DeleteObject(bmp);
  DeleteDC(dc);
  return v;
}

TEST(IconFiles, ShippedFilesAreTheGeneratorsOutput) {
  const wchar_t* d = _wgetenv(L"ZORV_TEST_DATA");
  ASSERT_NE(d, nullptr) << "ZORV_TEST_DATA is not set";
  std::wstring dir = std::wstring(d) + L"\\..\\..\\resources\\icons\\";
  std::vector<IconFile> made = GenerateIcons();
  EXPECT_EQ(FolderNames(dir).size(), made.size());
  // A pixel of each picture: the viewer's navy tile, the editor's red train on its green tile.
  struct Sample {
    const char* name;
    int size, x, y;
    uint32_t rgb;
  } samples[] = {
      {"zorvview.ico", 32, 1, 16, 0x000080},
      {"zorvsim.ico", 32, 16, 16, 0xFF0000}, {"zorvsim.ico", 32, 1, 16, 0x008000},
      {"zorvsim16.ico", 16, 8, 8, 0xFF0000}, {"zorvsim16.ico", 16, 1, 8, 0x008000},
  };
  for (const Sample& s : samples) {
    const IconFile* f = nullptr;
    for (const IconFile& m : made)
      if (m.name == s.name) f = &m;
    ASSERT_NE(f, nullptr) << s.name << " is not made";
    std::wstring name(f->name.begin(), f->name.end());
    EXPECT_TRUE(ReadFileBytes(dir + name) == f->bytes) << f->name;
    // The directory names the picture's size; the picture after it makes an icon the system accepts.
    ASSERT_GT(f->bytes.size(), 22u);
    EXPECT_EQ(f->bytes[6], s.size) << f->name;
    HICON icon = CreateIconFromResourceEx(const_cast<BYTE*>(f->bytes.data() + 22), (DWORD)(f->bytes.size() - 22), TRUE,
                                          0x00030000, s.size, s.size, 0);
    ASSERT_NE(icon, nullptr) << f->name;
    EXPECT_EQ(DrawnPixel(icon, s.size, s.x, s.y), s.rgb) << f->name << " at " << s.x << "," << s.y;
    DestroyIcon(icon);
  }
}

}  // namespace
