/**
 * @file symfile.h Symbol picture files: the bundles behind an index, the per-symbol files named after the
 * symbol they hold, their folders and the order in which the symbol table is filled from them.
 */
#pragma once
#include <cstdint>

/**
 * The layout's data-file tables as this module needs them (the tables belong to the layout files above
 * this layer). Getters: 0 and the name (260 characters) or 1 out of range; finders: as the tables'.
 * Without hooks no layout file has a name and no name is found.
 */
struct SymFileTableHooks {
  int (*getGrSym)(int n, wchar_t* buf);      // n 1..20
  int (*getUserSym)(int n, wchar_t* buf);    // n 1..110
  int (*getUserElem)(int n, wchar_t* buf);   // n 1..60
  int (*findGrSym)(const wchar_t* name);     // 1..20, -1
  int (*findUserSym)(const wchar_t* name);   // 0..109, -1
  int (*findUserElem)(const wchar_t* name);  // 1..60, -1
};
/** Sets the hooks (copied); null clears them. */
void SetSymFileTableHooks(const SymFileTableHooks* hooks);

/** The folder (DirId) of a symbol's per-symbol files; 100 none. */
int GetSymDirId(uint32_t code, int user, int zoom, int alternative);

/**
 * Reads a per-symbol file name. bank nonzero: a layout symbol (layout folder), looked up among the user
 * element-graphic files (userElem), the graphic-symbol sets (set) or the user banks; else a program
 * symbol. 0, or the error code of the name (1..40).
 */
int ParseSymGrafikName(const wchar_t* name, int bank, int userElem, int* alternative, int* zoom, int* variant,
                       int* block, int* state, uint32_t* code, int set);
/**
 * The per-symbol file name of a picture (name: 260 characters; zoom 0 gives no extension). 0 a program
 * symbol; 1 a layout symbol whose data file has a name; 3 one whose data file has none; 2 bad code or zoom.
 */
int MakeSymGrafikName(uint32_t code, int state, int block, int alternative, int zoom, wchar_t* name, int variant);

/** Most bytes of a picture file read whole. */
const int32_t SYM_FILE_MAX = 0x4000000;

/**
 * Reads the bundle name + zoom digit from a folder into a new block (*data, free with `MemFree`). The
 * length; 0 missing or empty; -1 bad arguments; -2 open or read error (also a file above SYM_FILE_MAX);
 * -4 no memory.
 */
int32_t ReadSymBundleFile(int dirId, const wchar_t* name, int zoom, uint8_t** data);
/** The same for a per-symbol file in its symbol's folder; the zoom is the name's last character. */
int32_t ReadSymGrafikFile(const wchar_t* name, uint32_t code, int user, uint8_t** data, int alternative);

/**
 * Loads the images of a bundle read whole. file: -1 the program's bundles; 0..19 graphic-symbol set
 * file + 1 (setFlag); 1..60 user element-graphic file (userElemFlag); else user bank 0..109. 0 the end
 * entry reached; 9 an entry or section beyond the end; 4 bad magic or zoom; 14 no memory; -1 bad
 * arguments; or the result of the first failing image (reported; the images before it stay loaded).
 */
int LoadSymBundle(const uint8_t* data, int32_t length, int zoom, int file, int setFlag, int userElemFlag,
                  int alternative);
/**
 * Loads the per-symbol files of one folder: wFlag the element symbols, alternative the alternative
 * pictures, else file -1 the special symbols or the layout file (0..19 set, 0..59 user element graphic,
 * 0..109 bank). 0 loaded, none failed; -2 none loaded; -3 one failed (reported); -4 no memory; -1 bad arguments.
 */
int LoadSymGrafikDir(int zoom, int wFlag, int alternative, int file, int setFlag, int userElemFlag);
/**
 * Loads the symbol pictures of a zoom: which -1 the program's, -2 those and every set and bank, 0..19
 * with setFlag one set, 0..109 one bank. 0; 1 a set or bank of which nothing loaded because its pictures
 * failed (each reported; a set or bank that loaded some keeps them and counts as loaded); 5 the one set or
 * bank asked for loaded nothing (also bad arguments).
 */
int LoadSymGrafiken(int zoom, int which, int progress, int setFlag, int skipBundles);
/**
 * User element-graphic file n (1..60) at a zoom: 0 something loaded; 5 nothing; 1 nothing loaded because its
 * pictures failed; 2 bad n; 3 no name.
 */
int LoadUserElemGrafik(int zoom, int n);
/** Message 621 for a picture that did not load. */
void ReportSymLoadError(int zoom, int result, uint32_t code, int alternative, int state);
