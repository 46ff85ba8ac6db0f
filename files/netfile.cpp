/**
 * @file netfile.cpp The layout file: preamble, version and magic, the fixed chunk sequence with the
 * password bytes between the chunks, the trailer; the loader, the writer and the questions before a save.
 *
 * The sequence is one table. A row whose module carries no chunk functions is skipped by the writer and
 * by the reader alike, so a file this program writes reads back exactly; a file that has such a chunk
 * fails at the first chunk the reader does not expect, with that row's step base plus 3.
 *
 * A load keeps the layout in hand until the new one is complete: once the header is found good, the
 * layout in hand is written to a safety copy in the temporary folder, all but the raster, which is moved
 * aside in memory; when a chunk or a step after the chunks fails, the modules are cleared, the safety
 * copy is read back through the same rows and the raster is put back; the data files the load extracted go again,
 * so that the layout given back carries the files it shows. Should the copy not read back, it is made whole with the
 * raster, to be opened later.
 */
#include "files/netfile.h"

#include <cstdio>
#include <cstring>
#include <cwchar>

#include "files/addf.h"
#include "files/datafiles.h"
#include "files/filecmd.h"
#include "files/genl.h"
#include "files/netpw.h"
#include "files/tunconv.h"
#include "graphics/farben.h"
#include "graphics/fzgzoom.h"
#include "graphics/grafik.h"
#include "graphics/hgr.h"
#include "network/modules.h"
#include "network/netver.h"
#include "network/netz.h"
#include "network/sig.h"
#include "objects/hst.h"
#include "objects/lfst.h"
#include "platform/chunkstream.h"
#include "platform/cursors.h"
#include "platform/files.h"
#include "platform/hookwire.h"
#include "platform/msgbox.h"
#include "platform/nu.h"
#include "platform/text.h"
#include "platform/trace.h"
#include "ui/infobox.h"
#include "ui/wndslots.h"
#include "network/edflags.h"
#include "sim/event.h"
#include "sim/zug.h"
#include "sim/zugfile.h"
#include "sim/zugstat.h"
#include "viewer/viewer.h"
#include "views/anim.h"
#include "views/frame.h"
#include "views/poshist.h"
#include "views/posmark.h"
#include "views/redraw.h"
#include "views/viewrec.h"

namespace {

NetFileRecentFn gRecentFileHook = nullptr;


const uint8_t kMagic[4] = {0x51, 0xCB, 0x4E, 0xD4};  // "QKNT" with bit 7 set on bytes 2 and 4
const uint16_t MA_WORD = 0x414D;                      // the reserved chunk "MA"
const int TRAILER_BYTES = 16;
const int PW_BASE = 180;   // step base of every row of password bytes
const int CONVERT_FAILED = 14;
const int TEXT_PREAMBLE1 = 11040, TEXT_PREAMBLE2 = 801;
const int LOAD_NOT_SAFE = 7;  // the layout in hand could not be kept: nothing loaded, nothing changed
const MsgNo MSG_NO_SAFETY_COPY = 161, MSG_RESTORE_FAILED = 162, MSG_RESTORE_NO_COPY = 166;
const TextId TEXT_NO_SAFETY_COPY = 11121, TEXT_RESTORE_FAILED = 11122, TEXT_RESTORE_NO_COPY = 11152;
const int SAVE_REFUSED = 9;  // a record in memory would be refused by the loader: the old file stays
const MsgNo MSG_SAVE_REFUSED = 250;
const TextId TEXT_SAVE_REFUSED = 11124;
const MsgNo MSG_LOAD_UNKEPT = 252;  // open although the layout in hand has no safety copy?
const TextId TEXT_LOAD_UNKEPT = 11139, TEXT_LOAD_UNKEPT_ASK = 11141;

enum StepKind {
  ST_CHUNK,    // a chunk the frame reads itself: general data, the graphics block, the reserved chunk
  ST_MOD,      // an element module's chunk, through the module table
  ST_PW,       // password bytes pwFrom..pwTo, present with the password flag
  ST_CONVERT,  // conversion of old layouts after the raster, reading versions before NV_QUAD_U32 only
  ST_TRAILER,  // 16 zero bytes
  ST_ADDF,     // embedded data files, present with the embed flag
};

int LoadGenlRow(uint16_t fv, int) { return LoadGenl(fv); }
int LoadNetMaRow(uint16_t, int) { return LoadNetMa(); }
int LoadGrafikRow(uint16_t fv, int) { return LoadGrafik(fv); }
int ConvertRow(uint16_t, int) { return ConvertOldTunnels(); }

/** One row of the file's fixed sequence. */
struct NetStep {
  StepKind kind;
  int mod;                              // ModId of ST_MOD rows
  int (*save)();                        // ST_CHUNK: the chunk's writer
  int (*load)(uint16_t fv, int trace);  // ST_CHUNK and ST_CONVERT: the reader
  int pwFrom, pwTo;                     // ST_PW: indexes of the stored password form
  int base;                             // added to a failing row's code: the one list of step bases
  const wchar_t* before;                // trace label before the row, or null
  const wchar_t* after;                 // trace label with the row's result, or null
};

// The fixed order of the layout file; never sort. Rows with null hooks join as their modules land.
constexpr NetStep kSteps[] = {
    // kind        module      save      load          pw       base  before   after
    {ST_CHUNK,   -1,         SaveGenl, LoadGenlRow,  0, 0,    20,   nullptr, L"Gen=%d"},
    {ST_MOD,     MOD_NETZ,   nullptr,  nullptr,      0, 0,    30,   nullptr, L"Net=%d"},
    {ST_CONVERT, -1,         nullptr,  ConvertRow,   0, 0,    14,   nullptr, L"Tun=%d"},
    {ST_PW,      -1,         nullptr,  nullptr,      0, 2,    180,  nullptr, nullptr},
    {ST_MOD,     MOD_ZUG,    nullptr,  nullptr,      0, 0,    40,   L"LZ",   L"Zug=%d"},
    {ST_PW,      -1,         nullptr,  nullptr,      2, 5,    180,  nullptr, nullptr},
    {ST_MOD,     MOD_WEI,    nullptr,  nullptr,      0, 0,    50,   nullptr, L"WEI=%d"},
    {ST_MOD,     MOD_RP,     nullptr,  nullptr,      0, 0,    200,  nullptr, L"RP=%d"},
    {ST_PW,      -1,         nullptr,  nullptr,      4, 7,    180,  nullptr, nullptr},
    {ST_MOD,     MOD_DEP,    nullptr,  nullptr,      0, 0,    60,   L"DP",   L"DP=%d"},
    {ST_PW,      -1,         nullptr,  nullptr,      7, 9,    180,  nullptr, nullptr},
    {ST_MOD,     MOD_TP,     nullptr,  nullptr,      0, 0,    70,   nullptr, L"TP=%d"},
    {ST_MOD,     MOD_DWX,    nullptr,  nullptr,      0, 0,    190,  nullptr, L"DWX=%d"},
    {ST_PW,      -1,         nullptr,  nullptr,      8, 11,   180,  nullptr, nullptr},
    {ST_MOD,     MOD_SIG,    nullptr,  nullptr,      0, 0,    80,   nullptr, L"SIG=%d"},
    {ST_PW,      -1,         nullptr,  nullptr,      10, 14,  180,  nullptr, nullptr},
    {ST_MOD,     MOD_STRING, nullptr,  nullptr,      0, 0,    90,   L"STR",  L"STR=%d"},
    {ST_PW,      -1,         nullptr,  nullptr,      13, 16,  180,  nullptr, nullptr},
    {ST_MOD,     MOD_HST,    nullptr,  nullptr,      0, 0,    100,  L"HST",  L"HST=%d"},
    {ST_PW,      -1,         nullptr,  nullptr,      15, 16,  180,  nullptr, nullptr},
    {ST_MOD,     MOD_LFST,   nullptr,  nullptr,      0, 0,    110,  L"LAFA", L"LAFA=%d"},
    {ST_MOD,     MOD_LIN,    nullptr,  nullptr,      0, 0,    120,  nullptr, L"LIN=%d"},
    {ST_CHUNK,   -1,         SaveGrafik, LoadGrafikRow, 0, 0, 130,  nullptr, L"ZGEN=%d"},  // graphics block
    {ST_CHUNK,   -1,         SaveNetMa, LoadNetMaRow, 0, 0,   140,  nullptr, L"MAC=%d"},
    {ST_MOD,     MOD_LOG,    nullptr,  nullptr,      0, 0,    150,  nullptr, L"LOG=%d"},
    {ST_MOD,     MOD_PRELL,  nullptr,  nullptr,      0, 0,    170,  nullptr, L"PRELL=%d"},
    {ST_MOD,     MOD_INFO,   nullptr,  nullptr,      0, 0,    160,  nullptr, L"INFO=%d"},
    {ST_MOD,     MOD_SOUNDP, nullptr,  nullptr,      0, 0,    210,  nullptr, L"SOUND=%d"},
    {ST_TRAILER, -1,         nullptr,  nullptr,      0, 0,    11,   L"EXT",  nullptr},
    {ST_ADDF,    -1,         nullptr,  nullptr,      0, 0,    220,  nullptr, L"ADD=%d"},
};

constexpr int PwBytesTotal() {
  int n = 0;
  for (const NetStep& s : kSteps)
    if (s.kind == ST_PW) n += s.pwTo - s.pwFrom + 1;
  return n;
}
static_assert(PwBytesTotal() == 29, "the eight rows of password bytes carry 29 bytes");

uint32_t gLoadedVer = 0;
wchar_t gCurName[FILE_PATH_MAX] = L"";
int gUnnamed = 0;  // the name is the "unnamed" text, whichever language file gave it

bool ModPresent(int mod) {
  const ModProcs* p = ModGetProcs(mod);
  return p && p->save && p->load;
}

/** Whether the row is part of the file this program writes and reads. */
bool RowBuilt(const NetStep& s) {
  switch (s.kind) {
    case ST_MOD: return ModPresent(s.mod);
    case ST_CHUNK: return s.save && s.load;
    default: return true;
  }
}

void T(int trace, const wchar_t* text) {
  if (trace >= 1) Trace(text);
}

void Tn(int trace, const wchar_t* fmt, int value) {
  if (trace < 1 || !fmt) return;
  wchar_t buf[64];
  swprintf(buf, 64, fmt, value);
  Trace(buf);
}

//--- Writing

/** A preamble text in its 8-bit form; a character 26 in it would end the preamble early and is left out. */
int WritePreamble(TextId id) {
  if (GetTextLen(id) <= 1) return 0;
  for (const char* a = GetTextAnsi(id); *a; a++) {
    if (*a == 26) continue;
    int rc = FileWriteByte((uint8_t)*a);
    if (rc) return rc;
  }
  return 0;
}

int WriteHeader() {
  int rc;
  if ((rc = WritePreamble(TEXT_PREAMBLE1)) || (rc = FileWriteByte(0x20)) || (rc = WritePreamble(TEXT_PREAMBLE2)))
    return rc;
  const uint8_t tail[] = {0x0D, 0x0A, 0x0D, 0x0A, 26, NV_CURRENT >> 8, kMagic[0], kMagic[1], kMagic[2], kMagic[3],
                          NV_CURRENT & 0xFF};
  return FileWriteBytes(tail, sizeof tail);
}

/** What one write of the file includes besides the rows every write has. */
struct WriteOpts {
  bool withRaster = true;
  int embedFolder = -1;      // where the data files to embed are read from; -1: a safety copy embeds none
  wchar_t* failed = nullptr; // the name of a data file that failed to be embedded or was skipped
  bool skipped = false;      // a data file to embed was skipped: the save answers 8
  int badMod = -1, badRec = -1;  // SAVE_REFUSED: the module and the record that failed the check
  int64_t rasterAt = -1;  // without the raster: the offset in the file where it belongs (see `CompleteSafetyCopy`)
};

/** The coded body: every built row in order; the first non-zero result. */
int WriteBody(WriteOpts* o) {
  for (const NetStep& s : kSteps) {
    if (!o->withRaster && s.kind == ST_MOD && s.mod == MOD_NETZ) {
      // The raster's place: the coder puts out its run here, so that the raster can be put in at this offset.
      const int rc = FileCodedWrite();
      if (rc) return rc;
      o->rasterAt = FileWriteOffset();
      continue;
    }
    if (!RowBuilt(s)) continue;
    int rc = 0;
    switch (s.kind) {
      case ST_CHUNK: rc = s.save(); break;
      case ST_MOD: rc = ModSave(s.mod); break;
      case ST_PW:
        if (GetNetPwFlag()) rc = SaveNetPwBytes(s.pwFrom, s.pwTo);
        break;
      case ST_TRAILER: {
        const uint8_t zeros[TRAILER_BYTES] = {};
        rc = FileWriteBytes(zeros, TRAILER_BYTES);
        break;
      }
      case ST_ADDF:
        if (o->embedFolder < 0) {
          // The copy keeps the layout's embed flag, so it ends with the chunk the flag announces, empty: a message
          // may name the copy for the user to open, and a load of it reads that chunk.
          rc = SaveAddfEmpty();
          break;
        }
        rc = SaveAddf(o->embedFolder, o->failed);
        if (rc == 3) rc = 7;  // a data file failed to be read
        if (rc == 4) {
          o->skipped = true;
          rc = 0;
        }
        break;
      default: break;  // the conversion only reads
    }
    if (rc) return rc;
  }
  return 0;
}

/** Whether every record of the modules' rows written passes the reader's checks; else the failure in o. */
bool CheckBody(WriteOpts* o) {
  for (const NetStep& s : kSteps) {
    if (s.kind != ST_MOD || !RowBuilt(s) || (!o->withRaster && s.mod == MOD_NETZ)) continue;
    if (ModCheck(s.mod, &o->badRec)) {
      o->badMod = s.mod;
      return false;
    }
  }
  return true;
}

/**
 * The file on the open writer: header and coded body; closes it when every record written passes the
 * loader's checks (a file the loader refuses must never replace a good one), or drops it.
 */
int WriteOpenNetFile(WriteOpts* o) {
  int rc = WriteHeader();
  if (!rc) rc = FileCodedWrite();
  if (!rc) rc = WriteBody(o);
  if (!rc && !CheckBody(o)) rc = SAVE_REFUSED;
  if (rc) {
    FileAbortWrite();
    return rc;
  }
  rc = FileCloseWrite();
  if (rc) return rc == 2 ? 5 : 4;
  return 0;
}

/**
 * Writes the whole file to name in folder dirId through a temporary file beside it, which replaces the
 * old file only once it is complete and every record written passes the loader's checks; any failure
 * drops it and leaves the old file as it was.
 */
int WriteNetFile(const wchar_t* name, int dirId, bool* opened, WriteOpts* o) {
  *opened = false;
  if (FileOpenWrite(name, FW_UTF16LE, dirId)) return 3;
  *opened = true;
  return WriteOpenNetFile(o);
}

//--- Reading

struct LoadCtx {
  uint16_t fv;
  int trace;
  int* failedTunnels;
  int* adjustedTrains;
  int* cursorX;  // the active window's cursor x after "GENL", put back at the end (may be null)
  bool withRaster = true;  // false: a safety copy without the raster, which was kept aside in memory
  bool withAddf = true;    // false: a safety copy, whose embedded-files chunk holds no file
};

/** The active edit window, or window 0 when none is active: the window whose view "GENL" carries. */
EditView* ViewWin() { return GetEditView(FileViewIndex()); }

/** Reads every row in order; 0, or the failing row's base plus its code (11 and 14 for their rows). */
int ReadBody(const LoadCtx& c) {
  for (const NetStep& s : kSteps) {
    if (s.before) T(c.trace, s.before);
    int rc = 0;
    switch (s.kind) {
      case ST_CHUNK:
        if (RowBuilt(s)) {
          rc = s.load(c.fv, c.trace);
          if (rc > 0) rc += s.base;
          if (!rc && s.load == LoadGenlRow && c.cursorX) *c.cursorX = ViewWin()->cursorX;
        }
        break;
      case ST_MOD:
        if (!c.withRaster && s.mod == MOD_NETZ) continue;
        if (ModPresent(s.mod)) rc = ModLoad(s.mod, c.fv, c.trace);
        if (rc > 0) rc += s.base;
        if (s.mod == MOD_ZUG) {
          // The trains answer minus the trains they adjusted for converted tunnels.
          int adjusted = rc < 0 ? -rc : 0;
          if (rc < 0) rc = 0;
          if (!rc) {
            Tn(c.trace, s.after, rc);
            if (c.adjustedTrains) *c.adjustedTrains = adjusted;
            Tn(c.trace, L"TunnZ=%d", adjusted);
            continue;
          }
        }
        if (rc < 0) rc = 0;  // only the trains give meaning to a negative success
        break;
      case ST_CONVERT:
        if (c.fv >= NV_QUAD_U32) {
          if (c.failedTunnels) *c.failedTunnels = 0;
          Tn(c.trace, s.after, 0);
          continue;
        }
        {
          // Files before NV_QUAD_U32 have their tunnels on the ground level: rebuilt below ground.
          const int level = InfoBoxLevel();
          const int failed = s.load(c.fv, c.trace);
          // The conversion's own box, when it could open one: with the nesting full the boxes are the caller's.
          if (InfoBoxLevel() > level) InfoBoxClose();
          if (failed < 0) {
            rc = CONVERT_FAILED;
            break;
          }
          if (c.failedTunnels) *c.failedTunnels = failed;
          UpdNetzExtent(0, 65535, 65535, 0);
          Tn(c.trace, s.after, failed);
          continue;
        }
      case ST_PW:
        if (GetNetPwFlag()) {
          rc = LoadNetPwBytes(s.pwFrom, s.pwTo);
          if (rc) rc += PW_BASE;
        }
        break;
      case ST_TRAILER: {
        uint8_t skip[TRAILER_BYTES];
        if (FileReadBytes(skip, TRAILER_BYTES) != TRAILER_BYTES) rc = s.base;
        break;
      }
      case ST_ADDF:
        if (!c.withAddf) break;
        // The extracted files' writer must neither show in nor close the load's box.
        FileSetProgressHooks(nullptr, nullptr);
        rc = LoadAddf();
        InfoBoxHookFileProgress();
        if (rc > 0) rc += s.base;
        break;
    }
    Tn(c.trace, s.after, rc);
    if (rc) return rc;
  }
  return 0;
}

/** Clears what a layout file fills, in the loader's order. */
void ResetForLoad(int trace) {
  // The position history and the entered password belong to the layout in hand until a load succeeds:
  // they are emptied then, so that a refused load keeps them.
  SetNetPwFlag(0);
  ClearNetPwForm();
  for (int i = 0; i < POSMARK_COUNT; i++) SetPosMark(i, 32768, 32768, 0, L"", 0);
  T(trace, L"NEW");
  ModClearForLoad();
  // The autosave countdown restarts only once the load succeeded (the open command does it): a refused
  // load leaves the layout in hand, and its countdown, as they were.
  T(trace, L"NEW OK");
}

/** The reader's body after a good header: decoding, the reset and the rows. The reader stays open. */
int ReadLayout(const LoadCtx& c) {
  if (c.fv >= NV_CODED) FileCodedRead();
  ResetForLoad(c.trace);
  return ReadBody(c);
}

/**
 * The layout in hand, kept while a load runs: the raster, by far the largest part, is moved aside in
 * memory; everything else is written to a file in the temporary folder.
 */
struct SafetyCopy {
  wchar_t path[FILE_PATH_MAX];
  bool ok = false;
  bool rasterAside = false;  // else the file holds the raster too
  int64_t rasterAt = -1;     // without the raster: where it belongs in the file
  wchar_t refused[64] = L"";  // a record that failed the save's check, named for the message
};

/** "%s: \"%s\"" of a text and a name. */
void NameMessage(wchar_t* out, int cap, TextId id, const wchar_t* name) {
  swprintf(out, cap, L"%ls: \"%ls\"", GetText(id), name ? name : L"");
}

/** Names the record a save refused: the module's abbreviation and the record's number in its chunk. */
void RefusedRecordName(const WriteOpts& o, wchar_t* out, int cap) {
  const ModInfo* m = ModGetInfo(o.badMod);
  swprintf(out, cap, L"%hs %d", m ? m->name : "", o.badRec + 1);
}

/** The message of a refused save, naming the record; its text says that nothing was written. */
void ShowSaveRefused(const wchar_t* rec) {
  wchar_t text[600];
  NameMessage(text, 600, TEXT_SAVE_REFUSED, rec);
  ErrorBoxText(MSG_SAVE_REFUSED, text);
}

/**
 * Whether the file is opened although the layout in hand has no safety copy, for a record named rec that
 * the reader would refuse: asked, since a load that fails then cannot give that layout back.
 */
bool AskLoadUnkept(const wchar_t* rec) {
  wchar_t text[800];
  NameMessage(text, 600, TEXT_LOAD_UNKEPT, rec);
  const size_t n = wcslen(text);
  swprintf(text + n, 800 - n, L"\n\r%ls", GetText(TEXT_LOAD_UNKEPT_ASK));
  return AskBox(MSG_LOAD_UNKEPT, text, 0) == MSG_YES;
}

/**
 * Writes the file of a safety copy, with or without the raster, as a new file of its own named from
 * beside (another instance may load at the same time); 0 or the writer's result.
 */
int WriteSafetyFile(SafetyCopy* s, const wchar_t* beside, bool withRaster) {
  if (FileOpenWriteNew(beside, FW_UTF16LE, s->path)) return 3;
  WriteOpts o;
  o.withRaster = withRaster;
  const int rc = WriteOpenNetFile(&o);  // a failed write removes the file
  if (rc == SAVE_REFUSED) RefusedRecordName(o, s->refused, 64);
  s->rasterAt = o.rasterAt;
  return rc;
}

/**
 * Takes the safety copy of the layout in hand; 0 or the writer's result. The viewer, which saves no layout, takes
 * it too: the copy is the writer's work, but only into a file of its own in the temporary folder, which it deletes
 * once the load no longer needs it, and without it a load that fails would leave the viewer a half-read layout.
 */
int TakeSafetyCopy(SafetyCopy* s) {
  wchar_t dir[FILE_PATH_MAX];
  if (!NuGetTempPath(dir, FILE_PATH_MAX - 2)) return 3;
  wcscat(dir, L"z");
  // The rows are written while the raster is still in place, for any row that looks at it.
  int rc = WriteSafetyFile(s, dir, false);
  if (!rc) {
    // The raster aside holds the cells as a file does, without the trains' markers: a restore reads the
    // trains again and stamps them, as a load does.
    UnstampZugMarks();
    s->rasterAside = NetzKeepAside() == 0;
    if (!s->rasterAside) {
      StampZugMarks(1);
      FileDelete(s->path, DIR_NONE);
      rc = WriteSafetyFile(s, dir, true);
    }
  }
  // A copy that cannot be found again, or holds nothing, is no copy: the load must not go on.
  if (!rc && FileGetSize(s->path, DIR_NONE) <= 0) {
    if (s->rasterAside) {
      NetzPutBack();
      StampZugMarks(1);
    }
    s->rasterAside = false;
    FileDelete(s->path, DIR_NONE);
    rc = 3;
  }
  if (rc) return rc;
  s->ok = true;
  return 0;
}

/** Puts the layout of the safety copy back; 0, or the reader's failure (the layout is then partial). */
int RestoreSafetyCopy(const SafetyCopy& s) {
  if (!s.ok) return 3;
  int rc = 1;
  if (!FileOpenRead(s.path, FR_SKIP_TO_EOF_MARK, DIR_NONE)) {
    uint16_t fv;
    rc = ReadNetHeader(&fv);
    LoadCtx c{fv, 0, nullptr, nullptr, nullptr};
    c.withRaster = !s.rasterAside;
    c.withAddf = false;
    if (!rc) {
      FileCodedRead();
      ResetForLoad(0);
      // The rows after the raster check their records against its cells (switch parts, signal element
      // types): the raster goes back before they are read, as the file's own raster comes first.
      if (s.rasterAside) NetzPutBack();
      rc = ReadBody(c);
    }
    FileCloseRead();
  }
  if (s.rasterAside) NetzPutBack();  // the header failed: nothing was cleared
  return rc;
}

/** Copies n bytes from the reader to the writer; 0, or 2 when the reader ends first, or the writer's error. */
int CopyStreamBytes(int64_t n) {
  uint8_t buf[FILE_BUF_SIZE];
  while (n > 0) {
    const int part = n < (int64_t)sizeof buf ? (int)n : (int)sizeof buf;
    if (FileReadBytes(buf, part) != part) return 2;
    if (const int rc = FileWriteBytes(buf, part)) return rc;
    n -= part;
  }
  return 0;
}

/** Copies the rest of what the reader gives to the writer; 0, 2 a read error (not the file's end), or the writer's. */
int CopyStreamRest() {
  uint8_t buf[FILE_BUF_SIZE];
  for (;;) {
    const int got = FileReadBytes(buf, (int)sizeof buf);
    if (got > 0)
      if (const int rc = FileWriteBytes(buf, got)) return rc;
    if (got < (int)sizeof buf) return FileCloseRead() ? 2 : 0;  // a read error has closed the reader
  }
}

/**
 * Makes the safety copy a whole layout file, once a failed restore has put the raster kept aside back in place: its
 * file lacks the raster, which a load of it refuses, so a copy is written with the raster where it belongs (the bytes
 * before it as they are, the rows after it decoded and coded again). The copy a message names must open. 0, and the
 * path names the whole copy (the one without the raster is deleted); else the failure, and the copy is as it was.
 */
int CompleteSafetyCopy(SafetyCopy* s) {
  if (!s->ok || (s->rasterAside && s->rasterAt < 0)) return 3;
  if (!s->rasterAside) return 0;
  wchar_t dir[FILE_PATH_MAX], path[FILE_PATH_MAX];
  if (!NuGetTempPath(dir, FILE_PATH_MAX - 2)) return 3;
  wcscat(dir, L"z");
  FileSetProgressHooks(nullptr, nullptr);  // neither the writer nor the reader shows in or closes a box
  int rc = FileOpenRead(s->path, 0, DIR_NONE) ? 1 : 0;
  if (!rc && FileOpenWriteNew(dir, FW_UTF16LE, path)) {
    FileCloseRead();
    rc = 3;
  }
  if (!rc) {
    rc = CopyStreamBytes(s->rasterAt);
    if (!rc) rc = FileCodedWrite();
    if (!rc) rc = ModSave(MOD_NETZ);
    if (!rc) {
      FileCodedRead();
      rc = CopyStreamRest();  // closes the reader
    } else {
      FileCloseRead();
    }
    if (rc) FileAbortWrite();
    else if (FileCloseWrite()) rc = 3;
  }
  InfoBoxHookFileProgress();
  if (rc) return rc;
  FileDelete(s->path, DIR_NONE);
  wcscpy(s->path, path);
  s->rasterAside = false;
  return 0;
}

/** Frees what a safety copy holds once the load no longer needs it. */
void DropSafetyCopy(const SafetyCopy& s) {
  if (s.rasterAside) NetzDropAside();
  if (s.ok) FileDelete(s.path, DIR_NONE);
}

/** The view of the active window as the user left it: a restore puts it back exactly. */
struct KeptView {
  int originX, originY, cursorX, cursorY, level;
};

KeptView KeepView() {
  const EditView* e = ViewWin();
  return {e->originX, e->originY, e->cursorX, e->cursorY, e->level};
}

void PutViewBack(const KeptView& v) {
  EditView* e = ViewWin();
  e->originX = v.originX, e->originY = v.originY;
  e->cursorX = v.cursorX, e->cursorY = v.cursorY, e->level = v.level;
}

/** The layout in hand while a file is read in its place: its safety copy and what lies beside the modules. */
struct Kept {
  SafetyCopy copy;
  KeptView view;
  uint32_t version;
  int modified, damaged;
};

/** Keeps the layout in hand before the modules are cleared; 0, or the safety copy's failure. */
int KeepLayout(Kept* k) {
  FileSetProgressHooks(nullptr, nullptr);  // the copy's writer must neither show in nor close a box
  const int rc = TakeSafetyCopy(&k->copy);
  InfoBoxHookFileProgress();
  if (rc) return rc;
  // The vehicle sets and background in hand stay aside in memory, pictures of every zoom included.
  GrafikKeepAside();
  EventListKeepAside();  // the log has no place in the file: the safety copy cannot carry it
  k->view = KeepView();
  k->version = gLoadedVer;
  k->modified = IsModified();
  k->damaged = IsNetDamaged();
  ResetAnim();  // the user-symbol sets' animations go with the layout in hand
  return 0;
}

/**
 * Puts the kept layout back in place of what was read; 0, or the restore's failure: the layout in hand is
 * then a new, unnamed one (so that no save can overwrite a good file with it), and a message names the
 * safety copy, made whole, which stays in the temporary folder; when it cannot be made whole, the message
 * says that no copy was kept, and the copy is deleted.
 */
int GiveLayoutBack(Kept& k) {
  const int back = RestoreSafetyCopy(k.copy);
  GrafikPutBack();
  if (back) {
    const bool whole = CompleteSafetyCopy(&k.copy) == 0;
    PutNewLayout();
    if (whole) {
      wchar_t text[FILE_PATH_MAX + 300];
      NameMessage(text, sizeof text / sizeof text[0], TEXT_RESTORE_FAILED, k.copy.path);
      ErrorBoxText(MSG_RESTORE_FAILED, text);
    } else {
      FileDelete(k.copy.path, DIR_NONE);
      ErrorBox(MSG_RESTORE_NO_COPY, TEXT_RESTORE_NO_COPY);
    }
    EventListDropAside();  // its entries would point into a layout that is gone
    return back;
  }
  EventListPutBack();
  // The trains read back stand on the raster put back: their derived state and markers as after a load.
  ZugCalcPeriods();
  ZugCellInfoAll();
  SetAllZugSounds(1);
  StampZugMarks(1);
  PutViewBack(k.view);
  LoadAnim(1);  // the sets of the layout back in hand
  RebuildAnim(6, -1, 0, 0, 0);
  gLoadedVer = k.version;
  SetNetDamaged(k.damaged);  // the layout back in hand is the one that was there
  if (k.modified) SetModified();
  else ClearModified();
  return 0;
}

/** The caption of the load's progress boxes: text 11202 and the file's name. */
void LoadCaption(const wchar_t* name, wchar_t* caption, int cap) {
  swprintf(caption, cap, L"%ls %ls", GetText(11202), name ? name : L"");
}

/** The steps after a load, in their fixed order; 0, or the failure's result. Warnings set *warnings. */
int AfterLoad(const wchar_t* name, uint16_t fv, int trace, int* warnings) {
  // The data files the tables name; the reader is closed, so the files extracted from the layout are there.
  const int lngr = LoadNetDataFiles(name, fv);
  if (lngr) {
    Tn(trace, L"LNGr=%d", lngr);
    return 16;
  }
  T(trace, L"ZvaktD");
  ZugCalcPeriods();
  T(trace, L"ZSigStrg");
  ZugCellInfoAll();
  // A background that cannot be read is reported and left out; the layout loads all the same.
  const int hgr = LoadHgrBitmap();
  Tn(trace, L"HgrBmp=%d", hgr);
  const int sets = LoadGrafikFzgSaetze(fv);
  Tn(trace, L"UpdFzgGfx=%d", sets);
  if (sets == 3) return 13;
  if (sets) *warnings = 1;
  // The vehicles' properties can take a while on a large layout: a box of their own says what is done.
  wchar_t caption[FILE_PATH_MAX + 100];
  LoadCaption(name, caption, sizeof caption / sizeof caption[0]);
  const int box = InfoBoxOpen(GetText(11003), caption, 1, 0);
  const int fzg = UpdFzgEig(fv);
  if (box >= 0) InfoBoxClose();
  Tn(trace, L"UpdFzgEig=%d", fzg);
  if (fzg == 1) return 15;
  if (fzg == 2) *warnings = 1;
  T(trace, L"UpdFzgSnd");
  SetAllZugSounds(1);
  if (GetMaxZoom() >= 2) {
    T(trace, L"FZG-Z2");
    LoadFzgZoom(2, 0, 1);
  }
  if (GetMaxZoom() >= 4) {
    T(trace, L"FZG-Z4");
    LoadFzgZoom(4, 0, 1);
  }
  T(trace, L"KorrZugVAdr");
  StampZugMarks(1);
  if (fv < NV_OBJ_FORMS) {
    // Old slow-speed symbols become spots, old stop symbols stops.
    int rc = ReplLafa();
    Tn(trace, L"ReplLafa=%d", rc);
    if (rc < 0) {
      ClearModified();
      return 18;
    }
  }
  // Files before 0x3752 stored no reservation counts: the trains take theirs from the raster.
  T(trace, L"KorrZugResStr");
  if (fv < NV_CODES_3752) RestoreZugReserveAll();
  if (fv < NV_OBJ_FORMS) {
    int rc = ConvHstCells();
    Tn(trace, L"TestHst=%d", rc);
    if (rc < 0) {
      ClearModified();
      return 17;
    }
  }
  if (fv < NV_SIG_CELLS_OK) {
    const int n = SigRepairCells();
    Tn(trace, L"TestSigEl=%d", n);
    if (n < 0) {
      ClearModified();
      return 18;
    }
  }
  return 0;
}

}  // namespace

//--- Frame pieces

int ReadNetHeader(uint16_t* version) {
  uint8_t b;
  if (FileReadByte(&b)) return 2;
  uint16_t v = (uint16_t)(b << 8);
  if (v >= NV_MAGIC) {
    uint8_t m[4];
    if (FileReadBytes(m, 4) != 4) return 2;
    if (m[0] != kMagic[0]) {
      // Early coded files carry their low byte before the magic.
      if (v != NV_CODED) return 3;
      v |= m[0];
      m[0] = m[1], m[1] = m[2], m[2] = m[3];
      if (FileReadByte(&m[3])) return 2;
    }
    if (memcmp(m, kMagic, 4) != 0) return 3;
  }
  if (v >= NV_CODED && (v & 0xFF) == 0) {
    if (FileReadByte(&b)) return 2;
    v |= b;
  }
  if (v < NV_OLDEST) return 4;
  if (v > NV_CURRENT) return 5;
  *version = v;
  return 0;
}

int SaveNetPwBytes(int from, int to) {
  for (int i = from; i <= to; i++) {
    int rc = FileWriteByte(GetNetPwByte(i));
    if (rc) return rc;
  }
  return 0;
}

int LoadNetPwBytes(int from, int to) {
  for (int i = from; i <= to; i++) {
    uint8_t b;
    int rc = FileReadByte(&b);
    if (rc) return rc;
    SetNetPwByte(i, b);  // indexes 0..16 only; a later copy overwrites an earlier one
  }
  return 0;
}

int SaveNetMa() {
  int rc = FileWriteU16(MA_WORD);
  return rc ? rc : FileWriteU16(0);
}

int LoadNetMa() {
  uint16_t a, b;
  int rc;
  if ((rc = FileReadU16(&a)) || (rc = FileReadU16(&b))) return rc;
  return a == MA_WORD && b == 0 ? 0 : 3;
}

//--- Load and save

int DoLoadNetFile(const wchar_t* name, int trace, int* failedTunnels, int* adjustedTrains) {
  // The load's notes (vehicle pictures, symbol sets, embedded files) show while the modules are being filled.
  const FrameSnapHold hold;
  trace = trace < 0 ? 0 : trace > 3 ? 3 : trace;
  T(trace, L"DoLoadNetFile");
  if (failedTunnels) *failedTunnels = 0;
  if (adjustedTrains) *adjustedTrains = 0;
  wchar_t caption[FILE_PATH_MAX + 100];
  LoadCaption(name, caption, sizeof caption / sizeof caption[0]);
  // The reader closes the box (also after a failed open); without a box of its own it shows nothing.
  // Thirteen columns held the byte count only below ten million bytes ("10485760 byte" at 10 MB); the box
  // draws no more of its progress text than the columns given here, so it gets those the largest count needs.
  int box = InfoBoxOpen(GetText(11002), caption, InfoBoxFileProgressCols(13), 0);
  T(trace, L"IB");
  int rc = FileOpenRead(name, FR_SKIP_TO_EOF_MARK | (box >= 0 ? FR_PROGRESS : 0), DIR_LAYOUTS);
  T(trace, L"OPR");
  if (rc) return 1;
  uint16_t fv = 0;
  rc = ReadNetHeader(&fv);
  if (rc) {
    FileCloseRead();
    return rc;
  }

  // The header is good: from here on the modules are cleared, so keep the layout in hand first.
  Kept kept;
  const int copyRc = KeepLayout(&kept);
  Tn(trace, L"SAFE=%d", copyRc);
  // A copy refused for a record the reader would not take back can never be taken until that record is
  // mended; it must not bar every other file. The user, told which record, may open the file without a
  // way back (the record may be what stands in the way of mending it).
  const bool unkept = copyRc == SAVE_REFUSED && AskLoadUnkept(kept.copy.refused);
  if (copyRc && !unkept) {
    // Without a copy a failing load could not give the layout back: nothing is cleared, nothing read.
    FileCloseRead();
    if (copyRc != SAVE_REFUSED) ErrorBox(MSG_NO_SAFETY_COPY, TEXT_NO_SAFETY_COPY);
    return LOAD_NOT_SAFE;
  }
  if (unkept) ResetAnim();  // as keeping the layout does: its sets' animations go with it

  gLoadedVer = fv;
  Tn(trace, L"fversion=%0xh", fv);
  int warnings = 0;
  int cursorX = ViewWin()->cursorX;
  rc = ReadLayout(LoadCtx{fv, trace, failedTunnels, adjustedTrains, &cursorX});
  int closeRc = FileCloseRead();
  if (!rc && closeRc) {
    Tn(trace, L"Close=%d", closeRc);
    rc = 12;
  }
  if (!rc) rc = AfterLoad(name, fv, trace, &warnings);
  // The data files the failed load extracted go again: the folder holds those the layout back in hand shows.
  if (rc) AddfExtractUndo();
  else AddfExtractKeep();
  if (rc && unkept) {
    // Agreed to at the question: the partly read layout gives way to a new one.
    PutNewLayout();
    if (failedTunnels) *failedTunnels = 0;
    if (adjustedTrains) *adjustedTrains = 0;
    return rc;
  }
  if (rc) {
    const int back = GiveLayoutBack(kept);
    Tn(trace, L"RESTORE=%d", back);
    if (failedTunnels) *failedTunnels = 0;
    if (adjustedTrains) *adjustedTrains = 0;
    if (!back) DropSafetyCopy(kept.copy);  // a copy that did not read back stays for the user
    return rc;
  }
  DropSafetyCopy(kept.copy);
  GrafikDropAside();
  EventListDropAside();

  PosHistClear();  // the positions visited belonged to the layout that was in hand
  ClearModified();
  if (!IsViewer) {
    ClearNetPwEntered();
    ForgetAutoSaves();
  }
  CalcTagNacht();  // the loaded clock and day-phase times
  SetCurNetFileName(name);
  RefreshWndTitles(-1);
  wchar_t path[FILE_PATH_MAX];
  if (BuildFilePath(DIR_LAYOUTS, name, path, FILE_PATH_MAX) == 0) if (gRecentFileHook) gRecentFileHook(path);
  T(trace, L"StoreFN");
  LoadAnim(1);
  RebuildAnim(6, -1, 0, 0, 0);
  T(trace, L"LoadAni");
  ViewWin()->cursorX = cursorX;
  // Every window shows the new layout whole at once, not cell by cell over the old picture.
  RedrawWindows(3);
  Tn(trace, L"DLNF fzgers=%d", warnings);
  return warnings ? 6 : 0;
}

namespace {

/** The save into name of folder dirId: the steps of `DoSaveNetFile`. */
int DoSaveNetFileTo(int folder, const wchar_t* name, int dirId, wchar_t* failedName, uint32_t* version) {
  if (failedName) failedName[0] = 0;
  if (IsViewer) return 3;  // the viewer stores no layout
  // The writer closes the box when it closes or drops the file; without a box of its own it must close
  // none.
  // Thirteen columns held the byte count only below ten million bytes ("10485760 byte" at 10 MB); the box
  // draws no more of its progress text than the columns given here, so it gets those the largest count needs.
  int box = InfoBoxOpen(GetText(11000), GetText(11001), InfoBoxFileProgressCols(13), 0);
  if (box < 0) FileSetProgressHooks(nullptr, nullptr);
  bool opened;
  WriteOpts o;
  o.embedFolder = folder;
  o.failed = failedName;
  int rc = WriteNetFile(name, dirId, &opened, &o);
  if (box < 0) InfoBoxHookFileProgress();
  else if (!opened) InfoBoxClose();  // no writer was opened to close it
  if (rc == SAVE_REFUSED && failedName) RefusedRecordName(o, failedName, FILE_PATH_MAX);
  if (rc) return rc;
  // Saved with a data file skipped (8) is still the newest format on disk.
  if (version) *version = NV_CURRENT;
  return o.skipped ? 8 : 0;
}

}  // namespace

int DoSaveNetFile(int folder, wchar_t* failedName, uint32_t* version) {
  return DoSaveNetFileTo(folder, gCurName, DIR_LAYOUTS, failedName, version);
}

int SaveNetFile(int folder) { return SaveNetFileTo(folder, gCurName, DIR_LAYOUTS); }

int SaveNetFileTo(int folder, const wchar_t* name, int dirId) {
  wchar_t failed[FILE_PATH_MAX] = L"";
  wchar_t text[2 * FILE_PATH_MAX + 300];
  uint32_t written = 0;
  SetCursorMode(42);  // busy
  int rc = DoSaveNetFileTo(folder, name, dirId, failed, &written);
  SetCursorMode(43);
  switch (rc) {
    case 0: break;
    case 1: ErrorBox(244, 11109); break;
    case 2: ErrorBox(245, 11110); break;
    case 3: ErrorBox(242, 11108); break;
    case 4: ErrorBox(248, 11105); break;
    case 5: ErrorBox(249, 11106); break;
    case 7:
      NameMessage(text, sizeof text / sizeof text[0], 11150, failed);
      ErrorBoxText(246, text);
      break;
    case 8:
      if (!NoteSkippedFile(failed)) break;
      NameMessage(text, sizeof text / sizeof text[0], 11151, failed);
      NoteBoxText(247, text);
      break;
    case SAVE_REFUSED: ShowSaveRefused(failed); break;
    default: break;
  }
  if (rc != 0 && rc != 8) return 1;
  ClearModified();
  gLoadedVer = written;
  return 0;
}

int CheckNetSave() {
  if (GetNetPwFlag() && AskNetPassword()) return 1;
  if (gLoadedVer != 0 && gLoadedVer < NV_CURRENT) {
    if (AskBox(241, GetText(11480), 0) != MSG_YES) return 1;
    gLoadedVer = NV_CURRENT;  // asked once per layout
  }
  // Vehicles that stand in for missing or changed ones are saved as placeholders: ask first.
  if (CountFzgLenUse(-1) >= 1 && AskBox(243, GetText(11485), 0) != MSG_YES) return 1;
  return 0;
}

uint32_t GetLoadedNetVer() { return gLoadedVer; }
void SetLoadedNetVer(uint32_t version) { gLoadedVer = version; }
uint32_t GetNetFileVersion() { return NV_CURRENT; }

int FileIsMissing(const wchar_t* name) { return NuAccess(name, 0) != 0 ? 1 : 0; }

const wchar_t* GetCurNetFileName() { return gCurName; }

void SetCurNetFileName(const wchar_t* name) {
  if (!name) name = L"";
  size_t n = wcsnlen(name, FILE_PATH_MAX - 1);
  wmemcpy(gCurName, name, n);
  gCurName[n] = 0;
  gUnnamed = 0;
}

void SetNetFileUnnamed() {
  SetCurNetFileName(GetText(11060));
  gUnnamed = 1;
}

int NetFileUnnamedFlag() { return gUnnamed; }

NetFileRecentFn SetNetFileRecentHook(NetFileRecentFn fn) {
  HookNoteSet(__func__, fn != nullptr);
  NetFileRecentFn old = gRecentFileHook;
  gRecentFileHook = fn;
  return old;
}
