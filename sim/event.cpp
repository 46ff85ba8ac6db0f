/** @file event.cpp The simulation event log: the list of 500 entries, the reactions and the stop rule. */
#include "sim/event.h"

#include <cwchar>

#include "network/sig.h"
#include "network/wei.h"
#include "network/dep.h"
#include "objects/dwx.h"
#include "objects/log.h"
#include "objects/sound.h"
#include "objects/tp.h"
#include "platform/hookwire.h"
#include "platform/text.h"
#include "network/edflags.h"
#include "sim/uhr.h"
#include "sim/zug.h"

namespace {

// Keeps the noteworthy happenings of a run in a fixed array whose first gCount slots are in use,
// oldest first. `AddEvent` is the way in: it filters by reaction and by duplicates, stamps the
// entry with the clock, hands a line to the log file, then picks a sound, repaints the indicator
// and may stop the run. `FormatEventText` words an entry, looking names up in the layout at that
// moment. The block functions keep the stored places in step with layout edits, and gNew marks
// entries that have not been shown yet.
EventRec gList[EVENT_LIST_MAX];
int gCount = 0;
bool gNew = false;
int gFlags = 0;
unsigned char gReaction[EVENT_KINDS + 1];
bool gReactionsSet = false;
EventIndicatorFn gIndicator = nullptr;

// A copy of the list, its count and its new flag; held tells whether the copy is valid. Reactions
// and stop flags are not part of it, so putting the list back leaves them alone.
struct EventAside {
  bool held = false;
  EventRec list[EVENT_LIST_MAX];
  int count = 0;
  bool isNew = false;
} gEventAside;

const int kDaySeconds = 86400;

// Reads and writes of gReaction both come through here. A write that went past it could be wiped
// when the first later call fills in the defaults.
unsigned char* Reactions() {
  if (!gReactionsSet) {  // start-up defaults before the options are read
    gReactionsSet = true;
    for (int k = 1; k <= EVENT_KINDS; ++k) gReaction[k] = EVR_LOG;
  }
  return gReaction;
}

// Both corners belong to the box, and corner 1 must hold the smaller values. The casts keep the
// comparison signed, as x and y are stored unsigned.
bool InBox(const EventRec& e, int x1, int y1, int z1, int x2, int y2, int z2) {
  return (int)e.x >= x1 && (int)e.x <= x2 && (int)e.y >= y1 && (int)e.y <= y2 && e.z >= z1 && e.z <= z2;
}

int Clamp16(int v) { return v < 0 ? 0 : v > 65535 ? 65535 : v; }

/** Removes every entry the test picks; 1 when any went. */
template <class Pick> bool Purge(Pick pick) {
  // Compacts in place: n never passes i, so no entry is overwritten before it is read, and the
  // kept ones stay in order.
  int n = 0;
  for (int i = 0; i < gCount; ++i)
    if (!pick(gList[i])) gList[n++] = gList[i];
  bool any = n != gCount;
  gCount = n;
  return any;
}

// A coordinate pushed below 0 wraps in its unsigned field: x = 3 moved by -5 becomes 4294967294,
// so the one test above 65535 catches both edges.
void PurgeOffLayout() {
  if (Purge([](const EventRec& e) { return e.x > 65535 || e.y > 65535 || e.z < -4 || e.z > 0; }))
    PaintEventIndicator();
}

/** Appends s (bounded by the room left). */
void Append(wchar_t* text, size_t& len, const wchar_t* s) {
  while (*s && len + 1 < (size_t)EVENT_TEXT_MAX) text[len++] = *s++;
  // The loop stops at 319 characters, which leaves the last of the 320 units for the terminator;
  // longer text is cut.
  text[len] = 0;
}

const wchar_t* SkipBlanks(const wchar_t* s) {
  while (*s == L' ') ++s;
  return s;
}

/** The detail of the kind after its text. */
void AppendDetail(int kind, int x, int y, int z, int32_t ref, wchar_t* text, size_t& len) {
  wchar_t buf[64] = L"";
  switch (kind) {
    case 1:
    case 2: {
      wchar_t name[SIG_NAME_MAX + 2] = L"";
      Append(text, len, L" ");
      Append(text, len, GetSigAnlName((uint32_t)ref, name) && name[0] ? name : L"???");
      return;
    }
    case 8: {
      // Looked up at the cell when the text is made, so an entry formatted again after a layout
      // edit can read differently.
      int32_t nr = GetWeiNr(x, y, z);
      if (nr) swprintf(buf, 64, L"%u", (unsigned)nr);
      Append(text, len, nr ? buf : L"???");
      return;
    }
    case 10: {
      int track = 0;
      int dep = FindDepAtPos(x, y, z, &track);
      wchar_t name[DEP_NAME_MAX + 8] = L"";
      Append(text, len, dep && GetDepName(dep, track, name, nullptr) == 0 ? name : L"???");
      return;
    }
    case 13:
    case 27: {  // kind 27 names its Tp point as kind 13 does, so the rows of one point read alike
      wchar_t name[TP_NAME_MAX + 1] = L"";
      bool ok = GetTp(x, y, z, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                      nullptr, nullptr, nullptr, name) != -1;
      // A name made of blanks only counts as missing.
      Append(text, len, ok && *SkipBlanks(name) ? SkipBlanks(name) : L"???");
      return;
    }
    case 17: {
      // ref is a number of seconds here: 3725 reads 1:02:05.
      uint32_t s = (uint32_t)ref;
      swprintf(buf, 64, L" %u:%02u:%02u ", s / 3600, s / 60 % 60, s % 60);
      Append(text, len, buf);
      return;
    }
    case 28:
    case 29: {
      wchar_t name[DWX_NAME_MAX + 1] = L"";
      bool ok = GetDwx(x, y, z, nullptr, nullptr, nullptr, name) == 0;
      Append(text, len, ok && *SkipBlanks(name) ? SkipBlanks(name) : L"???");
      return;
    }
    // The engine's kinds (a blocked or open cell among them) add nothing: the row's layout is fixed, and their
    // cell is the entry's place, where Go to in the list puts the cursor and which the log file's line names.
    default: return;
  }
}

void RequestSound(int number) {
  if (SoundOpt(SOUNDOPT_GET_ON, 0) && (SoundOpt(SOUNDOPT_GET_BITS, 0) & EVENT_SOUND_BIT))
    PostSoundRequest(number, SNDREQ_SLOT);  // does nothing without a main window
}

// Because timeText is passed, the departure time of kind 26 goes into the line's second time field
// instead of into brackets after the text.
void LogEvent(int kind, int x, int y, int z, uint32_t lineId, const ZugRec* t, int32_t ref, const UhrState& c) {
  wchar_t text[EVENT_TEXT_MAX], timeText[16] = L"";
  FormatEventText(kind, x, y, z, c.hour, c.minute, c.second, ref, text, timeText);
  LogEventEntry(x, y, z, timeText, text, lineId, t);
}

}  // namespace

EventIndicatorFn SetEventIndicatorHook(EventIndicatorFn fn) {
  // The call is noted under the function's own name, which the wiring table's rows also use, so a
  // rename has to be made in both places.
  HookNoteSet(__func__, fn != nullptr);
  EventIndicatorFn old = gIndicator;
  gIndicator = fn;
  return old;
}

void PaintEventIndicator() {
  if (gIndicator) gIndicator();
}

int AddEvent(int kind, int x, int y, int z, uint32_t lineId, uint32_t lineId2, uint32_t trainNumber, uint32_t ref) {
  // Kind 0 has reaction 0 as well, so the test for kind > 0 is what lets it through; kinds above
  // EVENT_KINDS end here as ignored.
  if (kind > 0 && GetEventReaction(kind) == EVR_IGNORE) return EVA_IGNORED;
  x = Clamp16(x);
  y = Clamp16(y);
  // Kind 26 replaces the kind 13 entry with the same ref at the position `GetTpPos` gives for the
  // point's number. No repaint is asked for, because the freed slot guarantees that this call
  // stores an entry and repaints below.
  if (kind == 26) {
    int nr = 0, px = 0, py = 0, pz = 0;
    if (GetTp(x, y, z, nullptr, nullptr, nullptr, nullptr, &nr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
              nullptr, nullptr) != -1 &&
        GetTpPos(nr, 0, &px, &py, &pz, nullptr) == 0) {
      for (int i = 0; i < gCount; ++i) {
        const EventRec& e = gList[i];
        if (e.kind == 13 && (int)e.x == px && (int)e.y == py && e.z == pz && e.ref == ref) {
          DelEvent(i, 0);
          break;
        }
      }
    }
  }
  // For the other kinds one entry per kind and cell is enough: train, time and ref are not
  // compared, so a repeat is dropped until the first entry is deleted.
  if (kind != 13 && kind != 14 && kind != 26) {
    for (int i = 0; i < gCount; ++i) {
      const EventRec& e = gList[i];
      if ((int)e.kind == kind && (int)e.x == x && (int)e.y == y && e.z == z) return EVA_DUPLICATE;
    }
  }
  const bool logging = IsLogFileOpen() != 0;
  const ZugRec* train = nullptr;
  // The train is needed for the log line only, so the search is skipped when no file is open.
  // Without a match the line is written with the home line alone.
  if (logging && lineId >= 1 && trainNumber >= 1) {
    int found = 0;
    ZugRec* t = FindZugPos(lineId, trainNumber, &found);
    train = found ? t : nullptr;
  }
  UhrState c;
  GetUhrState(&c);
  if (gCount >= EVENT_LIST_MAX) {
    // A full list still reaches the log file, but with ref -1, which makes kind 26 show its times
    // as question marks.
    if (logging) LogEvent(kind, x, y, z, lineId, train, -1, c);
    return EVA_FULL;
  }
  EventRec& e = gList[gCount];
  e.kind = (uint32_t)kind;
  e.x = (uint32_t)x;
  e.y = (uint32_t)y;
  e.z = z;
  e.lineId = lineId;
  e.lineId2 = lineId2;
  e.trainNumber = trainNumber;
  e.day = (uint32_t)GetDayNr();
  e.weekday = c.weekday;
  e.hour = c.hour;
  e.minute = c.minute;
  e.second = c.second;
  e.ref = ref;
  if (logging) LogEvent(kind, x, y, z, lineId, train, (int32_t)ref, c);
  ++gCount;
  // Sound 1 announces the first entry since the list was last seen or cleared, 3 the entry that
  // fills the list, 2 the others. If one entry is both first and last, 1 wins.
  int sound = 2;
  if (!gNew) {
    gNew = true;
    sound = 1;
  } else if (gCount >= EVENT_LIST_MAX) {
    sound = 3;
  }
  RequestSound(sound);
  PaintEventIndicator();
  // Tested after the count went up, so the entry that takes the last slot already triggers
  // EVF_STOP_FULL.
  if ((gFlags & EVF_STOP_ALL) || ((gFlags & EVF_STOP_REACTION) && GetEventReaction(kind) == EVR_STOP) ||
      ((gFlags & EVF_STOP_FULL) && gCount >= EVENT_LIST_MAX))
    SetRunMode(1);
  return EVA_STORED;
}

void ClearEventList() {
  gCount = 0;
  gNew = false;
  PaintEventIndicator();
}

void EventListKeepAside() {
  for (int i = 0; i < gCount; ++i) gEventAside.list[i] = gList[i];
  gEventAside.count = gCount;
  gEventAside.isNew = gNew;
  gEventAside.held = true;
}

void EventListPutBack() {
  // Without a kept list this does nothing, so a second call cannot bring back an old list.
  if (!gEventAside.held) return;
  for (int i = 0; i < gEventAside.count; ++i) gList[i] = gEventAside.list[i];
  gCount = gEventAside.count;
  gNew = gEventAside.isNew;
  gEventAside.held = false;
  PaintEventIndicator();
}

void EventListDropAside() { gEventAside.held = false; }

// An index outside the list is ignored. The new flag stays as it is, even when the last entry
// goes.
void DelEvent(int index, int repaint) {
  if (index < 0 || index >= gCount) return;
  for (int i = index + 1; i < gCount; ++i) gList[i - 1] = gList[i];
  --gCount;
  if (repaint) PaintEventIndicator();
}

int GetEventCount() { return gCount; }

// The pointer leads into the list itself: after a deletion the same address may hold the following
// entry, so it should not be kept.
const EventRec* GetEvent(int index) { return index >= 0 && index < gCount ? &gList[index] : nullptr; }

int IsEventListNew() { return gNew ? 1 : 0; }

void MarkEventListSeen() {
  // The next stored event counts as the first again and gets sound 1.
  gNew = false;
  PaintEventIndicator();
}

int GetEventFlags() { return gFlags; }

int SetEventFlags(int value) {
  // 7 is all three flag bits together; a value outside 0..7 is refused whole, not masked.
  if (value < 0 || value > 7) return 1;
  gFlags = value;
  return 0;
}

int GetEventReaction(int kind) { return kind >= 1 && kind <= EVENT_KINDS ? Reactions()[kind] : 0; }

int SetEventReaction(int kind, int reaction) {
  if (kind < 1 || kind > EVENT_KINDS) return 1;
  if (reaction < 0 || reaction > 2) return 2;
  Reactions()[kind] = (unsigned char)reaction;
  return 0;
}

void ResetEventReactions() {
  gFlags = 0;
  for (int k = 1; k <= EVENT_KINDS; ++k) Reactions()[k] = EVR_LOG;
}

int FormatEventText(int kind, int x, int y, int z, int hour, int minute, int second, int32_t ref, wchar_t* text,
                    wchar_t* timeText) {
  size_t len = 0;
  text[0] = 0;
  wchar_t suffix[32] = L"";
  if (kind == 26) {
    // A departure time outside the day is as good as unknown.
    if (ref < 0 || ref >= kDaySeconds) {
      Append(text, len, L"??:??:?? ");
      if (timeText)
        wcscpy(timeText, L"??:??:??");
      else
        wcscpy(suffix, L" (\?\?:\?\?)");
    } else {
      // The remainder is taken into 0..86399 so a departure after the clock time (across midnight) reads right.
      int delay = ((hour * 3600 + minute * 60 + second - ref) % kDaySeconds + kDaySeconds) % kDaySeconds;
      // A departure at 23:50:00 (85800) seen at 00:10:00 (600) gives -85200, plus 86400 is 1200,
      // so the delay reads 0:20:00.
      wchar_t buf[32];
      swprintf(buf, 32, L"%2d:%02d:%02d ", delay / 3600, delay / 60 % 60, delay % 60);
      Append(text, len, buf);
      int h = ref / 3600, m = ref / 60 % 60, s = ref % 60;
      // With timeText the suffix stays empty; without it the time follows the text in brackets,
      // and the seconds are left out when they are 0.
      if (timeText)
        swprintf(timeText, 9 + 1, L"%02d:%02d:%02d", h, m, s);
      else if (s)
        swprintf(suffix, 32, L" (%2d:%02d:%02d)", h, m, s);
      else
        swprintf(suffix, 32, L" (%2d:%02d)", h, m);
    }
  }
  // A kind outside 1..29 takes the text at EVENT_TEXT_BASE itself.
  Append(text, len, GetText(EVENT_TEXT_BASE + (kind >= 1 && kind <= EVENT_KINDS ? kind : 0)));
  AppendDetail(kind, x, y, z, ref, text, len);
  Append(text, len, suffix);
  return (int)len + 1;
}

int MoveEventBlock(int x1, int y1, int z1, int x2, int y2, int z2, int dx, int dy, int dz) {
  for (int i = 0; i < gCount; ++i) {
    EventRec& e = gList[i];
    if (!InBox(e, x1, y1, z1, x2, y2, z2)) continue;
    // Adding a negative shift as unsigned subtracts correctly; results off the layout are sorted
    // out after the loop, so the indexes stay stable within it.
    e.x += (uint32_t)dx;
    e.y += (uint32_t)dy;
    e.z += dz;
  }
  PurgeOffLayout();
  return 0;
}

int StretchEventBlock(int x1, int y1, int z1, int x2, int y2, int z2, int xNum, int xDen, int yNum, int yDen) {
  for (int i = 0; i < gCount; ++i) {
    EventRec& e = gList[i];
    if (!InBox(e, x1, y1, z1, x2, y2, z2)) continue;
    int nx = (int)e.x, ny = (int)e.y;
    // The arguments do not come in x, y order: the y result and y ratio stand before those of x.
    // The results pass through signed variables that start at the present place; z stays.
    TransformZugPos(x1, y1, (int)e.x, &ny, &nx, yDen, yNum, xDen, xNum, e.z, (int)e.y);
    e.x = (uint32_t)nx;
    e.y = (uint32_t)ny;
  }
  PurgeOffLayout();
  return 0;
}

int DelEventBlock(int x1, int y1, int z1, int x2, int y2, int z2) {
  // The indicator is repainted only if an entry went.
  if (Purge([&](const EventRec& e) { return InBox(e, x1, y1, z1, x2, y2, z2); })) PaintEventIndicator();
  return 0;
}
