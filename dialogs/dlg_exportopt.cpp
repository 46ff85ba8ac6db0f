/** @file dlg_exportopt.cpp The export and log option dialogs. */
#include "dialogs/dlg_exportopt.h"

#include <cwchar>

#include "dialogs/optdlg.h"
#include "objects/log.h"
#include "platform/files.h"
#include "platform/hookwire.h"
#include "platform/msgbox.h"
#include "platform/text.h"

namespace {

// Dialog 150: the mode radios with their "P" values, the scale radios with their cells per pixel.
const int kPixModes[] = {1, 5, 2, 6, 10, 14};  // radios 400..405
const int kPixScales = 5;                      // radios 406..410: 1, 2, 4, 8, 16

const ListExportBox kBoxList[] = {
    {470, 0x1},    // general information
    {471, 0x2},    // lines
    {472, 0x4},    // depots
    {473, 0x8},    // trains
    {474, 0x10},   // Tp points
    {475, 0x100},  // Dwx points
    {476, 0x20},   // switches
    {477, 0x40},   // Rp points
    {478, 0x80},   // signal installations
    {479, 0x200},  // signal elements
    {480, 0x800},  // stops
    {481, 0x1000}, // slow-speed spots
    {482, 0x8000}, // log points
    {483, 0x400},  // the detail flag of every list
};
static_assert(sizeof kBoxList / sizeof kBoxList[0] == LISTEXP_BOXES, "list export boxes");
const uint16_t kBoxTexts[LISTEXP_BOXES] = {11342, 11343, 11344, 11345, 11346, 11347, 11348,
                                          11349, 11350, 11351, 11352, 11353, 11354, 11357};
// The encoding radios 400..403 and their bits, in the order a stored value picks its radio.
const int kEncodings[] = {0x2000, 0x4000, 0x10000};  // radios 401, 402, 403; none: 400

// Dialog 157: the boxes 470..472 and the text-form radios 401..403 with their log bits.
const int kLogBoxBits[] = {LOGO_POINTS, LOGO_EVENTS, LOGO_FOLLOW};
const int kLogForms[] = {LOGO_UTF16, LOGO_ANSI, LOGO_UTF8};  // radios 401..403; none: 400
const int kLogCmd = 528;  // starts and stops the log file

CmdKeyTextFn gKeyText = nullptr;

}  // namespace

const ListExportBox (&kListExportBoxes)[LISTEXP_BOXES] = kBoxList;

int PixModeRadio(int mode) {
  if (mode & 1) return mode & 4 ? 401 : 400;
  if (mode & 4) return mode & 8 ? 405 : 403;
  return mode & 8 ? 404 : 402;
}

int PixRadioMode(int radio) { return radio >= 400 && radio <= 405 ? kPixModes[radio - 400] : 0; }

int PixScaleRadio(int cells) {
  int r = 0;
  while (r + 1 < kPixScales && (1 << (r + 1)) <= cells) r++;
  return 406 + r;
}

int PixExportOptDialog(HWND parent, int* mode, int* cells) {
  if (!mode || !cells) return 1;
  const int modeRadio = PixModeRadio(*mode), scaleRadio = PixScaleRadio(*cells);
  OptDesc d;
  d.Caption(11300, 42011, -1);
  d.Static(190, 11301);
  for (int r = 400; r <= 405; r++) d.Button(DLG_RADIO, r, (uint16_t)(11302 + r - 400), r == modeRadio);
  d.Static(191, 11308);
  for (int r = 406; r <= 410; r++) d.Button(DLG_RADIO, r, (uint16_t)(11309 + r - 406), r == scaleRadio);
  d.OkHelpCancel();
  int rc = RunOptDialog(parent, 150, DlgF_Einfach, d.get());
  if (rc != 2) return rc;
  for (int r = 400; r <= 405; r++)
    if (d.Checked(r)) *mode = PixRadioMode(r);
  for (int r = 406; r <= 410; r++)
    if (d.Checked(r)) *cells = 1 << (r - 406);
  return 2;
}

int ListExportOptDialog(HWND parent, int* bits, wchar_t* sep) {
  if (!bits || !sep) return 1;
  int radio = 400;
  for (int k = 0; k < 3 && radio == 400; k++)
    if (*bits & kEncodings[k]) radio = 401 + k;
  wchar_t sepText[2] = {*sep, 0};
  OptDesc d;
  d.Caption(11340, 42012, -1);
  d.Static(190, 11341);
  for (int k = 0; k < LISTEXP_BOXES; k++)
    d.Button(DLG_CHECK, kBoxList[k].box, kBoxTexts[k], (*bits & kBoxList[k].bit) != 0);
  d.Static(191, 11358);
  d.Edit(141, sepText, 2);
  d.Static(192, 11360);
  for (int r = 400; r <= 403; r++) d.Button(DLG_RADIO, r, (uint16_t)(11361 + r - 400), r == radio);
  d.OkHelpCancel();
  for (;;) {
    if (RunOptDialog(parent, 151, DlgF_Einfach, d.get()) != 2) return 1;
    int chosen = 0;
    for (const ListExportBox& b : kBoxList)
      if (d.Checked(b.box)) chosen |= b.bit;
    if (!chosen) {
      ErrorBox(251, 11129);
      d.SetFocus(470);
      continue;
    }
    for (int r = 401; r <= 403; r++)
      if (d.Checked(r)) chosen |= kEncodings[r - 401];
    *bits = chosen;
    *sep = sepText[0];
    return 2;
  }
}

CmdKeyTextFn SetLogOptKeyHook(CmdKeyTextFn fn) {
  HookNoteSet(__func__, fn != nullptr);
  CmdKeyTextFn old = gKeyText;
  gKeyText = fn;
  return old;
}

void CmdLogOpt() {
  uint32_t bits = 0, sep = 0, comment = 0;
  GetLogOpt(&bits, &sep, &comment, nullptr);
  // A typed folder takes as much as the log folder slot holds with its closing backslash added. The stored
  // folder is read whole, backslash and all (259 characters at most): the field shows it whole and an OK that
  // leaves it keeps it.
  wchar_t folder[FILE_PATH_MAX] = L"";
  GetDirPath(DIR_LOGS, folder, FILE_PATH_MAX);
  wchar_t stored[FILE_PATH_MAX];
  wcscpy(stored, folder);
  wchar_t key[64] = L"";
  if (!gKeyText || gKeyText(kLogCmd, key, 64) != 0 || !key[0]) wcscpy(key, L"?");
  wchar_t keyLine[160];
  swprintf(keyLine, 160, L"%ls >%ls<", GetText(11703), key);
  wchar_t sepText[2] = {(wchar_t)(sep == 9 ? L',' : sep), 0};
  wchar_t commentText[2] = {(wchar_t)comment, 0};
  int formRadio = 400;
  for (int k = 0; k < 3 && formRadio == 400; k++)
    if (bits & kLogForms[k]) formRadio = 401 + k;

  OptDesc d;
  d.Caption(11700, 42014, -1);
  d.Static(190, 11701);
  d.Edit(140, folder, FILE_PATH_MAX - 1);
  d.Static(191, 11702);
  d.StaticStr(192, keyLine);
  d.Static(193, 11704);
  for (int k = 0; k < 3; k++) d.Button(DLG_CHECK, 470 + k, (uint16_t)(11705 + k), (bits & kLogBoxBits[k]) != 0);
  d.Static(194, 11708);
  d.Button(DLG_RADIO, 404, 11715, sep != 9);
  d.Button(DLG_RADIO, 405, 11716, sep == 9);
  d.Edit(141, sepText, 2);
  d.Static(195, 11709);
  d.Edit(142, commentText, 2);
  d.Static(196, 11710);
  for (int r = 400; r <= 403; r++) d.Button(DLG_RADIO, r, (uint16_t)(11711 + r - 400), r == formRadio);
  d.OkHelpCancel();

  // Each refusal of the log module: its message and the control that gets the focus.
  static const struct {
    int msg;
    uint32_t text;
    int focus;
  } kRefused[] = {{255, 11129, 470}, {256, 11145, 141}, {257, 11146, 142}};
  for (;;) {
    if (RunOptDialog(nullptr, 157, DlgF_Einfach, d.get()) != 2) return;
    uint32_t newBits = 0;
    for (int k = 0; k < 3; k++)
      if (d.Checked(470 + k)) newBits |= kLogBoxBits[k];
    for (int r = 401; r <= 403; r++)
      if (d.Checked(r)) newBits |= kLogForms[r - 401];
    uint32_t newSep = d.Checked(405) ? 9 : sepText[0];
    int rc = SetLogOpt(newBits, newSep, commentText[0]);
    if (rc >= 1 && rc <= 3) {
      ErrorBox(kRefused[rc - 1].msg, kRefused[rc - 1].text);
      d.SetFocus(kRefused[rc - 1].focus);
      continue;
    }
    break;
  }

  if (stored[0] && wcscmp(folder, stored) == 0) return;  // the folder as it stands
  // Leading blanks and control characters do not belong to a folder name.
  wchar_t clean[FILE_PATH_MAX];
  int n = 0;
  const wchar_t* s = folder;
  while (*s == L' ') s++;
  for (; *s && n < FILE_PATH_MAX - 2; s++)
    if (*s >= 32) clean[n++] = *s;
  clean[n] = 0;
  if (n == 0) {
    NoteBox(258, 11128);
    GetDirPath(DIR_LAYOUTS, clean, FILE_PATH_MAX);
  }
  SetDirPath(DIR_LOGS, clean);
}
