/** @file condtxt.cpp Text services around line conditions and depot-track pair lists. */
#include "network/condtxt.h"

#include <cwchar>

#include "network/lincondtxt.h"
#include "network/dep.h"
#include "network/depref.h"
#include "platform/chunkstream.h"
#include "platform/clipbrd.h"
#include "platform/msgbox.h"
#include "platform/str.h"
#include "platform/text.h"

namespace {

const int kCutMark = 21024;
const int kRefMax = 23;  // characters of one depot-track reference in a pair list
int gBrokenLayout = 0;

/** The text character by character to the list-export file, then a line end: 0 or the first error. */
int WriteLine(const wchar_t* text) {
  for (int i = 0; text[i]; i++)
    if (int rc = FileWriteChar(text[i])) return rc;
  return FileWriteNL();
}

}  // namespace

int PutTextPieces(wchar_t* target, int size, const std::vector<std::wstring>& pieces) {
  if (!target || size <= 0) return 1;
  std::wstring all;
  std::vector<size_t> cuts{0};
  for (const auto& p : pieces) {
    all += p;
    cuts.push_back(all.size());
  }
  if (all.size() < size_t(size)) {
    wmemcpy(target, all.c_str(), all.size() + 1);
    return 0;
  }
  target[0] = 0;
  // A cut text ends in the cut mark: it shows that something is missing, and it does not read back, so a
  // field holding it is refused with a message instead of storing the shorter list.
  std::wstring mark = GetText(kCutMark);
  for (size_t k = cuts.size(); k-- > 0;) {
    std::wstring head = all.substr(0, cuts[k]) + mark;
    if (head.size() < size_t(size)) {
      wmemcpy(target, head.c_str(), head.size() + 1);
      break;
    }
  }
  return 1;
}

int LinCondToText(wchar_t* buf, int size, const uint32_t* list, int lineBreaks, int note, int len) {
  int rc = FormatLinCond(buf, size, list, lineBreaks, len);
  if (rc != 0 && note) NoteBox(867, 21023);
  return rc;
}

int LinCondTextOpt(int request) {
  if (request == 1) gBrokenLayout = 1;
  if (request == 2 || request == 3) gBrokenLayout = 0;
  return gBrokenLayout;
}

int WriteLinCondText(const uint32_t* list, int len) {
  std::vector<wchar_t> buf(COND_EXPORT_BUF);
  FormatLinCond(buf.data(), COND_EXPORT_BUF, list, 0, len);
  return WriteLine(buf.data());
}

int ParseLinCondQuiet(const wchar_t* text, int kind, uint32_t* target) {
  return ParseLinCond(text, target, kind, 1, 0, nullptr);
}

int LinNrListToText(wchar_t* buf, int size, const uint32_t* pairs, int join, int len) {
  std::vector<std::wstring> pieces;
  int n = pairs && len > 0 ? len / 2 : 0;
  for (int i = 0; i < n; i++) {
    uint32_t dep = pairs[2 * i], track = pairs[2 * i + 1];
    wchar_t name[64] = L"", shortName[16];
    // A negative track asks for the number without padding. A pair naming no depot track (gone, or a track
    // word no reference gives) is written "?", as an unknown line is: left empty it would end the list when
    // read back, and the pairs behind it would be lost; "?" is refused with a message instead.
    if (track > uint32_t(DEP_GL_MAX) || GetDepName(int(dep), -int(track), name, shortName) != 0) {
      pieces.push_back(pieces.empty() ? L"?" : L", ?");
      continue;
    }
    std::wstring ref = name;
    ref.erase(0, ref.find_first_not_of(L' ') == std::wstring::npos ? ref.size() : ref.find_first_not_of(L' '));
    if (ref.size() > size_t(kRefMax)) ref.resize(size_t(kRefMax));
    // A run takes every following pair whose track goes on by one, also one that names a track the depot
    // no longer has: the text stays as short as the list, and read back the range is refused naming that
    // track, so nothing is lost.
    if (join && track != 0) {
      uint32_t last = track;
      while (i + 1 < n && pairs[2 * (i + 1)] == dep && pairs[2 * (i + 1) + 1] == last + 1) last = pairs[2 * ++i + 1];
      if (last != track) ref += L"-" + std::to_wstring(last);
    }
    pieces.push_back(pieces.empty() ? ref : L", " + ref);
  }
  return PutTextPieces(buf, size, pieces);
}

int WriteDepGlListText(const uint32_t* pairs, int len) {
  std::vector<wchar_t> buf(COND_EXPORT_BUF);
  LinNrListToText(buf.data(), COND_EXPORT_BUF, pairs, 1, len);
  return WriteLine(buf.data());
}

int ParseDepGlListQuiet(const wchar_t* text, uint32_t* target) {
  std::wstring copy = text ? text : L"";  // the reader may rewrite its text
  return ParseDepGlList(&copy[0], 0, target, nullptr, 1, 0);
}

int PutCopyLineFlat(const wchar_t* text) {
  std::wstring flat;
  for (const wchar_t* p = text ? text : L""; *p; p++)
    if (*p >= 32) flat += *p;
  return PutCopyLine(flat.c_str());
}
