// Sound points, the sound catalogue and playback: the catalogue reader and its messages, the ranges of
// vehicles, the flag checks, the audibility of cells, the MCI commands of a play request, the chunk
// and the text section, and the shipped sound folder.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "network/lincond.h"
#include "network/netz.h"
#include "objects/sound.h"
#include "objects/soundp.h"
#include "platform/chunkstream.h"
#include "platform/clipbrd.h"
#include "platform/file_fixture.h"
#include "platform/msgbox.h"
#include "platform/text.h"
#include "shell/startup.h"
#include "tools/soundgen/soundgen.h"

namespace {

//--- Recorded message boxes

std::vector<std::wstring> gBoxes;
int RecordBox(HWND, const wchar_t* text, const wchar_t*, uint16_t, int) {
  gBoxes.push_back(text);
  return MSG_OK;
}

//--- Recorded MCI commands

struct MciCall {
  UINT msg;
  MCIDEVICEID dev;
  DWORD_PTR flags;
  std::wstring alias, element;
  DWORD_PTR callback;
};
std::vector<MciCall> gMci;
MCIERROR gOpenResult = 0, gPlayResult = 0;
const MCIDEVICEID kDevice = 7;

MCIERROR RecordMci(MCIDEVICEID dev, UINT msg, DWORD_PTR flags, DWORD_PTR param) {
  MciCall c{msg, dev, flags, L"", L"", 0};
  if (msg == MCI_OPEN) {
    auto* op = reinterpret_cast<MCI_OPEN_PARMSW*>(param);
    c.alias = op->lpstrAlias;
    c.element = op->lpstrElementName;
    if (gOpenResult == 0) op->wDeviceID = kDevice;
    gMci.push_back(c);
    return gOpenResult;
  }
  if (msg == MCI_PLAY) {
    c.callback = reinterpret_cast<MCI_PLAY_PARMS*>(param)->dwCallback;
    gMci.push_back(c);
    return gPlayResult;
  }
  gMci.push_back(c);
  return 0;
}

HWND gWnd = nullptr;
HWND TestWnd() { return gWnd; }
int gInput = 0;
int InputWaiting() { return gInput; }

//--- Views of the six edit windows

SoundView gViews[6];
int gViewCount = 0;
int ViewOf(int w, SoundView* out) {
  if (w >= gViewCount) return 0;
  *out = gViews[w];
  return 1;
}

typedef std::vector<unsigned char> Bytes;
Bytes Ascii(const std::string& s) { return Bytes(s.begin(), s.end()); }

/** A program folder of its own whose "sound\" holds the given files. */
class SoundFolder {
 public:
  SoundFolder() {
    GetDirPath(DIR_PROGRAM, saved_, FILE_PATH_MAX);
    SetDirPath(DIR_PROGRAM, tmp_.dir().c_str());
    CreateDirectoryW(tmp_.Path(L"sound").c_str(), nullptr);
  }
  ~SoundFolder() { SetDirPath(DIR_PROGRAM, saved_); }
  void Put(const std::wstring& name, const std::string& text) const { tmp_.Put(L"sound\\" + name, Ascii(text)); }

 private:
  TempFolder tmp_;
  wchar_t saved_[FILE_PATH_MAX];
};

class Sound : public ::testing::Test {
 protected:
  void SetUp() override {
    gBoxes.clear();
    gMci.clear();
    gOpenResult = gPlayResult = 0;
    gInput = 0;
    gViewCount = 0;
    SetMsgBoxHooks(RecordBox, nullptr);
    SetMciSendHook(RecordMci);
    SetSoundInputHook(InputWaiting);
    SetSoundViewHook(ViewOf);
    gWnd = CreateWindowExW(0, L"STATIC", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
    SetSoundWndHook(TestWnd);
    SoundOpt(SOUNDOPT_SET_ON, 1);
    SoundOpt(SOUNDOPT_SET_BITS, SOUNDOPT_CLICK | SOUNDOPT_ALARM);
    SoundExit();
    SoundInit();
    gMci.clear();
  }
  void TearDown() override {
    SoundExit();
    SoundInit();
    DestroyWindow(gWnd);
    gWnd = nullptr;
    SetMciSendHook(nullptr);
    SetSoundInputHook(nullptr);
    InstallLayerHooks();
    NetzClear();
  }
  /** Loads a catalogue made of the sound lines, then the rest, with wave files for the names given. */
  void LoadCatalogue(const std::string& text, const std::vector<std::wstring>& waves) {
    for (const auto& w : waves) folder_.Put(w, "RIFF");
    folder_.Put(L"zorv.skf", text);
    EXPECT_EQ(LoadSkf(), 0);
  }
  /** The requests posted to the test window, as (wParam, lParam). */
  std::vector<std::pair<WPARAM, LPARAM>> Posted() {
    std::vector<std::pair<WPARAM, LPARAM>> out;
    MSG m;
    while (PeekMessageW(&m, gWnd, WM_SOUND_REQUEST, WM_SOUND_REQUEST, PM_REMOVE)) out.push_back({m.wParam, m.lParam});
    return out;
  }
  SoundFolder folder_;
};

const char kTwoSounds[] =
    "nr=7,120ms,\"seven.wav\"\r\n"
    "nr=3,80ms,\"three.wav\",\"three_far.wav\"\r\n"
    "nr=0,0ms,\r\n"
    "ACL,3\r\nLC1,7\r\nEND\r\nEND\r\n";

TEST_F(Sound, NumbersOutOfOrderAreBothFound) {
  LoadCatalogue(kTwoSounds, {L"seven.wav", L"three.wav", L"three_far.wav"});
  EXPECT_TRUE(gBoxes.empty()) << (gBoxes.empty() ? "" : std::string(gBoxes[0].begin(), gBoxes[0].end()));
  ASSERT_NE(FindSound(7), nullptr);
  ASSERT_NE(FindSound(3), nullptr);
  EXPECT_EQ(GetSoundLen(7), 120);
  EXPECT_STREQ(FindSound(3)->wave2, L"three_far.wav");
  EXPECT_EQ(GetSoundSlot(SLOT_CLICK), 3);
  EXPECT_EQ(GetSoundSlot(SLOT_LC1), 7);
  EXPECT_EQ(GetSoundSlot(SLOT_LC2), -1);
}

TEST_F(Sound, MissingSecondWaveIsNamedAndTheSoundLeftOut) {
  LoadCatalogue(kTwoSounds, {L"seven.wav", L"three.wav"});
  ASSERT_EQ(gBoxes.size(), 2u);  // the missing file, then the slot naming the sound that is not there
  std::wstring want = std::wstring(GetText(3926)) + L": \"three_far.wav\"";
  EXPECT_NE(gBoxes[0].find(want), std::wstring::npos);
  EXPECT_NE(gBoxes[1].find(GetText(3928)), std::wstring::npos);
  EXPECT_EQ(FindSound(3), nullptr);
  EXPECT_NE(FindSound(7), nullptr);
  EXPECT_EQ(GetSoundSlot(SLOT_CLICK), -1);
}

TEST_F(Sound, ErrorBoxNamesFileAndLine) {
  LoadCatalogue("; a comment counts as a line\r\nnr=5,oops\r\n", {});
  ASSERT_EQ(gBoxes.size(), 3u);  // the sounds, the slots and the ranges each end at the end of the file
  wchar_t want[300];
  _snwprintf(want, 299, L"%ls \"zorv.skf\" %ls 2:\n\r%ls", GetText(3910), GetText(3911), GetText(3921));
  EXPECT_EQ(gBoxes[0], want);
}

TEST_F(Sound, NoCatalogueIsOneBoxWithoutLine) {
  EXPECT_EQ(LoadSkf(), 1);
  ASSERT_EQ(gBoxes.size(), 1u);
  wchar_t want[300];
  _snwprintf(want, 299, L"%ls \"zorv.skf\":\n\r%ls", GetText(3910), GetText(3920));
  EXPECT_EQ(gBoxes[0], want);
}

TEST_F(Sound, RangesCoverTheirVehicles) {
  LoadCatalogue(
      "nr=1,10ms,\"a.wav\"\r\nnr=2,10ms,\"b.wav\"\r\nnr=0,0ms,\r\nTHN,1\r\nEND\r\n"
      "TAR,1\r\n12-a\r\nTAR,2\r\n20-3,22-2\r\nTAR,2\r\n21-5\r\nTPS,2\r\n30-4\r\nEND\r\n",
      {L"a.wav", L"b.wav"});
  ASSERT_EQ(gBoxes.size(), 1u);  // 21-5 lies in 20-3..22-2
  EXPECT_NE(gBoxes[0].find(GetText(3930)), std::wstring::npos);
  EXPECT_NE(gBoxes[0].find(L" 11:"), std::wstring::npos);
  struct {
    int set, fzg, slot;
    bool covered;
  } const kCases[] = {
      {12, 0, SLOT_TAR, true},  {12, 15, SLOT_TAR, true}, {13, 0, SLOT_TAR, false}, {11, 15, SLOT_TAR, false},
      {20, 2, SLOT_TAR, false}, {20, 3, SLOT_TAR, true},  {21, 0, SLOT_TAR, true},  {21, 15, SLOT_TAR, true},
      {22, 2, SLOT_TAR, true},  {22, 3, SLOT_TAR, false}, {30, 4, SLOT_TPS, true},  {30, 5, SLOT_TPS, false},
      {12, 0, SLOT_THN, false},
  };
  for (const auto& c : kCases)
    EXPECT_EQ(FindSoundRange(c.set, c.fzg, c.slot) != nullptr, c.covered) << c.set << "-" << c.fzg;
  // The vehicle's sounds: its ranges, else the slots.
  SoundOpt(SOUNDOPT_SET_BITS, SOUNDOPT_ALL_ZUG);
  int thn = 0, tar = 0, tps = 0, tst = 0, tbl = 0;
  EXPECT_EQ(GetFzgSounds(21, 7, &thn, &tar, &tps, &tst, &tbl), 0);
  EXPECT_EQ(thn, 1);
  EXPECT_EQ(tar, 2);
  EXPECT_EQ(tps, -1);
  SoundOpt(SOUNDOPT_SET_BITS, SOUNDOPT_CLICK);
  EXPECT_EQ(GetFzgSounds(21, 7, &thn, &tar, &tps, &tst, &tbl), 1);
}

// A hand-edited range pair with a known code of another slot is passed over; the ranges after it still count,
// while an unknown code ends the section.
TEST_F(Sound, RangeOfANonRangeSlotIsPassedOver) {
  LoadCatalogue(
      "nr=1,10ms,\"a.wav\"\r\nnr=0,0ms,\r\nEND\r\n"
      "LC1,1\r\n12-a\r\nTAR,1\r\n13-a\r\nXYZ,1\r\n14-a\r\nTAR,1\r\n15-a\r\nEND\r\n",
      {L"a.wav"});
  ASSERT_EQ(gBoxes.size(), 1u);  // the unknown code alone
  EXPECT_NE(gBoxes[0].find(GetText(3929)), std::wstring::npos);
  EXPECT_NE(gBoxes[0].find(L" 8:"), std::wstring::npos);
  EXPECT_NE(FindSoundRange(13, 0, SLOT_TAR), nullptr);
  EXPECT_EQ(FindSoundRange(12, 0, SLOT_TAR), nullptr);
  EXPECT_EQ(FindSoundRange(15, 0, SLOT_TAR), nullptr);
  EXPECT_EQ(GetSoundSlot(SLOT_LC1), -1);  // the range pair sets no slot
}

TEST_F(Sound, AddSoundCodes) {
  const std::wstring longName(101, L'x');
  EXPECT_EQ(AddSound(0, 10, L"a", L""), 1);
  EXPECT_EQ(AddSound(10000, 10, L"a", L""), 1);
  EXPECT_EQ(AddSound(5, 0, L"a", L""), 3);
  EXPECT_EQ(AddSound(5, 10, L"", L""), 4);
  EXPECT_EQ(AddSound(5, 10, longName.c_str(), L""), 5);
  EXPECT_EQ(AddSound(5, 10, L"a", longName.c_str()), 6);
  EXPECT_EQ(AddSound(5, 10, L"a", nullptr), 0);
  EXPECT_EQ(AddSound(5, 10, L"a", L""), 2);
}

//--- Playback

TEST_F(Sound, OneRequestOpensPlaysAndClosesOnItsNotification) {
  LoadCatalogue(kTwoSounds, {L"seven.wav", L"three.wav", L"three_far.wav"});
  PlayWav(SLOT_CLICK, SNDREQ_SLOT | SNDREQ_DISTANT);
  ASSERT_EQ(gMci.size(), 2u);
  EXPECT_EQ(gMci[0].msg, (UINT)MCI_OPEN);
  EXPECT_EQ(gMci[0].flags, (DWORD_PTR)(MCI_OPEN_TYPE | MCI_OPEN_TYPE_ID | MCI_OPEN_ELEMENT | MCI_OPEN_ALIAS));
  EXPECT_EQ(gMci[0].alias, L"xxxQ00001");
  EXPECT_NE(gMci[0].element.find(L"sound\\three_far.wav"), std::wstring::npos) << gMci[0].element.c_str();
  EXPECT_EQ(gMci[1].msg, (UINT)MCI_PLAY);
  EXPECT_EQ(gMci[1].dev, kDevice);
  EXPECT_EQ(gMci[1].flags, (DWORD_PTR)MCI_NOTIFY);
  EXPECT_EQ(gMci[1].callback, (DWORD_PTR)gWnd);
  CloseSoundDevice(kDevice);  // what the main window does on MM_MCINOTIFY
  ASSERT_EQ(gMci.size(), 3u);
  EXPECT_EQ(gMci[2].msg, (UINT)MCI_CLOSE);
  EXPECT_EQ(gMci[2].dev, kDevice);
  // The next request takes the next alias, also after a failed open.
  gOpenResult = 263;
  PlayWav(7, 0);
  PlayWav(7, 0);
  ASSERT_EQ(gMci.size(), 5u);
  EXPECT_EQ(gMci[3].alias, L"xxxQ00002");
  EXPECT_EQ(gMci[4].alias, L"xxxQ00003");
}

TEST_F(Sound, FailingPlayClosesAtOnce) {
  LoadCatalogue(kTwoSounds, {L"seven.wav", L"three.wav", L"three_far.wav"});
  gPlayResult = 263;
  PlayWav(7, 0);
  ASSERT_EQ(gMci.size(), 3u);
  EXPECT_EQ(gMci[2].msg, (UINT)MCI_CLOSE);
  EXPECT_EQ(gMci[2].dev, kDevice);
  EXPECT_TRUE(gBoxes.empty());
}

TEST_F(Sound, RequestsThatPlayNothing) {
  LoadCatalogue(kTwoSounds, {L"seven.wav", L"three.wav", L"three_far.wav"});
  PlayWav(13, SNDREQ_SLOT);                   // no such slot
  PlayWav(0, 0);                              // no such number
  PlayWav(SLOT_LC2, SNDREQ_SLOT);             // an empty slot
  PlayWav(7, SNDREQ_DISTANT);                 // no distant wave
  PlayWav(4, 0);                              // not listed
  gInput = 1;                                 // a key is held down
  EXPECT_EQ(HandleSoundRequest(7, 0), 0);
  EXPECT_TRUE(gMci.empty());
  gInput = 0;
  EXPECT_EQ(HandleSoundRequest(7, 0), 1);
  EXPECT_EQ(gMci.size(), 2u);
  SoundPClear();  // a new layout closes whatever still plays
  ASSERT_EQ(gMci.size(), 3u);
  EXPECT_EQ(gMci[2].msg, (UINT)MCI_CLOSE);
  EXPECT_EQ(gMci[2].dev, (MCIDEVICEID)MCI_ALL_DEVICE_ID);
}

TEST_F(Sound, SourcesPostWhereTheyCanBeHeard) {
  gViews[0] = SoundView{1, 1, 0, 100, 100, 40, 20};
  gViewCount = 1;
  PlayClick();
  SoundOpt(SOUNDOPT_SET_BITS, SOUNDOPT_SIGNAL);
  PlayClick();                                               // click option off
  EXPECT_EQ(PostCellSound(110, 110, 0, SLOT_LC1, SOUNDOPT_SIGNAL), 1);
  EXPECT_EQ(PostCellSound(150, 110, 0, SLOT_LC2, SOUNDOPT_SIGNAL), 1);  // near
  EXPECT_EQ(PostCellSound(170, 110, 0, SLOT_LC2, SOUNDOPT_SIGNAL), 0);  // far
  EXPECT_EQ(PostCellSound(110, 110, 0, SLOT_LC1, SOUNDOPT_ALARM), 0);   // option off
  SoundOpt(SOUNDOPT_FLIP_ON, 0);
  EXPECT_EQ(PostCellSound(110, 110, 0, SLOT_LC1, SOUNDOPT_SIGNAL), 0);  // sound off
  auto posted = Posted();
  std::vector<std::pair<WPARAM, LPARAM>> want = {
      {SLOT_CLICK, SNDREQ_SLOT}, {SLOT_LC1, SNDREQ_SLOT}, {SLOT_LC2, SNDREQ_SLOT | SNDREQ_DISTANT}};
  EXPECT_EQ(posted, want);
}

TEST_F(Sound, CellAudibility) {
  // A cells view at level -1 from (100, 200), 40 x 20 cells.
  const SoundView shown{1, 1, -1, 100, 200, 40, 20};
  struct {
    SoundView view;
    int x, y, z, want;
  } const kCases[] = {
      {shown, 140, 210, -1, 1},                           // the right edge
      {shown, 160, 210, -1, 2},                           // half a view further
      {shown, 161, 210, -1, 0},                           // one more
      {shown, 80, 190, -1, 2},
      {shown, 79, 210, -1, 0},
      {shown, 120, 220, -1, 1},                           // the bottom edge
      {shown, 120, 231, -1, 0},
      {shown, 120, 210, 0, 0},                            // another level
      {SoundView{1, 2, -1, 100, 200, 40, 20}, 120, 210, -1, 0},  // track plan
      {SoundView{1, 3, -1, 100, 200, 40, 20}, 120, 210, -1, 0},  // pixel map
      {SoundView{0, 1, -1, 100, 200, 40, 20}, 120, 210, -1, 0},  // minimised
  };
  for (const auto& c : kCases) {
    gViews[0] = c.view;
    gViewCount = 1;
    EXPECT_EQ(IsCellAudible(c.x, c.y, c.z), c.want) << c.x << "," << c.y << "," << c.z;
  }
  // A window that only hears it from afar does not hide one that shows it.
  gViews[0] = shown;
  gViews[1] = SoundView{1, 1, -1, 150, 200, 40, 20};
  gViewCount = 2;
  EXPECT_EQ(IsCellAudible(160, 210, -1), 1);
}

//--- Sound points

TEST_F(Sound, SetSoundPRefusesInvalidFlagWords) {
  const uint32_t cond[] = {1, 0, LCF_KIND_MASK, 5};
  ASSERT_EQ(SetSoundP(5, 6, 0, 4, cond, 3, 0x0F, SPF_FIRST | SPF_LIN_SELECT), 0);
  for (uint32_t bad : {0u, SPF_SECOND | SPF_SECOND_END, (uint32_t)SPF_FIRST_REPEAT}) {
    EXPECT_EQ(SetSoundP(5, 6, 0, 0, nullptr, 1, 0xFF, bad), 2) << bad;
    int len = 0;
    const uint32_t* words = nullptr;
    uint32_t dirs = 0;
    EXPECT_EQ(GetSoundP(5, 6, 0, &len, &words, &dirs), SPF_FIRST | SPF_LIN_SELECT);
    EXPECT_EQ(len, 4);
    EXPECT_EQ(dirs, 0x0Fu);
    EXPECT_EQ(GetSoundPKind(5, 6, 0), 3);
  }
  EXPECT_EQ(GetSoundPCount(), 1);
  // A new record that cannot be made (here a list longer than any list) leaves the old point as it was.
  std::vector<uint32_t> tooLong(LINCOND_MAX + 1, 1);
  EXPECT_EQ(SetSoundP(5, 6, 0, LINCOND_MAX + 1, tooLong.data(), 1, 0xFF, SPF_FIRST), 1);
  EXPECT_EQ(GetSoundP(5, 6, 0, nullptr, nullptr, nullptr), SPF_FIRST | SPF_LIN_SELECT);
  EXPECT_EQ(GetSoundPCount(), 1);
  EXPECT_EQ(SetSoundP(5, 6, 0, 0, nullptr, 2, 1, SPF_FIRST | SPF_FIRST_REPEAT), 0);  // replaces it
  EXPECT_EQ(GetSoundPCount(), 1);
  EXPECT_EQ(DelSoundP(5, 6, 0), 0);
  EXPECT_EQ(DelSoundP(5, 6, 0), 1);
}

TEST_F(Sound, LineHooksFollowTheConditions) {
  const uint32_t cond[] = {1, 5, LCF_KIND_MASK, 5};
  ASSERT_EQ(SetSoundP(1, 1, 0, 4, cond, 0, 1, SPF_FIRST | SPF_LIN_EXEMPT), 0);
  ASSERT_EQ(SetSoundP(2, 1, 0, 0, nullptr, 0, 1, SPF_SECOND), 0);
  int lins[2] = {5, 9}, counts[2] = {0, 0};
  CountSoundPLinRefs(lins, 2, counts, 0, 0, -4, 10, 10, 0);
  EXPECT_EQ(counts[0], 1);
  EXPECT_EQ(counts[1], 0);
  EXPECT_EQ(CopySoundPLin(5, 9), 0);
  int x = 0, y = 0, z = 0;
  ASSERT_EQ(FindNextSoundPByLin(9, 0, 0, -4, 10, 10, 0, nullptr, &x, &y, &z), 1);
  EXPECT_EQ(x, 1);
  EXPECT_EQ(FindNextSoundPByLin(9, -1, 0, 0, 0, 0, 0, nullptr, &x, &y, &z), 0);
  DelSoundPLins(5);
  EXPECT_EQ(GetSoundP(1, 1, 0, nullptr, nullptr, nullptr), (uint32_t)(SPF_FIRST | SPF_LIN_EXEMPT));
  DelSoundPLins(9);  // the list is empty now: the point no longer asks for it
  int len = -1;
  EXPECT_EQ(GetSoundP(1, 1, 0, &len, nullptr, nullptr), (uint32_t)SPF_FIRST);
  EXPECT_EQ(len, 0);
}

TEST_F(Sound, ReplaceFormsByPairsInTheirRange) {
  ASSERT_EQ(NetzInit(), 0);
  SetNetz(1, 1, 0, 128);                    // direction 0, forms 0..13
  SetNetz(2, 1, 0, 0x1C00 | 129);           // direction 1, forms 0..5
  SetNetz(3, 1, 0, 128);
  ASSERT_EQ(SetSoundP(1, 1, 0, 0, nullptr, 3, 1, SPF_FIRST), 0);
  ASSERT_EQ(SetSoundP(2, 1, 0, 0, nullptr, 2, 1, SPF_FIRST), 0);
  ASSERT_EQ(SetSoundP(3, 1, 0, 0, nullptr, 7, 1, SPF_FIRST), 0);
  // Without the exact flag 2 -> 8 and 3 -> 9, over the group of code 128 only.
  EXPECT_EQ(ReplaceSoundPForms(0, 0, -4, 10, 10, 0, 0, 0xFF, 128, 0, 2, 8), 1);
  EXPECT_EQ(GetSoundPKind(1, 1, 0), 9);
  EXPECT_EQ(GetSoundPKind(2, 1, 0), 2);
  EXPECT_EQ(ReplaceSoundPForms(0, 0, -4, 10, 10, 0, 1, 0xFF, 0x1C00 | 128, 0, 2, 4), 1);
  EXPECT_EQ(GetSoundPKind(2, 1, 0), 4);
  EXPECT_EQ(ReplaceSoundPForms(0, 0, -4, 10, 10, 0, 1, 0xFE, 128, 0, 7, 6), 0);  // direction 0 not asked
  EXPECT_EQ(ReplaceSoundPForms(0, 0, -4, 10, 10, 0, 1, 0xFF, 0x3908, 0, 7, 6), -1);
}

class SoundPFile : public Sound {
 protected:
  int Save(const wchar_t* name) {
    if (FileOpenWrite(name, 0, DIR_DATA)) return -1;
    FileCodedWrite();
    int rc = SaveSoundP();
    int close = FileCloseWrite();
    return rc ? rc : close;
  }
  int Load(const wchar_t* name, uint16_t fv = 0x3862) {
    if (FileOpenRead(name, 0, DIR_DATA)) return -1;
    FileCodedRead();
    int rc = LoadSoundP(fv);
    FileCloseRead();
    return rc;
  }
  /** Every point as text, in list order. */
  static std::string Dump() {
    std::string s;
    struct P {
      int x, y, z;
    } const kCells[] = {{1, 2, 0}, {300, 4, -2}, {65535, 65535, -4}};
    for (const P& p : kCells) {
      int len = 0;
      const uint32_t* w = nullptr;
      uint32_t dirs = 0;
      uint32_t f = GetSoundP(p.x, p.y, p.z, &len, &w, &dirs);
      s += std::to_string(f) + "/" + std::to_string(dirs) + "/" + std::to_string(GetSoundPKind(p.x, p.y, p.z));
      for (int i = 0; i < len; i++) s += "," + std::to_string(w[i]);
      s += ";";
    }
    return s;
  }
  void MakePoints() {
    const uint32_t cond[] = {1, 0, LCF_KIND_MASK, 5};
    ASSERT_EQ(SetSoundP(1, 2, 0, 4, cond, 3, 0x11, SPF_FIRST | SPF_LIN_SELECT), 0);
    ASSERT_EQ(SetSoundP(300, 4, -2, 0, nullptr, 13, 0xFF, SPF_SECOND), 0);
    ASSERT_EQ(SetSoundP(65535, 65535, -4, 4, cond, 5, 0x80, SPF_SECOND_ONCE | SPF_LIN_EXEMPT), 0);
  }
  TempFolder data_;
};

TEST_F(SoundPFile, ChunkRoundTrip) {
  MakePoints();
  std::string before = Dump();
  ASSERT_EQ(Save(L"a.bin"), 0);
  SoundPClear();
  EXPECT_EQ(GetSoundPCount(), 0);
  ASSERT_EQ(Load(L"a.bin"), 0);
  EXPECT_EQ(Dump(), before);
  EXPECT_EQ(GetSoundPCount(), 3);
  // Saved again, the same bytes.
  ASSERT_EQ(Save(L"b.bin"), 0);
  EXPECT_EQ(data_.Get(L"a.bin"), data_.Get(L"b.bin"));
  // Files before sound points had no chunk: nothing is read.
  EXPECT_EQ(Load(L"a.bin", 0x3840), 0);
  EXPECT_EQ(GetSoundPCount(), 0);
}

TEST_F(SoundPFile, DamagedChunksAreRefused) {
  struct {
    uint32_t tag, count, condLen;
    int z;
    int want;
  } const kCases[] = {
      {0x50444E53, 1, 1501, 0, 3},     // a condition longer than any list
      {0x50444E53, 40001, 0, 0, 3},    // more points than the store holds
      {0x50444E54, 1, 0, 0, 3},        // another tag
      {0x50444E53, 1, 2, 0, 4},        // a list that is no condition
      {0x50444E53, 1, 0, 1, 3},        // a point above the top level, off the raster
  };
  for (const auto& c : kCases) {
    ASSERT_EQ(FileOpenWrite(L"bad.bin", 0, DIR_DATA), 0);
    FileCodedWrite();
    FileWriteU32(c.tag);
    FileWriteU32(c.count);
    WriteXYZ(1, 2, c.z);
    FileWriteU32(SPF_FIRST | SPF_LIN_SELECT);
    FileWriteU32(1);
    FileWriteU32(0);
    FileWriteU32(c.condLen);
    for (uint32_t i = 0; i < c.condLen; i++) FileWriteU32(0x7FFFFFFF);
    ASSERT_EQ(FileCloseWrite(), 0);
    EXPECT_EQ(Load(L"bad.bin"), c.want) << c.count << " " << c.condLen << " " << c.z;
    EXPECT_EQ(GetSoundPCount(), 0);
  }
}

TEST_F(SoundPFile, SectionRoundTripMoved) {
  MakePoints();
  ClearCopy(0);
  ASSERT_EQ(ExportSoundP(0, 0, -4, 400, 400, 0), 0);
  std::wstring copied = GetCopyText();
  EXPECT_EQ(copied.find(L"SOUNDP_A"), 0u);
  SoundPClear();
  ASSERT_EQ(SetPasteText(copied.c_str()), 0);
  ASSERT_EQ(ImportSoundP(10, 0, 0), 0);
  EndPaste();
  EXPECT_EQ(GetSoundPCount(), 2);
  int len = 0;
  const uint32_t* w = nullptr;
  uint32_t dirs = 0;
  EXPECT_EQ(GetSoundP(11, 2, 0, &len, &w, &dirs), (uint32_t)(SPF_FIRST | SPF_LIN_SELECT));
  ASSERT_EQ(len, 4);
  EXPECT_EQ(w[2], (uint32_t)LCF_KIND_MASK);
  EXPECT_EQ(w[3], 5u);
  EXPECT_EQ(dirs, 0x11u);
  EXPECT_EQ(GetSoundPKind(310, 4, -2), 13);
  // A section without its end line is a format error.
  ASSERT_EQ(SetPasteText(L"SOUNDP_A\r\n1,2,0,1,1,0\r\nLOG_A"), 0);
  EXPECT_EQ(ImportSoundP(0, 0, 0), 2);
  EndPaste();
}

// A condition whose text runs past 4000 characters is copied whole: the paste would otherwise drop the point.
TEST_F(SoundPFile, ALongConditionIsCopiedWhole) {
  std::vector<uint32_t> cond;
  for (uint32_t e = 0; e < 30; e++) {
    cond.insert(cond.end(), {1, 0, LCF_VALUES, 40});
    for (uint32_t i = 0; i < 40; i++) cond.push_back(10001 + 2 * (40 * e + i));
  }
  ASSERT_EQ(LinCondCheck(cond.data(), (int)cond.size(), 0x3862), 0);
  ASSERT_EQ(SetSoundP(1, 2, 0, (int)cond.size(), cond.data(), 3, 0x11, SPF_FIRST | SPF_LIN_SELECT), 0);
  ClearCopy(0);
  ASSERT_EQ(ExportSoundP(0, 0, -4, 400, 400, 0), 0);
  const std::wstring copied = GetCopyText();
  EXPECT_GT(copied.size(), 6000u);
  SoundPClear();
  ASSERT_EQ(SetPasteText(copied.c_str()), 0);
  EXPECT_EQ(ImportSoundP(10, 0, 0), 0);
  EndPaste();
  int len = 0;
  const uint32_t* w = nullptr;
  EXPECT_EQ(GetSoundP(11, 2, 0, &len, &w, nullptr), (uint32_t)(SPF_FIRST | SPF_LIN_SELECT));
  EXPECT_EQ(std::vector<uint32_t>(w, w + len), cond);
}

// A point whose condition does not come whole is not pasted, rather than pasted sounding for every train; the paste's
// result warns of it. An empty condition is no condition.
TEST_F(SoundPFile, APointWhoseConditionDoesNotComeWholeIsNotPasted) {
  struct Case {
    const char* what;
    std::wstring condition;
    int want;
    uint32_t flags;  // of the point at (1, 2, 0) afterwards; 0 none
  } const cases[] = {
      {"longer than its line", std::wstring(70000, L'A'), 1, 0},
      {"no condition", L"+(", 1, 0},
      {"empty", L"", 0, SPF_FIRST},
  };
  for (const Case& c : cases) {
    SoundPClear();
    const std::wstring text = L"SOUNDP_A\r\n1,2,0,81,1,0\r\n" + c.condition + L"\r\nSOUNDP_E";
    ASSERT_EQ(SetPasteText(text.c_str()), 0);
    EXPECT_EQ(ImportSoundP(0, 0, 0), c.want) << c.what;
    EndPaste();
    EXPECT_EQ(GetSoundP(1, 2, 0, nullptr, nullptr, nullptr), c.flags) << c.what;
  }
}

//--- The shipped sound folder

TEST_F(Sound, ShippedFolderIsTheGeneratorsOutput) {
  std::map<std::wstring, Bytes> made;
  for (const GenFile& f : GenerateSounds()) made[std::wstring(f.name.begin(), f.name.end())] = f.bytes;
  std::wstring dir = ProgramDir() + L"sound\\";
  std::vector<std::wstring> names = FolderNames(dir);
  EXPECT_EQ(names.size(), made.size());
  for (const auto& m : made) EXPECT_TRUE(ReadFileBytes(dir + m.first) == m.second) << "sound\\" << m.first.c_str();
}

TEST_F(Sound, ShippedCatalogueLoadsWithoutABox) {
  SetDirPath(DIR_PROGRAM, ProgramDir().c_str());
  EXPECT_EQ(LoadSkf(), 0);
  for (const auto& b : gBoxes) ADD_FAILURE() << std::string(b.begin(), b.end());
  for (int slot = 0; slot < SOUND_SLOTS; slot++) EXPECT_NE(FindSound(GetSoundSlot(slot)), nullptr) << slot;
  EXPECT_NE(FindSoundRange(10, 2, SLOT_THN), nullptr);
}

}  // namespace
