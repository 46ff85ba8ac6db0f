// The symbol replace chooser. Until its dialog is built nothing is replaced.
#include "dialogs/dlg_waehle.h"

int WaehleElementIEE() { return 1; }
