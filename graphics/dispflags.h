/** @file dispflags.h Display flags that the options and menu commands set and the drawing reads. */
#pragma once

/** On: the layout-text pass is drawn in cells views, and symbolic colour 22 shows. */
int GetShowTxte();
void SetShowTxte(int on);
