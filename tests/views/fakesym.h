// Synthetic symbol records for the composition tests: parts with pixels made by a function, put into a
// slot of the symbol table for the test's time.
#pragma once
#include <memory>
#include <vector>

#include "graphics/symtab.h"
#include "views/celltile.h"
#include "views/pixcolor.h"

/** A part of a synthetic picture: position in its zoom's pixels, pixels by (column, row upward). */
struct PartSpec {
  int block, part, zi, x, y, w, h, plane;
  PixColor (*pixel)(int c, int r);
};

/** A symbol record built in the test and put into its slot; the slot's old content comes back after. */
class FakeSym {
 public:
  FakeSym(int slot, int variants) : slot_(slot), vars_(variants) {
    for (SymVariant& v : vars_) v.blockCount = 1;
    rec_.variantCount = variants;
    rec_.variants = vars_.data();
    kept_ = SymTab[slot];
    SymTab[slot] = &rec_;
  }
  ~FakeSym() {
    SymTab[slot_] = kept_;
    for (const auto& p : pics_) ForgetSymPic(p->data());  // a later picture may come to lie where these lay
  }
  /** The flag word of a block. */
  void SetFlags(int variant, int block, uint32_t flags) { vars_[variant].blocks[block].flags = flags; }
  void Add(int variant, const PartSpec& p) {
    SymVariant& v = vars_[variant];
    SymBlock& b = v.blocks[p.block];
    std::vector<uint32_t> words;
    for (int r = p.h - 1; r >= 0; r--)  // rows stored top row first; literal words only
      for (int c = 0; c < p.w; c++) words.push_back(p.pixel(c, r));
    pics_.push_back(std::make_unique<std::vector<uint32_t>>(std::move(words)));
    b.pic[p.part][p.zi] = pics_.back()->data();
    b.pos[p.part][p.zi] = SymPartPos{(int16_t)p.x, (int16_t)p.y, (int16_t)p.plane, (int16_t)p.w, (int16_t)p.h};
    if (b.partCount[p.zi] < p.part + 1) b.partCount[p.zi] = p.part + 1;
    if (v.blockCount < p.block + 1) v.blockCount = p.block + 1;
  }

 private:
  int slot_;
  std::vector<SymVariant> vars_;
  SymRec rec_{};
  SymRec* kept_;
  std::vector<std::unique_ptr<std::vector<uint32_t>>> pics_;
};

/** Empties a slot for the test's time. */
class SlotCleared {
 public:
  explicit SlotCleared(int slot) : slot_(slot), kept_(SymTab[slot]) { SymTab[slot] = nullptr; }
  ~SlotCleared() { SymTab[slot_] = kept_; }

 private:
  int slot_;
  SymRec* kept_;
};

/** The symbol table and the tiles' scratch buffer, each made for the holder's time when missing. */
class SymTabHeld {
 public:
  SymTabHeld() {
    if (!SymTab && AllocSymTab() == 0) ownTab_ = true;
    if (!GetSymScratch()) {
      InitTileDCs();
      ownScratch_ = true;
    }
  }
  ~SymTabHeld() {
    if (ownScratch_) FreeTileDCs();
    if (ownTab_) FreeSymTab();
  }
  bool ok() const { return SymTab && GetSymScratch(); }

 private:
  bool ownTab_ = false, ownScratch_ = false;
};
