/** @file netpw.cpp Layout password: its flag and forms (the dialogs and the scrambling join later). */
#include "files/netpw.h"

#include <cstring>

namespace {

int gFlag = 0;
char gStored[NETPW_FORM_MAX + 2] = "";   // indexes 0..16 from the file and a terminator
char gEntered[NETPW_FORM_MAX + 2] = "";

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

void ClearNetPwEntered() { memset(gEntered, 0, sizeof gEntered); }

int AskNetPassword() {
  if (!gFlag) return 0;
  if (gEntered[0] && _stricmp(gEntered, gStored) == 0) return 0;
  return 1;
}
