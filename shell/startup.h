/** @file startup.h Start-up and shut-down of both programs. */
#pragma once
#include "platform/text.h"
#include <windows.h>

/** Start error codes of the module start (shown as "Initialization error #code"). */
enum StartError {
  SE_NETZ = 1,         // the raster could not be made
  SE_HELP = 8,         // the help control did not start
  SE_FILE = 9,         // the file buffers could not be made
  SE_LIN = 12,         // the line table could not be made
  SE_TEXT = 14,        // the text tables could not be made
  SE_LNG_MISSING = 71, // main language file: cannot be opened, read, or its content is wrong
  SE_LNG_READ = 72,
  SE_LNG_FORMAT = 73,
  SE_LNV_MISSING = 74, // second language file: likewise
  SE_LNV_READ = 75,
  SE_LNV_FORMAT = 76,
  SE_CPU = 80,         // the processor is older than a Pentium
};

/** Program entry of both programs (`zorvsim`, `zorvview`). */
int WINAPI WinMain(HINSTANCE inst, HINSTANCE prev, LPSTR cmdLine, int show);

/** Registers the program's window classes; non-zero when all succeeded. */
int RegisterWndClasses(HINSTANCE inst);
/** The start-up sequence; 1 to enter the message loop, 0 to end the program. */
int StartUp(HINSTANCE inst, int show);
/**
 * Reads the process command line (`ParseCmdLine`), takes a language switch as the start language
 * and shows the usage box on a wrong line. Every out may be null; names have room for 260
 * characters. Returns the `CmdLineFlag` bits.
 */
int ParseCommandLine(wchar_t* program, wchar_t* layout, wchar_t* ini, int* view, int* titlePic);
/** Starts every module in the fixed order; 0, or the start error of the first that failed. */
int InitModules();
/**
 * Loads the language file that the options name for a table (main 1, second 0); one that does not load gives
 * the table's name back to def.
 */
void LoadOptionLang(int main, const wchar_t* def);
/** Frees every module in the fixed order. */
void FreeModules();
/** Shows the start error box for code, runs `FreeModules`; returns 1. */
int ShowStartError(int code);
/** Caption and text of the start error box for code in language lang (buffers of cap characters). */
void StartErrorText(int code, int lang, wchar_t* caption, wchar_t* text, int cap);
/**
 * The main window's destroy handling: closes the pump, stops the threads and windows, shows
 * the closing message, frees every module and posts the quit message. Runs once; later calls
 * do nothing.
 */
void ShutDown();

/** Shows the closing message when the closing-message flag is set. */
void ShowClosingMessage();
/** Text of the closing message after a run of seconds; the run time is named from 1504 seconds on. */
void ClosingMessageText(long long seconds, wchar_t* buf, int cap);
/** Sets (0 or 1) and reads the closing-message flag (options key "EndeF"). */
void SetEndeF(int flag);
int GetEndeF();

// `FormatUnsigned` formats language texts with numbers (platform/text.h).

/** Processor class: 386, 486, 586, 686 on the Intel architecture, 1000 on any other. */
int GetCpuClass();
/** The class of an architecture and processor type as the system reports them. */
int CpuClassOf(int architecture, unsigned processorType);

/**
 * Folder and name of the options file: given (the name of switch I=, null without it) made a
 * full path and split; when it cannot be made full, the program folder. Without I=, or with an
 * empty name, the folder is empty and the name defName. Buffers of 260 characters.
 */
void SplitOptionsPath(const wchar_t* given, const wchar_t* programFolder, const wchar_t* defName, wchar_t* folder,
                      wchar_t* name);

/** The program instance. */
HINSTANCE GetAppInstance();
/** 1 when another instance was running at start: it shows "(2)" and never writes the options file. */
int IsSecondInstance();
/** Language index of the built-in start-up texts: 0 English, 1 German, 2 French, 3 Dutch, 4 Polish, 5 Spanish. */
int GetStartLang();
/** The tooltip window of the status fields, 0 when it could not be made. */
HWND GetToolTipWnd();
/** Name and extension of the program file. */
const wchar_t* GetProgramFileName();
/** Name of the options file inside folder 1. */
const wchar_t* GetOptionsFileName();
/** Title-picture number of switch TNR=, -1 when not given. */
int GetTitlePicture();
/** View of the first edit window: 0 keep the stored one, 1 or 2 from switch Z=N1 / Z=N2. */
int GetFirstWndView();

/**
 * Installs the hooks through which the lower layers reach the higher ones: the start-up rows of the
 * wiring table (shell/wiring.cpp), top to bottom. Start-up calls it first.
 */
void InstallLayerHooks();
/** Enters the commands that modules below the shell carry out in the dispatcher's table. */
void InstallCommands();
/** The commands behind the indicator letters of the status strip (part of `InstallCommands`). */
void InstallIndicatorCommands();
