/**
 * @file grafik.h Graphics lifecycle: start and stop of the graphics, the clear of a new layout, the
 * layout file's graphics block (vehicle sets and background picture) and the loaded zoom level.
 */
#pragma once
#include <cstdint>

/** Tag word of the layout file's graphics block. */
const uint16_t GRAFIK_TAG = 0x475A;

/** Results of `GrafikInit`. */
enum GrafikInitResult : int {
  GI_OK = 0,
  GI_DEFAULT_SET = 4,  // a default vehicle set failed (reported); the others are loaded
  GI_FATAL = 5,        // out of memory (tile buffers, symbol table, zoom-1 symbols, a default set)
  GI_LOW_COLOR = 6,    // ready, but the display is palette-based or below 15 bits per pixel (also when a
                       // default set failed: its report was shown)
};

/** Creates the tile buffers and the symbol table, loads the zoom-1 symbols and the default vehicle sets. */
int GrafikInit();
/** What `GrafikInit` asks about the display instead of `IsLowColorDisplay` (null: that); tests stand in a display. */
void SetLowColorProbe(int (*probe)());
/**
 * Loads the default vehicle sets in their order (with the zoomed pictures the zoom level keeps), as the
 * start does and a new layout does again: 0, or `GI_DEFAULT_SET` when a set failed (the others loaded; none
 * after the first when the library itself cannot be read), or `GI_FATAL`.
 */
int LoadDefaultFzgSaetze();
/** `GrafikClear`, then frees the symbol table, the tile buffers and the font handles. */
void GrafikExit();
/**
 * How the start and stop make and free the tile buffers, which the views own (they sit above): make answers
 * 0, or 1 when anything failed. Set at start-up; without them the graphics start and stop without tiles.
 */
void SetGrafikTileHooks(int (*make)(), void (*free)());
/**
 * Empties the background, frees every vehicle set, the waiting set list and the pictures of the user-symbol
 * banks, graphic-symbol sets and user element files (a new layout, a load).
 */
void GrafikClear();
/** Writes the graphics block; 0 or the writer's error. */
int SaveGrafik();
/**
 * Reads the graphics block of a file version (after `GrafikClear`): the set ids go to the waiting list,
 * the first background record in range becomes the background. 0; 1 or 2 the reader's error; 3 wrong
 * tag or a count or name the block cannot hold; 4 out of memory.
 */
int LoadGrafik(uint16_t fileVersion);
/**
 * Loads the waiting sets (file versions from 0x3821; older ids are only read) and frees the list.
 * 0 all loaded; 1 a library set failed; 2 a user set failed (and no library set); 3 out of memory.
 */
int LoadGrafikFzgSaetze(uint16_t fileVersion);
/** The set ids waiting to be loaded after a layout load (count in *n); null when none. */
const uint32_t* GetGrafikWaiting(int* n);

/** The loaded zoom level: 1, 2 or 4. */
int GetMaxZoom();
/** Loads or frees the zoom-2 and zoom-4 pictures up to zoom; 0, or 2 when zoom is not 1, 2 or 4. */
int SetMaxZoom(int zoom, int progress);
/** 1 when the screen is palette-based or has fewer than 15 bits per pixel, else 0. */
int IsLowColorDisplay();

/**
 * While a layout load runs, the vehicle sets, the background and the pictures of the user-symbol banks,
 * graphic-symbol sets and user element files in hand are kept aside so that a failed load puts them back
 * as they were (pictures of every zoom included).
 */
void GrafikKeepAside();
/** Frees what is in hand and puts the kept sets and background back. */
void GrafikPutBack();
/** Frees what was kept once the load succeeded. */
void GrafikDropAside();
