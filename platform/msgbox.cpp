/** @file msgbox.cpp Numbered message boxes and the plain trace box. */
#include "platform/msgbox.h"

#include <cwchar>

#include "platform/nu.h"
#include "platform/text.h"
#include "shell/dialog.h"
#include "shell/statwnd.h"

namespace {

void CopyCut(wchar_t* dst, int cap, const wchar_t* src) {
  int n = 0;
  if (src)
    for (; n < cap - 1 && src[n]; n++) dst[n] = src[n];
  dst[n] = 0;
}

/** Templates of the two boxes: 1 the note box (OK, Help), 2 the question box (Yes, No, Help, Cancel). */
const int kNoteTemplate = 1;
const int kQuestionTemplate = 2;

#pragma pack(push, 1)
/** The descriptor of a box: caption with the help id, the text in static 190, the buttons. */
struct BoxDesc {
  DlgCaptionItem caption;
  DlgTextStrItem text;
  DlgByteItem buttons[4];
  DlgByteItem end;
};
#pragma pack(pop)

/**
 * The one place that puts a numbered box on the screen: the note template (OK, Help) or the question
 * template (Yes, No, Help, Cancel) run by the dialog engine, whose help button and F1 open the help page
 * of the help id. Answers in dialog-engine codes (a box that cannot be shown counts as Cancel).
 */
int ShowBox(HWND owner, const wchar_t* text, const wchar_t* title, uint16_t helpId, bool question) {
  BoxDesc d = {};
  d.caption.type = DLG_CAPTION_STR;
  d.caption.text = title;
  d.caption.help = helpId;
  d.caption.focus = -1;
  d.text.type = DLG_STATIC_STR;
  d.text.control = 190;
  d.text.text = text ? text : L"";
  const uint8_t note[4] = {DLG_OK, DLG_HELP, DLG_END, DLG_END};
  const uint8_t ask[4] = {DLG_YES, DLG_NO, DLG_HELP, DLG_CANCEL};
  for (int i = 0; i < 4; i++) d.buttons[i].type = question ? ask[i] : note[i];
  d.end.type = DLG_END;
  return RunDialog(owner ? owner : NuGetDesktopWindow(), question ? kQuestionTemplate : kNoteTemplate, DlgF_Einfach,
                   reinterpret_cast<DlgDesc*>(&d));
}

/** A language text copied: a missing-text marker must not change under the box. */
struct TextCopy {
  explicit TextCopy(const wchar_t* text) { CopyCut(buf, LANG_LINE_MAX + 1, text); }
  wchar_t buf[LANG_LINE_MAX + 1];
};

}  // namespace

HWND MsgOwner() {
  HWND owner = GetActiveDlg();
  if (!owner) owner = CurrentEditWnd();
  if (!owner && hMainWnd && IsWindow(hMainWnd)) owner = hMainWnd;
  return owner;
}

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
  return ShowBox(MsgOwner(), text, title, MsgHelpId(number), (flags & MSG_QUESTION) != 0);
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

int TraceBox(const wchar_t* text) { return NuMessageBox(MsgOwner(), text, L"Trace", MB_ICONINFORMATION); }
