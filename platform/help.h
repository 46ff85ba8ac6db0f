/** @file help.h The help file: topics by help number. */
#pragma once

/** The help action for a help number. */
int ShowHilfe(int n);
