/**
 * @file sound.h The sound catalogue ("zorv.skf" in the sound folder), the sound settings and playback:
 * play requests posted to the main window and played there through the multimedia control interface.
 */
#pragma once
#include <windows.h>
#include <mmsystem.h>

#include <cstdint>

/** Limits of the catalogue. */
enum : int {
  SOUND_NR_MAX = 9999,   // sound numbers 1..9999
  SOUND_NAME_MAX = 100,  // characters of a wave file name
  SOUND_SLOTS = 13,      // event slots
  SOUND_LINE_MAX = 200,  // characters of a catalogue line
};

/** The event slots, indexed by their codes ("ACL", "DP1" ... "LCY"). */
enum SoundSlot : int {
  SLOT_CLICK = 0,  // "ACL"
  SLOT_DP1 = 1,    // "DP1".."DP3": the event log filling up
  SLOT_DP2 = 2,
  SLOT_DP3 = 3,
  SLOT_ALARM = 4,  // "AST"
  SLOT_THN = 5,    // train sounds: point
  SLOT_TBL = 6,    // arrival
  SLOT_TST = 7,    // pre-departure
  SLOT_TPS = 8,    // start
  SLOT_TAR = 9,    // running
  SLOT_LC1 = 10,   // level crossings
  SLOT_LC2 = 11,
  SLOT_LCY = 12,
};

/** The play request the main window receives: wParam a sound number or slot, lParam these flags. */
const UINT WM_SOUND_REQUEST = WM_USER + 5;
enum : LPARAM {
  SNDREQ_SLOT = 1,    // wParam is an event slot 0..12
  SNDREQ_DISTANT = 2, // play the second wave file (the source is only near a view)
};

/** One catalogue sound. */
struct SoundRec {
  SoundRec* next;
  int32_t number;  // 1..9999
  int32_t length;  // ms, at least 1
  wchar_t wave1[SOUND_NAME_MAX + 1];
  wchar_t wave2[SOUND_NAME_MAX + 1];  // empty: none
};

/** One range of vehicles with its running sound. */
struct SoundRange {
  SoundRange* next;
  int32_t firstSet, firstFzg;  // vehicle index 0..15, -1 any
  int32_t lastSet, lastFzg;
  int32_t sound;
};

//--- Settings (options keys "KrawallOpt" and "RadauOpt")

/** Sound option bits. */
enum : int {
  SOUNDOPT_CLICK = 0x01,    // 'H' the click of user actions
  SOUNDOPT_T = 0x02,        // 'T' the event log's sound
  SOUNDOPT_ALL_ZUG = 0x04,  // 'Z' every train sounds
  SOUNDOPT_A = 0x08,        // 'A' animated symbols' sounds
  SOUNDOPT_SIGNAL = 0x10,   // 'B' signal sounds
  SOUNDOPT_ALARM = 0x20,    // 'S' the alarm
  SOUNDOPT_FOLLOWED = 0x40, // 'V' the followed train sounds
};
/** What `SoundOpt` does. */
enum SoundOptReq {
  SOUNDOPT_GET_ON,   // sound on (1) or off (0)
  SOUNDOPT_SET_ON,   // value 0 off, else on
  SOUNDOPT_FLIP_ON,  // the switch of command 556
  SOUNDOPT_GET_BITS,
  SOUNDOPT_SET_BITS,
};
/** Reads, sets or flips the sound switch, reads or sets the option bits; answers the value now in force. */
int SoundOpt(int request, int value);

//--- Catalogue

/** Reads the catalogue from the sound folder: 0 read (errors shown and skipped), 1 it cannot be opened. */
int LoadSkf();
/** Every slot -1 and the catalogue emptied (the range lists stay). */
void FreeSkf();
/** Frees the five range lists. */
void FreeSoundRanges();
/** Every slot -1 and the alias counter back to 1: the module's start. */
void SoundSlotsInit();
/** The catalogue entry, null for a number outside 1..9999 or not listed. */
const SoundRec* FindSound(int number);
/**
 * Adds a sound in number order: 0; 1 number outside 1..9999, 2 already listed, 3 length below 1, 4 wave 1
 * empty, 5 wave 1 too long, 6 wave 2 too long, 7 out of memory.
 */
int AddSound(int number, int length, const wchar_t* wave1, const wchar_t* wave2);
/** The length in ms, 0 when the sound is not listed. */
int GetSoundLen(int number);
/** The number in an event slot, -1 for none or a slot outside 0..12. */
int GetSoundSlot(int slot);
/** Sets an event slot (a number outside 1..9999 stands for none); 1 for a slot outside 0..12. */
int SetSoundSlot(int slot, int number);
/** Slot of a three-letter event code (exact case), -1 none. */
int SoundSlotOfCode(const wchar_t* code);
/** Adds a copy of the entry at the head of the list of slot 5..9: 0; 1 out of memory; 2 not such a slot; 3 overlap. */
int AddSoundRange(const SoundRange* entry, int slot);
/** The first entry of the list of slot 5..9 that covers the vehicle, null none. */
const SoundRange* FindSoundRange(int set, int fzg, int slot);
/**
 * The running sounds of a vehicle, paired by position with the train's sounds (point, running, start,
 * pre-departure, arrival): each given out gets the first covering range's sound, else its slot's number.
 * 1 (nothing written) when sound is off or neither option bit 0x04 nor 0x40 is set, else 0.
 */
int GetFzgSounds(int set, int fzg, int* thn, int* tar, int* tps, int* tst, int* tbl);

//--- Playback

/** The main window, to which requests are posted and which gets the end notifications; null none. */
typedef HWND (*SoundWndFn)();
/** Start-up sets the main window's getter; null: no window, nothing is posted or played. */
void SetSoundWndHook(SoundWndFn fn);
/** The MCI send of the `Nu` layer; tests record the commands in its place. */
typedef MCIERROR (*MciSendFn)(MCIDEVICEID dev, UINT msg, DWORD_PTR flags, DWORD_PTR param);
/** Sets the MCI send (null: `NuMciSendCommand`); returns the former one. */
MciSendFn SetMciSendHook(MciSendFn fn);
/** Whether mouse or keyboard input waits in the queue (default: the system's input-state test). */
typedef int (*InputWaitingFn)();
/** Sets the input test (null: the default); returns the former one. */
InputWaitingFn SetSoundInputHook(InputWaitingFn fn);

/** Posts a play request to the main window; 1 posted, 0 no window. */
int PostSoundRequest(int numberOrSlot, int flags);
/**
 * A sound source at a cell: when sound is on, the option bit is set and the cell is audible, posts the
 * slot's request with the first (audible 1) or second (2) wave file; 1 posted, else 0.
 */
int PostCellSound(int x, int y, int z, int slot, int optBit);
/** The click that acknowledges a user action (sound on, option bit 0x01, the main window exists). */
void PlayClick();
/** The main window's handling of a play request: dropped while input waits, else played; 1 played. */
int HandleSoundRequest(WPARAM wp, LPARAM lp);
/** Plays a request: open, play with notification to the main window; a failure is dropped silently. */
void PlayWav(WPARAM wp, LPARAM lp);
/** Closes a sound device after its end notification. */
void CloseSoundDevice(UINT device);
/** Closes every device the program opened. */
void CloseAllSoundDevices();
