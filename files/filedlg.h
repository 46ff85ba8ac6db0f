/** @file filedlg.h The file dialog wrapper's options. */
#pragma once

/** Style of the file dialogs (key "DateiDlg"): 'X' explorer style, 'N' the program's own layout. */
wchar_t GetFileDlgStyle();
/** 0 set; 1 refused (neither 'X' nor 'N'), nothing changes. */
int SetFileDlgStyle(wchar_t style);
