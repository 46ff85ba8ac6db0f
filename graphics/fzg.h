/**
 * @file fzg.h Vehicle records and the loaded vehicle sets; the vehicle library and set-directory files
 * from which sets are read.
 */
#pragma once
#include <cstdint>

/** Id bits of vehicles and sets. */
enum : uint32_t {
  FZG_USER_SET = 0x80000000u,     // a set of a set-directory file (else of the library)
  FZG_PLACEHOLDER = 0x40000000u,  // no loaded vehicle: the remaining bits give its length
  FZG_INDEX_MASK = 15,            // the vehicle's index within its set
};

/** Vehicle flags of `FzgRec`. */
enum : uint32_t {
  FZGF_BUNDLE2 = 0x2000,  // zoom-2 pictures came from a bundle file
  FZGF_BUNDLE4 = 0x4000,  // zoom-4 pictures came from a bundle file
};

/** Set flags. */
enum : uint32_t {
  FZGS_OLDEST = 0x8000,   // read from the oldest format; refused in the library's current form
  FZGS_HIDDEN = 0x40000,  // left out of enumerations that do not ask for hidden sets
};

/** Picture slots of one zoom: 0..15 point into one owned pixel block (slot 0 its start); text of zoom 2 and 4. */
struct FzgPics {
  uint32_t* slot[16];
  const wchar_t* text;
};

/** Picture geometry of one zoom. */
struct FzgGeom {
  int32_t height;  // side view, 2..14 at zoom 1
  int32_t width;   // end view, 4..16
  int32_t depth;   // rows of the end-view second halves, 2..14 (0 in the oldest format)
};

/** One vehicle of a loaded set. */
struct FzgRec {
  int32_t length;       // 8..256 pixels at zoom 1
  FzgGeom geom[3];      // zoom 1, 2, 4 (zoom 2 and 4 zero until their pictures are loaded)
  uint8_t index;        // 0..15 within the set
  uint32_t flags;
  uint16_t markStart[3];  // pixel offset along the vehicle at zoom 1, 0xFFFF none
  uint8_t markKind[3];    // 4..13, 0xFF none
  uint16_t markLen[3];
  uint32_t textNr[5];     // library sets only; 0 none
  FzgPics pics[3];        // zoom 1, 2, 4
};

/** One loaded vehicle set; allocated with room for `count` vehicles. */
struct FzgSetRec {
  uint32_t id;
  FzgSetRec* next;
  uint32_t flags;
  union {
    uint32_t textNr;  // library set: text number of its name
    wchar_t* texts;   // user set: owned buffer, the name then five texts per vehicle, each ended by 0
  };
  uint32_t count;     // 1..16
  FzgRec fzg[16];
};

//--- The loaded-set list
/** The loaded set of a set id, or null; one-entry cache. */
FzgSetRec* FindFzgSatz(uint32_t setId);
void ResetFzgSatzCache();
FzgSetRec* GetFzgSatzList();
void SetFzgSatzList(FzgSetRec* head);
/** The vehicle of an id, or null. */
FzgRec* FindFzg(uint32_t id);
/** Length of a loaded vehicle; an id not loaded with bit 30 set gives the id without bit 30; else 0. */
uint32_t GetFzgLen(uint32_t id);
/** The vehicle's flags; an id not loaded gives 4096 with bit 30 set, otherwise 0xFFFFFFFF. */
uint32_t GetFzgFlags(uint32_t id);
/** The vehicle's five texts (null for none); 0, or 1 when it is not loaded. */
int GetFzgTexte(uint32_t id, const wchar_t* texts[5]);
/** setId | index of the n-th vehicle; 0 when the set is not loaded or n is out of range. */
uint32_t GetFzgIdByIndex(uint32_t setId, int n);
int IsFzgSatzLoaded(uint32_t setId);
/** Id of the first set of the list, 0 when none. */
uint32_t GetFirstFzgSatz();
/** Number of loaded vehicles; sets loaded and in use, vehicles in use (outs may be null). */
int CountFzgSaetze(int* sets, int* setsInUse, int* vehiclesInUse);
/** Sum of the uses of the set's vehicles; with all = 0, 1 as soon as one is used; 0 when not loaded. */
int CountFzgSatzInUse(uint32_t setId, int all);
/** Count, next set id (0 at the end) and the name in 32 columns plus terminator; 1, or 0 when not loaded. */
int GetFzgSatzInfo(uint32_t setId, int* count, uint32_t* nextId, wchar_t name[33]);
/** Description text of the vehicle's zoom-2 or zoom-4 pictures, null otherwise. */
const wchar_t* GetFzgZoomInfo(uint32_t id, int zoom);
/** Links a set in by ascending id (after sets of equal id), or at the head. */
void InsertFzgSatz(FzgSetRec* set, int atHead);
/** Unloads a set (with notify its vehicles in trains first become placeholders); 0, or 1 when not loaded. */
int UnloadFzgSatz(uint32_t setId, int notify);
/** Frees a set that is not linked: its texts and the pictures of its first min(count, n) vehicles. */
void FreeFzgSatz(FzgSetRec* set, int n);
/** Frees the pictures of one zoom (1, 2 or 4) of every vehicle of the set. */
void FreeFzgZoom(FzgSetRec* set, int zoom);
/** Unloads every set without touching the trains. */
void FreeAllFzgSaetze();

/** In a field of 32 characters: text after a TAB is moved to end in column 32, the TAB becomes a blank. */
void PadTabW(wchar_t* field);
/** The same for a field of 8-bit characters. */
void PadTabA(char* field);

//--- Vehicle library and set-directory files
/** A bounded byte source: data[pos..len). */
struct FzgBytes {
  const uint8_t* data;
  int32_t pos;
  int32_t len;
};

/** Bounded little-endian reads: false (nothing taken) when the bytes left are too few. */
bool FzgGetU8(FzgBytes* in, uint32_t* v);
bool FzgGetU16(FzgBytes* in, uint32_t* v);
bool FzgGetU32(FzgBytes* in, uint32_t* v);

/** Picture-section results beyond 0 and 3. */
enum FzgPicResult {
  FZP_OK = 0,
  FZP_SHORT = 2,        // the data end inside a section
  FZP_BAD_ARGS = 3,     // bad block or zoom
  FZP_NO_MEMORY = 14,
  FZP_COUNT_LONG = 41,  // a packed section's word count exceeds the bytes left
  FZP_WORDS_SHORT = 42, // a packed section's words end before its picture is full
};

/**
 * Reads the picture sections of one zoom from in into a fresh pixel block of block (the old one is
 * freed) and sets slots 0..15 (absent slots alias their stand-ins) and word 16 to a copy of text when
 * given. 0, 3 bad block or zoom, or an `FzgPicResult`.
 */
int ReadFzgPictures(int version, int subversion, FzgPics* block, const wchar_t* text, int doors2, int doors1,
                    int reversed, int endReversed, int depth, int width, int height, int length, int zoom,
                    FzgBytes* in);
/** Reads one set record (after its key) of version 0x3830 on and links it in; 0 or the body's codes. */
int ReadFzgSatzBody(uint32_t id, int atHead, int version, FzgBytes* in);
/** Reads the set of a set id from its file; 0 loaded, 11 already loaded, other codes: failure. */
int ReadFzgSatz(uint32_t id, int atHead);
/** 0 when the vehicle library opens with its header and index in a form its sets are read from, else the failure's code. */
int CheckFzgLibrary();
/** Loads the set of a vehicle id: 0 loaded or already loaded; 1 a library set failed; 2 a user set failed; 4 out of memory. */
int LoadFzgSatz(uint32_t id, int atHead);
/**
 * Finds the set at or after *id in file 0 (library) or 1..100 whose flags meet kindMask: 0 found
 * (*id, name in 32 columns, nextId), 4 no further set, 2 bad file, 1 file number out of range, 5 no name.
 */
int EnumFzgBib(uint32_t* id, wchar_t name[33], uint32_t kindMask, int withHidden, uint32_t* nextId, int file);
/** The library's translation of a vehicle id of an old layout (from 0x10000 up), the id of a user set, or an error code below 8. */
uint32_t MapOldFzgId(uint32_t id);

//--- Hooks set at start-up
/** The name of set-directory file f (1..100) into buf (260 characters); 0, or nonzero when it has none. */
typedef int (*FzgSetFileFn)(int f, wchar_t* buf);
/** Default: no set-directory file has a name. */
void SetFzgSetFileHook(FzgSetFileFn fn);
/** The name of set-directory file f (1..100) through the hook; 0, or nonzero when it has none. */
int GetFzgSetFileName(int f, wchar_t* buf);

/** What the report of a set that could not be loaded shows. */
struct FzgReport {
  const wchar_t* caption;  // "Error No. 623"
  uint32_t textId;         // 5502 user set, 5503 library set
  const wchar_t* fileLine; // the set-directory file, empty for the library
  const wchar_t* detail;   // position or set number and the result
  int help;                // help number
};
/** Shows the report; 1 when the user asked for no further reports. */
typedef int (*FzgReportFn)(const FzgReport* r);
/** Default: the report goes to a numbered error box. */
void SetFzgReportHook(FzgReportFn fn);
/** Turns the reports on again and forgets the file reported last (tests, a new program run). */
void ResetFzgReports();
