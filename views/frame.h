/**
 * @file frame.h One frame of an edit window's render thread and the passes it draws over the pixel buffer:
 * layout texts, element labels, train labels and the cursor frame.
 *
 * The passes never read layout, train, label, symbol or colour data: the GUI thread gathers what they draw
 * into a snapshot per window (`PublishFrameSnap`) and swaps it in under the window's lock A, under which the
 * render thread draws.
 */
#pragma once
#include <windows.h>

#include <cstdint>
#include <vector>

#include "sim/zugdraw.h"
#include "views/render.h"

struct EditWin;

/** A text cell as the text pass draws it; colours in GDI order with the day/night transform applied. */
struct FrameText {
  int32_t px, py;  // top-left pixel of the cell
  wchar_t ch[4];
  int32_t count;   // characters in the cell, 0..4
  int32_t first, last;  // the first or last cell of its text (left and right frame edges)
  int32_t hasBack, hasFrame;
  COLORREF textColour, backColour, frameColour;
};

/** A label as the label passes draw it, colours in GDI order. */
struct FrameLabel {
  int32_t px, py;  // top-left pixel of the cell
  int32_t ox, oy;  // label centre from px, label top from py
  wchar_t text[LABEL_TEXT_MAX + 1];
  COLORREF textColour, fillColour, frameColour;
};

/** What a snapshot was built from; a snapshot is rebuilt when any of it changed. */
struct FrameKey {
  int32_t viewMode, zoom, originX, originY, subX, subY, cellsX, cellsY, level, cursorX, cursorY;
  int32_t active, followWnd, followState, showTexts, simDisplay, objLen, zugLen, tagNachtOpt;
  uint32_t objFlags, zugFlags, tagNacht, tagNachtMin, zugGen, zugStamp;
  uint32_t copies;  // the window's buffer copies when built
};

/** Cursor frame kinds of a snapshot. */
enum FrameCursorKind { FCUR_CELL = 1, FCUR_PLAN = 2, FCUR_CROSS = 3 };

/** Everything one frame draws over the pixel buffer of a window. */
struct FrameSnap {
  int32_t valid;
  FrameKey key;
  int32_t zoom;
  int32_t textPass, elemPass, zugPass;  // which passes run
  int32_t elemFrames, zugFrames;        // 1: label boxes drawn
  std::vector<FrameText> texts;
  std::vector<FrameLabel> elemLabels, zugLabels;
  int32_t cursorResult;  // 0, or `DrawCursorPass`'s 1 (not active), 2 (followed) or 6 (no cursor)
  int32_t cursorKind;    // FrameCursorKind
  // FCUR_CELL, FCUR_PLAN: the frame (inclusive); FCUR_CROSS: left..right at y = top, top2..bottom at x = left2
  int32_t cursorLeft, cursorTop, cursorRight, cursorBottom, cursorLeft2, cursorTop2;
  COLORREF cursorColour;
  HFONT textFont, labelFont;  // the symbol font of the zoom and the label font when built
  int32_t hasGlyphs;
  SpecialGlyphs glyphs;  // characters 24..31 at the window's zoom, taken when a text needs them
};

/** Results of `PublishFrameSnap`. */
enum FramePublish { FPUB_DONE = 0, FPUB_BUSY = 1, FPUB_NOMEM = 2, FPUB_NOWIN = 3 };
/**
 * GUI thread: when what window w's frame draws may have changed (its buffer was written, its view, cursor or
 * the display settings changed), builds the back snapshot and swaps it to the front under lock A, which is
 * only tried (busy: built again at the next call). A `FramePublish`.
 */
int PublishFrameSnap(int w);
/** `PublishFrameSnap` for every window that is not minimised. */
void PublishFrameSnaps();
/**
 * `PublishFrameSnaps` before the GUI thread stops stepping for a while (a step question): what changed is built
 * at once, and a window whose frame holds lock A is waited for, so no window keeps an old snapshot meanwhile.
 */
void PublishFrameSnapsNow();
/**
 * 1: layout work begins (a load, a paste, a block operation) whose modules may stand half filled while a box
 * it shows runs the pump; nothing is published (`FPUB_BUSY`) until every such work has ended (0). Nests.
 */
void HoldFrameSnaps(int hold);
/** 1 while layout work holds the snapshots. */
int FrameSnapsHeld();
/** `HoldFrameSnaps` for as long as it stands, or until `End`. */
class FrameSnapHold {
 public:
  FrameSnapHold() { HoldFrameSnaps(1); }
  ~FrameSnapHold() { End(); }
  void End() {
    if (held_) HoldFrameSnaps(0);
    held_ = false;
  }
  FrameSnapHold(const FrameSnapHold&) = delete;
  FrameSnapHold& operator=(const FrameSnapHold&) = delete;

 private:
  bool held_ = true;
};
/** Frees both snapshots of window w (its render thread has ended). */
void FreeFrameSnaps(int w);
/** The front snapshot of window w, null for a bad index; read it only while holding the window's lock A. */
const FrameSnap* FrontFrameSnap(int w);

//--- The frame (render thread; see `RunFrame` for the locks)

/** 1 when window e wants a frame: shown, not minimised, its buffer complete and changed. */
int EditFrameWanted(const EditWin* e);
/** Under lock A and lock B: the pixel buffer into the DIB copy; clears dirty. */
void EditFrameCopy(EditWin* e);
/** Results of `EditFramePresent`. */
enum FramePresent { FPRES_SHOWN = 0, FPRES_NO_BITMAP = 1, FPRES_BITS_FAILED = 2, FPRES_COPY_FAILED = 3 };
/**
 * Under lock A: the DIB copy into the bitmap, the passes by the window's view mode and settings, the bitmap
 * onto the window. A failed bitmap update or screen copy sets dirty again, so the next frame tries again.
 */
int EditFramePresent(EditWin* e);

/** The two steps of a frame that reach the screen; tests replace them to make them fail. */
struct FrameGdi {
  /** Sets the bitmap's rows from the DIB copy; the rows set. */
  int (*setBits)(EditWin* e);
  /** Copies the client area from the memory DC to the window; nonzero when done. */
  int (*blit)(EditWin* e);
};
/** Replaces the screen steps; null restores the system's. */
void SetFrameGdi(const FrameGdi* gdi);

//--- The passes (render thread, under lock A, into the window's memory DC)

/** Layout texts of a cells view. */
void DrawTextsPass(int w);
/** Element labels. */
void DrawElemLabelsPass(int w);
/** Train labels. */
void DrawTrainLabelsPass(int w);
/** Results of `DrawCursorPass`. */
enum CursorPassResult {
  CPASS_DRAWN = 0,
  CPASS_NOT_ACTIVE = 1,
  CPASS_FOLLOWED = 2,
  CPASS_BAD_INDEX = 3,
  CPASS_NO_WINDOW = 4,
  CPASS_NOT_READY = 5,
  CPASS_NO_CURSOR = 6,
  CPASS_NO_DC = 7,
};
/** The cursor frame; a `CursorPassResult`. */
int DrawCursorPass(int w);
