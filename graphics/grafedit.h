/**
 * @file grafedit.h The graphic editor's working model: its process-wide state, the working buffer of
 * views on the zoom-4 grid, loading vehicle and symbol pictures into it, the pixel tools with undo and
 * the pixel clipboard, and writing the pictures back to their files.
 *
 * Everything here works without a window; a window given to a function only receives the repaints,
 * title and button changes through the hooks the editor's dialog sets.
 */
#pragma once
#include <windows.h>

#include <cstdint>

struct SymBlock;

enum : uint32_t {
  EDIT_EMPTY = 0x80000001u,    // the empty pixel of the working buffer (no colour)
  EDIT_NOPAINT = 0x80010000u,  // as a paint value: nothing is painted
};

/** The views, by the id of the control that shows them. */
enum EditViewId : int {
  EV_SIDE2 = 282,  // side view of the other side; the symbol view
  EV_SIDE1 = 283,  // side view
  EV_HALF2 = 284,  // end view front half, direction 2
  EV_HALF1 = 285,  // end view front half, direction 1
  EV_END2 = 286,   // end view second half, direction 2
  EV_END1 = 287,   // end view second half, direction 1
  EV_REV1 = 288,   // end view second half when reversed, direction 1
  EV_REV2 = 289,   // end view second half when reversed, direction 2
  EV_PLANES = 126, // undo record kind: the six plane rectangles
};

enum : int {
  EDIT_PLANES = 6,
  EDIT_DESC_MAX = 120,
  EDIT_SYM_W = 384,  // symbol plane: x -128 .. 255
  EDIT_SYM_H = 832,  // y -64 .. 767
};

/** The open editor's state; the fields noted survive from one opening to the next. */
struct GrafEditState {
  int32_t kind;          // 1 vehicle picture, 0 symbol picture
  int32_t alternative;   // the alternative graphic of an element code
  int32_t grSymbol;      // a graphic-set symbol (12800 .. 14599)
  int32_t fzgZoom;       // kept
  int32_t symZoom;       // kept
  int32_t halfPixel;     // 8 / zoom being edited
  wchar_t desc[EDIT_DESC_MAX + 1];
  uint32_t fzgId;
  uint32_t symCode;
  int32_t symState, symBlock, symVariant;
  int32_t length, height, width, depth;  // vehicle geometry, grid units
  int32_t reversedEnds, reversed;
  int32_t doorMode;      // 0 normal pictures, 1 door pictures, 2 no separate door pictures
  int32_t scroll282, scroll283, scroll284, scroll285;
  int32_t symScrollY;    // kept
  int32_t plane[EDIT_PLANES][4];  // x, y, width, height
  int32_t curPlane;      // kept
  // symbol attributes, grid units
  uint32_t symFlags;
  int32_t particleX, particleY, particleLen;
  uint32_t clockStyle;
  int32_t clockCx, clockCy, clockW, clockH, clockPlane;
  uint32_t clockColor[2];
  int32_t category[2];   // -1 none
  uint32_t extraColor;
  int32_t attrCount;
  int32_t attrDirs[8], attrKind[8], attrIn[8], attrOut[8];
  int32_t previewMode;   // kept
  uint32_t leftRgb, leftClass, rightRgb, rightClass;  // kept
  int32_t selStart, selEnd, selX1, selY1, selX2, selY2;  // kept
  uint32_t pasteSkip;    // kept: EDIT_EMPTY (check box on) or EDIT_NOPAINT
  int32_t modified;
};
extern GrafEditState GrafEdit;

/** What the editor's dialog does for a window; each may be null (nothing happens). */
struct GrafEditHooks {
  void (*setTitle)(HWND window);
  void (*redrawPixel)(HWND window, int view, int x, int y);
  void (*redrawView)(HWND window, int view);
  void (*enableItem)(HWND window, int id, int on);
  void (*drawSelection)(HWND window, int show);
};
/** Copies the hooks; null clears them. */
void SetGrafEditHooks(const GrafEditHooks* hooks);

//--- Working buffer and state
/** Puts the state to its program-start values (the kept fields too). */
void ResetGrafEditState();
/** Allocates the working buffer of a kind (1 vehicle, 0 symbol); 0, or 1 out of memory. */
int AllocEditBuffer(int kind);
void FreeEditBuffer();
/** Fills every view and plane with EDIT_EMPTY. */
void ClearEditBuffer();

uint32_t* GetEditPixelPtr(int view, int x, int y, int doorPicture);
uint32_t GetEditPixel(int view, int x, int y, int doorPicture);
/** A pixel of symbol plane p (0 .. 5), EDIT_EMPTY outside. */
uint32_t GetEditPlanePixel(int p, int x, int y);
/** x and y ranges of a view for a kind; 0, or 1 for another view. */
int GetEditViewExtent(int kind, int view, int* x0, int* x1, int* y0, int* y1);
/** The content area of a view (empty: x 0 .. -1, y 0 .. -1). */
void GetEditContentExtent(int view, int* x0, int* x1, int* y0, int* y1);
void ExpandEditView(int kind, int view, int s, int doorPicture);
void ExpandEditZoom(int kind, int s);
int IsEditPlaneEmpty(int plane);
/** op 0 query, 1 set, 2 clear; the flag afterwards. */
int EditModified(HWND window, int op);
int SetFzgReversedEnds(uint32_t id, int on);
int SetFzgReversed(uint32_t id, int on);
/** The grid rows of a vehicle's front-half end view (half the length as the pictures store it). */
int EditHalfRows();

//--- Loading
int LoadEditFzg(HWND window, uint32_t id, int zoom);
int ReadEditFz1(HWND window, uint32_t id);
int LoadEditSym(HWND window, uint32_t code, int state, int alternative, int zoom, int variant, int block);

//--- Tools
uint32_t MixEditColors(uint32_t a, uint32_t b);
/** The class part of combo index i (0 .. 37); symbolic colours only in a symbol editor. */
uint32_t EditColorClass(int index);
/** The paint value of a button (0 left, 1 right, 2 middle). */
uint32_t EditPaintValue(int button);
int SetEditPixel(HWND window, int view, int x, int doorPicture, uint32_t value, int y);
int ReplaceEditColor(HWND window, int view, uint32_t oldValue, int doorPicture, uint32_t newValue);

/** Key bits of a pointer action. */
enum : int { EK_CTRL = 1, EK_SHIFT = 2, EK_ALT = 4 };
/**
 * One pointer action in a view: (x, y) the grid position rounded to the edited zoom, (fineX, fineY) at
 * grid precision; button 0 left, 1 right, 2 middle; keys EK_*. Picks, moves a selection corner,
 * replaces or paints. 1 when the picture changed.
 */
int EditPointerAction(HWND window, int view, int x, int y, int fineX, int fineY, int button, int keys);
/**
 * A drag's paint from the block at (fromX, fromY), painted before, to the block at (x, y) in the same view:
 * every block on the straight line between them after the first, as `EditPointerAction` paints one, so that
 * a fast drag leaves a line and not dots. The number of blocks changed.
 */
int EditPaintStroke(HWND window, int view, int fromX, int fromY, int x, int y, int button);

void PushEditUndo(HWND window, int kind, int x0, int y1, int x1, int y0);
void EditUndo(HWND window);
void EditRedo(HWND window);
void FreeEditUndo(HWND window);
/** Records in the undo list; of them in effect (tests). */
int CountEditUndo(int* inEffect);

int CopyEditBlock();
int PasteEditText(HWND window, int view, int x1, uint32_t skipValue, int anchorY);
/** The paste of the lines in the paste buffer behind its header line; ends the paste. */
int PasteEditTextLines(HWND window, int view, int x1, uint32_t skipValue, int anchorY);
int PasteEditDib(HWND window, int view, int x1, int anchorY);
/** The paste of a bitmap block in hand (a 40-byte header, colour table, rows) of size bytes. */
int PasteEditDibData(HWND window, int view, int x1, int anchorY, const uint8_t* dib, size_t size);
int MirrorEditBlock(HWND window);
int FitEditPlanes(HWND window);

//--- Writing
/** Writes the symbol picture and loads it into the library: 0, or 1 after its box. Redrawing the views is the caller's. */
int SaveEditSym(uint32_t code, int state, int block, int zoom, int variant);
int GetGzgSubVersion(int zoom);
int WriteGzgPicture(uint32_t code, int state, int block, int subversion, int version, uint32_t* work1,
                    uint32_t* work2, int zoom, int variant);
int SaveEditFzg(uint32_t id, int zoom);
int WriteFzgPicture(uint32_t id, int zoom, uint32_t* work1, uint32_t* work2);

//--- Shared inside the editor
/** The library's block of a symbol picture (block 0 and 1 the first); null when there is none. */
const SymBlock* FindEditSymBlock(uint32_t code, int state, int alternative, int variant, int block);
/** The editor plane's plane number (2, 3, 3, 4, 1, 5). */
int EditPlaneNumber(int plane);
/** Calls the hooks when a window is given. */
void EditRedrawView(HWND window, int view);
void EditEnableItem(HWND window, int id, int on);
void EditRedrawPixel(HWND window, int view, int x, int y);
void EditShowSelection(HWND window, int show);
