/** @file symtab.cpp The symbol table and the freeing of symbol records. */
#include "graphics/symtab.h"

#include "platform/mem.h"

SymRec** SymTab = nullptr;

int AllocSymTab() {
  if (SymTab) return 0;
  auto* t = (SymRec**)MemAlloc((int32_t)(SYMTAB_SLOTS * sizeof(SymRec*)));
  if (!t) return 1;
  for (int i = 0; i < SYMTAB_SLOTS; ++i) t[i] = nullptr;
  SymTab = t;
  return 0;
}

void FreeSymRec(SymRec* rec) {
  if (!rec) return;
  for (int v = 0; rec->variants && v < rec->variantCount; ++v)
    for (SymBlock& b : rec->variants[v].blocks)
      for (auto& part : b.pic)
        for (uint32_t*& p : part) {
          if (p) MemFree(p);
          p = nullptr;
        }
  if (rec->variants) MemFree(rec->variants);
  MemFree(rec);
}

int FreeSymSlot(int slot) {
  if (slot < 0 || slot >= SYMTAB_SLOTS) return 1;
  if (!SymTab) return 2;
  SymRec* rec = SymTab[slot];
  if (!rec) return 3;
  SymTab[slot] = nullptr;  // render threads read the slots: unhook before the pictures go
  FreeSymRec(rec);
  return 0;
}

void FreeSymTab() {
  if (!SymTab) return;
  for (int i = 0; i < SYMTAB_SLOTS; ++i) FreeSymSlot(i);
  SymRec** t = SymTab;
  SymTab = nullptr;
  MemFree(t);
}
