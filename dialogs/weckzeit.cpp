/**
 * @file weckzeit.cpp The alarm of the simulated clock. The alarm field and the alarm dialog that a Yes
 * opens join with the alarm dialog.
 */
#include "dialogs/weckzeit.h"

#include "objects/sound.h"
#include "platform/msgbox.h"
#include "platform/text.h"
#include "sim/edflags.h"
#include "sim/uhr.h"

void WeckAlarm() {
  // Stopped first, so that the simulation stands while the question is open.
  SetRunMode(1);
  if (SoundOpt(SOUNDOPT_GET_ON, 0) && (SoundOpt(SOUNDOPT_GET_BITS, 0) & SOUNDOPT_ALARM))
    PostSoundRequest(SLOT_ALARM, SNDREQ_SLOT);
  UhrState u;
  GetUhrState(&u);
  unsigned v[2] = {u.alarmHour, u.alarmMinute};
  wchar_t text[256];
  FormatUnsigned(text, 256, GetText(18491), v, 2);
  MsgDialog(text, GetText(18490), 346, MSG_NO_NUMBER | 2 | MSG_QUESTION);
}
