/** @file blocktext.h The block text: a marked box of cells and records as text, copied and pasted through the clipboard. */
#pragma once

/** Rebuilds the animated-cell lists after a block change (nothing while animation is off). */
void RefreshBlockAnim();
