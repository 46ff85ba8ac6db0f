/**
 * @file netver.h The named versions of the layout file, one line per change of form, oldest first.
 * Every chunk reader compares against these names. Never reorder or renumber a line: files in the
 * users' hands carry these numbers.
 */
#pragma once
#include <cstdint>

enum NetVer : uint16_t {
  NV_MAGIC = 0x3300,           // the magic follows the version's high byte
  NV_OLDEST = 0x3400,          // the oldest file read; read raw throughout, no low byte
  NV_CODED = 0x3500,           // the body is run-length coded, a low byte completes the version; the
                               // raster's u16 tile count, the flat form only when the marker is not 255
  NV_RP_ACTION = 0x3500,       // switch chunk: an old Rp record's action word is its decision word
  NV_DEP_RECORDS = 0x3501,     // depots: one record per track (were 99 fixed slots of 4-character names)
  NV_GENL_GRID = 0x3501,       // general chunk: the raster grid (hidden until the shown letter)
  NV_WEI_GEOMETRY = 0x3502,    // switches: directions stored (were taken from the cell's symbol)
  NV_WEI_TYPES = 0x3503,       // switches: current type numbers, six list counts, u16 counts of type 11
  NV_TP_DIRS = 0x3504,         // Tp points: directions, line, order, queue and positions stored (directions
                               // were the flags' high byte)
  NV_LIN_NAME12 = 0x3505,      // line names of 12 single-byte characters (were 6, right-aligned); cell
                               // codes renumbered, codes from 460 became special and user symbols
  NV_TP_NAME16 = 0x3505,       // Tp points: names of 16 single-byte characters (were made at load)
  NV_DEP_SIGANL = 0x3505,      // depots: 8 more bytes, an installation, an exit speed
  NV_GENL_TABLES = 0x3505,     // general chunk: the user-symbol banks and a vehicle set (were none)
  NV_SIG_FLAGS16 = 0x3505,     // signals: an embedded element's flags are a u16 (were a u8)
  NV_WEI_NUMBERED = 0x3506,    // switches: every switch carries its number (were numbered at load)
  NV_SIG_NR_REQUIRED = 0x3506, // signals: an installation number 0 is an error (was: the next free number)
  NV_OBJ_COUNT16 = 0x3506,     // stops, slow-speed spots: a u16 count (was a byte length, 6 bytes a record)
  NV_GENL_START = 0x3506,      // general chunk: the start position and the grid's shown letter
  NV_RP_TIMES = 0x3507,        // switch chunk: an old Rp record's times and wait
  NV_DEP_DIR16 = 0x3507,       // depots: the direction in a word of its own; no marker 99 after the tag
  NV_GENL_BLOCK = 0x3508,      // general chunk: the block corners and the alarm (were fixed)
  NV_USER72 = 0x3509,          // before it, cell codes from 0xF000 stay as they are in the 0x3845 step
  NV_GENL_DAYNIGHT = 0x3509,   // general chunk: the day/night times
  NV_CODES_3750 = 0x3750,      // variant bit 0x200 for several track kinds
  NV_SIG_HOLD_SECONDS = 0x3750, // signals: the hold time is a u32 in seconds (was u16 minutes and a dropped u16)
  NV_GENL_SECONDS = 0x3750,    // general chunk: clock second and hundredths (were tenths); names in the
                               // ANSI code page (were OEM); up to 110 banks (were 0 or 4)
  NV_CODES_3752 = 0x3752,      // kinds 212..223 moved down; some special symbols became element codes
  NV_GENL_MINUTES = 0x3752,    // general chunk: the minute count; info texts in the ANSI code page (were OEM)
  NV_LFST_DIRS = 0x3753,       // slow-speed spots: a direction mask, no single-value word in front
  NV_TP_RESETS = 0x3755,       // Tp points: up to three reset times (was one, behind a marker)
  NV_GENL_FZGSETS = 0x3755,    // general chunk: a list of vehicle sets (was one behind a flag word)
  NV_PRELL_CHUNK = 0x3756,     // the buffer-stop chunk
  NV_HST_FLAGS = 0x3757,       // stops: u32 count, a flags word and directions (were one word from the cell)
  NV_SIG_FIELDS_U32 = 0x3758,  // signals: installation flags, count, maximum, threshold, schedule flags u32;
                               // embedded element counts u16 (were u8)
  NV_WEI_LINKED = 0x3759,      // switches: stored in list order (were inserted sorted)
  NV_RP_CHUNK = 0x375A,        // the Rp chunk (Rp points were in the switch chunk); u32 switch count,
                               // the part of a switch, lists in the two-word u16 form, type-11 slots
  NV_TP_SPEED = 0x375A,        // Tp points: the speed; line conditions in the two-word entry form
  NV_LINCOND16_FLAGS = 0x375A, // stops: u16 line conditions with a flags word per entry
  NV_DWX_CHUNK = 0x375B,       // the Dwx chunk (Dwx points were Tp records with flag 2); u32 Tp count
  NV_WEI_NR_U32 = 0x3801,      // switches: u32 numbers; Rp points: no dropped word after the position
  NV_LFST_COUNT32 = 0x3801,    // slow-speed spots: a u32 count
  NV_GENL_ALARM_COUNT = 0x3801, // general chunk: the alarm count
  NV_TP_LISTA = 0x3802,        // Tp points: the entries of list A
  NV_GENL_MARKS = 0x3802,      // general chunk: a mark count, each mark with its index, alarm and name
                               // (were ten plain marks)
  NV_SIG_EMB_LISTS = 0x3804,   // signals: embedded elements carry u32 flags, line conditions and pairs,
                               // their position in the 0x3835 form
  NV_DEP_MAX4000 = 0x3806,     // up to 4000 depots (were 250)
  NV_LFST_U32 = 0x3806,        // slow-speed spots: u32 speeds (were u16 whole units)
  NV_RP_DIRS = 0x3807,         // Rp points: direction bits stored (were the symbol's direction)
  NV_WEI_POS = 0x3808,         // switches: the shown position; Rp points: the kind
  NV_DWX_VALUE = 0x3808,       // Dwx points: the value
  NV_TP_FORM = 0x3808,         // Tp points: the form stored (was taken from the cell)
  NV_OBJ_FORMS = 0x3808,       // stops, slow-speed spots: the form stored (was the cell's; cells converted)
  NV_GENL_LINE_END = 0x3808,   // general chunk: the line end point of its own (was mark 0)
  NV_PRELL_KIND = 0x3809,      // buffer stops: the kind stored (was the cell's)
  NV_CODES_383F_FROM = 0x380A, // the 0x383F code step applies from this version on
  NV_SIG_U32 = 0x380A,         // signals: counts and installation numbers are u32; embedded elements
                               // carry their state and delays
  NV_SIG_CELLS_OK = 0x380B,    // signal cells need no repair after the load
  NV_GRAFIK_U32 = 0x3821,      // graphics block: u32 set count and ids (were u16); its sets are loaded
  NV_CODES_3822 = 0x3822,      // (no change of cell codes)
  NV_TP_FORMS_NOW = 0x3822,    // Tp points: forms as now (forms from 1 were one lower)
  NV_HST_FORM1 = 0x3822,       // stops: forms from 1 stored as they are (were one lower)
  NV_PRELL_CELLS = 0x3826,     // buffer stops: every buffer-stop cell has its record
  NV_GENL_SEED = 0x3830,       // general chunk: the fixed seed behind flag 32
  NV_U32_TAGS = 0x3835,        // u32 tags, counts and ids; UTF-16 line names; line-condition lists as
                               // u32 words (were u16); raster positions as u32 x, y; kinds 208..215 down
  NV_SIG_SCHED_EXACT = 0x3835, // signals: the schedule length is exact (was one byte short)
  NV_SIG_SPLIT = 0x3836,       // signals: u32 tags, names, descriptions, the separate element part
  NV_WEI_COND_U32 = 0x3836,    // switches: signal conditions as u32 token lists (were one u16 installation each)
  NV_DEP_TRACK_FLAGS = 0x3836, // depots: a flag word per track (OR-ed with the depot's in this version)
  NV_DEP_NO_DEPFLAGS = 0x3837, // depots: no depot flag word
  NV_SIG_DELAY_B = 0x3838,     // signals: separate delay B and pending B
  NV_TP_FLAGS32 = 0x3838,      // Tp points: u32 flags
  NV_LIN_TEXT = 0x3839,        // line descriptions; one special symbol renumbered
  NV_GRAFIK_HGR = 0x3839,      // graphics block: background records follow the set ids
  NV_SIG_NO_PAD = 0x383B,      // signals: the dropped byte before the installation flags is gone
  NV_GENL_MARK_ALARM32 = 0x383B, // general chunk: mark alarms as u32 (were u16); 65535 none in this version alone
  NV_QUAD_U32 = 0x383C,        // raster "QUAD" sub-tag and a level count, positions carry z; tunnels
                               // stored as they are (no conversion after the raster)
  NV_QUAD_SIZE32 = 0x383D,     // raster tile width and height as u32, the level count too
  NV_SIG_EXTRA = 0x383E,       // signals: the extra value
  NV_CODES_383F = 0x383F,      // kinds 288..295 moved up
  NV_XYZ_U16 = 0x3840,         // positions as u16 x, y and a signed byte z
  NV_TP_DWELL = 0x3840,        // (only this version: a waiting train's number from its remaining dwell)
  NV_TP_WAIT_NR = 0x3841,      // Tp points: a waiting train's number is not taken from the standing train
  NV_USER90 = 0x3845,          // user symbols in banks of 90 from 0xD900
  NV_GENL_Z2 = 0x3845,         // general chunk: the block's second level
  NV_DEP_LISTS = 0x3845,       // depot tracks: condition, leave and arrive lists (was one installation)
  NV_TP_NUMBER = 0x3845,       // Tp points: a waiting train's number
  NV_WEI_LIMITS = 0x3846,      // switches: speed limits per branch
  NV_TP_KIND = 0x3846,         // Tp points: a waiting train's category and kind
  NV_WEI_POS_KEPT = 0x3847,    // switches: positions are kept as stored (were fitted to the symbol)
  NV_HST_FORM_KEPT = 0x3847,   // stops: forms kept as stored (were fitted to the symbol)
  NV_GENL_ELEM_LISTS = 0x3847, // general chunk: the user element-graphic lists
  NV_RP_TIME3 = 0x3852,        // Rp points: time 3 of their own (was time 2)
  NV_TP_POSITIONS = 0x3852,    // Tp points: every position whole, with its arrival and a u32 order
  NV_QU32 = 0x3853,            // 32 x 32 raster tiles with byte runs ("QU32"); files store current codes
  NV_SIG_RESERVED = 0x3853,    // signals: the reserved word after the tokens
  NV_TP_SIGELEM = 0x3853,      // Tp positions: the signal element
  NV_HST_SIGELEM = 0x3853,     // stops: a signal element and a name
  NV_GENL_GRSYM = 0x3854,      // general chunk: the graphic-symbol sets
  NV_GENL_NAME_RESERVED = 0x3855,  // a reserved u32 behind every table name of the general chunk
  NV_LINCOND_REPEAT = 0x3856,  // line-condition time windows carry a repetition word (were from, to)
  NV_TP_STATES = 0x3856,       // Tp positions: the waiting train's state words
  NV_TP_ORDERS = 0x3861,       // Tp positions: orders kept as stored (were put in sequence after the load)
  NV_XYZ_HIGH = 0x3862,        // positions with a high byte after x and y
  NV_TP_ZUG_SIZE = 0x3862,     // Tp positions: the waiting train's vehicle count, length and vehicle flags
  NV_CURRENT = 0x3862,         // what every save writes
};
