/**
 * @file inifile.h The options file: where it lives, its reader and writer, the section of each
 * program version, the keys in their fixed order, and the file module's own options.
 */
#pragma once
#include <string>
#include <vector>

//--- The file module's start and the options file

/** The file module's start: the data-file tables emptied, then the options file located and read. */
void FileModInit();
/** Locates, reads or replaces the options file (a first start writes the defaults silently). */
void InitIniFile();
/** Every option of the file back to its default. */
void SetDefOptions();
/**
 * Reads the options file: 0 read, 1 missing (or not convertible), 3 a value is malformed (the values
 * set before it stay set). zoom (may be null) gets the graphics zoom of "Zoom2", 0 when the read
 * stopped before it.
 */
int ReadIniFile(int* zoom);
/**
 * Writes the options file, replacing the old one only once the new one is complete: 0 written; 3 not
 * written because this process is a second instance; other values the stream writer's error (a busy
 * writer is a write error, 4).
 */
int WriteIniFile();
/** Writes the options file and reports: note 211 in a second instance, error 213 on a write error. */
void SaveIniNow();

/** The name of the options file in its folder (start-up sets it from switch I=); null keeps it. */
void SetIniFileName(const wchar_t* name);
const wchar_t* GetIniFileName();
/** 1: this process is a second instance and never writes the options file. */
void SetIniSecondInstance(int on);
/** Option "O": 1 the options file is written at shut-down. */
int GetIniOnExit();
void SetIniOnExit(int on);

/** What the options need of the application above the file module (null members: the defaults). */
struct IniAppHooks {
  int (*frameRate)(int value);                // key FrameRate: -1 reads, 1..60 sets; the rate in force
  int (*getEndeF)();                          // key EndeF; null: on
  void (*setEndeF)(int on);
  void (*autoSaveRestart)(int seconds);       // the autosave countdown starts again
  int (*addRecentFile)(const wchar_t* path);  // null empties the list
  const wchar_t* (*getRecentEntry)(int i);    // 0 newest .. 31; null or "" unused
  void (*setRecentCount)(int n);              // entries the menu shows
  void (*hotKeyDefaults)();                   // unbound hot keys get their default bindings
  int (*maxZoom)(int zoom);                   // 1, 2, 4 load the graphics up to it, 0 reads; the zoom loaded
  /** The clock window's control (op 0 query, 3 open, 5 store the rectangle); 1 closed, 3 open. */
  int (*uhrWndCtl)(int op, int* x, int* y, int* height, int* width);
  int (*hotKeyClear)();                       // every hot-key entry unset
  /** The hot-key table (the shell's functions of the same names). */
  int (*getHotKey)(int entry, int* mods1, int* key1, int* key2, int* mods2);
  int (*setHotKey)(int entry, int first, int mods, int key);
  int (*formatHotKeyOpt)(int entry, int binding, wchar_t* key, int keyCap, wchar_t* value, int valueCap);
  int (*parseHotKeyOpt)(const wchar_t* key, const wchar_t* value, int* entry, int* binding, int* mods, int* vk);
};
/** Sets the hooks (copied; null: none). */
void SetIniAppHooks(const IniAppHooks* hooks);
void GetIniAppHooks(IniAppHooks* out);

/**
 * The options files of earlier installations offered at a first start, in the order tried; null (or
 * n 0) puts back the fixed paths. Kept as given: the caller keeps the texts alive.
 */
void SetEarlierIniPaths(const wchar_t* const* paths, int n);

//--- The file module's own options

/** The blank warning of file names: mode 1 on, 2 off, other values read; 1 on, 2 off. */
int OptWarnBlank(int mode);
/** Extraction mode of embedded data files: modes 1 and 2 set it, other values read; 1 or 2. */
int OptAddOnList(int mode);
/**
 * Recent files shown and the test option: count 0..32 sets both, other counts read. Returns the count,
 * with bit 31 set when the test option (drop entries whose file is gone) is on.
 */
int OptRecentFiles(int count, int test);
/** Autosave option bits (1 only when modified, 2 count simulated seconds); interval (may be null) in seconds. */
int GetAutoSave(int* interval);
/** 0 set and the countdown restarted; 1 refused (interval neither 0 nor 1..86399), nothing changes. */
int SetAutoSave(int options, int interval);

//--- The reader of the profile format (no system calls)

/** Longest value handed on; longer values are cut. */
const int INI_VALUE_MAX = 299;

/** One options text split into sections and keys. */
struct IniDoc {
  struct Entry {
    std::wstring section, key, value;
  };
  std::vector<Entry> entries;
  bool damaged = false;  ///< the bytes were not text (a cut UTF-16 file, a binary file)
};
/** Splits a text into its entries: "[section]" lines, "key=value" lines; ';' lines are comments. */
void IniParseText(const wchar_t* text, size_t len, IniDoc* doc);
/**
 * Decodes the bytes of an options file (FF FE: UTF-16 little-endian; EF BB BF: UTF-8; else the ANSI
 * code page) and parses them. A text with NUL characters, or UTF-16 with an odd byte count, is damaged.
 */
void IniParseBytes(const unsigned char* bytes, size_t n, IniDoc* doc);
/**
 * The value of key in section (both found ignoring case), enclosing double quotes removed and cut to
 * INI_VALUE_MAX characters: 1 found, 0 missing (value empty).
 */
int IniGet(const IniDoc& doc, const wchar_t* section, const wchar_t* key, std::wstring* value);
/** 1 when the section holds at least one key. */
int IniSectionHasKeys(const IniDoc& doc, const wchar_t* section);

/**
 * Sets the options from a parsed file as `ReadIniFile` does (section choice, reading order): 0, or 3
 * at the first malformed value. zoom as `ReadIniFile`.
 */
int IniApply(const IniDoc& doc, int* zoom);
/** The file's text as written: comment line, section header and every key line, each ending in LF. */
std::wstring IniComposeText();
