/** @file hst.h Stops: the store, the decision towards a train, the line hooks and the chunk "HSTP". */
#pragma once
#include <cstdint>

/** Limits of the stop store. */
enum : int {
  HST_MAX = 60000,        // stops
  HST_CHOICE_MAX = 50,    // pairs of a choice list
  HST_COND_MAX = 1500,    // words of a line condition
};

/** Flags of a stop. */
enum : uint32_t {
  HSTF_CLASS1 = 0x0001,
  HSTF_CLASS2 = 0x0002,    // takes precedence over class 1
  HSTF_HELD = 0x0004,      // with HSTF_DEPOT: which train states the stop serves
  HSTF_DEPOT = 0x0008,
  HSTF_SPEED = 0x0010,     // the stop hands its speed to the stopping train
  HSTF_CHOICE = 0x0020,    // the stop has a weighted choice list
  HSTF_OTHER = 0x0040,     // trains of a kind other than 1 stop
  HSTF_SELECT = 0x0080,    // the line condition selects the trains that stop
  HSTF_EXEMPT = 0x0100,    // the line condition exempts the trains it matches
  HSTF_SIGN = 0x0200,      // the sign is drawn in a substitute form unless signs are shown
  HSTF_NO_SIDE = 0x0800,   // no side bits
};

/** What `GetHst` hands out; each pointer may be null. choice holds 2 * HST_CHOICE_MAX units, cond HST_COND_MAX words. */
struct HstOut {
  int* choiceCount;
  uint16_t* choice;     // pairs value, weight
  int* condLen;
  uint32_t* cond;
  uint32_t* sigElem;
  int32_t* speed;
  uint32_t* dirs;
  uint32_t* flags;
};

//--- Protocol steps

int HstInit();
void HstExit();
void HstClear();
/** Chunk "HSTP"; 0 or the first stream error. */
int SaveHst();
/**
 * Clears the module and reads the chunk in the form of file version fv; 0, 1..3 from the stream or a
 * damaged chunk, 4 a stop not stored or a condition not convertible. Before 0x3808 the forms come from
 * the cells, and a stop on a cell without an old stop symbol is dropped.
 */
int LoadHst(uint16_t fv);
/** The save's check of every stop: 0, or the code the reader would answer with *rec the stop's place. */
int CheckHstRecords(int* rec);
/** Section "HST_A" of the block text; 0 or the clipboard-line error. */
int ExportHst(int x1, int y1, int z1, int x2, int y2, int z2);
/** Reads the section back moved by the offset: 0; 1 when a stop was not stored; 2 a format error. */
int ImportHst(int dx, int dy, int dz);
/** Every stop inside the box moves by the offset. */
int MoveHstBlock(int x1, int y1, int z1, int x2, int y2, int z2, int dx, int dy, int dz);
/** Every stop inside the box gets x and y through the train module's stretch mapping; z stays. */
int StretchHstBlock(int x1, int y1, int z1, int x2, int y2, int z2, int xNum, int xDen, int yNum, int yDen);
/** Every stop inside the box is deleted. */
int DelHstBlock(int x1, int y1, int z1, int x2, int y2, int z2);
/** The stop section of the list export, with each cell's info text when infoTexts; 0 or the first stream error. */
int ListHst(int infoTexts);
/**
 * Counts of the list: c1 class 1 (not class 2), c2 class 2, c3 with a speed, c4 with a choice list, c5 with a
 * substitute sign.
 */
void CountHstFlags(int* c1, int* c2, int* c3, int* c4, int* c5);
int FindNextHstByLin(int lin, int x1, int y1, int z1, int x2, int y2, int z2, wchar_t* name, int* x, int* y, int* z);
int CountHstLinRefs(const int* lins, int n, int* counters, int x1, int y1, int z1, int x2, int y2, int z2);
/** 0; 1 when some condition could not be grown. */
int CopyHstLin(int srcLin, int newLin);
void DelHstLins(int lin);

//--- Queries

/** Number of stops; the limit into *limit when given. */
int GetHstAnz(int* limit);
/** 1 when a stop is at the cell, else 0 (its category mask may have bit 31, which `GetHst` gives as negative). */
int HasHst(int x, int y, int z);
/** The category mask of the stop at the cell, -1 when there is none; the rest through out (may be null). */
int GetHst(int x, int y, int z, const HstOut* out);
/** The form to draw: 2 without a stop; in mode 0 a substitute-sign stop gives 100 or 101 while signs are hidden. */
int GetHstKind(int x, int y, int z, int mode);
/** 0; 1 when there is no stop. */
int SetHstKind(int x, int y, int z, int form);
/** 1 for a stop symbol; its form range into lo, hi when given. */
int IsHstSym(uint32_t code, int* lo, int* hi);
/** 1 for the forms drawn with a sign. */
int HstFormHasSign(int form);

//--- Changes

/**
 * Stores a stop at the cell, replacing one there. The condition is kept only with HSTF_SELECT or
 * HSTF_EXEMPT, the choice list only with HSTF_CHOICE. 0 (the layout is marked modified); 1 the store is
 * full, memory is short, or a list is longer than its limit (nothing kept).
 */
int SetHst(int x, int y, int z, int choiceCount, const uint16_t* choice, int condLen, const uint32_t* cond, int form,
           uint32_t sigElem, int32_t speed, uint32_t dirs, uint32_t flags, uint32_t catMask);
/** 0; 1 when there is no stop. */
int DelHst(int x, int y, int z);
/** Every stop whose signal element is n gets 0. */
void ClearHstSigRef(uint32_t n);
/**
 * The symbol-replace command over stops: box, exact flag, direction mask, symbol code, class mask, from
 * form, to form. The number of stops changed; -1 for a code above 0x3907 without class mask.
 */
int ReplaceHstForms(int x1, int y1, int z1, int x2, int y2, int z2, int exact, uint32_t dirMask, uint32_t code,
                    uint32_t classMask, int from, int to);

//--- Old layouts

/**
 * The stop cell of an old layout at (x, y) on the ground level: an old stop symbol (kinds 88..119)
 * becomes the current stop symbol of its direction; with create the cell gets a default stop. The form;
 * -1 no old stop symbol, -2 an empty cell under a train, -3 the stop not stored.
 */
int ConvHstCell(int x, int y, int create);
/** After loading a file before 0x3808: `ConvHstCell` with create over the raster; the count, -1 a stop not stored. */
int ConvHstCells();

//--- Simulation

/**
 * Whether a train entering the cell in direction bits dirs stops: 0 it does not, -1 it stops, else the
 * value drawn from the choice list. sideBits and speed (may be null) get the door side and the stop's
 * speed (-1 none). The train values are those `FindLinCond` takes.
 */
int CheckHstForZug(int x, int y, int z, uint32_t* sideBits, int32_t* speed, uint32_t fzgFlags, uint32_t length,
                   uint32_t count, uint32_t stateA, uint32_t stateB, uint32_t kind, uint32_t category,
                   uint32_t number, uint32_t lin, uint32_t dirs);
