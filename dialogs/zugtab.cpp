// The train table. Until it is built the commands show nothing and the export writes no train section.
#include "dialogs/zugtab.h"

void CmdZugTabelle(uint32_t lineId) { (void)lineId; }

void ZugTabelle(const wchar_t* pattern, uint32_t depot, uint32_t track, uint32_t weekdayMask, uint32_t vehicle) {
  (void)pattern;
  (void)depot;
  (void)track;
  (void)weekdayMask;
  (void)vehicle;
}

int ExportZugTabelle(wchar_t sep, int withNotes) {
  (void)sep;
  (void)withNotes;
  return 0;
}
