/** @file dlg_sigelem.cpp The signal element dialogs. Until the dialog is built, only its remembered variant for new elements is kept here. */
#include "dialogs/dlg_sigelem.h"

#include "network/sig.h"

namespace {
int gVar1 = 0, gVar2 = 0, gVar3 = 0, gVar4 = 0, gVar10 = 0;

int Store(int* to, int v, int hi) {
  if (v < 0 || v > hi) return 1;
  *to = v;
  return 0;
}
}  // namespace

int GetSigElemDefVar(uint32_t code) {
  switch (SigElemType(code)) {
    case 1: return gVar1;
    case 2: return gVar2;
    case 3: return gVar3;
    case 4: return gVar4;
    case 10: return gVar10;
    default: return 0;
  }
}
int SetSigElemDefVar1(int v) { return Store(&gVar1, v, 191); }
int SetSigElemDefVar2(int v) { return Store(&gVar2, v, 185); }
int SetSigElemDefVar3(int v) { return Store(&gVar3, v, 173); }
int SetSigElemDefVar4(int v) { return Store(&gVar4, v, 23); }
int SetSigElemDefVar10(int v) { return Store(&gVar10, v, 11); }
int GetSigElemDefVar1() { return gVar1; }
int GetSigElemDefVar2() { return gVar2; }
int GetSigElemDefVar3() { return gVar3; }
int GetSigElemDefVar4() { return gVar4; }
int GetSigElemDefVar10() { return gVar10; }

namespace {
int gStoreSigA = 0;
}

int GetStoreSigA() { return gStoreSigA; }
void SetStoreSigA(int on) { gStoreSigA = on ? 1 : 0; }

// Until the dialog is built a new element starts in the remembered variant of its type, unnamed.
int EditSigElem(int x, int y, int z, uint32_t code) {
  int lo = 0, hi = 0;
  if (code >= CC_GRAFIK || !SigElemType((CellCode)code, &lo, &hi)) return 1;
  if (FindSigElemAt(x, y, z)) return 0;
  int v = GetSigElemDefVar(code);
  v = v < lo ? lo : v > hi ? hi : v;
  return NewSigElem(x, y, z, v, (CellCode)code) == 0 ? 0 : 1;
}
