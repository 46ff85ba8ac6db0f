// A small language file in place of the shipped ones, for tests that compare texts made from it.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/files.h"
#include "platform/text.h"
#include "support/boxprobe.h"
#include "support/test_util.h"

/**
 * Loads the texts (number, text) as the only main texts for the life of fn, then the shipped files
 * again. The language files are read from the test program's folder, wherever a fixture has moved
 * the program folder to; it is put back afterwards.
 */
template <class F>
void WithTestTexts(const std::vector<std::pair<const char*, const char*>>& texts, F fn) {
  std::string lng = "\xEF\xBB\xBF";
  for (auto& t : texts) lng += std::string(t.first) + "\r\n" + t.second + "\r\n";
  lng += ".\r\n";
  wchar_t kept[FILE_PATH_MAX];
  ASSERT_EQ(GetDirPath(DIR_PROGRAM, kept, FILE_PATH_MAX), 0);
  SetDirPath(DIR_PROGRAM, ProgramDir().c_str());
  const std::wstring path = ProgramDir() + L"t_texts.lng";
  WriteFileBytes(path, std::vector<unsigned char>(lng.begin(), lng.end()));
  TextExit();
  ASSERT_EQ(TextInit(), 0);
  {
    BoxWatcher w;
    ASSERT_EQ(LoadTextFile(L"t_texts.lng", 1), 0);
    EXPECT_TRUE(w.Seen().empty());
  }
  fn();
  LoadShippedTexts();
  DeleteFileW(path.c_str());
  SetDirPath(DIR_PROGRAM, kept);
}
