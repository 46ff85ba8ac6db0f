/**
 * @file netpw.cpp Layout password: its flag and stored form, the question and the password command.
 * The password itself is never kept: the stored form is a salted, stretched hash, and the program
 * remembers only whether the password was entered for this layout.
 */
#include "files/netpw.h"

#include <cstring>
#include <cwchar>

#include "dialogs/dlg_netpw.h"
#include "platform/hookwire.h"
#include "platform/msgbox.h"
#include "platform/numtime.h"
#include "platform/sha256.h"
#include "network/edflags.h"

namespace {

int gFlag = 0;
char gStored[NETPW_FORM_MAX + 2] = "";  // indexes 0..16 from the file and a terminator
int gEntered = 0;
NetPwDialogFn gDialog = nullptr;

/** Error text of every wrong or invalid entry. */
const uint32_t kErrorText = 11140;
/** Characters of the field, terminator included. */
const int kFieldCap = NETPW_TEXT_MAX + 1;

/** A byte 1..255 from any byte: the form may hold no 0, which would end it in the file. */
inline uint8_t NonZero(uint8_t b) { return (uint8_t)(b % 255 + 1); }

int ShowDialog(int templ, int focus, wchar_t* text) {
  return (gDialog ? gDialog : RunNetPwDialog)(templ, focus, text, kFieldCap);
}

/** Overwrites a buffer in a way the compiler may not drop as a dead store. */
void Wipe(void* p, size_t n) {
  volatile uint8_t* v = static_cast<volatile uint8_t*>(p);
  while (n--) *v++ = 0;
}

void FreshSalt(uint8_t salt[NETPW_SALT_BYTES]) {
  // The salt must differ between layouts, not be secret: the program's own numbers serve when the
  // system's source fails.
  if (SystemRandomBytes(salt, NETPW_SALT_BYTES))
    for (int i = 0; i < NETPW_SALT_BYTES; i++) salt[i] = (uint8_t)RandomN(256);
  for (int i = 0; i < NETPW_SALT_BYTES; i++) salt[i] = NonZero(salt[i]);
}

}  // namespace

int GetNetPwFlag() { return gFlag; }

void SetNetPwFlag(int on) { gFlag = on ? 1 : 0; }

uint8_t GetNetPwByte(int i) {
  if (i < 0 || i > NETPW_BYTE_LAST) return 0;
  // Bytes behind the first 0 do not belong to the form.
  for (int k = 0; k < i; k++)
    if (!gStored[k]) return 0;
  return (uint8_t)gStored[i];
}

void SetNetPwByte(int i, uint8_t b) {
  if (i >= 0 && i <= NETPW_BYTE_LAST) gStored[i] = (char)b;
}

void ClearNetPwForm() { memset(gStored, 0, sizeof gStored); }

void ClearNetPwEntered() { gEntered = 0; }

int IsNetPwEntered() { return gEntered; }

int CheckNetPwText(wchar_t* text) {
  if (!text) return NETPW_SHORT;
  size_t n = wcslen(text), from = 0;
  while (from < n && text[from] == L' ') from++;
  while (n > from && text[n - 1] == L' ') n--;
  wmemmove(text, text + from, n - from);
  n -= from;
  text[n] = 0;
  for (size_t i = 0; i < n; i++)
    if (text[i] >= L'a' && text[i] <= L'z') text[i] = (wchar_t)(text[i] - L'a' + L'A');
  if (n < (size_t)NETPW_TEXT_MIN) return NETPW_SHORT;
  if (n > (size_t)NETPW_TEXT_MAX) return NETPW_LONG;
  for (size_t i = 0; i < n; i++)
    if (!((text[i] >= L'0' && text[i] <= L'9') || (text[i] >= L'A' && text[i] <= L'Z'))) return NETPW_BAD_CHAR;
  return NETPW_OK;
}

void MakeNetPwForm(const wchar_t* text, const uint8_t salt[NETPW_SALT_BYTES], char form[NETPW_FORM_MAX + 1]) {
  char ascii[NETPW_TEXT_MAX];
  size_t n = 0;
  for (; text[n] && n < sizeof ascii; n++) ascii[n] = (char)text[n];  // checked: 0..9 and A..Z only
  uint8_t hash[NETPW_HASH_BYTES];
  Pbkdf2Sha256(ascii, n, salt, NETPW_SALT_BYTES, NETPW_ROUNDS, hash, sizeof hash);
  memcpy(form, salt, NETPW_SALT_BYTES);
  for (int i = 0; i < NETPW_HASH_BYTES; i++) form[NETPW_SALT_BYTES + i] = (char)NonZero(hash[i]);
  form[NETPW_FORM_MAX] = 0;
  Wipe(ascii, sizeof ascii);
  Wipe(hash, sizeof hash);
}

int NetPwMatches(const wchar_t* text) {
  // A form of another length (a damaged file, another program's form) never matches.
  if (strlen(gStored) != (size_t)NETPW_FORM_MAX) return 0;
  char form[NETPW_FORM_MAX + 1];
  MakeNetPwForm(text, reinterpret_cast<const uint8_t*>(gStored), form);
  return memcmp(form, gStored, NETPW_FORM_MAX + 1) == 0 ? 1 : 0;
}

void SetNetPwText(const wchar_t* text) {
  uint8_t salt[NETPW_SALT_BYTES];
  FreshSalt(salt);
  char form[NETPW_FORM_MAX + 1];
  MakeNetPwForm(text, salt, form);
  ClearNetPwForm();
  memcpy(gStored, form, sizeof form);
  gFlag = 1;
  gEntered = 1;
}

int AskNetPassword() {
  if (!gFlag || gEntered) return 0;
  wchar_t text[kFieldCap];
  int focus = -1, rc;
  for (;;) {
    // As password prompts do, a refused entry is typed again into an empty field: the masked text cannot
    // be read back for correcting anyway, and no copy of it is kept between the tries.
    text[0] = 0;
    if (ShowDialog(NETPW_DLG_ASK, focus, text) != 2) {
      rc = 1;
      break;
    }
    focus = NETPW_FIELD;
    int bad = CheckNetPwText(text);
    if (bad) {
      ErrorBox(270 + bad, kErrorText);
    } else if (NetPwMatches(text)) {
      gEntered = 1;
      rc = 0;
      break;
    } else {
      ErrorBox(274, kErrorText);
    }
  }
  Wipe(text, sizeof text);  // the typed text leaves no copy behind
  return rc;
}

void CmdNetPassword() {
  if (AskNetPassword()) return;
  wchar_t text[kFieldCap];
  int focus = -1;
  // The stored form cannot be turned back into the password, so a protected layout's field starts with a
  // stand-in for it: left as it is, the password stays; cleared, it is removed; typed anew, it is set.
  bool standIn = gFlag != 0;
  for (;;) {
    // After a refused entry the field is empty again, as in the question above.
    if (standIn) wcscpy(text, NETPW_STAND_IN);
    else text[0] = 0;
    if (ShowDialog(NETPW_DLG_CHANGE, focus, text) != 2) break;
    if (standIn && wcscmp(text, NETPW_STAND_IN) == 0) break;  // untouched: the password stands
    standIn = false;
    focus = NETPW_FIELD;
    int bad = CheckNetPwText(text);
    if (!text[0]) {
      if (gFlag) {
        gFlag = 0;
        gEntered = 0;
        ClearNetPwForm();
        SetModified();
      }
      break;
    }
    if (bad) {
      ErrorBox(274 + bad, kErrorText);
      continue;
    }
    // The same password again changes nothing, not even the salt.
    if (gFlag && NetPwMatches(text)) {
      gEntered = 1;
    } else {
      SetNetPwText(text);
      SetModified();
    }
    break;
  }
  Wipe(text, sizeof text);  // the typed text leaves no copy behind
}

int ViewerCmdNetPassword() { return NoteBox(235, 8008); }

NetPwDialogFn SetNetPwDialogHook(NetPwDialogFn fn) {
  HookNoteSet(__func__, fn != nullptr);
  NetPwDialogFn old = gDialog;
  gDialog = fn;
  return old;
}
