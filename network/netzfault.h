/** @file netzfault.h The raster's fault injection for tests. */
#pragma once

/** While on, every new tile of the raster is refused as if memory ran out (stores into existing tiles go on). */
void NetzFailNewTiles(int on);
