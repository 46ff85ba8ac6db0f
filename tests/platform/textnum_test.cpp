// Every text number the code asks for by a literal is in the shipped language files.
//
// Scans the sources for GetText(n), GetTextLen(n), GetTextAnsi(n), ErrorBox(x, n) and NoteBox(x, n)
// with a decimal literal n (comments and string literals are skipped), then loads data/zorv.lng and
// data/zorv.lnv as the program does and reports every number they lack.
#include <gtest/gtest.h>

#include <windows.h>

#include <cctype>
#include <cstdio>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "support/boxprobe.h"
#include "platform/chunkstream.h"
#include "platform/text.h"
#include "srcscan.h"
#include "textfix.h"

namespace {

const wchar_t* const kFolders[] = {L"platform", L"shell", L"ui", L"network", L"objects", L"sim",
                                   L"graphics", L"views", L"files", L"dialogs"};

bool IsIdent(char c) { return isalnum((unsigned char)c) || c == '_'; }

void SkipBlanks(const std::string& s, size_t* i) {
  while (*i < s.size() && isspace((unsigned char)s[*i])) ++*i;
}

/** A decimal literal (with an optional u suffix) followed by ')'; false otherwise. */
bool LiteralThenClose(const std::string& s, size_t i, unsigned long* v) {
  SkipBlanks(s, &i);
  size_t start = i;
  while (i < s.size() && isdigit((unsigned char)s[i])) i++;
  if (i == start || (s[start] == '0' && i - start > 1)) return false;  // none, or octal
  *v = strtoul(s.substr(start, i - start).c_str(), nullptr, 10);
  if (i < s.size() && (s[i] == 'u' || s[i] == 'U')) i++;
  SkipBlanks(s, &i);
  return i < s.size() && s[i] == ')';
}

/** The text numbers asked for by literal in one file. */
std::vector<unsigned long> TextNumbersIn(const std::string& src) {
  std::vector<unsigned long> found;
  const std::string s = CodeOnly(src);
  size_t i = 0;
  while (i < s.size()) {
    if (!IsIdent(s[i]) || (i > 0 && IsIdent(s[i - 1]))) {
      i++;
      continue;
    }
    size_t start = i;
    while (i < s.size() && IsIdent(s[i])) i++;
    std::string name = s.substr(start, i - start);
    bool direct = name == "GetText" || name == "GetTextLen" || name == "GetTextAnsi";
    bool box = name == "ErrorBox" || name == "NoteBox";
    if (!direct && !box) continue;
    size_t j = i;
    SkipBlanks(s, &j);
    if (j >= s.size() || s[j] != '(') continue;
    j++;
    if (box) {  // the text number is the second argument
      int depth = 0;
      while (j < s.size() && !(depth == 0 && (s[j] == ',' || s[j] == ')' || s[j] == ';'))) {
        if (s[j] == '(') depth++;
        if (s[j] == ')') depth--;
        j++;
      }
      if (j >= s.size() || s[j] != ',') continue;
      j++;
    }
    unsigned long v;
    if (LiteralThenClose(s, j, &v)) found.push_back(v);
  }
  return found;
}

TEST(TextNumbers, ScannerFindsLiteralCalls) {
  const char* src =
      "x = GetText(12); y = GetTextLen( 40001u ); GetTextAnsi(7)\n"
      "ErrorBox(193, 3601); NoteBox(Msg(1, 2), 55); NoteBox(5, id); GetText(id + 1);\n"
      "// GetText(999)\n /* NoteBox(1, 998) */ s = \"GetText(997)\"; MyGetText(996); GetText(0x10);";
  std::vector<unsigned long> got = TextNumbersIn(src);
  EXPECT_EQ(got, (std::vector<unsigned long>{12, 40001, 7, 3601, 55}));
}

TEST(TextNumbers, EveryNumberTheCodeAsksForIsShipped) {
  std::wstring root = FixtureCopy::DataDir();
  ASSERT_FALSE(root.empty()) << "ZORV_TEST_DATA is not set";
  root += L"..\\..\\";

  std::map<unsigned long, std::set<std::wstring>> used;  // number -> files asking for it
  for (const auto& [name, text] : ReadSources(root, kFolders))
    for (unsigned long v : TextNumbersIn(text)) used[v].insert(std::wstring(name.begin(), name.end()));
  // The scan must see the loader's own numbers, or it is looking in the wrong place.
  ASSERT_TRUE(used.count(3601) && used[3601].count(L"platform/text.cpp"))
      << "the source scan found nothing under " << ::testing::PrintToString(root);

  ASSERT_TRUE(LoadShippedTexts()) << "the shipped language files must load";
  std::string missing;
  for (auto& [id, files] : used) {
    if (GetTextLen((TextId)id) > 0) continue;
    std::string where;
    for (auto& f : files) where += (where.empty() ? "" : ", ") + std::string(f.begin(), f.end());
    missing += "\n  " + std::to_string(id) + (id < TEXT_SECOND_FIRST ? " (zorv.lng)" : " (zorv.lnv)") +
               " used in " + where;
  }
  EXPECT_TRUE(missing.empty()) << "text numbers the code asks for but data/zorv.lng or data/zorv.lnv lacks:"
                               << missing;
}

// A '#' the loader does not know as an escape becomes '?' and takes the character after it: "O#3" read
// "O?3" in the Dwx dialog's notation list. Every '#' of the shipped files must be one of the escapes.
TEST(TextNumbers, EveryHashOfTheShippedFilesIsAnEscape) {
  const std::wstring root = FixtureCopy::DataDir() + L"..\\..\\data\\";
  std::string faults;
  for (const wchar_t* name : {L"zorv.lng", L"zorv.lnv"}) {
    FILE* f = _wfopen((root + name).c_str(), L"rb");
    ASSERT_NE(f, nullptr) << "cannot read " << ::testing::PrintToString(root + name);
    std::string all;
    char buf[65536];
    for (size_t n; (n = fread(buf, 1, sizeof buf, f)) > 0;) all.append(buf, n);
    fclose(f);
    if (all.compare(0, 3, "\xEF\xBB\xBF") == 0) all.erase(0, 3);  // the byte-order mark
    std::string number;  // the record's number line; empty while a number line is due
    bool textLine = false;
    for (size_t at = 0, end; at < all.size(); at = end + 1) {
      end = all.find('\n', at);
      if (end == std::string::npos) end = all.size();
      std::string line = all.substr(at, end - at);
      while (!line.empty() && (unsigned char)line.back() < 32) line.pop_back();
      if (line.empty() || line[0] == ';') continue;
      if (!textLine) {
        if (line[0] == '.') break;  // the end line
        number = line, textLine = true;
        continue;
      }
      textLine = false;
      for (size_t i = 0; i < line.size(); i++) {
        if (line[i] != '#') continue;
        const char e = i + 1 < line.size() ? line[i + 1] : 0;
        if (!e || !strchr("#H012ntU", e)) {
          faults += "\n  " + number + ": \"" + line + "\"";
          break;
        }
        i += e == 'U' ? 5 : 1;
      }
    }
  }
  EXPECT_TRUE(faults.empty()) << "texts with a '#' that is no escape (write \"##\" for '#'):" << faults;
}

}  // namespace
