/**
 * @file areacmd.h The area tool commands: a line of track or area symbols to the cursor (315), a
 * variant change over the block or the layout (316) and a random scatter of scenery patches (317),
 * each asking its parameters in a dialog that remembers them.
 */
#pragma once
#include <cstdint>

/** Menu 315, dialog 80: a line from the line end point (else position mark 0) to the cursor. */
void BauStreckeCmd();
/** Menu 316, dialog 88: one symbol variant changed into another over the shown block or the whole layout. */
void ChangeVarBereichCmd();
/** Menu 317, dialog 81: patches of random scenery symbols scattered over a region. */
void BauFlaecheCmd();

/** The line type `DrawTrackLine` draws for radio index 1..25 of dialog 80; 0 outside. */
int BauLineType(int index);
/** The code whose variant part variant index 0..13 of dialog 88 stands for; 0 outside. */
uint32_t BereichVarCode(int index);
