/** @file addf.h Embedded data files: the layout's embed flag (the "ADDF" chunk joins later). */
#pragma once

/** The embed flag after the call: mode 1 sets it, 2 clears it, any other mode only reads it. */
int NetEmbedFiles(int mode);
