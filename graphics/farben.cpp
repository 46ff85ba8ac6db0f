/**
 * @file farben.cpp The colour table. Until it is built, the few entries that the windows paint with
 * have fixed colours and every other entry is grey.
 */
#include "graphics/farben.h"

COLORREF GetFarbeTN(int entry) {
  switch (entry) {
    case 32: return RGB(192, 192, 192);  // status strip background
    case 33:
    case 34: return RGB(0, 0, 0);        // status strip texts
    case 125: return RGB(255, 255, 0);   // clock digits
    case 126: return RGB(0, 0, 128);     // clock background
  }
  return RGB(128, 128, 128);
}
