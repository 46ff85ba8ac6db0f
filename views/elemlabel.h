/**
 * @file elemlabel.h The label of an element at a cell (text and colours for the label pass) and the
 * cut of a label text by the label-length setting.
 */
#pragma once
#include "sim/zugdraw.h"

/**
 * The label of the element at the cell as the element-label flags choose it: 1 and the record, or 0
 * with x offset LABEL_NONE (outside the layout, no flag applies or nothing stands there).
 */
int GetElemLabel(int x, int y, int z, LabelRec* label);

/** Cuts the text to `length` characters when the setting is 1..59; other settings leave it whole. */
void CutLabelText(LabelRec* label, int length);
