/** @file event.h The simulation event log: a fixed list of noteworthy happenings, the reactions per kind and the stop flags. */
#pragma once
#include <cstdint>

/** Entries the list holds at most. */
const int EVENT_LIST_MAX = 500;
/** Event kinds 1..EVENT_KINDS. */
const int EVENT_KINDS = 29;
/** Text of kind k is EVENT_TEXT_BASE + k. */
const int EVENT_TEXT_BASE = 4500;
/** The reactions of a kind. */
enum EventReaction { EVR_IGNORE = 0, EVR_LOG = 1, EVR_STOP = 2 };
/** Global flag bits. */
enum EventFlag { EVF_STOP_ALL = 1, EVF_STOP_REACTION = 2, EVF_STOP_FULL = 4 };
/** Results of `AddEvent`. */
enum EventAddResult { EVA_STORED = 0, EVA_IGNORED = 1, EVA_DUPLICATE = 2, EVA_FULL = 3 };
/** The option bit (of the sound options, letter 'T') that lets a stored event ring. */
const int EVENT_SOUND_BIT = 0x02;

/** One entry of the list. */
struct EventRec {
  uint32_t kind;         // 1..29
  uint32_t day;          // day number of the clock when stored
  uint8_t weekday;       // 1..7
  uint8_t hour, minute, second;
  uint32_t trainNumber;  // 0 none
  uint32_t x, y;         // 0..65535
  int32_t z;             // -4..0
  uint32_t lineId;       // home line, 0 none
  uint32_t lineId2;      // current line, 0 none
  uint32_t ref;          // meaning depends on the kind
};

/** 0 stored, 1 kind ignored, 2 duplicate, 3 list full (only logged). */
int AddEvent(int kind, int x, int y, int z, uint32_t lineId, uint32_t lineId2, uint32_t trainNumber, uint32_t ref);
/** Empties the list, clears the "new" flag and repaints the indicator. */
void ClearEventList();
/**
 * While a layout load runs, the list of the layout in hand is kept aside, so that a failed load gives it
 * back: `EventListPutBack` puts the kept list in place (and repaints the indicator), `EventListDropAside`
 * forgets it once the load succeeded.
 */
void EventListKeepAside();
void EventListPutBack();
void EventListDropAside();
/** Removes entry index (later ones move down); repaints the indicator when repaint is non-zero. */
void DelEvent(int index, int repaint);
int GetEventCount();
/** The entry, null for an index outside the list. */
const EventRec* GetEvent(int index);
/** 1 while stored events have not been shown yet. */
int IsEventListNew();
/** Clears the "new" flag (the list is being shown) and repaints the indicator. */
void MarkEventListSeen();
int GetEventFlags();
/** 0, or 1 (nothing changed) for a value above 7. */
int SetEventFlags(int value);
/** The reaction to events of kind 1..29: 0 ignore, 1 log, 2 log and stop; 0 for any other kind. */
int GetEventReaction(int kind);
/** 0; 1 kind outside 1..29; 2 reaction above 2. */
int SetEventReaction(int kind, int reaction);
/** Flags 0, every reaction 1. */
void ResetEventReactions();
/**
 * The text of an event into text (room for EVENT_TEXT_MAX units); timeText (may be null, room for 9 units)
 * receives the departure time of kind 26. Answers the length of text plus 1.
 */
int FormatEventText(int kind, int x, int y, int z, int hour, int minute, int second, int32_t ref, wchar_t* text,
                    wchar_t* timeText);
/** Room for a formatted event text, in units with the terminator. */
const int EVENT_TEXT_MAX = 320;

/** Block hooks: entries inside the box move, are mapped or are deleted; entries pushed off the layout go. */
int MoveEventBlock(int x1, int y1, int z1, int x2, int y2, int z2, int dx, int dy, int dz);
int StretchEventBlock(int x1, int y1, int z1, int x2, int y2, int z2, int xNum, int xDen, int yNum, int yDen);
int DelEventBlock(int x1, int y1, int z1, int x2, int y2, int z2);

/** Repaints the status-bar indicator (through the hook the window layer sets; nothing by default). */
void PaintEventIndicator();
typedef void (*EventIndicatorFn)();
/** Sets the indicator painter; returns the former one. */
EventIndicatorFn SetEventIndicatorHook(EventIndicatorFn fn);
