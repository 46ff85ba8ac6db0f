// The vehicle list. Until the dialog is built it chooses nothing.
#include "dialogs/fzgliste.h"

uint32_t FzgListe(int m) {
  (void)m;
  return 0;
}
