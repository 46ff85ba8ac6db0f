/** @file symtab.cpp The symbol table and the freeing of symbol records. */
#include "graphics/symtab.h"

#include <climits>
#include <memory>
#include <unordered_map>

#include "graphics/gzg.h"
#include "platform/mem.h"

SymRec** SymTab = nullptr;

namespace {

/** The unpacked pixels of one picture. */
struct Unpacked {
  std::unique_ptr<uint32_t[]> px;
  int n = 0;
};
// Kept outside the counted memory: what is kept depends on what was drawn, not on the layout.
std::unordered_map<const uint32_t*, Unpacked> gUnpacked;
long long gUnpackedPixels = 0;
const long long kUnpackedMax = 24LL << 20;  // 96 MB of pixels

}  // namespace

const uint32_t* SymPicPixels(const uint32_t* pic, int n) {
  if (!pic || n <= 0) return nullptr;
  auto it = gUnpacked.find(pic);
  if (it != gUnpacked.end() && it->second.n >= n) return it->second.px.get();
  if (gUnpackedPixels + n > kUnpackedMax) {
    gUnpacked.clear();
    gUnpackedPixels = 0;
  }
  std::unique_ptr<uint32_t[]> px(new (std::nothrow) uint32_t[n]);
  // The words hold every pixel of the picture, and a picture is never asked for beyond its own.
  if (!px || UnpackPixelsBounded(px.get(), n, pic, INT_MAX) != 0) return nullptr;
  Unpacked& u = gUnpacked[pic];
  gUnpackedPixels += n - u.n;
  u.px = std::move(px);
  u.n = n;
  return u.px.get();
}

void ForgetSymPic(const uint32_t* pic) {
  auto it = gUnpacked.find(pic);
  if (it == gUnpacked.end()) return;
  gUnpackedPixels -= it->second.n;
  gUnpacked.erase(it);
}

void FreeSymPic(uint32_t* pic) {
  if (!pic) return;
  ForgetSymPic(pic);
  MemFree(pic);
}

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
          FreeSymPic(p);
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
