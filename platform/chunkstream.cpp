/**
 * @file chunkstream.cpp The one file reader and the one file writer: 16 KB buffers, the run-length
 * coded mode of the layout file, little-endian values and text in ANSI, UTF-16 and UTF-8.
 *
 * Coded form: every byte stands for itself except the two escapes. C5 00 is the byte C5, B5 00 00 the
 * byte B5; C5 n p q (n 1..255) is the pair p q n + 1 times, B5 lo hi p q the pair lo + 256 hi + 1 times.
 * The pair after a run header is never escaped.
 */
#include "platform/chunkstream.h"

#include <windows.h>
#include <fcntl.h>
#include <cstring>
#include <cwchar>

#include "platform/charconv.h"
#include "platform/files.h"
#include "platform/hookwire.h"
#include "platform/mem.h"
#include "platform/nu.h"

namespace {

const uint8_t kEscShort = 0xC5;  // C5 00 literal, C5 n p q short run
const uint8_t kEscLong = 0xB5;   // B5 00 00 literal, B5 lo hi p q long run

inline bool IsEscape(uint8_t x) { return x == kEscShort || x == kEscLong; }

/** A literal byte of the coded form at o, escaped where it is an escape; the position after it. */
inline uint8_t* PutLiteralAt(uint8_t* o, uint8_t x) {
  *o++ = x;
  if (IsEscape(x)) {
    *o++ = 0;
    if (x == kEscLong) *o++ = 0;
  }
  return o;
}
const int kRunMax = 65500;       // the writer ends a run at this many repeats

// Reader text encodings.
enum { RENC_BYTE = 0, RENC_LE = 1, RENC_BE = 2, RENC_UTF8 = 4 };
// Writer encoding bits (none set: UTF-16 LE in Unicode mode, ANSI otherwise).
enum { WENC_ANSI = 1, WENC_LE = 2, WENC_BE = 4, WENC_UTF8 = 8 };

FileProgressShowFn gShow = nullptr;
FileProgressCloseFn gCloseBox = nullptr;
FileProgressTextFn gProgressText = nullptr;
FileAbortPollFn gAbortPoll = nullptr;

struct Reader {
  int fd = -1;
  uint8_t* buf = nullptr;
  int pos = 0;
  int left = 0;
  long blocks = 0;
  bool raw = true;
  int runLeft = 0;  // bytes of the current run still to hand out; odd: q comes next
  uint8_t p = 0, q = 0;
  int enc = RENC_BYTE;
  bool progress = false;
  wchar_t pendingLow = 0;  // second half of a character outside the basic plane
};

struct Writer {
  int fd = -1;
  uint8_t* buf = nullptr;
  int fill = 0;
  long total = 0;
  bool raw = true;
  bool hasA = false, hasB = false, seen = false;
  uint8_t a = 0, b = 0;
  int n = 0;
  int enc = 0;
  wchar_t pendingHigh = 0;  // first half of a surrogate pair, converted with its second half
  wchar_t path[FILE_PATH_MAX];
  wchar_t temp[FILE_PATH_MAX];
  bool replace = true;  // false: the new file is the file written, it replaces none
  bool keep = false;    // FW_KEEP: a failed write keeps what was written
};

Reader R;
Writer W;

void ShowProgress(long bytes) {
  if (gShow) gShow(bytes);
}
void CloseProgress() {
  if (gCloseBox) gCloseBox();
}

bool EnsureBuffers() {
  if (!R.buf) R.buf = static_cast<uint8_t*>(MemAlloc(FILE_BUF_SIZE));
  if (!W.buf) W.buf = static_cast<uint8_t*>(MemAlloc(FILE_BUF_SIZE));
  return R.buf && W.buf;
}

//--- Reader

/** Closes the reader's file; 0 or 1 close error. */
int CloseReader() {
  int r = NuClose(R.fd) != 0 ? 1 : 0;
  R.fd = -1;
  R.left = 0;
  R.runLeft = 0;
  R.pendingLow = 0;
  if (R.progress) CloseProgress();
  R.progress = false;
  return r;
}

/** Fills the buffer; 0, 1 end of file, 2 read error (reader closed). */
int Refill() {
  int n = NuRead(R.fd, R.buf, FILE_BUF_SIZE);
  if (n < 0) {
    CloseReader();
    return 2;
  }
  if (n == 0) return 1;
  R.pos = 0;
  R.left = n;
  R.blocks++;
  if (R.progress) ShowProgress(R.blocks * (long)FILE_BUF_SIZE);
  return 0;
}

inline int RawByte(uint8_t* b) {
  if (R.left == 0) {
    int r = Refill();
    if (r) return r;
  }
  *b = R.buf[R.pos++];
  R.left--;
  return 0;
}

/** A byte inside a coded token: the end of the file there is a damaged file, not a clean end. */
int TokenByte(uint8_t* b) {
  int r = RawByte(b);
  if (r == 1) CloseReader();
  return r ? 2 : 0;
}

/** Next decoded byte in coded mode. */
int CodedByte(uint8_t* out) {
  if (R.runLeft > 0) {
    *out = (R.runLeft & 1) ? R.q : R.p;
    R.runLeft--;
    return 0;
  }
  uint8_t x;
  int r = RawByte(&x);
  if (r) return r;
  if (!IsEscape(x)) {
    *out = x;
    return 0;
  }
  int count;
  if (x == kEscShort) {
    uint8_t n;
    if ((r = TokenByte(&n))) return r;
    if (n == 0) {
      *out = kEscShort;
      return 0;
    }
    count = n + 1;
  } else {
    uint8_t lo, hi;
    if ((r = TokenByte(&lo)) || (r = TokenByte(&hi))) return r;
    if (lo == 0 && hi == 0) {
      *out = kEscLong;
      return 0;
    }
    count = lo + 256 * hi + 1;
  }
  if ((r = TokenByte(&R.p)) || (r = TokenByte(&R.q))) return r;
  R.runLeft = 2 * count - 1;
  *out = R.p;
  return 0;
}

inline int ReadOne(uint8_t* b) {
  if (R.raw) return RawByte(b);
  return CodedByte(b);
}

/** A malformed character ends the reading: the reader closes and the caller sees 2. */
int BadText() {
  CloseReader();
  return 2;
}

/** Decodes one UTF-8 sequence; structural damage is an error, a value no character has becomes U+FFFD. */
int ReadUtf8(uint32_t* cp) {
  uint8_t b0;
  int r = ReadOne(&b0);
  if (r) return r;
  if (b0 < 0x80) {
    *cp = b0;
    return 0;
  }
  int t = Utf8TrailCount(b0);
  if (t == 0 || b0 >= 0xF8) return BadText();
  uint32_t v = b0 & (0x3F >> t);
  for (int i = 0; i < t; i++) {
    uint8_t c;
    r = ReadOne(&c);
    if (r == 1) return BadText();
    if (r) return r;
    if ((c & 0xC0) != 0x80) return BadText();
    v = (v << 6) | (c & 0x3F);
  }
  static const uint32_t kMin[4] = {0, 0x80, 0x800, 0x10000};
  if (v < kMin[t] || v > 0x10FFFF || (v >= 0xD800 && v <= 0xDFFF)) v = 0xFFFD;
  *cp = v;
  return 0;
}

/**
 * One byte of single-byte text through the ANSI code page (double-byte pages take their trail byte).
 * Taking the byte itself as the character would read back every ANSI text that the writer made, and
 * every hand-made file in a page other than Latin-1, as other characters, and ignore the user's page.
 */
int ReadAnsi(uint32_t* cp) {
  uint8_t b[2];
  int r = ReadOne(&b[0]);
  if (r) return r;
  if (b[0] < 0x80 || CodePageNotConverted(CP_AnsiUni)) {
    *cp = b[0];
    return 0;
  }
  UINT page = CP_AnsiUni == -1 ? CP_ACP : (UINT)CP_AnsiUni;
  int len = 1;
  if (IsDBCSLeadByteEx(page, b[0])) {
    r = ReadOne(&b[1]);
    if (r == 1) return BadText();
    if (r) return r;
    len = 2;
  }
  wchar_t w[2];
  int got = MultiByteToWideChar(page, MB_PRECOMPOSED, reinterpret_cast<char*>(b), len, w, 2);
  if (got < 1) return BadText();
  if (got == 2) R.pendingLow = w[1];
  *cp = w[0];
  return 0;
}

//--- Writer

/** Drops the file being written: the named file stays as it was. */
void AbortWriter() {
  NuClose(W.fd);
  NuRemove(W.temp);
  W.fd = -1;
  CloseProgress();
}

/**
 * Ends the writer after a failed write. A layout file is dropped, so that the named file stays as it
 * was; a file opened with FW_KEEP (an export) takes the named one's place holding what reached it.
 */
void FailWriter() {
  if (!W.keep || !W.replace) {
    AbortWriter();
    return;
  }
  NuClose(W.fd);
  W.fd = -1;
  if (FileReplace(W.temp, W.path) != 0) NuRemove(W.temp);
  CloseProgress();
}

/** Writes the buffer; 0, 1 write error, 2 short write (the writer ends on failure, see `FailWriter`). */
int FlushBuf() {
  if (W.fill == 0) return 0;
  int n = NuWrite(W.fd, W.buf, (unsigned)W.fill);
  if (n != W.fill) {
    FailWriter();
    return n < 0 ? 1 : 2;
  }
  W.total += W.fill;
  W.fill = 0;
  ShowProgress(W.total);
  return 0;
}

inline int PutRaw(uint8_t c) {
  if (W.fill == FILE_BUF_SIZE) {
    int r = FlushBuf();
    if (r) return r;
  }
  W.buf[W.fill++] = c;
  return 0;
}

/** A literal byte of the coded form, escaped where it is one of the two escapes. */
inline int PutLiteral(uint8_t c) {
  int r = PutRaw(c);
  if (r || !IsEscape(c)) return r;
  if ((r = PutRaw(0))) return r;
  return c == kEscLong ? PutRaw(0) : 0;
}

/** Writes out the pending run state and empties it. */
int FlushRun() {
  int r = 0;
  if (W.n == 0) {
    if (W.hasA) r = PutLiteral(W.a);
    if (!r && W.hasB) r = PutLiteral(W.b);
  } else if (W.n <= 255) {
    if (!(r = PutRaw(kEscShort)) && !(r = PutRaw((uint8_t)W.n)) && !(r = PutRaw(W.a))) r = PutRaw(W.b);
  } else {
    if (!(r = PutRaw(kEscLong)) && !(r = PutRaw((uint8_t)(W.n & 255))) && !(r = PutRaw((uint8_t)(W.n >> 8))) &&
        !(r = PutRaw(W.a)))
      r = PutRaw(W.b);
  }
  if (!r && W.seen) r = PutLiteral(W.a);
  W.hasA = W.hasB = W.seen = false;
  W.n = 0;
  return r;
}

/** One byte into the coded form: repeated pairs a b a b ... collect into a run. */
inline int PutCoded(uint8_t c) {
  if (!W.hasA) {
    W.a = c;
    W.hasA = true;
    return 0;
  }
  if (!W.hasB) {
    W.b = c;
    W.hasB = true;
    return 0;
  }
  if (W.seen) {
    if (c == W.b) {
      W.seen = false;
      if (++W.n == kRunMax) return FlushRun();
      return 0;
    }
    int r = FlushRun();
    W.a = c;
    W.hasA = true;
    return r;
  }
  if (c == W.a) {
    W.seen = true;
    return 0;
  }
  if (W.n > 0) {
    int r = FlushRun();
    W.a = c;
    W.hasA = true;
    return r;
  }
  int r = PutLiteral(W.a);
  W.a = W.b;
  W.b = c;
  return r;
}

inline int PutByte(uint8_t c) {
  if (W.raw) return PutRaw(c);
  return PutCoded(c);
}

int EncBits(int flags) {
  if (flags & FW_ANSI) return WENC_ANSI;
  if (flags & FW_UTF16LE) return WENC_LE;
  if (flags & FW_UTF16BE) return WENC_BE;
  if (flags & FW_UTF8) return WENC_UTF8;
  return 0;
}

int WriterEnc() {
  if (W.enc) return W.enc;
  return UnicodeMode ? WENC_LE : WENC_ANSI;
}

/** A code point as UTF-8. */
int PutUtf8(uint32_t cp) {
  uint8_t o[4];
  int n;
  if (cp < 0x80) {
    o[0] = (uint8_t)cp;
    n = 1;
  } else if (cp < 0x800) {
    o[0] = (uint8_t)(0xC0 | (cp >> 6));
    o[1] = (uint8_t)(0x80 | (cp & 0x3F));
    n = 2;
  } else if (cp < 0x10000) {
    o[0] = (uint8_t)(0xE0 | (cp >> 12));
    o[1] = (uint8_t)(0x80 | ((cp >> 6) & 0x3F));
    o[2] = (uint8_t)(0x80 | (cp & 0x3F));
    n = 3;
  } else {
    o[0] = (uint8_t)(0xF0 | (cp >> 18));
    o[1] = (uint8_t)(0x80 | ((cp >> 12) & 0x3F));
    o[2] = (uint8_t)(0x80 | ((cp >> 6) & 0x3F));
    o[3] = (uint8_t)(0x80 | (cp & 0x3F));
    n = 4;
  }
  for (int i = 0; i < n; i++) {
    int r = PutByte(o[i]);
    if (r) return r;
  }
  return 0;
}

/** One character (or a surrogate pair) in the ANSI code page: every byte, as a lead byte alone is no character. */
int PutAnsi(const wchar_t* w, int len) {
  if (len == 1 && w[0] < 0x80 && !CodePageNotConverted(CP_UniAnsi)) return PutByte((uint8_t)w[0]);
  wchar_t src[3] = {w[0], len > 1 ? w[1] : L'\0', 0};
  char a[16];
  int n = WideToAnsi(src, a, sizeof a) - 1;
  for (int i = 0; i < n; i++) {
    int r = PutByte((uint8_t)a[i]);
    if (r) return r;
  }
  return 0;
}

/** A first half of a pair that no second half followed: ANSI shows it as '?', UTF-8 cannot write it. */
int PutLoneHigh(int enc) {
  W.pendingHigh = 0;
  return enc == WENC_ANSI ? PutByte('?') : 1;
}

}  // namespace

void FileSetProgressTextHook(FileProgressTextFn fn) { HookNoteSet(__func__, fn != nullptr); gProgressText = fn; }

void FileProgressText(const wchar_t* text) {
  if (gProgressText) gProgressText(text);
}

void FileSetAbortPollHook(FileAbortPollFn fn) { HookNoteSet(__func__, fn != nullptr); gAbortPoll = fn; }

int FilePollAbort() { return gAbortPoll ? gAbortPoll() : 0; }

void FileSetProgressHooks(FileProgressShowFn show, FileProgressCloseFn close) {
  HookNoteSet(__func__, show != nullptr);
  gShow = show;
  gCloseBox = close;
}

int FileInit() { return EnsureBuffers() ? 0 : 1; }

void FileExit() {
  if (R.fd >= 0) CloseReader();
  if (W.fd >= 0) AbortWriter();
  if (R.buf) MemFree(R.buf);
  if (W.buf) MemFree(W.buf);
  R.buf = nullptr;
  W.buf = nullptr;
}

int FileOpenRead(const wchar_t* name, int flags, int dirId) {
  if (R.fd >= 0) return 3;
  bool progress = (flags & FR_PROGRESS) != 0;
  wchar_t path[FILE_PATH_MAX];
  int fd = -1;
  if (EnsureBuffers() && BuildFilePath(dirId, name, path, FILE_PATH_MAX) == 0)
    fd = NuOpen(path, _O_RDONLY | _O_BINARY, 0);
  if (fd < 0) {
    if (progress) CloseProgress();
    return 1;
  }
  R.fd = fd;
  R.pos = R.left = 0;
  R.blocks = 0;
  R.raw = true;
  R.runLeft = 0;
  R.enc = RENC_BYTE;
  R.progress = progress;
  R.pendingLow = 0;
  if (flags & FR_NEED_BOM) {
    uint16_t mark;
    uint8_t third;
    if (FileReadU16(&mark)) mark = 0;
    if (mark == 0xFEFF) {
      R.enc = RENC_LE;
    } else if (mark == 0xFFFE) {
      R.enc = RENC_BE;
    } else if (mark == 0xBBEF && FileReadByte(&third) == 0 && third == 0xBF) {
      R.enc = RENC_UTF8;
    } else {
      if (R.fd >= 0) CloseReader();
      return 2;
    }
  }
  if (flags & FR_SKIP_TO_EOF_MARK) {
    wchar_t c = 0;
    while (c != 26) {
      if (FileReadChar(&c)) {
        if (R.fd >= 0) CloseReader();
        return 2;
      }
    }
  }
  return 0;
}

namespace {
/** Sets the writer up on a file just created; replace: the file takes the named one's place at close. */
void StartWriter(int fd, int flags, bool replace);
}  // namespace

int FileOpenWrite(const wchar_t* name, int flags, int dirId) {
  if (W.fd >= 0) return 3;
  if (!EnsureBuffers()) return 1;
  if (BuildFilePath(dirId, name, W.path, FILE_PATH_MAX)) return 1;
  // A write-protected file fails here, not only when it would be replaced at close.
  if (NuAccess(W.path, 0) == 0 && NuAccess(W.path, 2) != 0) return 1;
  int fd = FileCreateTemp(W.path, W.temp);
  if (fd < 0) return 1;
  StartWriter(fd, flags, true);
  return 0;
}

int FileOpenWriteNew(const wchar_t* beside, int flags, wchar_t* path) {
  if (W.fd >= 0) return 3;
  if (!beside || !path || !EnsureBuffers()) return 1;
  int fd = FileCreateTemp(beside, W.temp);
  if (fd < 0) return 1;
  wcscpy(path, W.temp);
  StartWriter(fd, flags, false);
  return 0;
}

namespace {
void StartWriter(int fd, int flags, bool replace) {
  W.fd = fd;
  W.replace = replace;
  W.keep = (flags & FW_KEEP) != 0;
  W.fill = 0;
  W.total = 0;
  W.raw = true;
  W.hasA = W.hasB = W.seen = false;
  W.n = 0;
  W.enc = EncBits(flags);
  W.pendingHigh = 0;
  if (flags & FW_BOM) {
    switch (WriterEnc()) {
      case WENC_LE: PutRaw(0xFF), PutRaw(0xFE); break;
      case WENC_BE: PutRaw(0xFE), PutRaw(0xFF); break;
      case WENC_UTF8: PutRaw(0xEF), PutRaw(0xBB), PutRaw(0xBF); break;
      default: break;
    }
  }
}
}  // namespace

void FileSetWriteEnc(int flags) { W.enc = EncBits(flags); }

void FileSetReadEnc(unsigned firstTwo) {
  if (firstTwo == 0xFFFE) R.enc = RENC_LE;
  else if (firstTwo == 0xFEFF) R.enc = RENC_BE;
  else R.enc = RENC_BYTE;
}

void FileCodedRead() {
  R.raw = false;
  R.runLeft = 0;
}

int FileCodedWrite() {
  int r = 0;
  if (W.fd >= 0 && !W.raw) r = FlushRun();
  W.raw = false;
  W.hasA = W.hasB = W.seen = false;
  W.n = 0;
  return r;
}

int FileCloseRead() {
  if (R.fd < 0) return 3;
  return CloseReader();
}

int FileCloseWrite() {
  if (W.fd < 0) return 3;
  int r = 0;
  if (!W.raw) r = FlushRun();
  if (!r) r = FlushBuf();
  if (W.fd < 0) return r;  // dropped by the failed write
  W.pendingHigh = 0;
  if (NuClose(W.fd) != 0) r = 1;
  W.fd = -1;
  if (!r && W.replace && FileReplace(W.temp, W.path) != 0) r = 1;
  if (r) NuRemove(W.temp);
  CloseProgress();
  return r;
}

int FileReadByte(uint8_t* b) {
  // Most bytes are plain ones in the buffer (a closed reader has none left).
  if (R.runLeft == 0 && R.left > 0) {
    const uint8_t x = R.buf[R.pos];
    if (R.raw || !IsEscape(x)) {
      R.pos++;
      R.left--;
      *b = x;
      return 0;
    }
  }
  *b = 0;
  if (R.fd < 0) return 2;
  return ReadOne(b);
}

int FileWriteByte(uint8_t b) {
  if (W.fd < 0) return 1;
  return PutByte(b);
}

int FileReadU16(uint16_t* v) {
  if (R.runLeft == 0 && R.left > 1) {
    const uint8_t lo = R.buf[R.pos], hi = R.buf[R.pos + 1];
    if (R.raw || (!IsEscape(lo) && !IsEscape(hi))) {
      R.pos += 2;
      R.left -= 2;
      *v = (uint16_t)(lo | hi << 8);
      return 0;
    }
  }
  uint8_t lo, hi;
  *v = 0;
  int r = FileReadByte(&lo);
  if (!r) r = FileReadByte(&hi);
  if (!r) *v = (uint16_t)(lo | hi << 8);
  return r;
}

int FileReadU32(uint32_t* v) {
  uint16_t lo, hi;
  *v = 0;
  int r = FileReadU16(&lo);
  if (!r) r = FileReadU16(&hi);
  if (!r) *v = lo | (uint32_t)hi << 16;
  return r;
}

int FileWriteU16(uint16_t v) {
  int r = FileWriteByte((uint8_t)(v & 255));
  return r ? r : FileWriteByte((uint8_t)(v >> 8));
}

int FileWriteU32(uint32_t v) {
  int r = FileWriteU16((uint16_t)(v & 0xFFFF));
  return r ? r : FileWriteU16((uint16_t)(v >> 16));
}

/** Whether any of the four bytes of w is one of the two escapes. */
inline bool HasEscape(uint32_t w) {
  uint32_t x = w ^ 0xC5C5C5C5u, y = w ^ 0xB5B5B5B5u;
  return (((x - 0x01010101u) & ~x) | ((y - 0x01010101u) & ~y)) & 0x80808080u;
}

int FileReadPlain(const uint8_t** p, int max) {
  *p = nullptr;
  if (R.fd < 0 || R.runLeft > 0 || R.left <= 0 || max <= 0) return 0;
  const uint8_t* s = R.buf + R.pos;
  int n = R.left < max ? R.left : max;
  if (!R.raw) {
    // Four bytes at a time up to the first escape.
    int i = 0;
    for (; i + 4 <= n; i += 4) {
      uint32_t w;
      memcpy(&w, s + i, 4);
      if (HasEscape(w)) break;
    }
    while (i < n && !IsEscape(s[i])) i++;
    n = i;
  }
  if (n > 0) *p = s;
  return n;
}

void FilePlainTaken(int n) {
  R.pos += n;
  R.left -= n;
}

int FileReadBytes(void* buf, int n) {
  if (!buf || n <= 0 || R.fd < 0) return 0;
  uint8_t* out = static_cast<uint8_t*>(buf);
  int got = 0;
  while (got < n) {
    if (R.runLeft > 0) {
      // The rest of a run, as many bytes as asked.
      int k = n - got < R.runLeft ? n - got : R.runLeft;
      uint8_t* o = out + got;
      const uint8_t p = R.p, q = R.q;
      int j = 0;
      if (R.runLeft & 1) o[j++] = q;
      for (; j + 1 < k; j += 2) o[j] = p, o[j + 1] = q;
      if (j < k) o[j] = p;
      R.runLeft -= k;
      got += k;
      continue;
    }
    if (R.left == 0 && Refill()) break;
    const uint8_t* s = R.buf + R.pos;
    int lim = n - got < R.left ? n - got : R.left;
    int k = 0;
    if (R.raw) {
      k = lim;
      memcpy(out + got, s, k);
    } else {
      // Plain bytes up to the next escape go across without decoding.
      uint8_t* o = out + got;
      for (; k + 4 <= lim; k += 4) {
        uint32_t w;
        memcpy(&w, s + k, 4);
        if (HasEscape(w)) break;
        memcpy(o + k, &w, 4);
      }
      for (; k < lim && !IsEscape(s[k]); k++) o[k] = s[k];
    }
    R.pos += k;
    R.left -= k;
    got += k;
    if (k < lim) {  // an escape: a token, decoded the slow way
      if (CodedByte(out + got)) break;
      got++;
    }
  }
  return got;
}

int FileWriteBytes(const void* buf, int n) {
  if (W.fd < 0) return 1;
  if (!buf || n <= 0) return 0;
  const uint8_t* in = static_cast<const uint8_t*>(buf);
  if (W.raw) {
    while (n > 0) {
      if (W.fill == FILE_BUF_SIZE) {
        int r = FlushBuf();
        if (r) return r;
      }
      int k = FILE_BUF_SIZE - W.fill < n ? FILE_BUF_SIZE - W.fill : n;
      memcpy(W.buf + W.fill, in, k);
      W.fill += k;
      in += k;
      n -= k;
    }
    return 0;
  }
  int i = 0;
  while (i < n) {
    if (W.hasB && !W.seen && W.n == 0) {
      // Steady stretch of varied bytes: the pending a and b are always the last two bytes taken, and
      // each new byte that does not repeat a pushes a out as a literal. So while no byte equals the one
      // two places before it and no escape comes by, the output is the input two bytes behind: whole
      // words of it are checked and copied at once.
      uint8_t a = W.a, b = W.b;
      uint8_t* o = W.buf + W.fill;
      uint8_t* const oend = W.buf + FILE_BUF_SIZE;
      for (;;) {
        if (i >= 2) {
          int lim = n - i < (int)(oend - o) ? n - i : (int)(oend - o);
          int k = 0;
          for (; k + 4 <= lim; k += 4) {
            uint32_t w, w2;
            memcpy(&w, in + i + k, 4);
            memcpy(&w2, in + i + k - 2, 4);
            uint32_t x = w ^ w2;
            if ((((x - 0x01010101u) & ~x) & 0x80808080u) || HasEscape(w2)) break;
            memcpy(o + k, &w2, 4);
          }
          if (k) {
            o += k;
            i += k;
            a = in[i - 2];
            b = in[i - 1];
          }
        }
        if (i == n || oend - o < 9) break;
        uint8_t c = in[i];
        if (c == a) {
          // a b a, and the next byte is not b: no run. The coder then puts out a, b and a as they
          // are and takes the next two bytes without comparing them, so the output stays the input
          // two bytes behind. Anything else (a run, or too few bytes to tell) takes the slow road.
          if (n - i < 3 || in[i + 1] == b) break;
          o = PutLiteralAt(PutLiteralAt(PutLiteralAt(o, a), b), c);
          a = in[i + 1];
          b = in[i + 2];
          i += 3;
          continue;
        }
        o = PutLiteralAt(o, a);
        a = b;
        b = c;
        i++;
      }
      W.a = a;
      W.b = b;
      W.fill = (int)(o - W.buf);
      if (i == n) break;
    } else if (W.hasB && (W.seen || W.n > 0)) {
      // Inside a repeat of the pair a b: count pairs until the pattern breaks or the run is full.
      const uint8_t a = W.a, b = W.b;
      bool seen = W.seen;
      int pairs = W.n;
      while (i < n) {
        uint8_t c = in[i];
        if (!seen) {
          if (c != a) break;
          seen = true;
        } else {
          if (c != b || pairs + 1 == kRunMax) break;
          seen = false;
          pairs++;
        }
        i++;
      }
      W.seen = seen;
      W.n = pairs;
      if (i == n) break;
    }
    int r = PutCoded(in[i++]);
    if (r) return r;
  }
  return 0;
}

int FileReadChar(wchar_t* ch) {
  *ch = 0;
  if (R.fd < 0) return 2;
  if (R.pendingLow) {
    *ch = R.pendingLow;
    R.pendingLow = 0;
    return 0;
  }
  for (;;) {
    uint32_t c;
    int r;
    if (R.enc == RENC_LE || R.enc == RENC_BE) {
      uint8_t b0, b1;
      if ((r = ReadOne(&b0))) return r;
      r = ReadOne(&b1);
      if (r == 1) return BadText();  // half a character at the end
      if (r) return r;
      c = R.enc == RENC_LE ? (uint32_t)(b0 | b1 << 8) : (uint32_t)(b0 << 8 | b1);
      if (c == 0xFEFF) continue;  // a mark keeps the order
      if (c == 0xFFFE) {          // a swapped mark turns the order round
        R.enc = R.enc == RENC_LE ? RENC_BE : RENC_LE;
        continue;
      }
    } else if (R.enc == RENC_UTF8) {
      if ((r = ReadUtf8(&c))) return r;
      if (c > 0xFFFF) {
        c -= 0x10000;
        R.pendingLow = (wchar_t)(0xDC00 | (c & 0x3FF));
        *ch = (wchar_t)(0xD800 | (c >> 10));
        return 0;
      }
    } else {
      if ((r = ReadAnsi(&c))) return r;
    }
    if (c == 0xFFFF || c == 0x2028 || c == 0x2029) {
      R.pendingLow = 0;
      continue;
    }
    *ch = (wchar_t)c;
    return 0;
  }
}

int FileWriteChar(wchar_t ch) {
  if (W.fd < 0) return 1;
  int enc = WriterEnc();
  if (enc == WENC_LE) {
    int r = PutByte((uint8_t)(ch & 255));
    return r ? r : PutByte((uint8_t)(ch >> 8));
  }
  if (enc == WENC_BE) {
    int r = PutByte((uint8_t)(ch >> 8));
    return r ? r : PutByte((uint8_t)(ch & 255));
  }
  if (ch == 0xFEFF || ch == 0xFFFE) return 0;
  int r = 0;
  if (IS_HIGH_SURROGATE(ch)) {
    if (W.pendingHigh) r = PutLoneHigh(enc);
    W.pendingHigh = ch;
    return r;
  }
  if (IS_LOW_SURROGATE(ch)) {
    if (!W.pendingHigh) return enc == WENC_ANSI ? PutByte('?') : 1;
    wchar_t pair[2] = {W.pendingHigh, ch};
    W.pendingHigh = 0;
    if (enc == WENC_ANSI) return PutAnsi(pair, 2);
    return PutUtf8(0x10000 + (((uint32_t)pair[0] - 0xD800) << 10) + ((uint32_t)pair[1] - 0xDC00));
  }
  if (W.pendingHigh) r = PutLoneHigh(enc);
  int r2 = enc == WENC_ANSI ? PutAnsi(&ch, 1) : PutUtf8(ch);
  return r ? r : r2;
}

int FileReadLine(wchar_t* buf, int cap) {
  if (!buf || cap < 2) return 2;
  buf[0] = 0;
  wchar_t c;
  int r;
  do {
    r = FileReadChar(&c);
    if (r) return r == 1 ? 1 : 2;
  } while (c < 33);
  int n = 0;
  buf[n++] = c;
  while (n < cap - 1) {
    r = FileReadChar(&c);
    if (r == 1) break;
    if (r) {
      buf[n] = 0;
      return 2;
    }
    if (c < 32) break;
    buf[n++] = c;
  }
  buf[n] = 0;
  return 0;
}

int FileWriteStr(const wchar_t* text) {
  if (!text) return 0;
  for (const wchar_t* p = text; *p; p++) {
    int r;
    if (*p == L'\r' || *p == L'\n') {
      if ((p[1] == L'\r' || p[1] == L'\n') && p[1] != *p) p++;
      r = FileWriteNL();
    } else {
      r = FileWriteChar(*p);
    }
    if (r) return r;
  }
  return 0;
}

int FileWriteNL() {
  int r = FileWriteChar(L'\r');
  return r ? r : FileWriteChar(L'\n');
}

int FileWriteRule() {
  int r = FileWriteNL();
  for (int i = 0; !r && i < 60; i++) r = FileWriteChar(L'-');
  return r ? r : FileWriteNL();
}

int64_t FileReadRemaining() {
  if (R.fd < 0 || !R.raw) return -1;
  const long length = NuFileLength(R.fd), at = NuLSeek(R.fd, 0, SEEK_CUR);
  if (length < 0 || at < 0) return -1;
  return (int64_t)length - at + R.left;
}

int64_t FileWriteOffset() { return W.fd < 0 ? -1 : (int64_t)W.total + W.fill; }

int FileSkip(int32_t n) {
  if (R.fd < 0) return 3;
  if (!R.raw) {
    // Coded bytes have no place in the file of their own: the decoded bytes are read and dropped, a
    // pending run included. Going back is impossible there.
    uint8_t drop[256];
    while (n > 0) {
      int k = n < (int32_t)sizeof drop ? (int)n : (int)sizeof drop;
      if (FileReadBytes(drop, k) != k) n = -1;
      else n -= k;
    }
    if (n == 0) return 0;
    if (R.fd >= 0) CloseReader();
    return 2;
  }
  if (NuLSeek(R.fd, (long)n - R.left, SEEK_CUR) < 0) {
    CloseReader();
    return 2;
  }
  R.pos = R.left = 0;
  R.runLeft = 0;
  R.pendingLow = 0;
  return 0;
}

//--- Layout file: dropping an unfinished file

int FileAbortWrite() {
  if (W.fd < 0) return 3;
  AbortWriter();
  return 0;
}
