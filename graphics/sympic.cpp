/** @file sympic.cpp Queries on the symbol pictures of a slot, and freeing the pictures of a zoom. */
#include "graphics/sympic.h"

#include "graphics/gzg.h"
#include "graphics/symcode.h"
#include "graphics/symtab.h"
#include "network/netz.h"
#include "platform/mem.h"

namespace {
// Answers questions about loaded symbol pictures and frees those of the larger zooms. A query
// strips the flag from the code (Plain), maps the code to a slot and reads the record there
// through RecAt, which gives null for an empty or impossible slot. Properties such as flags,
// category and attributes come from the first block of the first variant (FirstBlock), while names
// are looked up by variant, block and zoom. The shared state is SymTab, and returned names point
// into it.
const uint32_t kGrSetFirst = 12800, kGrSetEnd = 14600;
const uint32_t kTransparent = 0x80000001;
const uint8_t kNoDir = 0xFF;

// Makes a code with and without the flag lead to the same slot. From CC_FLAG_LIMIT on, that bit
// belongs to the number and stays.
inline uint32_t Plain(uint32_t code) { return code < CC_FLAG_LIMIT ? code & ~(uint32_t)CC_FLAG : code; }

// A record that is returned has at least one variant, so callers may read variants[0] without a
// further test.
const SymRec* RecAt(int slot) {
  if (!SymTab || slot < 0 || slot >= SYMTAB_SLOTS) return nullptr;
  const SymRec* rec = SymTab[slot];
  return rec && rec->variants && rec->variantCount > 0 ? rec : nullptr;
}

/** The slot of a code read without a state. */
int SlotOf(uint32_t c) { return c >= kGrSetEnd ? GrSymCodeToIndex(c) : SymCodeToIndex(c, 0); }

const SymBlock* FirstBlock(uint32_t c) {
  const SymRec* rec = RecAt(SlotOf(c));
  return rec ? &rec->variants[0].blocks[0] : nullptr;
}
}  // namespace

const wchar_t* GetSymText(uint32_t code, int state, int block, int alternative, int zoom, int variant) {
  const uint32_t c = Plain(code);
  if (block < 0 || block > 4) return nullptr;
  int slot, var;
  if (alternative && c < kGrSetFirst) {
    // The bits above the low nine choose the variant: code 1029 gives 1029 >> 9 = 2.
    slot = SymCodeToIndexAlt(c), var = (int)(c >> 9);
  } else if (c >= kGrSetEnd) {
    slot = GrSymCodeToIndex(c), var = variant;
  } else {
    // An element code's slot follows its state, as its variant does; graphic-set codes have no state.
    slot = SymCodeToIndex(c, c >= kGrSetFirst ? 0 : state);
    var = GetSymVariant(c, state, nullptr);
  }
  const SymRec* rec = RecAt(slot);
  if (!rec || var < 0 || var >= rec->variantCount) return nullptr;
  const SymVariant& v = rec->variants[var];
  const int b = block == 0 ? 1 : block;
  if (b > v.blockCount) return nullptr;  // a block never stored has no name
  // Zoom 1 and unknown zooms both use index 0.
  const int zi = zoom == 2 ? 1 : zoom == 4 ? 2 : 0;
  return v.blocks[b - 1].name[zi];
}

int GetSymVariantCount(uint32_t code) {
  const SymRec* rec = RecAt(SlotOf(Plain(code)));
  return rec ? rec->variantCount : 0;
}

int GetSymBlockCount(uint32_t code, int variant) {
  const uint32_t c = Plain(code);
  if (c < kGrSetEnd || c > 0xFFFF) return 0;
  const SymRec* rec = RecAt(GrSymCodeToIndex(c));
  if (!rec || variant < 0 || variant >= rec->variantCount) return 0;
  const int n = rec->variants[variant].blockCount;
  // A symbol with a single block gives 0, the same as one that is not loaded.
  return n >= 2 ? n : 0;
}

uint32_t GetSymFlags(uint32_t code) {
  const SymBlock* b = FirstBlock(Plain(code));
  return b ? b->flags : 0;
}

int GetSymCategory(uint32_t code, int scheme) {
  const uint32_t c = Plain(code);
  if (c < kGrSetFirst) return -1;
  const SymBlock* b = FirstBlock(c);
  if (!b || !(b->flags & SYMF_CATEGORY)) return -1;
  return b->category[scheme ? 1 : 0];
}

uint32_t GetSymExtraColor(uint32_t code) {
  const uint32_t c = Plain(code);
  if (c < kGrSetFirst) return kTransparent;
  const SymBlock* b = FirstBlock(c);
  return b && (b->flags & SYMF_EXTRA_COLOR) ? b->extraColor : kTransparent;
}

// Returns the out direction of the first entry that shares a bit with mask and has the given in
// direction. *kind is set even when that entry has no out direction, and is left alone when
// nothing matches.
int FindSymAttr(uint32_t code, int mask, int in, int* kind) {
  const uint32_t c = Plain(code);
  if (c < kGrSetFirst || c >= kGrSetEnd) return -1;
  const SymBlock* b = FirstBlock(c);
  if (!b || !(b->flags & SYMF_ATTRS)) return -1;
  const int n = b->attrCount < 8 ? b->attrCount : 8;
  for (int i = 0; i < n; ++i) {
    if (!(b->attrDirs[i] & mask) || b->attrIn[i] != in) continue;
    if (kind) *kind = b->attrKind[i];
    // An entry without an out direction gives the train no way on: no direction rather than 255.
    return b->attrOut[i] == kNoDir ? -1 : b->attrOut[i];
  }
  return -1;
}

// in and out must not be null when there are attributes, and need room for 8 entries.
int GetSymAttrs(uint32_t code, uint8_t* in, uint8_t* out) {
  const SymBlock* b = FirstBlock(Plain(code));
  if (!b || !(b->flags & SYMF_ATTRS)) return 0;
  const int n = b->attrCount < 8 ? b->attrCount : 8;
  for (int i = 0; i < n; ++i) in[i] = b->attrIn[i], out[i] = b->attrOut[i];
  return n;
}

// Unlike GetSymAttrs, this gives -1 for a symbol without attributes, so 0 means an empty list.
// Each array may be null.
int GetSymAttrEntries(uint32_t code, uint8_t* dirs, uint8_t* kind, uint8_t* out, uint8_t* in) {
  const SymBlock* b = FirstBlock(Plain(code));
  if (!b || !(b->flags & SYMF_ATTRS)) return -1;
  const int n = b->attrCount < 8 ? b->attrCount : 8;
  for (int i = 0; i < n; ++i) {
    if (dirs) dirs[i] = b->attrDirs[i];
    if (kind) kind[i] = b->attrKind[i];
    if (out) out[i] = b->attrOut[i];
    if (in) in[i] = b->attrIn[i];
  }
  return n;
}

void FreeSymZoom(int which) {
  if (!SymTab) return;
  for (int s = 0; s < SYMTAB_SLOTS; ++s) {
    SymRec* rec = SymTab[s];
    if (!rec || !rec->variants) continue;
    for (int v = 0; v < rec->variantCount; ++v) {
      SymVariant& var = rec->variants[v];
      // Starts at 1, so the pictures of zoom 1 are kept. Bit 2 of which frees index 1 and bit 4
      // the others: 6 frees both larger zooms.
      for (int zi = 1; zi < SYM_ZOOMS; ++zi) {
        if (!(which & (zi == 1 ? 2 : 4))) continue;
        for (SymBlock& b : var.blocks)
          for (auto& part : b.pic) {
            // May be null, for example on a second call for the same zoom, so FreeSymPic has to
            // accept null.
            uint32_t* p = part[zi];
            part[zi] = nullptr;  // unhooked before it goes: render threads read the pictures
            FreeSymPic(p);
          }
        var.blocks[0].name[zi][0] = 0;
      }
    }
  }
}
