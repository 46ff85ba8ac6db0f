// Entry points of the graphic editor. Until its dialog is built they open nothing.
#include "dialogs/dlg_grafed.h"

void EditFzgGrafik(uint32_t vehicleId, int zoom) {
  (void)vehicleId;
  (void)zoom;
}

void EditSymGrafik(int code, int state, int block, int zoom, int variant) {
  (void)code;
  (void)state;
  (void)block;
  (void)zoom;
  (void)variant;
}
