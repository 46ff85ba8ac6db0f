/** @file sound.cpp The sound catalogue, the sound settings and playback through the multimedia interface. */
#include "objects/sound.h"

#include <cstdio>
#include <cwchar>

#include "objects/soundp.h"
#include "platform/chunkstream.h"
#include "platform/files.h"
#include "platform/hookwire.h"
#include "platform/mem.h"
#include "platform/msgbox.h"
#include "platform/nu.h"
#include "platform/text.h"

namespace {

const TextId TEXT_SKF_ERROR = 3910;   // "Error in the sound catalogue"
const TextId TEXT_SKF_LINE = 3911;    // "line"
const TextId TEXT_SKF_OPEN = 3920;
const TextId TEXT_SKF_LINE_BAD = 3921;
const TextId TEXT_SKF_NR = 3922;      // number outside 1..9999
const TextId TEXT_SKF_TWICE = 3923;
const TextId TEXT_SKF_LEN = 3924;
const TextId TEXT_SKF_NAME = 3925;
const TextId TEXT_SKF_MISSING = 3926;
const TextId TEXT_SKF_CODE = 3927;
const TextId TEXT_SKF_UNKNOWN = 3928;
const TextId TEXT_SKF_RANGE = 3929;
const TextId TEXT_SKF_OVERLAP = 3930;
const TextId TEXT_NO_MEMORY = 8005;
const MsgNo MSG_SKF = 600;
const wchar_t kSkfName[] = L"zorv.skf";

const wchar_t* const kCodes[SOUND_SLOTS] = {L"ACL", L"DP1", L"DP2", L"DP3", L"AST", L"THN", L"TBL",
                                            L"TST", L"TPS", L"TAR", L"LC1", L"LC2", L"LCY"};

SoundRec* gSounds = nullptr;           // by number ascending
int gSlots[SOUND_SLOTS] = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
SoundRange* gRanges[SLOT_TAR - SLOT_THN + 1] = {};
int gLineNr = -1;                      // catalogue line being read, -1 before the file is open
int gAlias = 1;                        // alias counter of the play requests

int gSoundOn = 1;
int gSoundBits = SOUNDOPT_CLICK | SOUNDOPT_ALARM;

SoundWndFn gWnd = nullptr;
MciSendFn gMci = NuMciSendCommand;
int DefaultInputWaiting() { return NuGetInputState() ? 1 : 0; }
InputWaitingFn gInputWaiting = DefaultInputWaiting;

HWND MainWnd() { return gWnd ? gWnd() : nullptr; }

bool RangeSlot(int slot) { return slot >= SLOT_THN && slot <= SLOT_TAR; }

//--- Reading the catalogue

/** Shows one catalogue error with the file name and, once the file is open, the line number. */
void SkfError(const wchar_t* what) {
  wchar_t linePart[64] = L"";
  if (gLineNr >= 0) _snwprintf(linePart, 63, L" %ls %i", GetText(TEXT_SKF_LINE), gLineNr);
  linePart[63] = 0;
  wchar_t text[600];
  _snwprintf(text, 599, L"%ls \"%ls\"%ls:\n\r%ls", GetText(TEXT_SKF_ERROR), kSkfName, linePart, what);
  text[599] = 0;
  NoteBoxText(MSG_SKF, text);
}

void SkfErrorId(TextId id) { SkfError(GetText(id)); }

/**
 * The next catalogue line that is not blank or a comment: 0 read, 1 end of file, 2 a read error or a line
 * longer than 200 characters (skipped to its end, and reported rather than cut into another line). Every
 * line read counts.
 */
int ReadSkfLine(wchar_t* buf) {
  for (;;) {
    wchar_t c;
    int r;
    do {
      r = FileReadChar(&c);
      if (r) return r == 1 ? 1 : 2;
    } while (c < 33);
    int n = 0;
    bool tooLong = false;
    for (;;) {
      if (n < SOUND_LINE_MAX)
        buf[n++] = c;
      else
        tooLong = true;
      r = FileReadChar(&c);
      if (r == 1 || (r == 0 && c < 32)) break;
      if (r) return 2;
    }
    buf[n] = 0;
    gLineNr++;
    if (tooLong) return 2;
    if (buf[0] != L';') return 0;
  }
}

/** A number as "%i" reads it; p moves past it. False when there is none. */
bool ReadInt(const wchar_t*& p, int* out) {
  wchar_t* end = nullptr;
  long v = wcstol(p, &end, 0);
  if (end == p) return false;
  *out = (int)v;
  p = end;
  return true;
}

/** A quoted name from p on: 0 read (p after the closing quote), 1 no opening quote, 2 no closing quote or too long. */
int ReadQuoted(const wchar_t*& p, wchar_t* name) {
  const wchar_t* q = wcschr(p, L'"');
  if (!q) return 1;
  const wchar_t* e = wcschr(q + 1, L'"');
  if (!e || e - q - 1 > SOUND_NAME_MAX) return 2;
  int n = (int)(e - q - 1);
  wmemcpy(name, q + 1, n);
  name[n] = 0;
  p = e + 1;
  return 0;
}

/**
 * Whether the wave file exists in the sound folder, looked for as it will be played: with ".wav" when the
 * name has no extension.
 */
bool WaveExists(const wchar_t* name) {
  wchar_t path[FILE_PATH_MAX];
  if (BuildFilePath(DIR_SOUND, name, path, FILE_PATH_MAX) || PathAddExt(path, L"wav")) return false;
  return FileExists(path, DIR_NONE) != 0;
}

void ReadSounds() {
  wchar_t line[SOUND_LINE_MAX + 1];
  for (;;) {
    if (ReadSkfLine(line)) return SkfErrorId(TEXT_SKF_LINE_BAD);
    int nr = 0, len = 0, used = -1;
    if (swscanf(line, L"nr=%i,%ims,%n", &nr, &len, &used) != 2) return SkfErrorId(TEXT_SKF_LINE_BAD);
    if (nr == 0 && len == 0) return;
    if (used < 0) return SkfErrorId(TEXT_SKF_LINE_BAD);  // no "ms," after the numbers
    const wchar_t* p = line + used;
    wchar_t wave1[SOUND_NAME_MAX + 1], wave2[SOUND_NAME_MAX + 1] = L"";
    if (ReadQuoted(p, wave1)) return SkfErrorId(TEXT_SKF_LINE_BAD);
    if (ReadQuoted(p, wave2) == 2) return SkfErrorId(TEXT_SKF_LINE_BAD);
    const wchar_t* missing = !WaveExists(wave1) ? wave1 : (wave2[0] && !WaveExists(wave2)) ? wave2 : nullptr;
    if (missing) {
      wchar_t what[300];
      _snwprintf(what, 299, L"%ls: \"%ls\"", GetText(TEXT_SKF_MISSING), missing);
      what[299] = 0;
      SkfError(what);
      continue;
    }
    switch (AddSound(nr, len, wave1, wave2)) {
      case 1: SkfErrorId(TEXT_SKF_NR); break;
      case 2: SkfErrorId(TEXT_SKF_TWICE); break;
      case 3: SkfErrorId(TEXT_SKF_LEN); break;
      case 4: case 5: case 6: SkfErrorId(TEXT_SKF_NAME); break;
      case 7: SkfErrorId(TEXT_NO_MEMORY); break;
    }
  }
}

/** "%c%c%c,%i": the slot of the code (-1 unknown) and the number; false when the line has not that form. */
bool ReadEventLine(const wchar_t* line, int* slot, int* nr) {
  if (wcslen(line) < 5 || line[3] != L',') return false;
  wchar_t code[4] = {line[0], line[1], line[2], 0};
  const wchar_t* p = line + 4;
  if (!ReadInt(p, nr)) return false;
  *slot = SoundSlotOfCode(code);
  return true;
}

void ReadSlots() {
  wchar_t line[SOUND_LINE_MAX + 1];
  for (;;) {
    if (ReadSkfLine(line)) return SkfErrorId(TEXT_SKF_LINE_BAD);
    if (wcscmp(line, L"END") == 0) return;
    int slot = -1, nr = 0;
    // A line of another form ends the section as in the vehicle ranges.
    if (!ReadEventLine(line, &slot, &nr)) return SkfErrorId(TEXT_SKF_RANGE);
    if (slot < 0) return SkfErrorId(TEXT_SKF_CODE);
    if (nr >= 1 && nr <= SOUND_NR_MAX && !FindSound(nr)) {
      SkfErrorId(TEXT_SKF_UNKNOWN);
      nr = -1;
    }
    SetSoundSlot(slot, nr);
  }
}

/** One end of a range: "set-vehicle" or "set-a" (any = -1); false when malformed. */
bool ReadRangeEnd(const wchar_t*& p, int* set, int* fzg, bool* any) {
  if (!ReadInt(p, set) || *p++ != L'-') return false;
  if (*p == L'a') {
    p++;
    *any = true;
    *fzg = -1;
    return true;
  }
  *any = false;
  return ReadInt(p, fzg);
}

/** A range line in one of the forms "%i-%i,%i-%i", "%i-a,%i-a", "%i-%i", "%i-a"; false when malformed or invalid. */
bool ReadRangeLine(const wchar_t* line, SoundRange* r) {
  const wchar_t* p = line;
  bool any1 = false, any2 = false;
  if (!ReadRangeEnd(p, &r->firstSet, &r->firstFzg, &any1)) return false;
  if (*p == 0) {
    r->lastSet = r->firstSet;
    r->lastFzg = r->firstFzg;
  } else {
    // Only the listed forms: both ends of one kind, nothing behind them.
    if (*p++ != L',' || !ReadRangeEnd(p, &r->lastSet, &r->lastFzg, &any2) || *p != 0 || any1 != any2) return false;
  }
  if (r->firstSet < 1 || r->lastSet < 1 || r->firstSet > r->lastSet) return false;
  if (r->firstFzg < -1 || r->lastFzg < -1) return false;
  return r->firstSet != r->lastSet || r->firstFzg <= r->lastFzg;
}

void ReadRanges() {
  wchar_t line[SOUND_LINE_MAX + 1];
  for (;;) {
    if (ReadSkfLine(line)) return SkfErrorId(TEXT_SKF_LINE_BAD);
    if (wcscmp(line, L"END") == 0) return;
    int slot = -1, nr = 0;
    // A known code of another slot ("LC1") reads on: `AddSoundRange` turns its pair down and the section goes on.
    if (!ReadEventLine(line, &slot, &nr) || slot < 0) return SkfErrorId(TEXT_SKF_RANGE);
    if (!FindSound(nr)) return SkfErrorId(TEXT_SKF_UNKNOWN);
    if (ReadSkfLine(line)) return SkfErrorId(TEXT_SKF_LINE_BAD);
    SoundRange r{};
    if (!ReadRangeLine(line, &r)) return SkfErrorId(TEXT_SKF_RANGE);
    r.sound = nr;
    int rc = AddSoundRange(&r, slot);  // 2, a slot without ranges, is ignored
    if (rc == 1) SkfErrorId(TEXT_NO_MEMORY);
    if (rc == 3) SkfErrorId(TEXT_SKF_OVERLAP);
  }
}

/** An entry covers the vehicle (set s, index v; -1 any). */
bool Covers(const SoundRange* r, int s, int v) {
  int a = r->firstSet, b = r->firstFzg, c = r->lastSet, d = r->lastFzg;
  if (s < a || s > c) return false;
  if (v == -1) return true;
  if (a < c) return (a < s && s < c) || (s == a && (b == -1 || b <= v)) || (s == c && (d == -1 || d >= v));
  return b == -1 || (b <= v && v <= d);
}

int Send(MCIDEVICEID dev, UINT msg, DWORD_PTR flags, DWORD_PTR param) { return (int)gMci(dev, msg, flags, param); }

}  // namespace

//--- Settings

int SoundOpt(int request, int value) {
  switch (request) {
    case SOUNDOPT_SET_ON: gSoundOn = value ? 1 : 0; return gSoundOn;
    case SOUNDOPT_FLIP_ON: gSoundOn = !gSoundOn; return gSoundOn;
    case SOUNDOPT_GET_BITS: return gSoundBits;
    case SOUNDOPT_SET_BITS: gSoundBits = value & 0x7F; return gSoundBits;
    default: return gSoundOn;
  }
}

//--- Catalogue

void SoundSlotsInit() {
  for (int& s : gSlots) s = -1;
  gAlias = 1;
}

void FreeSkf() {
  for (int& s : gSlots) s = -1;
  while (gSounds) {
    SoundRec* n = gSounds->next;
    MemFree(gSounds);
    gSounds = n;
  }
}

void FreeSoundRanges() {
  for (SoundRange*& head : gRanges) {
    while (head) {
      SoundRange* n = head->next;
      MemFree(head);
      head = n;
    }
  }
}

int LoadSkf() {
  FreeSkf();
  gLineNr = -1;
  int rc = FileOpenRead(kSkfName, FR_NEED_BOM, DIR_SOUND);
  if (rc == 2) rc = FileOpenRead(kSkfName, 0, DIR_SOUND);  // no mark: single-byte text
  if (rc) {
    SkfErrorId(TEXT_SKF_OPEN);
    return 1;
  }
  gLineNr = 0;
  ReadSounds();
  ReadSlots();
  ReadRanges();
  FileCloseRead();
  gLineNr = -1;
  return 0;
}

const SoundRec* FindSound(int number) {
  if (number < 1 || number > SOUND_NR_MAX) return nullptr;
  for (const SoundRec* s = gSounds; s && s->number <= number; s = s->next)
    if (s->number == number) return s;
  return nullptr;
}

int AddSound(int number, int length, const wchar_t* wave1, const wchar_t* wave2) {
  if (number < 1 || number > SOUND_NR_MAX) return 1;
  if (FindSound(number)) return 2;
  if (length < 1) return 3;
  if (!wave1 || !wave1[0]) return 4;
  if (wcslen(wave1) > (size_t)SOUND_NAME_MAX) return 5;
  if (wave2 && wcslen(wave2) > (size_t)SOUND_NAME_MAX) return 6;
  SoundRec* r = static_cast<SoundRec*>(MemAlloc(sizeof(SoundRec)));
  if (!r) return 7;
  r->number = number;
  r->length = length;
  wcscpy(r->wave1, wave1);
  wcscpy(r->wave2, wave2 ? wave2 : L"");
  SoundRec** at = &gSounds;
  while (*at && (*at)->number < number) at = &(*at)->next;
  r->next = *at;
  *at = r;
  return 0;
}

int GetSoundLen(int number) {
  const SoundRec* s = FindSound(number);
  return s ? s->length : 0;
}

int GetSoundSlot(int slot) { return slot >= 0 && slot < SOUND_SLOTS ? gSlots[slot] : -1; }

int SetSoundSlot(int slot, int number) {
  if (slot < 0 || slot >= SOUND_SLOTS) return 1;
  gSlots[slot] = number >= 1 && number <= SOUND_NR_MAX ? number : -1;
  return 0;
}

int SoundSlotOfCode(const wchar_t* code) {
  for (int i = 0; code && i < SOUND_SLOTS; i++)
    if (wcscmp(code, kCodes[i]) == 0) return i;
  return -1;
}

int AddSoundRange(const SoundRange* entry, int slot) {
  if (!RangeSlot(slot)) return 2;
  if (FindSoundRange(entry->firstSet, entry->firstFzg, slot) || FindSoundRange(entry->lastSet, entry->lastFzg, slot))
    return 3;
  SoundRange* r = static_cast<SoundRange*>(MemAlloc(sizeof(SoundRange)));
  if (!r) return 1;
  *r = *entry;
  r->next = gRanges[slot - SLOT_THN];
  gRanges[slot - SLOT_THN] = r;
  return 0;
}

const SoundRange* FindSoundRange(int set, int fzg, int slot) {
  if (!RangeSlot(slot)) return nullptr;
  for (const SoundRange* r = gRanges[slot - SLOT_THN]; r; r = r->next)
    if (Covers(r, set, fzg)) return r;
  return nullptr;
}

int GetFzgSounds(int set, int fzg, int* thn, int* tar, int* tps, int* tst, int* tbl) {
  if (!gSoundOn || !(gSoundBits & (SOUNDOPT_ALL_ZUG | SOUNDOPT_FOLLOWED))) return 1;
  struct {
    int* out;
    int slot;
  } const kOuts[] = {{thn, SLOT_THN}, {tar, SLOT_TAR}, {tps, SLOT_TPS}, {tst, SLOT_TST}, {tbl, SLOT_TBL}};
  for (const auto& o : kOuts) {
    if (!o.out) continue;
    const SoundRange* r = FindSoundRange(set, fzg, o.slot);
    *o.out = r ? r->sound : gSlots[o.slot];
  }
  return 0;
}

//--- Playback

void SetSoundWndHook(SoundWndFn fn) { HookNoteSet(__func__, fn != nullptr); gWnd = fn; }

MciSendFn SetMciSendHook(MciSendFn fn) {
  HookNoteSet(__func__, fn != nullptr);
  MciSendFn old = gMci;
  gMci = fn ? fn : NuMciSendCommand;
  return old;
}

InputWaitingFn SetSoundInputHook(InputWaitingFn fn) {
  HookNoteSet(__func__, fn != nullptr);
  InputWaitingFn old = gInputWaiting;
  gInputWaiting = fn ? fn : DefaultInputWaiting;
  return old;
}

int PostSoundRequest(int numberOrSlot, int flags) {
  HWND w = MainWnd();
  return w && NuPostMessage(w, WM_SOUND_REQUEST, (WPARAM)numberOrSlot, (LPARAM)flags) ? 1 : 0;
}

int PostCellSound(int x, int y, int z, int slot, int optBit) {
  if (!gSoundOn || !(gSoundBits & optBit)) return 0;
  int a = IsCellAudible(x, y, z);
  if (a == 0) return 0;
  return PostSoundRequest(slot, SNDREQ_SLOT | (a == 2 ? SNDREQ_DISTANT : 0));
}

void PlayClick() {
  if (gSoundOn && (gSoundBits & SOUNDOPT_CLICK) && MainWnd()) PostSoundRequest(SLOT_CLICK, SNDREQ_SLOT);
}

int HandleSoundRequest(WPARAM wp, LPARAM lp) {
  // Sounds are dropped while the user is typing or clicking.
  if (gInputWaiting()) return 0;
  PlayWav(wp, lp);
  return 1;
}

void PlayWav(WPARAM wp, LPARAM lp) {
  int number = (int)wp;
  if (lp & SNDREQ_SLOT) {
    if (wp >= (WPARAM)SOUND_SLOTS) return;
    number = gSlots[wp];
  }
  const SoundRec* s = FindSound(number);
  if (!s) return;
  const wchar_t* name = (lp & SNDREQ_DISTANT) ? s->wave2 : s->wave1;
  if (!name[0]) return;
  wchar_t path[FILE_PATH_MAX];
  if (BuildFilePath(DIR_SOUND, name, path, FILE_PATH_MAX) || PathAddExt(path, L"wav")) return;
  wchar_t alias[16];
  _snwprintf(alias, 15, L"xxxQ%05d", gAlias);
  alias[15] = 0;
  gAlias = gAlias >= 99999 ? 1 : gAlias + 1;  // the alias keeps its width
  HWND w = MainWnd();
  if (!w) return;  // nobody would close the device at its end
  MCI_OPEN_PARMSW op = {};
  op.lpstrDeviceType = reinterpret_cast<LPCWSTR>((DWORD_PTR)MCI_DEVTYPE_WAVEFORM_AUDIO);
  op.lpstrElementName = path;
  op.lpstrAlias = alias;
  if (Send(0, MCI_OPEN, MCI_OPEN_TYPE | MCI_OPEN_TYPE_ID | MCI_OPEN_ELEMENT | MCI_OPEN_ALIAS, (DWORD_PTR)&op)) return;
  MCI_PLAY_PARMS pp = {};
  pp.dwCallback = (DWORD_PTR)w;
  if (Send(op.wDeviceID, MCI_PLAY, MCI_NOTIFY, (DWORD_PTR)&pp)) CloseSoundDevice(op.wDeviceID);
}

void CloseSoundDevice(UINT device) { Send((MCIDEVICEID)device, MCI_CLOSE, 0, 0); }

void CloseAllSoundDevices() { Send(MCI_ALL_DEVICE_ID, MCI_CLOSE, 0, 0); }
