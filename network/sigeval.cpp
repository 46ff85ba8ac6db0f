/**
 * @file sigeval.cpp Signal evaluation: the condition evaluator, aspects of element cells, requests and
 * releases of installations, what trains ask of elements, and the aspect table.
 */
#include "network/sig.h"

#include "network/lincond.h"
#include "network/linupk.h"
#include "network/sigint.h"
#include "network/dep.h"
#include "network/dispflags.h"
#include "network/eventpost.h"

using namespace sigint;

namespace {

// A free installation counts as true and an occupied one as false, so Primary can hand on a stored
// state as a value without converting it. 0 is kept for the error and passes up through each
// level.
const uint32_t V_TRUE = SIG_FREE, V_FALSE = SIG_OCCUPIED, V_ERR = 0;

bool IsNum(uint32_t v) { return (v & SIGT_NUMBER) != 0; }
bool IsBool(uint32_t v) { return v == V_TRUE || v == V_FALSE; }
// The result has the same form as a number token, so a computed number and one read from the
// condition go through the same checks.
uint32_t Num(int32_t n) { return SIGT_NUMBER | ((uint32_t)n & 0xFFFF); }
uint32_t Low(uint32_t v) { return v & 0xFFFF; }

// Recursive descent over tokens[i..end); each level stops at the first token it does not take.
struct Expr {
  // end is one past the last token; i is the next token to read and tells the caller how far the
  // parse came.
  const uint32_t* t;
  int end;
  int i;

  bool At(uint32_t tok) const { return i < end && t[i] == tok; }

  // The right operand is evaluated even when the left one already decides, because evaluating is
  // also what moves i past it. Without an operator the value goes back as it is, number or truth
  // value, so that "(3+4)*2" works through Primary.
  uint32_t Or() {
    uint32_t v = And();
    bool any = v == V_TRUE;
    while (v != V_ERR && At(SIGT_OR)) {
      i++;
      uint32_t w = And();
      if (!IsBool(v) || !IsBool(w)) return V_ERR;
      any = any || w == V_TRUE;
      v = any ? V_TRUE : V_FALSE;
    }
    return v;
  }

  uint32_t And() {
    uint32_t v = Equality();
    while (v != V_ERR && At(SIGT_AND)) {
      i++;
      uint32_t w = Equality();
      if (!IsBool(v) || !IsBool(w)) return V_ERR;
      v = (v == V_FALSE || w == V_FALSE) ? V_FALSE : V_TRUE;
    }
    return v;
  }

  // Takes one comparison at most: in "1 = 1 = 1" the second operator stays unread, and SigCondEval
  // then rejects the condition. Both sides must be numbers, so installation states cannot be
  // compared.
  uint32_t Equality() {
    uint32_t v = Relation();
    if (v == V_ERR || !(At(SIGT_EQ) || At(SIGT_NE))) return v;
    uint32_t op = t[i++];
    uint32_t w = Relation();
    if (!IsNum(v) || !IsNum(w)) return V_ERR;
    bool eq = Low(v) == Low(w);
    // For "not equal" with 3 and 4 both sides of the outer comparison are false, which makes the
    // result true.
    return (op == SIGT_EQ) == eq ? V_TRUE : V_FALSE;
  }

  uint32_t Relation() {
    uint32_t v = Sum();
    if (v == V_ERR || !(At(SIGT_LT) || At(SIGT_LE) || At(SIGT_GT) || At(SIGT_GE))) return v;
    uint32_t op = t[i++];
    uint32_t w = Sum();
    if (!IsNum(v) || !IsNum(w)) return V_ERR;
    uint32_t a = Low(v), b = Low(w);
    bool r = op == SIGT_LT ? a < b : op == SIGT_LE ? a <= b : op == SIGT_GT ? a > b : a >= b;
    return r ? V_TRUE : V_FALSE;
  }

  // Callers compute in 64 bits because two 16-bit operands can multiply past 32 bits. A result
  // outside the range is an error and is not wrapped: 200 * 200 = 40000 fails the whole condition.
  static uint32_t Checked(int64_t r) { return r < -32767 || r > 32767 ? V_ERR : Num((int32_t)r); }

  // The loop folds from the left: 10 - 3 - 2 becomes 7, then 5. Each intermediate result must pass
  // Checked, not just the last one.
  uint32_t Sum() {
    uint32_t v = Product();
    while (v != V_ERR && (At(SIGT_ADD) || At(SIGT_SUB))) {
      uint32_t op = t[i++];
      uint32_t w = Product();
      if (!IsNum(v) || !IsNum(w)) return V_ERR;
      int64_t a = Low(v), b = Low(w);
      v = Checked(op == SIGT_ADD ? a + b : a - b);
    }
    return v;
  }

  uint32_t Product() {
    uint32_t v = Unary();
    while (v != V_ERR && (At(SIGT_MUL) || At(SIGT_DIV) || At(SIGT_MOD))) {
      uint32_t op = t[i++];
      uint32_t w = Unary();
      if (!IsNum(v) || !IsNum(w)) return V_ERR;
      int64_t a = Low(v), b = Low(w);
      // Tested before the division below, which covers both quotient and remainder; a zero divisor
      // makes the condition an error.
      if (op != SIGT_MUL && b == 0) return V_ERR;
      v = Checked(op == SIGT_MUL ? a * b : op == SIGT_DIV ? a / b : a % b);
    }
    return v;
  }

  // One operator at most before a primary: "!!A" or "--3" is no condition.
  uint32_t Unary() {
    if (At(SIGT_NOT)) {
      i++;
      uint32_t v = Primary();
      return v == V_TRUE ? V_FALSE : v == V_FALSE ? V_TRUE : V_ERR;
    }
    if (At(SIGT_MINUS)) {
      i++;
      uint32_t v = Primary();
      return IsNum(v) ? Num(-(int32_t)Low(v)) : V_ERR;
    }
    if (At(SIGT_PLUS)) {
      i++;
      uint32_t v = Primary();
      return IsNum(v) ? v : V_ERR;
    }
    return Primary();
  }

  // On an operand it cannot use, i stays on that token, so the caller's end position points at the
  // misplaced operator or the missing installation.
  uint32_t Primary() {
    if (i >= end) return V_ERR;
    uint32_t tok = t[i];
    if (tok == SIGT_OPEN) {
      i++;
      uint32_t v = Or();
      if (!At(SIGT_CLOSE)) return V_ERR;
      i++;
      return v;
    }
    if (IsNum(tok)) {
      i++;
      return tok;
    }
    if (tok < 1 || tok > SIG_NR_MAX) return V_ERR;  // an operator where an operand is needed
    const SigAnlRec* a = FindSigAnl(tok);
    if (!a) return V_ERR;
    i++;
    return a->state;
  }
};

/** The code group of each type that shows class r, 0 none. */
int TargetGroup(int type, int r) {
  // The results are code numbers divided by 8. Where a type has no group for a class, as type 1
  // for class 4, the 0 makes EvalSigElem leave the cell alone.
  switch (type) {
    case 3: return r == 3 ? 50 : r == 4 ? 51 : r == 2 ? 52 : 0;
    case 2: return r == 3 ? 53 : r == 4 ? 54 : 0;
    case 1: return r == 3 ? 55 : r == 2 ? 56 : 0;
    case 4: return r == 3 ? 57 : r == 2 ? 58 : 0;
    default: return 0;
  }
}

bool TrainOn(CellCode raw) { return raw >= CC_ZUG_FIRST && raw <= CC_ZUG_LAST; }

int Abs(int32_t v) { return v < 0 ? -v : v; }

/** Forces installation nr (skipped when missing). */
void Force(uint32_t nr, int mode) {
  SigAnlRec* a = FindSigAnl(nr);
  if (a) ForceSigAnl(a, mode);
}

}  // namespace

namespace sigint {

int BlinkActive() { return (gHooks.anima() & 16) && gBlinkOn; }

void Ring(const SigElemRec* e, int slot) { gHooks.bell(e->x, e->y, e->z, slot); }

}  // namespace sigint

//--- The evaluator

uint32_t SigCondExpr(const uint32_t* tokens, int start, int end, int* after) {
  // The fields are declared as tokens, end, position, so end comes before start here; swapping
  // them would still compile.
  Expr x{tokens, end, start};
  uint32_t v = tokens ? x.Or() : V_ERR;
  if (after) *after = x.i;
  return v;
}

uint32_t SigCondEval(int count, const uint32_t* tokens) {
  // An element without a condition counts as free.
  if (count <= 0) return V_TRUE;
  int after = 0;
  uint32_t v = SigCondExpr(tokens, 0, count, &after);
  // A condition must use up its tokens and end in a truth value: "A B" leaves B unread and a lone
  // "5" is a number, so both are errors.
  return after == count && IsBool(v) ? v : V_ERR;
}

//--- Aspects of element cells

void EvalSigElem(SigElemRec* e) {
  // Null is accepted because callers pass the result of a lookup straight in.
  if (!e || e->type < 1 || e->type > 4) return;
  CellCode raw = GetNetz(e->x, e->y, e->z);
  bool underTrain = TrainOn(raw);
  CellCode code = underTrain ? GetCellCode(e->x, e->y, e->z) : raw;
  CellCode flag = 0;
  // The flag bit is taken off for the calculations below and put back when the new code is
  // written.
  if (code < CC_FLAG_LIMIT) {
    flag = code & CC_FLAG;
    code &= ~CC_FLAG;
  }
  int c = SigCodeAspect(code);
  // Type 2 has no condition of its own here; it starts as free and only its link can change that.
  // The link is followed one step, without looking at the linked element's own link, so two
  // elements linked to each other cannot loop.
  uint32_t r = e->type == 2 ? V_TRUE : SigCondEval(e->tokenCount, e->tokens);
  if (r == V_TRUE && e->link) {
    const SigElemRec* l = FindSigElem(e->link);
    if (l) {
      r = SigCondEval(l->tokenCount, l->tokens);
      if (r == V_FALSE) r = 4;  // caution before a stop
    }
  }
  if (r == V_ERR) return;
  int target = TargetGroup(e->type, (int)r);
  int group = (code & CC_KIND_MASK) >> 3;
  // A cell that no longer shows a symbol of the element's type keeps its code: the group step would turn
  // some other symbol into a wrong one.
  if (!target || SigElemType(code) != e->type) return;
  // Moves the symbol by whole groups of eight and keeps its place within the group. Code 403 is
  // group 50, place 3; for target 52 it becomes 403 + 16 = 419, again place 3.
  CellCode next = (CellCode)(code + 8 * (target - group));
  // Leaving before the timer is touched keeps a running transition alive when an evaluation brings
  // no change.
  if (next == code) return;
  e->blink = -1;
  TimerStop(e);
  if (BlinkActive()) {
    int m = gHooks.partMask(next, e->state);
    if (m & 2) TimerStart(e, (m & 4) ? 20 : 10);
    if (m & 8) e->blink = 9;
    // c was taken from the old code, so the bell rings when a type 4 element leaves aspect 3.
    // State 5 uses slot 10, state 12 slot 11 and state 20 slot 12.
    if (e->type == 4 && c == 3) Ring(e, e->state < 8 ? 10 : e->state < 16 ? 11 : 12);
  }
  if (underTrain) {
    // The cell itself holds the train's marker, so the new code goes into the one saved beneath it
    // and the marker stays.
    NetzSetCodeUnderZug(e->x, e->y, e->z, (CellCode)(next | flag), GetNetz(e->x, e->y, e->z));
  } else {
    SetNetz(e->x, e->y, e->z, (CellCode)(next | flag));
    RedrawSigElem(e);
  }
}

void EvalSigElemAt(int x, int y, int z) { EvalSigElem(FindSigElemIn(0, x, y, z)); }

void SetSigAnlState(SigAnlRec* a, int state) {
  // Must be stored before the loop, since the dependents' conditions read it through Primary.
  a->state = (uint8_t)state;
  for (int i = 0; i < a->depCount; i++) EvalSigElem(FindSigElem(a->deps[i]));
}

//--- Requests and releases

int RequestSigAnl(SigAnlRec* a, int32_t n) {
  // Returns 0 when the state switched, 3 when it was occupied already, 1 while the count is below
  // the threshold, 13 for another state. If the count was cut at the maximum, 6 and 12 replace 0
  // and 3. With maximum 5, threshold 2 and count 1, a request for 1 gives 0; a further 4 would
  // make 6, so the count stops at 5 and the answer is 12.
  if (a->state != SIG_FREE && a->state != SIG_OCCUPIED) return 13;
  bool cut = false;
  // Added in 64 bits so that a large n cannot overflow before the comparison.
  if ((int64_t)a->count + n > a->max) {
    a->count = a->max;
    cut = true;
  } else {
    a->count += n;
  }
  if (a->count < a->threshold) return 1;
  if (a->state == SIG_OCCUPIED) return cut ? 12 : 3;
  SetSigAnlState(a, SIG_OCCUPIED);
  return cut ? 6 : 0;
}

int ReleaseSigAnl(SigAnlRec* a, int32_t n) {
  // Mirrors RequestSigAnl with the count stopping at 0; 7 stands for a cut release that switched
  // the state. From count 2 with threshold 2, releasing 3 leaves 0 and returns 7.
  if (a->state != SIG_FREE && a->state != SIG_OCCUPIED) return 13;
  bool cut = false;
  if (a->count < n) {
    a->count = 0;
    cut = true;
  } else {
    a->count -= n;
  }
  if (a->count >= a->threshold) return 1;
  if (a->state == SIG_FREE) return cut ? 12 : 3;
  SetSigAnlState(a, SIG_FREE);
  return cut ? 7 : 0;
}

void ForceSigAnl(SigAnlRec* a, int mode) {
  int32_t old = a->count;
  switch (mode) {
    case 0: a->count = 0; break;
    case 1: a->count = a->max; break;
    // Any count above 0 is emptied, even a partial one: 3 of 5 goes to 0, and the next call to 5.
    case 2: a->count = a->count ? 0 : a->max; break;
    default: return;
  }
  if (a->count == old) return;
  if (a->count >= a->threshold && a->state == SIG_FREE) SetSigAnlState(a, SIG_OCCUPIED);
  else if (a->count < a->threshold && a->state == SIG_OCCUPIED) SetSigAnlState(a, SIG_FREE);
}

int SetSigElemState(int x, int y, int z, int mode) {
  // With x at -1, y is not a coordinate but the number of an installation.
  if (x == -1) {
    SigAnlRec* a = FindSigAnl((uint32_t)y);
    if (!a) return 1;
    ForceSigAnl(a, mode);
    return 0;
  }
  SigElemRec* e = FindSigElemAt(x, y, z);
  if (!e || e->type == 0) return 2;
  const SigElemRec* src = e;
  bool listsEmpty = e->listACount == 0 && e->listBCount == 0;
  // Such an element names no installations itself, so those of the linked element are forced.
  if ((e->type == 2 || (e->type == 3 && listsEmpty)) && e->link) {
    src = FindSigElem(e->link);
    if (!src) return 0;  // a link to nothing forces nothing
  }
  bool srcListsEmpty = e->type == 2 && src == e ? true : src->listACount == 0 && src->listBCount == 0;
  if (srcListsEmpty) {
    // Without lists the installation is taken from the condition, provided it names just one; "A
    // and A" still counts as one.
    uint32_t one = 0;
    for (int i = 0; i < src->tokenCount; i++) {
      uint32_t t = src->tokens[i];
      if (t < 1 || t > SIG_NR_MAX) continue;
      if (one && one != t) return 0;  // more than one installation: nothing is forced
      one = t;
    }
    if (one) Force(one, mode);
    return 0;
  }
  // The sign that tells request from release is ignored: each listed installation gets the same
  // mode.
  for (int i = 0; i < src->listACount; i++) Force((uint32_t)Abs(src->listA[i]), mode);
  for (int i = 0; i < src->listBCount; i++) {
    bool inA = false;
    // An installation in both lists must be forced once only, because mode 2 would otherwise
    // toggle it back.
    for (int j = 0; j < src->listACount && !inA; j++) inA = Abs(src->listA[j]) == Abs(src->listB[i]);
    if (!inA) Force((uint32_t)Abs(src->listB[i]), mode);
  }
  return 0;
}

//--- Trains

int MatchSigElem(const SigElemRec* e, const SigZugIn* in) {
  // Excluding no depot track leaves the lines to decide, as for a train from a track the list does not
  // hold: the exclude flag stays when the last excluded track is deleted or none was given.
  if (in->depGl && e->pairCount > 0 && DepGlListHas(e->pairs, e->pairCount, in->depGl & 0xFFFF, in->depGl >> 16))
    return (e->flags & SEF_DEP_EXCLUDE) ? 0 : 1;
  if (in->lin == 0) return 1;
  // Excluding no line excludes no train, as with the depot tracks above and as the element's report says:
  // the exclude flag stays when the last excluded line is deleted or none was given.
  if (e->linCondLen < 1) return 1;
  bool exclude = e->flags & SEF_LIN_EXCLUDE;
  int found = FindLinCond(e->linCond, e->linCondLen, in->lin, nullptr, in->fzgFlags, in->length, in->count,
                          in->stateA, in->stateB, in->category, in->kind, in->number);
  // A select list admits the trains it finds, an exclude list those it does not.
  if (!found) return exclude ? 1 : 0;
  return exclude ? 0 : 1;
}

int TriggerSigAnl(int x, int y, int z, const SigZugIn* in, int32_t logValue, int32_t n, int mode) {
  // Tells the caller how the count was treated: 256 counted, 512 restricted, 0 otherwise. Refusals
  // after this point are added to it, so 261 means counted but not matching.
  int base = 0;
  const int32_t* list = nullptr;
  int count = 0;
  if (mode & (STM_ELEM | STM_ELEM10)) {
    SigElemRec* e = FindSigElemIn((mode & STM_ELEM) ? 0 : 1, x, y, z);
    if (!e) return 7;
    if (e->flags & SEF_RESTRICTED) {
      if (!(mode & STM_RESTRICTED)) return 514;
      base = 512;
      n = 1;
    } else {
      base = (e->flags & SEF_COUNTED) ? 256 : 0;
    }
    if (!MatchSigElem(e, in)) return base + 5;
    bool dirA = mode & STM_DIR_A;
    list = dirA ? e->listA : e->listB;
    count = dirA ? e->listACount : e->listBCount;
    if (!(e->flags & SEF_COUNTED) && n > 1) n = 1;
    // A pass that requests nothing (n 0) leaves a pending reversal where it was instead of putting it off.
    if (count > 0 && (e->flags & SEF_DELAYED) && n > 0) {
      SigPending* p = dirA ? &e->pendA : &e->pendB;
      int32_t* pc = dirA ? &e->pendCountA : &e->pendCountB;
      int delay = dirA ? e->delayA : e->delayB;
      if (delay > 0) {
        // Hour 255 means nothing is pending, so an old count is dropped first. A later pass sets
        // the moment anew and adds up: passes of 4 and 2 leave 6 to reverse.
        if (p->hour == 255) *pc = 0;
        SetPending(p, delay);
        *pc += n;
      }
    }
  } else {
    int32_t leave[SIG_LIST_MAX], arrive[SIG_LIST_MAX];  // a depot track's lists hold at most 100
    int leaveLen = 0, arriveLen = 0;
    uint32_t flags = 0;
    // depGl carries two values, one in the low and one in the high 16 bits.
    if (GetDepGlDat((int)(in->depGl & 0xFFFF), (int)(in->depGl >> 16), nullptr, nullptr, nullptr, nullptr, nullptr,
                    nullptr, &leaveLen, leave, &arriveLen, arrive, nullptr, &flags))
      return 8;
    bool leaving = mode & STM_LEAVE;
    list = leaving ? leave : arrive;
    count = leaving ? leaveLen : arriveLen;
    if (count > SIG_LIST_MAX) count = SIG_LIST_MAX;
    if (count < 1) return 9;
    if (flags & 1) {
      base = 256;
    } else {
      n = 1;
    }
  }
  if (n == 0) return base + 1;
  for (int i = 0; i < count; i++) {
    int32_t v = list[i];
    SigAnlRec* a = FindSigAnl((uint32_t)Abs(v));
    // A missing installation or a zero entry is skipped and the rest of the list still takes
    // effect.
    if (!a || v == 0) continue;
    // A positive entry requests and a negative one releases. Only a cut count (6, 7 or 12) posts
    // an event; the other answers do not reach the caller.
    if (v > 0) {
      int rc = RequestSigAnl(a, n);
      if (rc == 6 || rc == 12) PostEvent(1, x, y, z, (uint32_t)logValue, in->lin, in->number, a->nr);
    } else {
      int rc = ReleaseSigAnl(a, n);
      if (rc == 7 || rc == 12) PostEvent(2, x, y, z, (uint32_t)logValue, in->lin, in->number, a->nr);
    }
  }
  return base;
}

int SigElemTrainCheck(int x, int y, int z, const SigZugIn* in, int32_t* extra, uint32_t* flags) {
  const SigElemRec* e = FindSigElemIn(0, x, y, z);
  if (!e) return 11;
  // Filled in before the match, so the caller gets the flags even when the element does not apply
  // to the train.
  if (flags) *flags = e->flags;
  if (!MatchSigElem(e, in)) return 1;
  if (e->flags & SEF_EXTRA) {
    if (extra) *extra = e->extraValue;
    return 2;
  }
  return 0;
}

int SigElemAppliesAt(int x, int y, int z, const SigZugIn* in, uint32_t* flags) {
  const SigElemRec* e = FindSigElemIn(0, x, y, z);
  if (!e) return 11;
  if (flags) *flags = e->flags;
  return MatchSigElem(e, in) ? 0 : 1;
}

int32_t SigElemValueAt(int x, int y, int z, const SigZugIn* in, uint32_t* flags) {
  const SigElemRec* e = FindSigElemIn(0, x, y, z);
  if (!e) return -1;
  if (flags) *flags = e->flags;
  return GetSigElemTrainValue(e, in);
}

int32_t GetSigElemTrainValue(const SigElemRec* e, const SigZugIn* in) {
  // Without a link the value holds for every train. With one, the linked element's match decides,
  // and a link to nothing gives -1, "does not apply".
  if (!e->link) return e->value;
  const SigElemRec* l = FindSigElem(e->link);
  return l && MatchSigElem(l, in) ? e->value : -1;
}

int SigElemTrainCheckNr(uint32_t nr, const SigZugIn* in, int32_t* value) {
  const SigElemRec* e = FindSigElem(nr);
  if (!e) return 11;
  if (e->type < 1 || e->type > 4) return 12;
  int c = SigCodeAspect(GetCellCode(e->x, e->y, e->z));
  if (c == 3) return 0;
  // In aspect 4 the value decides: 0 answers like aspect 3, -1 means the train is not concerned,
  // and anything else is passed out with 3.
  if (c == 4) {
    int32_t v = GetSigElemTrainValue(e, in);
    if (v == 0) return 0;
    if (v == -1) return 1;
    if (value) *value = v;
    return 3;
  }
  if (!MatchSigElem(e, in)) return 1;
  if (e->flags & SEF_EXTRA) {
    if (value) *value = e->extraValue;
    return 2;
  }
  return 5;
}

//--- The aspect table

namespace {

bool ProceedGroup(int type, int g) {
  static const int kType1[] = {1, 3, 6, 7, 9, 11, 13, 15, 17, 19, 21, 22};
  static const int kType2[] = {1, 3, 6, 7, 9, 11, 13, 15, 17, 19, 20, 23};
  static const int kType3[] = {1, 3, 6, 7, 9, 11, 13, 15, 16, 19, 21, 23};
  const int* list = type == 1 ? kType1 : type == 2 ? kType2 : kType3;
  int oddTo = type == 1 ? 63 : type == 2 ? 61 : 57;
  for (int i = 0; i < 12; i++)
    if (list[i] == g) return true;
  // The lists cover the irregular groups up to 23; from 25 on the odd groups up to the type's
  // limit count.
  return g >= 25 && g <= oddTo && (g & 1);
}

}  // namespace

int SigAspect(int type, int state) {
  if (type >= 1 && type <= 3) {
    // States 192 to 241 repeat 0 to 49. For type 1, state 195 becomes 3, which is group 1,
    // position 0, and gives 2.
    if (state >= 192 && state <= 241) state -= 192;
    else if (state == 242) return 0;
    else if (state == 243) return 4;
    else if (state == 244) return 8;
    else if (state >= 245 && state <= 255) return 0;
    if (state < 0) return 0;
    int g = state / 3, p = state % 3;
    static const int kStop[3] = {1, 5, 9}, kProceed[3] = {2, 10, 6};
    return ProceedGroup(type, g) ? kProceed[p] : kStop[p];
  }
  if (type == 4) {
    static const int k4[4] = {1, 5, 2, 10};
    // Masking with 3 keeps the index within the table for negative states too.
    return k4[state & 3];
  }
  if (type == 10) {
    static const int k10[3] = {0, 4, 8};
    return state < 0 ? 0 : k10[state % 3];
  }
  return 0;
}

int GetSigElemState(int x, int y, int z, int* phase, int raw) {
  if (phase) *phase = 1;
  const SigElemRec* e = FindSigElemIn(0, x, y, z);
  if (!e) return 6;
  if (!raw && !GetShowSige() && e->type >= 1 && e->type <= 3 && (e->flags & SEF_SUBSTITUTE)) {
    int a = SigAspect(e->type, e->state);
    // These substitutes agree with SigAspect, which maps 243 back to 4, 244 to 8 and 242 to 0.
    return (a & 4) ? 243 : (a & 8) ? 244 : 242;
  }
  if (phase) {
    // A running timer takes precedence over blinking. A timer just started at 20 reports phase 3,
    // one started at 10 phase 2.
    if (e->timer == -1 && e->blink != -1) {
      bool first = e->blink < 5;
      if (e->flags & SEF_BLINK_SWAP) first = !first;
      *phase = first ? 4 : 1;
    } else if (e->timer != -1) {
      *phase = e->timer >= 11 ? 3 : 2;
    }
  }
  return e->state;
}

int GetSigElemState10(int x, int y, int z) {
  const SigElemRec* e = FindSigElemIn(1, x, y, z);
  return e ? e->state : 6;
}

int SetSigElemAspect(int x, int y, int z, int32_t state) {
  SigElemRec* e = FindSigElemAt(x, y, z);
  if (!e) return 1;
  e->state = state;
  SigBlinkReset();
  return 0;
}
