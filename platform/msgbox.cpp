/** @file msgbox.cpp Numbered message boxes and the plain trace box. */
#include "platform/msgbox.h"

#include <cwchar>

#include "platform/hookwire.h"
#include "platform/nu.h"
#include "platform/text.h"

namespace {

void CopyCut(wchar_t* dst, int cap, const wchar_t* src) {
  int n = 0;
  if (src)
    for (; n < cap - 1 && src[n]; n++) dst[n] = src[n];
  dst[n] = 0;
}

/** The system's own box, for a program whose dialog engine has not set the hooks. */
int SystemBox(HWND owner, const wchar_t* text, const wchar_t* title, uint16_t, int question) {
  UINT type = question ? MB_YESNOCANCEL | MB_ICONQUESTION : MB_OK | MB_ICONINFORMATION;
  switch (NuMessageBox(owner, text ? text : L"", title, type)) {
    case IDOK: return MSG_OK;
    case IDYES: return MSG_YES;
    case IDNO: return MSG_NO;
    default: return MSG_CANCEL;
  }
}

MsgBoxShowFn gShow = SystemBox;
MsgOwnerFn gOwner = nullptr;

/** A language text copied: a missing-text marker must not change under the box. */
struct TextCopy {
  explicit TextCopy(const wchar_t* text) { CopyCut(buf, LANG_LINE_MAX + 1, text); }
  wchar_t buf[LANG_LINE_MAX + 1];
};

}  // namespace

void SetMsgBoxHooks(MsgBoxShowFn show, MsgOwnerFn owner) {
  HookNoteSet(__func__, show != nullptr);
  gShow = show ? show : SystemBox;
  gOwner = owner;
}

HWND MsgOwner() { return gOwner ? gOwner() : nullptr; }

uint16_t MsgHelpId(MsgNo number) { return (uint16_t)(number + 50000); }

void MsgTitle(const wchar_t* caption, MsgNo number, int flags, wchar_t* title, int cap) {
  if (!title || cap < 1) return;
  CopyCut(title, cap, caption);
  if (flags & MSG_NO_NUMBER) return;
  int n = (int)wcslen(title);
  if (n >= cap - 1) return;
  _snwprintf(title + n, cap - 1 - n, L" %ls%d", GetText(8040), number);
  title[cap - 1] = 0;  // a long caption loses the end of its suffix, never more
}

int MsgDialog(const wchar_t* text, const wchar_t* caption, MsgNo number, int flags) {
  if (flags == 0) return 0;
  wchar_t title[MSG_TITLE_CAP];
  MsgTitle(caption, number, flags, title, MSG_TITLE_CAP);
  HWND owner = MsgOwner();
  return gShow(owner ? owner : NuGetDesktopWindow(), text, title, MsgHelpId(number), (flags & MSG_QUESTION) != 0);
}

int ErrorBoxText(MsgNo number, const wchar_t* text) {
  TextCopy caption(GetText(8000));
  return MsgDialog(text, caption.buf, number, MSG_NOTE);
}

int ErrorBox(MsgNo number, uint32_t textId) {
  TextCopy text(GetText(textId));
  return ErrorBoxText(number, text.buf);
}

int NoteBoxText(MsgNo number, const wchar_t* text) {
  TextCopy caption(GetText(8020));
  return MsgDialog(text, caption.buf, number, MSG_NOTE);
}

int NoteBox(MsgNo number, uint32_t textId) {
  TextCopy text(GetText(textId));
  return NoteBoxText(number, text.buf);
}

int AskBox(MsgNo number, const wchar_t* text, int flag) {
  TextCopy caption(GetText(8010));
  return MsgDialog(text, caption.buf, number, flag ? 7 : 3);
}

namespace {
RunFlagSwapFn gTraceRunHook = nullptr;
}  // namespace

void SetTraceBoxRunHook(RunFlagSwapFn fn) { HookNoteSet(__func__, fn != nullptr); gTraceRunHook = fn; }

int TraceBox(const wchar_t* text) {
  // The simulation stands behind the box and goes on as it was afterwards.
  int was = gTraceRunHook ? gTraceRunHook(0) : 0;
  // Without an owner of our own the box has none: a modal box disables its owner, and the desktop must stay usable.
  int r = NuMessageBox(MsgOwner(), text, L"Trace", MB_ICONINFORMATION);
  if (gTraceRunHook) gTraceRunHook(was);
  return r;
}
