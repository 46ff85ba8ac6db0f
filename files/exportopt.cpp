/** @file exportopt.cpp Options of the list and picture exports; their dialogs and exports read them. */
#include "files/exportopt.h"

#include "dialogs/dlg_exportopt.h"

namespace {
// Keeps the list and picture export options in file-level variables behind getters and setters.
// The two commands edit local copies in a dialog and store them only when it returns 2.
int gListBits = LISTEXP_DEFAULT;
wchar_t gListSep = L' ';
int gPixMode = 1;
int gPixCells = 1;
}  // namespace

int GetListExportOpt(wchar_t* sep) {
  if (sep) *sep = gListSep;
  return gListBits;
}

void SetListExportOpt(int bits, wchar_t sep) {
  gListBits = bits;
  gListSep = sep < 32 ? L' ' : sep;
}

int GetPixExportOpt(int* cells) {
  if (cells) *cells = gPixCells;
  return gPixMode;
}

int SetPixExportOpt(int mode, int cells) {
  // Masked before the zero test, so 0x10000 is refused as mode 0.
  mode &= 0xFFFF;
  if (mode == 0 || cells < 1 || cells > 16) return 1;
  gPixMode = mode;
  gPixCells = cells;
  return 0;
}

int CmdPixExportOpt(HWND parent) {
  int cells = 1;
  int mode = GetPixExportOpt(&cells);
  const int rc = PixExportOptDialog(parent, &mode, &cells);
  if (rc != 2) return rc;
  SetPixExportOpt(mode, cells);
  // Read back, so after a refused set the caller gets the cells still in force.
  GetPixExportOpt(&cells);
  return cells;
}

void CmdListExportOpt(HWND parent) {
  wchar_t sep = L' ';
  int bits = GetListExportOpt(&sep);
  if (ListExportOptDialog(parent, &bits, &sep) == 2) SetListExportOpt(bits, sep);
}
