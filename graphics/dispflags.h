/** @file dispflags.h Display flags that the options and menu commands set and the drawing reads. */
#pragma once

/** On: the layout-text pass is drawn in cells views, and symbolic colour 22 shows. */
int GetShowTxte();
void SetShowTxte(int on);
/** On: Rp points of flag 0x1 show their true kind (options key Rangp). */
int GetShowRangp();
void SetShowRangp(int on);
/** On: slow-speed spots of flag 0x04 show their true form (options key Lfst). */
int GetShowLfst();
void SetShowLfst(int on);
