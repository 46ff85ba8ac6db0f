// The viewer's program icon: the shipped file is what its generator makes, and it is a valid icon.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "support/test_util.h"
#include "tools/icongen/icongen.h"

namespace {

TEST(IconFiles, ShippedFilesAreTheGeneratorsOutput) {
  const wchar_t* d = _wgetenv(L"ZORV_TEST_DATA");
  ASSERT_NE(d, nullptr) << "ZORV_TEST_DATA is not set";
  std::wstring dir = std::wstring(d) + L"\\..\\..\\resources\\icons\\";
  std::vector<IconFile> made = GenerateIcons();
  EXPECT_EQ(FolderNames(dir).size(), made.size());
  for (const IconFile& f : made) {
    std::wstring name(f.name.begin(), f.name.end());
    EXPECT_TRUE(ReadFileBytes(dir + name) == f.bytes) << f.name;
    // The picture after the directory makes an icon the system accepts.
    ASSERT_GT(f.bytes.size(), 22u);
    HICON icon = CreateIconFromResourceEx(const_cast<BYTE*>(f.bytes.data() + 22), (DWORD)(f.bytes.size() - 22), TRUE,
                                          0x00030000, 32, 32, 0);
    EXPECT_NE(icon, nullptr) << f.name;
    if (icon) DestroyIcon(icon);
  }
}

}  // namespace
