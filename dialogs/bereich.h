/** @file bereich.h Region commands: the marked block or the whole layout moved and copied. */
#pragma once

/** Moves the region: the marked block with block set, else the whole layout. */
void MoveBereichCmd(int block);
/** Copies the marked block to the clipboard. */
void CopyBereichCmd();
