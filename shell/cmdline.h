/** @file cmdline.h The program's command line: a layout name and the start switches. */
#pragma once

/** Bits of the parse result (`CmdLineFlags`). */
enum CmdLineFlag {
  CL_ERROR = 1,    // wrong command line: the usage box is shown and the program ends
  CL_NODEMO = 2,   // switch N: no demo layout
  CL_NOTITLE = 4,  // switch Q: no title screen
  CL_FILE = 8,     // a layout file name was given
  CL_TNR = 16,     // switch TNR=n: title picture n
  CL_STOP = 64,    // switch STOP
  CL_VIEW = 128,   // switch Z=N1 or Z=N2
  CL_INI = 256,    // switch I="file"
};

/** Longest command line taken, in characters without the terminator; a longer one is refused. */
const int CMDLINE_MAX = 281;
/** Longest program path, layout name and options-file name, in characters without the terminator. */
const int CMDLINE_NAME_MAX = 259;

/** What the command line asks for. Names are empty when not given. */
struct CmdLineArgs {
  wchar_t program[CMDLINE_NAME_MAX + 1];  // program path as the command line gives it
  wchar_t layout[CMDLINE_NAME_MAX + 1];   // layout file name
  wchar_t ini[CMDLINE_NAME_MAX + 1];      // options-file name of switch I=
  int view;                               // first-window view 1 or 2 (Z=N1, Z=N2), 0 keep the stored view
  int titlePic;                           // title-picture number of TNR=, -1 when not given
  int lang;                               // language index of a language switch, -1 when none
};

/**
 * Parses a command line (program path first, as the system gives it) without showing anything.
 * Returns the `CmdLineFlag` bits; CL_ERROR alone when the line is wrong (the language of a
 * language switch is still reported, so that the usage box can speak it).
 */
int ParseCmdLine(const wchar_t* line, CmdLineArgs* out);

/** Language index 0..5 (English, German, French, Dutch, Polish, Spanish) of a system language id. */
int LangFromLangId(unsigned langId);
