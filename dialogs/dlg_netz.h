/** @file dlg_netz.h The layout scale and raster grid dialog (65). */
#pragma once

/** Edits the layout's scale and raster grid (menu 388 and the end of the new-layout command). */
void EditNetzParam();
