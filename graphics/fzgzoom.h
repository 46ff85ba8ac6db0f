/**
 * @file fzgzoom.h Zoomed vehicle pictures: their file names, the FZG picture image of zoom 2 and 4, the
 * FZX bundle, and loading them for one vehicle or for the loaded sets.
 */
#pragma once
#include <cstdint>

#include "graphics/fzg.h"

/** Results of `ReadFzgZoom` beyond those of the picture sections (`FzgPicResult`). */
enum FzgZoomResult : int {
  FZZ_OK = 0,
  FZZ_BAD_ARGS = 1,        // bad arguments, vehicle not in the set, or no file name
  FZZ_READ = 2,            // read error, or the image ends early
  FZZ_NO_FILE = 3,         // no file, bundle not usable or vehicle not in it, or bad magic
  FZZ_ZOOM = 4,            // zoom digit differs, or version 899 at zoom 4
  FZZ_LENGTH = 5,          // length is not the vehicle's length x zoom
  FZZ_HEIGHT = 6,
  FZZ_WIDTH = 7,
  FZZ_DEPTH = 8,
  FZZ_TEXT_LONG = 10,      // description too long
  FZZ_NO_FLAG200 = 12,
  FZZ_NO_MEMORY = 14,
  FZZ_VERSION_900 = 20,
  FZZ_VERSION_LOW = 21,
  FZZ_VERSION_HIGH = 22,
  FZZ_SUB_BAD = 23,        // subversion not allowed
  FZZ_SUB_LOW = 24,
  FZZ_SUB_HIGH = 25,
};

/** The folders of library vehicles' zoomed pictures ("zoom2\", "zoom4\"). */
const int FZG_DIR_ZOOM2 = 24;
const int FZG_DIR_ZOOM4 = 28;

/**
 * The picture file name of a vehicle at zoom 1, 2 or 4 (name: 260 characters). 0 a library vehicle
 * ("%05d-%02d.fz<zoom>"), 1 a user vehicle (its set-directory file's name, "-%02d-%02d.fz<zoom>"),
 * 2 bad zoom or no name.
 */
int MakeFzgGrafikName(uint32_t id, wchar_t* name, int zoom);
/**
 * Reads the zoom-2 or zoom-4 pictures of vehicle id of set from its file, its ".fzz" file (zoom 2) or
 * its bundle, in that order. 0 stored (geometry of that zoom set, bundle flag set or cleared), or an
 * `FzgZoomResult` / `FzgPicResult`; a failure keeps the vehicle's earlier pictures.
 */
int ReadFzgZoom(FzgSetRec* set, uint32_t id, int zoom);
/** `ReadFzgZoom` of one vehicle of a loaded set; 1 when the set is not loaded or zoom is not 2 or 4. */
int LoadFzgZoomOne(uint32_t id, int zoom);
/**
 * Loads the zoom pictures of every vehicle of a set (setId 0: every loaded set), reporting failures other
 * than a missing file with message 620; with progress in an info box. 0, 1 a failure was reported, 2 the
 * set is not loaded, 3 bad zoom.
 */
int LoadFzgZoom(int zoom, uint32_t setId, int progress);
/** `LoadFzgZoom` of the zooms the zoom setting uses: zoom 2 from setting 2, zoom 4 too from setting 4. */
void LoadFzgZoomChosen(uint32_t setId);
/** Frees the zoom-2 pictures of every loaded set; their zoom-2 geometry returns to 0. */
void FreeFzgZoomAll2();
/** Frees the zoom-4 pictures of every loaded set; their zoom-4 geometry returns to 0. */
void FreeFzgZoomAll4();
