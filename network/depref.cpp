/** @file depref.cpp Typed depot-track references. */
#include "network/depref.h"

#include <cwchar>
#include <string>

#include "network/lincondtxt.h"
#include "network/listout.h"
#include "network/dep.h"
#include "platform/hookwire.h"
#include "platform/msgbox.h"
#include "platform/str.h"
#include "platform/text.h"

namespace {

// Turns typed depot-track references into numbers, one at a time or as a comma-separated list. The
// single reader splits a copy of the text into name, track or range and mark, then has the depot
// looked up; failures go through one reporting function, which stays silent, opens the pick dialog
// or shows a plain message. The list reader cuts out an entry, passes it to the single reader and
// expands the result into pairs. A picked reference comes back through the entry buffer and is
// spliced into the list text.
const int kRefChars = 22;
const int kTrackMax = 99;

DepRefPickFn gPick = nullptr;

// Returns -1 in each case, so callers can return its result directly. DRF_SILENT is tested first
// and therefore wins over DRF_OFFER_PICK.
int Report(int flags, int number, const std::wstring& text, wchar_t* callerText) {
  if (flags & DRF_SILENT) return -1;
  if ((flags & DRF_OFFER_PICK) && gPick)
    gPick(number, text.c_str(), callerText);
  else
    ErrorBoxText(number, text.c_str());
  return -1;
}

int NameOfDep(uint32_t depot, int track, wchar_t* name, wchar_t* shortName) {
  return GetDepName(int(depot), track, name, shortName);
}

}  // namespace

int WaehleDepGl(wchar_t* text, int flags, int badMsg, int emptyMsg, uint32_t* track, uint32_t* rangeEnd) {
  if (track) *track = 0;
  if (rangeEnd) *rangeEnd = 0;
  wchar_t w[kRefChars + 1] = L"";
  if (text) wcsncpy(w, text, kRefChars);
  // wcsncpy writes no final 0 when the text has 22 characters or more.
  w[kRefChars] = 0;
  const wchar_t* markText = GetText(19000);
  // 0 means there is no mark character. The comparisons below test mark first, since the final 0
  // of w would otherwise count as a mark.
  wchar_t mark = markText ? markText[0] : 0;
  int i = 0;
  while (w[i] >= 1 && w[i] <= 32) i++;
  bool marked = false;
  std::wstring name;
  unsigned tr = 0, to = 0;
  int err = 0;
  std::wstring errText;
  if (mark && w[i] == mark) {
    marked = true;
  } else {
    int j = i;
    while (w[j] && w[j] != mark && w[j] != L':') j++;
    name.assign(w + i, size_t(j - i));
    if (mark && w[j] == mark) {
      marked = true;
    } else if (w[j] == L':') {
      int k = j + 1;
      while (IsBlankCh(w[k])) k++;
      if (w[k]) {
        // A lone "7" fills tr but gives a count of 1, so both are reset and the single-number scan
        // below reads it again.
        if ((flags & DRF_RANGE) && swscanf(w + k, L"%u-%u", &tr, &to) != 2) tr = to = 0;
        // Also reached by a range from 0: "0-5" ends with tr and to both 0, which means no track.
        if (tr == 0) {
          to = 0;
          if (swscanf(w + k, L"%u", &tr) != 1) tr = 0;
        }
        if (tr > unsigned(kTrackMax)) {
          err = 302;
          errText = ListFmt(L"%ls: \"%.23ls%lc%i...\"", GetText(18007), name.c_str(), (wint_t)L':', int(tr));
        } else if (to != 0 && (to <= tr || to > unsigned(kTrackMax))) {
          // The end must lie above the start: "3-5" passes, "5-5" and "5-3" give 308.
          err = 308;
          errText = ListFmt(L"%ls: \"%.23ls%lc%i-%i...\"", GetText(18045), name.c_str(), (wint_t)L':', int(tr), int(to));
        }
        while ((w[k] >= L'0' && w[k] <= L'9') || w[k] == L'-') k++;
        while (IsBlankCh(w[k])) k++;
        if (mark && w[k] == mark) marked = true;
      }
    }
  }
  if (!(flags & DRF_MARK)) marked = false;
  uint32_t markBit = marked ? DEP_REF_MARK : 0;

  wchar_t look[kRefChars + 1];
  wcsncpy(look, name.c_str(), kRefChars);
  look[kRefChars] = 0;
  // After a number error only the name is looked up (track 0), so that a too long name or a bad
  // character is reported before the wrong number.
  int r = FindDepByName(look, err ? 0 : int(tr));
  if (r == -3)
    return Report(flags, 301, ListFmt(L"%ls: \"%.17ls...\"", GetText(18025), name.c_str()), text);
  if (r == -2) {
    size_t s = name.find_first_not_of(L" \t");
    std::wstring valid = s == std::wstring::npos ? L"" : name.substr(s);
    // Finds the first character not allowed in a name; the message shows it together with the
    // valid part before it, cut to 16 characters.
    size_t b = 0;
    while (b < valid.size() && IsNameChar(valid[b])) b++;
    wchar_t bad = b < valid.size() ? valid[b] : L'?';
    valid.resize(b < 16 ? b : 16);
    return Report(flags, badMsg, ListFmt(L"%ls \"%lc\": \"%.17ls...\"", GetText(18020), (wint_t)bad, valid.c_str()), text);
  }
  if (r == -1) {
    if (flags & DRF_NAME_REQUIRED) {
      return Report(flags, emptyMsg, GetText(18018), text);
    }
    if (err) return Report(flags, err, errText, text);
    // A track typed without a name is dropped: ":7" gives depot 0 and only the mark bit.
    if (track) *track = markBit;
    return 0;
  }
  if (err) return Report(flags, err, errText, text);
  if (r == 0) {
    if (flags & DRF_UNKNOWN_OK) {
      if (track) *track = tr | markBit;
      if (rangeEnd) *rangeEnd = to;
      return 0;
    }
    if (tr == 0) return Report(flags, 309, ListFmt(L"%ls \"%.16ls\"", GetText(18021), name.c_str()), text);
    return Report(flags, 309, ListFmt(L"%ls \"%.23ls%lc%d\"", GetText(18021), name.c_str(), (wint_t)L':', int(tr)), text);
  }
  // A range is not affected: to is nonzero only when tr is too.
  if (tr == 0 && !(flags & DRF_KEEP_ZERO)) tr = unsigned(GetDepFirstGl(r));
  // The lookup above was given tr itself, so only the rest of the range is checked. The last gap
  // found is the one reported: for 3-6 without 4 and 6, that is 6.
  unsigned missing = 0;
  for (unsigned t = tr + 1; to != 0 && t <= to; t++)
    if (!DepGlExists(uint32_t(r), t)) missing = t;
  if (missing)
    return Report(flags, 309, ListFmt(L"%ls \"%.23ls%lc%u\"", GetText(18021), name.c_str(), (wint_t)L':', missing), text);
  if (track) *track = tr | markBit;
  if (rangeEnd) *rangeEnd = to;
  return r;
}

namespace {

const int kListTextMax = 4000;
const int kEntryMax = 24;
// Clears the mark bit: 0x8007 becomes 7.
const uint32_t kTrackOnly = ~DEP_REF_MARK;

// A pair that names the same depot track (track 0: any track of the depot); the mark does not count.
bool SameDepGl(const uint32_t* pairs, int words, uint32_t dep, uint32_t track) {
  // Words come in twos; an odd last word is not read.
  for (int i = 0; i + 1 < words; i += 2) {
    uint32_t t = pairs[i + 1] & kTrackOnly;
    if (pairs[i] == dep && (t == track || t == 0 || track == 0)) return true;
  }
  return false;
}

}  // namespace

int ParseDepGlList(wchar_t* text, int textCap, uint32_t* out, const uint32_t* second, int silent, int secondLen) {
  std::wstring work = text ? text : L"";
  // A dialog's field holds no more; the text-block importers pass whole lines, which must not be cut.
  if (!silent && work.size() > size_t(kListTextMax)) work.resize(size_t(kListTextMax));
  // DRF_UNKNOWN_OK and DRF_NAME_REQUIRED are left out, so a result of 0 can only mean an empty
  // name. Without DRF_MARK a mark in an entry is dropped.
  const int flags = DRF_RANGE | DRF_KEEP_ZERO | DRF_OFFER_PICK | (silent ? DRF_SILENT : 0);
  // The caller's field shows the text as read, a picked reference included (usually longer than the
  // entry typed), as far as the caller's buffer holds it; else the field keeps what was typed.
  auto writeBack = [&] {
    // The strict comparison leaves room for the final 0, which is copied too.
    if (!silent && text && textCap > 0 && work.size() < size_t(textCap)) wmemcpy(text, work.c_str(), work.size() + 1);
  };
  size_t pos = 0;
  int n = 0;
  for (;;) {
    while (pos < work.size() && IsBlankCh(work[pos])) pos++;
    const size_t start = pos;
    wchar_t entry[kEntryMax + 1];
    int len = 0;
    while (pos < work.size() && work[pos] != L',' && len < kEntryMax) {
      if (work[pos] <= L' ') {
        // Blanks between ':' and the track belong to the entry: the depot chooser writes a picked track
        // padded ("Lind: 7"), which would otherwise end the list after "Lind:" and name every track.
        size_t next = pos;
        while (next < work.size() && IsBlankCh(work[next])) next++;
        // "Lind: 7" goes on as one entry; in "Lind 7" the blank ends the entry, and the 7, not
        // being a ",", then ends the list.
        if (len == 0 || entry[len - 1] != L':' || next >= work.size() || work[next] < L'0' || work[next] > L'9') break;
        while (pos < next && len < kEntryMax) entry[len++] = work[pos++];
        continue;
      }
      entry[len++] = work[pos++];
    }
    entry[len] = 0;
    uint32_t track = 0, rangeEnd = 0;
    int dep = WaehleDepGl(entry, flags, 825, 0, &track, &rangeEnd);
    if (dep == 0) return n;
    if (dep < 0) {
      // The entry may have been cut at kEntryMax; skipping to the next "," keeps its rest from
      // ending the list in silent mode.
      if (len >= kRefChars)
        while (pos < work.size() && work[pos] != L',') pos++;
      // The reference reader leaves its own reading of the entry in the entry buffer.
      // The skipped rest of an overlong entry stays as typed.
      const size_t fixed = wcslen(entry), had = size_t(len);
      if (work.size() - had + fixed <= size_t(kListTextMax)) {
        work.replace(start, had, entry, fixed);
        // Keeps pos behind the replaced entry: if "Lnd" becomes "Lind: 7", pos moves on by 4.
        pos = pos - had + fixed;
      }
      if (!silent) {
        writeBack();
        return -2;
      }
    } else {
      uint32_t mark = track & DEP_REF_MARK, first = track & kTrackOnly, last = rangeEnd ? rangeEnd : first;
      // "Lind:3-5" gives three pairs; without a range the loop runs once, also for track 0.
      for (uint32_t t = first; t <= last; t++) {
        // n is even here, so this holds from 1500 words (750 pairs) on, before a pair would run
        // past out.
        if (n >= DEP_PAIR_LIST_MAX - 1) {
          if (silent) break;
          ErrorBox(824, 21077);
          writeBack();
          return -1;
        }
        if (!silent) {
          // Checked before the pair is stored, so an entry does not match itself. 832 stands for a
          // repeat within this list, 773 for one in the second list.
          int dup = SameDepGl(out, n, uint32_t(dep), t) ? 832
                    : second && SameDepGl(second, secondLen, uint32_t(dep), t) ? 773 : 0;
          if (dup) {
            ErrorBoxText(dup, ListFmt(L"%ls \"%.19ls\"", GetText(21029), entry).c_str());
            writeBack();
            return -2;
          }
        }
        out[n++] = uint32_t(dep);
        out[n++] = t | mark;
      }
    }
    while (pos < work.size() && IsBlankCh(work[pos])) pos++;
    if (pos >= work.size() || work[pos] != L',') return n;
    pos++;
  }
}

DepRefPickFn SetDepRefPickHook(DepRefPickFn fn) {
  HookNoteSet(__func__, fn != nullptr);
  DepRefPickFn old = gPick;
  gPick = fn;
  return old;
}

// The first function gives names for numbers, the second reads typed references.
void InstallDepLinCondRefs() { SetLinCondDepotRefs(NameOfDep, WaehleDepGl); }
