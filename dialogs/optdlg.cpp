/** @file optdlg.cpp The runner of the option dialogs. */
#include "dialogs/optdlg.h"

namespace {
OptDlgRunFn gRunner = nullptr;
}  // namespace

OptDlgRunFn SetOptDlgRunner(OptDlgRunFn fn) {
  OptDlgRunFn old = gRunner;
  gRunner = fn;
  return old;
}

int RunOptDialog(HWND parent, int templ, DLGPROC proc, DlgDesc* desc) {
  return gRunner ? gRunner(parent, templ, proc, desc) : RunDialog(parent, templ, proc, desc);
}
