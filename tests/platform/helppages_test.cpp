// Every help number the program can open has its page in the help file's texts (help/pages/*.txt).
//
// Scans the sources (comments and string literals skipped) for the help numbers the program opens:
// - numbered message boxes: the number argument of ErrorBox, NoteBox, AskBox, ErrorBoxText,
//   NoteBoxText, MsgDialog and of every function that passes one of its parameters on to them,
//   plus 50000 (a literal, or a name given a literal in the same file);
// - ShowHilfe arguments (and of the functions that pass a parameter on to it), 5 standing for 40050;
// - help topics: values given to names holding "help" (`d.caption.help = ...`, `kXxxHelp = ...`),
//   "50000 + n", and the numbers 40001..49999 in files that deal with help (tables of topics);
// then maps each through MapHilfeId and names every number whose page is missing.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/help.h"
#include "srcscan.h"
#include "textfix.h"

namespace {

const wchar_t* const kFolders[] = {L"platform", L"shell", L"ui",    L"network", L"objects", L"sim",
                                   L"graphics", L"views", L"files", L"dialogs", L"viewer"};
// Help numbers the windows open by keys rather than through a scanned call: F1 in the main window
// and in the edit windows of each view mode.
const int kWindowPages[] = {44000, 44001, 44002, 44003};

struct Tok {
  char kind;  // 'i' name, 'n' number, 'p' punctuation
  std::string s;
  long long v;  // the number's value, -1 when it is not a whole number
};

std::vector<Tok> Tokens(const std::string& src) {
  const std::string c = CodeOnly(src);
  std::vector<Tok> t;
  size_t i = 0, n = c.size();
  auto word = [&](size_t k) { return k < n && (isalnum((unsigned char)c[k]) || c[k] == '_'); };
  while (i < n) {
    unsigned char ch = (unsigned char)c[i];
    if (isspace(ch)) {
      i++;
    } else if (isdigit(ch)) {
      size_t s = i;
      while (word(i) || (i < n && c[i] == '.')) i++;
      std::string lit = c.substr(s, i - s);
      std::string digits = lit;
      while (!digits.empty() && strchr("uUlL", digits.back())) digits.pop_back();
      char* end = nullptr;
      bool hex = digits.size() > 2 && digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X');
      long long v = strtoll(digits.c_str(), &end, hex ? 16 : 10);
      t.push_back({'n', lit, end && *end == 0 ? v : -1});
    } else if (word(i)) {
      size_t s = i;
      while (word(i)) i++;
      t.push_back({'i', c.substr(s, i - s), -1});
    } else {
      t.push_back({'p', std::string(1, c[i]), -1});
      i++;
    }
  }
  return t;
}

bool Is(const std::vector<Tok>& t, size_t i, const char* p) { return i < t.size() && t[i].kind == 'p' && t[i].s == p; }

/** Index of the token closing the bracket at i (its pair), or t.size(). */
size_t Closing(const std::vector<Tok>& t, size_t i) {
  int depth = 0;
  for (size_t k = i; k < t.size(); k++) {
    if (t[k].kind != 'p') continue;
    if (strchr("([{", t[k].s[0])) depth++;
    if (strchr(")]}", t[k].s[0]) && --depth == 0) return k;
  }
  return t.size();
}

/** Arguments of the call whose '(' is at i: token ranges [first, last). */
std::vector<std::pair<size_t, size_t>> Args(const std::vector<Tok>& t, size_t open) {
  std::vector<std::pair<size_t, size_t>> a;
  size_t close = Closing(t, open), s = open + 1;
  if (close == s) return a;
  for (size_t k = s; k <= close && k < t.size(); k++) {
    if (k == close || Is(t, k, ",")) {
      a.push_back({s, k});
      s = k + 1;
    } else if (t[k].kind == 'p' && strchr("([{", t[k].s[0])) {
      k = Closing(t, k);
    }
  }
  return a;
}

bool HelpName(const std::string& s) {
  std::string l = s;
  for (char& ch : l) ch = (char)tolower((unsigned char)ch);
  return l.find("help") != std::string::npos;
}

/** What the scan knows: functions taking a message or help number, and the numbers found with where. */
struct Scan {
  std::map<std::string, std::set<size_t>> msgFns = {{"ErrorBox", {0}},     {"NoteBox", {0}},
                                                    {"AskBox", {0}},       {"ErrorBoxText", {0}},
                                                    {"NoteBoxText", {0}},  {"MsgDialog", {2}},
                                                    {"MsgHelpId", {0}}};
  std::map<std::string, std::set<size_t>> helpFns = {{"ShowHilfe", {0}}};
  std::map<int, std::set<std::string>> found;  // help number -> files
  std::map<std::string, std::vector<long long>> shared;  // constants given in any file
};

struct File {
  std::string name;
  std::vector<Tok> t;
  std::map<std::string, std::vector<long long>> defs;  // name -> literals given to it in this file
  const std::map<std::string, std::vector<long long>>* shared;  // constants given in any file
};

/** Names of constants (kName, NAME, Name), which a header may give for every file. */
bool ConstantName(const std::string& s) {
  return (s.size() > 1 && s[0] == 'k' && isupper((unsigned char)s[1])) ||
         std::any_of(s.begin(), s.end(), [](char ch) { return isupper((unsigned char)ch); });
}

/**
 * The literals of a range outside call brackets, and the literals given to its names in the file;
 * none for sums with a part that is not known ("270 + bad"): their values are not in the source.
 */
std::vector<long long> Values(const File& f, size_t a, size_t b) {
  std::vector<long long> v;
  bool sum = false, unknown = false;
  const std::vector<Tok>& t = f.t;
  // "test ? x : y" gives x or y: the test's own numbers are no value.
  for (size_t k = a; k < b; k++) {
    if (Is(t, k, "?")) {
      a = k + 1;
      break;
    }
    if (t[k].kind == 'p' && strchr("([{", t[k].s[0])) k = Closing(t, k);
  }
  for (size_t k = a; k < b; k++) {
    if (Is(t, k, "(") && k > a && t[k - 1].kind == 'i') {
      k = Closing(t, k);  // a call's arguments are not the value
    } else if (Is(t, k, "+") || Is(t, k, "-")) {
      sum = true;
    } else if (t[k].kind == 'n' && t[k].v >= 0) {
      v.push_back(t[k].v);
    } else if (t[k].kind == 'i' && !Is(t, k + 1, "(")) {
      auto d = f.defs.find(t[k].s);
      if (d != f.defs.end()) {
        v.insert(v.end(), d->second.begin(), d->second.end());
      } else if (f.shared && ConstantName(t[k].s) && f.shared->count(t[k].s)) {
        const std::vector<long long>& g = f.shared->at(t[k].s);
        v.insert(v.end(), g.begin(), g.end());
      } else {
        unknown = true;
      }
    }
  }
  if (sum && unknown) v.clear();
  return v;
}

/** End of the value given at i (a ',' or ';' at its own depth, or an unmatched closing bracket). */
size_t ValueEnd(const std::vector<Tok>& t, size_t i) {
  for (size_t k = i; k < t.size(); k++) {
    if (Is(t, k, ",") || Is(t, k, ";") || Is(t, k, ")") || Is(t, k, "]") || Is(t, k, "}")) return k;
    if (t[k].kind == 'p' && strchr("([{", t[k].s[0])) k = Closing(t, k);
  }
  return t.size();
}

/** Whether the token at i is the target of a plain assignment "name = value". */
bool Assigned(const std::vector<Tok>& t, size_t i) {
  return t[i].kind == 'i' && Is(t, i + 1, "=") && !Is(t, i + 2, "=") &&
         !(i > 0 && t[i - 1].kind == 'p' && strchr("=!<>", t[i - 1].s[0]));
}

void CollectDefs(File* f) {
  const std::vector<Tok>& t = f->t;
  for (size_t i = 0; i + 2 < t.size(); i++) {
    if (Assigned(t, i)) {
      size_t e = ValueEnd(t, i + 2);
      for (size_t k = i + 2; k < e; k++) {
        if (Is(t, k, "(") && t[k - 1].kind == 'i') k = Closing(t, k);
        else if (t[k].kind == 'n' && t[k].v >= 0) f->defs[t[i].s].push_back(t[k].v);
      }
    } else if (Is(t, i, "#") && t[i + 1].s == "define" && i + 3 < t.size() && t[i + 3].kind == 'n') {
      f->defs[t[i + 2].s].push_back(t[i + 3].v);
    }
  }
}

bool IsKeyword(const std::string& s) {
  static const std::set<std::string> kWords = {"if", "while", "for", "switch", "catch", "return", "sizeof"};
  return kWords.count(s) > 0;
}

/** The parameter an argument passes on unchanged: "p" or "(Type)p"; empty when it is anything else. */
std::string PassedName(const std::vector<Tok>& t, size_t a, size_t b) {
  if (b == a + 1 && t[a].kind == 'i') return t[a].s;
  if (b == a + 4 && Is(t, a, "(") && t[a + 1].kind == 'i' && Is(t, a + 2, ")") && t[a + 3].kind == 'i')
    return t[a + 3].s;
  return "";
}

/** Adds the functions of a file that pass a parameter on as a number of fns; true when one was new. */
bool FindForwarders(const File& f, std::map<std::string, std::set<size_t>>* fns) {
  const std::vector<Tok>& t = f.t;
  bool added = false;
  for (size_t i = 0; i + 1 < t.size(); i++) {
    if (t[i].kind != 'i' || !Is(t, i + 1, "(") || IsKeyword(t[i].s)) continue;
    size_t close = Closing(t, i + 1), body = close + 1;
    while (body < t.size() && t[body].kind == 'i' && (t[body].s == "const" || t[body].s == "noexcept")) body++;
    if (!Is(t, body, "{")) continue;
    std::vector<std::string> params;
    for (auto [a, b] : Args(t, i + 1)) {
      size_t e = a;
      while (e < b && !Is(t, e, "=")) e++;
      std::string name;
      for (size_t k = a; k < e; k++)
        if (t[k].kind == 'i') name = t[k].s;
      params.push_back(name);
    }
    size_t end = Closing(t, body);
    for (size_t k = body; k + 1 < end; k++) {
      auto fn = t[k].kind == 'i' && Is(t, k + 1, "(") ? fns->find(t[k].s) : fns->end();
      if (fn == fns->end() || fn->first == t[i].s) continue;
      std::vector<std::pair<size_t, size_t>> args = Args(t, k + 1);
      for (size_t idx : fn->second) {
        if (idx >= args.size()) continue;
        std::string p = PassedName(t, args[idx].first, args[idx].second);
        for (size_t j = 0; !p.empty() && j < params.size(); j++)
          if (params[j] == p && (*fns)[t[i].s].insert(j).second) added = true;
      }
    }
  }
  return added;
}

void Note(Scan* s, int n, const std::string& where) {
  if (n > 6 && n <= 65535) s->found[n].insert(where);
}

void CollectNumbers(const File& f, Scan* s) {
  const std::vector<Tok>& t = f.t;
  bool helpFile = false;
  for (const Tok& k : t)
    if (k.kind == 'i' && HelpName(k.s)) helpFile = true;
  for (size_t i = 0; i < t.size(); i++) {
    if (t[i].kind == 'i' && Is(t, i + 1, "(")) {
      auto m = s->msgFns.find(t[i].s), h = s->helpFns.find(t[i].s);
      std::vector<std::pair<size_t, size_t>> args = Args(t, i + 1);
      if (m != s->msgFns.end())
        for (size_t idx : m->second)
          if (idx < args.size())
            for (long long v : Values(f, args[idx].first, args[idx].second))
              if (v >= 1 && v <= 15535) Note(s, int(50000 + v), f.name);
      if (h != s->helpFns.end())
        for (size_t idx : h->second)
          if (idx < args.size())
            for (long long v : Values(f, args[idx].first, args[idx].second)) Note(s, v == 5 ? 40050 : int(v), f.name);
    }
    if (Assigned(t, i) && HelpName(t[i].s))
      for (long long v : Values(f, i + 2, ValueEnd(t, i + 2)))
        if (v >= 40001) Note(s, int(v), f.name);
    if (t[i].kind == 'n' && t[i].v == 50000 && Is(t, i + 1, "+"))
      for (long long v : Values(f, i + 2, i + 3))
        if (v >= 1 && v <= 15535) Note(s, int(50000 + v), f.name);
    if (helpFile && t[i].kind == 'n' && t[i].s.compare(0, 2, "0x") && t[i].s.compare(0, 2, "0X") &&
        t[i].v >= 40001 && t[i].v <= 49999)
      Note(s, int(t[i].v), f.name);  // decimal only: hex numbers near help are codes
  }
}

/** Scans the given sources (name, text) for the help numbers they can open. */
Scan ScanSources(const std::vector<std::pair<std::string, std::string>>& sources) {
  Scan s;
  std::vector<File> files;
  for (const auto& [name, text] : sources) {
    files.push_back({name, Tokens(text), {}, &s.shared});
    CollectDefs(&files.back());
    for (const auto& [n, v] : files.back().defs)
      if (ConstantName(n)) s.shared[n].insert(s.shared[n].end(), v.begin(), v.end());
  }
  for (bool more = true; more;) {
    more = false;
    for (const File& f : files) {
      if (FindForwarders(f, &s.msgFns)) more = true;
      if (FindForwarders(f, &s.helpFns)) more = true;
    }
  }
  for (const File& f : files) CollectNumbers(f, &s);
  return s;
}

/** The help numbers of the pages in the page texts. */
std::set<int> PagesIn(const std::wstring& dir) {
  std::set<int> pages;
  for (const std::string& head : HelpTextHeads(dir))
    if (head[0] == '@') pages.insert(atoi(head.c_str() + 1));
  return pages;
}

std::set<int> Numbers(const Scan& s) {
  std::set<int> n;
  for (const auto& f : s.found) n.insert(f.first);
  return n;
}

TEST(HelpPages, ScannerFindsTheNumbersTheProgramOpens) {
  const std::vector<std::pair<std::string, std::string>> sources = {
      {"a.cpp",
       "const MsgNo kMsgFull = 770;\n"
       "void Report(int flags, int number, const wchar_t* t) { if (flags) ErrorBoxText(number, t); }\n"
       "void Pass(int no) { Report(1, (MsgNo)no, L\"x\"); }\n"
       "int Own(Ctx* c, int no, const wchar_t* at) { return ReportTextMsg(c->msg, no, at); }\n"
       "int ReportTextMsg(TextMsg* msg, int no, const wchar_t* text) { if (!msg) ErrorBoxText(no, text); }\n"
       "const int LCF_DEP = 1024;\n"
       "void F(int user) {\n"
       "  ErrorBox(193, 3601); NoteBox(kMsgFull, 8005); AskBox(12, L\"q\", 0); ErrorBox(270 + bad, 1);\n"
       "  MsgDialog(t, GetText(8020), 958, 7);  // ErrorBox(999, 1)\n"
       "  Report(0, 301, Fmt(L\"%d\", 400)); Pass(655);\n"
       "  int no = LinNameErrorText(code, 400); if (x) no = 663; ErrorBoxText(no, L\"ErrorBox(998, 1)\");\n"
       "  Own(c, flag == LCF_DEP ? 841 : 842, at);\n"
       "  const int msg = user ? 623 : 624; FzgReport r{cap, 5502u, line, 50000 + msg};\n"
       "  ShowHilfe(40056); ShowHilfe(5); ShowHilfe(6); d.caption.help = kAskHelp;\n"
       "}\n"
       "const int kAskHelp = 50641;\n"},
      {"b.cpp", "const HelpRow kRows[] = {{1, 40001}, {0x203, 40014}};\n"},
      {"c.cpp", "const int kCode = 49152; Draw(44000);\n"},  // no help here: not help numbers
      {"d.cpp", "void Help(int code) { if (code >= 0xBF00) ShowHilfe(44004); }\n"},
  };
  std::set<int> want = {50193, 50770, 50012, 50958, 50301, 50655, 50663, 50623, 50624, 50841, 50842,
                        40056, 40050, 50641, 40001, 40014, 44004};
  EXPECT_EQ(Numbers(ScanSources(sources)), want);
}

TEST(HelpPages, EveryNumberTheProgramOpensHasItsPage) {
  std::wstring root = FixtureCopy::DataDir();
  ASSERT_FALSE(root.empty()) << "ZORV_TEST_DATA is not set";
  root += L"..\\..\\";

  Scan scan = ScanSources(ReadSources(root, kFolders));
  for (int n : kWindowPages) scan.found[n].insert("the windows' F1 key");
  // The scan must see the menus' pages and the message box's own forwarding, or it looks in the wrong place.
  ASSERT_TRUE(scan.found.count(40001) && scan.found.count(40030)) << "no menu pages found under the sources";
  ASSERT_TRUE(scan.msgFns.count("ReportTextMsg")) << "the forwarding of message numbers was not followed";

  std::set<int> pages = PagesIn(root + L"help\\pages\\");
  ASSERT_TRUE(pages.count(21051)) << "no page texts in help/";
  std::string missing;
  for (const auto& [n, files] : scan.found) {
    int page = MapHilfeId(n);
    if (pages.count(page)) continue;
    std::string where;
    for (const std::string& f : files) where += (where.empty() ? "" : ", ") + f;
    missing += "\n  " + std::to_string(page) + (page != n ? " (for " + std::to_string(n) + ")" : "") + " from " + where;
  }
  EXPECT_TRUE(missing.empty()) << "help numbers the program can open but help/pages/*.txt has no page for:" << missing;
}

/**
 * Links whose title repeats the word before them once the title stands in the sentence ("opens the
 * [[40030]]" with the title "The context menu" reads "opens the The context menu"): file, word and title.
 */
std::vector<std::string> DoubledWords(const std::vector<std::pair<std::string, std::string>>& files) {
  std::map<int, std::string> titles;
  for (const auto& [name, text] : files)
    for (size_t p = 0; p < text.size(); p = text.find('\n', p) + 1) {
      if (text[p] == '@') {
        const size_t e = text.find_first_of("\r\n", p);
        const std::string line = text.substr(p, e == std::string::npos ? std::string::npos : e - p);
        const size_t sp = line.find(' ', 2);
        if (sp != std::string::npos) titles[atoi(line.c_str() + 1)] = line.substr(sp + 1);
      }
      if (text.find('\n', p) == std::string::npos) break;
    }
  auto lower = [](std::string w) {
    for (char& c : w) c = (char)tolower((unsigned char)c);
    return w;
  };
  auto isArticle = [](const std::string& w) { return w == "the" || w == "a" || w == "an"; };
  std::vector<std::string> found;
  for (const auto& [name, text] : files)
    for (size_t p = text.find("[["); p != std::string::npos; p = text.find("[[", p + 2)) {
      const auto t = titles.find(atoi(text.c_str() + p + 2));
      if (t == titles.end()) continue;
      size_t e = p;
      while (e > 0 && isspace((unsigned char)text[e - 1])) e--;
      size_t b = e;
      while (b > 0 && isalpha((unsigned char)text[b - 1])) b--;
      const std::string before = lower(text.substr(b, e - b));
      const std::string first = lower(t->second.substr(0, t->second.find(' ')));
      if (!before.empty() && (before == first || (isArticle(before) && isArticle(first))))
        found.push_back(name + ": \"" + text.substr(b, e - b) + " " + t->second + "\"");
    }
  return found;
}

TEST(HelpPages, LinkTitlesReadWellInTheirSentences) {
  const std::vector<std::pair<std::string, std::string>> fixture = {
      {"a.txt", "@ 1 The context menu\nbody\n@ 2 A list of things\nbody\n@ 3 Menus\nbody\n"},
      {"b.txt", "It opens the [[1]]. It opens [[1]].\nSee [[1]], make an\n[[2]] or a [[3]] of menus [[3]].\n"},
  };
  EXPECT_EQ(DoubledWords(fixture),
            (std::vector<std::string>{"b.txt: \"the The context menu\"", "b.txt: \"an A list of things\"",
                                      "b.txt: \"menus Menus\""}));

  std::wstring dir = FixtureCopy::DataDir();
  ASSERT_FALSE(dir.empty()) << "ZORV_TEST_DATA is not set";
  dir += L"..\\..\\help\\pages\\";
  std::vector<std::pair<std::string, std::string>> pages;
  WIN32_FIND_DATAW fd;
  HANDLE h = FindFirstFileW((dir + L"*.txt").c_str(), &fd);
  ASSERT_NE(h, INVALID_HANDLE_VALUE) << "no page texts in help/pages";
  do {
    const std::wstring n = fd.cFileName;
    pages.push_back({std::string(n.begin(), n.end()), ReadWholeFile(dir + n)});
  } while (FindNextFileW(h, &fd));
  FindClose(h);
  for (const std::string& f : DoubledWords(pages)) ADD_FAILURE() << f;
}

// A message number opens one help page (50000 + the number): two messages under one number would send
// the user of one of them to the other's page.
TEST(HelpPages, EachMessageNumberStandsForOneMessage) {
  std::wstring root = FixtureCopy::DataDir();
  ASSERT_FALSE(root.empty()) << "ZORV_TEST_DATA is not set";
  root += L"..\\..\\";
  std::map<long long, std::map<long long, std::string>> texts;  // message number -> text id -> file
  for (const auto& [name, src] : ReadSources(root, kFolders)) {
    const std::vector<Tok> t = Tokens(src);
    for (size_t i = 0; i + 1 < t.size(); i++) {
      if (t[i].kind != 'i' || (t[i].s != "ErrorBox" && t[i].s != "NoteBox") || !Is(t, i + 1, "(")) continue;
      const auto a = Args(t, i + 1);
      auto literal = [&](size_t k) { return a[k].second == a[k].first + 1 && t[a[k].first].kind == 'n'; };
      if (a.size() == 2 && literal(0) && literal(1)) texts[t[a[0].first].v][t[a[1].first].v] = name;
    }
  }
  ASSERT_GT(texts.size(), 100u) << "no message boxes found under the sources";
  std::string shared;
  for (const auto& [msg, ids] : texts) {
    if (ids.size() < 2) continue;
    shared += "\n  " + std::to_string(msg) + ":";
    for (const auto& [id, file] : ids) shared += " text " + std::to_string(id) + " in " + file;
  }
  EXPECT_TRUE(shared.empty()) << "message numbers shown with different texts:" << shared;
}

}  // namespace
