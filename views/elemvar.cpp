/** @file elemvar.cpp The remembered variants of the element kinds, read through start-up's hooks. */
#include "views/elemvar.h"

#include "platform/hookwire.h"

namespace {
// All entries start null, so each getter answers 0 until hooks are set.
ElemVarHooks gHooks = {};

int Ask(int (*fn)()) { return fn ? fn() : 0; }
}  // namespace

void SetElemVarHooks(const ElemVarHooks* hooks) {
  HookNoteSet(__func__, hooks != nullptr);
  // Null stores an empty table rather than keeping the old one, so no earlier hook can still be
  // called.
  gHooks = hooks ? *hooks : ElemVarHooks{};
}

int ElemVarHst() { return Ask(gHooks.hst); }
int ElemVarTp() { return Ask(gHooks.tp); }
int ElemVarRp() { return Ask(gHooks.rp); }
int ElemVarDwx() { return Ask(gHooks.dwx); }
int ElemVarLfst() { return Ask(gHooks.lfst); }
int ElemVarPrell() { return Ask(gHooks.prell); }
int ElemVarSoundP() { return Ask(gHooks.soundP); }
int ElemVarWei() { return Ask(gHooks.wei); }
// Ask takes only functions without parameters, so this getter tests for null itself.
int ElemVarSigElem(uint32_t code) { return gHooks.sigElem ? gHooks.sigElem(code) : 0; }
