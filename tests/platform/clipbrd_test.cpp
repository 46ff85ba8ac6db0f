// Clipboard transport: copy and paste buffers, header line and line ends, and the Windows clipboard
// on both sides (text in both modes, the typed header, coded status texts, bitmaps).
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/charconv.h"
#include "platform/clipbrd.h"
#include "platform/mem.h"
#include "platform/nu.h"
#include "platform/text.h"
#include "ui/wndslots.h"
#include "support/boxprobe.h"
#include "support/test_util.h"

namespace {

TEST(CopyBuffer, HeaderAndLineEnds) {
  ASSERT_EQ(StartCopy(8), 0);
  EXPECT_EQ(PutCopyLine(L"one"), 0);
  EXPECT_EQ(PutCopyLine(L"two"), 0);
  EXPECT_EQ(std::wstring(GetCopyText()), L"QKZORV_COPY v=3871-0000 dtyp=N\r\none\r\ntwo");
  EXPECT_EQ(StartCopy(1), 0);
  EXPECT_EQ(std::wstring(GetCopyText()), L"");
  EXPECT_EQ(StartCopy(10), -1);
  std::wstring big(20000, L'z');  // grows past the first allocation
  EXPECT_EQ(PutCopyLine(big.c_str()), 0);
  EXPECT_EQ(PutCopyLine(L""), 0);
  EXPECT_EQ(std::wstring(GetCopyText()), big + L"\r\n");
  ClearCopy(0);
}

TEST(PasteBuffer, Lines) {
  wchar_t buf[16];
  EXPECT_EQ(GetPasteLine(0, buf), 5);
  EXPECT_EQ(GetPasteLine(16, nullptr), 5);
  ASSERT_EQ(SetPasteText(L"abcdefghijkl\r\nx\ny\rz\r\n"), 0);
  EXPECT_EQ(GetPasteLine(10, buf), 1);
  EXPECT_STREQ(buf, L"abcdefghi");
  EXPECT_EQ(GetPasteLine(16, buf), 0);
  EXPECT_STREQ(buf, L"x\ny");  // a lone LF does not end a line
  EXPECT_EQ(GetPasteLine(16, buf), 0);
  EXPECT_STREQ(buf, L"z");
  EXPECT_EQ(GetPasteLine(16, buf), 3);  // no empty line behind the final CR LF
  EXPECT_STREQ(buf, L"");
  EXPECT_EQ(EndPaste(), 3);
  ASSERT_EQ(SetPasteText(L"a\r\nb"), 0);
  EXPECT_EQ(EndPaste(), 0);
  EXPECT_EQ(GetPasteLine(16, buf), 3);
  // A text that is only its 0 is one empty line, then nothing.
  ASSERT_EQ(SetPasteText(L""), 0);
  wcscpy(buf, L"old");
  EXPECT_EQ(GetPasteLine(16, buf), 0);
  EXPECT_STREQ(buf, L"");
  EXPECT_EQ(GetPasteLine(16, buf), 3);
}

//--- The Windows clipboard, reached through a main window of the test's own.

typedef std::vector<unsigned char> Bytes;

/** Puts one block on the clipboard by the system's own calls. */
void PutClip(UINT fmt, const void* data, size_t size) {
  ASSERT_TRUE(OpenClipboardWaiting(hMainWnd));
  EmptyClipboard();
  HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, size);
  memcpy(GlobalLock(h), data, size);
  GlobalUnlock(h);
  EXPECT_TRUE(SetClipboardData(fmt, h));
  CloseClipboard();
}
void PutClipText(const std::wstring& text) { PutClip(CF_UNICODETEXT, text.c_str(), (text.size() + 1) * 2); }

/** The clipboard's block of a format; empty when there is none. */
Bytes ClipBytes(UINT fmt) {
  Bytes b;
  if (!OpenClipboardWaiting(hMainWnd)) return b;
  HANDLE h = GetClipboardData(fmt);
  if (h) {
    auto* p = static_cast<const unsigned char*>(GlobalLock(h));
    b.assign(p, p + GlobalSize(h));
    GlobalUnlock(h);
  }
  CloseClipboard();
  return b;
}
std::wstring ClipText() {
  Bytes b = ClipBytes(CF_UNICODETEXT);
  b.resize(b.size() / 2 * 2);
  std::wstring w(reinterpret_cast<const wchar_t*>(b.data()), b.size() / 2);
  return w.substr(0, w.find(L'\0'));
}

std::vector<std::wstring> PasteLines() {
  std::vector<std::wstring> lines;
  wchar_t buf[300];
  while (GetPasteLine(300, buf) != 3) lines.push_back(buf);
  return lines;
}

/** The number of a box from its title (the title ends in it). */
int BoxNumber(const BoxSeen& s) {
  size_t i = s.title.find_last_not_of(L"0123456789");
  return i + 1 < s.title.size() ? std::stoi(s.title.substr(i + 1)) : 0;
}

class Clipboard : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(LoadShippedTexts());
    saved_ = hMainWnd;
    hMainWnd = NuCreateWindowEx(0, L"STATIC", L"main", WS_POPUP, 0, 0, 20, 20, nullptr, nullptr,
                                GetModuleHandleW(nullptr), nullptr);
    ASSERT_NE(hMainWnd, nullptr);
  }
  void TearDown() override {
    ClearCopy(1);
    NuDestroyWindow(hMainWnd);
    hMainWnd = saved_;
  }
  HWND saved_ = nullptr;
};

TEST_F(Clipboard, CopyHandsTheExactTextOverOrKeepsItOnFailure) {
  ASSERT_EQ(StartCopy(8), 0);
  ASSERT_EQ(PutCopyLine(L"one"), 0);
  ASSERT_EQ(PutCopyLine(L"two"), 0);
  EXPECT_EQ(EndCopy(), 0);
  EXPECT_EQ(ClipText(), L"QKZORV_COPY v=3871-0000 dtyp=N\r\none\r\ntwo");
  EXPECT_EQ(std::wstring(GetCopyText()), L"");  // handed over

  EXPECT_EQ(StartCopy(1), 0);
  EXPECT_EQ(EndCopy(), 0);  // nothing to copy: the clipboard stays as it was
  EXPECT_EQ(ClipText(), L"QKZORV_COPY v=3871-0000 dtyp=N\r\none\r\ntwo");

  // No main window: 5 with message 614, the copy buffer stays; nothing can be emptied either.
  HWND main = hMainWnd;
  hMainWnd = nullptr;
  ASSERT_EQ(StartCopy(1), 0);
  ASSERT_EQ(PutCopyLine(L"kept"), 0);
  {
    BoxWatcher w;
    EXPECT_EQ(EndCopy(), 5);
    auto seen = w.Seen();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(BoxNumber(seen[0]), 614);
  }
  EXPECT_EQ(std::wstring(GetCopyText()), L"kept");
  EXPECT_EQ(ClearCopy(1), 1);
  hMainWnd = main;

  ASSERT_EQ(PutCopyLine(L"kept"), 0);
  EXPECT_EQ(ClearCopy(1), 0);
  EXPECT_EQ(std::wstring(GetCopyText()), L"");
  EXPECT_FALSE(IsClipboardFormatAvailable(CF_UNICODETEXT));
}

/**
 * Holds the clipboard open from a second thread while alive, or for holdMs after it opened it. Built only
 * once that thread has it, or has given up (held false, and its failure names who held it instead).
 */
class ClipboardHeld {
 public:
  explicit ClipboardHeld(DWORD holdMs = 30000) : holdMs_(holdMs) {
    opened_ = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    stop_ = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    thread_ = (HANDLE)_beginthreadex(nullptr, 0, Run, this, 0, nullptr);
    // Beyond the thread's own wait for the clipboard, which ends in an answer either way.
    WaitForSingleObject(opened_, 2 * kWaitMs);
  }
  ~ClipboardHeld() {
    SetEvent(stop_);
    WaitForSingleObject(thread_, 5000);
    CloseHandle(thread_);
    CloseHandle(stop_);
    CloseHandle(opened_);
  }
  bool held = false;

 private:
  static unsigned __stdcall Run(void* arg) {
    auto* self = static_cast<ClipboardHeld*>(arg);
    self->held = OpenClipboardWaiting(nullptr);
    SetEvent(self->opened_);
    WaitForSingleObject(self->stop_, self->holdMs_);
    if (self->held) CloseClipboard();
    return 0;
  }
  DWORD holdMs_;
  HANDLE opened_, stop_, thread_;
};

// Another program holding the clipboard for a moment: the copy and the paste wait for it, quietly.
TEST_F(Clipboard, AClipboardHeldForAMomentIsWaitedFor) {
  PutClipText(L"before");
  ASSERT_EQ(StartCopy(8), 0);
  ASSERT_EQ(PutCopyLine(L"waited"), 0);
  BoxWatcher w;
  {
    ClipboardHeld other(150);
    ASSERT_TRUE(other.held) << "the test's own holder never had the clipboard";
    EXPECT_EQ(EndCopy(), 0);
  }
  EXPECT_EQ(ClipText(), L"QKZORV_COPY v=3871-0000 dtyp=N\r\nwaited");
  {
    ClipboardHeld other(150);
    ASSERT_TRUE(other.held) << "the test's own holder never had the clipboard";
    static const int kBlock[] = {8};
    EXPECT_EQ(StartPaste(kBlock, 1), 8);
  }
  wchar_t line[32];
  EXPECT_EQ(GetPasteLine(32, line), 0);
  EXPECT_STREQ(line, L"waited");
  EndPaste();
  EXPECT_TRUE(w.Seen().empty());
}

TEST_F(Clipboard, AClipboardInUseKeepsTheCopyAndRefusesThePaste) {
  PutClipText(L"before");
  ASSERT_EQ(StartCopy(1), 0);
  ASSERT_EQ(PutCopyLine(L"kept"), 0);
  void* dib = nullptr;
  {
    ClipboardHeld other;
    ASSERT_TRUE(other.held) << "the test's own holder never had the clipboard";
    BoxWatcher w;
    EXPECT_EQ(EndCopy(), 2);
    EXPECT_EQ(std::wstring(GetCopyText()), L"kept");
    EXPECT_EQ(ClearCopy(1), 1);
    EXPECT_EQ(StartPaste(nullptr, 0), -1);
    EXPECT_EQ(ReadClipDib(&dib), 2);
    auto seen = w.Seen();
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(BoxNumber(seen[0]), 612);
    EXPECT_EQ(BoxNumber(seen[1]), 617);
    EXPECT_EQ(seen[1].text, GetText(8601));  // the paste's own words, not the copy's
  }
  EXPECT_EQ(dib, nullptr);
  EXPECT_EQ(ClipText(), L"before");
}

TEST_F(Clipboard, PasteRecognisesTheHeader) {
  const std::wstring head = L"QKZORV_COPY v=3871-0000 dtyp=N";
  const std::wstring old = L"QKZORV_COPY v=3870-0000 dtyp=N";
  const std::wstring letterZ = L"QKZORV_COPY v=3871-0000 dtyp=Z";
  static const int kBlock[] = {8}, kPlain[] = {1}, kBoth[] = {1, 8};
  const struct {
    std::wstring clip;
    const int* accepted;
    int count;
    int result;
    int box;  // 0: none
    std::vector<std::wstring> lines;
  } kCases[] = {
      {head + L"\r\nab\r\ncd", kBlock, 1, 8, 0, {L"ab", L"cd"}},
      {head + L"\r\nab\r\ncd", nullptr, 0, 8, 0, {L"ab", L"cd"}},  // no list accepts every type
      {head + L"\r\nab", kBoth, 0, -1, 616, {}},                 // a list with count 0 accepts none
      {head + L"\r\nab", kPlain, 1, -1, 616, {}},
      {old + L"\r\nab", kBlock, 1, -1, 609, {}},
      {old + L"\r\nab", kPlain, 1, 1, 0, {old, L"ab"}},
      {L"QKZORV_COPY v=3871-0001 dtyp=N\r\nab", nullptr, 0, 1, 0, {L"QKZORV_COPY v=3871-0001 dtyp=N", L"ab"}},
      {letterZ + L"\r\nab", kPlain, 1, 1, 0, {letterZ, L"ab"}},
      {letterZ + L"\r\nab", kBlock, 1, -1, 616, {}},
      {L"QKZORV_COPY v=3871-0000 dtyp=", kPlain, 1, 1, 0, {L"QKZORV_COPY v=3871-0000 dtyp="}},
      {L"QKZORV_COPY v=3871-0000 dtyp=T", nullptr, 0, 2, 0, {}},
      {L"plain\r\ntext", kBoth, 2, 1, 0, {L"plain", L"text"}},
      {L"", nullptr, 0, 1, 0, {L""}},  // an empty text is one empty line
      // A blank of the header takes any run of blanks, none included, as the scan reads it.
      {L"QKZORV_COPY   v=3871-0000\tdtyp=N\r\nab", kBlock, 1, 8, 0, {L"ab"}},
      {L"QKZORV_COPYv=3871-0000dtyp=N\r\nab", kBlock, 1, 8, 0, {L"ab"}},
      {L"QKZORV_COPY v=3871-0000 dtyp= N\r\nab", kPlain, 1, 1, 0, {L"QKZORV_COPY v=3871-0000 dtyp= N", L"ab"}},
  };
  for (const auto& c : kCases) {
    PutClipText(c.clip);
    ASSERT_EQ(PutCopyLine(L"copy"), 0);
    BoxWatcher w;
    EXPECT_EQ(StartPaste(c.accepted, c.count), c.result) << c.clip;
    auto seen = w.Seen();
    EXPECT_EQ(seen.size(), c.box ? 1u : 0u) << c.clip;
    if (!seen.empty()) {
      EXPECT_EQ(BoxNumber(seen[0]), c.box) << c.clip;
    }
    EXPECT_EQ(PasteLines(), c.lines) << c.clip;
    EXPECT_EQ(std::wstring(GetCopyText()), L"") << c.clip;  // a paste starts from empty buffers
    EXPECT_EQ(ClipText(), c.clip);                          // and never changes the clipboard
  }

  // Bad arguments show nothing; an empty clipboard or no main window does.
  BoxWatcher w;
  EXPECT_EQ(StartPaste(nullptr, 2), -2);
  EXPECT_EQ(StartPaste(kBlock, -1), -2);
  EXPECT_EQ(w.Seen().size(), 0u);
  ClearCopy(1);
  EXPECT_EQ(StartPaste(nullptr, 0), -1);
  HWND main = hMainWnd;
  hMainWnd = nullptr;
  EXPECT_EQ(StartPaste(nullptr, 0), -1);
  hMainWnd = main;
  auto seen = w.Seen();
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(BoxNumber(seen[0]), 616);
  EXPECT_EQ(BoxNumber(seen[1]), 619);
}

TEST_F(Clipboard, AnsiModeRoundTripsItsCodePage) {
  const struct {
    int page;
    std::wstring line;
  } kCases[] = {
      {1252, L"Gr\u00f6\u00dfe caf\u00e9 \u00bd"},
      {932, L"\u65e5\u672c\u8a9e\u306e\u30c6\u30ad\u30b9\u30c8"},  // two bytes a character
  };
  ModeScope ansi(0);
  for (const auto& c : kCases) {
    CP_AnsiUni = CP_UniAnsi = c.page;
    ASSERT_EQ(StartCopy(2), 0);
    ASSERT_EQ(PutCopyLine(c.line.c_str()), 0);
    ASSERT_EQ(EndCopy(), 0);
    std::wstring whole = L"QKZORV_COPY v=3871-0000 dtyp=T\r\n" + c.line;
    std::string want(WideCharToMultiByte(c.page, 0, whole.c_str(), -1, nullptr, 0, nullptr, nullptr), '\0');
    WideCharToMultiByte(c.page, 0, whole.c_str(), -1, &want[0], int(want.size()), nullptr, nullptr);
    Bytes got = ClipBytes(CF_TEXT);
    ASSERT_GE(got.size(), want.size()) << c.page;
    EXPECT_EQ(std::string(got.begin(), got.begin() + want.size()), want) << c.page;  // nothing cut
    EXPECT_EQ(StartPaste(nullptr, 0), 2) << c.page;
    EXPECT_EQ(PasteLines(), std::vector<std::wstring>{c.line}) << c.page;
  }
  CP_AnsiUni = CP_UniAnsi = -1;
}

TEST_F(Clipboard, CodedTextDropsStyleCodesAndRefusesLongLines) {
  // 2 opens with 3 parameter characters, 6 with 5; the next 2 or 6 closes; the character behind a
  // code is taken as it is (here a 6 behind the closing 2).
  std::wstring coded = std::wstring(L"\x02") + L"123A\x02\x06" + L"B" + L"\x06" + L"xxxxxC\x06" + L"D";
  const std::wstring shown = L"A\x06" L"BCD";
  for (int visible : {254, 255}) {
    std::wstring line = coded + std::wstring(visible - shown.size(), L'e');
    std::wstring list = line + L'\0' + L"second" + L'\0' + L'\0';
    PutClipText(L"before");
    BoxWatcher w;
    int rc = CopyCodedText(list.c_str());
    auto seen = w.Seen();
    if (visible == 254) {
      EXPECT_EQ(rc, 0);
      EXPECT_TRUE(seen.empty());
      EXPECT_EQ(ClipText(), shown + std::wstring(254 - shown.size(), L'e') + L"\r\nsecond\r\n");
    } else {
      EXPECT_EQ(rc, 3);
      ASSERT_EQ(seen.size(), 1u);
      EXPECT_EQ(BoxNumber(seen[0]), 615);
      EXPECT_EQ(ClipText(), L"before");
    }
  }
}

/** A bitmap block: the 40-byte header saying headerSize, extra (the rest of a longer header, or masks
 * behind a 40-byte one), then tableAndRows bytes of colour entries and rows. */
Bytes Dib(DWORD headerSize, int width, int height, int bits, DWORD clrUsed, DWORD compression, const Bytes& extra,
          size_t tableAndRows) {
  BITMAPINFOHEADER h = {};
  Bytes b(sizeof h, 0);
  h.biSize = headerSize;
  h.biWidth = width;
  h.biHeight = height;
  h.biPlanes = 1;
  h.biBitCount = WORD(bits);
  h.biCompression = compression;
  h.biClrUsed = clrUsed;
  memcpy(b.data(), &h, sizeof h);
  for (unsigned char x : extra) b.push_back(x);
  for (size_t i = 0; i < tableAndRows; i++) b.push_back((unsigned char)(i * 7 + 1));
  return b;
}

TEST_F(Clipboard, ReadClipDibChecksTheBlock) {
  const Bytes masks = {0, 0xF8, 0, 0, 0xE0, 7, 0, 0, 0x1F, 0, 0, 0};  // 5-6-5
  Bytes v5masks = masks;
  v5masks.resize(124 - 40, 0);  // the rest of a 124-byte header
  const struct {
    const char* name;
    Bytes block;
    int result;
    Bytes copy;  // what follows the 40-byte header of the copy
    DWORD clrUsed;
  } kCases[] = {
      // width 10 at 4 bits: a stride of 8 bytes; no colour count means 16 colours
      {"4 bits", Dib(40, 10, 2, 4, 0, BI_RGB, {}, 16 * 4 + 2 * 8), 0, {}, 16},
      {"8 bits, no count", Dib(40, 3, -2, 8, 0, BI_RGB, {}, 256 * 4 + 2 * 4), 0, {}, 256},
      {"8 bits, 2 colours", Dib(40, 3, 1, 8, 2, BI_RGB, {}, 2 * 4 + 4), 0, {}, 2},
      {"bit fields", Dib(40, 3, 1, 16, 0, BI_BITFIELDS, masks, 8), 0, masks, 0},
      {"124-byte header", Dib(124, 2, 2, 32, 0, BI_BITFIELDS, v5masks, 2 * 8), 0, masks, 0},
      {"rows beyond the block", Dib(40, 4, 100, 24, 0, BI_RGB, {}, 2 * 12), 3, {}, 0},
      {"colours beyond the block", Dib(40, 1, 1, 8, 0, BI_RGB, {}, 16 * 4 + 4), 3, {}, 0},
      {"header beyond the block", Dib(40, 1, 1, 24, 0, BI_RGB, {}, 4), 3, {}, 0},
      {"huge width", Dib(40, 0x7FFFFFFF, 0x7FFFFFFF, 32, 0, BI_RGB, {}, 16), 3, {}, 0},
  };
  for (const auto& c : kCases) {
    Bytes block = c.block;
    if (std::string(c.name) == "header beyond the block") {
      DWORD big = 200;
      memcpy(block.data(), &big, 4);
    }
    PutClip(CF_DIB, block.data(), block.size());
    void* dib = reinterpret_cast<void*>(1);
    EXPECT_EQ(ReadClipDib(&dib), c.result) << c.name;
    if (c.result != 0) {
      EXPECT_EQ(dib, nullptr) << c.name;
      continue;
    }
    ASSERT_NE(dib, nullptr);
    const auto* out = static_cast<const unsigned char*>(dib);
    BITMAPINFOHEADER h, in;
    memcpy(&h, out, sizeof h);
    memcpy(&in, block.data(), sizeof in);
    EXPECT_EQ(h.biSize, 40u) << c.name;
    EXPECT_EQ(h.biWidth, in.biWidth) << c.name;
    EXPECT_EQ(h.biHeight, in.biHeight) << c.name;
    EXPECT_EQ(h.biClrUsed, c.clrUsed) << c.name;
    // Masks, then colour table and rows as they stood behind the header (and its masks).
    size_t behind = in.biSize + (in.biSize == 40 ? c.copy.size() : 0);
    EXPECT_EQ(Bytes(out + 40, out + 40 + c.copy.size()), c.copy) << c.name;
    EXPECT_EQ(Bytes(out + 40 + c.copy.size(), out + 40 + c.copy.size() + block.size() - behind),
              Bytes(block.begin() + behind, block.end()))
        << c.name;
    MemFree(dib);
  }

  PutClipText(L"no bitmap");
  void* dib = nullptr;
  EXPECT_EQ(ReadClipDib(&dib), 3);
  HWND main = hMainWnd;
  hMainWnd = nullptr;
  EXPECT_EQ(ReadClipDib(&dib), 2);
  hMainWnd = main;
}

}  // namespace
