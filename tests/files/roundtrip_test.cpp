// Round trips of every layout fixture in tests/data/files: each loads, saves to the same bytes and loads again.
// A fixture of an older version must load and then save and load again in the newest version.
#include <gtest/gtest.h>

#include <cstdlib>

#include "files/netfile_fix.h"

namespace {

std::wstring FixtureDir() {
  const wchar_t* d = _wgetenv(L"ZORV_TEST_DATA");
  std::wstring s = d ? d : L"";
  if (!s.empty() && s.back() != L'\\' && s.back() != L'/') s += L'\\';
  return s + L"files\\";
}

std::vector<std::wstring> Fixtures() {
  std::vector<std::wstring> out;
  WIN32_FIND_DATAW fd;
  HANDLE h = FindFirstFileW((FixtureDir() + L"*.nt3").c_str(), &fd);
  if (h == INVALID_HANDLE_VALUE) return out;
  do out.push_back(fd.cFileName);
  while (FindNextFileW(h, &fd));
  FindClose(h);
  return out;
}

/** The version in a layout file's header, 0 when it has none. */
uint16_t FileVersion(const Bytes& file) {
  Bytes m = FromMark(file);
  return m.size() >= 7 ? (uint16_t)(m[1] << 8 | m[6]) : 0;
}

TEST(LayoutFixtures, EachLoadsAndSavesAgain) {
  NewLayout();
  LayoutsFolder folder;
  PutBackground(folder, L"plan.bmp");
  std::vector<std::wstring> names = Fixtures();
  ASSERT_FALSE(names.empty()) << "no fixtures in " << std::string(FixtureDir().begin(), FixtureDir().end());
  for (const std::wstring& name : names) {
    SCOPED_TRACE(std::string(name.begin(), name.end()));
    const Bytes fixture = ReadFileBytes(FixtureDir() + name);
    folder.Put(name, fixture);
    NewLayout();
    ASSERT_EQ(DoLoadNetFile(name.c_str(), 0, nullptr, nullptr), 0);
    SetCurNetFileName(L"out1.nt3");
    ASSERT_EQ(DoSaveNetFile(DIR_LAYOUTS, nullptr, nullptr), 0);
    const Bytes out1 = FromMark(folder.Get(L"out1.nt3"));
    // A file of the newest version comes back byte for byte (the preamble follows the language file).
    if (FileVersion(fixture) == NETFILE_VERSION) {
      EXPECT_EQ(out1, FromMark(fixture));
    }
    NewLayout();
    ASSERT_EQ(DoLoadNetFile(L"out1.nt3", 0, nullptr, nullptr), 0);
    SetCurNetFileName(L"out2.nt3");
    ASSERT_EQ(DoSaveNetFile(DIR_LAYOUTS, nullptr, nullptr), 0);
    EXPECT_EQ(FromMark(folder.Get(L"out2.nt3")), out1);
  }
  NewLayout();
}

/** The folder named by an environment variable, with a trailing separator; empty when unset. */
std::wstring EnvDir(const wchar_t* var) {
  const wchar_t* d = _wgetenv(var);
  std::wstring s = d ? d : L"";
  if (!s.empty() && s.back() != L'\\' && s.back() != L'/') s += L'\\';
  return s;
}

// The 32-bit and the 64-bit program write the same bytes. Run by the test script where both
// builds run: one build saves each fixture and the rich layout into ZORV_CROSS_OUT, the other
// loads each file from ZORV_CROSS_IN and must save it again byte for byte.
TEST(LayoutFixtures, AcrossBuilds) {
  const std::wstring out = EnvDir(L"ZORV_CROSS_OUT"), in = EnvDir(L"ZORV_CROSS_IN");
  if (out.empty() && in.empty()) GTEST_SKIP() << "run by the test script with both builds";
  LayoutsFolder folder;
  PutBackground(folder, L"plan.bmp");
  auto save = [&](const std::wstring& name) {
    SetCurNetFileName(name.c_str());
    ASSERT_EQ(DoSaveNetFile(DIR_LAYOUTS, nullptr, nullptr), 0);
  };
  if (!out.empty()) {
    for (const std::wstring& name : Fixtures()) {
      folder.Put(name, ReadFileBytes(FixtureDir() + name));
      NewLayout();
      ASSERT_EQ(DoLoadNetFile(name.c_str(), 0, nullptr, nullptr), 0);
      save(L"re_" + name);
      WriteFileBytes(out + L"re_" + name, folder.Get(L"re_" + name));
    }
    NewLayout();
    BuildRichLayout();
    save(L"built.nt3");
    WriteFileBytes(out + L"built.nt3", folder.Get(L"built.nt3"));
  } else {
    WIN32_FIND_DATAW fd;
    HANDLE h = FindFirstFileW((in + L"*.nt3").c_str(), &fd);
    ASSERT_NE(h, INVALID_HANDLE_VALUE) << "no layouts in the other build's folder";
    int n = 0;
    do {
      std::wstring name = fd.cFileName;
      SCOPED_TRACE(std::string(name.begin(), name.end()));
      const Bytes theirs = ReadFileBytes(in + name);
      folder.Put(name, theirs);
      NewLayout();
      ASSERT_EQ(DoLoadNetFile(name.c_str(), 0, nullptr, nullptr), 0);
      save(L"again.nt3");
      EXPECT_EQ(FromMark(folder.Get(L"again.nt3")), FromMark(theirs));
      n++;
    } while (FindNextFileW(h, &fd));
    FindClose(h);
    EXPECT_GE(n, 3);
  }
  NewLayout();
}

// Writes the fixtures of the current version into tests/data/files. Run by hand with
// --gtest_also_run_disabled_tests --gtest_filter=*WriteFixtures whenever the writer's output changes
// on purpose (a module joins the file), and commit the result.
TEST(LayoutFixtures, DISABLED_WriteFixtures) {
  LayoutsFolder folder;
  auto write = [&](const wchar_t* name) {
    SetCurNetFileName(name);
    ASSERT_EQ(DoSaveNetFile(DIR_LAYOUTS, nullptr, nullptr), 0);
    ASSERT_TRUE(CopyFileW(folder.Path(name).c_str(), (FixtureDir() + name).c_str(), FALSE));
  };
  NewLayout();
  write(L"new_3862.nt3");
  BuildRichLayout();
  write(L"rich_3862.nt3");
  NewLayout();
}

}  // namespace
