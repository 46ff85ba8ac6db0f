/** @file symtab.h The symbol table: one slot per symbol, each null or owning the symbol's pictures. */
#pragma once
#include <cstdint>

#include "graphics/symcodetab.h"

enum : int {
  SYM_PARTS = 4,       // parts (planes) of one block
  SYM_BLOCKS = 4,      // blocks of one variant
  SYM_ZOOMS = 3,       // zoom 1, 2 and 4
  SYM_NAME_MAX = 120,  // characters of a block name, without the terminator
};

/** Where one part's picture of one zoom sits in the cell and in which composition pass it is drawn. */
struct SymPartPos {
  int16_t x, y, plane, width, height;
};

/** One block of a symbol variant. */
struct SymBlock {
  uint32_t* pic[SYM_PARTS][SYM_ZOOMS];  // run-coded pixel words, owned; null when absent
  SymPartPos pos[SYM_PARTS][SYM_ZOOMS];
  wchar_t name[SYM_ZOOMS][SYM_NAME_MAX + 1];
  uint32_t flags;
  int32_t partCount[SYM_ZOOMS];
  int16_t particleX, particleY, particleLen;
  uint32_t clockStyle;
  int16_t clockGeom[SYM_ZOOMS][4];  // centre x, centre y, width (-1 no clock), height
  int16_t clockPlane;
  uint32_t clockColor[2];
  uint8_t category[2];
  uint8_t attrCount;
  uint8_t attrDirs[8], attrKind[8], attrOut[8], attrIn[8];
  uint32_t extraColor;
};

struct SymVariant {
  int32_t blockCount;  // 1..4: the highest block stored so far
  SymBlock blocks[SYM_BLOCKS];
};

/** The pictures of one symbol. */
struct SymRec {
  int32_t variantCount;  // at least 1
  SymVariant* variants;  // owned array of variantCount entries
};

/** The slots; null while the table does not exist. */
extern SymRec** SymTab;

/** 0; 1 when there is no memory for the table. All slots null. */
int AllocSymTab();
/** Frees every slot's record and the table; nothing when there is no table. */
void FreeSymTab();
/** 0 freed; 1 slot outside the table; 2 no table; 3 slot empty. */
int FreeSymSlot(int slot);
/** Frees every picture of every block of every variant, then the record; null is ignored. */
void FreeSymRec(SymRec* rec);
/** Frees one picture (run-coded words, as a block holds them) and the pixels kept of it; null is ignored. */
void FreeSymPic(uint32_t* pic);
/** Drops the pixels kept of a picture that its owner frees itself. */
void ForgetSymPic(const uint32_t* pic);
/**
 * GUI thread: the first n pixels of a picture unpacked, kept from the first call until the picture is freed,
 * so that a picture drawn again is not unpacked again. Null when they cannot be kept. The kept pixels of all
 * pictures are dropped once they pass a bound (and unpacked again when asked for).
 */
const uint32_t* SymPicPixels(const uint32_t* pic, int n);
