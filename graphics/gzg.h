/**
 * @file gzg.h The GZG picture image (one block of one symbol variant at one zoom) and the run-coded
 * pixel words of every symbol and vehicle picture.
 */
#pragma once
#include <cstdint>

enum : int32_t {
  SYM_WORK_BYTES = 0x138000,  // each of the decoder's two work buffers: 384 x 832 pixels
};

/** Result codes of `DecodeSymGrafik`. */
enum GzgResult : int {
  GZG_OK = 0,
  GZG_BAD_ARGS = 1,       // bad arguments, unmapped code, nonzero state for a code from 12800 up
  GZG_BAD_MAGIC = 4,      // magic not "GZG", zoom digit not the zoom loaded, or pixels that cannot be stored
  GZG_BAD_X = 5,
  GZG_BAD_Y = 6,
  GZG_BAD_WIDTH = 7,
  GZG_BAD_HEIGHT = 8,
  GZG_SHORT = 9,          // the image ends early
  GZG_NAME_LONG = 10,
  GZG_BAD_PARTS = 11,     // part count outside 1..4
  GZG_NO_FLAG200 = 12,
  GZG_BAD_PLANE = 13,
  GZG_NO_MEMORY = 14,
  GZG_BAD_VARIANT = 15,
  GZG_BAD_BLOCK = 16,
  GZG_BAD_ATTRS = 19,     // attribute count outside 1..8
  GZG_VERSION_ZERO = 20,
  GZG_VERSION_LOW = 21,
  GZG_VERSION_HIGH = 22,
  GZG_BAD_SUBVERSION = 23,
  GZG_SUBVERSION_HIGH = 25,
};

/** Flag bits of a GZG image and of a `SymBlock`. */
enum : uint32_t {
  SYMF_PARTICLE = 0x03,  // bit 0 or 1: particle area
  SYMF_CLOCK = 0x04,
  SYMF_CATEGORY = 0x08,
  SYMF_ATTRS = 0x10,
  SYMF_EXTRA_COLOR = 0x20,
  SYMF_FILE_BITS = 0x3F,    // what a block keeps of the image's flags
  SYMF_REQUIRED = 0x200,    // every image carries it
  SYMF_EDGE_LOW = 0x1000,   // edge marks set by the decoder from column 16 of a plane-4 part
  SYMF_EDGE_BOTTOM = 0x2000,
  SYMF_EDGE_ABOVE = 0x4000,
  SYMF_EDGE_BITS = 0x7000,
};

/**
 * Decodes one GZG image into the symbol table (which must exist). block 0..4 (0 and 1 the first
 * block); work1, work2 scratch of `SYM_WORK_BYTES` each; alternative 1 for an element's alternative
 * picture; zoom 1, 2 or 4; variant for codes from 12800 up. Returns a `GzgResult`.
 */
int DecodeSymGrafik(uint32_t code, int state, int block, void* work1, void* work2, int alternative, int32_t length,
                    const uint8_t* image, int zoom, int variant);
/** Checks and normalises the arguments, then decodes; block -1 stores the image as every block 1..4. */
int LoadSymGrafikData(uint32_t code, int state, int block, void* work1, void* work2, int alternative,
                      int32_t length, const uint8_t* image, int zoom, int variant);

/**
 * Run-codes n pixels into out (room for n words suffices). The number of words written; -1 for bad
 * arguments or a pixel whose top byte is 0xC0 (it would read back as a run word).
 */
int PackPixels(uint32_t* out, const uint32_t* pixels, int n);
/** How often the first len pixels repeat from the start (whole copies within n, at most 257); 0 below 2. */
int CountPixelRepeats(const uint32_t* pixels, int n, int len);
/**
 * Unpacks words (at most nWords) into exactly n pixels. 0; 1 when the words run out first; -1 for
 * bad arguments. Words left over are ignored.
 */
int UnpackPixelsBounded(uint32_t* dest, int n, const uint32_t* words, int nWords);

/**
 * The per-pixel reader of the older images: stores the next pixel into target. data non-null: reads
 * from data + *consumed, never at or past length, advancing *consumed in bytes; data null: reads from
 * the file reader (each word as two u16, low half first). A null target resets the run state.
 * 0, or 1 when the data end or the read fails.
 */
int ReadPixelRun(uint32_t* target, const uint8_t* data, int32_t* consumed, int32_t length);

struct SymBlock;
struct SymRec;
/** Clears a block: no pictures, no clock, clock plane 2. */
void InitSymBlock(SymBlock* b);
/** The record of the slot with at least variant + 1 variants (new ones cleared); null when out of memory. */
SymRec* GrowSymRec(int slot, int variant);
