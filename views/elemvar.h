/**
 * @file elemvar.h The variant a new element of each kind takes: the one its dialog remembers (the dialogs
 * sit above the views, so start-up sets the hooks). The palette shows these variants; a signal element
 * that joins the current installation takes its kind's.
 */
#pragma once
#include <cstdint>

/** Each element kind's remembered variant; a null entry answers 0, the kind's first variant. */
struct ElemVarHooks {
  int (*hst)();
  int (*tp)();
  int (*rp)();
  int (*dwx)();
  int (*lfst)();
  int (*prell)();
  int (*soundP)();
  int (*wei)();
  int (*sigElem)(uint32_t code);  // by the element's type
};
/** Sets the hooks (copied); null clears them. */
void SetElemVarHooks(const ElemVarHooks* hooks);

/** Each kind's remembered variant through its hook; 0 without one. */
int ElemVarHst();
int ElemVarTp();
int ElemVarRp();
int ElemVarDwx();
int ElemVarLfst();
int ElemVarPrell();
int ElemVarSoundP();
int ElemVarWei();
int ElemVarSigElem(uint32_t code);
